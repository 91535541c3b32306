#pragma once
// A fleet of a faction: its groups (owned) with their position numbers in the fleet's formation template,
// where the fleet stands, a display name and a call sign. Owned by its faction's fleet table.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <OgreVector.h>

#include "ships/SpaceshipGroup.h"

class Faction;
class FormationTemplate;
class Spaceship;
class TiXmlElement;

class SpaceshipFleet {
public:
    using GroupTable = std::unordered_map<int, SpaceshipGroup*>;

    // A new id from the fleet counter; an empty name gives "fleet<id>". The template is taken over (null:
    // a copy of the default fleet formation).
    SpaceshipFleet(const std::wstring& name, std::unique_ptr<FormationTemplate> formation);
    // Deletes its groups and its template; ships are never deleted.
    virtual ~SpaceshipFleet();
    SpaceshipFleet(const SpaceshipFleet&) = delete;
    SpaceshipFleet& operator=(const SpaceshipFleet&) = delete;

    static SpaceshipFleet* create(TiXmlElement* element, const SpaceshipGroup::ShipLookup& ships);
    void exchange(TiXmlElement* element, bool write, const SpaceshipGroup::ShipLookup& ships);

    // Returned also when addGroup refused it (then its fleet is set but it is not in the table).
    SpaceshipGroup* createGroup(const std::wstring& name, std::unique_ptr<FormationTemplate> formation,
                                bool keepCommunicationIDs = false);
    // Refuses (false) a group whose id or name the fleet already holds.
    bool addGroup(SpaceshipGroup* group, bool keepCommunicationIDs = false);
    void removeGroup(int groupId, bool keepCommunicationIDs = false);
    SpaceshipGroup* findGroupByName(const std::wstring& name) const;
    void getGroups(std::map<std::wstring, SpaceshipGroup*>& out) const;
    void collectShips(std::vector<Spaceship*>& out) const;
    Spaceship* getFlagship() const;
    Ogre::Vector3 getGroupOffset(int groupId) const;
    Ogre::Vector3 getGroupPosition(int groupId) const;
    Ogre::Vector3 getShipFormationPosition(const Spaceship* ship) const;
    void setPosition(const Ogre::Vector3& value);
    // The ships' faction id only; the Faction form also recomputes their layout values, hit points kept.
    void setFaction(int factionId);
    void setFaction(const Faction& faction);
    void setLocationTypeStarsystem();
    void setLocationID(int locationId);
    // The groups' call signs by table order (kind "group").
    void renumberCommunicationIDs();

    static int getIdCounter();
    static void setIdCounter(int value);

    int id = 0;
    std::wstring name;
    std::unique_ptr<FormationTemplate> formation;
    int unitLocation = 0;
    int locationID = 0;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    GroupTable groups;
    std::map<int, int> positions;  // group id -> posID
    std::string communicationID;

private:
    void deleteGroups();
    void writeGroups(TiXmlElement* groupsElement) const;
    void readGroups(TiXmlElement* groupsElement, const SpaceshipGroup::ShipLookup& ships);
    // Enters a group read from a file; one of the same id read before is deleted (only the ships that still
    // point at it are let go).
    void enterReadGroup(SpaceshipGroup* group, int posID, bool positionRead);
    std::vector<SpaceshipGroup*> groupsById() const;
};
