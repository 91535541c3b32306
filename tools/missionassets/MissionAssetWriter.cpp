/*
 * Builds real game objects from the scenario descriptions and has the game's own exchange code
 * turn them into XML, so the output follows the game's format. writeAll makes and writes a galaxy
 * file for each scenario through galaxyText, then its spawn files through spawnFileText. Both take
 * ship layouts from findLayout, which keeps the layouts it has read for each race. The id counters
 * and the spawn manager are shared by the whole process, so the text methods reset the ones they
 * use before building anything. loadShipData fills the shared ship tables and releaseShipData
 * empties them.
 */
#include "MissionAssetWriter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <tinyxml.h>

#include "core/Globals.h"
#include "core/RaceTypes.h"
#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "gamedata/DiplomacyStatus.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/FleetSpawnObject.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Marker.h"
#include "gamedata/PassiveBonusHolder.h"
#include "gamedata/Planet.h"
#include "gamedata/ShipLayoutCategories.h"
#include "gamedata/ShipLayoutCategory.h"
#include "gamedata/SpaceUnitFactory.h"
#include "gamedata/SpaceUnitIDManager.h"
#include "gamedata/Starlane.h"
#include "gamedata/Stargate.h"
#include "gamedata/Starsystem.h"
#include "gamedata/Waypoint.h"
#include "gamedata/WaypointList.h"
#include "gamedata/WaypointLists.h"
#include "ships/ExplosionTemplates.h"
#include "ships/FleetSpawnManager.h"
#include "ships/FormationTemplate.h"
#include "ships/Fleetmanager.h"
#include "ships/ShipComponentLoader.h"
#include "gamedata/ResourceType.h"
#include "ships/ShipHullDataLoader.h"
#include "ships/ShipHullLoaderYed.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipFleet.h"
#include "ships/SpaceshipGroup.h"
#include "ships/SpaceshipLayout.h"
#include "ships/WeaponTemplates.h"

namespace {

// Middle parts of the file names: "Xor" stands for "shiphullsXor.graphml".
const char* const kHullGraphs[] = {"Xor", "Arthrox", "Humans", "General"};

// The faction is handed to data, and the returned pointer is only for further use. The team is the
// id plus one, so factions with different ids start on different teams.
Faction* makeFaction(GameData& data, const AssetFaction& asset)
{
    auto* faction = new Faction(&data);
    faction->id = asset.id;
    faction->teamID = asset.id + 1;
    faction->name = asset.name;
    faction->race = raceTypeFromString(asset.race);
    faction->playerType = asset.playerType;
    faction->passiveBonuses = new PassiveBonusHolder();
    faction->resources = new Economy(faction, nullptr);
    faction->resources_on_round_start = new Economy(faction, nullptr);
    // Both economies get the same stock, so the current amounts agree with those at the start of
    // the round. The names were already checked by readStock, which lets through only types 0 to
    // 4.
    for (const auto& entry : asset.stock)
        for (Economy* economy : {faction->resources, faction->resources_on_round_start})
            economy->resources.add(resourceTypeFromString(entry.first), entry.second);
    faction->setHomeSystemId(asset.homeSystem);
    faction->homePlanetID = asset.homePlanet;
    data.addFaction(faction);
    return faction;
}

// Needs the galaxy and its systems to be in place. The system pointer is used untested, which
// relies on readScenario having refused planets in unknown systems.
void addPlanet(GameData& data, const AssetPlanet& asset)
{
    Starsystem* system = data.getGalaxy()->getStarsystem(asset.system);
    auto* planet = new Planet();
    planet->id = asset.id;
    planet->factionID = asset.faction;
    planet->name = asset.name;
    planet->aliasName = asset.alias;
    planet->position = asset.position;
    planet->consistency = 0;  // solid: the scenarios' planets can be settled
    planet->locationID = system->id;
    planet->locationType = LOCATION_STARSYSTEM;
    for (int32_t slot = 0; slot < asset.surfaceSlots; ++slot)
        planet->addSurfaceSlot();
    // The same planet object is entered twice, in its system's list and among the units of data.
    system->planets.push_back(planet);
    data.addSpaceUnit(planet, false);
}

// The point's layout and ship count have no place in the spawn object. galaxyText must therefore
// have turned them into strengths and a faction layout category before this call.
void addSpawnPoint(GameData& data, const AssetSpawnPoint& asset)
{
    auto* point = new FleetSpawnObject(asset.id, asset.faction);
    point->alias = asset.alias;
    point->starsystemID = asset.system;
    point->position = asset.position;
    point->destinationAlias = asset.destinationAlias;
    point->spawnIntervall = asset.interval;
    point->spawnIntervallRounds = asset.intervalInRounds;
    point->strength = asset.strength;
    point->maxStrengthPerShip = asset.maxStrengthPerShip;
    point->layoutCategoryName = asset.layoutCategory;
    data.getGalaxy()->getStarsystem(asset.system)->addFleetSpawnObject(point);
}

// Waypoints are added in the order of the description, which is what an ordered list depends on.
void addWaypointList(GalaxyData& galaxy, const AssetWaypointList& asset)
{
    auto* list = new WaypointList();
    list->name = asset.name;
    list->ordered = asset.ordered;
    for (const AssetWaypoint& point : asset.waypoints) {
        auto* waypoint = new Waypoint();
        waypoint->active = point.active;
        waypoint->starsystemID = point.system;
        waypoint->radius = point.radius;
        waypoint->position = point.position;
        list->addWaypoint(waypoint);
    }
    galaxy.getWaypointLists().addList(list);
}

} // namespace

