#pragma once
// Something a computer faction wants: how relevant it is now, how it binds a target into a plan's
// blackboard and gives it back, and the world state it wants the planner to reach. This base answers its
// configured relevance, counts references and wants nothing. One shared instance per goal index.
#include <cstdint>
#include <string>
#include <vector>

class AIAgent;
class AIFact;
class AIFactStore;
class AIWorldState;
class TiXmlElement;
struct AIActionContext;

// The goal indices, in the order of the goal table.
enum AIGoalIndex {
    AI_GOAL_EMPTY = 0,
    AI_GOAL_COLONIZE_PLANET = 1,
    AI_GOAL_EXPLORE = 2,
    AI_GOAL_ATTACK = 3,
    AI_GOAL_HARVEST_RESOURCES = 4,
    AI_GOAL_CREATE_INFRASTRUCTURE = 5,
    AI_GOAL_PROTECT = 6,
    AI_GOAL_REINFORCE = 7,
    AI_GOAL_BUILD_COLONIZER = 8,
    AI_GOAL_COUNT = 9
};

// "Empty" ... "BuildColonizer"; empty text outside 0..8.
std::string goalName(int index);
// Exact, case-sensitive; -1 for any other name.
int aiGoalIndex(const std::string& name);

class AIGoal {
public:
    explicit AIGoal(int index);
    virtual ~AIGoal();
    AIGoal(const AIGoal&) = delete;
    AIGoal& operator=(const AIGoal&) = delete;

    // relevance from the first child of that name (0 when missing or not a number).
    virtual void readConfig(const TiXmlElement* element);
    // Above 0 when the goal should be planned now.
    virtual float relevance(const AIAgent* agent);
    // Chooses the target and counts a reference; false (nothing changed) when there is none.
    virtual bool bind(AIActionContext& context);
    // Gives back what bind took and drops the reference.
    virtual void release(AIActionContext& context, bool success);
    // Writes the pairs the goal wants into the state.
    virtual void desiredState(AIActionContext& context, AIWorldState& state);
    // Whether the target bound into the blackboard is still worth the plan; a running plan whose goal
    // says no ends with failure (so the goal can take another target). This base always says yes.
    virtual bool stillWanted(AIActionContext& context);

    int getIndex() const { return index; }
    float getConfiguredRelevance() const { return configuredRelevance; }
    // The plans currently bound to the goal.
    int getReferences() const { return references; }

protected:
    // The goals' shared queries. A fact lies in a star system when its location is known and of type 0.
    static bool inStarSystemWithId(const AIFact& fact);
    // The faction's ship facts without the used mark that lie in a star system and have an id, in store order.
    static void collectShips(AIFactStore& facts, int32_t faction, std::vector<AIFact*>& out);
    // Relevance is asked through a const agent; the queries of the fact store are not const.
    static AIAgent* mutableAgent(const AIAgent* agent) { return const_cast<AIAgent*>(agent); }

    float configuredRelevance = 0.0f;
    int references = 0;

private:
    int index;
};
