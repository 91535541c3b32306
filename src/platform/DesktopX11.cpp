/*
 * Asks the X server through a connection opened and closed within each call.
 */
#include "platform/DesktopX11.h"

#include <X11/Xlib.h>

DesktopRect queryX11DesktopRect()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return DesktopRect{0, 0};
    const int screen = DefaultScreen(display);
    // Read before XCloseDisplay, since the size macros look into the Display structure.
    const DesktopRect rect{DisplayWidth(display, screen), DisplayHeight(display, screen)};
    XCloseDisplay(display);
    return rect;
}

void installX11DesktopQuery()
{
    setDesktopQuery(&queryX11DesktopRect);
}