// Paths are made by appending "/data/", so the root is given without a slash at its end.
MissionAssetWriter::MissionAssetWriter(const std::string& contentRoot) : contentRoot(contentRoot) {}

// Defined here, where ShipLayoutCategories is a complete type: the unique_ptrs in layoutsByRace
// can't delete it otherwise.
MissionAssetWriter::~MissionAssetWriter() = default;

// Fills the shared tables step by step: globals, explosion and weapon templates, components, hull
// data and last the hull graphs. When it returns false, the tables filled so far stay filled until
// releaseShipData.
bool MissionAssetWriter::loadShipData(std::string& error)
{
    const std::string data = contentRoot + "/data/";
    if (!Globals::getSingleton()->load(data + "VardaneGlobals.xml")) {
        error = "cannot read " + data + "VardaneGlobals.xml";
        return false;
    }
    resetSpaceshipLayoutIds();
    loadExplosionTemplates(data + "explosiontemplates.xml");
    loadWeaponTemplates(data + "weapontemplates.xml");
    // The hull data is read only if the components were.
    if (!ShipComponentLoader::loadFile(data + "shipcomponents.xml") ||
        !ShipHullDataLoader::load(data + "shiphulldata.xml")) {
        error = "cannot read the ship components or hulls below " + data;
        return false;
    }
    // Without the ship models the hull graphs report every weapon mount they cannot bind on the standard
    // output; the layouts the tool writes need no mounts, so that report is not shown.
    std::ostringstream unbound;
    // From here until the buffer is put back, the standard output writes into unbound. No return
    // may stand in between, or std::cout would keep pointing at a buffer that is gone; a failed
    // graph is therefore only noted in loaded.
    std::streambuf* shown = std::cout.rdbuf(unbound.rdbuf());
    bool loaded = true;
    for (const char* graph : kHullGraphs) {
        ShipHullLoaderYed loader(data + "shiphulls" + graph + ".graphml");
        // Only the first graph that fails is named, though the loop still goes through the others.
        if (!loader.wasLoaded() && loaded) {
            error = std::string("cannot read the hull graph of ") + graph;
            loaded = false;
        }
    }
    std::cout.rdbuf(shown);
    return loaded;
}

// The categories are released while the registry still exists, and only then is the registry
// itself destroyed. After this, ship data has to be loaded anew before it can be used.
void MissionAssetWriter::releaseShipData()
{
    ResourceMananger* registry = ResourceMananger::getSingleton();
    registry->releaseCategory("ShipComponentsByNumberID", false);
    for (const char* category : {"ExplosionTemplates", "WeaponTemplates", "RocketTemplates", "ShipHulls",
                                 "ShipHullGroups", "ShipComponents", "ShipComponentGroups"})
        registry->releaseCategory(category, true);
    ResourceMananger::destroySingleton();
    Globals::destroySingleton();
    resetSpaceshipLayoutIds();
}

// Returns a pointer into the set cached for the race, or null with the reason in error. The caller
// must not delete it; whoever wants a layout to hand on makes a copy, as galaxyText does for spawn
// points.
const SpaceshipLayout* MissionAssetWriter::findLayout(const std::string& race, const std::string& name,
                                                      std::string& error)
{
    // Asking for a race the first time creates an empty slot, and the reference lets the
    // assignment below fill that slot. Later calls for the race then skip the file.
    std::unique_ptr<ShipLayoutCategories>& layouts = layoutsByRace[race];
    if (!layouts) {
        layouts = std::make_unique<ShipLayoutCategories>();
        const std::string file = contentRoot + "/data/initialLayouts/" + race + "Layouts.xml";
        if (!SpaceshipLayout::loadLayoutFile(file, *layouts)) {
            error = "cannot read " + file;
            return nullptr;
        }
    }
    // The name has to match exactly, in upper and lower case too. All categories are searched and
    // the first match wins.
    const std::wstring wanted = utf8ToWide(name);
    for (const auto& category : layouts->getCategories())
        for (const auto& entry : category.second->layouts)
            if (entry.second && entry.second->name == wanted)
                return entry.second;
    error = "no initial layout '" + name + "' of the " + race;
    return nullptr;
}

