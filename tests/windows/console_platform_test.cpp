// The Windows console platform on a real console (wine's, on a pseudo-terminal):
// keys written into the console's input, the real calculator loop drawing
// into a private screen buffer, and that buffer read back cell for cell
// against the same session on the in-memory platform.
#include "windows/console_platform.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "calculator/run_calculator.hpp"
#include "console/console.hpp"
#include "display/glyphs.hpp"
#include "display/size_notice.hpp"
#include "support/fake_platform.hpp"
#include "support/screen_check.hpp"
#include "support/worked_examples.hpp"
#include "windows/cell_writer.hpp"

namespace {

using test_support::keys_exhausted;
using test_support::program_ended;
using windows::console_platform;
using windows::console_state;

// Where the console's cursor stands in its window and whether it is shown;
// a hidden cursor stands nowhere.
struct cursor_seen {
    console::screen_position position;
    bool visible = false;
    friend bool operator==(const cursor_seen&, const cursor_seen&) = default;
};

std::ostream& operator<<(std::ostream& os, const cursor_seen& c) {
    if (!c.visible) return os << "hidden";
    return os << "shown at (" << c.position.row << ", " << c.position.column << ")";
}

cursor_seen cursor_in_window(HANDLE out) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    CONSOLE_CURSOR_INFO shape{};
    if (GetConsoleScreenBufferInfo(out, &info) == 0 || GetConsoleCursorInfo(out, &shape) == 0) return {};
    if (shape.bVisible == FALSE) return {};
    return {{info.dwCursorPosition.Y - info.srWindow.Top + 1, info.dwCursorPosition.X - info.srWindow.Left + 1}, true};
}

// The cursor a screen asks for, as a window of this size can show it: none
// while the window shows the size notice, nor on a row the window lacks.
cursor_seen cursor_wanted(console::cursor_view cursor, HANDLE out) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(out, &info);
    const int columns = info.srWindow.Right - info.srWindow.Left + 1, rows = info.srWindow.Bottom - info.srWindow.Top + 1;
    const bool notice = columns < 80 || rows < 24;
    if (!cursor.visible || notice || cursor.position.row > rows) return {};
    return {cursor.position, true};
}

// The console platform, except that the end of the program is an exception
// and a wait for a key that is not there ends the run: the test reads the
// screen as the program left it before that wait. After each screen shown it
// notes where the console's cursor is, if not where that screen has it.
class session_platform final : public console::platform {
public:
    session_platform(console_platform& real, HANDLE out) : real_(real), out_(out) {}
    console::screen_position start_position() override { return real_.start_position(); }
    bool key_waiting() override { return real_.key_waiting(); }
    console::key read_key() override {
        if (!real_.key_waiting()) throw keys_exhausted{};
        return real_.read_key();
    }
    void show(const console::grid& cells, console::cursor_view cursor) override {
        real_.show(cells, cursor);
        ++shows;
        const cursor_seen wanted = cursor_wanted(cursor, out_), shown = cursor_in_window(out_);
        if (shown != wanted) {
            std::ostringstream fault;
            fault << "screen " << shows << ": the cursor " << wanted << " is " << shown << " on the console";
            cursor_faults.push_back(fault.str());
        }
    }
    [[noreturn]] void end(int status) override {
        real_.give_back();
        throw program_ended{status};
    }

    int shows = 0;
    std::vector<std::string> cursor_faults;

private:
    console_platform& real_;
    HANDLE out_;
};

// The status the program ended with, or -1 when it waits for a key.
int run(console::platform& p) {
    console::console rt(p);
    try {
        calculator::run_calculator(rt);
    } catch (const keys_exhausted&) {
        return -1;
    } catch (const program_ended& e) {
        return e.status;
    }
    return -2;
}

INPUT_RECORD key_event(bool down, WORD virtual_key, WORD scan, wchar_t character, DWORD control_state) {
    INPUT_RECORD r{};
    r.EventType = KEY_EVENT;
    r.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
    r.Event.KeyEvent.wRepeatCount = 1;
    r.Event.KeyEvent.wVirtualKeyCode = virtual_key;
    r.Event.KeyEvent.wVirtualScanCode = scan;
    r.Event.KeyEvent.uChar.UnicodeChar = character;
    r.Event.KeyEvent.dwControlKeyState = control_state;
    return r;
}

