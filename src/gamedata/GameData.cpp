/*
 * Keeps the state of one match consistent while factions, space units and diplomacy change. A new
 * match flows from the galaxy generator, which offers candidate home systems, through the creation
 * of factions to the alliances between team mates. The id map of space units is the main registry;
 * factions and the optionally held roster refer to the same units, so adding and removing must
 * update all of them. Queries scan that registry or walk the star systems of the galaxy, and an
 * installed observer is told about changes on request.
 */
#include "gamedata/GameData.h"

#include <algorithm>

#include "core/Logging.h"
#include "core/Utilities.h"
#include "gamedata/DiplomacyStatus.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/FleetSpawnObject.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GalaxyGenerator.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/GameDataObserver.h"
#include "statistics/StatisticsTracker.h"
#include "gamedata/PassiveBonusHolder.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starlane.h"
#include "gamedata/Starsystem.h"

namespace {
void logGameData(const std::string& message) { writeLog(message, "log.txt"); }

std::string unitText(const SpaceUnit* unit)
{
    return std::to_string(unit->id) + " " + spaceUnitTypeToString(unit->unitType);
}

// Shared by both starlane queries and by isSeenOnArrival, so a type added here changes all three.
bool isLaneTraveller(int32_t type)
{
    return type == SPACEUNIT_SPACESHIP || type == SPACEUNIT_STRUCTURE || type == SPACEUNIT_DEEPSPACESTRUCTURE;
}

bool isSeenOnArrival(int32_t type)
{
    return isLaneTraveller(type) || type == SPACEUNIT_SHIPWRECK;
}
} // namespace

GameData::GameData() : GameData(std::string()) {}

GameData::GameData(const std::string& name) : name(name)
{
    resetDiplomacy();
    statistics = new StatisticsTracker(this, true);
}

GameData::GameData(GameCreationParameters* parameters, const std::string& name, GalaxyGenerator* generator)
    : name(name)
{
    resetDiplomacy();
    statistics = new StatisticsTracker(this, false);
    // A constructor cannot return the outcome, so it is kept for isInitialised. After a refusal
    // the parameters are still held and can be fetched with releaseCreationParameters.
    initialised = initWithoutStream(parameters, generator);
}

// The observer is borrowed and the roster lists only point at units owned by spaceUnits, so
// neither is deleted here.
GameData::~GameData()
{
    delete galaxy;
    delete statistics;
    for (auto& entry : factions)
        delete entry.second;
    delete creationParameters;
    for (auto& entry : spaceUnits)
        delete entry.second;
}

// An installed observer is taken as the sign of the server's copy; the result is used as text in
// log lines.
const char* GameData::sideName() const { return observer ? "Server" : "Client"; }

void GameData::setGalaxy(GalaxyData* value)
{
    // Without this return, setting the galaxy already held would delete it and then store the dead
    // pointer.
    if (value == galaxy)
        return;
    delete galaxy;
    galaxy = value;
}

// ---- factions --------------------------------------------------------------------------------------

Faction* GameData::getFaction(int32_t id) const
{
    auto it = factions.find(id);
    return it == factions.end() ? nullptr : it->second;
}

bool GameData::addFaction(Faction* faction)
{
    if (!faction)
        return false;
    auto it = factions.find(faction->id);
    if (it != factions.end()) {
        if (it->second != faction)
            logGameData(name + " gamedata: faction " + std::to_string(faction->id) +
                        " refused, the id is already taken");
        // Adding the very same object again counts as success; only a different object under a
        // taken id is refused.
        return it->second == faction;
    }
    factions[faction->id] = faction;
    return true;
}

void GameData::removeFaction(int32_t id)
{
    auto it = factions.find(id);
    if (it == factions.end())
        return;
    // Pointers obtained earlier from getFaction are dead after this. The unit registry is not
    // touched here.
    delete it->second;
    factions.erase(it);
}

// Both the count in initWithoutStream and createFaction use this test, so they agree on which
// slots matter. Unforced, status 0 with player type 0 gives false, status 0 with player type 3
// gives true, and status -1 gives false for any player type.
bool GameData::slotMakesFaction(const FactionDefinition& definition, bool force)
{
    if (force)
        return true;
    if (definition.slotStatus == -1)
        return false;
    return !(definition.slotStatus == 0 && definition.playerType == 0);
}

