/*
 * Drives a Windows console as a screen of character cells and a source of keys. The constructor
 * sets raw input, then arms the end guard; from then on show() compares the grid with what the
 * writer last drew and sends only the update, and read_key() turns input records into keys through
 * the translator. All coordinates handed to the console are the window's corner plus an offset, so
 * the window is queried again before each show and after a resize event. Every way out meets in
 * give_back(), where the atomic taken_ lets one caller through.
 */
#include "windows/console_platform.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "console/program_name.hpp"
#include "console/standard_platform.hpp"
#include "windows/end_guard.hpp"
#include "windows/open_console.hpp"

namespace windows {
namespace {

key_record record_of(const KEY_EVENT_RECORD& k) {
    return {k.bKeyDown != 0, k.wRepeatCount, k.wVirtualKeyCode, k.wVirtualScanCode, static_cast<char16_t>(k.uChar.UnicodeChar),
            k.dwControlKeyState};
}

COORD coord(int column, int row) { return {static_cast<SHORT>(column), static_cast<SHORT>(row)}; }

}  // namespace

// The writer starts with an empty window because query_window() falls back on the writer's own
// window when the console does not answer.
console_platform::console_platform(HANDLE input, HANDLE output, const console_state& saved)
    : in_(input), out_(output), saved_(saved), writer_({}, saved.attributes) {
    writer_.resize(query_window());
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(out_, &info) != 0) {
        const window_area& w = writer_.window();
        // Buffer rows count from 0 and screen rows from 1: with the window's top at 100, a cursor
        // in buffer row 104 starts in row 5.
        start_.row = std::clamp(info.dwCursorPosition.Y - w.top + 1, 1, console::screen_rows);
        start_.column = std::clamp(info.dwCursorPosition.X - w.left + 1, 1, console::screen_columns);
    }
    SetConsoleMode(in_, raw_input_mode(saved_.input_mode));
    // Set before the guard is armed: give_back() does nothing while this is false, so a control
    // event in between would leave the console raw.
    taken_ = true;
    arm_end_guard(*this);
}

console_platform::~console_platform() { give_back(); }

window_area console_platform::query_window() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(out_, &info) == 0) return writer_.window();
    const SMALL_RECT& w = info.srWindow;
    // The edges of srWindow are inclusive, hence the + 1: Left 0 and Right 79 are 80 columns.
    return {w.Left, w.Top, w.Right - w.Left + 1, w.Bottom - w.Top + 1};
}

// A moved or resized window shows other buffer cells, so what was known of the margin and the
// cursor no longer holds and is sent again by the next draw.
void console_platform::follow_window() {
    const window_area now = query_window();
    if (now == writer_.window()) return;
    writer_.resize(now);
    beyond_grid_clear_ = false;
    cursor_shown_.reset();
}

void console_platform::fill(int top, int bottom, int left, int right, WORD attributes) {
    // A window just as wide as the grid gives right = left - 1, and a narrower one a negative
    // length, which as a DWORD would be huge.
    if (right < left) return;
    const window_area& w = writer_.window();
    const auto length = static_cast<DWORD>(right - left + 1);
    for (int r = top; r <= bottom; ++r) {
        // A row at a time: a fill runs on into the next row of the buffer,
        // which may be wider than the window.
        DWORD written = 0;
        FillConsoleOutputCharacterW(out_, L' ', length, coord(w.left + left, w.top + r), &written);
        FillConsoleOutputAttribute(out_, attributes, length, coord(w.left + left, w.top + r), &written);
    }
}

void console_platform::clear_beyond_grid() {
    // A window larger than the grid would go on showing what the console
    // held before: the rest of it is the screen's, blank in its colours.
    if (beyond_grid_clear_ || writer_.too_small()) return;
    const window_area& w = writer_.window();
    const WORD blank = console_attributes(console::normal_attribute);
    // First the strip right of the grid's rows, then everything below them at full width; neither
    // touches a cell of the grid.
    fill(0, writer_.visible_rows() - 1, console::screen_columns, w.columns - 1, blank);
    fill(writer_.visible_rows(), w.rows - 1, 0, w.columns - 1, blank);
    beyond_grid_clear_ = true;
}

// The cells must fill the rectangle row by row, since the console reads the buffer as a block of
// that size. The edges are inclusive: left 2 and right 4 are three columns.
void console_platform::write(const cell_update& u) {
    std::vector<CHAR_INFO> buffer;
    buffer.reserve(u.cells.size());
    for (const console_cell& c : u.cells) {
        CHAR_INFO info{};
        info.Char.UnicodeChar = static_cast<WCHAR>(c.character);
        info.Attributes = c.attributes;
        buffer.push_back(info);
    }
    const window_area& w = writer_.window();
    SMALL_RECT region{static_cast<SHORT>(w.left + u.left), static_cast<SHORT>(w.top + u.top),
                      static_cast<SHORT>(w.left + u.right), static_cast<SHORT>(w.top + u.bottom)};
    if (WriteConsoleOutputW(out_, buffer.data(), coord(u.right - u.left + 1, u.bottom - u.top + 1), coord(0, 0),
                            &region) == 0) {
        console_gone("the console has gone: it takes no more output");
    }
}

