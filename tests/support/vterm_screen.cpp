/*
 * Wraps a libvterm emulator so that bytes fed in can be read back as cells, colours and cursor.
 * Feeding runs the emulator, which calls back into the functions below; these note what the cells
 * alone don't tell (touched cells, change flags, scrolled lines, cursor visibility, answers) in
 * the shared impl. The reading methods then ask libvterm for cells and impl for the rest. Rows and
 * columns count from 1 in the public methods and from 0 in libvterm and its callbacks. Resize and
 * reset lay the change flags out anew, because their index depends on the width.
 */
#include "support/vterm_screen.hpp"

#include <vterm.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace test_support {

namespace {

// The emulator's memory, kept for reuse once freed. Fuzz targets resize one
// emulator over and over, and each resize frees the screen's buffers and
// asks for new ones of sizes it has had before: memory given back here is
// in the process's pages already, where fresh memory costs a page fault for
// every page it touches.
class memory_pool {
public:
    memory_pool() = default;
    // A copy would free the same blocks a second time.
    memory_pool(const memory_pool&) = delete;
    memory_pool& operator=(const memory_pool&) = delete;
    // Frees the kept blocks only; a block still lent out must come back through release() first.
    ~memory_pool() {
        for (std::byte* block : free_) std::free(block);
    }

    // Zeroed, as the emulator expects.
    void* allocate(std::size_t size) {
        for (auto it = free_.begin(); it != free_.end(); ++it) {
            // Only an exact size will do, as the header goes on telling the block's size when it
            // is released again.
            if (size_of(*it) != size) continue;
            std::byte* block = *it;
            free_.erase(it);
            // A reused block still holds its old contents; calloc below does the same clearing for
            // a new one.
            std::memset(block + header, 0, size);
            return block + header;
        }
        auto* block = static_cast<std::byte*>(std::calloc(1, header + size));
        if (block == nullptr) return nullptr;
        std::memcpy(block, &size, sizeof size);
        return block + header;
    }
    // Steps back over the header to find the block's true start, so memory must be a pointer that
    // allocate() returned, or null.
    void release(void* memory) {
        if (memory == nullptr) return;
        std::byte* block = static_cast<std::byte*>(memory) - header;
        if (free_.size() < most_kept) {
            free_.push_back(block);
        } else {
            std::free(block);
        }
    }

private:
    // Each block starts with its size, in room that keeps what follows aligned.
    static constexpr std::size_t header = alignof(std::max_align_t);
    static constexpr std::size_t most_kept = 64;
    static std::size_t size_of(const std::byte* block) {
        std::size_t size = 0;
        std::memcpy(&size, block, sizeof size);
        return size;
    }
    std::vector<std::byte*> free_;
};

// Plain functions for libvterm's C interface, which passes back the pool it was given as the last
// argument.
void* pool_allocate(std::size_t size, void* pool) { return static_cast<memory_pool*>(pool)->allocate(size); }
void pool_release(void* memory, void* pool) { static_cast<memory_pool*>(pool)->release(memory); }

}  // namespace

