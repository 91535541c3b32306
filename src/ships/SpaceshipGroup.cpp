/*
 * Keeps member ships in two tables under the ship id, one for pointers and one for position
 * numbers, while each ship's group pointer is the link back. The ships are not owned: a group that
 * goes away unlinks them. Joining through addShip takes the ship out of its former group, gives it
 * a free number, renews the call signs and releases its alias; leaving through removeShip asks for
 * an alias again. Position numbers decide leader and speaker and pick offsets from the formation
 * template. The static helpers for ids and positions also serve the fleet's tables.
 */
#include "ships/SpaceshipGroup.h"

#include <set>

#include <tinyxml.h>

#include "core/Globals.h"
#include "core/Logging.h"
#include "core/Utilities.h"
#include "core/XmlExchange.h"
#include "gamedata/Faction.h"
#include "gamedata/SpaceshipVisualView.h"
#include "gamedata/UnitAliasRegistry.h"
#include "ships/FormationTemplate.h"
#include "ships/FormationTemplates.h"
#include "ships/Spaceship.h"
#include "ships/UnitAliasAssigner.h"

namespace {
// The last id handed out; the first group gets 0.
int groupIdCounter = -1;

float fleetParameter(const char* key)
{
    return getGameParameterFloat("basic", "fleetmanagement", key);
}

// Guards the alias calls, which work on the ship's visual: a ship without one, or a destroyed one,
// is passed over.
bool isShownAndAlive(const Spaceship* ship)
{
    return ship->getVisual() && !ship->destroyed;
}

std::unique_ptr<FormationTemplate> readFormation(TiXmlElement* element, const char* kind)
{
    TiXmlElement* formationElement = element->FirstChildElement("formation");
    std::unique_ptr<FormationTemplate> formation;
    if (formationElement)
        formation = std::make_unique<FormationTemplate>(formationElement);
    // An empty template is treated like a missing one, since it would leave all ships on the
    // group's own position.
    if (!formation || formation->positions.empty())
        formation = FormationTemplates::createDefaultFormation(kind);
    return formation;
}
} // namespace

SpaceshipGroup::SpaceshipGroup(const std::wstring& name, std::unique_ptr<FormationTemplate> formation)
    : id(++groupIdCounter), name(name), formation(std::move(formation))
{
    if (this->name.empty())
        this->name = L"group" + std::to_wstring(id);
    // Without this-> the name would mean the parameter, which the move has already emptied.
    if (!this->formation)
        this->formation = FormationTemplates::createDefaultFormation("group");
}

SpaceshipGroup::~SpaceshipGroup()
{
    detachAll();
}

// Only ships that still point here are let go: a ship a later group took over keeps that group.
void SpaceshipGroup::detachAll()
{
    for (auto& entry : ships)
        if (entry.second && entry.second->group == this)
            releaseMember(entry.second);
    ships.clear();
    positions.clear();
}

// The link is cut first, so the ship is without a group when the assigner runs. The tables are
// left alone, which lets detachAll call this while it loops over them.
void SpaceshipGroup::releaseMember(Spaceship* ship)
{
    ship->group = nullptr;
    if (isShownAndAlive(ship))
        UnitAliasAssigner::getSingleton()->assignAlias(ship->getVisual());
}

// ---- ids and positions ----

int SpaceshipGroup::getIdCounter() { return groupIdCounter; }
void SpaceshipGroup::setIdCounter(int value) { groupIdCounter = value; }

// Keeps the counter at or above each id accepted, so that new objects do not reuse it: with the
// counter at 5, reading 8 raises it to 8 and the next new id is 9, while reading 2 leaves it at 5.
// A refused id changes nothing. Whether another object already has the id is not checked here.
void SpaceshipGroup::acceptReadId(int readId, int& id, int& counter, const std::string& kind)
{
    if (readId < 0 || readId > MAX_ID) {
        writeLog(kind + ": id " + intToString(readId) + " is out of range, using " + intToString(id), "log.txt");
        return;
    }
    id = readId;
    if (readId >= counter)
        counter = readId;
}

