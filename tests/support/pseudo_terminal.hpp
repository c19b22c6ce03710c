#pragma once
// openpty() and login_tty(), which POSIX leaves out: each system declares them
// in its own header (and some keep them in libutil, which the build links
// where the C library lacks them).
#if defined(__APPLE__) || defined(__NetBSD__) || defined(__OpenBSD__)
#include <util.h>
#elif defined(__FreeBSD__) || defined(__DragonFly__)
#include <libutil.h>
#else
#include <pty.h>   // glibc, musl: openpty
#include <utmp.h>  // login_tty
#endif
