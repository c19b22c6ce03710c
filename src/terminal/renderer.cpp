#include "terminal/renderer.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

namespace terminal {
namespace {

// The PC numbers its colours blue-green-red, the terminal red-green-blue.
constexpr std::array<int, 8> ansi_index = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::uint8_t red_background = 4;

constexpr std::string_view hide = "\x1b[?25l";
constexpr std::string_view show = "\x1b[?25h";
constexpr std::string_view reset_attributes = "\x1b[m";
constexpr std::string_view clear_all = "\x1b[2J";
constexpr std::string_view home = "\x1b[H";
constexpr std::string_view autowrap_off = "\x1b[?7l";
constexpr std::string_view autowrap_on = "\x1b[?7h";
// Erases the 80 cells of a row from the cursor on, in the background colour.
constexpr std::string_view erase_row = "\x1b[80X";

using pen = renderer::pen;

void append_number(std::string& out, int value) {
    char digits[12];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}

void append_position(std::string& out, int row, int column) {
    if (row == 1 && column == 1) {
        out += home;
        return;
    }
    out += "\x1b[";
    append_number(out, row);
    if (column != 1) {
        out += ';';
        append_number(out, column);
    }
    out += 'H';
}

// ESC [ n letter, the count left out when it is 1.
std::string counted(int n, char letter) {
    std::string out = "\x1b[";
    if (n != 1) append_number(out, n);
    out += letter;
    return out;
}

const std::string& shortest(const std::string& a, const std::string& b) { return b.size() < a.size() ? b : a; }

// From one row to another in the same column: line feeds (the terminal is
// in raw mode, so a line feed goes straight down), a relative move or the row.
std::string row_motion(int from, int to) {
    if (from == to) return {};
    const std::string row = counted(to, 'd');
    if (to < from) return shortest(counted(from - to, 'A'), row);
    return shortest(shortest(std::string(static_cast<std::size_t>(to - from), '\n'), counted(to - from, 'B')), row);
}

// From one column to another in the same row: carriage return, backspaces,
// a relative move, the column, or a carriage return and a move right.
std::string column_motion(int from, int to) {
    if (from == to) return {};
    if (to == 1) return "\r";
    std::string best = shortest(counted(to, 'G'), "\r" + counted(to - 1, 'C'));
    if (to > from) return shortest(counted(to - from, 'C'), best);
    best = shortest(counted(from - to, 'D'), best);
    return shortest(std::string(static_cast<std::size_t>(from - to), '\b'), best);
}

// The shortest bytes that take the cursor from a known place to another.
std::string motion(console::screen_position from, console::screen_position to) {
    std::string address;
    append_position(address, to.row, to.column);
    return shortest(address, row_motion(from.row, to.row) + column_motion(from.column, to.column));
}

// The SGR parameter of a colour, written once for every colour: a change of
// pen is made for most cells of some screens.
struct colour_parameters {
    // [depth][foreground][colour + 1], colour -1 being the terminal's own.
    std::array<std::array<std::array<std::string, 17>, 2>, 2> text;
    colour_parameters() {
        for (const colour_depth depth : {colour_depth::sixteen, colour_depth::true_colour}) {
            for (const bool foreground : {false, true}) {
                auto& texts = text[depth == colour_depth::true_colour][foreground];
                texts[0] = foreground ? "39" : "49";
                for (int colour = 0; colour < 16; ++colour) {
                    std::string& out = texts[static_cast<std::size_t>(colour + 1)];
                    if (depth == colour_depth::true_colour) {
                        const display::rgb c = display::palette_colour(static_cast<std::uint8_t>(colour));
                        out = foreground ? "38;2;" : "48;2;";
                        append_number(out, c.red);
                        out += ';';
                        append_number(out, c.green);
                        out += ';';
                        append_number(out, c.blue);
                    } else {
                        const int base = foreground ? (colour < 8 ? 30 : 90) : 40;
                        append_number(out, base + ansi_index[static_cast<std::size_t>(colour & 7)]);
                    }
                }
            }
        }
    }
};

std::string_view colour_parameter(colour_depth depth, bool foreground, int colour) {
    static const colour_parameters all;
    return all.text[depth == colour_depth::true_colour][foreground][static_cast<std::size_t>(colour + 1)];
}

// The SGR parameters that take a terminal from one pen to another, as the
// pieces to join with ';' (a reset first, when from the reset state).
struct pen_change {
    std::array<std::string_view, 6> parts{};
    std::size_t count = 0;
    void add(std::string_view part) { parts[count++] = part; }
    std::size_t length() const {
        std::size_t n = count == 0 ? 0 : count - 1;
        for (std::size_t i = 0; i < count; ++i) n += parts[i].size();
        return n;
    }
};

pen_change change_of(const pen& from, const pen& to, colour_depth depth, bool reset) {
    pen_change change;
    if (reset) change.add("0");
    if (from.fg != to.fg) change.add(colour_parameter(depth, true, to.fg));
    if (from.bg != to.bg) change.add(colour_parameter(depth, false, to.bg));
    if (from.blink != to.blink) change.add(to.blink ? "5" : "25");
    if (from.bold != to.bold) change.add(to.bold ? "1" : "22");
    if (from.reverse != to.reverse) change.add(to.reverse ? "7" : "27");
    return change;
}

bool blank_glyph(std::string_view glyph) { return glyph == " "; }

}  // namespace

colour_depth colours_for(const char* colorterm) {
    const std::string_view value = colorterm == nullptr ? "" : colorterm;
    return value == "truecolor" || value == "24bit" ? colour_depth::true_colour : colour_depth::sixteen;
}

bool no_colour_for(const char* no_color) { return no_color != nullptr && *no_color != '\0'; }

renderer::renderer(render_style style, terminal_size size)
    : style_(style), fit_({smallest_size.columns, smallest_size.rows}, {size.columns, size.rows}, "terminal") {}

std::string renderer::start() {
    shown_.forget();
    fit_.notice_gone();
    // The terminal is as finish() or the shell left it: cursor shown, the
    // position and attribute unknown.
    state_ = terminal_state{};
    return std::string(autowrap_off);
}

void renderer::resize(terminal_size size) {
    fit_.resize({size.columns, size.rows});
    shown_.forget();
}

// An erase of the whole terminal covers exactly the grid's cells.
bool renderer::fits_exactly() const {
    return fit_.size().columns == console::screen_columns && fit_.size().rows <= console::screen_rows;
}

renderer::pen renderer::pen_of(std::uint8_t attribute) const {
    pen p;
    p.blink = console::blinks(attribute);
    const std::uint8_t bg = console::background_of(attribute);
    if (style_.no_colour) {
        // What colour marks, video attributes mark: a coloured background is
        // reverse video, and red, the highlight, bold reverse.
        p.reverse = bg != 0;
        p.bold = bg == red_background;
        return p;
    }
    p.fg = console::foreground_of(attribute);
    p.bg = bg;
    return p;
}

bool renderer::same_look(const console::cell& a, const console::cell& b) const {
    if (a == b) return true;  // most cells of a frame, told without working out their looks
    return pen_of(a.attribute) == pen_of(b.attribute) &&
           display::glyph_text(a.code, style_.glyphs) == display::glyph_text(b.code, style_.glyphs);
}

void renderer::move_to(std::string& out, int row, int column, bool& jumped) {
    auto& at = state_.at;
    const console::screen_position target{row, column};
    if (at == target) return;
    // Along the row it writes the cursor need not be hidden; to another, it does.
    if (!at || at->row != row) jumped = true;
    if (at) {
        out += motion(*at, target);
    } else {
        append_position(out, row, column);
    }
    at = target;
}

bool renderer::bridge_gap(std::string& out, const console::grid& before, int row, int column) {
    auto& at = state_.at;
    const auto& pen_in_force = state_.pen_in_force;
    if (!at || !pen_in_force || at->row != row || at->column >= column) return false;
    // Rewriting a few unchanged cells in the pen in force can be shorter
    // than moving the cursor past them.
    const std::size_t move = motion(*at, {row, column}).size();
    std::string gap;
    const auto& cells = before[static_cast<std::size_t>(row - 1)];
    for (int c = at->column; c < column; ++c) {
        const console::cell& unchanged = cells[static_cast<std::size_t>(c - 1)];
        if (pen_of(unchanged.attribute) != *pen_in_force) return false;
        gap += display::glyph_text(unchanged.code, style_.glyphs);
        if (gap.size() >= move) return false;
    }
    out += gap;
    at = console::screen_position{row, column};
    return true;
}

void renderer::set_pen(std::string& out, const pen& to) {
    auto& pen_in_force = state_.pen_in_force;
    if (pen_in_force == to) return;
    // From the reset state, or from the pen in force: whichever is shorter.
    const pen_change from_reset = change_of(pen{}, to, style_.colours, true);
    pen_change change = from_reset;
    if (pen_in_force) {
        const pen_change from_pen = change_of(*pen_in_force, to, style_.colours, false);
        if (from_pen.length() < from_reset.length()) change = from_pen;
    }
    out += "\x1b[";
    for (std::size_t i = 0; i < change.count; ++i) {
        if (i > 0) out += ';';
        out += change.parts[i];
    }
    out += 'm';
    pen_in_force = to;
}

// Erases the terminal and gives the attribute of the blanks the erase leaves:
// none for the terminal's own colours, which no cell drawn in colour has.
std::optional<std::uint8_t> renderer::erase_all(std::string& out, const console::grid& cells, bool& jumped) {
    // The look an erase leaves: the terminal's own colours, which a blank in
    // no colour has; or, on a terminal that erases in the background colour,
    // the commonest look of the grid's blanks.
    std::optional<std::uint8_t> erased;
    if (style_.no_colour) {
        erased = console::normal_attribute;
    } else if (style_.erases_in_background) {
        std::array<int, 256> count{};
        for (int r = 0; r < visible_rows(); ++r) {
            for (const console::cell& c : cells[static_cast<std::size_t>(r)]) {
                if (!console::blinks(c.attribute) && blank_glyph(display::glyph_text(c.code, style_.glyphs)))
                    ++count[c.attribute];
            }
        }
        const auto most = std::max_element(count.begin(), count.end());
        erased = *most > 0 ? static_cast<std::uint8_t>(most - count.begin()) : console::normal_attribute;
    }
    const pen look = erased ? pen_of(*erased) : pen{};
    if (look == pen{} || fits_exactly()) {
        set_pen(out, look);
        out += clear_all;
    } else {
        // Beyond the grid the terminal keeps its own colours.
        set_pen(out, pen{});
        out += clear_all;
        set_pen(out, look);
        for (int r = 1; r <= visible_rows(); ++r) {
            append_position(out, r, 1);
            out += erase_row;
        }
        state_.at = console::screen_position{visible_rows(), 1};
        jumped = true;
    }
    fit_.notice_gone();
    return erased;
}

void renderer::present_notice(std::string& out, const std::vector<std::string>& lines) {
    if (state_.cursor_shown) out += hide;
    state_.cursor_shown = false;
    out += reset_attributes;
    out += clear_all;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        append_position(out, static_cast<int>(i) + 1, 1);
        out += lines[i];
    }
    state_.pen_in_force = pen{};
    state_.at.reset();
}

