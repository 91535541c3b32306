/*
 * Keeps a fleet's groups in two tables under the same key, the group id: one for the owned
 * pointers, one for the position numbers. A number picks an offset from the formation template; a
 * ship's place is fleet position plus group offset plus the offset its group works out. Reading
 * XML settles the fleet id first, then name, formation and location, and rebuilds both tables from
 * the "groups" element. Faction, location and position changes go down through the groups to their
 * ships. Adding or removing a group also renews the call signs unless the caller asks to keep
 * them.
 */
#include "ships/SpaceshipFleet.h"

#include <tinyxml.h>

#include "core/Globals.h"
#include "core/Logging.h"
#include "core/Utilities.h"
#include "core/XmlExchange.h"
#include "gamedata/UnitAliasRegistry.h"
#include "ships/FormationTemplate.h"
#include "ships/FormationTemplates.h"
#include "ships/Spaceship.h"

namespace {
// The last id handed out; the first fleet gets 0.
int fleetIdCounter = -1;

float fleetParameter(const char* key)
{
    return getGameParameterFloat("basic", "fleetmanagement", key);
}
} // namespace

SpaceshipFleet::SpaceshipFleet(const std::wstring& name, std::unique_ptr<FormationTemplate> formation)
    : id(++fleetIdCounter), name(name), formation(std::move(formation))
{
    if (this->name.empty())
        this->name = L"fleet" + std::to_wstring(id);
    // The parameter of the same name was moved from and is null by now, so the test has to be on
    // the member; testing the parameter would give every fleet the default formation.
    if (!this->formation)
        this->formation = FormationTemplates::createDefaultFormation("fleet");
}

SpaceshipFleet::~SpaceshipFleet()
{
    deleteGroups();
}

void SpaceshipFleet::deleteGroups()
{
    // A group's destructor unlinks its ships without deleting them. The pointers left in the table
    // dangle until the clear that follows.
    for (auto& entry : groups)
        delete entry.second;
    groups.clear();
    positions.clear();
}

int SpaceshipFleet::getIdCounter() { return fleetIdCounter; }
// The value is the last id used, not the next one: after setIdCounter(9) the next fleet gets 10.
void SpaceshipFleet::setIdCounter(int value) { fleetIdCounter = value; }

// The hash table has no dependable order, so the entries are sorted by id first. Call signs, name
// searches, ship lists and written files rely on this order.
std::vector<SpaceshipGroup*> SpaceshipFleet::groupsById() const
{
    std::map<int, SpaceshipGroup*> ordered(groups.begin(), groups.end());
    std::vector<SpaceshipGroup*> out;
    for (const auto& entry : ordered)
        out.push_back(entry.second);
    return out;
}

// ---- XML ----

SpaceshipFleet* SpaceshipFleet::create(TiXmlElement* element, const SpaceshipGroup::ShipLookup& ships)
{
    // A placeholder template: the one read (or the default) replaces it.
    auto* fleet = new SpaceshipFleet(L"", std::make_unique<FormationTemplate>());
    // The constructor has already drawn an id. If it drew 5 and the element says 2, the fleet
    // becomes 2 and the counter stays at 5; if the element says 8, the counter rises to 8. A null
    // element leaves the drawn id and the placeholder template.
    fleet->exchange(element, false, ships);
    return fleet;
}

void SpaceshipFleet::exchange(TiXmlElement* element, bool write, const SpaceshipGroup::ShipLookup& ships)
{
    if (!element)
        return;
    // Read into a local, so that an id out of range can be refused while the constructor's id is
    // still in place.
    int readId = id;
    xmlExchangeInt(element, "id", readId, write, 0);
    if (!write)
        SpaceshipGroup::acceptReadId(readId, id, fleetIdCounter, "SpaceshipFleet");
    xmlExchangeWideString(element, "name", name, write, L"");
    // The fallback name is built from the accepted id, which is why the id is settled before the
    // name.
    if (!write && name.empty())
        name = L"fleet" + std::to_wstring(id);
    if (write) {
        if (formation)
            formation->exchange(xmlExchangeChild(element, "formation", true), true);
    } else {
        TiXmlElement* formationElement = element->FirstChildElement("formation");
        formation.reset(formationElement ? new FormationTemplate(formationElement) : nullptr);
        // A template without positions would put all groups on the fleet's own position, so it
        // counts as missing.
        if (!formation || formation->positions.empty())
            formation = FormationTemplates::createDefaultFormation("fleet");
    }
    xmlExchangeInt(element, "unitLocation", unitLocation, write, 0);
    xmlExchangeInt(element, "locationID", locationID, write, 0);
    xmlExchangeVector3Child(element, "position", position, write, Ogre::Vector3::ZERO, false);
    if (write)
        writeGroups(xmlExchangeChild(element, "groups", true));
    else
        readGroups(element->FirstChildElement("groups"), ships);
    xmlExchangeString(element, "communicationID", communicationID, write, "");
}