int SpaceshipGroup::takeLowestFreePosition(std::map<int, int>& positions, int memberId)
{
    // The member is entered with 0 before the numbers are gathered, so 0 counts as held and the
    // lowest number given out is 1. With others at 1 and 3 the member gets 2; in an empty table it
    // gets 1. A member can hold 0 when that number was read from a file.
    positions[memberId] = 0;
    std::set<int> held;
    for (const auto& entry : positions)
        held.insert(entry.second);
    int posID = 0;
    while (held.count(posID))
        ++posID;
    positions[memberId] = posID;
    return posID;
}

// The member's own entry is skipped, so a number it already has is no clash.
bool SpaceshipGroup::isPositionHeld(const std::map<int, int>& positions, int memberId, int posID)
{
    for (const auto& entry : positions)
        if (entry.first != memberId && entry.second == posID)
            return true;
    return false;
}

// The searches try 0, 1, 2, ... and stop after the first p that is not below the limit, so p is searched
// when it is 0 or p - 1 is below the limit (a whole limit n: 0 ... n, n included).
bool SpaceshipGroup::isSearchedPosition(int posID, float limit)
{
    // A limit with a fraction reaches the next whole number: for 2.5, position 3 is searched (2 is
    // below 2.5) and 4 is not.
    return posID == 0 || static_cast<float>(posID - 1) < limit;
}

int SpaceshipGroup::callSignRace()
{
    const UnitAliasAssigner* assigner = UnitAliasAssigner::getSingletonPtr();
    // The assigner may not exist, hence the pointer form; call signs are then made with race -1.
    return assigner ? assigner->localRace() : -1;
}

// Swaps key and value so that a loop runs from the lowest number up. Should two members share a
// number, the one with the higher id is kept.
std::map<int, int> SpaceshipGroup::shipsByPosition() const
{
    std::map<int, int> byPosition;
    for (const auto& entry : positions)
        byPosition[entry.second] = entry.first;
    return byPosition;
}

// ---- XML ----

SpaceshipGroup* SpaceshipGroup::create(TiXmlElement* element, const ShipLookup& ships)
{
    // A placeholder template: the one read (or the default) replaces it.
    auto* group = new SpaceshipGroup(L"", std::make_unique<FormationTemplate>());
    // The caller owns the group. With a null element it keeps the id and name from the constructor
    // and the placeholder template.
    group->exchange(element, false, ships);
    return group;
}

void SpaceshipGroup::exchange(TiXmlElement* element, bool write, const ShipLookup& ships)
{
    if (!element)
        return;
    int readId = id;
    xmlExchangeInt(element, "id", readId, write, 0);
    if (!write)
        acceptReadId(readId, id, groupIdCounter, "SpaceshipGroup");
    xmlExchangeWideString(element, "name", name, write, L"");
    if (!write && name.empty())
        name = L"group" + std::to_wstring(id);
    xmlExchangeString(element, "communicationID", communicationID, write, "");
    if (write) {
        if (formation)
            formation->exchange(xmlExchangeChild(element, "formation", true), true);
        writeMembers(xmlExchangeChild(element, "spaceships", true));
    } else {
        formation = readFormation(element, "group");
        readMembers(element->FirstChildElement("spaceships"), ships);
    }
}

void SpaceshipGroup::writeMembers(TiXmlElement* spaceships) const
{
    // Ships are stored by id and number, not by content, so they must be in the lookup before a
    // group is read back.
    for (const auto& entry : positions) {
        TiXmlElement* ship = xmlExchangeChild(spaceships, "ship", true);
        int shipId = entry.first;
        int posID = entry.second;
        xmlExchangeInt(ship, "ID", shipId, true, 0);
        xmlExchangeInt(ship, "posID", posID, true, 0);
    }
}

