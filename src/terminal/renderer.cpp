#include "terminal/renderer.hpp"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "display/size_notice.hpp"

namespace terminal {
namespace {

// The PC numbers its colours blue-green-red, the terminal red-green-blue.
constexpr std::array<int, 8> ansi_index = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::string_view hide = "\x1b[?25l";
constexpr std::string_view show = "\x1b[?25h";
constexpr std::string_view reset_attributes = "\x1b[0m";
constexpr std::string_view clear_all = "\x1b[2J";
constexpr std::string_view autowrap_off = "\x1b[?7l";
constexpr std::string_view autowrap_on = "\x1b[?7h";

void append_number(std::string& out, int value) {
    char digits[12];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}

void append_position(std::string& out, int row, int column) {
    out += "\x1b[";
    append_number(out, row);
    out += ';';
    append_number(out, column);
    out += 'H';
}

void append_colour(std::string& out, colour_depth depth, bool foreground, std::uint8_t colour) {
    if (depth == colour_depth::true_colour) {
        const display::rgb c = display::palette_colour(colour);
        out += foreground ? "38;2;" : "48;2;";
        append_number(out, c.red);
        out += ';';
        append_number(out, c.green);
        out += ';';
        append_number(out, c.blue);
        return;
    }
    const int base = foreground ? (colour < 8 ? 30 : 90) : 40;
    append_number(out, base + ansi_index[colour & 7]);
}

}  // namespace

colour_depth colours_for(const char* colorterm) {
    const std::string_view value = colorterm == nullptr ? "" : colorterm;
    return value == "truecolor" || value == "24bit" ? colour_depth::true_colour : colour_depth::sixteen;
}

renderer::renderer(render_style style, terminal_size size) : style_(style), size_(size) {}

std::string renderer::start() {
    known_ = false;
    notice_shown_ = false;
    // The terminal is as finish() or the shell left it: cursor shown, the
    // position and attribute unknown.
    cursor_shown_ = true;
    at_.reset();
    attribute_.reset();
    return std::string(autowrap_off);
}

void renderer::resize(terminal_size size) {
    size_ = size;
    known_ = false;
    notice_shown_ = false;
}

bool renderer::too_small() const {
    return size_.rows < smallest_size.rows || size_.columns < smallest_size.columns;
}

int renderer::visible_rows() const { return std::min(size_.rows, console::screen_rows); }

void renderer::hide_cursor(std::string& out) {
    if (cursor_shown_) out += hide;
    cursor_shown_ = false;
}

void renderer::move_to(std::string& out, int row, int column) {
    const console::screen_position target{row, column};
    if (at_ != target) append_position(out, row, column);
    at_ = target;
}

bool renderer::bridge_gap(std::string& out, int row, int column) {
    if (!at_ || !attribute_ || at_->row != row || at_->column >= column) return false;
    // Rewriting a few unchanged cells in the attribute in force is shorter
    // than addressing the cursor past them.
    constexpr std::size_t cheapest_move = 6;  // ESC [ r ; c H
    std::string gap;
    const auto& cells = shown_[static_cast<std::size_t>(row - 1)];
    for (int c = at_->column; c < column; ++c) {
        const console::cell& unchanged = cells[static_cast<std::size_t>(c - 1)];
        if (unchanged.attribute != *attribute_) return false;
        gap += display::glyph_text(unchanged.code, style_.glyphs);
        if (gap.size() >= cheapest_move) return false;
    }
    out += gap;
    at_ = console::screen_position{row, column};
    return true;
}

void renderer::set_attribute(std::string& out, std::uint8_t attribute) {
    if (attribute_ == attribute) return;
    const auto fg = console::foreground_of(attribute);
    const auto bg = console::background_of(attribute);
    const bool blink = console::blinks(attribute);
    out += "\x1b[";
    if (!attribute_) {
        // From an unknown state: reset, then set everything.
        out += "0;";
        append_colour(out, style_.colours, true, fg);
        out += ';';
        append_colour(out, style_.colours, false, bg);
        if (blink) out += ";5";
    } else {
        const auto old = *attribute_;
        bool first = true;
        auto separate = [&] {
            if (!first) out += ';';
            first = false;
        };
        if (console::foreground_of(old) != fg) {
            separate();
            append_colour(out, style_.colours, true, fg);
        }
        if (console::background_of(old) != bg) {
            separate();
            append_colour(out, style_.colours, false, bg);
        }
        if (console::blinks(old) != blink) {
            separate();
            out += blink ? "5" : "25";
        }
    }
    out += 'm';
    attribute_ = attribute;
}

void renderer::repaint_prefix(std::string& out) {
    // Clearing first also blanks whatever lies outside the grid.
    hide_cursor(out);
    out += reset_attributes;
    out += clear_all;
    attribute_.reset();
    at_.reset();
}

void renderer::present_notice(std::string& out) {
    if (notice_shown_) return;
    hide_cursor(out);
    out += reset_attributes;
    out += clear_all;
    const auto lines = display::size_notice({size_.columns, size_.rows},
                                            {smallest_size.columns, smallest_size.rows});
    for (std::size_t i = 0; i < lines.size(); ++i) {
        append_position(out, static_cast<int>(i) + 1, 1);
        out += lines[i];
    }
    attribute_.reset();
    at_.reset();
    notice_shown_ = true;
    known_ = false;
}

std::string renderer::present(const console::grid& cells, console::cursor_view cursor) {
    std::string out;
    last_cursor_ = cursor.position;
    if (too_small()) {
        present_notice(out);
        return out;
    }
    const bool full = !known_;
    if (full) repaint_prefix(out);
    const int rows = visible_rows();
    // Past the last column the terminal (autowrap off) keeps its cursor on it,
    // so the next position is known only where the terminal is wider.
    const bool past_last_column_known = size_.columns > console::screen_columns;
    for (int r = 0; r < rows; ++r) {
        const auto row_index = static_cast<std::size_t>(r);
        for (int c = 0; c < console::screen_columns; ++c) {
            const auto column_index = static_cast<std::size_t>(c);
            const console::cell& cell = cells[row_index][column_index];
            if (!full && cell == shown_[row_index][column_index]) continue;
            hide_cursor(out);
            if (!bridge_gap(out, r + 1, c + 1)) move_to(out, r + 1, c + 1);
            set_attribute(out, cell.attribute);
            out += display::glyph_text(cell.code, style_.glyphs);
            shown_[row_index][column_index] = cell;
            if (c + 1 < console::screen_columns || past_last_column_known) {
                at_ = console::screen_position{r + 1, c + 2};
            } else {
                at_.reset();
            }
        }
    }
    known_ = true;
    const auto& p = cursor.position;
    const bool on_screen = p.row >= 1 && p.row <= rows && p.column >= 1 && p.column <= console::screen_columns;
    if (cursor.visible && on_screen) {
        move_to(out, p.row, p.column);
        if (!cursor_shown_) out += show;
        cursor_shown_ = true;
    } else {
        hide_cursor(out);
    }
    return out;
}

std::string renderer::finish() const {
    std::string out(reset_attributes);
    out += autowrap_on;
    if (last_cursor_) {
        append_position(out, std::clamp(last_cursor_->row, 1, std::max(size_.rows, 1)),
                        std::clamp(last_cursor_->column, 1, std::max(size_.columns, 1)));
    }
    out += show;
    return out;
}

}  // namespace terminal