// The state shared with libvterm's callbacks. The library keeps pointers to the allocator, the
// callbacks and the impl itself, so these must stay at one address for as long as the emulator
// lives; being on the heap behind impl_ sees to that.
struct vterm_screen::impl {
    memory_pool memory;  // outlives the emulator, which gives its memory back on the way out
    VTermAllocatorFunctions allocator{pool_allocate, pool_release};
    VTerm* vt = nullptr;
    VTermScreen* screen = nullptr;
    VTermScreenCallbacks callbacks{};
    bool cursor_visible = true;
    int scrolled = 0;
    std::size_t touched = 0;
    // Row by row, one flag a cell; and one a row, set when any of its are.
    int columns = 0;
    std::vector<std::uint8_t> changed_cells;
    std::vector<std::uint8_t> changed_rows;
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
    // Each byte after the first carries six bits: U+2502 takes the three-byte branch and becomes
    // E2 94 82.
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

// packed() copies libvterm's characters index by index into an array of characters_per_cell, a
// number the header spells out without including vterm.h.
static_assert(characters_per_cell == VTERM_MAX_CHARS_PER_CELL);

// Every cell of a screen of the size given changed.
void all_changed(vterm_screen::impl& self, int rows, int columns) {
    self.columns = columns;
    self.changed_cells.assign(static_cast<std::size_t>(rows * columns), 1);
    self.changed_rows.assign(static_cast<std::size_t>(rows), 1);
}

// Counts and flags the cells of a damaged rectangle, whose end row and end column lie one past the
// last. The count takes the rectangle whole, while the flags are clipped to the screen.
int on_damage(VTermRect r, void* user) {
    auto* self = static_cast<vterm_screen::impl*>(user);
    self->touched += static_cast<std::size_t>((r.end_row - r.start_row) * (r.end_col - r.start_col));
    // During a resize the flags still have the old size and width, so indexing them with the new
    // rectangle would be wrong.
    if (self->resizing) return 1;  // all of it is marked once resized
    const auto rows = static_cast<int>(self->changed_rows.size());
    for (int row = std::max(r.start_row, 0); row < std::min(r.end_row, rows); ++row) {
        self->changed_rows[static_cast<std::size_t>(row)] = 1;
        // On 80 columns, damage to columns 3 to 4 of row 2 (from 0) sets flags 163 and 164, with
        // last at 165.
        const auto first = static_cast<std::size_t>(row * self->columns + std::max(r.start_col, 0));
        const auto last = static_cast<std::size_t>(row * self->columns + std::min(r.end_col, self->columns));
        if (first < last) std::fill(self->changed_cells.begin() + static_cast<std::ptrdiff_t>(first),
                                    self->changed_cells.begin() + static_cast<std::ptrdiff_t>(last), std::uint8_t{1});
    }
    return 1;
}

// Packs a colour into one number: palette index 4 gives 0x1000004, and a default colour of AA AA
// AA held as RGB gives 0x2AAAAAA. One function serves text and background, hence the test for
// either default.
std::uint32_t colour_code_of(VTermScreen* screen, VTermColor colour) {
    const bool own = VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour);
    if (VTERM_COLOR_IS_INDEXED(&colour)) return indexed_colour | colour.indexed.idx | (own ? default_colour : 0);
    vterm_screen_convert_color_to_rgb(screen, &colour);
    return colour_code({colour.rgb.red, colour.rgb.green, colour.rgb.blue}) | (own ? default_colour : 0);
}

int on_pushline(int, const VTermScreenCell*, void* user) {
    auto* self = static_cast<vterm_screen::impl*>(user);
    if (!self->resizing) ++self->scrolled;
    return 1;
}

void on_output(const char* bytes, std::size_t size, void* user) {
    static_cast<vterm_screen::impl*>(user)->answers.append(bytes, size);
}

// The attributes as the terminal holds them, with the colours also resolved
// through the palette.
// The video attributes beside the colours.
struct video {
    bool blink = false;
    bool bold = false;
    bool reverse = false;
};

// The default flags and indexes are read before the conversion, which writes RGB over the colour
// in place and would lose them.
cell_look look_of(VTermScreen* screen, VTermColor fg, VTermColor bg, video attributes) {
    cell_look look;
    look.default_fg = VTERM_COLOR_IS_DEFAULT_FG(&fg);
    look.default_bg = VTERM_COLOR_IS_DEFAULT_BG(&bg);
    look.indexed_fg = VTERM_COLOR_IS_INDEXED(&fg);
    look.indexed_bg = VTERM_COLOR_IS_INDEXED(&bg);
    if (look.indexed_fg) look.fg_index = fg.indexed.idx;
    if (look.indexed_bg) look.bg_index = bg.indexed.idx;
    vterm_screen_convert_color_to_rgb(screen, &fg);
    vterm_screen_convert_color_to_rgb(screen, &bg);
    look.fg = {fg.rgb.red, fg.rgb.green, fg.rgb.blue};
    look.bg = {bg.rgb.red, bg.rgb.green, bg.rgb.blue};
    look.blink = attributes.blink;
    look.bold = attributes.bold;
    look.reverse = attributes.reverse;
    return look;
}

}  // namespace

