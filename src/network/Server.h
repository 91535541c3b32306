#pragma once
// The authoritative game server of a match hosted in this process; owned by the application.
// For now it holds its game data and has an empty per-frame step.
class GameData;

class Server {
public:
    Server() = default;
    virtual ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    virtual void update(float dt);
    GameData* getGameData() const { return gameData; }

protected:
    GameData* gameData = nullptr;
};
