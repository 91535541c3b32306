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

    // The group the ship was in before, or null.
    SpaceshipGroup* addShip(Spaceship* ship, bool keepCommunicationIDs = false);
    void removeShip(int shipId);
    int getLeaderID() const;
    Spaceship* getLeader() const;
    // Another living member with a visual to speak for the group when the ship is hit; null when none.
    Spaceship* findSpeaker(int hitShipId) const;
    Ogre::Vector3 getShipOffset(const Spaceship* ship) const;
    void collectShips(std::vector<Spaceship*>& out) const;
    void setFaction(int factionId);
    void setLocationTypeStarsystem();
    void setLocationID(int locationId);
    void setShipPositions(const Ogre::Vector3& groupPosition);
    // The members' call signs by table order (kind "unit").
    void renumberCommunicationIDs();

    // The id counter: the next new group gets the counter plus one; a read id at or above it raises it.
    static int getIdCounter();
    static void setIdCounter(int value);

    int id = 0;
    std::wstring name;
    std::string communicationID;
    std::unique_ptr<FormationTemplate> formation;
    SpaceshipFleet* fleet = nullptr;
    ShipTable ships;
    std::map<int, int> positions;  // ship id -> posID

    // Stand-in era accessor kept for the movement code: the members in table order.
    std::vector<Spaceship*> getShips() const;
};
