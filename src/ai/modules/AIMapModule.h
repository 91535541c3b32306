#pragma once
// The agent's window on the match (world module 0): the faction's own ships, planets, star systems,
// routes and asteroid fields as the actions and goals ask about them, the choice of a ship layout and the
// ship-component lookups, and the ring of ship groups that plans move together. It keeps nothing of the
// match between calls. Owned by the agent.
//
// How the game data answers what this module reads: a planet's size value is the radius its dynamics hold
// (orbitRadius), its model size value the model's size; a component's reach would come from a definition
// of kind code 6, which no definition carries, so the reach is always 0. Routes are searched into a list of
// the module's own, leaving the route the galaxy map shows alone.
#include <cstdint>
#include <string>
#include <vector>

#include <OgreVector.h>

#include "ai/modules/AIShipGroup.h"
#include "ai/modules/AIWorldModule.h"
#include "ai/planner/AIFactLocation.h"
#include "gamedata/RouteFinder.h"

class Planet;
class ShipComponent;
class SpaceUnit;
class Spaceship;
class Starsystem;

class AIMapModule : public AIWorldModule {
public:
    // Groups 0..50: the 52nd group taken reuses group 0.
    static constexpr int MAX_GROUPS = 51;
    // The definition kind code whose components would carry a reach.
    static constexpr int REACH_KIND = 6;

    // worldValues may be null: every setting then has its default.
    AIMapModule(const TiXmlElement* worldValues, AIFactStore* facts, int32_t factionId, GameData* gameData);

    // ---- ships and planets ----
    // A unit of the faction's unit table of type spaceship; null otherwise.
    SpaceUnit* findOwnShip(int32_t shipId) const;
    bool getShipLocation(int32_t shipId, AIFactLocation& out) const;
    // 0 when the ship is not found or not in a star system.
    int32_t getShipSystem(int32_t shipId) const;
    Planet* findPlanet(int32_t planetId) const;
    bool getPlanetLocation(int32_t planetId, AIFactLocation& out) const;
    // The first unused own ship fact with a location and an id whose ship can colonise; -1 when none.
    int32_t findColonyShip() const;
    // Mounted components of the type, those of a deep-space structure component's layout included; -1
    // when the ship is not found.
    int32_t countComponents(int32_t shipId, int32_t componentType) const;
    // The ship's own command mask, else a mounted component (or one of a structure layout) granting it.
    bool hasUnitCommand(int32_t shipId, int32_t command) const;
    // Same place as the planet (which needs its dynamics) and within its size value.
    bool isShipNearPlanet(int32_t shipId, int32_t planetId) const;
    // Inside the bounding sphere of the field at that place of the ship's star system.
    bool isShipInAsteroidField(int32_t shipId, int32_t fieldIndex) const;

    // ---- routes and places ----
    // -1 for an unknown system or no route, 0 for the same system, else the sum of the squared hop
    // lengths; jumps (when given) is the route's system count minus one.
    float routeCost(int32_t fromSystem, int32_t toSystem, int32_t* jumps = nullptr) const;
    float homeRouteCost(int32_t system) const;
    // The route cost between different systems, the straight distance within one.
    float distanceBetween(const AIFactLocation& a, const AIFactLocation& b) const;
    // An own ship in a star system to a known system: the route (start first) into out; false without one.
    bool planRoute(int32_t shipId, int32_t targetSystem, RouteFinder::SystemList& out) const;
    // A point at half the planet's size value around it, at a random angle.
    bool orbitPoint(int32_t planetId, Ogre::Vector3& out) const;
    // From the position toward the planet, stopping short of it by its sizes.
    bool approachPoint(int32_t planetId, Ogre::Vector3& out, const Ogre::Vector3& from) const;
    // Moves the location toward the stargate of the system's best-scoring lane; false (unchanged) when the
    // location, ship, system, faction or gate is missing.
    bool guardPoint(int32_t shipId, AIFactLocation& location) const;
    // 1 finished, -1 under construction, 0 none: the first own deep-space structure at that place.
    int32_t deepSpaceStructureState(const AIFactLocation& location) const;
    // An own unit: structures never, deep-space structures when finished, anything else always.
    bool isUnitReady(int32_t unitId) const;

    // ---- ship groups ----
    // The next group of the ring, new or emptied.
    AIShipGroup& nextShipGroup();
    // Null for a number not taken yet.
    AIShipGroup* getShipGroup(int32_t number);

    // ---- layouts and ship components (AIMapModuleLayouts.cpp) ----
    // The first of the faction's "_user_spaceships" layouts, by name, whose own components cover every
    // listed component type and grant every listed command; -1 when none.
    int32_t chooseLayout(const std::vector<int32_t>& componentTypes, const std::vector<int32_t>& commands) const;
    // The faction's best variant of the first "ShipComponentGroups" entry that grants the command (an orbital
    // module for colonize), with the planet component it builds (empty when none); null when none.
    ShipComponent* componentForCommand(int32_t command, std::string* planetComponentId = nullptr) const;
    // Whether that lookup succeeds: for colonize it must name a planet component.
    bool canGetComponentForCommand(int32_t command) const;
    // The planet component of the own ship's first orbital module that colonises; empty when none.
    std::string shipColonyModule(int32_t shipId) const;
    // The id of the own ship's first orbital module that grants the command; empty when none.
    std::string shipModuleComponent(int32_t shipId, int32_t command) const;

    int32_t getMaxExploreJumps() const { return maxExploreJumps; }
    int32_t getGroupCursor() const { return groupCursor; }

private:
    Spaceship* findOwnSpaceship(int32_t shipId) const;
    Starsystem* findStarsystem(int32_t systemId) const;
    // Reach for the guard point: the largest range among components of kind code REACH_KIND.
    float componentReach(const Spaceship& ship) const;
    float laneScore(const Faction& faction, const Starsystem& system, int32_t laneId) const;

    int32_t maxExploreJumps = 0;
    int32_t groupCursor = -1;
    std::vector<AIShipGroup> groups;
};
