#pragma once
// The desktop's size, used when the settings leave the resolution open. The headless build has no
// display: the real query lives in DesktopX11.cpp (target vr_platform_display), which the application
// installs with installX11DesktopQuery(); without it, or without a display, the size is {0, 0}.

// The right and bottom edges of the desktop rectangle, i.e. its width and height in pixels.
struct DesktopRect {
    int right;
    int bottom;
};

DesktopRect getDesktopRect();

// The function that asks the display; null removes it.
using DesktopQuery = DesktopRect (*)();
void setDesktopQuery(DesktopQuery query);

// Tests: the rectangle getDesktopRect returns from now on (copied); null restores the real query.
void setDesktopRectForTest(const DesktopRect* rect);