// Members are "ship" elements (ID, posID) or, in older files, "spaceshipID" elements holding the unit id.
void SpaceshipGroup::readMembers(TiXmlElement* spaceships, const ShipLookup& lookup)
{
    // Former members are unlinked directly and not through releaseMember, so reading asks for no
    // aliases. Ships that another group has taken over are left as they are.
    for (auto& entry : ships)
        if (entry.second && entry.second->group == this)
            entry.second->group = nullptr;
    ships.clear();
    positions.clear();
    if (!spaceships)
        return;
    std::set<int> reported;
    for (TiXmlElement* child = spaceships->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const std::string tag = child->ValueStr();
        const bool newForm = tag == "ship";
        if (!newForm && tag != "spaceshipID")
            continue;
        int shipId = -1;
        int posID = 0;
        if (newForm) {
            xmlExchangeInt(child, "ID", shipId, false, -1);
            xmlExchangeInt(child, "posID", posID, false, 0);
        } else {
            shipId = getXmlElementInt(child);
        }
        auto found = lookup.find(shipId);
        if (found == lookup.end() || !found->second) {
            // The set limits the log to one line per missing id and read.
            if (reported.insert(shipId).second)
                writeLog("could not find spaceship '" + intToString(shipId) +
                             "' in SpaceshipGroup::exchange while reading",
                         "log.txt");
            continue;
        }
        // The first listing of a ship counts and later ones are ignored, the reverse of a fleet's
        // duplicate groups, where the later one is kept.
        if (!ships.count(shipId))
            readMember(found->second, posID, newForm);
    }
}

// Links the ship both ways but leaves call signs and aliases as they are, unlike addShip.
void SpaceshipGroup::readMember(Spaceship* ship, int posID, bool positionRead)
{
    // A ship is in one group at most: another group that still lists it lets it go.
    if (ship->group && ship->group != this && ship->group->holds(ship))
        ship->group->dropMember(ship->id);
    ships[ship->id] = ship;
    ship->group = this;
    if (!positionRead) {
        takeLowestFreePosition(positions, ship->id);
        return;
    }
    if (posID >= 0 && !isPositionHeld(positions, ship->id, posID)) {
        positions[ship->id] = posID;
        return;
    }
    // For example, a ship read with -1 into an empty table gets 1, and one asking for 1 while
    // another member holds it gets 2.
    const int taken = takeLowestFreePosition(positions, ship->id);
    writeLog("SpaceshipGroup " + intToString(id) + ": posID " + intToString(posID) + " of spaceship " +
                 intToString(ship->id) + " is negative or already held, using " + intToString(taken),
             "log.txt");
}

// ---- members ----

SpaceshipGroup* SpaceshipGroup::addShip(Spaceship* ship, bool keepCommunicationIDs)
{
    if (!ship)
        return nullptr;
    // Remembered as the return value: the former group, or null if there was none. Getting this
    // group back means the ship was already a member and nothing was changed.
    SpaceshipGroup* previous = ship->group;
    if (previous == this && ships.count(ship->id))
        return this;
    // A copy of a member carries its group reference without being listed there: nothing to remove then.
    if (previous && previous != this && previous->holds(ship))
        previous->removeShip(ship->id);
    if (ship->group)
        ship->group = nullptr;
    ships[ship->id] = ship;
    takeLowestFreePosition(positions, ship->id);
    ship->group = this;
    // Both table entries must be in place by now, because the renumbering goes through positions
    // and looks the ships up by id.
    if (!keepCommunicationIDs)
        renumberCommunicationIDs();
    // Comes after the ship has left its former group, since removeShip may just have given it an
    // alias; released any earlier, the ship would still have one as a member.
    if (isShownAndAlive(ship))
        UnitAliasAssigner::getSingleton()->releaseAlias(ship->getVisual());
    return previous;
}

void SpaceshipGroup::removeShip(int shipId)
{
    auto found = ships.find(shipId);
    if (found == ships.end())
        return;
    Spaceship* ship = found->second;
    // The ship pointer was saved above because this invalidates the iterator. The remaining
    // members keep their numbers and call signs.
    dropMember(shipId);
    if (ship && ship->group == this)
        releaseMember(ship);
}

// Drops the table entries without touching the ship, so neither its group pointer nor its alias
// changes. The pointer test keeps a copy with the same id from pushing the real member out.
void SpaceshipGroup::forgetShip(const Spaceship* ship)
{
    if (!ship)
        return;
    auto found = ships.find(ship->id);
    if (found == ships.end() || found->second != ship)
        return;
    dropMember(ship->id);
}

