#pragma once
// The mind of one computer faction: its definition (goal settings, per-action cost scales, the three world
// modules), the fact store, the economy sample windows, the planner on the shared action table and the plan
// pool. Once per round its think step refreshes what it knows, advances its plans and plans its goals in a
// fixed order. Owned by the AI system; it owns everything here but the action and goal tables.
#include <cstdint>
#include <memory>
#include <string>

#include "ai/modules/AIGoalSettings.h"
#include "ai/planner/AIAction.h"
#include "ai/planner/AIFactStore.h"
#include "ai/planner/AIPlanPool.h"
#include "ai/planner/AIPlanner.h"
#include "ai/planner/AISampleWindows.h"

class AIActionTable;
class AIEconomyModule;
class AIGoal;
class AIGoalTable;
class AIMapModule;
class AIUnitOrderSink;
class MoveUnitsMessage;
class AIWorldModule;
class EventSource;
class GameData;
class NetworkCommand;
class SessionPlayer;

class AIAgent {
public:
    static constexpr int WORLD_MODULE_COUNT = 3;
    // A repeated goal is planned at most this often in one think step.
    static constexpr int MAX_ATTEMPTS_PER_GOAL = 64;
    // Below this stock of boronium or choxid the agent plans a harvest.
    static constexpr float LOW_STOCK = 200.0f;

    // Without goal table, definition and owner (the planner's and the modules' own tests).
    explicit AIAgent(const AIActionTable& actions);
    // goals may be null (nothing is planned then); owner may be null.
    AIAgent(const AIGoalTable* goals, const std::string& definitionPath, SessionPlayer* owner,
            const AIActionTable& actions);
    virtual ~AIAgent();
    AIAgent(const AIAgent&) = delete;
    AIAgent& operator=(const AIAgent&) = delete;

    // Once only: false, changing nothing, when the agent has game data already; otherwise keeps it and
    // answers readDefinition.
    bool setGameData(GameData* data);
    // The definition file: its "agent" element's goal settings, "actions" cost scales and the required
    // "worldValues", which builds the three world modules. False (one logAI.txt line naming the file) when the
    // file does not load, its top element is not "agent" or it has no "worldValues".
    bool readDefinition();

    // One round's thinking: economy samples, fact gathering, the world modules 0, 1, 2, the running plans,
    // then the goals.
    virtual void think();

    // The configured cost times the action's scale, truncated; 0 when the scale is not above 0. The
    // product is held to 0..1 000 000 (logged once per action), so the search's sums cannot overflow.
    int32_t costOf(int actionIndex, int32_t configuredCost) const;
    // From the agent definition; a scale that is not a finite number counts as 0, logged. An index
    // outside 0..7 is passed over.
    void setCostScale(int actionIndex, float scale);
    float getCostScale(int actionIndex) const;

    // A construction answer for one of the agent's tasks (request id not -1) goes to the plan pool.
    virtual void onConstructionDone(const NetworkCommand& answer);
    virtual void onConstructionFailed(const NetworkCommand& answer);

    // The participant the agent plays for (its client id and event sources); null while it has none.
    void setOwner(SessionPlayer* player) { owner = player; }
    SessionPlayer* getOwner() const { return owner; }
    // -1 without an owner.
    int getOwnerClientId() const;
    int32_t getFactionId() const;
    // Null without an owner.
    EventSource* getConstructionSource() const;
    EventSource* getTechnologySource() const;
    // The unit-order interface: orders go to the sink (not owned); without one they are dropped.
    void setUnitOrderSink(AIUnitOrderSink* sink) { unitOrders = sink; }
    AIUnitOrderSink* getUnitOrderSink() const { return unitOrders; }
    void sendUnitOrder(const MoveUnitsMessage& order);

    GameData* getGameData() const { return gameData; }
    const std::string& getDefinitionPath() const { return definitionPath; }
    const AIGoalSettings& getGoalSettings() const { return goalSettings; }
    // Null until the definition is read.
    AIWorldModule* getWorldModule(int index) const;
    AIMapModule* getMapModule() const;
    AIEconomyModule* getEconomyModule() const;

    AIFactStore& getFactStore() { return facts; }
    AISampleWindows& getSampleWindows() { return samples; }
    AIPlanner& getPlanner() { return planner; }
    AIPlanPool& getPlanPool() { return plans; }

private:
    void sampleEconomy();
    void planOnce(AIGoal* goal);
    void planRepeatedly(AIGoal* goal);
    void checkHarvest();
    bool readDefinitionFrom(const class TiXmlElement& agent);

    const AIGoalTable* goals = nullptr;
    GameData* gameData = nullptr;
    std::string definitionPath;
    float costScales[AI_ACTION_COUNT];
    mutable bool costClampReported[AI_ACTION_COUNT] = {};
    AIGoalSettings goalSettings;
    std::unique_ptr<AIWorldModule> modules[WORLD_MODULE_COUNT];
    AIFactStore facts;
    AISampleWindows samples;
    AIPlanner planner;
    AIPlanPool plans;
    SessionPlayer* owner = nullptr;
    AIUnitOrderSink* unitOrders = nullptr;
};
