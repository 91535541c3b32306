/*
 * Collects units of one faction, groups the ships among them by star system and sends each group
 * to the marker. A group already in the marker's system gets a single move; any other gets a chain
 * of jumps along a searched route, closed by a queued move. Validation also prepares execution,
 * since it turns the star-system alias into the id that execution reads. Orders leave as messages
 * to the client's receiver, which is attached only during the call, or through the server's
 * mission services.
 */
#include "missions/instructions/InstructionMoveUnits.h"

#include <memory>

#include <iterator>
#include <map>

#include "core/Logging.h"
#include "core/Utilities.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Marker.h"
#include "gamedata/RouteFinder.h"
#include "gamedata/Stargate.h"
#include "gamedata/Starlane.h"
#include "gamedata/Starsystem.h"
#include "gamedata/UnitCommandType.h"
#include "missions/LabelValues.h"
#include "missions/MissionHost.h"
#include "missions/MissionMatch.h"
#include "missions/MissionServerServices.h"
#include "ships/MoveUnitsMessage.h"
#include "ships/Spaceship.h"
#include "missions/ParameterTable.h"

namespace {

// unitAlias and unitAliases fill the same list, so a node may use either or both.
const std::vector<ParameterKey<InstructionMoveUnits>> kKeys = {
    {"factionID", [](InstructionMoveUnits& i, const std::string& v) { i.factionID = readInt(v); }},
    {"starsystemID", [](InstructionMoveUnits& i, const std::string& v) { i.starsystemID = readInt(v); }},
    {"starsystemAlias", [](InstructionMoveUnits& i, const std::string& v) { i.starsystemAlias = readAlias(v); }},
    {"unitIDs", [](InstructionMoveUnits& i, const std::string& v) { appendIntList(v, i.unitIDs); }},
    {"unitAliases", [](InstructionMoveUnits& i, const std::string& v) { appendAliasList(v, i.unitAliases); }},
    {"unitAlias", [](InstructionMoveUnits& i, const std::string& v) { appendAliasList(v, i.unitAliases); }},
    {"targetMarkerAlias", [](InstructionMoveUnits& i, const std::string& v) { i.targetMarkerAlias = readAlias(v); }},
};

} // namespace

InstructionMoveUnits::InstructionMoveUnits() = default;

InstructionMoveUnits::~InstructionMoveUnits() = default;

Instruction* InstructionMoveUnits::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionMoveUnits>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: MoveUnits unknown parameter: "))
        return nullptr;
    return instruction.release();
}

namespace {

// Shared by validation and execution; the first faction is the one that is kept.
std::string differentFactions(int32_t first, int32_t other)
{
    return "InstructionMoveUnits uses different factions: " + intToString(first) + ", " + intToString(other) +
           ", can only use one, using:" + intToString(first);
}

// The stargate of `from` whose lane leads to `to`; null when there is none.
const Stargate* gateTowards(const Starsystem& from, int32_t to)
{
    // The first lane that joins the two systems decides. From system 3 towards 7, a lane between 3
    // and 7 matches because its other end seen from 3 is 7.
    for (const auto& entry : from.starlanes)
        if (entry.second && entry.second->otherEnd(from.id) == to)
            return from.findStargateByStarlane(entry.second->id);
    return nullptr;
}

} // namespace

bool InstructionMoveUnits::validate(GameData* gameData)
{
    if (!gameData)
        return true;
    bool result = true;
    // A local copy, because a faction derived from a unit must not end up in factionID: execution
    // takes a factionID of 0 or more as the request to add that faction's own units too.
    int32_t faction = factionID;
    auto check = [&](const SpaceUnit* unit) {
        if (!unit)
            return;
        // Without a given faction the first unit found sets it. Units of factions 2, 2 and 5
        // settle on 2, and the third is logged and fails the check.
        if (faction == -1) {
            faction = unit->factionID;
        } else if (unit->factionID != faction) {
            logMission("ERROR: " + differentFactions(faction, unit->factionID));
            result = false;
        }
    };
    for (const std::wstring& alias : unitAliases)
        check(gameData->findSpaceUnitByAlias(alias));
    for (int32_t id : unitIDs)
        check(findMissionUnit(gameData, id));
    if (starsystemID != -1 && !findMissionStarsystem(gameData, starsystemID)) {
        logMission("ERROR: InstructionMoveUnits uses unknown starsystemID: " + intToString(starsystemID));
        result = false;
    }
    if (!starsystemAlias.empty()) {
        if (const Starsystem* system = findMissionStarsystemByAlias(gameData, starsystemAlias)) {
            // Changes the instruction itself and replaces an id given beside the alias. Execution
            // never reads the alias, so it takes effect only if validation has run before.
            starsystemID = system->id;
        } else {
            logMission("ERROR: InstructionMoveUnits uses unknown starsystemAlias: " + wideToUtf8(starsystemAlias));
            result = false;
        }
    }
    return result;
}

