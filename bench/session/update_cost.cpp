#include "session/update_cost.hpp"

#include <optional>
#include <string>

namespace bench {
namespace {

using test_support::cell_look;
using test_support::screen_cell;
using test_support::screen_snapshot;
using position = console::screen_position;

const cell_look& look(const screen_cell& c) { return c; }

std::size_t digits(std::uint32_t n) { return std::to_string(n).size(); }

std::size_t address_bytes(position p) {
    return 4 + digits(static_cast<std::uint32_t>(p.row)) + digits(static_cast<std::uint32_t>(p.column));
}

// "3x"/"9x" and "4x" for palette colours, "38;2;r;g;b" for RGB ones.
std::size_t colour_bytes(bool indexed, std::uint8_t index, display::rgb value) {
    if (indexed) return index < 16 ? 2 : 5 + digits(index);  // 38;5;n
    return 5 + digits(value.red) + digits(value.green) + digits(value.blue) + 2;
}

bool same_fg(const cell_look& a, const cell_look& b) {
    return a.fg == b.fg && a.default_fg == b.default_fg && a.indexed_fg == b.indexed_fg && a.fg_index == b.fg_index;
}

bool same_bg(const cell_look& a, const cell_look& b) {
    return a.bg == b.bg && a.default_bg == b.default_bg && a.indexed_bg == b.indexed_bg && a.bg_index == b.bg_index;
}

std::size_t attribute_bytes(const cell_look& from, const cell_look& to) {
    std::size_t parts = 0;
    std::size_t bytes = 3;  // ESC [ ... m
    const auto add = [&](std::size_t n) {
        bytes += n + (parts > 0 ? 1 : 0);
        ++parts;
    };
    if (!same_fg(from, to)) add(colour_bytes(to.indexed_fg, to.fg_index, to.fg));
    if (!same_bg(from, to)) add(colour_bytes(to.indexed_bg, to.bg_index, to.bg));
    if (from.blink != to.blink) add(to.blink ? 1 : 2);
    return bytes;
}

}  // namespace

update_cost lower_bound(const screen_snapshot& before, const screen_snapshot& after) {
    update_cost cost;
    std::optional<position> at = before.cursor;
    cell_look current = before.pen;
    for (int r = 1; r <= after.rows; ++r) {
        int last_changed = 0;  // column of the last changed cell in this row
        for (int c = 1; c <= after.columns; ++c) {
            const screen_cell& now = after.at(r, c);
            if (now == before.at(r, c)) continue;
            ++cost.changed_cells;
            const position here{r, c};
            if (at != here) {
                // Unchanged cells in between can be written again instead of
                // addressing the cursor past them, if they have the pen's colours.
                std::optional<std::size_t> bridge;
                if (last_changed > 0 && at == position{r, last_changed + 1}) {
                    bridge = 0;
                    for (int g = last_changed + 1; g < c && bridge; ++g) {
                        const screen_cell& same = after.at(r, g);
                        if (look(same) == current) *bridge += same.text.size();
                        else bridge.reset();
                    }
                }
                const std::size_t address = address_bytes(here);
                if (bridge && *bridge < address) {
                    cost.bytes += *bridge;
                } else {
                    cost.bytes += address;
                    ++cost.runs;
                }
            }
            if (look(now) != current) {
                ++cost.attribute_changes;
                cost.bytes += attribute_bytes(current, look(now));
                current = look(now);
            }
            cost.bytes += now.text.size();
            at = position{r, c < after.columns ? c + 1 : c};  // no autowrap: the last column keeps it
            last_changed = c;
        }
    }
    if (after.cursor_visible && at != after.cursor) cost.bytes += address_bytes(after.cursor);
    if (after.cursor_visible != before.cursor_visible) cost.bytes += 6;  // ESC [ ? 25 h or l
    return cost;
}

}  // namespace bench
