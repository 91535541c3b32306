#pragma once
// What every window-test fixture that starts the game needs of Xlib and of the processes it forks.

#include <X11/Xlib.h>
#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <unistd.h>

namespace vrwindowtest {

// Xlib's default handler ends the process on any error. A read of a window the game is just mapping or
// resizing fails with BadMatch; the test must see a failed read (a null image) and look again, not die: a
// test process that dies leaves its game running, which holds CTest's output pipe until the timeout.
inline int reportXError(Display* display, XErrorEvent* error)
{
    char text[128] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "window test: X error %s (request %d), the read is tried again\n", text,
                 static_cast<int>(error->request_code));
    return 0;
}

inline void carryOnAfterXErrors() { XSetErrorHandler(&reportXError); }

// Called in a forked child before exec: the child is killed when the test process ends, however it ends.
inline void endWithTheTest(pid_t test)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != test)
        _exit(93);
}

} // namespace vrwindowtest
