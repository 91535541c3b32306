/*
 * Maintains fleets and builds new ones, working through pointers either to a faction's tables or
 * to loose tables passed in. Spawning runs from spawnFleet to buildFleetPlan, which draws layouts
 * and splits them into groups, and on to buildFleetFromPlan, which creates the ships and enters
 * them in the match. New fleets and fleets read from XML both go through storeFleet, so an id maps
 * to one fleet. The limits on group and fleet size come from the globals and are read again at
 * each use.
 */
#include "ships/Fleetmanager.h"

#include <tinyxml.h>

#include "core/Globals.h"
#include "core/Logging.h"
#include "core/Utilities.h"
#include "core/XmlDocumentLoader.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/ShipLayoutCategory.h"
#include "gamedata/SpaceUnitFactory.h"
#include "gamedata/SpaceUnitIDManager.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/UnitAliasRegistry.h"
#include "ships/FleetSpawnServices.h"
#include "ships/FormationTemplate.h"
#include "ships/FormationTemplates.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipFleet.h"
#include "ships/SpaceshipLayout.h"

namespace {
float fleetGlobal(const char* key) { return Globals::getSingleton()->getNumberOrZero("basic", "fleetmanagement", key); }
}  // namespace

Fleetmanager::Fleetmanager(Faction* faction) : faction(faction)
{
    if (faction) {
        groups = &faction->freeGroups;
        fleets = &faction->fleets;
        units = &faction->getRegisteredUnits();
    }
}

// This constructor sets ownUnits, the table that readSpaceshipsFile fills; a manager made for a
// faction therefore refuses to read such a file.
Fleetmanager::Fleetmanager(GroupTable& groups, FleetTable& fleets, UnitTable& units)
    : groups(&groups), fleets(&fleets), units(&units), ownUnits(&units)
{
}

int Fleetmanager::groupsInFleet() { return static_cast<int>(fleetGlobal("groupsInFleet")); }
int Fleetmanager::shipsInGroup() { return static_cast<int>(fleetGlobal("shipsInGroup")); }

// The result is used as a divisor when ships are split into groups, so a setting of 0 would divide
// by zero; hence the floor of 1.
int Fleetmanager::groupSize()
{
    const int size = shipsInGroup();
    if (size >= 1)
        return size;
    writeLog("Fleetmanager: shipsInGroup " + std::to_string(size) + " is below 1, using 1", "log.txt");
    return 1;
}

// Null without a faction; renumberFleets and readSpaceshipsFile then fall back to the hosting
// server's match, if services are installed.
GameData* Fleetmanager::gameData() const { return faction ? faction->gameData : nullptr; }

// ---- the fleet table --------------------------------------------------------------------------------------

SpaceshipFleet* Fleetmanager::createFleet(const std::wstring& name)
{
    if (!fleets)
        return nullptr;
    auto* fleet = new SpaceshipFleet(name, FormationTemplates::createDefaultFormation("fleet"));
    // Stored before the renumbering, so that the new fleet gets its call sign in the same pass.
    storeFleet(fleet);
    if (!keepCommunicationIDs)
        renumberFleets();
    return fleet;
}

// Numbers the fleets from 0 in table order, so adding one can change the call signs of others. The
// race is -1 when no match can be found.
void Fleetmanager::renumberFleets()
{
    const GameData* data = gameData();
    if (!data && FleetSpawnServices::get())
        data = FleetSpawnServices::get()->getServerGameData();
    const int race = data ? UnitAliasRegistry::localRace(*data) : -1;
    int index = 0;
    for (auto& entry : *fleets)
        entry.second->communicationID = getUnitAliasRegistry().makeCallSign(0, index++, race);
}

void Fleetmanager::storeFleet(SpaceshipFleet* fleet)
{
    // A new id creates a null slot here, so a non-null one means the id was already taken.
    SpaceshipFleet*& slot = (*fleets)[fleet->id];
    // The earlier fleet would be unreachable; its groups let go only of the ships that still point at them,
    // so the later fleet's members stay where they are.
    if (slot && slot != fleet)
        delete slot;
    slot = fleet;
}

void Fleetmanager::removeFleet(int fleetId)
{
    if (!fleets)
        return;
    auto it = fleets->find(fleetId);
    if (it == fleets->end())
        return;
    SpaceshipFleet* fleet = it->second;
    // Taken out of the table first, so that the table holds no pointer to a fleet being destroyed.
    fleets->erase(it);
    delete fleet;
}

SpaceshipFleet* Fleetmanager::findFleetByName(const std::wstring& name) const
{
    if (fleets)
        for (const auto& entry : *fleets)
            if (entry.second && entry.second->name == name)
                return entry.second;
    return nullptr;
}

// The name is the key: of several fleets with the same name, the last in the table remains.
void Fleetmanager::getFleets(std::map<std::wstring, SpaceshipFleet*>& out) const
{
    if (fleets)
        for (const auto& entry : *fleets)
            out[entry.second->name] = entry.second;
}

