#pragma once
// A group of ships that move and fight together: members keyed by unit id with their position numbers in
// the group's own formation template, a display name and a call sign. Held by a fleet (which owns it) or by
// its faction's table of free groups; the ships are not owned and leave the group when they are deleted.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <OgreVector.h>

class Faction;
class FormationTemplate;
class Spaceship;
class SpaceshipFleet;
class TiXmlElement;

class SpaceshipGroup {
public:
    using ShipTable = std::unordered_map<int, Spaceship*>;
    // Unit id -> ship, used to resolve the members named in XML.
    using ShipLookup = std::map<int, Spaceship*>;

    // A new id from the group counter; an empty name gives "group<id>". The template is taken over (null:
    // a copy of the default group formation).
    SpaceshipGroup(const std::wstring& name, std::unique_ptr<FormationTemplate> formation);
    // Detaches every member first (a visible, living ship gets its single-ship call sign again).
    virtual ~SpaceshipGroup();
    SpaceshipGroup(const SpaceshipGroup&) = delete;
    SpaceshipGroup& operator=(const SpaceshipGroup&) = delete;

    static SpaceshipGroup* create(TiXmlElement* element, const ShipLookup& ships);
    void exchange(TiXmlElement* element, bool write, const ShipLookup& ships);

    // The group the ship was in before, or null (this group for a ship already a member: nothing changes).
    SpaceshipGroup* addShip(Spaceship* ship, bool keepCommunicationIDs = false);
    void removeShip(int shipId);
    // Drops a member that is being deleted: no call sign is handed to it (its visual goes with it). Only that
    // very ship: a copy that shares the id and the group reference leaves the member alone.
    void forgetShip(const Spaceship* ship);
    int getLeaderID() const;
    Spaceship* getLeader() const;
    // Another living member with a visual to speak for the group when the ship is hit; null when none.
    Spaceship* findSpeaker(int hitShipId) const;
    Ogre::Vector3 getShipOffset(const Spaceship* ship) const;
    void collectShips(std::vector<Spaceship*>& out) const;
    // The members' faction id only (no faction object to recompute their values with).
    void setFaction(int factionId);
    // The members' faction id, and their layout values recomputed for it, hit points kept.
    void setFaction(const Faction& faction);
    void setLocationTypeStarsystem();
    void setLocationID(int locationId);
    void setShipPositions(const Ogre::Vector3& groupPosition);
    // The members' call signs by table order (kind "unit").
    void renumberCommunicationIDs();

    // The id counter: the next new group gets the counter plus one; a read id at or above it raises it.
    static int getIdCounter();
    static void setIdCounter(int value);

    // Fleet and group ids read from files must lie in 0 ... MAX_ID, so the counters cannot overflow.
    static constexpr int MAX_ID = 1 << 30;
    // Enters the member holding 0, then gives it the lowest number no entry holds (so never 0).
    static int takeLowestFreePosition(std::map<int, int>& positions, int memberId);
    // A read id in range becomes the object's id and raises the counter to it; one outside keeps the id the
    // object already has (a fresh one), with a log line naming the kind ("SpaceshipGroup", "SpaceshipFleet").
    static void acceptReadId(int readId, int& id, int& counter, const std::string& kind);
    // True when another entry than memberId holds posID.
    static bool isPositionHeld(const std::map<int, int>& positions, int memberId, int posID);
    // Whether the leader or flagship search with that limit reaches posID.
    static bool isSearchedPosition(int posID, float limit);
    // The race call signs are made for (the local player's), -1 when there is none.
    static int callSignRace();

    int id = 0;
    std::wstring name;
    std::string communicationID;
    std::unique_ptr<FormationTemplate> formation;
    SpaceshipFleet* fleet = nullptr;
    ShipTable ships;
    std::map<int, int> positions;  // ship id -> posID

    // Stand-in era accessor kept for the movement code: the members in table order.
    std::vector<Spaceship*> getShips() const;

private:
    void writeMembers(TiXmlElement* element) const;
    void readMembers(TiXmlElement* spaceships, const ShipLookup& ships);
    void readMember(Spaceship* ship, int posID, bool positionRead);
    bool holds(const Spaceship* ship) const;
    // Takes the ship out of the tables without touching its group reference or its call sign.
    void dropMember(int shipId);
    void detachAll();
    // A ship leaving the group: its group reference cleared and, when it is shown and alive, a call sign.
    void releaseMember(Spaceship* ship);
    // Ship ids by posID: the leader and speaker searches walk the formation in order.
    std::map<int, int> shipsByPosition() const;
};
