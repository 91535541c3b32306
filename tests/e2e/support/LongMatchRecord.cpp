/*
 * Builds a match's history by comparing what the server shows now with what it showed before.
 * recordFrame gathers what can come and go within a round, system changes and battles; recordRound
 * then moves the change counts into the new round's entry, so an arrival during round 3 appears
 * under round 4. Maps keyed by unit id carry the last known owner, queue and star system between
 * calls. Rounds must be recorded in order from 1, because entries are appended and looked up by
 * round - 1.
 */
#include "e2e/support/LongMatchRecord.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "ai/AIAgent.h"
#include "ai/AISystem.h"
#include "gamedata/Faction.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Technology.h"
#include "gamedata/UnitCommandType.h"
#include "network/BattleRecord.h"
#include "network/Server.h"
#include "network/VictoryMonitor.h"
#include "statistics/BattleLogData.h"

namespace {
// Accepts null, so callers can pass a map entry's unit unchecked.
bool isLivingShip(const SpaceUnit* unit)
{
    return unit && unit->unitType == SPACEUNIT_SPACESHIP && !unit->destroyed && !unit->isDead();
}
} // namespace

LongMatchRecord::LongMatchRecord(Server& server, std::vector<int32_t> computers)
    : server(server), factions(std::move(computers))
{
}

void LongMatchRecord::recordRound(int round)
{
    currentRound = round;
    // Battle ids are matched within one phase only: if the next phase used an id again, its battle
    // would otherwise be merged into the old entry. The battles already in fights stay.
    phaseBattles.clear();
    GameData& match = *server.getGameData();
    std::map<int32_t, FactionRound> now;
    for (int32_t id : factions) {
        // Creates the entry even when the match no longer has the faction, leaving its counts at
        // zero. The keys of this map also serve below as the test for whether a unit belongs to a
        // recorded faction.
        FactionRound& entry = now[id];
        const Faction* faction = match.getFaction(id);
        if (!faction)
            continue;
        entry.planets = static_cast<int>(faction->getPlanets().size());
        entry.researching = faction->actualResearch != nullptr;
        std::vector<Technology*> open;
        faction->getResearchableTechnologies(open);
        entry.researchable = static_cast<int>(open.size());
        entry.technologies = static_cast<int>(faction->technologies.size());
    }

    int free = 0;
    for (const auto& unitEntry : match.getSpaceUnits()) {
        const SpaceUnit* unit = unitEntry.second;
        if (!unit)
            continue;
        if (unit->unitType == SPACEUNIT_PLANET) {
            free += unit->factionID == -1 ? 1 : 0;
            const auto before = planetOwners.find(unit->id);
            // A planet not seen before counts as unowned. Later, a change from -1 to 5 adds to
            // faction 5's founded, and a change from 2 to 5 adds to its taken; faction 2's loss
            // shows only in its planets count.
            const int32_t had = before != planetOwners.end() ? before->second : -1;
            // The first round only learns the owners: the homes are not founded.
            if (round > 1 && unit->factionID != had && now.count(unit->factionID))
                ++(had == -1 ? now[unit->factionID].founded : now[unit->factionID].taken);
            planetOwners[unit->id] = unit->factionID;
            continue;
        }
        if (!isLivingShip(unit) || !now.count(unit->factionID))
            continue;
        FactionRound& entry = now[unit->factionID];
        ++entry.livingShips;
        // Must run before the ships[] access below, which inserts the id and would make every ship
        // look already known.
        if (round > 1 && !ships.count(unit->id))
            ++built[unit->factionID];
        ShipState& state = ships[unit->id];
        const std::string queue = unit->getCommands().empty() ? std::string() : describeQueue(*unit);
        // A new or changed queue restarts the hold at this round, and an empty one ends it with 0.
        // An unchanged queue keeps its first round.
        if (queue.empty() || queue != state.queue)
            state.heldSince = queue.empty() ? 0 : round;
        state.queue = queue;
        if (state.heldSince > 0) {
            HeldQueue& hold = holds[unit->id];
            // Both end rounds count: a queue first seen in round 4 and still the same in round 6
            // has been held for 6 - 4 + 1 = 3 rounds. On a tie the earlier hold stays.
            const int held = round - state.heldSince + 1;
            if (held > hold.rounds)
                hold = HeldQueue{unit->id, unit->factionID, held, round, queue};
        }
    }
    for (auto& entry : now) {
        // The two counters differ: changes is cleared below and covers one round, while built is
        // never cleared and so is a running total.
        entry.second.shipsChangedSystem = changes[entry.first];
        entry.second.shipsBuilt = built[entry.first];
    }
    changes.clear();
    unowned.push_back(free);
    // Has to fill in the plans before the map is moved into history.
    countPlans(now);
    history.push_back(std::move(now));
}

