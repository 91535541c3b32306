// The strategic movement along the star lanes and the end of a round: construction, economy, research,
// visibility, statistics and the autosave.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/GameMessage.h"
#include "core/Globals.h"
#include "core/Logging.h"
#include "gamedata/DeepSpaceConstructionTracker.h"
#include "gamedata/DeepSpaceStructure.h"
#include "gamedata/DiplomacyManager.h"
#include "gamedata/EconomyManager.h"
#include "gamedata/Faction.h"
#include "statistics/LayoutStatistics.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetConstructionManager.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/SaveGameFile.h"
#include "gamedata/SpaceUnitIDManager.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Stargate.h"
#include "gamedata/Starlane.h"
#include "gamedata/Starsystem.h"
#include "gamedata/TEchnologyManager.h"
#include "gamedata/UnitCommandType.h"
#include "missions/MissionManager.h"
#include "network/GamePhase.h"
#include "network/Server.h"
#include "network/ServerNetwork.h"
#include "network/SessionPlayer.h"
#include "network/SightTable.h"
#include "ships/LayoutSaveCheck.h"
#include "ships/DeepSpaceStructureComponent.h"
#include "ships/MovableSpaceUnit.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipControl.h"
#include "ships/SpaceshipLayout.h"
#include "statistics/StatisticsManager.h"
#include "statistics/StatisticsTracker.h"

namespace {

// One round of travel; a unit on a lane advances its impulse times this many galaxy units.
const float ROUND_TRAVEL_TIME = 5.0f;
// Units of one owner closer than this in every coordinate travel as one convoy.
const float CONVOY_TOLERANCE = 0.00001f;
// Arrivals appear this far inside the gate, towards the system's centre.
const float GATE_INSET = 5.0f;
// The diplomacy status at which sendUnitVisibility keeps another faction's units known after they
// leave sight.
const int32_t ALLIANCE = 2;
// The lane type on which moveConvoy scales the speed by the configured wormhole factor.
const int32_t WORMHOLE_LANE = 1;
// Stands for "no campaign" or "no scenario" in autosaveName, which compares the text and not the
// pointer.
const char* const NO_NAME = "null";

// The kinds that are sent to clients and listed in visibility records. Units of other types still
// enter and leave a faction's membership table.
bool isShipKind(int32_t type)
{
    return type == SPACEUNIT_SPACESHIP || type == SPACEUNIT_STRUCTURE || type == SPACEUNIT_DEEPSPACESTRUCTURE;
}

// An empty queue gives UNITCOMMAND_NONE, so callers can compare the result without checking for
// commands first.
int32_t firstCommandType(const SpaceUnit& unit)
{
    return unit.getCommands().empty() ? UNITCOMMAND_NONE : unit.getCommands().front().type;
}

// Compares axis by axis and not by distance: two units 0.000009 apart on all three axes still
// match, although the straight distance is about 0.0000156.
bool closeTo(const Ogre::Vector3& a, const Ogre::Vector3& b)
{
    return std::fabs(a.x - b.x) < CONVOY_TOLERANCE && std::fabs(a.y - b.y) < CONVOY_TOLERANCE &&
           std::fabs(a.z - b.z) < CONVOY_TOLERANCE;
}

bool hasShipsInStarsystem(const Faction& faction, int32_t starsystemId)
{
    Faction::UnitMap units;
    faction.getSpaceUnitsInStarsystem(starsystemId, units);
    // Structures are passed over here, so a system that holds nothing but a faction's structure
    // does not count as one with ships.
    for (const auto& entry : units)
        if (entry.second && entry.second->unitType == SPACEUNIT_SPACESHIP)
            return true;
    return false;
}

// A campaign or scenario name becomes one folder of the path: nothing that could climb out of it or name a
// drive.
bool isPlainFolderName(const std::string& name)
{
    // Two dots are refused anywhere in the name, so "a..b" fails while "mission.1" passes.
    return !name.empty() && name.find_first_of("/\\:") == std::string::npos && name.find("..") == std::string::npos;
}

}  // namespace