// ---- XML --------------------------------------------------------------------------------------------------

SpaceshipGroup::ShipLookup Fleetmanager::shipLookup() const
{
    // Rebuilt from the unit table at each call, so units must be in that table before the fleets
    // that refer to them are read.
    SpaceshipGroup::ShipLookup lookup;
    if (units)
        for (const auto& entry : *units)
            if (auto* ship = dynamic_cast<Spaceship*>(entry.second))
                lookup[entry.first] = ship;
    return lookup;
}

void Fleetmanager::exchange(TiXmlElement* element, bool write, const char* childName)
{
    if (!element || !fleets)
        return;
    const SpaceshipGroup::ShipLookup lookup = shipLookup();
    if (write) {
        for (auto& entry : *fleets)
            entry.second->exchange(element->InsertEndChild(TiXmlElement(childName))->ToElement(), true, lookup);
        return;
    }
    for (TiXmlElement* child = element->FirstChildElement(childName); child;
         child = child->NextSiblingElement(childName)) {
        SpaceshipFleet* fleet = SpaceshipFleet::create(child, lookup);
        if (!fleet)
            continue;
        // The clash is only logged; storeFleet then deletes the fleet already there, and the one
        // read last stays.
        if (fleets->count(fleet->id))
            writeLog("Fleetmanager::exchange: fleet with id '" + std::to_string(fleet->id) +
                         "' already exists while reading",
                     "log.txt");
        storeFleet(fleet);
    }
}

bool Fleetmanager::readSpaceshipsFile(const std::string& path, GameData* data)
{
    if (!ownUnits || !fleets) {
        writeLog("Fleetmanager::readSpaceshipsFile: '" + path + "' needs loose tables", "log.txt");
        return false;
    }
    TiXmlDocument document;
    if (!loadXmlDocument(document, path))
        return false;
    if (!data && FleetSpawnServices::get())
        data = FleetSpawnServices::get()->getServerGameData();
    if (TiXmlElement* list = document.FirstChildElement("spaceships")) {
        for (TiXmlElement* e = list->FirstChildElement("spaceUnit"); e; e = e->NextSiblingElement()) {
            SpaceUnit* unit = createSpaceUnitFromXml(data, e, -1);
            if (!unit)
                continue;
            // For units the first of an id stays, unlike for fleets; the refused one is in no
            // table and has to be deleted here.
            SpaceUnit*& slot = (*ownUnits)[unit->id];
            if (slot) {
                writeLog("Fleetmanager::readSpaceshipsFile: unit id " + std::to_string(unit->id) +
                             " appears twice in '" + path + "', the later one is left out",
                         "log.txt");
                delete unit;
                continue;
            }
            slot = unit;
        }
    }
    // Comes after the units so that the fleets can find their ships. Without a "fleets" element,
    // exchange returns at once and the file still counts as read.
    exchange(document.FirstChildElement("fleets"), false);
    return true;
}

// ---- making fleets ----------------------------------------------------------------------------------------

SpaceshipFleet* Fleetmanager::assignShipsToGroups(const std::vector<Spaceship*>& ships)
{
    const int size = groupSize();
    SpaceshipFleet* fleet = createFleet(L"");
    if (!fleet)
        return nullptr;
    SpaceshipGroup* group = nullptr;
    // Counts the ships placed, not the positions in the list, so null entries leave no gaps: with
    // a group size of 4, ten ships form groups of 4, 4 and 2.
    int k = 0;
    for (Spaceship* ship : ships) {
        if (!ship)
            continue;
        if (k % size == 0)
            group = fleet->createGroup(L"", FormationTemplates::createDefaultFormation("group"));
        group->addShip(ship, keepCommunicationIDs);
        ++k;
    }
    return fleet;
}

// Draws at random among the layouts strictly between the bounds: with 50 and 100, strengths 60 and
// 90 qualify, 50 and 100 do not. Without a candidate it falls back to the last layout in the table
// at or below the lower bound that has a positive strength, and to a strengthless one only if
// there is no such layout. Null comes back when the category is empty or its layouts are all too
// strong.
SpaceshipLayout* Fleetmanager::pickLayout(const ShipLayoutCategory& category, float low, float high)
{
    std::vector<SpaceshipLayout*> candidates;
    SpaceshipLayout* fallback = nullptr;
    for (const auto& entry : category.layouts) {
        SpaceshipLayout* layout = entry.second;
        if (!layout)
            continue;
        const float s = layout->getBattleStrength();
        if (low < s && s < high)
            candidates.push_back(layout);
        else if (s <= low && (!fallback || s > 0.0f))
            fallback = layout;
    }
    if (candidates.empty())
        return fallback;
    return candidates[static_cast<size_t>(randomInt(0, static_cast<int>(candidates.size()) - 1))];
}

