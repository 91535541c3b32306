// The faction's free groups and fleets: their savegame form and their clean-up.
#include "gamedata/Faction.h"

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/XmlExchange.h"
#include "ships/Fleetmanager.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipFleet.h"
#include "ships/SpaceshipGroup.h"

namespace {
// Keeps only the units that really are spaceships, keyed by their unit id, so groups cannot pick
// up structures as members. The pointers stay owned elsewhere.
SpaceshipGroup::ShipLookup shipsOf(const Faction::UnitMap& units)
{
    SpaceshipGroup::ShipLookup lookup;
    for (const auto& entry : units)
        if (auto* ship = dynamic_cast<Spaceship*>(entry.second))
            lookup[entry.first] = ship;
    return lookup;
}

// A deep copy, children included, so that the pending data does not depend on how long the loaded
// document lives.
std::unique_ptr<TiXmlElement> copyOf(const TiXmlElement* element)
{
    return element ? std::make_unique<TiXmlElement>(*element) : nullptr;
}
}  // namespace

void Faction::exchangeFleets(TiXmlElement* element, bool write)
{
    if (!write) {
        // Replaces whatever an earlier read left pending. A missing list gives null, which
        // readFreeGroups takes as no groups.
        pendingGroups = copyOf(element->FirstChildElement("spaceshipGroups"));
        pendingFleets = copyOf(element->FirstChildElement("spaceshipFleets"));
        return;
    }
    const SpaceshipGroup::ShipLookup lookup = shipsOf(spaceUnits);
    TiXmlElement* groupList = xmlExchangeChild(element, "spaceshipGroups", true);
    // TinyXML's InsertEndChild stores a copy of the element passed and returns that copy, so the
    // group has to fill the returned node, not the temporary.
    for (const auto& entry : freeGroups)
        entry.second->exchange(groupList->InsertEndChild(TiXmlElement("spaceshipGroup"))->ToElement(), true, lookup);
    TiXmlElement* fleetList = xmlExchangeChild(element, "spaceshipFleets", true);
    for (const auto& entry : fleets)
        entry.second->exchange(fleetList->InsertEndChild(TiXmlElement("spaceshipFleet"))->ToElement(), true, lookup);
}

void Faction::readPendingFleets()
{
    // Moving the copies out empties the members, so a second call does not build the same groups
    // again. Both copies are freed on return.
    const std::unique_ptr<TiXmlElement> groupList = std::move(pendingGroups);
    const std::unique_ptr<TiXmlElement> fleetList = std::move(pendingFleets);
    readFreeGroups(groupList.get());
    Fleetmanager manager(this);
    // Set before the exchange so that it already applies while the fleets are read.
    manager.keepCommunicationIDs = true;
    manager.exchange(fleetList.get(), false, "spaceshipFleet");
}

void Faction::readFreeGroups(TiXmlElement* list)
{
    if (!list)
        return;
    const SpaceshipGroup::ShipLookup lookup = shipsOf(spaceUnits);
    for (TiXmlElement* e = list->FirstChildElement("spaceshipGroup"); e; e = e->NextSiblingElement("spaceshipGroup")) {
        SpaceshipGroup* group = SpaceshipGroup::create(e, lookup);
        if (!group)
            continue;
        // A new id creates a null slot here. A non-null slot means the id came twice: of two
        // groups with id 7, the later one stays and the earlier one is logged and deleted.
        SpaceshipGroup*& slot = freeGroups[group->id];
        if (slot) {
            writeLog("Faction::exchange: group with id '" + std::to_string(group->id) + "' already exists while reading",
                     "log.txt");
            delete slot;  // lets go only of the ships that still point at it
        }
        slot = group;
    }
}

void Faction::clearFleets()
{
    // Groups inside fleets go with their fleet, and freeGroups lists only groups outside fleets,
    // so no group is deleted twice.
    for (auto& entry : fleets)
        delete entry.second;
    fleets.clear();
    for (auto& entry : freeGroups)
        delete entry.second;
    freeGroups.clear();
}
