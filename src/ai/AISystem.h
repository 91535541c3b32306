#pragma once
// The computer-opponent system: one instance, created and destroyed by the server. It reads
// "data\ai\Config.xml" once, owns the shared action and goal tables built from the files it names, and one
// agent per computer participant, which it hands the server's match. Without both tables (no or a broken
// configuration) it creates no agents: its participants then answer their phases without thinking.
#include <memory>
#include <string>
#include <vector>

class AIActionTable;
class AIAgent;
class AIGoalTable;
class GameData;
class SessionPlayer;

class AISystem {
public:
    static constexpr const char* CONFIG_PATH = "data\\ai\\Config.xml";

    static void create();
    static void destroy();
    static bool exists();
    // Null when none exists.
    static AISystem* getInstance();
    // On the instance; true without one.
    static bool setGameData(GameData* match);

    // Hands the server the system's operations (see ComputerOpponentLink); the application calls it once.
    static void installServerLink();

    // Same data: true. Otherwise kept; every agent in order gets it, the first refusal stops with false.
    virtual bool assignGameData(GameData* match);
    // None when the owner has an agent, the system has no tables, or (with game data) the definition fails.
    // An empty path takes the default agent definition.
    virtual AIAgent* createAgent(SessionPlayer* owner, const std::string& definitionPath = std::string());
    // The last agent moves into the freed place; false when the agent is not the system's.
    virtual bool removeAgent(AIAgent* agent);
    // -1 when the owner has none.
    int findAgentIndex(const SessionPlayer* owner) const;

    GameData* getGameData() const { return gameData; }
    const AIActionTable* getActionTable() const { return actions.get(); }
    const AIGoalTable* getGoalTable() const { return goals.get(); }
    const std::string& getDefaultAgentPath() const { return defaultAgentPath; }
    int getAgentCount() const { return static_cast<int>(agents.size()); }
    AIAgent* getAgent(int index) const;

    // A configured file name: relative, without a ".." component or a drive.
    static bool isSafeFileName(const std::string& name);

    virtual ~AISystem();

protected:
    // Reads the configuration at that path.
    explicit AISystem(const std::string& configPath);

private:
    void readConfiguration(const std::string& configPath);

    GameData* gameData = nullptr;
    std::unique_ptr<AIActionTable> actions;
    std::unique_ptr<AIGoalTable> goals;
    std::string defaultAgentPath;
    std::vector<AIAgent*> agents;
};
