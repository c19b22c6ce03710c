// Draws what a terminal shows of partialshift as an SVG picture: the program
// runs on an 80x25 pseudo-terminal, the entries given on the command line are
// typed, and the emulator's cells are drawn with their colours.
//
//   screen_picture PROGRAM OUTPUT.svg [ENTRY ...]
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "support/pty_session.hpp"
#include "support/vterm_screen.hpp"

namespace {

using test_support::rgb;

// Cell size in SVG user units: 80 columns by 25 rows make a picture of 720 by 450.
constexpr int cell_width = 9;
constexpr int cell_height = 18;

std::string hex(rgb c) {
    // Seven characters and the terminating null fill this exactly, with two hex digits to a
    // component.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", c.red, c.green, c.blue);
    return buffer;
}

// Quotes pass unchanged, so the result fits between tags but not inside a quoted attribute.
std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

// SVG paints in document order, so each row's backgrounds come before its glyphs and the cursor
// comes last. Screen rows and columns count from 1 and SVG coordinates from 0, hence the
// subtractions.
void draw(const test_support::vterm_screen& screen, std::ostream& svg) {
    const int rows = screen.rows();
    const int columns = screen.columns();
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << columns * cell_width << "\" height=\""
        << rows * cell_height << "\" font-family=\"DejaVu Sans Mono, Menlo, Consolas, monospace\" font-size=\"15\">\n";
    svg << "<rect width=\"100%\" height=\"100%\" fill=\"#000000\"/>\n";
    for (int row = 1; row <= rows; ++row) {
        // Backgrounds in runs of one colour.
        for (int column = 1; column <= columns;) {
            const rgb bg = screen.cell(row, column).bg;
            // The run's last column, inclusive: columns 3 to 5 in one colour give x 18 and width
            // 27.
            int end = column;
            while (end + 1 <= columns && screen.cell(row, end + 1).bg == bg) ++end;
            // A run in the default colour gets no rectangle, and the black base shows there.
            if (bg != rgb{}) {
                svg << "<rect x=\"" << (column - 1) * cell_width << "\" y=\"" << (row - 1) * cell_height
                    << "\" width=\"" << (end - column + 1) * cell_width << "\" height=\"" << cell_height
                    << "\" fill=\"" << hex(bg) << "\"/>\n";
            }
            column = end + 1;
        }
        for (int column = 1; column <= columns; ++column) {
            const test_support::screen_cell cell = screen.cell(row, column);
            if (cell.text.empty() || cell.text == " ") continue;
            // Each cell is placed by itself, so a glyph of another width cannot shift those after
            // it. y is the baseline: 13 in row 1, leaving 5 units for descenders.
            svg << "<text x=\"" << (column - 1) * cell_width << "\" y=\"" << row * cell_height - 5 << "\" fill=\""
                << hex(cell.fg) << "\">" << escaped(cell.text) << "</text>\n";
        }
    }
    const console::screen_position cursor = screen.cursor();
    if (screen.cursor_visible()) {
        // An underline: in row 1 it covers y 15 to 17, inside the cell.
        svg << "<rect x=\"" << (cursor.column - 1) * cell_width << "\" y=\"" << cursor.row * cell_height - 3
            << "\" width=\"" << cell_width << "\" height=\"2\" fill=\"#AAAAAA\"/>\n";
    }
    svg << "</svg>\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: screen_picture PROGRAM OUTPUT.svg [ENTRY ...]\n";
        return 2;
    }
    test_support::pty_session session(argv[1], {}, {.rows = 25, .columns = 80, .environment = {"LC_ALL", "LC_CTYPE", "LANG=C.UTF-8"}});
    // Giving up here comes before the output is opened, so an earlier picture survives.
    if (!session.wait_for_text("Calculate:")) {
        std::cerr << "screen_picture: the program showed no prompt\n";
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        // A carriage return is what the Enter key sends.
        session.send(std::string(argv[i]) + "\r");
        session.settle(std::chrono::milliseconds(200));
    }
    session.settle();
    std::ofstream svg(argv[2]);
    draw(session.screen(), svg);
    for (int row = 1; row <= session.screen().rows(); ++row) std::cout << session.screen().row_text(row) << '\n';
    // If the file could not be opened, the drawing was discarded and the status is 1, though the
    // text rows were still printed.
    return svg ? 0 : 1;
}
