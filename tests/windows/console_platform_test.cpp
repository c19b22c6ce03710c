// The Windows console platform on a real console (wine's, on a pseudo-terminal):
// keys written into the console's input, the real calculator loop drawing
// into a private screen buffer, and that buffer read back cell for cell
// against the same session on the in-memory platform.
#include "windows/console_platform.hpp"

#include <gtest/gtest.h>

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

// The console platform, except that the end of the program is an exception
// and a wait for a key that is not there ends the run: the test reads the
// screen as the program left it before that wait.
class session_platform final : public console::platform {
public:
    explicit session_platform(console_platform& real) : real_(real) {}
    console::screen_position start_position() override { return real_.start_position(); }
    bool key_waiting() override { return real_.key_waiting(); }
    console::key read_key() override {
        if (!real_.key_waiting()) throw keys_exhausted{};
        return real_.read_key();
    }
    void show(const console::grid& cells, console::cursor_view cursor) override { real_.show(cells, cursor); }
    [[noreturn]] void end(int status) override {
        real_.give_back();
        throw program_ended{status};
    }

private:
    console_platform& real_;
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

    // Runs the calculator on the console, and the same keys on the in-memory platform.
    int run_both() {
        int status = 0;
        {
            console_platform real(in, out, before);
            session_platform session(real);
            status = run(session);
        }
        EXPECT_EQ(run(expected_io), status);
        return status;
    }

    // What the screen buffer shows, read back both ways.
    struct read_back {
        std::vector<CHAR_INFO> cells = std::vector<CHAR_INFO>(80 * 25);
        std::vector<WORD> attributes = std::vector<WORD>(80 * 25);
    };
    read_back read_screen() const {
        read_back r;
        SMALL_RECT region{0, 0, 79, 24};
        EXPECT_NE(ReadConsoleOutputW(out, r.cells.data(), COORD{80, 25}, COORD{0, 0}, &region), 0);
        DWORD got = 0;
        EXPECT_NE(ReadConsoleOutputAttribute(out, r.attributes.data(), 80 * 25, COORD{0, 0}, &got), 0);
        EXPECT_EQ(got, 80U * 25U);
        return r;
    }

    // Every cell's glyph and attribute byte as the in-memory run shows them.
    void expect_screen_as_in_memory() const {
        const read_back r = read_screen();
        const console::grid& expected = expected_io.last().cells;
        int wrong = 0;
        for (std::size_t row = 0; row < 25; ++row) {
            for (std::size_t column = 0; column < 80; ++column) {
                const console::cell& e = expected[row][column];
                const std::size_t i = row * 80 + column;
                const bool same = r.cells[i].Char.UnicodeChar == static_cast<WCHAR>(display::unicode_of(e.code)) &&
                                  r.cells[i].Attributes == windows::console_attributes(e.attribute) &&
                                  windows::pc_attribute(r.attributes[i]) == e.attribute;
                if (!same && ++wrong <= 5) {
                    ADD_FAILURE() << "cell (" << row + 1 << ", " << column + 1 << "): code " << int(e.code) << " attribute "
                                  << int(e.attribute) << " expected, the console has character "
                                  << int(r.cells[i].Char.UnicodeChar) << " attributes " << r.cells[i].Attributes
                                  << " / " << r.attributes[i];
                }
            }
        }
        EXPECT_EQ(wrong, 0);
        if (wrong != 0) {
            for (std::size_t row = 0; row < 25; ++row) {
                std::string line;
                for (std::size_t column = 0; column < 80; ++column) line += static_cast<char>(r.cells[row * 80 + column].Char.UnicodeChar);
                std::printf("%2zu|%s|\n   |%s|\n", row + 1, line.c_str(), expected_io.row_text(static_cast<int>(row + 1)).c_str());
            }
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
        static std::size_t index(int row, int column) { return static_cast<std::size_t>((row - 1) * 80 + column - 1); }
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
    for (const test_support::worked_example& e : test_support::worked_examples)
        if (e.entry == "2.7") EXPECT_EQ(test_support::joined(test_support::worked_example_differences(shown_screen(), e)), "");
}

TEST_F(console_session, a_rejected_entry_keeps_the_results) {
    enter(u"2.7");
    enter(u"40");
    EXPECT_EQ(run_both(), -1);
    expect_screen_as_in_memory();
}

TEST_F(console_session, typed_keys_come_in_order_with_edits) {
    // 9, Backspace, 5: the entry is 5.
    type(u"9");
    press(VK_BACK, 14, L'\b');
    expected_io.type("9");
    expected_io.press(test_support::keys::backspace);
    enter(u"5");
    EXPECT_EQ(run_both(), -1);
    expect_screen_as_in_memory();
}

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
