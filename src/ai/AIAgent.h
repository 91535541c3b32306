#pragma once
// The mind of one computer faction, first form: the per-action cost scales and the step costs they give,
// the fact store, the economy sample windows, the planner on the shared action table and the plan pool.
// Owned by the AI system; it owns everything here but the action table.
#include <cstdint>

#include "ai/planner/AIAction.h"
#include "ai/planner/AIFactStore.h"
#include "ai/planner/AIPlanPool.h"
#include "ai/planner/AIPlanner.h"
#include "ai/planner/AISampleWindows.h"

class AIActionTable;
class NetworkCommand;
class SessionPlayer;

class AIAgent {
public:
    explicit AIAgent(const AIActionTable& actions);
    virtual ~AIAgent();
    AIAgent(const AIAgent&) = delete;
    AIAgent& operator=(const AIAgent&) = delete;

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

    AIFactStore& getFactStore() { return facts; }
    AISampleWindows& getSampleWindows() { return samples; }
    AIPlanner& getPlanner() { return planner; }
    AIPlanPool& getPlanPool() { return plans; }

private:
    float costScales[AI_ACTION_COUNT];
    mutable bool costClampReported[AI_ACTION_COUNT] = {};
    AIFactStore facts;
    AISampleWindows samples;
    AIPlanner planner;
    AIPlanPool plans;
    SessionPlayer* owner = nullptr;
};
