#pragma once
// Gives the console back however the process ends outside the program's own
// end: from the console's control handler (Ctrl+Break, closing the window,
// log-off, shut-down), on a crash (an unhandled exception) and on
// std::terminate. Then the process ends the way it would have without us.
namespace windows {

class console_platform;

// Guards one platform at a time, from arm() to disarm().
void arm_end_guard(console_platform& platform);
void disarm_end_guard();

}  // namespace windows
