#include "session/update_cost.hpp"

#include <optional>
#include <string>

namespace bench {
namespace {

std::size_t digits(std::uint32_t n) { return std::to_string(n).size(); }

std::size_t address_bytes(position p) {
    return 4 + digits(static_cast<std::uint32_t>(p.row)) + digits(static_cast<std::uint32_t>(p.column));
}

std::size_t utf8_bytes(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

// "3x"/"9x" and "4x" for palette colours, "38;2;r;g;b" for RGB ones.
std::size_t colour_bytes(const colour& c) {
    if (c.indexed) return c.value < 16 ? 2 : 5 + digits(c.value);  // 38;5;n
    return 5 + digits(c.value >> 16) + digits((c.value >> 8) & 0xFF) + digits(c.value & 0xFF) + 2;
}

std::size_t attribute_bytes(const pen& from, const pen& to) {
    std::size_t parts = 0;
    std::size_t bytes = 3;  // ESC [ ... m
    const auto add = [&](std::size_t n) {
        bytes += n + (parts > 0 ? 1 : 0);
        ++parts;
    };
    if (from.fg != to.fg) add(colour_bytes(to.fg));
    if (from.bg != to.bg) add(colour_bytes(to.bg));
    if (from.blink != to.blink) add(to.blink ? 1 : 2);
    return bytes;
}

}  // namespace

update_cost lower_bound(const snapshot& before, const snapshot& after) {
    update_cost cost;
    std::optional<position> at = before.cursor;
    pen current = before.current;
    for (int r = 1; r <= after.rows; ++r) {
        int last_changed = 0;  // column of the last changed cell in this row
        for (int c = 1; c <= after.columns; ++c) {
            const shown_cell& now = after.at(r, c);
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
                        const shown_cell& same = after.at(r, g);
                        if (same.look == current) *bridge += utf8_bytes(same.glyph);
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
            if (now.look != current) {
                ++cost.attribute_changes;
                cost.bytes += attribute_bytes(current, now.look);
                current = now.look;
            }
            cost.bytes += utf8_bytes(now.glyph);
            at = position{r, c < after.columns ? c + 1 : c};  // no autowrap: the last column keeps it
            last_changed = c;
        }
    }
    if (after.cursor_visible && at != after.cursor) cost.bytes += address_bytes(after.cursor);
    if (after.cursor_visible != before.cursor_visible) cost.bytes += 6;  // ESC [ ? 25 h or l
    return cost;
}

}  // namespace bench