// The ship must not be null. Comparing pointers tells a listed member from a copy that has the
// same id.
bool SpaceshipGroup::holds(const Spaceship* ship) const
{
    auto found = ships.find(ship->id);
    return found != ships.end() && found->second == ship;
}

// Both tables are erased together so that their keys stay the same.
void SpaceshipGroup::dropMember(int shipId)
{
    ships.erase(shipId);
    positions.erase(shipId);
}

// The leader is the member with the lowest position number, not the lowest id. With a limit of 4,
// a group whose one ship is at 5 has no leader and gives -1.
int SpaceshipGroup::getLeaderID() const
{
    const float limit = fleetParameter("shipsInGroup");
    const std::map<int, int> byPosition = shipsByPosition();
    // Positions 0 up to the limit, the limit included; none beyond the highest held can match.
    for (const auto& entry : byPosition) {
        if (!isSearchedPosition(entry.first, limit))
            break;
        if (ships.count(entry.second))
            return entry.second;
    }
    return -1;
}

// Worked out anew on each call. If the holder of 1 leaves 1, 2, 3, the ship at 2 leads until a
// newly added ship takes 1.
Spaceship* SpaceshipGroup::getLeader() const
{
    auto found = ships.find(getLeaderID());
    return found != ships.end() ? found->second : nullptr;
}

// Picks the lowest-numbered member other than the hit ship that is shown and alive. The
// shipsInGroup limit does not apply here, and a ship hit while alone gives null.
Spaceship* SpaceshipGroup::findSpeaker(int hitShipId) const
{
    for (const auto& entry : shipsByPosition()) {
        if (entry.second == hitShipId)
            continue;
        auto found = ships.find(entry.second);
        if (found != ships.end() && found->second && isShownAndAlive(found->second))
            return found->second;
    }
    return nullptr;
}

Ogre::Vector3 SpaceshipGroup::getShipOffset(const Spaceship* ship) const
{
    if (!ship || !formation || !ships.count(ship->id))
        return Ogre::Vector3::ZERO;
    auto found = positions.find(ship->id);
    const int posID = found != positions.end() ? found->second : 0;
    if (posID < 0 || static_cast<size_t>(posID) >= formation->positions.size())
        return Ogre::Vector3::ZERO;
    // The offset is relative to the group: a template position of (10, 0, 0) with a factor of 2
    // gives (20, 0, 0).
    return formation->positions[posID] * fleetParameter("groupFormationDistanceFactor");
}

// Goes through positions, which is sorted by ship id, so the order is by id and not by position
// number. Ships are appended to what out already holds.
void SpaceshipGroup::collectShips(std::vector<Spaceship*>& out) const
{
    for (const auto& entry : positions) {
        auto found = ships.find(entry.first);
        if (found != ships.end())
            out.push_back(found->second);
    }
}

void SpaceshipGroup::setFaction(int factionId)
{
    for (auto& entry : ships)
        entry.second->factionID = factionId;
}

void SpaceshipGroup::setFaction(const Faction& faction)
{
    for (auto& entry : ships) {
        entry.second->factionID = faction.id;
        entry.second->computeLayoutValues(&faction, false);
    }
}

void SpaceshipGroup::setLocationTypeStarsystem()
{
    for (auto& entry : ships)
        entry.second->locationType = 0;
}

void SpaceshipGroup::setLocationID(int locationId)
{
    for (auto& entry : ships)
        entry.second->locationID = locationId;
}

// Expects the group's place in space, not an offset. Ships whose number is beyond the template are
// put on that place itself.
void SpaceshipGroup::setShipPositions(const Ogre::Vector3& groupPosition)
{
    for (auto& entry : ships)
        entry.second->setPosition(groupPosition + getShipOffset(entry.second));
}

// Ships 12, 15 and 20 get 0, 1 and 2. The first argument is 2 for ships, where the fleet passes 1
// for groups.
void SpaceshipGroup::renumberCommunicationIDs()
{
    const int race = callSignRace();
    int index = 0;
    for (Spaceship* ship : getShips())
        ship->communicationID = getUnitAliasRegistry().makeCallSign(2, index++, race);
}

std::vector<Spaceship*> SpaceshipGroup::getShips() const
{
    std::vector<Spaceship*> out;
    collectShips(out);
    return out;
}