std::string renderer::draw(const console::grid& cells, console::cursor_view cursor, bool erase) {
    std::string body;
    bool jumped = false;  // the cursor went from place to place while writing
    const int rows = visible_rows();
    const display::same_look alike = [this](const console::cell& a, const console::cell& b) { return same_look(a, b); };
    // What the terminal shows before the cells are written, for the unchanged
    // cells a gap between changes may rewrite.
    console::grid erased_screen;
    const console::grid* before = &shown_.grid();
    std::vector<display::cell_run> runs;
    if (!erase) {
        runs = shown_.changes(cells, rows, alike);
    } else if (const auto erased = erase_all(body, cells, jumped)) {
        erased_screen = display::filled_grid({console::blank_code, *erased});
        before = &erased_screen;
        runs = display::changed_runs(erased_screen, cells, rows, alike);
    } else {
        // The erase left the terminal's own colours: every cell is written.
        runs = display::whole_rows(rows);
    }
    // Past the last column the terminal (autowrap off) keeps its cursor on it,
    // so the next position is known only where the terminal is wider.
    const bool past_last_column_known = fit_.size().columns > console::screen_columns;
    std::size_t cells_drawn = 0;
    for (const display::cell_run& run : runs) cells_drawn += static_cast<std::size_t>(run.last - run.first + 1);
    body.reserve(body.size() + cells_drawn * 4);  // a glyph is at most 4 bytes; pens and moves are rarer
    for (const display::cell_run& run : runs) {
        const auto& row = cells[static_cast<std::size_t>(run.row)];
        // Within a run each glyph lands where the last one left the cursor,
        // and a cell in the attribute of the one before it needs no new pen.
        if (!bridge_gap(body, *before, run.row + 1, run.first + 1)) move_to(body, run.row + 1, run.first + 1, jumped);
        // The glyphs between two pens go out in one piece.
        std::array<char, 256> glyphs;
        std::size_t used = 0;
        std::optional<std::uint8_t> attribute;
        for (int c = run.first; c <= run.last; ++c) {
            const console::cell& cell = row[static_cast<std::size_t>(c)];
            const std::string_view glyph = display::glyph_text(cell.code, style_.glyphs);
            if (attribute != cell.attribute || used + glyph.size() > glyphs.size()) {
                body.append(glyphs.data(), used);
                used = 0;
            }
            if (attribute != cell.attribute) set_pen(body, pen_of(cell.attribute));
            attribute = cell.attribute;
            std::memcpy(glyphs.data() + used, glyph.data(), glyph.size());
            used += glyph.size();
        }
        body.append(glyphs.data(), used);
        if (run.last + 1 < console::screen_columns || past_last_column_known) {
            state_.at = console::screen_position{run.row + 1, run.last + 2};
        } else {
            state_.at.reset();
        }
    }

    // The cursor is hidden while it would be seen going from place to place;
    // an echo, which moves it only along the row it writes, needs no hiding.
    std::string out;
    if (state_.cursor_shown && jumped) {
        out += hide;
        state_.cursor_shown = false;
    }
    out += body;
    const auto& p = cursor.position;
    const bool on_screen = p.row >= 1 && p.row <= rows && p.column >= 1 && p.column <= console::screen_columns;
    if (cursor.visible && on_screen) {
        bool moved = false;
        move_to(out, p.row, p.column, moved);
        if (!state_.cursor_shown) out += show;
        state_.cursor_shown = true;
    } else {
        if (state_.cursor_shown) out += hide;
        state_.cursor_shown = false;
    }
    return out;
}