void LongMatchRecord::countPlans(std::map<int32_t, FactionRound>& round) const
{
    if (!AISystem::exists())
        return;
    AISystem* system = AISystem::getInstance();
    for (int i = 0; i < system->getAgentCount(); ++i) {
        AIAgent* agent = system->getAgent(i);
        if (!agent || !round.count(agent->getFactionId()))
            continue;
        FactionRound& entry = round[agent->getFactionId()];
        AIPlanPool& pool = agent->getPlanPool();
        for (int slot = 0; slot < pool.getSlotCount(); ++slot) {
            const int goal = pool.getSlot(slot).getPlan().goalIndex();
            // The goal is used as an index into plansByGoal, so a value outside the range must not
            // get through.
            if (goal >= 0 && goal < AI_GOAL_COUNT)
                ++entry.plansByGoal[goal];
        }
    }
}

void LongMatchRecord::recordFrame()
{
    // Every frame: a ship may arrive and leave again within one round.
    for (const auto& unitEntry : server.getGameData()->getSpaceUnits()) {
        const SpaceUnit* unit = unitEntry.second;
        if (!isLivingShip(unit) || unit->locationType != LOCATION_STARSYSTEM)
            continue;
        // On a lane a ship keeps the system it left; it has changed system when it stands in another one.
        const auto known = shipSystems.emplace(unit->id, unit->locationID);
        // At first sight emplace stores the current system, so the comparison matches and a ship's
        // starting place is no arrival. After that emplace leaves the old value, which a new
        // system then replaces.
        if (known.first->second == unit->locationID)
            continue;
        known.first->second = unit->locationID;
        if (std::find(factions.begin(), factions.end(), unit->factionID) != factions.end())
            ++changes[unit->factionID];
    }
    for (const auto& entry : server.getBattles()) {
        const BattleRecord* battle = entry.second;
        if (!battle)
            continue;
        auto known = phaseBattles.find(entry.first);
        if (known == phaseBattles.end()) {
            Battle fight;
            fight.round = currentRound;
            fight.starsystem = battle->starsystemId;
            fight.factions = battle->factions;
            std::map<int32_t, std::map<int, int>> kinds;
            GameData::UnitMap present;
            server.getGameData()->getSpaceUnitsInStarsystem(present, battle->starsystemId);
            for (const auto& unit : present)
                if (unit.second && unit.second->factionID >= 0)
                    ++kinds[unit.second->factionID][unit.second->unitType];
            for (const auto& faction : kinds) {
                fight.present += " faction " + std::to_string(faction.first) + ":";
                for (const auto& kind : faction.second)
                    fight.present += " " + std::to_string(kind.second) + " of kind " + std::to_string(kind.first);
            }
            fights.push_back(fight);
            // Keeps an index rather than a pointer, since a later push_back may move the elements
            // of fights.
            known = phaseBattles.emplace(entry.first, fights.size() - 1).first;
        }
        Battle& fight = fights[known->second];
        // Readings are merged by maximum, so a lower value in a later frame cannot shrink what was
        // seen.
        fight.elapsed = std::max(fight.elapsed, battle->elapsed);
        if (battle->log) {
            fight.hits = std::max(fight.hits, battle->log->hits.size());
            fight.shots = std::max(fight.shots, battle->log->shots.size());
        }
        fight.running = fight.running || battle->state == BattleRecord::STATE_RUNNING;
    }
}

int LongMatchRecord::unownedPlanetsAt(int round) const
{
    return round >= 1 && round <= static_cast<int>(unowned.size()) ? unowned[round - 1] : 0;
}

float LongMatchRecord::combatTurnSeconds() const
{
    const GameCreationParameters* parameters = server.getGameCreationParameters();
    return parameters ? static_cast<float>(parameters->gameSettings.combatTurnLength) : 0.0f;
}

int32_t LongMatchRecord::winner() const
{
    const VictoryMonitor* monitor = server.getVictoryMonitor();
    if (!monitor)
        return -1;
    const GameData& match = *server.getGameData();
    // Being decided is not enough to win: a decided faction that is gone or owns no planet is
    // passed over.
    for (int32_t id : monitor->getDecided()) {
        const Faction* faction = match.getFaction(id);
        if (faction && !faction->getPlanets().empty())
            return id;
    }
    return -1;
}

// Two queues count as the same when this text is equal, so order matters. Positions are rounded to
// whole units: a target moving from 12.1 to 12.4 still reads 12 and does not end a hold.
std::string LongMatchRecord::describeQueue(const SpaceUnit& ship)
{
    std::ostringstream text;
    for (const UnitCommand& command : ship.getCommands()) {
        text << " [" << unitCommandTypeToString(command.type);
        if (command.targetID != -1)
            text << " " << command.targetID;
        if (command.type == UNITCOMMAND_MOVE)
            text << " (" << std::lround(command.position.x) << "," << std::lround(command.position.y) << ","
                 << std::lround(command.position.z) << ")";
        if (command.extra != 0)
            text << " x" << command.extra;
        text << "]";
    }
    return text.str();
}

const char* LongMatchRecord::goalName(int goalIndex)
{
    // Indexed by goal number, so the order must follow the goal constants. A goal added without a
    // name here would leave a null pointer at the end.
    static const char* const names[AI_GOAL_COUNT] = {"Empty",   "ColonizePlanet",       "Explore",
                                                     "Attack",  "HarvestResources",     "CreateInfrastructure",
                                                     "Protect", "Reinforce",            "BuildColonizer"};
    return goalIndex >= 0 && goalIndex < AI_GOAL_COUNT ? names[goalIndex] : "?";
}
