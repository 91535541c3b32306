#pragma once
// The announcer of an open multiplayer game to the master server. A stand-in until the server-browser
// protocol lands: it reaches no server (connect fails), keeps the last record it was given and counts its
// updates. Owned by the server.
#include <cstdint>
#include <string>

#include "network/GameInfoRecord.h"

class LanBroadcast {
public:
    // Whether the connection could be started; always false here.
    bool connect(const std::string& host, uint16_t port);
    void setSessionInfo(const GameInfoRecord& record) { lastRecord = record; ++records; }
    void update() { ++updates; }

    const GameInfoRecord& getLastRecord() const { return lastRecord; }
    int getRecordCount() const { return records; }
    int getUpdateCount() const { return updates; }

private:
    GameInfoRecord lastRecord;
    int records = 0;
    int updates = 0;
};