void InstructionMoveUnits::execute()
{
    GameData* data = missionServerData();
    GalaxyData* galaxy = data ? data->getGalaxy() : nullptr;
    const Marker* marker = galaxy ? galaxy->findMarkerByAlias(targetMarkerAlias) : nullptr;
    // Missing data, a missing galaxy and an unknown alias all end here, so data and galaxy are not
    // null from this point on.
    if (!marker)
        return;
    const Ogre::Vector3 target(marker->x, marker->y, marker->z);

    // The units, of one faction.
    std::vector<SpaceUnit*> units;
    int32_t faction = factionID;
    auto collect = [&](SpaceUnit* unit, const std::string& missing) {
        if (!unit) {
            logMission(missing);
            return;
        }
        if (faction == -1)
            faction = unit->factionID;
        if (unit->factionID == faction)
            units.push_back(unit);
        else
            logMission(differentFactions(faction, unit->factionID));
    };
    for (const std::wstring& alias : unitAliases)
        collect(findMissionUnitByAlias(data, alias),
                "ERROR: InstructionMoveUnits uses unknown SpaceUnitAlias: " + wideToUtf8(alias));
    for (int32_t id : unitIDs)
        collect(findMissionUnit(data, id), "ERROR: InstructionMoveUnits uses unknown SpaceUnitID: " + intToString(id));
    if (factionID >= 0)
        if (const Faction* own = data->getFaction(factionID)) {
            Faction::UnitMap more;
            // The query by star system is not restricted to ships; the grouping below drops
            // whatever is not one.
            if (starsystemID == -1)
                own->getSpaceUnits(more, SPACEUNIT_SPACESHIP);
            else
                own->getSpaceUnitsInStarsystem(starsystemID, more);
            for (const auto& entry : more)
                if (entry.second)
                    units.push_back(entry.second);
        }
    const Faction* record = data->getFaction(faction);

    // Ships in star systems, by star system; structures, planets and ships on lanes take no part.
    std::map<int32_t, std::vector<Spaceship*>> groups;
    // The location id is a star-system id only for this location type. Each group shares one
    // starting system, so one route serves all its ships.
    for (SpaceUnit* unit : units)
        if (unit->unitType == SPACEUNIT_SPACESHIP && unit->locationType == LOCATION_STARSYSTEM)
            if (auto* ship = dynamic_cast<Spaceship*>(unit))
                groups[ship->locationID].push_back(ship);

    // The local faction's orders take the player's road; the client's connection sends only those.
    MissionHost* host = MissionHost::get();
    MessageReceiver* client = host ? host->getUnitCommandReceiver() : nullptr;
    MissionServerServices* services = MissionServerServices::get();
    const bool local = faction == missionLocalFactionId();
    // Paired with the removal at the end under the same condition. The loop between them skips
    // groups with continue only; a return there would leave the client attached.
    if (local && client)
        addReceiver(client, false);
    auto send = [&](MoveUnitsMessage& order) {
        if (local)
            sendMessage(order, *this);
        else if (services)
            services->moveUnitsForFaction(order, faction);
    };
    for (auto& group : groups) {
        // One message serves the whole group: the unit ids are filled in once, and later sends
        // change only the command, the target and the queued flag.
        MoveUnitsMessage order =
            MoveUnitsMessage::createToPosition(missionClientId(), false, -1, UNITCOMMAND_MOVE, target, -1, -1, false);
        for (Spaceship* ship : group.second) {
            ship->destination = target;
            ship->stopping = false;
            order.unitIds.push_back(ship->id);
        }
        if (marker->starsystemID == group.first) {
            send(order);
            continue;
        }
        Starsystem* goal = galaxy->getStarsystem(marker->starsystemID);
        if (!goal) {
            logMission("ERROR: InstructionMoveUnits: unknown Starsystem " + intToString(marker->starsystemID));
            continue;
        }
        // The faction record is needed only from here on, so ships already in the marker's system
        // move without it.
        if (!record || !Faction::canUseAnyStarlane(*goal, *record)) {
            const std::string name = goal->aliasName.empty() ? intToString(goal->id) : wideToUtf8(goal->aliasName);
            writeLog("unknown way to Starsystem " + name + " for faction" + intToString(faction), "log.txt");
            continue;
        }
        // A route of our own: the shared one is the route the galaxy map shows the player.
        RouteFinder::SystemList route;
        if (Starsystem* start = galaxy->getStarsystem(group.first))
            RouteFinder::getSingleton()->search(galaxy, record, start, goal, route);
        bool sent = false;
        // Each jump needs a following system, so the last entry gives none. A route 4, 7, 9 yields
        // the gate in 4 towards 7 and the gate in 7 towards 9; an empty route yields nothing.
        for (auto it = route.begin(); it != route.end() && std::next(it) != route.end(); ++it) {
            const Stargate* gate = gateTowards(**it, (*std::next(it))->id);
            if (!gate) {
                writeLog("couldn't find stargate", "log.txt");
                continue;
            }
            order.commandKind = UNITCOMMAND_JUMP;
            order.targetId = gate->id;
            order.targetPosition = gate->position;
            // False for the first jump sent and true for those after it, so the later jumps line
            // up behind the first.
            order.queued = sent;
            send(order);
            sent = true;
        }
        // Without any jump the move is withheld, since the target position belongs to the marker's
        // system and the ships are in another one.
        if (!sent)
            continue;
        // The message still carries the last gate, so command, position and target id all have to
        // be set back.
        order.commandKind = UNITCOMMAND_MOVE;
        order.targetPosition = target;
        order.targetId = -1;
        order.queued = true;
        send(order);
    }
    if (local && client)
        removeReceiver(client);
}