void SpaceshipFleet::writeGroups(TiXmlElement* groupsElement) const
{
    for (SpaceshipGroup* group : groupsById()) {
        TiXmlElement* groupElement = xmlExchangeChild(groupsElement, "group", true);
        group->exchange(xmlExchangeChild(groupElement, "groupData", true), true, {});
        auto found = positions.find(group->id);
        // A group without an entry is written as 0, the same number getGroupOffset assumes for it.
        int posID = found != positions.end() ? found->second : 0;
        xmlExchangeInt(groupElement, "posID", posID, true, 0);
    }
}

// A "group" holds "groupData" and "posID"; in older files the group's fields stand in "group" itself.
void SpaceshipFleet::readGroups(TiXmlElement* groupsElement, const SpaceshipGroup::ShipLookup& ships)
{
    // Reading replaces the groups rather than merging them, even when the element has no "groups"
    // child.
    deleteGroups();
    if (!groupsElement)
        return;
    for (TiXmlElement* groupElement = groupsElement->FirstChildElement("group"); groupElement;
         groupElement = groupElement->NextSiblingElement("group")) {
        TiXmlElement* data = groupElement->FirstChildElement("groupData");
        SpaceshipGroup* group = SpaceshipGroup::create(data ? data : groupElement, ships);
        int posID = 0;
        if (data)
            xmlExchangeInt(groupElement, "posID", posID, false, 0);
        // Groups in the older form carry no number and take free ones in file order: 1, 2, 3 and
        // so on if none are held yet.
        enterReadGroup(group, posID, data != nullptr);
    }
}

void SpaceshipFleet::enterReadGroup(SpaceshipGroup* group, int posID, bool positionRead)
{
    auto earlier = groups.find(group->id);
    if (earlier != groups.end()) {
        writeLog("SpaceshipFleet " + intToString(id) + ": group " + intToString(group->id) +
                     " is listed twice, the later one is kept",
                 "log.txt");
        // The earlier group has to be deleted before its id is given the new pointer, or nothing
        // would own it any more.
        delete earlier->second;
        groups.erase(earlier);
        positions.erase(group->id);
    }
    group->fleet = this;
    groups[group->id] = group;
    if (!positionRead) {
        SpaceshipGroup::takeLowestFreePosition(positions, group->id);
        return;
    }
    // Gaps are accepted: 7 stands even if 1 to 6 are free. If another group holds 1, a second
    // group asking for 1 gets the lowest free number instead, for example 2.
    if (posID >= 0 && !SpaceshipGroup::isPositionHeld(positions, group->id, posID)) {
        positions[group->id] = posID;
        return;
    }
    const int taken = SpaceshipGroup::takeLowestFreePosition(positions, group->id);
    writeLog("SpaceshipFleet " + intToString(id) + ": posID " + intToString(posID) + " of group " +
                 intToString(group->id) + " is negative or already held, using " + intToString(taken),
             "log.txt");
}

// ---- groups ----

SpaceshipGroup* SpaceshipFleet::createGroup(const std::wstring& groupName,
                                            std::unique_ptr<FormationTemplate> groupFormation,
                                            bool keepCommunicationIDs)
{
    auto* group = new SpaceshipGroup(groupName, std::move(groupFormation));
    addGroup(group, keepCommunicationIDs);
    group->fleet = this;
    return group;
}

// On true the fleet owns the group and will delete it; on false nothing has changed and ownership
// stays where it was.
bool SpaceshipFleet::addGroup(SpaceshipGroup* group, bool keepCommunicationIDs)
{
    if (!group || groups.count(group->id) || findGroupByName(group->name))
        return false;
    // A group is in one fleet at most: the fleet that still lists it lets it go (without deleting it).
    SpaceshipFleet* previous = group->fleet;
    if (previous && previous != this) {
        auto listed = previous->groups.find(group->id);
        // The pointer is compared too, because the other fleet may list a different group under
        // the same id.
        if (listed != previous->groups.end() && listed->second == group) {
            previous->groups.erase(listed);
            previous->positions.erase(group->id);
        }
    }
    groups[group->id] = group;
    group->fleet = this;
    SpaceshipGroup::takeLowestFreePosition(positions, group->id);
    if (!keepCommunicationIDs)
        renumberCommunicationIDs();
    return true;
}