// Length counts cells, not bytes, and cells past the last column are left out: from column 78 of
// 80, a length of 5 gives three cells. The row must exist, as at() checks nothing.
std::string screen_snapshot::text(int row, int column, int length) const {
    std::string out;
    for (int c = column; c < column + length && c <= columns; ++c) out += at(row, c).text;
    return out;
}

// Sets up the callbacks before reset() so that they are in place for everything the emulator
// reports. The size already fits, so that reset does not resize.
vterm_screen::vterm_screen(int rows, int columns) : impl_(std::make_unique<impl>()) {
    impl_->vt = vterm_new_with_allocator(rows, columns, &impl_->allocator, &impl_->memory);
    if (impl_->vt == nullptr) throw std::runtime_error("vterm_new failed");
    vterm_set_utf8(impl_->vt, 1);
    vterm_output_set_callback(impl_->vt, on_output, impl_.get());
    impl_->screen = vterm_obtain_screen(impl_->vt);
    impl_->callbacks.damage = on_damage;
    impl_->callbacks.settermprop = on_settermprop;
    impl_->callbacks.sb_pushline = on_pushline;
    vterm_screen_set_callbacks(impl_->screen, &impl_->callbacks, impl_.get());
    // Damage cell by cell, so that a touched cell counts once per touch.
    vterm_screen_set_damage_merge(impl_->screen, VTERM_DAMAGE_CELL);
    reset(rows, columns);
}

// Brings the emulator and the bookkeeping in impl back to a fresh start. Only the first 16 palette
// entries are set here; the higher ones stay as libvterm has them.
void vterm_screen::reset(int rows, int columns) {
    if (rows != this->rows() || columns != this->columns()) resize(rows, columns);
    vterm_screen_reset(impl_->screen, 1);
    VTermState* state = vterm_obtain_state(impl_->vt);
    for (int i = 0; i < 16; ++i) {
        VTermColor c;
        const rgb& p = terminal_palette[static_cast<std::size_t>(i)];
        vterm_color_rgb(&c, p.red, p.green, p.blue);
        vterm_state_set_palette_color(state, i, &c);
    }
    // Cleared after the emulator's reset, which itself reports damage and would otherwise leave
    // its cells in the count.
    impl_->cursor_visible = true;
    impl_->scrolled = 0;
    impl_->touched = 0;
    all_changed(*impl_, rows, columns);
    impl_->answers.clear();
}

// The body runs before impl_ is destroyed, so the pool is still there to take the emulator's
// blocks back.
vterm_screen::~vterm_screen() { vterm_free(impl_->vt); }

// Flushes before returning, so the counts and flags cover all of these bytes as soon as the caller
// asks.
void vterm_screen::feed(std::string_view bytes) {
    if (bytes.empty()) return;
    vterm_input_write(impl_->vt, bytes.data(), bytes.size());
    vterm_screen_flush_damage(impl_->screen);
}

// Keeps the scroll count and the waiting answers, unlike reset(). The flag is up only while
// libvterm works, since its callbacks run inside that call.
void vterm_screen::resize(int rows, int columns) {
    impl_->resizing = true;
    vterm_set_size(impl_->vt, rows, columns);
    impl_->resizing = false;
    all_changed(*impl_, rows, columns);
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

// A position off the screen gives an empty cell with default looks, not an error.
screen_cell vterm_screen::cell(int row, int column) const {
    VTermScreenCell c{};
    screen_cell out;
    if (vterm_screen_get_cell(impl_->screen, VTermPos{row - 1, column - 1}, &c) == 0) return out;
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i) {
        append_utf8(out.text, c.chars[i]);
    }
    // Assigns the look part alone, leaving the text gathered above as it is.
    static_cast<cell_look&>(out) = look_of(impl_->screen, c.fg, c.bg, {c.attrs.blink != 0, c.attrs.bold != 0, c.attrs.reverse != 0});
    return out;
}

