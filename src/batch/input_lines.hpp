#pragma once
// The lines of the plain-text mode's input, split as the bytes arrive: a line
// ends at a line feed (a carriage return before it belongs to the line end),
// and a byte-order mark before the first line is dropped. Of each line only
// its start is kept, as much as an entry reads and its message shows; the
// rest is looked at as it goes by and forgotten, so that memory stays the
// same whatever the length of a line.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace batch {

// The bytes kept of a line: the 255 an entry reads, and room for the 80
// characters of UTF-8 that a message shows.
inline constexpr std::size_t kept_line_bytes = 320;

struct input_line {
    std::string_view kept;      // the line's start, without its line end
    bool cut = false;           // the line went on beyond `kept`
    bool text_dropped = false;  // and what went beyond held more than blanks
    std::size_t number = 0;     // 1 for the first line
    bool held = false;          // `kept` is the reader's own copy, valid only until the next line is asked for

    // Nothing but blanks (spaces and tabs), or nothing at all.
    [[nodiscard]] bool blank() const {
        if (text_dropped) return false;
        for (const char c : kept)
            if (c != ' ' && c != '\t') return false;
        return true;
    }
};

// Where the first line feed in `bytes` is, npos when there is none. Eight
// bytes at a time, without a call, for the short lines most entries are:
// in a word of them, a byte that equals the line feed becomes zero, and the
// lowest zero byte is found with one subtraction and a count of the zero bits
// below it (bytes above a zero may show as zero too, but never below it).
inline std::size_t find_line_feed(std::string_view bytes) {
    if constexpr (std::endian::native == std::endian::little) {
        if (bytes.size() >= 8) {
            constexpr std::uint64_t ones = 0x0101010101010101;
            constexpr std::uint64_t highs = 0x8080808080808080;
            std::uint64_t word = 0;
            std::memcpy(&word, bytes.data(), 8);
            const std::uint64_t x = word ^ (ones * '\n');
            const std::uint64_t zero_bytes = (x - ones) & ~x & highs;
            if (zero_bytes != 0) return static_cast<std::size_t>(std::countr_zero(zero_bytes)) / 8;
        }
    }
    return bytes.find('\n');
}

class input_lines {
public:
    input_lines() { held_.reserve(kept_line_bytes + 3); }  // and a byte-order mark

    // The next bytes of the input. They must stay in place while next() is
    // asked for the lines they end.
    void give(std::string_view bytes) {
        bytes_ = bytes;
        at_ = 0;
    }
    // The next line that the bytes given so far complete. Its text stays
    // valid while the bytes given do, or, for a held line (one begun in
    // bytes given before), until the next call. Inline for the common line: short, after
    // the first, and whole in the bytes given.
    std::optional<input_line> next() {
        if (!holding_ && lines_ != 0 && at_ < bytes_.size()) {
            const std::string_view rest = bytes_.substr(at_);
            const std::size_t end = find_line_feed(rest);
            if (end <= kept_line_bytes) {  // and found
                at_ += end + 1;
                input_line l;
                l.kept = rest.substr(0, end > 0 && rest[end - 1] == '\r' ? end - 1 : end);
                l.number = ++lines_;
                return l;
            }
        }
        return next_in_general();
    }
    // At the end of the input: the last line, when it has no line end.
    std::optional<input_line> last();

private:
    std::optional<input_line> next_in_general();
    input_line whole(std::string_view line);  // a line that came in one piece
    void hold(std::string_view piece);         // a part of a line that goes on
    input_line finish_held();
    input_line numbered(input_line line);

    std::string_view bytes_;
    std::size_t at_ = 0;
    std::size_t lines_ = 0;
    // The line under way, when it began in bytes given before.
    bool holding_ = false;
    std::string held_;
    bool dropped_ = false;       // bytes went beyond held_
    bool text_dropped_ = false;  // other than blanks among them
    bool pending_return_ = false;  // the last byte dropped was a carriage return
};

}  // namespace batch