std::string renderer::present(const console::grid& cells, console::cursor_view cursor) {
    std::string out;
    last_cursor_ = cursor.position;
    if (fit_.too_small()) {
        if (fit_.notice_due()) present_notice(out, fit_.put_notice());
        shown_.keep(cells);
        return out;
    }
    if (!shown_.on_screen()) {
        out = draw(cells, cursor, true);
    } else {
        const terminal_state before = state_;
        out = draw(cells, cursor, false);
        // A change of most of the screen can be shorter as an erase.
        constexpr std::size_t worth_an_erase = 64;
        if ((style_.erases_in_background || style_.no_colour) && out.size() > worth_an_erase) {
            const terminal_state by_changes = state_;
            state_ = before;
            std::string erased = draw(cells, cursor, true);
            if (erased.size() < out.size()) {
                out = std::move(erased);
            } else {
                state_ = by_changes;
            }
        }
    }
    shown_.show(cells);
    return out;
}

bool renderer::finish_erases() const {
    if (fit_.notice_up()) return true;
    return shown_.has_grid() && display::blank_screen(shown_.grid(), visible_rows());
}

std::string renderer::finish() const {
    std::string out(reset_attributes);
    const bool notice = fit_.notice_up();
    if (notice) {
        out += clear_all;
        out += home;
    }
    out += autowrap_on;
    const terminal_size size = this->size();
    if (last_cursor_ && !notice) {
        append_position(out, std::clamp(last_cursor_->row, 1, std::max(size.rows, 1)),
                        std::clamp(last_cursor_->column, 1, std::max(size.columns, 1)));
    }
    out += show;
    return out;
}

std::string renderer::erase_and_finish(const terminal_state& from) {
    std::string out(reset_attributes);
    out += clear_all;
    if (from.at != console::screen_position{1, 1}) out += home;
    out += autowrap_on;
    if (!from.cursor_shown) out += show;
    return out;
}

std::string renderer::finish_program(bool after_report) const {
    if (finish_erases()) return erase_and_finish();
    if (!after_report) return finish();
    std::string out(reset_attributes);
    if (last_cursor_) {
        // The report stays; what comes next starts on the line below it.
        const terminal_size size = this->size();
        const console::screen_position p{std::clamp(last_cursor_->row, 1, std::max(size.rows, 1)),
                                         std::clamp(last_cursor_->column, 1, std::max(size.columns, 1))};
        if (state_.at != p) append_position(out, p.row, p.column);
        out += "\r\n";
    }
    out += autowrap_on;
    if (!state_.cursor_shown) out += show;
    return out;
}

}  // namespace terminal