Faction* GameData::createFaction(const FactionDefinition& definition, bool force)
{
    if (!slotMakesFaction(definition, force))
        return nullptr;
    Faction* faction = new Faction(definition, this);
    faction->passiveBonuses = new PassiveBonusHolder(faction);
    // Without creation parameters the settings pointer passed here is null.
    faction->resources = new Economy(faction, getGameSettings());
    // Copies the economy made just above, so the two lines cannot be swapped.
    faction->resources_on_round_start = new Economy(*faction->resources);
    // Ownership passes only on success, so a refused faction must be deleted here.
    if (!addFaction(faction)) {
        delete faction;
        return nullptr;
    }
    return faction;
}

// ---- new match -------------------------------------------------------------------------------------

bool GameData::initWithoutStream(GameCreationParameters* parameters, GalaxyGenerator* generator)
{
    // Passing the parameters already held must not delete them; any other pointer, null included,
    // replaces them.
    if (parameters != creationParameters) {
        delete creationParameters;
        creationParameters = parameters;
    }
    if (!creationParameters)
        return false;
    GalaxyGenerator standard;
    GalaxyGenerator& chosen = generator ? *generator : standard;
    std::vector<int32_t> candidates;
    // The generator fills candidates with the star system ids that pickHomeSystem later hands out.
    setGalaxy(chosen.generateFor(*this, creationParameters->galaxyCreationParameters, candidates));

    const auto& definitions = creationParameters->getFactionDefinitions();
    // Counting before creating anything lets a shortage be refused with no faction made: 8 wanted
    // slots and 6 candidates end here, though the new galaxy and the parameters stay held.
    size_t wanted = 0;
    for (const auto& entry : definitions)
        if (entry.second && slotMakesFaction(*entry.second, false))
            ++wanted;
    homeSystemRoom = candidates.size();
    // Picking from an empty candidate list would index past it: refuse the start instead.
    if (wanted > candidates.size()) {
        logGameData("not enough home systems for " + std::to_string(wanted) + " factions");
        return false;
    }
    for (const auto& entry : definitions) {
        Faction* faction = entry.second ? createFaction(*entry.second, false) : nullptr;
        if (!faction)
            continue;
        logGameData(name + " GameData init w/o stream: created faction " + std::to_string(faction->id));
        pickHomeSystem(faction, candidates);
    }
    // Runs after the loop because alliances are set between pairs of factions that must both
    // exist.
    allyTeamMates();
    return true;
}

GameCreationParameters* GameData::releaseCreationParameters()
{
    GameCreationParameters* parameters = creationParameters;
    // Clearing the member keeps the destructor from deleting what the caller now owns;
    // getGameSettings returns null from here on.
    creationParameters = nullptr;
    return parameters;
}

void GameData::pickHomeSystem(Faction* faction, std::vector<int32_t>& candidates)
{
    if (candidates.empty())
        return;
    const int count = static_cast<int>(candidates.size());
    const int index = count == 1 ? 0 : randomInt(0, count - 1);
    faction->setHomeSystemId(candidates[index]);
    // Removing the chosen entry keeps later factions from drawing it again. Later entries move
    // down by one, so an index is good for one pick only.
    candidates.erase(candidates.begin() + index);
}

// Each pair is met twice, as (0, 1) and (1, 0), which is harmless because the setter writes both
// directions. With teams 1, 1 and 2 for factions 0, 1 and 2, only 0 and 1 become allies.
void GameData::allyTeamMates()
{
    for (const auto& a : factions)
        for (const auto& b : factions)
            if (a.first != b.first && a.second->teamID == b.second->teamID)
                setDiplomacyStatus(a.first, b.first, DIPLOMACY_ALLIANCE);
}

// ---- space units -----------------------------------------------------------------------------------

bool GameData::addSpaceUnit(SpaceUnit* unit, bool notify)
{
    // On true the match owns the unit; on false nothing was stored and the caller still has it.
    // All refusals therefore come before the first change.
    if (!unit)
        return false;
    if (spaceUnits.count(unit->id)) {
        logGameData(name + " gamedata: !! Double ID ERROR for new unit " + std::to_string(unit->id) + "/" +
                    spaceUnitTypeToString(unit->unitType));
        return false;
    }
    logGameData(name + " gameData adding spaceunit: " + unitText(unit));
    Faction* faction = getFaction(unit->factionID);
    // A factionID of -1 marks a unit without a faction and is accepted; any other id must belong
    // to a known faction.
    if (unit->factionID != -1 && !faction) {
        logGameData("Space unit ignored. The faction in the spaceunit is not available in the gamedata");
        return false;
    }
    spaceUnits[unit->id] = unit;
    if (rosterHeld && unit->locationType == LOCATION_STARSYSTEM && unit->locationID == rosterStarsystem) {
        // Finds the first held unit whose id is not smaller, which keeps the roster ascending: id
        // 9 goes between 7 and 12.
        const auto at = std::lower_bound(roster.begin(), roster.end(), unit->id,
                                         [](const SpaceUnit* held, int32_t id) { return held->id < id; });
        roster.insert(at, unit);
        // Lists drawn from the old roster could lack the new unit, so they are dropped and
        // refilled on demand. Pointers from getRosterList are invalid afterwards.
        rosterLists.clear();
    }
    if (faction)
        faction->registerSpaceUnit(unit);
    // Comes last, so the observer finds the unit already in the registry, the roster and its
    // faction.
    if (notify && observer)
        notifyAdded(unit);
    return true;
}

