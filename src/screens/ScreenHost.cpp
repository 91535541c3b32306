/*
 * Keeps the installed host in one pointer; a host being destroyed clears it only while it is still
 * the installed one.
 */
#include "screens/ScreenHost.h"

#include "screens/PlanetManagementView.h"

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

std::unique_ptr<PlanetManagementView> ScreenHost::createPlanetManagementView(Scene*, PlanetManagementControl*)
{
    return nullptr;
}