void SpaceshipFleet::removeGroup(int groupId, bool keepCommunicationIDs)
{
    auto found = groups.find(groupId);
    if (found == groups.end())
        return;
    // Saved first, since the erase invalidates the iterator. The other groups keep their numbers:
    // if the holder of 2 leaves 1, 2, 3, the next group added takes 2.
    SpaceshipGroup* group = found->second;
    groups.erase(found);
    positions.erase(groupId);
    delete group;
    if (!keepCommunicationIDs)
        renumberCommunicationIDs();
}

// Names can repeat after reading, where duplicates are checked by id alone; the group with the
// lowest id is then returned.
SpaceshipGroup* SpaceshipFleet::findGroupByName(const std::wstring& groupName) const
{
    for (SpaceshipGroup* group : groupsById())
        if (group->name == groupName)
            return group;
    return nullptr;
}

// Adds to out without clearing it; an entry already there under a group's name is overwritten.
void SpaceshipFleet::getGroups(std::map<std::wstring, SpaceshipGroup*>& out) const
{
    for (const auto& entry : groups)
        out[entry.second->name] = entry.second;
}

void SpaceshipFleet::collectShips(std::vector<Spaceship*>& out) const
{
    for (SpaceshipGroup* group : groupsById())
        group->collectShips(out);
}

// Turns the table round to go through the groups by position number, and returns the leader of the
// first one found. With a limit of 5, numbers 0 to 5 are searched and 6 is not. If that group has
// no leader the result is null; later groups are not tried.
Spaceship* SpaceshipFleet::getFlagship() const
{
    const float limit = fleetParameter("groupsInFleet");
    std::map<int, int> byPosition;
    for (const auto& entry : positions)
        byPosition[entry.second] = entry.first;
    for (const auto& entry : byPosition) {
        if (!SpaceshipGroup::isSearchedPosition(entry.first, limit))
            break;
        auto found = groups.find(entry.second);
        if (found != groups.end())
            return found->second->getLeader();
    }
    return nullptr;
}

// ---- geometry ----

Ogre::Vector3 SpaceshipFleet::getGroupOffset(int groupId) const
{
    auto found = positions.find(groupId);
    const int posID = found != positions.end() ? found->second : 0;
    // With 5 positions in the template, numbers 0 to 4 have an offset; a group at 5 or above
    // stands on the fleet's position itself.
    if (!formation || posID < 0 || static_cast<size_t>(posID) >= formation->positions.size())
        return Ogre::Vector3::ZERO;
    // Plain offsets: the formation does not turn with the fleet's heading.
    return formation->positions[posID] * fleetParameter("fleetFormationDistanceFactor");
}

Ogre::Vector3 SpaceshipFleet::getGroupPosition(int groupId) const
{
    return getGroupOffset(groupId) + position;
}

Ogre::Vector3 SpaceshipFleet::getShipFormationPosition(const Spaceship* ship) const
{
    if (!ship || !ship->group || !formation)
        return Ogre::Vector3::ZERO;
    auto found = groups.find(ship->group->id);
    // A group outside this fleet could carry the same id, so the pointer must match as well. The
    // zero vector returned here cannot be told from a real place at the origin.
    if (found == groups.end() || found->second != ship->group)
        return Ogre::Vector3::ZERO;
    return getGroupPosition(ship->group->id) + ship->group->getShipOffset(ship);
}

void SpaceshipFleet::setPosition(const Ogre::Vector3& value)
{
    // Has to be stored before the loop, because getGroupPosition adds it to the offsets.
    position = value;
    for (const auto& entry : groups)
        entry.second->setShipPositions(getGroupPosition(entry.first));
}

// ---- the ships of every group ----

void SpaceshipFleet::setFaction(int factionId)
{
    for (auto& entry : groups)
        entry.second->setFaction(factionId);
}

void SpaceshipFleet::setFaction(const Faction& faction)
{
    for (auto& entry : groups)
        entry.second->setFaction(faction);
}

void SpaceshipFleet::setLocationTypeStarsystem()
{
    unitLocation = 0;
    for (auto& entry : groups)
        entry.second->setLocationTypeStarsystem();
}

void SpaceshipFleet::setLocationID(int locationId)
{
    locationID = locationId;
    for (auto& entry : groups)
        entry.second->setLocationID(locationId);
}

// Numbers run from 0 in id order, not by position: groups 3, 7 and 9 get 0, 1 and 2. Removing
// group 3 therefore shifts the signs of the other two.
void SpaceshipFleet::renumberCommunicationIDs()
{
    const int race = SpaceshipGroup::callSignRace();
    int index = 0;
    for (SpaceshipGroup* group : groupsById())
        group->communicationID = getUnitAliasRegistry().makeCallSign(1, index++, race);
}