// ---- travel along the star lanes --------------------------------------------------------------------------

void Server::updateBeforeBattle()
{
    if (!mGameData || !mGameData->getGalaxy())
        return;
    const GalaxyData& galaxy = *mGameData->getGalaxy();
    std::list<SpaceUnit*> travellers;
    mGameData->getSpaceUnitsOnStarlanes(travellers);

    // Lane and direction; the key order is the order in which the groups were first met.
    std::unordered_map<int64_t, std::vector<MovableSpaceUnit*>> groups(16);
    groups.max_load_factor(1.0f);
    // A hash map has no dependable order, so this list fixes the order in which groups travel, and
    // with it the order of the moved and arrived lists sent to the clients.
    std::vector<std::pair<int64_t, std::pair<Starlane*, Starsystem*>>> keys;
    for (SpaceUnit* unit : travellers) {
        Starlane* lane = galaxy.getStarlane(unit->locationID);
        if (!lane) {
            writeLog("unknown starlaneID in updateBeforeBattle", "log.txt");
            continue;
        }
        auto* movable = dynamic_cast<MovableSpaceUnit*>(unit);
        // A unit that is not movable has no destination system; it gets a null target and is
        // skipped by the check below.
        Starsystem* target = movable ? galaxy.getStarsystem(movable->destinationStarsystem) : nullptr;
        // A target that is no end of the lane has no gate to arrive at.
        if (!target || (target->id != lane->from && target->id != lane->to)) {
            writeLog("unknown targetStarsystem in updateBeforeBattle", "log.txt");
            continue;
        }
        // Doubling the lane id frees the lowest bit for the direction: on lane 7, units heading
        // for the "from" end share key 15 and those heading for the "to" end share key 14.
        const int64_t key = static_cast<int64_t>(lane->id) * 2 + (target->id == lane->from ? 1 : 0);
        auto& group = groups[key];
        // The group gets its first unit right after this, so it is empty only when the key is new
        // and each key is listed once.
        if (group.empty())
            keys.push_back({key, {lane, target}});
        group.push_back(movable);
    }

    std::vector<SpaceUnit*> moved;
    std::vector<SpaceUnit*> arrived;
    for (const auto& entry : keys) {
        std::vector<MovableSpaceUnit*> remaining = groups[entry.first];
        // Each pass takes at least the leader out of the list, so the loop ends.
        while (!remaining.empty()) {
            // The others are compared with the leader and not with one another, so closeness does
            // not chain. With x positions of 0, 0.000008 and 0.000016, the first two travel
            // together and the third leads a convoy of its own.
            MovableSpaceUnit* leader = remaining.front();
            std::vector<MovableSpaceUnit*> convoy{leader};
            std::vector<MovableSpaceUnit*> rest;
            for (size_t i = 1; i < remaining.size(); ++i) {
                MovableSpaceUnit* unit = remaining[i];
                if (unit->factionID == leader->factionID && closeTo(unit->position, leader->position))
                    convoy.push_back(unit);
                else
                    rest.push_back(unit);
            }
            // The split is complete before moveConvoy changes a position, so units still waiting
            // are compared by the places they held when the round's travel began.
            remaining.swap(rest);
            moveConvoy(convoy, *entry.second.first, *entry.second.second, moved, arrived);
        }
    }

    // Jump orders continue once all convoys have moved, because reorderJump looks for the next
    // gate in the system the unit has just entered.
    std::vector<SpaceUnit*> changedRoutes;
    for (SpaceUnit* unit : arrived)
        if (firstCommandType(*unit) == UNITCOMMAND_JUMP && reorderJump(*unit))
            changedRoutes.push_back(unit);

    // Arrivals change which systems hold a faction's ships, so this follows the moves. It also
    // precedes the network check, which keeps the lists current when the server has no front end.
    updateSettlements();
    if (!mNetwork)
        return;
    const std::vector<const SpaceUnit*> arrivedUnits(arrived.begin(), arrived.end());
    const std::vector<const SpaceUnit*> movedUnits(moved.begin(), moved.end());
    for (const auto& entry : mGameData->getFactions())
        mNetwork->sendUnitPositions(entry.first, arrivedUnits, movedUnits);
    for (const SpaceUnit* unit : changedRoutes)
        mNetwork->sendUnitRoute(*unit);
}

