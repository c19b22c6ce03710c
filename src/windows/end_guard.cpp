#include "windows/end_guard.hpp"

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <exception>

#include "windows/console_platform.hpp"

namespace windows {
namespace {

// The handlers get no context argument, so the guarded platform is reached
// through this one pointer; the console may call them on another thread.
std::atomic<console_platform*> guarded{nullptr};
LPTOP_LEVEL_EXCEPTION_FILTER previous_filter = nullptr;
std::terminate_handler previous_terminate = nullptr;

void give_back_guarded() {
    if (console_platform* p = guarded.load()) p->give_back();
}

BOOL WINAPI on_control(DWORD event) {
    // Ctrl+C is a character to this program, never an end. With processed
    // input off Windows sends no such event; wine does, and the program goes
    // on after it, so the console must stay as the program set it.
    if (event == CTRL_C_EVENT) return TRUE;
    give_back_guarded();
    return FALSE;  // the next handler, in the end the system's, ends the process
}

LONG WINAPI on_crash(EXCEPTION_POINTERS* exception) {
    give_back_guarded();
    return previous_filter != nullptr ? previous_filter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

[[noreturn]] void on_terminate() {
    give_back_guarded();
    if (previous_terminate != nullptr) previous_terminate();
    std::abort();
}

}  // namespace

void arm_end_guard(console_platform& platform) {
    guarded.store(&platform);
    // Added once and never removed: the handler may be running when the
    // console is given back, and a handler taken out of the list while the
    // list is being walked is called through a freed entry (so wine does).
    // With nothing guarded it only lets the event go on.
    static const bool control_handler_added = SetConsoleCtrlHandler(on_control, TRUE) != 0;
    (void)control_handler_added;
    previous_filter = SetUnhandledExceptionFilter(on_crash);
    previous_terminate = std::set_terminate(on_terminate);
}

void disarm_end_guard() {
    if (guarded.exchange(nullptr) == nullptr) return;
    SetUnhandledExceptionFilter(previous_filter);
    std::set_terminate(previous_terminate);
}

}  // namespace windows
