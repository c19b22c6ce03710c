#include "batch/input_lines.hpp"

#include <algorithm>

namespace batch {
namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
// The first line may carry the mark ahead of its kept bytes.
constexpr std::size_t first_line_room = kept_line_bytes + byte_order_mark.size();

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool holds_text(std::string_view bytes) { return !std::all_of(bytes.begin(), bytes.end(), is_blank); }

// A line cut short ends where a character does, not inside one: the part of a
// UTF-8 sequence left at the end goes (a lead byte and its followers, fewer
// than it announces).
std::string_view without_broken_end(std::string_view text) {
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const auto c = static_cast<unsigned char>(text[text.size() - back]);
        if ((c & 0xC0) == 0x80) continue;  // a follower: look further back
        const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? text.substr(0, text.size() - back) : text;
    }
    return text;
}

}  // namespace

input_line input_lines::numbered(input_line line) {
    line.number = ++lines_;
    if (line.cut) line.kept = without_broken_end(line.kept);
    return line;
}

input_line input_lines::whole(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (lines_ == 0 && line.starts_with(byte_order_mark)) line.remove_prefix(byte_order_mark.size());
    input_line l;
    l.kept = line.substr(0, kept_line_bytes);
    if (line.size() > kept_line_bytes) {
        l.cut = true;
        l.text_dropped = holds_text(line.substr(kept_line_bytes));
    }
    return numbered(l);
}

void input_lines::hold(std::string_view piece) {
    holding_ = true;
    const std::size_t limit = lines_ == 0 ? first_line_room : kept_line_bytes;
    const std::size_t room = limit - std::min(held_.size(), limit);
    held_ += piece.substr(0, room);
    if (piece.size() <= room) return;
    piece.remove_prefix(room);
    // A carriage return counts only once something follows it: the last one
    // belongs to the line end.
    if (pending_return_) dropped_ = text_dropped_ = true;
    pending_return_ = piece.back() == '\r';
    if (pending_return_) piece.remove_suffix(1);
    if (piece.empty()) return;
    dropped_ = true;
    if (!text_dropped_) text_dropped_ = holds_text(piece);
}

input_line input_lines::finish_held() {
    std::string_view kept = held_;
    // The last byte kept is the line end's return when nothing came after it.
    if (!dropped_ && !pending_return_ && !kept.empty() && kept.back() == '\r') kept.remove_suffix(1);
    // The first line was given room for the mark: without it, or beyond the
    // bytes kept after it, what is left over is dropped as the rest would be.
    if (lines_ == 0 && kept.starts_with(byte_order_mark)) kept.remove_prefix(byte_order_mark.size());
    if (kept.size() > kept_line_bytes) {
        const std::string_view over = kept.substr(kept_line_bytes);
        kept = kept.substr(0, kept_line_bytes);
        dropped_ = true;
        if (!text_dropped_) text_dropped_ = holds_text(over);
    }
    input_line l;
    l.kept = kept;
    l.cut = dropped_;
    l.text_dropped = text_dropped_;
    l.held = true;
    holding_ = false;
    dropped_ = false;
    text_dropped_ = false;
    pending_return_ = false;
    return numbered(l);
}

std::optional<input_line> input_lines::next_in_general() {
    while (at_ < bytes_.size()) {
        const std::string_view rest = bytes_.substr(at_);
        const std::size_t end = find_line_feed(rest);
        if (end == std::string_view::npos) {
            if (!holding_) held_.clear();
            hold(rest);
            at_ = bytes_.size();
            return std::nullopt;
        }
        at_ += end + 1;
        if (!holding_) return whole(rest.substr(0, end));
        hold(rest.substr(0, end));
        return finish_held();
    }
    return std::nullopt;
}

std::optional<input_line> input_lines::last() {
    if (!holding_) return std::nullopt;
    return finish_held();
}

}  // namespace batch
