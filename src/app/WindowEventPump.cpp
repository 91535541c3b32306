/*
 * Turns the X11 events queued for one window into calls on its Ogre render window. The constructor
 * fetches the display and window id from Ogre, and pump uses them to drain the queue without
 * blocking. Without a window or display, or once the window is closed, pump does nothing.
 */
#include "app/WindowEventPump.h"

#include <OgreRenderWindow.h>
#include <X11/Xlib.h>

WindowEventPump::WindowEventPump(Ogre::RenderWindow* window) : window(window)
{
    if (!window)
        return;
    Display* x = nullptr;
    Window id = 0;
    window->getCustomAttribute("XDISPLAY", &x);
    window->getCustomAttribute("WINDOW", &id);
    display = x;
    windowId = id;
    if (x)
        deleteAtom = XInternAtom(x, "WM_DELETE_WINDOW", False);
}

void WindowEventPump::pump()
{
    Display* x = static_cast<Display*>(display);
    if (!x || !window || window->isClosed())
        return;
    XEvent event;
    const long mask = StructureNotifyMask | VisibilityChangeMask | FocusChangeMask;
    while (XCheckWindowEvent(x, windowId, mask, &event)) {
        switch (event.type) {
        case ConfigureNotify:
            window->windowMovedOrResized();
            break;
        case MapNotify:
            window->setActive(true);
            window->setVisible(true);
            break;
        case UnmapNotify:
            window->setActive(false);
            window->setVisible(false);
            break;
        case VisibilityNotify:
            window->setVisible(event.xvisibility.state != VisibilityFullyObscured);
            break;
        default:
            break;
        }
    }
    // Client messages belong to no event mask.
    while (XCheckTypedWindowEvent(x, windowId, ClientMessage, &event)) {
        if (event.xclient.format == 32 && static_cast<unsigned long>(event.xclient.data.l[0]) == deleteAtom) {
            window->destroy();
            // The window is destroyed, so its id must not be used for another check.
            return;
        }
    }
}
