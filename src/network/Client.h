#pragma once
// The local player's client: its copy of the match and its faction; owned by the application.
// For now it holds its game data and has an empty per-frame step.
class GameData;

class Client {
public:
    Client() = default;
    virtual ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    virtual void update(float dt);
    GameData* getGameData() const { return gameData; }
    int getFactionId() const { return factionId; }

protected:
    GameData* gameData = nullptr;
    int factionId = -1;
};
