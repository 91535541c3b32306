/*
 * Wraps the master-server client's start, stop and list request, turning the screen's Refresh
 * button off before each one; a failed connect in StartUp turns it on again. Every use of the
 * screen is guarded, so the same calls run with none attached.
 */
#include "network/LanBroadcast.h"

#include "core/Globals.h"
#include "network/ServerBrowserScreen.h"

const char* const LanBroadcast::BROADCAST_ADDRESS = "255.255.255.255";

LanBroadcast::LanBroadcast(ServerBrowserScreen* screen, bool lanOnly) : screen(screen), lanOnly(lanOnly) {}

bool LanBroadcast::StartUp()
{
    if (!ServerBrowserCLI::StartUp())
        return false;
    enableRefresh(false);
    // A LAN-only client counts as started here, without a connection attempt.
    if (lanOnly)
        return true;
    if (connect(false, screen != nullptr))
        return true;
    enableRefresh(true);
    return false;
}

void LanBroadcast::ShutDown()
{
    enableRefresh(false);
    ServerBrowserCLI::ShutDown();
}

void LanBroadcast::requestGameList(bool connectIfOffline)
{
    enableRefresh(false);
    ServerBrowserCLI::requestGameList(connectIfOffline);
}

void LanBroadcast::onGameFound(const GameInfoRecord& record)
{
    if (screen)
        screen->addOpenGame(record);
}

uint16_t LanBroadcast::broadcastPort()
{
    const float number = Globals::getSingleton()->getNumberOrZero("network", "connection", "broadcastport");
    // 65535 passes and 65536 gives 0, so the cast cannot overflow; 0.5 passes the test but
    // truncates to 0.
    return number > 0.0f && number < 65536.0f ? static_cast<uint16_t>(number) : 0;
}

bool LanBroadcast::pingLan(const std::string& target) { return pingHost(target, broadcastPort()); }

void LanBroadcast::enableRefresh(bool enabled)
{
    if (screen)
        screen->setRefreshEnabled(enabled);
}