// Builds a complete GameData for one scenario, exchanges it into an XML document and returns the
// printed text. The objects are needed only for that and go when data leaves scope. Expects a
// scenario accepted by readScenario, since systems and factions are used without null tests.
bool MissionAssetWriter::galaxyText(const AssetScenario& scenario, std::string& text, std::string& error)
{
    // Without these resets a second scenario would go on with the counters and spawn manager of
    // the first, and its file would depend on what was written before it.
    SpaceUnitIDManager::reset();
    SpaceshipGroup::setIdCounter(-1);
    SpaceshipFleet::setIdCounter(-1);
    FleetSpawnObject::resetIdCounter();
    FleetSpawnManager::destroySingleton();

    auto data = std::make_unique<GameData>("Editor");
    auto* galaxy = new GalaxyData(data.get());
    data->setGalaxy(galaxy);
    galaxy->galaxyRadius = scenario.galaxyRadius;
    // Follows the highest id in use through the steps below, so that it can be passed to the unit
    // counter before the data is written.
    int32_t lastId = SpaceUnitIDManager::INITIAL_LAST_USED_ID;
    for (const AssetSystem& asset : scenario.systems) {
        auto* system = new Starsystem(data.get(), asset.id, asset.name);
        system->aliasName = asset.alias;
        system->position = asset.position;
        galaxy->addStarsystem(system);
    }
    // The order is fixed: lanes name systems by id, the gates are created once the lanes are
    // registered, and the aliases below need gates that exist.
    for (const AssetLane& lane : scenario.lanes)
        galaxy->addStarlane(new Starlane(lane.id, lane.from, lane.to));
    galaxy->registerStarlanes();
    galaxy->createStargates(scenario.firstGateId);
    // Handles both ends of each lane as a pair of system id and alias. An end without an alias
    // leaves its gate as it was created.
    for (const AssetLane& lane : scenario.lanes)
        for (const auto& end : {std::make_pair(lane.from, lane.fromGateAlias), std::make_pair(lane.to, lane.toGateAlias)})
            if (!end.second.empty())
                if (Starsystem* system = galaxy->getStarsystem(end.first))
                    if (Stargate* gate = system->findStargateByStarlane(lane.id))
                        gate->aliasName = end.second;
    // Counts two gates for each lane, numbered on from firstGateId: with 10100 and three lanes the
    // last is 10105.
    lastId = std::max(lastId, scenario.firstGateId + static_cast<int32_t>(2 * scenario.lanes.size()) - 1);

    // Factions come before ships and spawn points, which both ask for their faction's race.
    for (const AssetFaction& faction : scenario.factions)
        makeFaction(*data, faction);
    for (const auto& war : scenario.wars)
        data->setDiplomacyStatus(war.first, war.second, DIPLOMACY_WAR);
    for (const AssetPlanet& planet : scenario.planets) {
        addPlanet(*data, planet);
        lastId = std::max(lastId, planet.id);
    }
    for (const AssetShip& asset : scenario.ships) {
        const Faction* faction = data->getFaction(asset.faction);
        const SpaceshipLayout* layout = findLayout(raceTypeToString(faction->race), asset.layout, error);
        if (!layout)
            return false;
        // The ship belongs to data once addSpaceUnit has it; the layout stays with the cache of
        // findLayout.
        auto* ship = new Spaceship(asset.id, SPACEUNIT_SPACESHIP, asset.faction, asset.system, asset.position, layout);
        ship->name = asset.name;
        ship->aliasName = asset.alias;
        data->addSpaceUnit(ship, false);
        lastId = std::max(lastId, asset.id);
    }
    for (const AssetMarker& asset : scenario.markers) {
        auto* marker = new Marker();
        marker->alias = asset.alias;
        marker->starsystemID = asset.system;
        marker->x = asset.position.x;
        marker->y = asset.position.y;
        marker->z = asset.position.z;
        // A refused marker was not taken over, so it is deleted here before the error is returned.
        if (!galaxy->addMarker(marker)) {
            delete marker;
            error = "scenario '" + scenario.id + "': a second marker '" + wideToUtf8(asset.alias) + "'";
            return false;
        }
    }
    for (const AssetWaypointList& list : scenario.waypointLists)
        addWaypointList(*galaxy, list);
    // Taken by value, because the strengths may be changed below while the scenario itself is
    // const.
    for (AssetSpawnPoint point : scenario.spawnPoints) {
        if (!point.layout.empty()) {
            Faction* faction = data->getFaction(point.faction);
            const SpaceshipLayout* layout = findLayout(raceTypeToString(faction->race), point.layout, error);
            if (!layout)
                return false;
            // The faction's category gets a layout of its own, so the cached one can serve other
            // factions and scenarios.
            auto* copy = new SpaceshipLayout(*layout);
            // The spawner picks ships until their strengths reach the spawn's: just below the count's sum. It
            // picks only layouts weaker than the per-ship limit, so the limit lies above the layout's strength
            // even when that is a whole number.
            const float strength = copy->getBattleStrength();
            // A refused copy is deleted at once, which is why its strength was read beforehand.
            if (!faction->layoutCategories.addLayout(copy, "spawner_" + point.layoutCategory))
                delete copy;
            // With a strength of 12.5 and 3 ships, the spawn gets 37 and the limit 13: after two
            // ships the sum is 25, after three it is 37.5 and the goal is reached. A layout weaker
            // than 1 keeps the strengths from the description, since rounding down would give a
            // limit of 1 and a spawn strength that may be 0.
            if (point.ships > 0 && strength >= 1.0f) {
                point.strength = static_cast<int32_t>(std::floor(strength * static_cast<float>(point.ships)));
                point.maxStrengthPerShip = static_cast<int32_t>(std::floor(strength)) + 1;
            }
        }
        addSpawnPoint(*data, point);
    }
    // Ids the spawn files bring stay free of what the match hands out.
    for (const AssetSpawnFile& file : scenario.spawnFiles)
        for (const AssetShip& ship : file.ships)
            lastId = std::max(lastId, ship.id);
    // The file's unit counter follows the highest id the scenario uses.
    SpaceUnitIDManager::raiseLastUsedID(lastId);

    TiXmlDocument document;
    document.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
    // TinyXML stores a copy of the node passed in and returns the stored one, so work goes on with
    // the returned pointer.
    TiXmlElement* root = document.InsertEndChild(TiXmlElement("savegame"))->ToElement();
    // The true selects writing: the objects fill the element instead of being filled from it.
    data->exchange(root->InsertEndChild(TiXmlElement("gamedata"))->ToElement(), true);
    TiXmlElement* spawning = root->InsertEndChild(TiXmlElement("fleetSpawnManager"))->ToElement();
    FleetSpawnManager::getSingleton()->exchange(spawning, true, data.get());
    // Dropped while data still exists, so nothing of this scenario stays behind in the shared
    // manager.
    FleetSpawnManager::destroySingleton();
    TiXmlPrinter printer;
    document.Accept(&printer);
    text = printer.CStr();
    return true;
}

