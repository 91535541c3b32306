#pragma once
// The browse and announce client: the master-server client with the server browser screen attached (or
// none, for a game server announcing its match) and a LAN-only flag. It switches the screen's Refresh button
// with the connection and the list, hands found games to the screen and pings the LAN. Owned by its creator.
#include <cstdint>
#include <string>

#include "network/ServerBrowserCLI.h"

class ServerBrowserScreen;

class LanBroadcast : public ServerBrowserCLI {
public:
    static const char* const BROADCAST_ADDRESS;

    // screen may be null; it must outlive this object or be detached first.
    explicit LanBroadcast(ServerBrowserScreen* screen = nullptr, bool lanOnly = false);

    bool StartUp() override;
    void ShutDown() override;
    void requestGameList(bool connectIfOffline) override;

    void onConnected() override { enableRefresh(true); }
    void onConnectionFailed(int) override { enableRefresh(true); }
    void onDisconnected() override { enableRefresh(true); }
    void onGameFound(const GameInfoRecord& record) override;
    // A finished list (or its time-out) lets the player refresh again.
    void onGameListComplete() override { enableRefresh(true); }

    // An unconnected ping to target on network/connection/broadcastport (0 when the globals lack it).
    bool pingLan(const std::string& target = BROADCAST_ADDRESS);
    // network/connection/broadcastport, 0 when missing or out of range.
    static uint16_t broadcastPort();

    void setScreen(ServerBrowserScreen* attached) { screen = attached; }
    bool isLanOnly() const { return lanOnly; }

private:
    void enableRefresh(bool enabled);

    ServerBrowserScreen* screen;
    bool lanOnly;
};
