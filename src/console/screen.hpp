#pragma once
// The text screen: the 25x80 grid of cells and the console state that every
// output works on (cursor, pending wrap, current attribute, border colour,
// cursor visibility). It knows nothing of terminals and reports nothing itself:
// an operation with a bad argument tells its caller, which raises the error.
#include <cstdint>
#include <string_view>

#include "console/grid.hpp"
#include "console/platform.hpp"

namespace console {

// An omitted locate or set_color argument.
inline constexpr std::int16_t omitted = -32768;

class screen {
public:
    // Takes over the platform's cursor position as it stands at start; a cursor
    // on row 25 is moved on at once with one new_line, as the scroll region ends
    // at row 24. The cells start blank in light grey on black, the cursor hidden.
    explicit screen(screen_position start);

    // Every cell blank in the current attribute, cursor to (1, 1), no wrap pending.
    void clear_screen();

    // False, with nothing changed, if a given row is outside 1..25 or a given
    // column outside 1..80. A locate with a column drops a pending wrap
    // without scrolling; one with the row alone leaves it waiting.
    [[nodiscard]] bool locate(std::int16_t row, std::int16_t column);

    void set_cursor_visible(bool visible) { cursor_visible_ = visible; }

    // The steps run foreground, background, border; the first bad one stops the
    // operation with false, and the steps before it have taken effect.
    [[nodiscard]] bool set_color(std::int16_t foreground, std::int16_t background,
                                 std::int16_t border);
    void set_attribute(std::uint8_t attribute) { attribute_ = attribute; }

    // write_text after a new_line when a text of at most 80 characters does not
    // fit into the rest of the row.
    void print_text(std::string_view text);
    void new_line();
    // Writes every byte as a glyph (no byte has a control meaning), wrapping after
    // column 80 and scrolling. Filling column 80 of row 24 or 25 does not scroll
    // yet: the wrap waits (column 0), and only a following character or new_line
    // scrolls, so a text that ends exactly at the bottom right leaves the rows
    // where they are.
    void write_text(std::string_view text);

    // The line editor's step back over one cell: a pending wrap is scrolled
    // first; from (1, 1) nothing moves; from column 1 to column 80 of the row
    // above; otherwise one column left.
    void move_back();

    [[nodiscard]] const grid& cells() const { return cells_; }
    [[nodiscard]] int cursor_row() const { return row_; }
    // 0 while a wrap is pending.
    [[nodiscard]] int cursor_column() const { return column_; }
    [[nodiscard]] bool wrap_pending() const { return column_ == 0; }
    [[nodiscard]] std::uint8_t attribute() const { return attribute_; }
    [[nodiscard]] std::uint8_t border() const { return border_; }
    [[nodiscard]] bool cursor_visible() const { return cursor_visible_; }

    // What the platform shows as its cursor. While a wrap is pending the cursor
    // stands on column 80 of the cursor row, over the character that filled the
    // row, the way a terminal shows its own pending wrap.
    [[nodiscard]] cursor_view visible_cursor() const;

private:
    void scroll();
    void end_pending_wrap();

    grid cells_{};
    int row_ = 1;
    int column_ = 1;  // 0: a wrap is pending
    std::uint8_t attribute_ = normal_attribute;
    std::uint8_t border_ = 0;
    bool cursor_visible_ = false;
};

}  // namespace console
