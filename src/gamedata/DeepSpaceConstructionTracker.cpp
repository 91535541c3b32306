/*
 * Advances each tracked deep-space structure by one step per call and forgets those that are
 * finished or no longer exist. For each step it broadcasts a command to this source's listeners,
 * then hands the structure to the sender, and on completion it updates the statistics.
 */
#include "gamedata/DeepSpaceConstructionTracker.h"

#include "gamedata/DeepSpaceStructure.h"
#include "gamedata/GameData.h"
#include "gamedata/NetworkCommand.h"
#include "gamedata/HullFacts.h"
#include "statistics/StatisticsTracker.h"

namespace {
const int32_t DEEP_SPACE_STRUCTURE_KIND = 12;
}

DeepSpaceConstructionTracker::DeepSpaceConstructionTracker(GameData* gameData, ProgressSender sender)
    : gameData(gameData), sender(std::move(sender))
{
}

void DeepSpaceConstructionTracker::advance()
{
    // Erasing yields the following element, so an id can leave the set during the walk without
    // breaking the iteration.
    for (auto it = underConstruction.begin(); it != underConstruction.end();)
        it = advanceOne(*it) ? underConstruction.erase(it) : std::next(it);
}

bool DeepSpaceConstructionTracker::advanceOne(int32_t unitId)
{
    SpaceUnit* unit = gameData ? gameData->getSpaceUnit(unitId) : nullptr;
    auto* structure = unit && unit->unitType == DEEP_SPACE_STRUCTURE_KIND ? dynamic_cast<DeepSpaceStructure*>(unit)
                                                                            : nullptr;
    if (!structure)
        return true;
    const bool complete = structure->advanceProgress();
    NetworkCommand command(unitId);
    command.firstId = structure->factionID;
    broadcast(command, PROGRESS_CHANNEL);
    // Called before the completion check, so the final step is sent out too.
    if (sender)
        sender(*structure);
    if (!complete)
        return false;
    // The structure's own layout is the station's: its hull tells what was built.
    const HullFacts* hull = structure->getHull();
    // A structure without hull data is still counted, with -1 as its class.
    if (StatisticsTracker* statistics = gameData->getStatistics())
        statistics->updateStatConstructedDeepspaceStructure(structure->factionID, hull ? hull->shipClass : -1);
    return true;
}
