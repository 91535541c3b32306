#pragma once
// The real desktop-size query on the X server (target vr_platform_display, links X11). The application
// calls installX11DesktopQuery() once at start so getDesktopRect asks the display.
#include "platform/Desktop.h"

void installX11DesktopQuery();

// The default screen's width and height of the display named by DISPLAY; {0, 0} when none can be opened.
DesktopRect queryX11DesktopRect();