// Makes the units of one spawn file. Here data supplies only the factions and the context for the
// exchange: the ships are never added to it, so this method deletes them itself. The ship ids come
// from the description, so only the group and fleet counters are reset.
bool MissionAssetWriter::spawnFileText(const AssetScenario& scenario, const AssetSpawnFile& file, std::string& text,
                                       std::string& error)
{
    SpaceshipGroup::setIdCounter(-1);
    SpaceshipFleet::setIdCounter(-1);
    auto data = std::make_unique<GameData>("Editor");
    for (const AssetFaction& faction : scenario.factions)
        makeFaction(*data, faction);
    Fleetmanager::GroupTable groups;
    Fleetmanager::FleetTable fleets;
    Fleetmanager::UnitTable units;
    // A vector keeps the factions in the order first named, which a map would sort by id. The
    // inner map does sort each faction's ships by id.
    std::vector<std::pair<int32_t, std::map<int32_t, SpaceUnit*>>> byFaction;
    // A missing layout clears this flag instead of returning at once, so that the ships already
    // made reach the cleanup below.
    bool made = true;
    for (size_t i = 0; i < file.ships.size() && made; ++i) {
        const AssetShip& asset = file.ships[i];
        const SpaceshipLayout* layout =
            findLayout(raceTypeToString(data->getFaction(asset.faction)->race), asset.layout, error);
        if (!layout) {
            made = false;
            break;
        }
        auto* ship = new Spaceship(asset.id, SPACEUNIT_SPACESHIP, asset.faction, asset.system, asset.position, layout);
        ship->locationType = LOCATION_STARSYSTEM;
        ship->name = asset.name;
        ship->aliasName = asset.alias;
        units[ship->id] = ship;
        auto at = std::find_if(byFaction.begin(), byFaction.end(),
                               [&](const auto& entry) { return entry.first == asset.faction; });
        // Inserting can move the vector's entries, so the iterator to go on with is the one insert
        // returns.
        if (at == byFaction.end())
            at = byFaction.insert(byFaction.end(), {asset.faction, {}});
        at->second[ship->id] = ship;
    }
    TiXmlDocument document;
    document.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
    // Each faction gets its own element directly in the document, side by side with the others and
    // without a common parent.
    if (made && file.byFaction) {
        for (auto& entry : byFaction) {
            TiXmlElement* faction = document.InsertEndChild(TiXmlElement("faction"))->ToElement();
            faction->SetAttribute("id", entry.first);
            exchangeSpaceUnitElement(data.get(), faction, entry.second, true);
        }
    } else if (made) {
        TiXmlElement* list = document.InsertEndChild(TiXmlElement("spaceships"))->ToElement();
        exchangeSpaceUnitElement(data.get(), list, units, true);
        // The manager works on the three tables declared above. They outlive it, so the fleets can
        // still be deleted after this block.
        Fleetmanager manager(groups, fleets, units);
        manager.keepCommunicationIDs = true;
        std::map<std::wstring, SpaceshipGroup*> groupOf;
        for (size_t i = 0; i < file.ships.size(); ++i) {
            const std::wstring& name = file.fleetOfShip[i];
            if (name.empty())
                continue;
            // A reference to the map's entry, which is null the first time a fleet name comes up.
            // The assignment below is thereby remembered, and later ships of that name join the
            // same group.
            SpaceshipGroup*& group = groupOf[name];
            if (!group) {
                SpaceshipFleet* fleet = manager.createFleet(name);
                fleet->formation = std::make_unique<FormationTemplate>();
                // The fleet holds a single group, so its own formation needs just one place, at
                // the centre.
                fleet->formation->positions.push_back(Ogre::Vector3::ZERO);
                auto formation = std::make_unique<FormationTemplate>();
                // Collects the places of all ships of this fleet in file order, the same order in
                // which the outer loop adds the ships. For fleets x, y, x the formation of x holds
                // the places of the first and third ship.
                for (size_t k = 0; k < file.ships.size(); ++k)
                    if (file.fleetOfShip[k] == name)
                        formation->positions.push_back(file.ships[k].position);
                group = fleet->createGroup(L"", std::move(formation), true);
            }
            // The lookup finds every ship, because this branch runs only if all of them were made.
            group->addShip(static_cast<Spaceship*>(units.at(file.ships[i].id)), true);
        }
        // Follows the loop, since the fleets are complete only after the last ship has joined.
        manager.exchange(document.InsertEndChild(TiXmlElement("fleets"))->ToElement(), true);
    }
    // Reached on success and on failure alike. The fleets go first, while the ships in their
    // groups still exist.
    for (auto& entry : fleets)
        delete entry.second;
    for (auto& entry : units)
        delete entry.second;
    if (!made)
        return false;
    TiXmlPrinter printer;
    document.Accept(&printer);
    text = printer.CStr();
    return true;
}

