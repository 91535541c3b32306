/*
 * Counts the rounds in which the client is seen in a given phase and holds when enough have been
 * reached. Unlike a plain query, check changes state: it advances reached and remembers the round.
 * exchange carries the progress through savegames.
 */
#include "missions/goals/GoalWaitForPhase.h"

#include <memory>

#include "core/XmlExchange.h"
#include "gamedata/GameData.h"
#include "gamedata/GamePhase.h"
#include "missions/LabelValues.h"
#include "missions/MissionHost.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalWaitForPhase>> kKeys = {
    {"phase", [](GoalWaitForPhase& g, const std::string& v) {
        g.phase = readPhase(v);
    }},
    {"count", [](GoalWaitForPhase& g, const std::string& v) {
        g.count = readInt(v);
    }},
    {"showCounter", [](GoalWaitForPhase& g, const std::string& v) {
        g.showCounter = isTrueString(v);
    }},
    {"counterText", [](GoalWaitForPhase& g, const std::string& v) {
        g.counterText = v;
    }},
};

} // namespace

GoalWaitForPhase::GoalWaitForPhase(const std::string& id) : ScopedGoal(id) {}

GoalWaitForPhase::~GoalWaitForPhase() = default;

Goal* GoalWaitForPhase::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalWaitForPhase>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: WaitForPhase unknown parameter: "))
        return nullptr;
    return goal.release();
}

bool GoalWaitForPhase::check()
{
    MissionHost* host = MissionHost::get();
    if (!host || host->getClientPhase() != phase)
        return false;
    GameData* data = host->getClientGameData();
    // check may run many times within one phase; this lets a round count only once. It also means
    // that after a true result, another call in the same round returns false.
    if (!data || data->round == lastRound)
        return false;
    // With count 2, the phase in round 5 gives 1 and false, and in round 6 gives 2 and true. A
    // count of 1 or less holds at the first hit.
    ++reached;
    lastRound = data->round;
    return reached >= count;
}

void GoalWaitForPhase::exchange(TiXmlElement* element, bool saving)
{
    int value = reached;
    // The stored "count" is the progress in reached, not the target that the label key of the same
    // name sets.
    xmlExchangeInt(element, "count", value, saving, 0);
    // A hand-edited savegame cannot make the goal count backwards.
    reached = value < 0 ? 0 : value;
}

void GoalWaitForPhase::setPhase(const std::string& name)
{
    phase = parseGamePhase(name);
}
