/*
 * Answers with the test rectangle first, then the installed query, then {0, 0}.
 */
#include "platform/Desktop.h"

namespace {
DesktopQuery installedQuery = nullptr;
// Kept apart from the rectangle so that a test can inject {0, 0} too.
bool injected = false;
DesktopRect injectedRect{0, 0};
}

DesktopRect getDesktopRect()
{
    if (injected)
        return injectedRect;
    if (installedQuery != nullptr)
        return installedQuery();
    return DesktopRect{0, 0};
}

void setDesktopQuery(DesktopQuery query)
{
    installedQuery = query;
}

void setDesktopRectForTest(const DesktopRect* rect)
{
    injected = rect != nullptr;
    injectedRect = injected ? *rect : DesktopRect{0, 0};
}
