/*
 * Writes screens as plain text lines, with the cell's text last so that a reader can take the rest
 * of the line as it is, blanks included.
 */
#include "session/screen_file.hpp"

#include <fstream>

namespace bench {

void write_screens(const std::string& file, const std::vector<test_support::screen_snapshot>& screens) {
    std::ofstream out(file);
    for (const auto& s : screens) {
        out << "screen " << s.rows << ' ' << s.columns << ' ' << s.cursor.row << ' ' << s.cursor.column << ' '
            << (s.cursor_visible ? 1 : 0) << '\n';
        for (const auto& c : s.cells) {
            // An empty cell is written as a blank.
            out << (c.default_fg ? -1 : int{c.fg_index}) << ' ' << (c.default_bg ? -1 : int{c.bg_index}) << ' '
                << (c.blink ? 1 : 0) << ' ' << (c.text.empty() ? " " : c.text) << '\n';
        }
    }
}

}  // namespace bench