// Moves a convoy by one round or hands it to arriveConvoy. The leader's position and destination
// decide for all, and the slowest impulse sets the pace. With impulses 3 and 2 on an ordinary lane
// the step is 2 * 5 = 10 units: a leader 12 units from its destination moves on, one 8 units away
// arrives.
void Server::moveConvoy(const std::vector<MovableSpaceUnit*>& convoy, const Starlane& lane, Starsystem& target,
                        std::vector<SpaceUnit*>& moved, std::vector<SpaceUnit*>& arrived)
{
    MovableSpaceUnit& leader = *convoy.front();
    const Starsystem* origin = mGameData->getGalaxy()->getStarsystem(lane.otherEnd(target.id));
    // The heading follows the lane from its other end; if that system cannot be found, it runs
    // from the leader's present position.
    Ogre::Vector3 direction = target.position - (origin ? origin->position : leader.position);
    // Two equal positions give a zero vector, which has no direction to normalise; it stays zero,
    // and so does the step.
    if (direction.length() != 0.0f)
        direction.normalise();
    float speed = leader.impulse;
    for (const MovableSpaceUnit* unit : convoy)
        speed = std::min(speed, unit->impulse);
    // The factor is applied after the minimum is taken, so it scales the pace of the whole convoy
    // at once.
    if (lane.type == WORMHOLE_LANE)
        speed *= Globals::getSingleton()->getNumberOrZero("spaceshipBaseParameter", "warp", "wormholeVelocityFactor");
    const Ogre::Vector3 step = direction * speed * ROUND_TRAVEL_TIME;
    // Comparing squares avoids two roots. The test is strict, so a convoy whose step exactly
    // covers the distance arrives now and does not wait at the destination for another round.
    if (leader.position.squaredDistance(leader.destination) > step.squaredLength()) {
        // Everyone is placed on the leader's new position. This removes the tiny differences the
        // tolerance allowed, so the convoy is still grouped as one next round if it stays on the
        // lane.
        const Ogre::Vector3 next = leader.position + step;
        for (MovableSpaceUnit* unit : convoy) {
            // Placing a unit makes its position its destination; on a lane the destination is the target
            // system and must stay, or the unit would arrive at the next round wherever it is.
            const Ogre::Vector3 destination = unit->destination;
            unit->setPosition(next);
            unit->destination = destination;
            moved.push_back(unit);
        }
        return;
    }
    arriveConvoy(convoy, lane, target, arrived);
}

// Takes the units off the lane and into the target system. Position, destination, location type
// and location id change together, because the steps that follow, such as updateSettlements and
// reorderJump, find a unit by its location.
void Server::arriveConvoy(const std::vector<MovableSpaceUnit*>& convoy, const Starlane& lane, Starsystem& target,
                          std::vector<SpaceUnit*>& arrived)
{
    const Stargate* gate = target.findStargateByStarlane(lane.id);
    Ogre::Vector3 arrival = Ogre::Vector3::ZERO;
    // Gate positions are measured from the system's centre, so subtracting the scaled unit vector
    // moves the point inwards: a gate at (100, 0, 0) gives an arrival at (95, 0, 0).
    if (gate)
        arrival = gate->position - gate->position.normalisedCopy() * GATE_INSET;
    else
        writeLog("Server: star system " + std::to_string(target.id) + " has no stargate of lane " +
                     std::to_string(lane.id) + ", arriving at its centre",
                 "log.txt");
    StatisticsTracker* statistics = mGameData->getStatistics();
    for (MovableSpaceUnit* unit : convoy) {
        // Asked anew for each unit, so the members of a convoy need not share one place.
        const Ogre::Vector3 place = target.findFreePosition(arrival);
        unit->setPosition(place);
        unit->destination = place;
        unit->stopping = false;
        unit->locationType = LOCATION_STARSYSTEM;
        unit->locationID = target.id;
        // A unit whose faction is not found still arrives; just the exploration record is left
        // out. The insert reports whether the system was new, so a second visit does not raise the
        // statistic.
        if (Faction* owner = mGameData->getFaction(unit->factionID)) {
            // The explored systems are the ones the faction knows (message 171 sends them).
            if (owner->exploredStarsystems.insert(target.id).second && statistics)
                statistics->updateStatExploredStarsystems(owner->id);
        }
        arrived.push_back(unit);
    }
}

