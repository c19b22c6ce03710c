#include "windows/cell_writer.hpp"

#include <algorithm>

#include "display/glyphs.hpp"
#include "display/size_notice.hpp"

namespace windows {

std::uint16_t console_attributes(std::uint8_t pc) {
    return static_cast<std::uint16_t>((pc & 0x7F) | (console::blinks(pc) ? underscore : 0));
}

std::uint8_t pc_attribute(std::uint16_t attributes) {
    return static_cast<std::uint8_t>((attributes & 0x7F) | ((attributes & underscore) != 0 ? 0x80 : 0));
}

console_cell console_cell_of(console::cell c) {
    // Every glyph of the code page lies in the Basic Multilingual Plane.
    return {static_cast<char16_t>(display::unicode_of(c.code)), console_attributes(c.attribute)};
}

bool cell_writer::too_small() const {
    return window_.rows < smallest_rows || window_.columns < console::screen_columns;
}

int cell_writer::visible_rows() const { return std::min(window_.rows, console::screen_rows); }

void cell_writer::resize(window_area window) {
    window_ = window;
    known_ = false;
    notice_shown_ = false;
}

cell_update cell_writer::notice() const {
    // The whole window: blanks with the notice's lines from the top left.
    cell_update u;
    const int rows = std::max(window_.rows, 1), columns = std::max(window_.columns, 1);
    u.bottom = rows - 1;
    u.right = columns - 1;
    u.cells.assign(static_cast<std::size_t>(rows * columns), console_cell{u' ', notice_attributes_});
    const auto lines = display::size_notice({window_.columns, window_.rows},
                                            {console::screen_columns, smallest_rows}, "console window");
    for (std::size_t r = 0; r < lines.size() && r < static_cast<std::size_t>(rows); ++r) {
        for (std::size_t c = 0; c < lines[r].size() && c < static_cast<std::size_t>(columns); ++c) {
            u.cells[r * static_cast<std::size_t>(columns) + c].character =
                static_cast<char16_t>(static_cast<unsigned char>(lines[r][c]));
        }
    }
    return u;
}

std::optional<cell_update> cell_writer::present(const console::grid& cells) {
    if (too_small()) {
        if (notice_shown_) return std::nullopt;
        notice_shown_ = true;
        known_ = false;
        return notice();
    }
    const int rows = visible_rows();
    int top = rows, bottom = -1, left = console::screen_columns, right = -1;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < console::screen_columns; ++c) {
            const auto ri = static_cast<std::size_t>(r), ci = static_cast<std::size_t>(c);
            if (known_ && cells[ri][ci] == shown_[ri][ci]) continue;
            top = std::min(top, r), bottom = std::max(bottom, r);
            left = std::min(left, c), right = std::max(right, c);
        }
    }
    known_ = true;
    if (bottom < 0) return std::nullopt;
    cell_update u{top, left, bottom, right, {}};
    u.cells.reserve(static_cast<std::size_t>((bottom - top + 1) * (right - left + 1)));
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            const auto ri = static_cast<std::size_t>(r), ci = static_cast<std::size_t>(c);
            shown_[ri][ci] = cells[ri][ci];
            u.cells.push_back(console_cell_of(cells[ri][ci]));
        }
    }
    return u;
}

}  // namespace windows
