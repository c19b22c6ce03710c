// The plain-text mode's input lines and what it shows of them, on arbitrary
// bytes: split in one piece and in small pieces as a pipe might give them,
// the lines must be the same, each only its start (at most the bytes kept) and
// that start exactly the line's own; and whatever the bytes, the results in
// the text format and the messages must hold nothing a terminal acts on (no
// control character, nothing but UTF-8), and their escaped forms must read
// back as the bytes they stand for.
//
// Input: byte 0 chooses the size of the small pieces (1 to 8 bytes); the rest
// is the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_output.hpp"
#include "batch/input_lines.hpp"
#include "batch/visible_text.hpp"
#include "batch/work_entry.hpp"

namespace {

[[noreturn]] void fail(const char* what, std::string_view where) {
    std::fprintf(stderr, "plain text: %s in \"%.*s\"\n", what, static_cast<int>(std::min<std::size_t>(where.size(), 200)),
                 where.data());
    std::abort();
}

struct line_seen {
    std::string kept;
    bool cut = false;
    bool text_dropped = false;
    std::size_t number = 0;
    friend bool operator==(const line_seen&, const line_seen&) = default;
};

std::vector<line_seen> split(std::string_view input, std::size_t piece) {
    batch::input_lines lines;
    std::vector<line_seen> seen;
    const auto take = [&](const batch::input_line& l) {
        seen.push_back({std::string(l.kept), l.cut, l.text_dropped, l.number});
    };
    for (std::size_t at = 0; at < input.size(); at += piece) {
        lines.give(input.substr(at, piece));
        while (const auto l = lines.next()) take(*l);
    }
    if (const auto l = lines.last()) take(*l);
    return seen;
}

// The lines as the mode defines them, whole.
std::vector<std::string> whole_lines(std::string_view input) {
    std::vector<std::string> lines;
    while (!input.empty()) {
        const std::size_t end = input.find('\n');
        std::string_view line = input.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (lines.empty() && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
        lines.emplace_back(line);
        if (end == std::string_view::npos) break;
        input.remove_prefix(end + 1);
    }
    return lines;
}

// No byte that a terminal would act on: valid UTF-8 throughout, without C0
// or C1 controls, DEL, or the characters that hide or reorder text.
void check_shown(std::string_view shown) {
    for (std::size_t at = 0; at < shown.size();) {
        const std::size_t length = batch::utf8_length(shown.substr(at));
        if (length == 0) fail("a byte that is not UTF-8 shown", shown);
        const auto b = [&](std::size_t i) { return static_cast<unsigned char>(shown[at + i]); };
        if (length == 1 && (b(0) < 0x20 || b(0) == 0x7F)) fail("a control character shown", shown);
        if (length == 2 && b(0) == 0xC2 && b(1) < 0xA0) fail("a C1 control character shown", shown);
        if (length == 3 && b(0) == 0xE2 && b(1) == 0x80 && (b(2) >= 0x8B && b(2) <= 0xAE) &&
            !(b(2) >= 0x90 && b(2) <= 0xA7)) {
            fail("an invisible character shown", shown);
        }
        at += length;
    }
}

// The bytes an escaped form stands for.
std::string unescaped(std::string_view shown) {
    std::string bytes;
    for (std::size_t at = 0; at < shown.size(); ++at) {
        if (shown[at] != '\\') {
            bytes += shown[at];
        } else if (at + 1 < shown.size() && shown[at + 1] == '\\') {
            bytes += '\\';
            ++at;
        } else if (at + 3 < shown.size() && shown[at + 1] == 'x') {
            bytes += static_cast<char>(std::strtol(std::string(shown.substr(at + 2, 2)).c_str(), nullptr, 16));
            at += 3;
        } else {
            fail("a lone backslash shown", shown);
        }
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t piece = 1 + data[0] % 8;
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::vector<line_seen> at_once = split(input, std::max<std::size_t>(input.size(), 1));
    if (split(input, piece) != at_once) fail("other lines when read in small pieces", input);
    const std::vector<std::string> lines = whole_lines(input);
    if (at_once.size() != lines.size()) fail("another number of lines", input);

    for (std::size_t i = 0; i < lines.size(); ++i) {
        const line_seen& l = at_once[i];
        const std::string& line = lines[i];
        if (l.number != i + 1) fail("a line numbered wrongly", line);
        if (l.kept.size() > batch::kept_line_bytes) fail("more of a line kept than an entry uses", line);
        if (!line.starts_with(l.kept)) fail("a kept start that is not the line's", line);
        if (l.cut != (line.size() > batch::kept_line_bytes)) fail("a line cut wrongly", line);
        if (!l.cut && l.kept != line) fail("a short line not kept whole", line);
        if (l.cut && l.kept.size() + 3 < batch::kept_line_bytes) fail("a long line cut too short", line);
        const std::string_view beyond = std::string_view(line).substr(std::min(line.size(), batch::kept_line_bytes));
        if (l.text_dropped != (beyond.find_first_not_of(" \t") != std::string_view::npos)) {
            fail("text beyond the start kept told wrongly", line);
        }

        std::string shown;
        batch::append_visible(shown, l.kept);
        check_shown(shown);
        if (unescaped(shown) != l.kept) fail("an escaped form that does not read back", shown);

        batch::worked_entry entry = batch::work_entry(l.kept);
        entry.text_cut = l.cut;
        batch::output_buffer result;
        std::string_view shown_result;
        if (entry.rejected == batch::rejection::none) {
            batch::append_result(result, batch::output_options{}, entry);
            shown_result = result.view();
            if (shown_result.empty() || shown_result.back() != '\n') fail("a result without its line end", shown_result);
            shown_result.remove_suffix(1);
        }
        check_shown(shown_result);
        check_shown(batch::diagnostic(entry));
    }
    return 0;
}