// Continues a jump that leads over several lanes. The caller must have checked that the front
// command is a jump, since the queue is read without a test. The finished order is removed and a
// Spaceship gets a new one towards the same gate id; another kind of unit just loses the order.
// The result is true in both cases, so the shortened route is sent as well.
bool Server::reorderJump(SpaceUnit& unit)
{
    // Read before removeFirstCommand discards the command that holds it.
    const int32_t gateId = unit.getCommands().front().targetID;
    // Stays null when the system reached has no gate of that id, and is handed on as null.
    Stargate* gate = nullptr;
    if (Starsystem* system = mGameData->getGalaxy()->getStarsystem(unit.locationID))
        for (Stargate* candidate : system->stargates)
            if (candidate && candidate->id == gateId) {
                gate = candidate;
                break;
            }
    unit.removeFirstCommand();
    if (auto* ship = dynamic_cast<Spaceship*>(&unit))
        SpaceshipControl::SetMoveCommand(*this, *mGameData, -1, {ship}, UNITCOMMAND_JUMP, Ogre::Vector3::ZERO, gate,
                                         true);
    return true;
}

// Rebuilds the list of each faction from nothing, so systems it has left drop out. A system is
// listed once, in the galaxy's order, when the faction has a spaceship there or owns one of its
// planets.
void Server::updateSettlements()
{
    for (const auto& entry : mGameData->getFactions()) {
        Faction* faction = entry.second;
        if (!faction)
            continue;
        faction->settlements.clear();
        for (const Starsystem* system : mGameData->getGalaxy()->getStarsystems())
            if (system && (hasShipsInStarsystem(*faction, system->id) || system->hasPlanetOfFaction(faction->id)))
                faction->settlements.push_back(system->id);
        if (mNetwork)
            mNetwork->sendSettlementStatus(*faction);
    }
}

// ---- the end of a round -----------------------------------------------------------------------------------

DeepSpaceConstructionTracker& Server::getStructureTracker()
{
    // Created on first use. The callback looks at mNetwork when it runs and not when it is
    // created, so a front end that comes or goes later is respected.
    if (!mStructureTracker)
        mStructureTracker = std::make_shared<DeepSpaceConstructionTracker>(
            mGameData, [this](const DeepSpaceStructure& structure) {
                if (mNetwork)
                    mNetwork->sendStructureProgress(structure);
            });
    // Repeated on each call, so a tracker created for one match follows mGameData to the next.
    mStructureTracker->setGameData(mGameData);
    return *mStructureTracker;
}

// Ends the round in a fixed order: units act, running structures advance, builders become
// structures, then come economy, research, planets and diplomacy. The clients are told after that,
// so they receive the final state of the round.
void Server::endRound()
{
    if (!mGameData)
        return;
    // A unit's round end may remove units (a miner's asteroid): walk a copy.
    const GameData::UnitMap units = mGameData->getSpaceUnits();
    std::vector<int32_t> builders;
    for (const auto& entry : units) {
        // An earlier activation may have destroyed this unit and left a dangling pointer in the
        // copy, so the id is looked up in the match before the pointer is used.
        if (!entry.second || !mGameData->getSpaceUnit(entry.first))
            continue;
        entry.second->activate();
        // Read after activate, so the command counts as the activation left it. Ids are collected
        // and not pointers, because a builder may be gone before convertBuilders runs.
        const int32_t command = firstCommandType(*entry.second);
        if (command == UNITCOMMAND_BUILD_STRUCTURE || command == UNITCOMMAND_BUILD_MININGSTATION)
            builders.push_back(entry.first);
    }
    // Comes before convertBuilders, so a structure started this round is not advanced until the
    // next one.
    getStructureTracker().advance();
    convertBuilders(builders);
    if (mEconomyService)
        mEconomyService->endRoundEconomy();
    if (mResearchService)
        mResearchService->processResearch();
    advancePlanets();
    if (mDiplomacyManager)
        mDiplomacyManager->resolveRequests();
    sendRoundEndState();
    // With notify false, units that have dropped out of sight are also forgotten and reported.
    sendUnitVisibility(mGameData->getSpaceUnits(), false);
    // The round is counted before sendStatistics, which ends by resetting the manager's records.
    if (StatisticsTracker* statistics = mGameData->getStatistics())
        statistics->updateStatPlayedRounds();
    sendStatistics();
    // Saved last, so the file holds the match after all the changes above.
    writeAutosave();
}