// Adds layouts until their strength covers the request or the cap is reached, so the last one may
// overshoot: a request of 250 met by layouts of 100 gives three, 300 in total. A request of 0 or
// less adds nothing and still returns true; false means that no layout fits.
bool Fleetmanager::pickLayouts(std::vector<SpaceshipLayout*>& list, const ShipLayoutCategory& category,
                               float strength, float maxStrengthPerShip) const
{
    const int cap = static_cast<int>(fleetGlobal("groupsInFleet") * fleetGlobal("shipsInGroup"));
    float remaining = strength;
    while (remaining > 0.0f) {
        if (static_cast<int>(list.size()) >= cap)
            break;
        SpaceshipLayout* layout = pickLayout(category, maxStrengthPerShip * 0.5f, maxStrengthPerShip);
        if (!layout)
            return false;
        const float s = layout->getBattleStrength();
        // A layout without strength would never use the strength up.
        if (s <= 0.0f)
            break;
        list.push_back(layout);
        remaining -= s;
    }
    return true;
}

std::unique_ptr<Fleetmanager::FleetPlan> Fleetmanager::buildFleetPlan(const ShipLayoutCategory& category,
                                                                      float strength,
                                                                      float maxStrengthPerShip) const
{
    std::vector<SpaceshipLayout*> picked;
    // The result is not needed: pickLayout finds nothing either at the first draw or not at all,
    // so a failure leaves the list empty.
    pickLayouts(picked, category, strength, maxStrengthPerShip);
    auto plan = std::make_unique<FleetPlan>();
    // An empty plan is not a null one: buildFleetFromPlan still creates a fleet for it, without
    // ships.
    if (picked.empty())
        return plan;
    const int size = groupSize();
    const size_t maxGroups = static_cast<size_t>(std::max(0, groupsInFleet()));
    for (size_t k = 0; k < picked.size(); ++k) {
        // A group opens at each multiple of the size: with size 4, ten picks are split into 0 to
        // 3, 4 to 7, and 8 and 9.
        if (k % static_cast<size_t>(size) == 0) {
            if (plan->size() >= maxGroups)
                break;
            plan->emplace_back();
        }
        // A pick above the limit is dropped, not moved to the next group, because k counts it all
        // the same.
        if (plan->back().size() < MAX_LAYOUTS_PER_GROUP)
            plan->back().push_back(picked[k]);
    }
    return plan;
}

SpaceshipFleet* Fleetmanager::buildFleetFromPlan(std::unique_ptr<FleetPlan> plan, int32_t locationID,
                                                 const Ogre::Vector3& position)
{
    if (!plan)
        return nullptr;
    SpaceshipFleet* fleet = createFleet(L"");
    if (!fleet)
        return nullptr;
    // Set before the loop, which asks the fleet for the formation position of each ship.
    fleet->setLocationTypeStarsystem();
    fleet->setLocationID(locationID);
    fleet->setPosition(position);
    GameData* data = gameData();
    const int32_t factionId = faction ? faction->id : -1;
    for (const auto& groupPlan : *plan) {
        SpaceshipGroup* group = fleet->createGroup(L"", FormationTemplates::createDefaultFormation("group"));
        for (SpaceshipLayout* layout : groupPlan) {
            const SpaceUnit prototype(SpaceUnitIDManager::nextID(), SPACEUNIT_SPACESHIP, factionId, locationID, 0,
                                      Ogre::Vector3::ZERO);
            // Borrow false: the ship takes its own copy, the category keeps its layout.
            auto* ship = new Spaceship(prototype, data, layout, false);
            // The ship joins its group first, since the fleet is then asked for that ship's place
            // in the formation, and it has its position before it enters the match.
            group->addShip(ship, keepCommunicationIDs);
            ship->setPosition(fleet->getShipFormationPosition(ship));
            if (!data || !data->addSpaceUnit(ship, true)) {
                writeLog("Fleetmanager: spawned ship " + std::to_string(ship->id) + " has no match to enter",
                         "log.txt");
                // Removed from the group before the deletion, or the group would keep a dangling
                // pointer. Without a match this happens to each ship, and the fleet returned is
                // empty.
                group->removeShip(ship->id);
                delete ship;
            }
        }
    }
    return fleet;
}

// Null means no faction or an unknown category. A fleet that is returned may still have no ships,
// so callers must check for them separately.
SpaceshipFleet* Fleetmanager::spawnFleet(const std::string& categoryName, int32_t locationID,
                                         const Ogre::Vector3& position, float strength, float maxStrengthPerShip)
{
    if (!faction)
        return nullptr;
    const ShipLayoutCategory* category = faction->layoutCategories.findCategory(categoryName);
    if (!category)
        return nullptr;
    return buildFleetFromPlan(buildFleetPlan(*category, strength, maxStrengthPerShip), locationID, position);
}