void console_platform::place_cursor(console::cursor_view cursor) {
    const auto& p = cursor.position;
    const bool on_screen = !writer_.too_small() && p.row >= 1 && p.row <= writer_.visible_rows() && p.column >= 1 &&
                           p.column <= console::screen_columns;
    const bool show = cursor.visible && on_screen;
    if (show) {
        const window_area& w = writer_.window();
        SetConsoleCursorPosition(out_, coord(w.left + p.column - 1, w.top + p.row - 1));
    }
    // While cursor_shown_ is empty it differs from both true and false, so the first call after a
    // window change always sets the cursor.
    if (cursor_shown_ != show) {
        CONSOLE_CURSOR_INFO info = saved_.cursor;
        // A size of 0 means the cursor could not be read at start; the console accepts only 1 to
        // 100.
        if (info.dwSize == 0) info.dwSize = 25;
        info.bVisible = show ? TRUE : FALSE;
        SetConsoleCursorInfo(out_, &info);
        cursor_shown_ = show;
    }
}

void console_platform::draw(const console::grid& cells) {
    clear_beyond_grid();
    if (auto update = writer_.present(cells)) write(*update);
    place_cursor(last_cursor_);
}

void console_platform::show(const console::grid& cells, console::cursor_view cursor) {
    if (!taken_) return;
    last_cursor_ = cursor;
    // The user may have scrolled or resized the window since the last time.
    follow_window();
    draw(cells);
}

// Reads at most 64 records and leaves the rest queued. Without `wait` the count is asked first,
// because ReadConsoleInputW blocks on an empty queue. Several resize events in one batch cost a
// single redraw.
void console_platform::take_events(bool wait) {
    if (!wait) {
        DWORD pending = 0;
        if (GetNumberOfConsoleInputEvents(in_, &pending) == 0 || pending == 0) return;
    }
    INPUT_RECORD records[64];
    DWORD count = 0;
    if (ReadConsoleInputW(in_, records, 64, &count) == 0) console_gone("end of input: the console has gone");
    bool resized = false;
    for (DWORD i = 0; i < count; ++i) {
        if (records[i].EventType == KEY_EVENT) keys_.feed(record_of(records[i].Event.KeyEvent));
        if (records[i].EventType == WINDOW_BUFFER_SIZE_EVENT) resized = true;
    }
    if (resized) {
        follow_window();
        if (writer_.has_grid()) draw(writer_.grid());
    }
}

console::key console_platform::read_key() {
    // One batch may hold only key releases, modifiers or resizes, so it loops until a key comes
    // out.
    for (;;) {
        if (auto k = keys_.next()) return *k;
        take_events(true);  // sleeps in the console until an event comes
    }
}

bool console_platform::key_waiting() {
    take_events(false);
    return !keys_.empty();
}

void console_platform::give_back() {
    if (!taken_.exchange(false)) return;
    disarm_end_guard();
    const window_area& w = writer_.window();
    // After the quit the whole window is blank in the console's own colours,
    // the size notice's too.
    const bool quit = writer_.shows_blank_screen();
    if (quit) fill(0, w.rows - 1, 0, w.columns - 1, saved_.attributes);
    if (writer_.has_grid() && (quit || !writer_.too_small())) {
        const auto& p = last_cursor_.position;
        const int columns = std::min(w.columns, console::screen_columns);
        // Both upper bounds are raised to at least 1, as std::clamp is undefined when its upper
        // bound lies below the lower.
        SetConsoleCursorPosition(out_, coord(w.left + std::clamp(p.column, 1, std::max(columns, 1)) - 1,
                                             w.top + std::clamp(p.row, 1, std::max(writer_.visible_rows(), 1)) - 1));
    }
    write_console_state(in_, out_, saved_);
}

void console_platform::end(int status) {
    // std::exit does not unwind the stack, so a platform held by a local variable would never
    // reach its destructor.
    give_back();
    std::exit(status);
}

void console_platform::console_gone(std::string_view why) {
    // Given back first, so that the message is written to a console in its own modes.
    give_back();
    std::fputs(console::program_message(why).c_str(), stderr);
    std::_Exit(1);
}

console::opened_platform open_console() {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    console_state saved;
    if (!read_console_state(input, output, saved)) {
        return {nullptr, "standard input and output must be a console; for plain text, give the ratios as arguments "
                         "or one a line on standard input (see --help)"};
    }
    return {std::make_unique<console_platform>(input, output, saved), {}};
}

bool standard_input_is_console() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

}  // namespace windows

// On Windows the program's platform is the console.
console::opened_platform console::open_standard_platform() { return windows::open_console(); }
bool console::standard_input_is_interactive() { return windows::standard_input_is_console(); }
