// The ends that do not pass through the program's own end(): a crash and
// std::terminate in a child process on this console (the driver), after which
// the console's modes, cursor and colours are as before. The control events
// (Ctrl+Break, closing the window, log-off) are left to a real Windows
// machine: wine 8 delivers none to a program whose console is a Unix terminal,
// not even from GenerateConsoleCtrlEvent.
#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "windows/console_state.hpp"

namespace {

using windows::console_state;

struct end_case {
    const char* how;
    DWORD status;  // the exit status the end gives
};
std::ostream& operator<<(std::ostream& os, const end_case& c) { return os << c.how; }

// The driver beside this test's own executable.
std::wstring driver_path() {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path.substr(0, path.find_last_of(L"\\/") + 1) + L"console_end_driver.exe";
}

class console_end : public testing::TestWithParam<end_case> {};

TEST_P(console_end, gives_the_console_back_as_found) {
    // The console's own handles, which the driver gets as its standard input
    // and output (this test's own are redirected).
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE in = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  &inherited, OPEN_EXISTING, 0, nullptr);
    const HANDLE out = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   &inherited, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(in, INVALID_HANDLE_VALUE) << "no console: run under a pseudo-terminal";
    ASSERT_NE(out, INVALID_HANDLE_VALUE);
    // The user's own settings, which differ from what the program runs with.
    SetConsoleTextAttribute(out, 0x1E);
    const CONSOLE_CURSOR_INFO cursor{50, TRUE};
    SetConsoleCursorInfo(out, &cursor);
    console_state before;
    ASSERT_TRUE(windows::read_console_state(in, out, before));

    std::wstring command = L"\"" + driver_path() + L"\" ";
    for (const char* c = GetParam().how; *c != '\0'; ++c) command += static_cast<wchar_t>(*c);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    ASSERT_NE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                             nullptr, &startup, &process),
              0);
    const DWORD waited = WaitForSingleObject(process.hProcess, 30000);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    if (waited != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    ASSERT_EQ(waited, WAIT_OBJECT_0) << "the driver did not end";
    EXPECT_EQ(status, GetParam().status) << "the driver did not end the way it was asked to";
    console_state after;
    ASSERT_TRUE(windows::read_console_state(in, out, after));
    EXPECT_EQ(after.input_mode, before.input_mode);
    EXPECT_EQ(after.cursor.bVisible, before.cursor.bVisible);
    EXPECT_EQ(after.cursor.dwSize, before.cursor.dwSize);
    EXPECT_TRUE(after == before);
    CloseHandle(out);
    CloseHandle(in);
}

INSTANTIATE_TEST_SUITE_P(ends, console_end,
                         testing::Values(end_case{"crash", 0xC0000005},  // an access violation
                                         end_case{"terminate", 3}),   // the C library's abort()
                         [](const testing::TestParamInfo<end_case>& param) { return std::string(param.param.how); });

}  // namespace
