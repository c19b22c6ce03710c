#include "support/vterm_screen.hpp"

#include <vterm.h>

#include <array>
#include <stdexcept>


namespace test_support {

struct vterm_screen::impl {
    VTerm* vt = nullptr;
    VTermScreen* screen = nullptr;
    VTermScreenCallbacks callbacks{};
    bool cursor_visible = true;
    int scrolled = 0;
    bool resizing = false;  // lines pushed off by a resize are not scrolled
    std::string answers;
};

namespace {

// The PC palette in terminal (red-green-blue) order.
constexpr std::array<rgb, 16> terminal_palette = {{
    {0x00, 0x00, 0x00}, {0xAA, 0x00, 0x00}, {0x00, 0xAA, 0x00}, {0xAA, 0x55, 0x00},
    {0x00, 0x00, 0xAA}, {0xAA, 0x00, 0xAA}, {0x00, 0xAA, 0xAA}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0xFF, 0x55, 0x55}, {0x55, 0xFF, 0x55}, {0xFF, 0xFF, 0x55},
    {0x55, 0x55, 0xFF}, {0xFF, 0x55, 0xFF}, {0x55, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF},
}};

// UTF-8 of one character; kept here so that the screen does not lean on the
// program's own encoder.
void append_utf8(std::string& out, std::uint32_t c) {
    auto put = [&out](std::uint32_t v) { out += static_cast<char>(v); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | (c >> 6)), put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        put(0xE0 | (c >> 12)), put(0x80 | ((c >> 6) & 0x3F)), put(0x80 | (c & 0x3F));
    } else {
        put(0xF0 | (c >> 18)), put(0x80 | ((c >> 12) & 0x3F)), put(0x80 | ((c >> 6) & 0x3F)),
            put(0x80 | (c & 0x3F));
    }
}

int on_settermprop(VTermProp prop, VTermValue* value, void* user) {
    if (prop == VTERM_PROP_CURSORVISIBLE) static_cast<vterm_screen::impl*>(user)->cursor_visible = value->boolean != 0;
    return 1;
}

int on_pushline(int, const VTermScreenCell*, void* user) {
    auto* self = static_cast<vterm_screen::impl*>(user);
    if (!self->resizing) ++self->scrolled;
    return 1;
}

void on_output(const char* bytes, std::size_t size, void* user) {
    static_cast<vterm_screen::impl*>(user)->answers.append(bytes, size);
}

}  // namespace

vterm_screen::vterm_screen(int rows, int columns) : impl_(std::make_unique<impl>()) {
    impl_->vt = vterm_new(rows, columns);
    if (impl_->vt == nullptr) throw std::runtime_error("vterm_new failed");
    vterm_set_utf8(impl_->vt, 1);
    vterm_output_set_callback(impl_->vt, on_output, impl_.get());
    impl_->screen = vterm_obtain_screen(impl_->vt);
    impl_->callbacks.settermprop = on_settermprop;
    impl_->callbacks.sb_pushline = on_pushline;
    vterm_screen_set_callbacks(impl_->screen, &impl_->callbacks, impl_.get());
    vterm_screen_reset(impl_->screen, 1);
    VTermState* state = vterm_obtain_state(impl_->vt);
    for (int i = 0; i < 16; ++i) {
        VTermColor c;
        const rgb& p = terminal_palette[static_cast<std::size_t>(i)];
        vterm_color_rgb(&c, p.red, p.green, p.blue);
        vterm_state_set_palette_color(state, i, &c);
    }
}

vterm_screen::~vterm_screen() { vterm_free(impl_->vt); }

void vterm_screen::feed(std::string_view bytes) {
    if (!bytes.empty()) vterm_input_write(impl_->vt, bytes.data(), bytes.size());
}

void vterm_screen::resize(int rows, int columns) {
    impl_->resizing = true;
    vterm_set_size(impl_->vt, rows, columns);
    impl_->resizing = false;
}

int vterm_screen::rows() const {
    int rows = 0, columns = 0;
    vterm_get_size(impl_->vt, &rows, &columns);
    return rows;
}

int vterm_screen::columns() const {
    int rows = 0, columns = 0;
    vterm_get_size(impl_->vt, &rows, &columns);
    return columns;
}

screen_cell vterm_screen::cell(int row, int column) const {
    VTermScreenCell c{};
    screen_cell out;
    if (vterm_screen_get_cell(impl_->screen, VTermPos{row - 1, column - 1}, &c) == 0) return out;
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i) {
        append_utf8(out.text, c.chars[i]);
    }
    out.default_fg = VTERM_COLOR_IS_DEFAULT_FG(&c.fg);
    out.default_bg = VTERM_COLOR_IS_DEFAULT_BG(&c.bg);
    out.indexed_fg = VTERM_COLOR_IS_INDEXED(&c.fg);
    out.indexed_bg = VTERM_COLOR_IS_INDEXED(&c.bg);
    vterm_screen_convert_color_to_rgb(impl_->screen, &c.fg);
    vterm_screen_convert_color_to_rgb(impl_->screen, &c.bg);
    out.fg = {c.fg.rgb.red, c.fg.rgb.green, c.fg.rgb.blue};
    out.bg = {c.bg.rgb.red, c.bg.rgb.green, c.bg.rgb.blue};
    out.blink = c.attrs.blink != 0;
    return out;
}

std::string vterm_screen::row_text(int row) const {
    std::string text;
    std::size_t kept = 0;
    for (int column = 1; column <= columns(); ++column) {
        const std::string t = cell(row, column).text;
        text += t.empty() ? " " : t;
        if (!t.empty() && t != " ") kept = text.size();
    }
    text.resize(kept);
    return text;
}

bool vterm_screen::contains(std::string_view text) const {
    for (int row = 1; row <= rows(); ++row) {
        if (row_text(row).find(text) != std::string::npos) return true;
    }
    return false;
}

console::screen_position vterm_screen::cursor() const {
    VTermPos p{};
    vterm_state_get_cursorpos(vterm_obtain_state(impl_->vt), &p);
    return {p.row + 1, p.col + 1};
}

bool vterm_screen::cursor_visible() const { return impl_->cursor_visible; }

int vterm_screen::scrolled_lines() const { return impl_->scrolled; }

std::string vterm_screen::take_answers() {
    std::string a;
    a.swap(impl_->answers);
    return a;
}

}  // namespace test_support
