/*
 * Counts turn begins by polling: check() waits for one phase at a time, first the pre-refresh and
 * then the main phase, and a turn begin counts when the main phase is seen. The label's keys set
 * the target and the counter options through a table, and saving keeps the count reached.
 */
#include "missions/goals/GoalWaitForTurnBegin.h"

#include <memory>

#include "core/XmlExchange.h"
#include "gamedata/GamePhase.h"
#include "missions/LabelValues.h"
#include "missions/MissionHost.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalWaitForTurnBegin>> kKeys = {
    {"count", [](GoalWaitForTurnBegin& g, const std::string& v) {
        g.count = readInt(v);
    }},
    {"showCounter", [](GoalWaitForTurnBegin& g, const std::string& v) {
        g.showCounter = isTrueString(v);
    }},
    {"counterText", [](GoalWaitForTurnBegin& g, const std::string& v) {
        g.counterText = v;
    }},
};

} // namespace

GoalWaitForTurnBegin::GoalWaitForTurnBegin(const std::string& id) : ScopedGoal(id) {}

GoalWaitForTurnBegin::~GoalWaitForTurnBegin() = default;

Goal* GoalWaitForTurnBegin::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalWaitForTurnBegin>(typeValue);
    // After an unknown key the unique_ptr frees the half-filled goal; only a complete one is
    // released to the caller.
    if (!readParameters(*goal, parameters, kKeys, "ERROR: WaitForTurnBegin unknown parameter: "))
        return nullptr;
    return goal.release();
}

bool GoalWaitForTurnBegin::check()
{
    MissionHost* host = MissionHost::get();
    if (!host || host->getClientPhase() != phase)
        return false;
    if (phase == PHASE_STRATEGY_PRE_REFRESH) {
        phase = PHASE_STRATEGY_MAIN;
        return false;
    }
    ++reached;
    phase = PHASE_STRATEGY_PRE_REFRESH;
    // With a count of 2 the first turn begin gives 1 >= 2, false, and the second gives true; a
    // count of 0 still needs one turn begin.
    return reached >= count;
}

void GoalWaitForTurnBegin::exchange(TiXmlElement* element, bool saving)
{
    int value = reached;
    xmlExchangeInt(element, "count", value, saving, 0);
    reached = value < 0 ? 0 : value;
}
