#pragma once
// What the program changes in a console, read at start and written back at
// every end: the input and output modes, the code pages, the cursor's size
// and visibility, and the text attributes.
#include <windows.h>

namespace windows {

struct console_state {
    DWORD input_mode = 0;
    DWORD output_mode = 0;
    UINT input_code_page = 0;
    UINT output_code_page = 0;
    CONSOLE_CURSOR_INFO cursor{};
    WORD attributes = 0;
};

inline bool operator==(const console_state& a, const console_state& b) {
    return a.input_mode == b.input_mode && a.output_mode == b.output_mode && a.input_code_page == b.input_code_page &&
           a.output_code_page == b.output_code_page && a.cursor.dwSize == b.cursor.dwSize &&
           a.cursor.bVisible == b.cursor.bVisible && a.attributes == b.attributes;
}

// False when either handle is not a console.
bool read_console_state(HANDLE input, HANDLE output, console_state& state);
void write_console_state(HANDLE input, HANDLE output, const console_state& state);

// The input mode the program reads keys in: every key as a key event (no
// processing of Ctrl+C, no line editing, no echo, no terminal sequences),
// with window size events and without mouse events.
DWORD raw_input_mode(DWORD mode);

}  // namespace windows
