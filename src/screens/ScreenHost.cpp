#include "screens/ScreenHost.h"

namespace {
ScreenHost* installedHost = nullptr;
}

ScreenHost::~ScreenHost()
{
    if (installedHost == this)
        installedHost = nullptr;
}

ScreenHost* ScreenHost::get() { return installedHost; }

void ScreenHost::set(ScreenHost* host) { installedHost = host; }