class console_session : public testing::Test {
protected:
    void SetUp() override {
        in = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(in, INVALID_HANDLE_VALUE) << "no console: run under a pseudo-terminal";
        out = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        CONSOLE_TEXTMODE_BUFFER, nullptr);
        ASSERT_NE(out, INVALID_HANDLE_VALUE);
        // An 80 x 25 window on an 80 x 25 buffer: the window first, as a
        // buffer never gets smaller than its window.
        const SMALL_RECT window{0, 0, 79, 24};
        ASSERT_NE(SetConsoleWindowInfo(out, TRUE, &window), 0);
        ASSERT_NE(SetConsoleScreenBufferSize(out, COORD{80, 25}), 0);
        // The user's own colours, which the program must give back.
        SetConsoleTextAttribute(out, 0x1E);
        SetConsoleCursorPosition(out, COORD{0, 0});
        FlushConsoleInputBuffer(in);
        ASSERT_TRUE(windows::read_console_state(in, out, before));
    }
    void TearDown() override {
        if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
        if (in != INVALID_HANDLE_VALUE) CloseHandle(in);
    }

    // Each character as the key that types it, down and up.
    void type(std::u16string_view text) {
        for (const char16_t c : text) {
            press(0, 0, static_cast<wchar_t>(c));
        }
    }
    void press(WORD virtual_key, WORD scan, wchar_t character, DWORD control_state = 0) {
        const INPUT_RECORD records[2] = {key_event(true, virtual_key, scan, character, control_state),
                                         key_event(false, virtual_key, scan, character, control_state)};
        DWORD written = 0;
        ASSERT_NE(WriteConsoleInputW(in, records, 2, &written), 0);
        ASSERT_EQ(written, 2U);
    }
    void enter(std::u16string_view entry) {
        type(entry);
        press(VK_RETURN, 28, L'\r');
        for (const char16_t c : entry) expected_io.type(std::string(1, static_cast<char>(c)));
        expected_io.press(test_support::keys::enter);
    }

    // Runs the calculator on the console, and the same keys on the in-memory
    // platform; after every screen the console's cursor was the screen's.
    int run_both() {
        int status = 0;
        {
            console_platform real(in, out, before);
            session_platform session(real, out);
            status = run(session);
            EXPECT_GT(session.shows, 0);
            for (const std::string& fault : session.cursor_faults) ADD_FAILURE() << fault;
        }
        EXPECT_EQ(run(expected_io), status);
        return status;
    }

    // The console as a cmd window of `columns` x `rows` with a long history:
    // a buffer of 100 rows whose first 40 are old lines as wide as the
    // window, in colours of their own, the cursor on the line below them
    // and the window's last row.
    void old_text_in_a_window(SHORT columns, SHORT rows) {
        ASSERT_NE(SetConsoleScreenBufferSize(out, COORD{columns, 100}), 0);
        const SMALL_RECT window{0, static_cast<SHORT>(41 - rows), static_cast<SHORT>(columns - 1), 40};
        ASSERT_NE(SetConsoleWindowInfo(out, TRUE, &window), 0);
        for (SHORT row = 0; row < 40; ++row) {
            std::wstring line;
            while (line.size() < static_cast<std::size_t>(columns)) line += L"old output " + std::to_wstring(row) + L" ";
            DWORD written = 0;
            ASSERT_NE(WriteConsoleOutputCharacterW(out, line.data(), static_cast<DWORD>(columns), COORD{0, row}, &written), 0);
            ASSERT_NE(FillConsoleOutputAttribute(out, old_attributes, static_cast<DWORD>(columns), COORD{0, row}, &written), 0);
        }
        SetConsoleCursorPosition(out, COORD{0, 40});
        expected_io = test_support::fake_platform({25, 1});  // the cursor's row, as far as the grid reaches
    }
    static constexpr WORD old_attributes = 0x0A;

    SMALL_RECT window_now() const {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        GetConsoleScreenBufferInfo(out, &info);
        return info.srWindow;
    }

    // What the screen buffer shows in a rectangle, read back both ways.
    struct read_back {
        int columns = 0;
        std::vector<CHAR_INFO> cells;
        std::vector<WORD> attributes;
    };
    read_back read_area(SMALL_RECT area) const {
        read_back r;
        r.columns = area.Right - area.Left + 1;
        const int rows = area.Bottom - area.Top + 1;
        r.cells.resize(static_cast<std::size_t>(r.columns * rows));
        r.attributes.resize(r.cells.size());
        SMALL_RECT region = area;
        EXPECT_NE(ReadConsoleOutputW(out, r.cells.data(), COORD{static_cast<SHORT>(r.columns), static_cast<SHORT>(rows)},
                                     COORD{0, 0}, &region),
                  0);
        for (int row = 0; row < rows; ++row) {
            DWORD got = 0;
            EXPECT_NE(ReadConsoleOutputAttribute(out, r.attributes.data() + row * r.columns, static_cast<DWORD>(r.columns),
                                                 COORD{area.Left, static_cast<SHORT>(area.Top + row)}, &got),
                      0);
            EXPECT_EQ(got, static_cast<DWORD>(r.columns));
        }
        return r;
    }
    read_back read_screen() const { return read_area({0, 0, 79, 24}); }

    // Every cell of the window: the grid's glyph and attribute byte at the
    // top left as the in-memory run shows them, and blanks in the screen's
    // colours beyond it.
    void expect_screen_as_in_memory() const {
        const SMALL_RECT window = window_now();
        const read_back r = read_area(window);
        const int rows = window.Bottom - window.Top + 1;
        const console::grid& expected = expected_io.last().cells;
        int wrong = 0;
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < r.columns; ++column) {
                const bool in_grid = row < 25 && column < 80;
                const console::cell e = in_grid ? expected[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]
                                                : console::cell{};
                const std::size_t i = static_cast<std::size_t>(row * r.columns + column);
                const bool same = r.cells[i].Char.UnicodeChar == static_cast<WCHAR>(display::unicode_of(e.code)) &&
                                  r.cells[i].Attributes == windows::console_attributes(e.attribute) &&
                                  windows::pc_attribute(r.attributes[i]) == e.attribute;
                if (!same && ++wrong <= 5) {
                    ADD_FAILURE() << "cell (" << row + 1 << ", " << column + 1 << ") of the window: code " << int(e.code)
                                  << " attribute " << int(e.attribute) << " expected, the console has character "
                                  << int(r.cells[i].Char.UnicodeChar) << " attributes " << r.cells[i].Attributes
                                  << " / " << r.attributes[i];
                }
            }
        }
        EXPECT_EQ(wrong, 0);
        if (wrong != 0) {
            for (int row = 0; row < rows; ++row) {
                std::string line;
                for (int column = 0; column < r.columns; ++column) {
                    line += static_cast<char>(r.cells[static_cast<std::size_t>(row * r.columns + column)].Char.UnicodeChar);
                }
                std::printf("%2d|%s|\n   |%s|\n", row + 1, line.c_str(), row < 25 ? expected_io.row_text(row + 1).c_str() : "");
            }
        }
    }

    // The old lines above the window, as old_text_in_a_window wrote them.
    void expect_old_lines_above_the_window() const {
        const SMALL_RECT window = window_now();
        ASSERT_GT(window.Top, 0);
        const read_back r = read_area({0, 0, window.Right, static_cast<SHORT>(window.Top - 1)});
        for (int row = 0; row < window.Top; ++row) {
            const std::wstring start = L"old output " + std::to_wstring(row) + L" ";
            for (std::size_t column = 0; column < start.size(); ++column) {
                const std::size_t i = static_cast<std::size_t>(row * r.columns) + column;
                ASSERT_EQ(r.cells[i].Char.UnicodeChar, start[column]) << "row " << row << " column " << column;
            }
            ASSERT_EQ(r.attributes[static_cast<std::size_t>((row + 1) * r.columns - 1)], old_attributes) << "row " << row;
        }
    }

    // The screen buffer for the shared screen checks.
    class buffer_screen final : public test_support::shown_screen {
    public:
        buffer_screen(read_back cells, console::screen_position cursor, bool visible)
            : cells_(std::move(cells)), cursor_(cursor), visible_(visible) {}
        [[nodiscard]] std::string text(int row, int first, int last) const override {
            std::string out;
            for (int column = first; column <= last; ++column)
                out += static_cast<char>(cells_.cells[index(row, column)].Char.UnicodeChar);
            return out;
        }
        [[nodiscard]] test_support::shown_colour colour(int row, int column) const override {
            return test_support::colour_of_attribute(windows::pc_attribute(cells_.attributes[index(row, column)]));
        }
        [[nodiscard]] console::screen_position cursor() const override { return cursor_; }
        [[nodiscard]] bool cursor_visible() const override { return visible_; }

    private:
        std::size_t index(int row, int column) const {
            return static_cast<std::size_t>((row - 1) * cells_.columns + column - 1);
        }
        read_back cells_;
        console::screen_position cursor_;
        bool visible_;
    };
    buffer_screen shown_screen() const {
        CONSOLE_CURSOR_INFO info{};
        GetConsoleCursorInfo(out, &info);
        return buffer_screen(read_screen(), console_cursor(), info.bVisible != FALSE);
    }

    console::screen_position console_cursor() const {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        GetConsoleScreenBufferInfo(out, &info);
        return {info.dwCursorPosition.Y + 1, info.dwCursorPosition.X + 1};
    }
    console_state state_now() const {
        console_state now;
        windows::read_console_state(in, out, now);
        return now;
    }

    HANDLE in = INVALID_HANDLE_VALUE;
    HANDLE out = INVALID_HANDLE_VALUE;
    console_state before;
    test_support::fake_platform expected_io;
};

