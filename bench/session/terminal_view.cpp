/*
 * Feeds a program's bytes to libvterm and reads back what the terminal would show. During feed,
 * libvterm calls the static callbacks, which add to touched_, note the cursor's visibility and
 * pass the terminal's answers on. take_snapshot then copies cells, cursor and pen out of libvterm,
 * but takes the visibility from the noted flag. Positions are counted from 0 in libvterm and from
 * 1 in a snapshot.
 */
#include "session/terminal_view.hpp"

#include <vterm.h>

namespace bench {

namespace {

colour colour_of(const VTermColor& c) {
    colour out;
    // The two defaults have separate flags; either one counts, as this serves both foregrounds and
    // backgrounds.
    out.is_default = VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c);
    if (VTERM_COLOR_IS_INDEXED(&c)) {
        out.indexed = true;
        out.value = c.indexed.idx;
    } else {
        out.indexed = false;
        // Red 0x12, green 0x34 and blue 0x56 pack into 0x123456.
        out.value = (static_cast<std::uint32_t>(c.rgb.red) << 16) | (static_cast<std::uint32_t>(c.rgb.green) << 8) |
                    c.rgb.blue;
    }
    return out;
}

// The lead byte tells the length and each further byte carries six bits: U+2500 takes the
// three-byte branch and becomes E2 94 80.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

struct terminal_view_callbacks {
    static int damage(VTermRect r, void* user) {
        auto* self = static_cast<terminal_view*>(user);
        // The end row and column are exclusive: row 0 to 1, column 3 to 5 adds 2 cells.
        self->touched_ += static_cast<std::size_t>((r.end_row - r.start_row) * (r.end_col - r.start_col));
        return 1;
    }
    static int settermprop(VTermProp prop, VTermValue* value, void* user) {
        if (prop == VTERM_PROP_CURSORVISIBLE) static_cast<terminal_view*>(user)->cursor_visible_ = value->boolean != 0;
        return 1;
    }
    static void output(const char* bytes, size_t length, void* user) {
        auto* self = static_cast<terminal_view*>(user);
        // Answers are dropped while no receiver has been set with on_answer.
        if (self->answer_) self->answer_(std::string_view(bytes, length));
    }
};

std::string snapshot::text(int row, int column, int length) const {
    std::string out;
    // Cut off at the right edge: with 80 columns, 5 cells from column 78 give the three cells 78
    // to 80.
    for (int c = column; c < column + length && c <= columns; ++c) append_utf8(out, at(row, c).glyph);
    return out;
}

terminal_view::terminal_view(int rows, int columns) : rows_(rows), columns_(columns) {
    vt_ = vterm_new(rows, columns);
    vterm_set_utf8(vt_, 1);
    VTermScreen* screen = vterm_obtain_screen(vt_);
    // Static because libvterm keeps the pointer, not a copy; the entries go by position.
    static const VTermScreenCallbacks callbacks = {
        terminal_view_callbacks::damage, nullptr, nullptr, terminal_view_callbacks::settermprop,
        nullptr, nullptr, nullptr, nullptr};
    vterm_screen_set_callbacks(screen, &callbacks, this);
    vterm_screen_set_damage_merge(screen, VTERM_DAMAGE_CELL);
    vterm_screen_reset(screen, 1);
    vterm_output_set_callback(vt_, terminal_view_callbacks::output, this);
    // Must follow the reset, whose own erasing may be reported as damage and would count as the
    // program's.
    touched_ = 0;
}

terminal_view::~terminal_view() { vterm_free(vt_); }

void terminal_view::feed(std::string_view bytes) {
    vterm_input_write(vt_, bytes.data(), bytes.size());
    // Hands over damage still held back, so that touched_ is up to date when feed returns.
    vterm_screen_flush_damage(vterm_obtain_screen(vt_));
}

std::size_t terminal_view::take_touched_cells() {
    const std::size_t n = touched_;
    touched_ = 0;
    return n;
}

snapshot terminal_view::take_snapshot() const {
    snapshot s;
    s.rows = rows_;
    s.columns = columns_;
    VTermScreen* screen = vterm_obtain_screen(vt_);
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            VTermScreenCell cell;
            vterm_screen_get_cell(screen, VTermPos{r, c}, &cell);
            shown_cell shown;
            // A cell can hold several code points; the first is kept, so combining marks are left
            // out.
            shown.glyph = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
            shown.look.fg = colour_of(cell.fg);
            shown.look.bg = colour_of(cell.bg);
            shown.look.blink = cell.attrs.blink != 0;
            s.cells.push_back(shown);
        }
    }
    VTermState* state = vterm_obtain_state(vt_);
    VTermPos cursor;
    vterm_state_get_cursorpos(state, &cursor);
    s.cursor = position{cursor.row + 1, cursor.col + 1};
    s.cursor_visible = cursor_visible_;
    // One value is reused for the three pen queries, so each result is copied out before the next
    // overwrites it.
    VTermValue value;
    vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &value);
    s.current.fg = colour_of(value.color);
    vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &value);
    s.current.bg = colour_of(value.color);
    vterm_state_get_penattr(state, VTERM_ATTR_BLINK, &value);
    s.current.blink = value.boolean != 0;
    return s;
}

}  // namespace bench
