/*
 * Copies a console's settings into a console_state and writes them back, and derives from the
 * saved input mode the one for reading keys.
 */
#include "windows/console_state.hpp"

namespace windows {

bool read_console_state(HANDLE input, HANDLE output, console_state& state) {
    if (GetConsoleMode(input, &state.input_mode) == 0 || GetConsoleMode(output, &state.output_mode) == 0) {
        return false;
    }
    state.input_code_page = GetConsoleCP();
    state.output_code_page = GetConsoleOutputCP();
    // A failed cursor or buffer query does not fail the read; those fields keep their earlier
    // values.
    GetConsoleCursorInfo(output, &state.cursor);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(output, &info) != 0) state.attributes = info.wAttributes;
    return true;
}

void write_console_state(HANDLE input, HANDLE output, const console_state& state) {
    SetConsoleMode(input, state.input_mode);
    SetConsoleMode(output, state.output_mode);
    // Zero marks a value that could not be read, so it is not written back.
    if (state.input_code_page != 0) SetConsoleCP(state.input_code_page);
    if (state.output_code_page != 0) SetConsoleOutputCP(state.output_code_page);
    if (state.cursor.dwSize != 0) SetConsoleCursorInfo(output, &state.cursor);
    SetConsoleTextAttribute(output, state.attributes);
}

DWORD raw_input_mode(DWORD mode) {
    constexpr DWORD virtual_terminal_input = 0x0200;  // ENABLE_VIRTUAL_TERMINAL_INPUT
    // Other bits stay as found: 0x1F7 becomes 0x1E0 here and 0x1E8 with window events added.
    mode &= ~static_cast<DWORD>(ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                                ENABLE_MOUSE_INPUT | virtual_terminal_input);
    return mode | ENABLE_WINDOW_INPUT;
}

}  // namespace windows
