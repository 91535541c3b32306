/*
 * Adds up a faction's planets and succeeds while their number lies between min and max. No count
 * is kept between polls, so the result can turn false again when colonies are won or lost. Aliases
 * and ids narrow the sum to the listed star systems; with neither, the whole galaxy is counted.
 */
#include "missions/goals/GoalColonyCount.h"

#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Starsystem.h"
#include "missions/MissionMatch.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalColonyCount>> kKeys = {
    {"factionID", [](GoalColonyCount& g, const std::string& v) {
        g.factionID = readInt(v);
    }},
    {"min", [](GoalColonyCount& g, const std::string& v) {
        g.min = readInt(v);
    }},
    {"max", [](GoalColonyCount& g, const std::string& v) {
        g.max = readInt(v);
    }},
    {"starsystemIDs", [](GoalColonyCount& g, const std::string& v) {
        appendIntList(v, g.starsystemIDs);
    }},
    {"starsystemAliases", [](GoalColonyCount& g, const std::string& v) {
        appendAliasList(v, g.starsystemAliases);
    }},
};

} // namespace

GoalColonyCount::GoalColonyCount(const std::string& id) : ScopedGoal(id) {}

GoalColonyCount::~GoalColonyCount() = default;

Goal* GoalColonyCount::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalColonyCount>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: ColonyCount unknown parameter: "))
        return nullptr;
    return goal.release();
}

bool GoalColonyCount::check()
{
    const GameData* data = missionServerData();
    // Without server data or a galaxy the goal stays open, even with a min of 0.
    if (!data || !data->getGalaxy())
        return false;
    const int32_t faction = missionFactionOrLocal(factionID);
    int32_t count = 0;
    // One listed system, even one that can't be found, switches off the galaxy-wide count; an
    // unknown system adds nothing.
    if (!starsystemAliases.empty() || !starsystemIDs.empty()) {
        for (const std::wstring& alias : starsystemAliases)
            if (const Starsystem* system = findMissionStarsystemByAlias(data, alias))
                count += system->countPlanetsOfFaction(faction);
        // Added on top of the aliases without a test for overlap: a system with 2 colonies listed
        // by alias and by id adds 4.
        for (int32_t id : starsystemIDs)
            if (const Starsystem* system = findMissionStarsystem(data, id))
                count += system->countPlanetsOfFaction(faction);
    } else {
        for (const Starsystem* system : data->getGalaxy()->getStarsystems())
            if (system)
                count += system->countPlanetsOfFaction(faction);
    }
    // Both bounds are inclusive and a max of -1 means no upper bound. The defaults 1 and -1 accept
    // one colony or more; 2 and 4 accept 2, 3 and 4.
    return min <= count && (max == -1 || count <= max);
}