packed_cell vterm_screen::packed(int row, int column) const {
    VTermScreenCell c{};
    packed_cell out;
    if (vterm_screen_get_cell(impl_->screen, VTermPos{row - 1, column - 1}, &c) == 0) return out;
    for (std::size_t i = 0; i < characters_per_cell && c.chars[i] != 0; ++i) out.characters[i] = c.chars[i];
    // Makes a cell without characters equal to a written blank when their looks agree.
    if (out.characters[0] == 0) out.characters[0] = U' ';
    out.fg = colour_code_of(impl_->screen, c.fg);
    out.bg = colour_code_of(impl_->screen, c.bg);
    out.blink = c.attrs.blink != 0;
    out.bold = c.attrs.bold != 0;
    out.reverse = c.attrs.reverse != 0;
    return out;
}

// Notes the length in bytes after each cell that isn't blank and cuts there at the end, so
// characters of several bytes stay whole: "A", unwritten, "B", " " builds "A B " and keeps 3
// bytes.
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

// Searches row by row, so text that wraps onto the next row is not found, nor are blanks sought
// after a row's last character. An empty text matches at once.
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

screen_snapshot vterm_screen::snapshot() const {
    screen_snapshot s;
    s.rows = rows();
    s.columns = columns();
    s.cells.reserve(static_cast<std::size_t>(s.rows * s.columns));
    for (int r = 1; r <= s.rows; ++r) {
        for (int c = 1; c <= s.columns; ++c) {
            screen_cell shown = cell(r, c);
            // Keeps one blank per unwritten cell, so that text() on the snapshot stays in step
            // with the columns.
            if (shown.text.empty()) shown.text.push_back(' ');
            s.cells.push_back(std::move(shown));
        }
    }
    s.cursor = cursor();
    s.cursor_visible = cursor_visible();
    // The pen belongs to the emulator's state, not to a cell; passing it through look_of() makes
    // it comparable with a cell's look.
    VTermState* state = vterm_obtain_state(impl_->vt);
    VTermValue fg, bg, blink, bold, reverse;
    vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &fg);
    vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &bg);
    vterm_state_get_penattr(state, VTERM_ATTR_BLINK, &blink);
    vterm_state_get_penattr(state, VTERM_ATTR_BOLD, &bold);
    vterm_state_get_penattr(state, VTERM_ATTR_REVERSE, &reverse);
    s.pen = look_of(impl_->screen, fg.color, bg.color, {blink.boolean != 0, bold.boolean != 0, reverse.boolean != 0});
    return s;
}

int vterm_screen::scrolled_lines() const { return impl_->scrolled; }

// Reading sets the count back to zero, so two callers would each see only part of the touches.
std::size_t vterm_screen::take_touched_cells() {
    const std::size_t n = impl_->touched;
    impl_->touched = 0;
    return n;
}

// No range check: the position must be on the screen. On 80 columns, row 2, column 3 reads flag
// 82.
bool vterm_screen::changed(int row, int column) const {
    return impl_->changed_cells[static_cast<std::size_t>((row - 1) * impl_->columns + column - 1)] != 0;
}

bool vterm_screen::row_changed(int row) const { return impl_->changed_rows[static_cast<std::size_t>(row - 1)] != 0; }

// Clears both sets together, as row_changed() would otherwise go on reporting rows whose cells are
// all unchanged.
void vterm_screen::forget_changes() {
    std::fill(impl_->changed_cells.begin(), impl_->changed_cells.end(), std::uint8_t{0});
    std::fill(impl_->changed_rows.begin(), impl_->changed_rows.end(), std::uint8_t{0});
}

// The swap hands the bytes over and leaves the store empty for the next answers.
std::string vterm_screen::take_answers() {
    std::string a;
    a.swap(impl_->answers);
    return a;
}

}  // namespace test_support
