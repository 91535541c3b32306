#pragma once
// The computer-opponent system: one instance, created and destroyed by the server, given the server's match
// and told of every computer opponent. For now it keeps just that.
#include <vector>

class AIClient;
class GameData;

class AISystem {
public:
    static void create();
    static void destroy();
    static bool exists();
    // Null when none exists.
    static AISystem* getInstance();
    static void setGameData(GameData* match);

    // Hands the server the system's operations (see ComputerOpponentLink); the application calls it once.
    static void installServerLink();

    // A client is listed once; not owned.
    void registerClient(AIClient* client);
    void unregisterClient(AIClient* client);
    GameData* getGameData() const { return gameData; }
    const std::vector<AIClient*>& getClients() const { return clients; }

private:
    AISystem() = default;

    GameData* gameData = nullptr;
    std::vector<AIClient*> clients;
};
