#pragma once
// The checks of what the calculator's screens show, written once for every
// platform's tests: each suite reads its own screen (the in-memory platform's
// frame, a terminal emulator, a Windows console buffer) through shown_screen,
// and the checks themselves come from screen_checks.json, which the page
// tests apply to the web page as well.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/grid.hpp"
#include "support/fake_platform.hpp"
#include "support/worked_examples.hpp"

namespace test_support {

// The backgrounds the calculator draws on, each under light grey text; other
// stands for anything else (another text colour, blinking, a default colour).
enum class shown_colour : std::uint8_t { black, blue, red, other, any };

// A screen as a suite reads it, rows and columns from 1.
class shown_screen {
public:
    virtual ~shown_screen() = default;
    // The text of columns first..last of a row, a blank for a blank cell.
    [[nodiscard]] virtual std::string text(int row, int first, int last) const = 0;
    [[nodiscard]] virtual shown_colour colour(int row, int column) const = 0;
    [[nodiscard]] virtual console::screen_position cursor() const = 0;
    [[nodiscard]] virtual bool cursor_visible() const = 0;
};

// The colour of a cell attribute of the console (0x47: light grey on red).
shown_colour colour_of_attribute(std::uint8_t attribute);

// The last frame the in-memory platform was shown.
class frame_screen final : public shown_screen {
public:
    explicit frame_screen(const frame& shown) : shown_(shown) {}
    [[nodiscard]] std::string text(int row, int first, int last) const override;
    [[nodiscard]] shown_colour colour(int row, int column) const override;
    [[nodiscard]] console::screen_position cursor() const override { return shown_.cursor.position; }
    [[nodiscard]] bool cursor_visible() const override { return shown_.cursor.visible; }

private:
    const frame& shown_;
};

// Runs of cells of rows row..last_row, columns first..last: the text they
// hold (when given) and their colour (unless any).
struct cell_check {
    int row;
    int last_row;
    int first;
    int last;
    std::string_view text;
    shown_colour colour;
};
struct cursor_check {
    int row;
    int column;
    bool visible;
};
// Where the table's values stand: harmonic h in row first_row + (h-1) % rows,
// from column first_column + column_step * ((h-1) / rows), width characters.
struct table_layout {
    int first_row;
    int rows;
    int first_column;
    int column_step;
    int width;
    int harmonics;
};

namespace screen_checks {
#include "screen_checks.inc"
}  // namespace screen_checks

// What is wrong with the screen, one line a difference; empty when it shows
// what it must.
std::vector<std::string> start_screen_differences(const shown_screen& screen);
// After the example's entry: its panel, the table frame, one red cell (the
// highlighted harmonic's, showing the entry's value) and the prompt ready.
std::vector<std::string> worked_example_differences(const shown_screen& screen, const worked_example& example);

// The differences one a line, for a test's failure message.
std::string joined(const std::vector<std::string>& differences);

}  // namespace test_support