TEST_F(console_session, start_screen) {
    EXPECT_EQ(run_both(), -1);
    expect_screen_as_in_memory();
    EXPECT_EQ(test_support::joined(test_support::start_screen_differences(shown_screen())), "");
}

TEST_F(console_session, the_2_7_screen_cell_for_cell) {
    enter(u"2.7");
    EXPECT_EQ(run_both(), -1);
    expect_screen_as_in_memory();
    // The red cell of harmonic 2: light grey on red.
    const read_back r = read_screen();
    EXPECT_EQ(r.attributes[8 * 80 + 11], 0x47);
    for (const test_support::worked_example& e : test_support::worked_examples) {
        if (e.entry == "2.7") {
            EXPECT_EQ(test_support::joined(test_support::worked_example_differences(shown_screen(), e)), "");
        }
    }
}

TEST_F(console_session, a_rejected_entry_keeps_the_results) {
    enter(u"2.7");
    enter(u"40");
    EXPECT_EQ(run_both(), -1);
    expect_screen_as_in_memory();
}

// A key that takes back what was typed, as the console delivers it.
struct edit_case {
    const char* name;
    WORD virtual_key;
    WORD scan;
    wchar_t character;
    console::key key;  // as the line editor reads it
};

class typed_keys : public console_session, public testing::WithParamInterface<edit_case> {};

