#pragma once
// Access to one faction's fleets (or to loose tables of fleets, free groups and units): creates, finds and
// removes fleets, reads and writes them, reads mission spaceships files, makes a fleet of selected ships and
// builds spawned fleets from ship layouts. Made on demand; it owns nothing, the tables' holder owns the fleets.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <OgreVector.h>

#include "ships/SpaceshipGroup.h"

class Faction;
class GameData;
class ShipLayoutCategory;
class SpaceUnit;
class Spaceship;
class SpaceshipFleet;
class SpaceshipLayout;
class TiXmlElement;

class Fleetmanager {
public:
    using GroupTable = std::map<int, SpaceshipGroup*>;
    using FleetTable = std::map<int, SpaceshipFleet*>;
    using UnitTable = std::map<int32_t, SpaceUnit*>;
    // Group plans of layouts (not owned) for one spawned fleet.
    using FleetPlan = std::vector<std::vector<SpaceshipLayout*>>;

    // A group plan never holds more layouts than this.
    static constexpr size_t MAX_LAYOUTS_PER_GROUP = 8;

    explicit Fleetmanager(Faction* faction);
    Fleetmanager(GroupTable& groups, FleetTable& fleets, UnitTable& units);

    SpaceshipFleet* createFleet(const std::wstring& name);
    void removeFleet(int fleetId);
    SpaceshipFleet* findFleetByName(const std::wstring& name) const;
    void getFleets(std::map<std::wstring, SpaceshipFleet*>& out) const;
    // The ship table the access object works on (the faction's units or the loose table); null without.
    const UnitTable* getUnits() const { return units; }

    // The "fleets" element: one "fleet" per fleet in table order; reading takes every "fleet" of it. The
    // faction's savegame form uses the same with "spaceshipFleet" children.
    void exchange(TiXmlElement* element, bool write, const char* childName = "fleet");
    // A mission spaceships file into the loose unit and fleet tables; false (tables unchanged) when unreadable.
    bool readSpaceshipsFile(const std::string& path, GameData* gameData);

    SpaceshipFleet* assignShipsToGroups(const std::vector<Spaceship*>& ships);
    SpaceshipFleet* spawnFleet(const std::string& categoryName, int32_t locationID, const Ogre::Vector3& position,
                               float strength, float maxStrengthPerShip);

    std::unique_ptr<FleetPlan> buildFleetPlan(const ShipLayoutCategory& category, float strength,
                                              float maxStrengthPerShip) const;
    // False when no layout was left to pick; what was picked stays in the list.
    bool pickLayouts(std::vector<SpaceshipLayout*>& list, const ShipLayoutCategory& category, float strength,
                     float maxStrengthPerShip) const;
    static SpaceshipLayout* pickLayout(const ShipLayoutCategory& category, float low, float high);
    SpaceshipFleet* buildFleetFromPlan(std::unique_ptr<FleetPlan> plan, int32_t locationID,
                                       const Ogre::Vector3& position);

    // "groupsInFleet" and "shipsInGroup" of the globals, truncated.
    static int groupsInFleet();
    static int shipsInGroup();

    Faction* faction = nullptr;
    GroupTable* groups = nullptr;
    FleetTable* fleets = nullptr;
    bool keepCommunicationIDs = false;

private:
    SpaceshipGroup::ShipLookup shipLookup() const;
    // Enters the fleet under its id; an earlier fleet of that id is deleted.
    void storeFleet(SpaceshipFleet* fleet);
    void renumberFleets();
    GameData* gameData() const;
    // The group size used when filling groups: "shipsInGroup", at least 1.
    static int groupSize();

    const UnitTable* units = nullptr;
    UnitTable* ownUnits = nullptr;
};