namespace {

// An error in creating the folders is ignored, because opening the file then fails and is
// reported. Binary mode keeps line ends the same on every platform.
bool writeText(const std::filesystem::path& file, const std::string& text, std::string& error)
{
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    std::ofstream out(file, std::ios::binary);
    out << text;
    // Covers a failed open as well: a stream that couldn't open its file is already in a failed
    // state.
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

} // namespace

// Stops at the first failure with the reason in error; files written before it stay on disk.
bool MissionAssetWriter::writeAll(const MissionAssetDescription& description, std::string& error)
{
    for (const AssetScenario& scenario : description.scenarios) {
        std::string text;
        // The text is built completely before the file is opened, so a scenario that can't be
        // built leaves an existing file untouched.
        if (!galaxyText(scenario, text, error) ||
            !writeText(std::filesystem::path(contentRoot) / scenario.galaxyFile(), text, error))
            return false;
        // Spawn files lie directly in the scenario's folder, one level above the galaxy file. The
        // galaxy text is already written, so its string is used again.
        for (const AssetSpawnFile& file : scenario.spawnFiles)
            if (!spawnFileText(scenario, file, text, error) ||
                !writeText(std::filesystem::path(contentRoot) / (scenario.folder() + file.name + ".xml"), text, error))
                return false;
    }
    return true;
}