TEST_P(typed_keys, come_in_order_with_edits) {
    // 9, the key, 5: the entry is 5.
    const edit_case& c = GetParam();
    type(u"9");
    press(c.virtual_key, c.scan, c.character);
    expected_io.type("9");
    expected_io.press(c.key);
    enter(u"5");
    EXPECT_EQ(run_both(), -1);
    expect_screen_as_in_memory();
}

INSTANTIATE_TEST_SUITE_P(
    edits, typed_keys,
    testing::Values(edit_case{"backspace", VK_BACK, 14, L'\b', test_support::keys::backspace},
                    edit_case{"esc", VK_ESCAPE, 1, L'\x1b', test_support::keys::escape},
                    // so wine's console gives it
                    edit_case{"esc_without_its_character", VK_ESCAPE, 1, 0, test_support::keys::escape}),
    [](const testing::TestParamInfo<edit_case>& param) { return param.param.name; });

TEST_F(console_session, ctrl_c_and_ctrl_a_are_characters_of_the_entry_and_end_nothing) {
    // With processed input off the console hands Ctrl+C over as a key event.
    // The keys come as if typed once the program runs: with the console's
    // input modes as the program sets them (it gives back those found before).
    ASSERT_NE(SetConsoleMode(in, windows::raw_input_mode(before.input_mode)), 0);
    press('C', 46, L'\x03', LEFT_CTRL_PRESSED);
    press('A', 30, L'\x01', LEFT_CTRL_PRESSED);
    expected_io.press({3, 46});
    expected_io.press({1, 30});
    EXPECT_EQ(run_both(), -1);
    expect_screen_as_in_memory();
    const read_back r = read_screen();
    const std::size_t entry = static_cast<std::size_t>(expected_io.last().cursor.position.row - 1) * 80 +
                              static_cast<std::size_t>(expected_io.last().cursor.position.column - 3);
    EXPECT_EQ(r.cells[entry].Char.UnicodeChar, L'\u2665');      // the character 3
    EXPECT_EQ(r.cells[entry + 1].Char.UnicodeChar, L'\u263A');  // the character 1
}

TEST_F(console_session, a_window_smaller_than_80_by_24_shows_the_size_notice_in_it) {
    const SMALL_RECT small{0, 0, 59, 19};
    ASSERT_NE(SetConsoleWindowInfo(out, TRUE, &small), 0);
    EXPECT_EQ(run_both(), -1);
    const read_back r = read_screen();
    const auto notice = display::size_notice({60, 20}, {80, 24}, "console window");
    ASSERT_FALSE(notice.empty());
    EXPECT_NE(notice[0].find("console window"), std::string::npos);
    for (std::size_t row = 0; row < 20; ++row) {
        std::string shown;
        for (std::size_t column = 0; column < 60; ++column) {
            shown += static_cast<char>(r.cells[row * 80 + column].Char.UnicodeChar);
        }
        std::string wanted = row < notice.size() ? notice[row] : "";
        wanted.resize(60, ' ');
        EXPECT_EQ(shown, wanted) << "row " << row + 1;
    }
}

