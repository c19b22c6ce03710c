#pragma once
// Whether a terminal emulator shows a grid, cell by cell: the comparison the
// renderer and terminal-platform targets share. It is built without coverage
// for libFuzzer: it is no code under test, and it runs over every cell a
// present changes.
#include <array>
#include <cstdint>
#include <optional>

#include "console/grid.hpp"
#include "display/glyphs.hpp"
#include "support/vterm_screen.hpp"
#include "terminal/renderer.hpp"

namespace fuzz {

// How each cell code and attribute must look on the terminal in one style:
// the glyph alone in its cell, the colours as the colour depth gives them
// (palette indices in 16 colours, RGB in true colour, never the terminal's
// own), blinking as the attribute says, neither bold nor reversed.
class expected_looks {
public:
    expected_looks(display::glyph_set glyphs, terminal::colour_depth colours);
    test_support::packed_cell of(console::cell c) const;

private:
    std::array<std::array<char32_t, test_support::characters_per_cell>, 256> characters_{};
    std::array<std::uint32_t, 16> foregrounds_{};
    std::array<std::uint32_t, 8> backgrounds_{};
};

// The looks of a style, worked out on first use.
const expected_looks& looks_for(display::glyph_set glyphs, terminal::colour_depth colours);

struct mismatch {
    const char* what;
    int row;
    int column;
};

// Compares the cells that may differ from the grid: those the emulator
// changed since it last forgot its changes, and those whose cell in `want`
// differs from `last` (every cell without `last`, the grid it showed when
// last compared). In the first `grid_rows` rows and the grid's columns each
// must look as expected; beyond them, blank. The emulator then forgets its
// changes. The first cell that differs, if one does.
std::optional<mismatch> compare_changed(test_support::vterm_screen& term, const console::grid& want,
                                        const console::grid* last, int grid_rows, const expected_looks& looks);

}  // namespace fuzz
