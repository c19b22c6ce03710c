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

BOOL WINAPI on_control(DWORD) {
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
    SetConsoleCtrlHandler(on_control, TRUE);
    previous_filter = SetUnhandledExceptionFilter(on_crash);
    previous_terminate = std::set_terminate(on_terminate);
}

void disarm_end_guard() {
    if (guarded.exchange(nullptr) == nullptr) return;
    SetConsoleCtrlHandler(on_control, FALSE);
    SetUnhandledExceptionFilter(previous_filter);
    std::set_terminate(previous_terminate);
}

}  // namespace windows