TEST_F(console_session, a_larger_window_with_old_text_shows_the_grid_at_its_top_left_and_blanks_beyond) {
    old_text_in_a_window(120, 30);
    enter(u"2.7");
    EXPECT_EQ(run_both(), -1);
    expect_screen_as_in_memory();
    expect_old_lines_above_the_window();
}

TEST_F(console_session, the_quit_in_a_larger_window_blanks_all_of_it_in_the_consoles_colours) {
    old_text_in_a_window(120, 30);
    enter(u"2.7");
    enter(u"");
    EXPECT_EQ(run_both(), 0);
    const SMALL_RECT window = window_now();
    const read_back r = read_area(window);
    for (std::size_t i = 0; i < r.cells.size(); ++i) {
        ASSERT_EQ(r.cells[i].Char.UnicodeChar, L' ') << "row " << i / 120 + 1 << " column " << i % 120 + 1;
        ASSERT_EQ(r.attributes[i], 0x1E) << "row " << i / 120 + 1 << " column " << i % 120 + 1;
    }
    EXPECT_EQ(console_cursor(), (console::screen_position{window.Top + 1, 1}));
    expect_old_lines_above_the_window();
    EXPECT_TRUE(state_now() == before);
}

TEST_F(console_session, a_window_that_grows_while_a_key_is_awaited_is_redrawn_in_full) {
    old_text_in_a_window(120, 30);
    const SMALL_RECT narrow{0, 16, 79, 40};
    ASSERT_NE(SetConsoleWindowInfo(out, TRUE, &narrow), 0);
    console_platform real(in, out, before);
    console::grid cells{};
    cells[0][0] = {'A', 0x1F};
    cells[24][79] = {'Z', 0x4F};
    const console::cursor_view cursor{{3, 43}, true};
    real.show(cells, cursor);
    expected_io.show(cells, cursor);
    // The user widens and heightens the window, and the console says so,
    // while the program waits for a key.
    const SMALL_RECT wide{0, 11, 119, 40};
    ASSERT_NE(SetConsoleWindowInfo(out, TRUE, &wide), 0);
    INPUT_RECORD resized{};
    resized.EventType = WINDOW_BUFFER_SIZE_EVENT;
    resized.Event.WindowBufferSizeEvent.dwSize = COORD{120, 100};
    DWORD written = 0;
    ASSERT_NE(WriteConsoleInputW(in, &resized, 1, &written), 0);
    press(0, 0, L'5');
    EXPECT_EQ(real.read_key(), (console::key{'5', 0}));
    expect_screen_as_in_memory();
    EXPECT_EQ(cursor_in_window(out), (cursor_seen{{3, 43}, true}));
    expect_old_lines_above_the_window();
    real.give_back();
}

TEST_F(console_session, the_quit_leaves_a_blank_screen_in_the_consoles_colours_and_the_console_as_found) {
    enter(u"2.7");
    enter(u"");
    EXPECT_EQ(run_both(), 0);
    const read_back r = read_screen();
    for (std::size_t i = 0; i < r.cells.size(); ++i) {
        ASSERT_EQ(r.cells[i].Char.UnicodeChar, L' ') << i;
        ASSERT_EQ(r.attributes[i], 0x1E) << i;
    }
    EXPECT_EQ(console_cursor(), (console::screen_position{1, 1}));
    EXPECT_TRUE(state_now() == before);
}

TEST_F(console_session, an_error_report_stays_and_the_console_is_as_found) {
    enter(u"1E400");
    EXPECT_EQ(run_both(), 0);
    expect_screen_as_in_memory();
    bool reported = false;
    for (int row = 1; row <= 25; ++row) reported = reported || expected_io.row_text(row).starts_with("Error 6 at pgm-ctr: 90 ");
    EXPECT_TRUE(reported);
    EXPECT_EQ(console_cursor(), expected_io.last().cursor.position);
    EXPECT_TRUE(state_now() == before);
}

TEST_F(console_session, the_modes_while_running_read_keys_raw) {
    console_platform real(in, out, before);
    DWORD mode = 0;
    ASSERT_NE(GetConsoleMode(in, &mode), 0);
    EXPECT_EQ(mode & (ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT), 0U);
    real.give_back();
    EXPECT_TRUE(state_now() == before);
}

}  // namespace
