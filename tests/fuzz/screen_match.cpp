/*
 * Turns a character grid into the look its cells must have in a terminal emulator, and finds the
 * first cell that looks otherwise. Glyph and colour tables are worked out once for a style, so
 * that a comparison costs table lookups and no UTF-8 decoding. The comparison walks the emulator's
 * rows, passes over what neither side changed, and ends by clearing the emulator's change marks. A
 * caller therefore has to pass the grid of its previous comparison, or null when there was none.
 */
#include "screen_match.hpp"

#include <cstddef>
#include <string_view>

#include "display/palette.hpp"

namespace fuzz {
namespace {

// The characters of UTF-8 text; the emulator's own decoding is what is
// checked, so this one is written apart from both.
std::array<char32_t, test_support::characters_per_cell> characters_of(std::string_view utf8) {
    std::array<char32_t, test_support::characters_per_cell> out{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < utf8.size() && n < out.size();) {
        // Gives zero past the end, so a sequence cut short yields a wrong character but never a
        // read outside the text.
        const auto b = [&](std::size_t k) {
            return k < utf8.size() ? static_cast<char32_t>(static_cast<unsigned char>(utf8[k])) : char32_t{0};
        };
        const char32_t lead = b(i);
        if (lead < 0x80) {
            out[n++] = lead;
            i += 1;
        } else if (lead < 0xE0) {
            out[n++] = ((lead & 0x1F) << 6) | (b(i + 1) & 0x3F);
            i += 2;
        } else if (lead < 0xF0) {
            // The full block, bytes E2 96 88, gives 0x2000 | 0x580 | 0x08 = 0x2588.
            out[n++] = ((lead & 0x0F) << 12) | ((b(i + 1) & 0x3F) << 6) | (b(i + 2) & 0x3F);
            i += 3;
        } else {
            out[n++] = ((lead & 0x07) << 18) | ((b(i + 1) & 0x3F) << 12) | ((b(i + 2) & 0x3F) << 6) | (b(i + 3) & 0x3F);
            i += 4;
        }
    }
    return out;
}

// The palette index a terminal stores for a PC colour sent as SGR 30-37 and
// 90-97 (foreground) or 40-47 (background): the PC numbers blue-green-red.
constexpr std::array<std::uint32_t, 8> ansi_index = {0, 4, 2, 6, 1, 5, 3, 7};

std::uint32_t colour_for(std::uint8_t colour, bool foreground, terminal::colour_depth depth) {
    if (depth == terminal::colour_depth::true_colour) {
        return test_support::colour_code(display::palette_colour(colour));
    }
    // Foreground 12 has low bits 4, which map to 1, and being 8 or more it gains 8: index 9. A
    // background stays within 0 to 7.
    return test_support::indexed_colour | (ansi_index[colour & 7] + (foreground && colour >= 8 ? 8 : 0));
}

// Looks at the glyph alone: colours beyond the grid are not compared. The zero second character
// rules out a space with a combining mark.
bool blank(const test_support::packed_cell& shown) {
    return shown.characters[0] == U' ' && shown.characters[1] == 0;
}

}  // namespace

expected_looks::expected_looks(display::glyph_set glyphs, terminal::colour_depth colours) {
    for (std::size_t code = 0; code < characters_.size(); ++code) {
        characters_[code] = characters_of(display::glyph_text(static_cast<std::uint8_t>(code), glyphs));
    }
    for (std::uint8_t c = 0; c < foregrounds_.size(); ++c) foregrounds_[c] = colour_for(c, true, colours);
    for (std::uint8_t c = 0; c < backgrounds_.size(); ++c) backgrounds_[c] = colour_for(c, false, colours);
}

test_support::packed_cell expected_looks::of(console::cell c) const {
    // Attributes not set here keep their defaults, which the last comparison in compare_changed
    // relies on.
    test_support::packed_cell look;
    look.characters = characters_[c.code];
    look.fg = foregrounds_[console::foreground_of(c.attribute)];
    look.bg = backgrounds_[console::background_of(c.attribute)];
    look.blink = console::blinks(c.attribute);
    return look;
}

const expected_looks& looks_for(display::glyph_set glyphs, terminal::colour_depth colours) {
    // The order must agree with the index below: glyph set counts 2, colour depth counts 1, so
    // ASCII in true colour is entry 3.
    static const std::array<expected_looks, 4> all = {
        expected_looks(display::glyph_set::unicode, terminal::colour_depth::sixteen),
        expected_looks(display::glyph_set::unicode, terminal::colour_depth::true_colour),
        expected_looks(display::glyph_set::ascii, terminal::colour_depth::sixteen),
        expected_looks(display::glyph_set::ascii, terminal::colour_depth::true_colour),
    };
    const std::size_t i = (glyphs == display::glyph_set::ascii ? 2 : 0) +
                          (colours == terminal::colour_depth::true_colour ? 1 : 0);
    return all[i];
}

std::optional<mismatch> compare_changed(test_support::vterm_screen& term, const console::grid& want,
                                        const console::grid* last, int grid_rows, const expected_looks& looks) {
    // Rows and columns count from 1 as in the emulator, the grid from 0. The indices are not
    // checked, so ask only about cells inside the grid.
    const auto differs = [&](int r, int c) {
        const auto row = static_cast<std::size_t>(r - 1);
        const auto column = static_cast<std::size_t>(c - 1);
        return last == nullptr || want[row][column] != (*last)[row][column];
    };
    const auto in_grid = [&](int r) { return r <= grid_rows && r <= console::screen_rows; };
    std::optional<mismatch> found;
    const int rows = term.rows();
    const int columns = term.columns();
    for (int r = 1; r <= rows && !found; ++r) {
        // A row is skipped whole when the emulator left it alone and it is either outside the grid
        // or equal to the last one. Without a last grid, rows inside it are always searched.
        if (!term.row_changed(r) &&
            (!in_grid(r) || (last != nullptr && want[static_cast<std::size_t>(r - 1)] == (*last)[static_cast<std::size_t>(r - 1)]))) {
            continue;
        }
        for (int c = 1; c <= columns && !found; ++c) {
            const bool grid_cell = in_grid(r) && c <= console::screen_columns;
            if (!term.changed(r, c) && !(grid_cell && differs(r, c))) continue;
            const test_support::packed_cell shown = term.packed(r, c);
            if (!grid_cell) {
                if (!blank(shown)) found = mismatch{"a glyph outside the grid", r, c};
                continue;
            }
            const test_support::packed_cell expected =
                looks.of(want[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)]);
            // The named differences come first, so that the final whole-cell comparison is left
            // with the remaining attributes.
            if (shown.characters != expected.characters) {
                found = mismatch{"wrong glyph", r, c};
            } else if (shown.fg != expected.fg) {
                found = mismatch{"wrong foreground", r, c};
            } else if (shown.bg != expected.bg) {
                found = mismatch{"wrong background", r, c};
            } else if (shown.blink != expected.blink) {
                found = mismatch{"wrong blinking", r, c};
            } else if (shown != expected) {
                found = mismatch{"bold or reverse video", r, c};
            }
        }
    }
    // Runs after a mismatch too, so changed cells after the one found are not offered again.
    term.forget_changes();
    return found;
}

}  // namespace fuzz