// Puts a structure in the place of each builder. A builder that still exists is used up in every
// case, including when no layout is found or the match does not take the structure.
void Server::convertBuilders(const std::vector<int32_t>& builderIds)
{
    for (int32_t builderId : builderIds) {
        SpaceUnit* builder = mGameData->getSpaceUnit(builderId);
        if (!builder)
            continue;
        // Stays null for a builder that is not a Spaceship, which then ends in the log message
        // below.
        const SpaceshipLayout* layout = nullptr;
        if (auto* ship = dynamic_cast<Spaceship*>(builder)) {
            // The layout the ship carries comes first; the name in its component is looked up only
            // when it carries none.
            layout = ship->getDeepSpaceStructureLayout();
            const DeepSpaceStructureComponent* component =
                ship->getLayout() ? ship->getLayout()->findDeepSpaceStructureComponent() : nullptr;
            const Faction* owner = mGameData->getFaction(builder->factionID);
            if (!layout && component && owner)
                layout = owner->findLayoutByName(component->structureLayoutName);
            // The structure is built only from a layout the faction may build, however the ship came by it;
            // in place of a refused one, the faction's own layout of the name the component gives.
            std::string reason;
            if (layout && owner && !LayoutSaveCheck::isCarriedLayoutAllowed(*layout, *owner, reason)) {
                writeLog("Server: builder " + std::to_string(builderId) + " carries a structure layout refused: " +
                             reason,
                         "log.txt");
                // The replacement may be null as well, and then nothing is built.
                layout = component ? owner->findLayoutByName(component->structureLayoutName) : nullptr;
            }
        }
        if (layout) {
            auto* structure = new DeepSpaceStructure(SpaceUnitIDManager::nextID(), builder->factionID,
                                                     builder->locationID, builder->position, layout, 0.0f);
            // Set before the structure is added, so the match receives it with a complete
            // location; a builder on a lane leaves its structure on that lane.
            structure->locationType = builder->locationType;
            // Kept aside because the tracker works with the id. The structure is deleted here only
            // when addSpaceUnit refuses it.
            const int32_t structureId = structure->id;
            if (mGameData->addSpaceUnit(structure, true))
                getStructureTracker().track(structureId);
            else
                delete structure;
        } else {
            writeLog("Server: builder " + std::to_string(builderId) + " has no structure layout; nothing is built",
                     "log.txt");
        }
        // Removed at the end, because the structure takes its faction, location and position from
        // the builder.
        mGameData->removeAndDestroySpaceUnit(builderId, true);
    }
}

