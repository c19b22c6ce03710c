#pragma once
// Turns the console's grid and cursor into terminal control sequences: each
// present sends only the runs of cells that changed on what the terminal
// shows, or an erase and the cells an erase does not give, whichever is
// shorter. Bytes out, nothing written: the caller sends them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/grid.hpp"
#include "console/platform.hpp"
#include "display/glyphs.hpp"
#include "display/palette.hpp"
#include "display/screen_fit.hpp"
#include "display/shown_grid.hpp"

namespace terminal {

enum class colour_depth {
    sixteen,    // SGR 30-37, 90-97 and 40-47: the terminal's own palette
    true_colour // SGR 38;2 and 48;2 with the exact PC palette values (display/palette.hpp)
};

// The colour depth a COLORTERM value asks for (null when unset).
colour_depth colours_for(const char* colorterm);

// True when a NO_COLOR value asks for no colours: set and not empty.
bool no_colour_for(const char* no_color);

struct terminal_size {
    int rows = 24;
    int columns = 80;
    friend bool operator==(const terminal_size&, const terminal_size&) = default;
};

// The grid needs 80 columns; its 25th row is left out on a 24-row terminal.
inline constexpr terminal_size smallest_size{24, 80};

struct render_style {
    display::glyph_set glyphs = display::glyph_set::unicode;
    colour_depth colours = colour_depth::sixteen;
    // The terminal erases in the current background colour (terminfo's bce),
    // so a screen mostly of one colour is an erase and the cells that differ.
    bool erases_in_background = false;
    // No colours (NO_COLOR): the terminal's own colours, with reverse video
    // for coloured backgrounds and bold reverse for red ones.
    bool no_colour = false;
};

class renderer {
public:
    renderer(render_style style, terminal_size size);

    // Puts the terminal in the program's mode (no autowrap, so that the
    // bottom-right cell never scrolls) and forgets what it shows.
    std::string start();

    // The bytes that make the terminal show this grid and cursor. Empty when
    // the terminal shows them already. On a terminal smaller than
    // smallest_size, a notice of the size needed stands instead.
    std::string present(const console::grid& cells, console::cursor_view cursor);

    // The terminal changed size: the next present repaints in full.
    void resize(terminal_size size);
    terminal_size size() const { return {fit_.size().rows, fit_.size().columns}; }

    // The terminal's contents are unknown (after a stop): repaint in full.
    void invalidate() { shown_.forget(); }

    // The last grid presented, kept for a repaint, and whether there is one.
    bool has_grid() const { return shown_.has_grid(); }
    const console::grid& grid() const { return shown_.grid(); }

    // Gives the terminal back for a while or for good (a stop, a signal):
    // attributes reset, autowrap on, the cursor visible at the last shown
    // cursor position; the size notice is erased.
    std::string finish() const;

    // Gives the terminal back at the program's end: as finish(), but a blank
    // screen (the quit) or the size notice is erased in the terminal's own
    // colours, with the cursor at the top left; after a report the screen
    // stays and the cursor goes to the start of the line below, so that what
    // comes next starts on a line of its own.
    std::string finish_program(bool after_report) const;

    // Whether finish_program() erases the whole screen, so that bytes for the
    // screen not yet sent can be dropped.
    bool finish_erases() const;

    // The look of a cell as the terminal is told it: colour numbers, -1 for
    // the terminal's own colour.
    struct pen {
        int fg = -1;
        int bg = -1;
        bool blink = false;
        bool bold = false;
        bool reverse = false;
        friend bool operator==(const pen&, const pen&) = default;
    };

    // The terminal's state as far as the renderer knows it: the pen in
    // force, where the next glyph lands, and whether the cursor is shown.
    struct terminal_state {
        std::optional<pen> pen_in_force;
        std::optional<console::screen_position> at;
        bool cursor_shown = true;
    };
    const terminal_state& state() const { return state_; }

    // The erase of finish_program(), from the state this renderer has, or
    // from an earlier one: that of the terminal before bytes dropped.
    std::string erase_and_finish() const { return erase_and_finish(state_); }
    static std::string erase_and_finish(const terminal_state& from);

private:
    std::string draw(const console::grid& cells, console::cursor_view cursor, bool erase);
    std::optional<std::uint8_t> erase_all(std::string& out, const console::grid& cells, bool& jumped);
    void present_notice(std::string& out, const std::vector<std::string>& lines);
    void move_to(std::string& out, int row, int column, bool& jumped);
    bool bridge_gap(std::string& out, const console::grid& before, int row, int column);
    void set_pen(std::string& out, const pen& to);
    pen pen_of(std::uint8_t attribute) const;
    bool same_look(const console::cell& a, const console::cell& b) const;
    int visible_rows() const { return fit_.grid_rows(); }
    bool fits_exactly() const;

    render_style style_;
    display::screen_fit fit_;
    display::shown_grid shown_;
    terminal_state state_;
    std::optional<console::screen_position> last_cursor_;
};

}  // namespace terminal
