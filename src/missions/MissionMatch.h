#pragma once
// What goals and instructions look up in the match through the mission host: the two copies of the game
// data, the local faction and units and star systems by id or alias. Free functions; null (or -1) wherever
// the host, the match or the looked-for object is missing.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class Faction;
class GameData;
class Planet;
class PlanetDynamics;
class SpaceUnit;
class Starsystem;

GameData* missionServerData();
GameData* missionClientData();
// The local faction's id, -1 without one.
int32_t missionLocalFactionId();
// The client's id, -1 without a client.
int32_t missionClientId();
// The faction id, or the local faction's when it is negative.
int32_t missionFactionOrLocal(int32_t factionId);

// An empty alias finds nothing.
SpaceUnit* findMissionUnitByAlias(const GameData* data, const std::wstring& alias);
// A unit counts as gone when the map has no entry for it or the entry is empty.
SpaceUnit* findMissionUnit(const GameData* data, int32_t id);
// The unit of the alias when it is given and found, else the unit of the id.
SpaceUnit* findMissionUnit(const GameData* data, const std::wstring& alias, int32_t id);
Planet* findMissionPlanet(const GameData* data, int32_t id);
Planet* findMissionPlanetByAlias(const GameData* data, const std::wstring& alias);
Starsystem* findMissionStarsystem(const GameData* data, int32_t id);
Starsystem* findMissionStarsystemByAlias(const GameData* data, const std::wstring& alias);

// Adds the local faction's planets of the listed star systems (ids, then aliases) to the planet ids.
void addLocalPlanetsOfStarsystems(const std::set<int32_t>& starsystemIds, const std::set<std::wstring>& aliases,
                                  std::set<int32_t>& planetIds);
// The planets of the local faction among those listed (aliases, then ids): false as soon as one fails the test.
bool allLocalPlanetsPass(const std::set<int32_t>& planetIds, const std::set<std::wstring>& aliases,
                         const std::function<bool(const Planet&, const Faction&)>& test);
// The planets the goal names (aliases, then ids; those of other factions skipped), or without names every
// planet of the faction: true unless one has a value outside [low, high]. A planet without dynamics passes.
bool missionPlanetsWithin(const GameData* data, int32_t factionId, const std::vector<std::wstring>& aliases,
                          const std::vector<int32_t>& ids, const std::function<float(const PlanetDynamics&)>& value,
                          float low, float high);

// The units a unit-position goal watches, in the order it tests them: the aliases first (resolved in the given,
// the server's, copy; unknown ones skipped), then the ids — looked up in the pool when one is given, else in the
// game data; absent ones skipped —, or, with neither, the default set in ascending id.
std::vector<SpaceUnit*> watchedMissionUnits(const GameData* data, const std::vector<std::wstring>& aliases,
                                            const std::vector<int32_t>& ids,
                                            const std::map<int32_t, SpaceUnit*>* pool,
                                            const std::map<int32_t, SpaceUnit*>& defaults);
// The spaceships of the faction (the local one when negative) in the server's copy; empty without it.
std::map<int32_t, SpaceUnit*> missionSpaceshipsOf(int32_t factionId);
// The unit-position goals' reference check: every unknown unit alias and id logs "ERROR: " + the class name +
// " uses unknown SpaceUnitAlias: " / " uses unknown SpaceUnitID: " and makes the answer false.
bool validateMissionUnitReferences(const GameData* data, const std::string& className,
                                   const std::vector<std::wstring>& aliases, const std::vector<int32_t>& ids);

// A ship, an orbital structure or a deep-space structure: the kinds most unit instructions act on.
bool isMissionShipOrStructure(const SpaceUnit& unit);
// The unit instructions' kind check: every alias and id that finds nothing logs "ERROR: " + the class name +
// " uses unknown SpaceUnitAlias '<alias>'" / "... SpaceUnitID '<id>'", every one that names a unit of
// another kind than a ship or structure "ERROR: " + the class name + " with SpaceUnitAlias '<alias>' has
// wrong UnitType '<type>'" (or SpaceUnitID); any of them makes the answer false.
bool validateMissionShipsAndStructures(const GameData* data, const std::string& className,
                                       const std::vector<std::wstring>& aliases, const std::vector<int32_t>& ids);

class PlanetComponentDefinition;
// Every planet component of every group of the registry "PlanetComponentGroups".
void forEachMissionPlanetComponent(const std::function<void(const PlanetComponentDefinition&)>& visit);
