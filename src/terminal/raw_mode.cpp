/*
 * Derives raw settings from a saved copy, applies them and reads them back, undoing the change
 * unless the flags compared all took hold.
 */
#include "terminal/raw_mode.hpp"

#include <cerrno>

namespace terminal {

termios raw_settings(const termios& saved) {
    termios raw = saved;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                          IXON | IXOFF | IXANY);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // CSIZE masks a multi-bit field, so it is cleared before CS8 goes in.
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    // A read waits for one byte, with no timer.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

bool set_raw_mode(int fd, const termios& saved) {
    const termios raw = raw_settings(saved);
    termios now{};
    // Zero afterwards means a mismatch rather than a failed call, reported as EINVAL.
    errno = 0;
    // tcsetattr succeeds when it has made any one of the changes: look.
    if (tcsetattr(fd, TCSADRAIN, &raw) == 0 && tcgetattr(fd, &now) == 0 && now.c_iflag == raw.c_iflag &&
        now.c_oflag == raw.c_oflag && now.c_lflag == raw.c_lflag && now.c_cc[VMIN] == raw.c_cc[VMIN] &&
        now.c_cc[VTIME] == raw.c_cc[VTIME]) {
        return true;
    }
    const int error = errno == 0 ? EINVAL : errno;
    // Restoring may itself change errno, hence the copy.
    tcsetattr(fd, TCSADRAIN, &saved);
    errno = error;
    return false;
}

}  // namespace terminal
