/*
 * Prices the output that would turn one screen snapshot into another by counting the bytes of each
 * sequence; nothing is sent. least_bytes makes two walks, one from the old screen and one from an
 * erased screen, and keeps the cheaper total. A walk carries the cursor and pen that its bytes so
 * far would leave, so draw_changes goes in writing order and place_cursor comes last. Rows and
 * columns count from 1.
 */
#include "session/update_cost.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <string>

namespace bench {
namespace {

using test_support::cell_look;
using test_support::screen_cell;
using test_support::screen_snapshot;
using position = console::screen_position;

const cell_look& look(const screen_cell& c) { return c; }

std::size_t digits(int n) { return std::to_string(n).size(); }

// ESC [ n letter, the count left out when it is 1.
std::size_t counted(int n) { return 3 + (n > 1 ? digits(n) : 0); }

std::size_t address(position p) {
    if (p.row == 1 && p.column == 1) return 3;         // ESC [ H
    if (p.column == 1) return 3 + digits(p.row);       // ESC [ r H
    return 4 + digits(p.row) + digits(p.column);       // ESC [ r ; c H
}

std::size_t along_row(int from, int to) {
    if (from == to) return 0;
    if (to == 1) return 1;  // CR
    const std::size_t column = 3 + digits(to);  // ESC [ c G
    const std::size_t from_start = 1 + counted(to - 1);
    if (to > from) return std::min({counted(to - from), column, from_start});
    // One byte a step, so short ways back are cheapest: from column 43 to 40 takes 3 backspaces,
    // against 4 bytes for the counted move, 5 for the column address and 6 from the row's start.
    const auto back = static_cast<std::size_t>(from - to);  // backspaces
    return std::min({back, counted(from - to), column, from_start});
}

std::size_t along_column(int from, int to) {
    if (from == to) return 0;
    const std::size_t row = 3 + digits(to);  // ESC [ r d
    if (to > from) return std::min({static_cast<std::size_t>(to - from), counted(to - from), row});  // LF
    return std::min(counted(from - to), row);
}

std::size_t motion(const std::optional<position>& from, position to) {
    if (from == to) return 0;
    if (!from) return address(to);
    // From row 3, column 43 to row 4, column 1 the address takes 4 bytes, a line feed and a
    // carriage return 2.
    return std::min(address(to), along_column(from->row, to.row) + along_row(from->column, to.column));
}

// "3x"/"9x" and "4x"/"10x" for palette colours, "38;5;n" beyond them, "38;2;r;g;b" for RGB ones.
std::size_t colour_bytes(bool foreground, bool is_default, bool indexed, std::uint8_t index, display::rgb value) {
    if (is_default) return 2;
    if (indexed) {
        if (index < 8) return 2;
        if (index < 16) return foreground ? 2 : 3;
        return 5 + digits(index);
    }
    // The 5 is the prefix with its semicolons, the 2 the semicolons between the values: 255, 0, 10
    // gives 5 + 3 + 1 + 2 + 2 = 13.
    return 5 + digits(value.red) + digits(value.green) + digits(value.blue) + 2;
}

bool same_fg(const cell_look& a, const cell_look& b) {
    return a.default_fg == b.default_fg && (a.default_fg || (a.fg == b.fg && a.indexed_fg == b.indexed_fg && a.fg_index == b.fg_index));
}

bool same_bg(const cell_look& a, const cell_look& b) {
    return a.default_bg == b.default_bg && (a.default_bg || (a.bg == b.bg && a.indexed_bg == b.indexed_bg && a.bg_index == b.bg_index));
}

cell_look plain() {
    cell_look p;
    p.default_fg = p.default_bg = true;
    return p;
}

// The parameters from one look to another, "" when none differ.
std::size_t parameter_bytes(const cell_look& from, const cell_look& to) {
    std::size_t bytes = 0;
    std::size_t parts = 0;
    const auto add = [&](std::size_t n) {
        // A parameter after the first brings a semicolon. The total stays 0 exactly when nothing
        // was added, which same_pen relies on.
        bytes += n + (parts++ > 0 ? 1 : 0);
    };
    if (!same_fg(from, to)) add(colour_bytes(true, to.default_fg, to.indexed_fg, to.fg_index, to.fg));
    if (!same_bg(from, to)) add(colour_bytes(false, to.default_bg, to.indexed_bg, to.bg_index, to.bg));
    if (from.blink != to.blink) add(to.blink ? 1 : 2);
    if (from.bold != to.bold) add(to.bold ? 1 : 2);
    if (from.reverse != to.reverse) add(to.reverse ? 1 : 2);
    return bytes;
}

bool same_pen(const cell_look& a, const cell_look& b) { return parameter_bytes(a, b) == 0; }

std::size_t pen_change(const cell_look& from, const cell_look& to) {
    // Without this return an unchanged pen would be charged the 3 bytes of an empty sequence.
    if (same_pen(from, to)) return 0;
    const std::size_t change = parameter_bytes(from, to);
    const std::size_t from_reset = parameter_bytes(plain(), to);  // ESC [ m, or ESC [ 0 ; ... m
    // From bold and reverse to plain the differing parts are 22;27, 5 bytes, so the bare reset
    // wins with 3 in all. From plain to bold the single parameter wins over 0;1, giving 3 + 1 = 4.
    return 3 + std::min(change, from_reset == 0 ? 0 : 2 + from_reset);
}

bool blank(const screen_cell& c) { return c.text == " " || c.text.empty(); }

// What an erase leaves in a cell, with this pen.
cell_look erased_by(const cell_look& pen, erase_colour erases) {
    if (erases == erase_colour::terminal_default) return plain();
    cell_look e = plain();
    e.fg = pen.fg, e.bg = pen.bg;
    e.default_fg = pen.default_fg, e.default_bg = pen.default_bg;
    e.indexed_fg = pen.indexed_fg, e.indexed_bg = pen.indexed_bg;
    e.fg_index = pen.fg_index, e.bg_index = pen.bg_index;
    return e;
}

// Whether an erase can leave this blank as it should be, and with what pen.
std::optional<cell_look> erasing_pen(const screen_cell& c, erase_colour erases) {
    if (!blank(c) || c.blink || c.bold || c.reverse) return std::nullopt;
    if (erases == erase_colour::terminal_default) {
        if (!(c.default_fg && c.default_bg)) return std::nullopt;
        return plain();
    }
    // The pen needs the cell's foreground as well as its background, since same_cell compares both
    // even for blanks.
    return look(c);
}

bool same_cell(const screen_cell& a, const screen_cell& b) {
    return (blank(a) && blank(b) ? true : a.text == b.text) && same_pen(look(a), look(b));
}

// The terminal's state after the bytes counted so far. Code that adds a drawing step must update
// the cursor and pen too, or the next step is priced from the wrong start.
struct walk {
    std::optional<position> at;
    cell_look pen;
    std::size_t bytes = 0;
    std::size_t changed = 0;
};

// The cells of `after` that differ from `before`, row by row.
void draw_changes(walk& w, const screen_snapshot& before, const screen_snapshot& after, erase_colour erases) {
    for (int r = 1; r <= after.rows; ++r) {
        // The last column written in this row, or 0 when there is none or an erase came since; it
        // decides whether unchanged cells may be rewritten instead of moving over them.
        int last_written = 0;
        for (int c = 1; c <= after.columns; ++c) {
            const screen_cell& now = after.at(r, c);
            if (same_cell(now, before.at(r, c))) continue;
            ++w.changed;
            const position here{r, c};
            // A run of blanks up to the last changed one: erased, or written.
            if (const auto pen = erasing_pen(now, erases)) {
                int end = c;
                int last_changed = c;
                // The run may pass over unchanged blanks of the same look, since erasing them
                // again alters nothing; last_changed keeps trailing ones out of the count.
                while (end < after.columns) {
                    const screen_cell& next = after.at(r, end + 1);
                    if (!blank(next) || !same_pen(look(next), look(now))) break;
                    ++end;
                    if (!same_cell(next, before.at(r, end))) last_changed = end;
                }
                const std::size_t erase = end == after.columns ? 3 : counted(last_changed - c + 1);
                const auto written = static_cast<std::size_t>(last_changed - c + 1);
                // An erase leaves the cursor where it is, while writing carries it along, so the
                // way past the run is added to the erase. Starting at column 5 and ending short of
                // the right edge, ten blanks cost 5 + 5 and are written; eleven cost 5 + 5 against
                // 11 and are erased.
                if (erase + motion(here, {r, std::min(last_changed + 1, after.columns)}) < written) {
                    w.bytes += motion(w.at, here) + pen_change(w.pen, *pen) + erase;
                    w.pen = *pen;
                    w.at = here;
                    for (int g = c + 1; g <= last_changed; ++g) {
                        if (!same_cell(after.at(r, g), before.at(r, g))) ++w.changed;
                    }
                    c = last_changed;
                    // The cursor still stands at the start of the erased run, not behind a written
                    // cell, so rewriting is ruled out for the next change.
                    last_written = 0;
                    continue;
                }
            }
            std::size_t move = motion(w.at, here);
            // The unchanged cells since the last one written, written again.
            if (last_written > 0 && w.at == position{r, last_written + 1}) {
                std::size_t again = 0;
                bool possible = true;
                for (int g = last_written + 1; g < c && possible; ++g) {
                    const screen_cell& same = after.at(r, g);
                    possible = same_pen(look(same), w.pen);
                    again += std::max<std::size_t>(same.text.size(), 1);
                }
                if (possible) move = std::min(move, again);
            }
            w.bytes += move + pen_change(w.pen, look(now)) + std::max<std::size_t>(now.text.size(), 1);
            w.pen = look(now);
            w.at = position{r, std::min(c + 1, after.columns)};  // no autowrap: the last column keeps it
            last_written = c;
        }
    }
}

void place_cursor(walk& w, const screen_snapshot& before, const screen_snapshot& after) {
    // A hidden cursor may end up anywhere, so its motion is not charged.
    if (after.cursor_visible) w.bytes += motion(w.at, after.cursor);
    if (after.cursor_visible != before.cursor_visible) w.bytes += 6;  // ESC [ ? 25 h or l
}

}  // namespace

update_cost least_bytes(const screen_snapshot& before, const screen_snapshot& after, erase_colour erases) {
    walk by_changes{before.cursor, before.pen};
    draw_changes(by_changes, before, after, erases);
    place_cursor(by_changes, before, after);

    // Or the whole screen erased first, in the look of its commonest blank.
    std::map<std::size_t, int> count;
    std::vector<cell_look> looks;
    for (const screen_cell& c : after.cells) {
        const auto pen = erasing_pen(c, erases);
        if (!pen) continue;
        const auto known = std::find(looks.begin(), looks.end(), *pen);
        const auto index = static_cast<std::size_t>(known - looks.begin());
        if (known == looks.end()) looks.push_back(*pen);
        ++count[index];
    }
    cell_look pen = plain();
    // Only a larger count replaces the pen, so the look met first wins a tie; with no erasable
    // blank the pen stays plain.
    int most = 0;
    for (const auto& [index, n] : count) {
        if (n > most) most = n, pen = looks[index];
    }
    screen_snapshot erased = before;
    for (screen_cell& c : erased.cells) {
        c.text = " ";
        static_cast<cell_look&>(c) = erased_by(pen, erases);
    }
    walk by_erase{before.cursor, pen};
    // The pen change comes before the erase, which may take its colours from the pen.
    by_erase.bytes = pen_change(before.pen, pen) + 4;  // ESC [ 2 J
    draw_changes(by_erase, erased, after, erases);
    place_cursor(by_erase, before, after);

    // The changed cells come from the first walk even when erasing is cheaper, because the second
    // walk counts differences from the erased screen.
    return {by_changes.changed, std::min(by_changes.bytes, by_erase.bytes)};
}

}  // namespace bench
