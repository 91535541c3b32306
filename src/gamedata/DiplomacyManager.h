#pragma once
// The server's diplomacy manager for one match: it receives the diplomacy and guild requests as a listener
// and announces outcomes on its own source. A stand-in until the rules of diplomacy land: it only remembers
// its match. Created and owned by the server.
#include "core/DiplomacyListener.h"
#include "core/EventSource.h"

class GameData;

class DiplomacyManager : public DiplomacyListener, public EventSource {
public:
    explicit DiplomacyManager(GameData* match);
    ~DiplomacyManager() override;
    DiplomacyManager(const DiplomacyManager&) = delete;
    DiplomacyManager& operator=(const DiplomacyManager&) = delete;

    GameData* getGameData() const { return gameData; }

private:
    GameData* gameData;
};
