#pragma once
// The base of a computer faction's three world modules (map 0, economy 1, research 2): the module's index,
// the agent's fact store, the faction and the match it plays on, the think-cycle step and the plan-outcome
// hook, with the readers of the settings the agent definition's worldValues hold. Owned by the agent.
#include <cstdint>

#include "ai/planner/AIPlanOutcomeReceiver.h"

class AIAgent;
class AIFactStore;
class Faction;
class GameData;
class TiXmlElement;

class AIWorldModule : public AIPlanOutcomeReceiver {
public:
    static constexpr int MAP = 0;
    static constexpr int ECONOMY = 1;
    static constexpr int RESEARCH = 2;

    AIWorldModule(int index, AIFactStore* facts, int32_t factionId, GameData* gameData);
    ~AIWorldModule() override;
    AIWorldModule(const AIWorldModule&) = delete;
    AIWorldModule& operator=(const AIWorldModule&) = delete;

    // Once per think cycle, modules 0, 1, 2 in that order.
    virtual void update(AIAgent* agent);
    // A hook that no module acts on yet.
    virtual void notify(int32_t first, int32_t second);
    void planFinished(AIAgent* agent, int goalIndex, AIBlackboard& blackboard, bool success) override;

    int getIndex() const { return index; }
    AIFactStore* getFactStore() const { return facts; }
    int32_t getFactionId() const { return factionId; }
    GameData* getGameData() const { return gameData; }
    // Null when the match has no faction of that id.
    Faction* getFaction() const;

    // The first child of that name read with "%i"; the fallback when it is missing or does not parse.
    static int32_t readIntSetting(const TiXmlElement* worldValues, const char* name, int32_t fallback);
    // Read with "%f"; the fallback also for a text that is not a finite number.
    static float readFloatSetting(const TiXmlElement* worldValues, const char* name, float fallback);

private:
    int index;
    AIFactStore* facts;
    int32_t factionId;
    GameData* gameData;
};