void GameData::notifyAdded(SpaceUnit* unit)
{
    // Visibility is reported before the arrival itself. The unit is already registered, so the map
    // of its star system includes it.
    if (isSeenOnArrival(unit->unitType) && unit->locationType == LOCATION_STARSYSTEM) {
        UnitMap visible;
        getSpaceUnitsInStarsystem(visible, unit->locationID);
        observer->onUnitVisibility(visible);
    }
    observer->onSpaceUnitAdded(unit);
}

// Takes the unit out of the registry without deleting it; whoever calls this must hold the pointer
// and becomes responsible for it.
void GameData::removeSpaceUnit(int32_t id, bool notify)
{
    auto it = spaceUnits.find(id);
    if (it == spaceUnits.end())
        return;
    if (it->second)
        logGameData(std::string(sideName()) + " gameData removing spaceunit: " + unitText(it->second));
    // Every faction is asked, not just the one named by the unit's factionID.
    for (auto& entry : factions)
        entry.second->unregisterSpaceUnit(id);
    if (rosterHeld) {
        const SpaceUnit* leaving = it->second;
        // Must run before the registry entry is erased, since the pointer is read through its
        // iterator. The remaining units keep their ascending order.
        roster.erase(std::remove(roster.begin(), roster.end(), leaving), roster.end());
        rosterLists.clear();
    }
    spaceUnits.erase(it);
    // The flag is false because the unit object still exists; removeAndDestroySpaceUnit passes
    // true.
    if (notify && observer)
        observer->onSpaceUnitRemoved(id, false);
}

void GameData::removeAndDestroySpaceUnit(int32_t id, bool notify)
{
    SpaceUnit* unit = getSpaceUnit(id);
    if (!unit)
        return;
    logGameData(name + " gameData remove and destroy spaceunit: " + unitText(unit));
    // Removal reads the unit for its log line, so it has to precede the delete. Its own
    // notification is switched off, leaving the observer with a single one that says destroyed.
    removeSpaceUnit(id, false);
    delete unit;
    if (notify && observer)
        observer->onSpaceUnitRemoved(id, true);
}

void GameData::changeSpaceUnitFaction(int32_t id, int32_t newFactionID)
{
    SpaceUnit* unit = getSpaceUnit(id);
    if (!unit)
        return;
    const int32_t oldFactionID = unit->factionID;
    logGameData(std::string(sideName()) + " gameData changing spaceunit: " + unitText(unit) +
                ", FactionID: " + std::to_string(oldFactionID) + " -> " + std::to_string(newFactionID));
    if (oldFactionID != -1)
        if (Faction* old = getFaction(oldFactionID))
            old->unregisterSpaceUnit(id);
    // Set between leaving the old faction and joining the new one, so the new faction registers a
    // unit that already carries its id. If the new id is -1 or unknown, the unit keeps that id but
    // is registered with no faction.
    unit->factionID = newFactionID;
    if (Faction* faction = getFaction(newFactionID))
        faction->registerSpaceUnit(unit);
}

SpaceUnit* GameData::getSpaceUnit(int32_t id) const
{
    auto it = spaceUnits.find(id);
    return it == spaceUnits.end() ? nullptr : it->second;
}

// ---- queries ---------------------------------------------------------------------------------------

SpaceUnit* GameData::findSpaceUnitByAlias(const std::wstring& alias) const
{
    // An empty search would otherwise match the first unit that has no alias. Among units sharing
    // an alias, the lowest id wins.
    if (alias.empty())
        return nullptr;
    for (const auto& entry : spaceUnits)
        if (entry.second && entry.second->aliasName == alias)
            return entry.second;
    return nullptr;
}

