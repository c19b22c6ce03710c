/*
 * Compares a screen with tables of expected cells and an expected cursor, and puts each mismatch
 * into words. Nothing stops at the first difference: the checks append to one list, and an empty
 * list means that the screen matches. The worked example goes through the same two checks as the
 * start screen, with its values filled into the expected texts, and then also has its red cell
 * looked for. Rows and columns count from 1, and column ranges include both ends.
 */
#include "support/screen_check.hpp"

#include <span>

namespace test_support {
namespace {

std::string cell_range(int row, int first, int last) {
    return "row " + std::to_string(row) + ", columns " + std::to_string(first) + ".." + std::to_string(last);
}

std::string_view colour_name(shown_colour colour) {
    switch (colour) {
        case shown_colour::black: return "black";
        case shown_colour::blue: return "blue";
        case shown_colour::red: return "red";
        case shown_colour::other: return "another colour";
        case shown_colour::any: break;
    }
    return "any colour";
}

// The example's fields in place of their names.
std::string filled(std::string_view text, const worked_example* example) {
    std::string out(text);
    // Without an example the text stays as it is, braces included.
    if (example == nullptr) return out;
    const std::pair<std::string_view, std::string_view> fields[] = {{"{calc_harm}", example->calc_harm},
                                                                    {"{base_harm}", example->base_harm},
                                                                    {"{transpose}", example->transpose},
                                                                    {"{detune}", example->detune}};
    // The search resumes behind the inserted value, so a value that itself held a field's name
    // would not be replaced again. With a 3-character value put in at position 10, it goes on at
    // 13.
    for (const auto& [name, value] : fields)
        for (std::size_t at = out.find(name); at != std::string::npos; at = out.find(name, at + value.size()))
            out.replace(at, name.size(), value);
    return out;
}

void check_cells(const shown_screen& screen, std::span<const cell_check> checks, const worked_example* example,
                 std::vector<std::string>& differences) {
    for (const cell_check& c : checks) {
        // The same text and colour are expected in each row from row to last_row.
        for (int row = c.row; row <= c.last_row; ++row) {
            // An empty text means that only the colour matters here.
            if (!c.text.empty()) {
                const std::string wanted = filled(c.text, example);
                // One character comes back per column, so the filled text must be exactly last -
                // first + 1 characters long to match.
                const std::string shown = screen.text(row, c.first, c.last);
                if (shown != wanted)
                    differences.push_back(cell_range(row, c.first, c.last) + ": \"" + shown + "\", not \"" + wanted + "\"");
            }
            if (c.colour == shown_colour::any) continue;
            for (int column = c.first; column <= c.last; ++column) {
                const shown_colour colour = screen.colour(row, column);
                if (colour != c.colour) {
                    differences.push_back(cell_range(row, c.first, c.last) + ": column " + std::to_string(column) +
                                          " is " + std::string(colour_name(colour)) + ", not " +
                                          std::string(colour_name(c.colour)));
                    // One wrong column is enough for a row; the others would only repeat the
                    // message.
                    break;
                }
            }
        }
    }
}

void check_cursor(const shown_screen& screen, const cursor_check& wanted, std::vector<std::string>& differences) {
    const console::screen_position at = screen.cursor();
    // The position counts even when the cursor is meant to be hidden.
    if (at.row != wanted.row || at.column != wanted.column)
        differences.push_back("the cursor at (" + std::to_string(at.row) + ", " + std::to_string(at.column) +
                              "), not (" + std::to_string(wanted.row) + ", " + std::to_string(wanted.column) + ")");
    if (screen.cursor_visible() != wanted.visible)
        differences.push_back(wanted.visible ? "the cursor hidden" : "the cursor shown");
}

// Harmonics count from 1 and run down a column before the next one starts. If the table had 10
// rows, harmonic 13 would give 12 % 10 = 2 rows below the first and 12 / 10 = 1 step to the right.
int value_row(int h) {
    const table_layout& t = screen_checks::table;
    return t.first_row + (h - 1) % t.rows;
}
int value_column(int h) {
    const table_layout& t = screen_checks::table;
    return t.first_column + t.column_step * ((h - 1) / t.rows);
}

}  // namespace

// The whole byte has to match, so 0x1F is other, although it differs from the 0x17 of blue only in
// its low half. The result is never any, which exists for expectations alone.
shown_colour colour_of_attribute(std::uint8_t attribute) {
    switch (attribute) {
        case 0x07: return shown_colour::black;
        case 0x17: return shown_colour::blue;
        case 0x47: return shown_colour::red;
        default: return shown_colour::other;
    }
}

// Indices are one less than the positions, so row 25, column 80 is cells[24][79]. They are not
// checked, so callers must stay within the grid.
std::string frame_screen::text(int row, int first, int last) const {
    std::string out;
    for (int column = first; column <= last; ++column)
        out += static_cast<char>(shown_.cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)].code);
    return out;
}

shown_colour frame_screen::colour(int row, int column) const {
    return colour_of_attribute(
        shown_.cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)].attribute);
}

std::vector<std::string> start_screen_differences(const shown_screen& screen) {
    std::vector<std::string> differences;
    check_cells(screen, screen_checks::start_cells, nullptr, differences);
    check_cursor(screen, screen_checks::start_cursor, differences);
    return differences;
}

std::vector<std::string> worked_example_differences(const shown_screen& screen, const worked_example& example) {
    std::vector<std::string> differences;
    check_cells(screen, screen_checks::worked_example_cells, &example, differences);
    check_cursor(screen, screen_checks::worked_example_cursor, differences);
    std::vector<int> reds;
    // Only the first column of each value is looked at.
    for (int h = 1; h <= screen_checks::table.harmonics; ++h)
        if (screen.colour(value_row(h), value_column(h)) == shown_colour::red) reds.push_back(h);
    // Exactly one red cell is allowed, and it must be the highlighted one; none, a second one or a
    // wrong one all fail.
    if (reds != std::vector<int>{example.highlighted}) {
        std::string list;
        for (const int h : reds) list += " " + std::to_string(h);
        differences.push_back("red cells:" + (list.empty() ? std::string(" none") : list) + ", not " +
                              std::to_string(example.highlighted));
    }
    const int h = example.highlighted;
    // The last column is included, hence the - 1: a width of 7 from column 10 covers 10..16.
    const std::string value = screen.text(value_row(h), value_column(h), value_column(h) + screen_checks::table.width - 1);
    if (value != example.calc_harm)
        differences.push_back("harmonic " + std::to_string(h) + " shows \"" + value + "\", not \"" +
                              std::string(example.calc_harm) + "\"");
    return differences;
}

// No differences give an empty string.
std::string joined(const std::vector<std::string>& differences) {
    std::string out;
    for (const std::string& d : differences) out += d + "\n";
    return out;
}

}  // namespace test_support