// Works in three passes over the whole match: planets advance by a round, construction is
// processed, then the planets are recalculated. The last pass is separate so that its figures
// include what construction has changed on a planet.
void Server::advancePlanets()
{
    for (const auto& entry : mGameData->getFactions())
        if (entry.second)
            for (Planet* planet : entry.second->getPlanets())
                if (planet && planet->getDynamics())
                    planet->getDynamics()->updateRound(entry.second);
    if (mConstructionManager)
        mConstructionManager->processRound();
    StatisticsTracker* statistics = mGameData->getStatistics();
    for (const auto& entry : mGameData->getFactions()) {
        if (!entry.second)
            continue;
        // The sum needs 64 bits: three planets of 1,000,000,000 make 3,000,000,000, more than a
        // signed 32-bit number holds.
        int64_t population = 0;
        for (Planet* planet : entry.second->getPlanets())
            if (planet && planet->getDynamics()) {
                // Must come before getPopulation, or the sum would miss the effects of this
                // round's construction.
                planet->getDynamics()->recalculate(entry.second);
                population += planet->getDynamics()->getPopulation();
            }
        if (statistics)
            statistics->updateStatMaxEmpirePopulation(entry.first, population);
    }
}

// Sends the planets first, then a record for each faction that has at least one player; factions
// without players are left out.
void Server::sendRoundEndState()
{
    if (!mNetwork)
        return;
    mNetwork->sendRoundEndPlanets(*mGameData);
    for (const auto& entry : mGameData->getFactions())
        if (entry.second && countPlayersOfFaction(entry.first) > 0)
            mNetwork->sendRoundEndFaction(*entry.second);
}

// Builds the path from whichever names exist. Campaign "alpha" with scenario "null" gives
// missions\alpha\autosave.xml, and "null" for both gives the skirmish file. An empty result means
// that no save is to be written.
std::string Server::autosaveName(const std::string& campaign, const std::string& scenario)
{
    const bool hasCampaign = campaign != NO_NAME;
    const bool hasScenario = scenario != NO_NAME;
    // Both names are checked before a path is put together, and one bad name refuses the save even
    // if the other is fine. The "null" marker skips the check because it never enters the path.
    if ((hasCampaign && !isPlainFolderName(campaign)) || (hasScenario && !isPlainFolderName(scenario))) {
        writeLog("Server: autosave skipped, campaign \"" + campaign + "\" or scenario \"" + scenario +
                     "\" is no plain folder name",
                 "log.txt");
        return std::string();
    }
    if (hasCampaign && hasScenario)
        return "missions\\" + campaign + "\\" + scenario + "\\autosave.xml";
    if (hasCampaign)
        return "missions\\" + campaign + "\\autosave.xml";
    if (hasScenario)
        return "missions\\" + scenario + "\\autosave.xml";
    return "skirmish\\autosave.xml";
}

void Server::writeAutosave()
{
    const MissionManager* missions = MissionManager::getSingleton();
    // A missing campaign is turned into the marker that autosaveName understands.
    const std::string campaign = missions->currentCampaign ? missions->currentCampaign->id : NO_NAME;
    const std::string name = autosaveName(campaign, missions->getCurrentMissionName());
    if (!name.empty())
        writeSaveGame(mGameData, name);
}

// ---- visibility -------------------------------------------------------------------------------------------