void GameData::holdStarsystemRoster(int32_t starsystemID)
{
    roster.clear();
    rosterLists.clear();
    // The registry iterates in ascending id, so the roster comes out sorted, as the insertion in
    // addSpaceUnit requires. A roster held for another star system is replaced.
    for (const auto& entry : spaceUnits) {
        SpaceUnit* unit = entry.second;
        if (unit && unit->locationType == LOCATION_STARSYSTEM && unit->locationID == starsystemID)
            roster.push_back(unit);
    }
    rosterStarsystem = starsystemID;
    rosterHeld = true;
}

void GameData::releaseStarsystemRoster()
{
    rosterHeld = false;
    rosterStarsystem = -1;
    roster.clear();
    // Destroys the lists themselves, so pointers from getRosterList must not outlive the hold.
    rosterLists.clear();
}

std::vector<SpaceUnit*>* GameData::getRosterList(int32_t key, bool& fresh)
{
    fresh = false;
    if (!rosterHeld)
        return nullptr;
    const auto found = rosterLists.find(key);
    // A list that was filled and stayed empty also comes back with fresh false, so an asker with
    // no results does not search again. Making a list for another key leaves this pointer valid.
    if (found != rosterLists.end())
        return &found->second;
    fresh = true;
    return &rosterLists[key];
}

const std::vector<SpaceUnit*>* GameData::getStarsystemRoster(int32_t starsystemID) const
{
    return rosterHeld && rosterStarsystem == starsystemID ? &roster : nullptr;
}

void GameData::getSpaceUnitsInStarsystem(UnitMap& result, int32_t starsystemID) const
{
    // -1 stands for any unit type.
    getSpaceUnitsInStarsystemOfType(result, starsystemID, -1);
}

void GameData::getSpaceUnitsInStarsystemOfType(UnitMap& result, int32_t starsystemID, int32_t unitType) const
{
    result.clear();
    for (const auto& entry : spaceUnits) {
        const SpaceUnit* unit = entry.second;
        if (unit && unit->locationType == LOCATION_STARSYSTEM && unit->locationID == starsystemID &&
            (unitType == -1 || unit->unitType == unitType))
            result[entry.first] = entry.second;
    }
}

// Appends to result without emptying it, and covers all lanes at once.
void GameData::getSpaceUnitsOnStarlanes(std::list<SpaceUnit*>& result) const
{
    for (const auto& entry : spaceUnits)
        if (entry.second && entry.second->locationType == LOCATION_STARLANE &&
            isLaneTraveller(entry.second->unitType))
            result.push_back(entry.second);
}

void GameData::getSpaceUnitsOnStarlane(UnitMap& result, const Starlane* lane) const
{
    result.clear();
    if (!lane)
        return;
    for (const auto& entry : spaceUnits)
        if (entry.second && entry.second->locationType == LOCATION_STARLANE &&
            entry.second->locationID == lane->id && isLaneTraveller(entry.second->unitType))
            result[entry.first] = entry.second;
}

// Adds to result without emptying it; an unknown faction leaves it as it was. The search starts
// from the faction's own units instead of the whole registry.
void GameData::getFactionShipsInStarsystem(UnitMap& result, int32_t factionID, int32_t starsystemID) const
{
    Faction* faction = getFaction(factionID);
    if (!faction)
        return;
    UnitMap inSystem;
    faction->getSpaceUnitsInStarsystem(starsystemID, inSystem);
    for (const auto& entry : inSystem)
        if (entry.second->unitType == SPACEUNIT_SPACESHIP)
            result[entry.first] = entry.second;
}

const GameSettings* GameData::getGameSettings() const
{
    // Points into the creation parameters, so it must not be kept once they are replaced or
    // released.
    return creationParameters ? &creationParameters->gameSettings : nullptr;
}

// ---- fleet spawn points and markers ----------------------------------------------------------------

std::vector<FleetSpawnObject*> GameData::allFleetSpawnObjects() const
{
    // A new vector on each call, holding pointers to objects that stay with their star systems.
    // Without a galaxy it is empty, so the lookups below find nothing.
    std::vector<FleetSpawnObject*> all;
    if (!galaxy)
        return all;
    for (const Starsystem* system : galaxy->getStarsystems())
        for (const auto& entry : system->getFleetSpawnObjects())
            all.push_back(entry.second);
    return all;
}

FleetSpawnObject* GameData::findFleetSpawnObjectById(int32_t id) const
{
    for (FleetSpawnObject* spawn : allFleetSpawnObjects())
        if (spawn->id == id)
            return spawn;
    return nullptr;
}

