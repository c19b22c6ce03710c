#pragma once
// Turns the console's grid and cursor into terminal control sequences. Keeps a
// copy of what the terminal shows, so that each present sends only the cells
// that changed. Bytes out, nothing written: the caller sends them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "console/grid.hpp"
#include "console/platform.hpp"
#include "display/glyphs.hpp"
#include "display/palette.hpp"

namespace terminal {

enum class colour_depth {
    sixteen,    // SGR 30-37, 90-97 and 40-47: the terminal's own palette
    true_colour // SGR 38;2 and 48;2 with the exact PC palette values (display/palette.hpp)
};

// The colour depth a COLORTERM value asks for (null when unset).
colour_depth colours_for(const char* colorterm);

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
};

class renderer {
public:
    renderer(render_style style, terminal_size size);

    // Puts the terminal in the program's mode (no autowrap, so that the
    // bottom-right cell never scrolls) and forgets what it shows.
    std::string start();

    // The bytes that make the terminal show this grid and cursor. Empty when
    // the terminal shows them already. On a terminal smaller than
    // smallest_size, a one-line notice of the size needed stands instead.
    std::string present(const console::grid& cells, console::cursor_view cursor);

    // The terminal changed size: the next present repaints in full.
    void resize(terminal_size size);
    terminal_size size() const { return size_; }

    // The terminal's contents are unknown (after a stop): repaint in full.
    void invalidate() { known_ = false; }

    // Gives the terminal back as found: attributes reset, autowrap on, the
    // cursor visible at the last shown cursor position.
    std::string finish() const;

private:
    void repaint_prefix(std::string& out);
    void present_notice(std::string& out);
    void move_to(std::string& out, int row, int column);
    bool bridge_gap(std::string& out, int row, int column);
    void set_attribute(std::string& out, std::uint8_t attribute);
    void hide_cursor(std::string& out);
    int visible_rows() const;
    bool too_small() const;

    render_style style_;
    terminal_size size_;
    bool known_ = false;         // shown_ holds what the terminal shows
    bool notice_shown_ = false;  // the too-small notice is on the terminal
    console::grid shown_{};
    // The terminal's state as far as the renderer knows it.
    std::optional<std::uint8_t> attribute_;
    std::optional<console::screen_position> at_;  // where the next glyph lands
    bool cursor_shown_ = true;
    std::optional<console::screen_position> last_cursor_;
};

}  // namespace terminal
