#pragma once
// What the browse client needs of the server browser screen: list a found game, switch the Refresh button,
// ask for a server's password. Declared here so the network layer never includes GUI code; the screen's
// control implements it and owns itself.
class GameInfoRecord;

class ServerBrowserScreen {
public:
    virtual ~ServerBrowserScreen() = default;
    virtual void addOpenGame(const GameInfoRecord& record) = 0;
    virtual void setRefreshEnabled(bool enabled) = 0;
    virtual void showPasswordRequest() = 0;
};