void Server::sendUnitVisibility(const std::map<int32_t, SpaceUnit*>& units, bool notify)
{
    if (!mGameData)
        return;
    // The sight table answers with indexes into this list, so its order must not change while the
    // table is in use.
    std::vector<SpaceUnit*> list;
    list.reserve(units.size());
    for (const auto& entry : units)
        if (entry.second)
            list.push_back(entry.second);
    const SightTable sight(*mGameData, list);

    // Skips the walk over all sightings when nobody has subscribed to them.
    if (mUnitVisibilitySource.getReceiverCount() > 0)
        for (const auto& sighting : sight.getObservers()) {
            GameMessage pair(MSG_PAIR_NOTIFICATION, sighting.first.second, sighting.second);
            mUnitVisibilitySource.broadcast(pair, 1);
        }

    // Before this phase units are not sent one by one, but memberships and visibility records are
    // still brought up to date.
    const bool announce = mNetwork && mPhase >= PHASE_INIT_FINISH;
    // After a call with notify the set holds just the faction and unit pairs sent by that call; a
    // call without it leaves the set alone.
    if (notify)
        mSentOnArrival.clear();
    for (const auto& entry : mGameData->getFactions()) {
        Faction* faction = entry.second;
        if (!faction)
            continue;
        const std::vector<size_t> seen = sight.seenBy(faction->id);
        std::vector<UnitVisibilityRecord> records;
        // With notify set the call only adds sightings: a unit missing from the given ones keeps
        // its membership.
        if (!notify) {
            std::set<int32_t> seenIds;
            for (size_t index : seen)
                seenIds.insert(list[index]->id);
            // Collected first, because setSpaceUnitMembership changes the table being walked here.
            std::vector<int32_t> lost;
            for (const auto& known : faction->spaceUnitMembership)
                if (known.second != 0 && seenIds.count(known.first) == 0)
                    lost.push_back(known.first);
            for (int32_t unitId : lost) {
                const SpaceUnit* unit = mGameData->getSpaceUnit(unitId);
                // Own and allied units stay known; a unit that is gone is simply forgotten.
                if (unit && (unit->factionID == faction->id ||
                             mGameData->getDiplomacyStatus(faction->id, unit->factionID) == ALLIANCE))
                    continue;
                // A loss carries -1 where a sighting names its observer, and false where a
                // sighting has true. A unit that no longer exists gets no record.
                if (unit && isShipKind(unit->unitType))
                    records.push_back({unitId, -1, false});
                faction->setSpaceUnitMembership(unitId, 0);
            }
        }
        for (size_t index : seen) {
            SpaceUnit& unit = *list[index];
            // A known unit is not sent again, so repeated calls stay quiet about it until it is
            // lost and seen anew.
            if (faction->knowsSpaceUnit(unit.id))
                continue;
            if (isShipKind(unit.unitType)) {
                records.push_back({unit.id, sight.observerOf(faction->id, unit.id), true});
                if (announce) {
                    mNetwork->sendSpaceUnit(faction->id, unit);
                    if (notify)
                        mSentOnArrival.insert({faction->id, unit.id});
                }
            }
            // Set for every kind of unit, including those that are not sent, because the next call
            // compares against this table.
            faction->setSpaceUnitMembership(unit.id, 1);
        }
        // Follows the sendSpaceUnit calls above, so a client is given a unit before the record
        // that reports it in sight.
        if (mNetwork)
            mNetwork->sendUnitVisibility(faction->id, records);
    }
}

// ---- statistics -------------------------------------------------------------------------------------------

void Server::sendStatistics()
{
    if (!mNetwork || !mGameData)
        return;
    StatisticsManager* statistics = StatisticsManager::getSingleton();
    // First each human player gets the record of their own faction, if there is one; AI players
    // are passed over.
    for (SessionPlayer* player : getPlayers()) {
        if (!player || player->mIsAI != 0)
            continue;
        if (const FactionStatistics* record =
                statistics->getFactionStatistics(getFactionOfClient(player->mClientId), false))
            mNetwork->sendStatistics(player->mClientId, *record);
    }
    std::vector<SessionPlayer*> players;
    for (const auto& entry : mGameData->getFactions()) {
        Faction* faction = entry.second;
        if (!faction)
            continue;
        getPlayersOfFaction(faction->id, players);
        // The groups in key order, so every client reads them alike.
        std::map<int32_t, const std::map<int32_t, std::shared_ptr<FactionStatistics>>*> groups;
        // These pointers lead into the faction's own table, so it must stay unchanged until the
        // sends below are done; that is why it is cleared after the player loop.
        for (const auto& group : faction->battleStatistics)
            groups[group.first] = &group.second;
        for (const SessionPlayer* player : players) {
            // A faction without a statistics record skips its battle reports too.
            if (!player || player->mIsAI != 0 || !faction->statistics)
                continue;
            mNetwork->sendFactionStatistics(player->mClientId, *faction->statistics);
            for (const auto& group : groups)
                for (const auto& record : *group.second)
                    if (record.second)
                        mNetwork->sendStatisticsReport(player->mClientId, group.first, record.first,
                                                       *record.second);
        }
        // The records are the manager's: the table only lets go of them.
        faction->clearBattleStatistics(false);
    }
    // Comes last, because the records sent above are the manager's own and an earlier reset could
    // change what the clients receive.
    statistics->resetAll();
}
