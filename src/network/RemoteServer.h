#pragma once
// The client's proxy of the server: the client's copy of the match, the receiver of the view controllers'
// unit orders, the save request and the battle of a star system. Owned by the client. Until the protocol
// side of the client lands it sends nothing: a save request is only remembered and logged.
#include <map>
#include <string>
#include <vector>

#include "ships/UnitCommandListener.h"

class GameData;

class RemoteServer {
public:
    RemoteServer() = default;
    virtual ~RemoteServer() = default;
    RemoteServer(const RemoteServer&) = delete;
    RemoteServer& operator=(const RemoteServer&) = delete;

    // The client's copy of the match; not owned (the client owns it).
    GameData* getGameData() const { return gameData; }
    void setGameData(GameData* data) { gameData = data; }
    UnitCommandListener& getUnitCommandReceiver() { return unitCommandReceiver; }

    // Asks the server to write a savegame under the name (message 183).
    virtual void requestSaveGame(const std::string& name);
    const std::vector<std::string>& getSaveRequests() const { return saveRequests; }

    // The battle running in the star system, -1 when there is none.
    int getBattleId(int starsystem) const;
    void setBattle(int starsystem, int battleId) { battles[starsystem] = battleId; }

private:
    GameData* gameData = nullptr;
    UnitCommandListener unitCommandReceiver;
    std::vector<std::string> saveRequests;
    std::map<int, int> battles;
};