FleetSpawnObject* GameData::findFleetSpawnObject(const std::wstring& alias) const
{
    for (FleetSpawnObject* spawn : allFleetSpawnObjects())
        if (spawn->alias == alias)
            return spawn;
    return nullptr;
}

void GameData::collectFleetSpawnObjects(std::map<int32_t, FleetSpawnObject*>& result) const
{
    // If two spawn objects share an id, the later one ends up in the map, whereas
    // findFleetSpawnObjectById returns the first.
    for (FleetSpawnObject* spawn : allFleetSpawnObjects())
        result[spawn->id] = spawn;
}

bool GameData::isMarkerReferenced(const std::wstring* markerAlias) const
{
    // A null alias yields an empty list and so counts as not referenced.
    return !listMarkerReferences(markerAlias).empty();
}

std::vector<std::wstring> GameData::listMarkerReferences(const std::wstring* markerAlias) const
{
    std::vector<std::wstring> references;
    if (!markerAlias)
        return references;
    for (FleetSpawnObject* spawn : allFleetSpawnObjects())
        if (spawn->destinationAlias == *markerAlias)
            // A spawner without an alias is named by its id, so the question never names nothing.
            references.push_back(L"FleetSpawner: " + (spawn->alias.empty() ? L"ID " + std::to_wstring(spawn->id)
                                                                             : spawn->alias));
    return references;
}

void GameData::clearMarkerReferences(const std::wstring* markerAlias)
{
    // Clearing is a rename to the empty alias; the spawn objects remain and lose only their
    // destination.
    if (markerAlias)
        renameMarkerReferences(*markerAlias, std::wstring());
}

void GameData::renameMarkerReferences(const std::wstring& oldAlias, const std::wstring& newAlias)
{
    for (FleetSpawnObject* spawn : allFleetSpawnObjects())
        if (spawn->destinationAlias == oldAlias)
            spawn->destinationAlias = newAlias;
}

// ---- diplomacy -------------------------------------------------------------------------------------

int32_t GameData::lookup(const DiplomacyTable& table, int32_t a, int32_t b)
{
    // Uses find rather than the index operator, which would insert a row for every unknown id
    // asked about. A missing pair reads as 0.
    auto row = table.find(a);
    if (row == table.end())
        return 0;
    auto cell = row->second.find(b);
    return cell == row->second.end() ? 0 : cell->second;
}

bool GameData::isDiplomacyId(int32_t id, const char* what) const
{
    // Accepts 0..15, so -1 for no faction and 16 are both refused. This keeps the setters from
    // growing the tables past the ids they cover.
    if (id >= 0 && id < DIPLOMACY_IDS)
        return true;
    logGameData(name + " gamedata: " + what + " for faction id " + std::to_string(id) + " ignored (0.." +
                std::to_string(DIPLOMACY_IDS - 1) + ")");
    return false;
}

int32_t GameData::getDiplomacyStatus(int32_t a, int32_t b) const { return lookup(diplomacyStatus, a, b); }

void GameData::setDiplomacyStatus(int32_t a, int32_t b, int32_t status)
{
    if (!isDiplomacyId(a, "diplomacy status") || !isDiplomacyId(b, "diplomacy status"))
        return;
    // Written in both directions, so the status reads the same whichever faction comes first.
    diplomacyStatus[a][b] = status;
    diplomacyStatus[b][a] = status;
}

int32_t GameData::getDiplomacyRequestStatus(int32_t a, int32_t b) const
{
    return lookup(diplomacyRequests, a, b);
}

void GameData::setDiplomacyRequestStatus(int32_t a, int32_t b, int32_t status, bool both)
{
    if (!isDiplomacyId(a, "diplomacy request") || !isDiplomacyId(b, "diplomacy request"))
        return;
    // A request has a direction: a to b is stored alone unless both is set, so the opposite
    // request can hold a different value.
    diplomacyRequests[a][b] = status;
    if (both)
        diplomacyRequests[b][a] = status;
}

// Fills all 256 pairs: the 16 on the diagonal become own, the other 240 war, and no request is
// pending. It overwrites alliances too, so in a new match it has to run before allyTeamMates.
void GameData::resetDiplomacy()
{
    diplomacyStatus.clear();
    diplomacyRequests.clear();
    for (int32_t a = 0; a < DIPLOMACY_IDS; ++a)
        for (int32_t b = 0; b < DIPLOMACY_IDS; ++b) {
            diplomacyStatus[a][b] = a == b ? DIPLOMACY_OWN : DIPLOMACY_WAR;
            diplomacyRequests[a][b] = DIPLOMACY_REQUEST_NONE;
        }
}
