/*
 * Keeps the cell grid, cursor and current attribute in step as text is written. Text goes in runs
 * of at most one row, and the row's end decides between moving down, scrolling and waiting with
 * column 0. Writing, line ends and stepping back first settle such a wait, because column 0 is no
 * valid cell index.
 */
#include "console/screen.hpp"

#include <algorithm>

namespace console {

namespace {

constexpr bool given(std::int16_t argument) { return argument != omitted; }

// Range checks take the argument as an unsigned 16-bit value, so negative
// values fail like large ones.
constexpr bool at_most(std::int16_t argument, unsigned limit) {
    // The cast turns -1 into 65535, above any limit used here.
    return static_cast<std::uint16_t>(argument) <= limit;
}

constexpr bool within(std::int16_t argument, int low, int high) {
    return argument >= low && argument <= high;
}

constexpr std::uint8_t blink_bit = 0x80;
constexpr std::uint8_t foreground_bits = 0x0F;
constexpr std::uint8_t background_bits = 0x70;

}  // namespace

screen::screen(screen_position start)
    : row_(std::clamp(start.row, 1, screen_rows)),
      column_(std::clamp(start.column, 1, screen_columns)) {
    if (row_ == screen_rows) new_line();
}

void screen::clear_screen() {
    for (grid_row& r : cells_) r.fill(cell{blank_code, attribute_});
    row_ = 1;
    column_ = 1;
}

bool screen::locate(std::int16_t row, std::int16_t column) {
    // Both arguments are checked before either is stored, so a bad column cannot leave a new row
    // behind.
    if (given(row) && !within(row, 1, screen_rows)) return false;
    if (given(column) && !within(column, 1, screen_columns)) return false;
    if (given(row)) row_ = row;
    if (given(column)) column_ = column;
    return true;
}

bool screen::set_color(std::int16_t foreground, std::int16_t background, std::int16_t border) {
    if (given(foreground)) {
        if (!at_most(foreground, 31)) return false;
        const auto value = static_cast<std::uint8_t>(foreground);
        const std::uint8_t colour = value & foreground_bits;
        // Foreground 20 gives colour 4 with blink; a value below 16 clears an earlier blink, as
        // only the background bits are kept.
        const std::uint8_t blink = value >= 16 ? blink_bit : 0;
        attribute_ = static_cast<std::uint8_t>((attribute_ & background_bits) | colour | blink);
    }
    if (given(background)) {
        if (!at_most(background, 15)) return false;
        // Background 9 becomes 1, since bit 3 has no place in the attribute; blink survives.
        const auto colour = static_cast<std::uint8_t>((background & 0x07) << 4);
        attribute_ = static_cast<std::uint8_t>((attribute_ & ~background_bits) | colour);
    }
    if (given(border)) {
        if (!at_most(border, 15)) return false;
        border_ = static_cast<std::uint8_t>(border);
    }
    return true;
}

void screen::print_text(std::string_view text) {
    const auto length = static_cast<long long>(text.size());
    // From column 75, six characters end at column 80 and stay; seven start a new row.
    if (length <= screen_columns && column_ + length - 1 > screen_columns) new_line();
    write_text(text);
}

void screen::new_line() {
    // With a wrap pending on row 24 this scrolls once, and the step down below scrolls again,
    // leaving an empty row.
    end_pending_wrap();
    column_ = 1;
    if (row_ < scroll_rows)
        ++row_;
    else
        scroll();
}

// A row at a time: the part of the text that fits into the rest of the
// cursor's row goes in one run, and only the end of a row decides between
// moving on, scrolling and leaving the wrap pending.
void screen::write_text(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        end_pending_wrap();
        const auto first = static_cast<std::size_t>(column_ - 1);
        const std::size_t run = std::min(static_cast<std::size_t>(screen_columns) - first, text.size() - i);
        grid_row& cells = cells_[static_cast<std::size_t>(row_ - 1)];
        for (std::size_t k = 0; k < run; ++k)
            cells[first + k] = cell{static_cast<std::uint8_t>(text[i + k]), attribute_};
        i += run;
        column_ += static_cast<int>(run);
        if (column_ <= screen_columns) break;  // the text has ended inside the row
        if (row_ < scroll_rows) {
            ++row_;
            column_ = 1;
        } else if (i < text.size()) {
            scroll();
        } else {
            // Filling row 25 also brings the cursor back to row 24.
            row_ = scroll_rows;  // the wrap waits for the next output
            column_ = 0;
        }
    }
}

void screen::move_back() {
    // After this scroll the character that filled row 24 is at row 23, column 80, just where the
    // step back from column 1 lands.
    end_pending_wrap();
    if (column_ > 1) {
        --column_;
    } else if (row_ > 1) {
        --row_;
        column_ = screen_columns;
    }
}

cursor_view screen::visible_cursor() const {
    return cursor_view{screen_position{row_, wrap_pending() ? screen_columns : column_},
                       cursor_visible_};
}

void screen::scroll() {
    // Rows 2 to 24 move up by one and row 25 is not touched; the forward copy is sound because the
    // destination starts before the source.
    std::copy(cells_.begin() + 1, cells_.begin() + scroll_rows, cells_.begin());
    cells_[scroll_rows - 1].fill(cell{blank_code, attribute_});
    row_ = scroll_rows;
    column_ = 1;
}

void screen::end_pending_wrap() {
    if (wrap_pending()) scroll();
}

}  // namespace console
