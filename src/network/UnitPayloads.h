#pragma once
// Messages that keep a faction's view of the units and the round current: orders (141), routes (142), unit
// states (143), lane positions (145), structure progress (132), hit points (172), docking (173), owner (174),
// stargate locks (175), settlements (188), visibility (189), asteroids (191), shields (192), the round's end
// (193, 194), warps (196, 197) and the statistics (198 to 200). Stateless; each writer puts the id byte first,
// each reader expects it and fills its outputs only when the whole message could be read. A reader that stops
// at an object's own form (the "Header" readers) leaves the stream there for the receiving object.
#include <cstdint>
#include <memory>
#include <vector>

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include "network/ServerNetwork.h"

class Asteroid;
class BitStream;
class Faction;
class LayoutStatistics;
class FactionStatistics;
class GameData;
class MoveUnitsMessage;
class SpaceUnit;

class UnitPayloads {
public:
    // Longer unit lists than a match holds units come only from a broken or hostile stream.
    static const size_t MAX_LISTED_UNITS = 65536;
    static const int32_t MAX_SETTLED_STARSYSTEMS = 4096;
    static const size_t MAX_ROUND_END_PLANETS = 65536;

    // 143: the fields of one unit's state.
    struct UnitState {
        int32_t unitId = -1;
        Ogre::Vector3 position = Ogre::Vector3::ZERO;
        Ogre::Vector3 face = Ogre::Vector3::UNIT_Z;
        int32_t locationType = -1;
        int32_t locationID = -1;
        Ogre::Vector3 destination = Ogre::Vector3::ZERO;
        int32_t destinationStarsystem = -1;
    };
    // 145: a unit that reached a star system, and one still on its lane.
    struct ArrivedUnit {
        int32_t unitId = -1;
        Ogre::Vector3 position = Ogre::Vector3::ZERO;
        int32_t locationID = -1;
    };
    struct MovingUnit {
        int32_t unitId = -1;
        Ogre::Vector3 position = Ogre::Vector3::ZERO;
    };
    // 175.
    struct StargateLock {
        int32_t stargateId = -1;
        int32_t factionId = -1;
        bool locked = false;
        bool second = false;
    };

    // 141: the order's own stream form.
    static void writeMoveUnits(BitStream& stream, const MoveUnitsMessage& order);
    // Replaces the order; a short stream or a target that is not finite is refused.
    static bool readMoveUnits(BitStream& stream, MoveUnitsMessage& order);

    // 142: the unit id, then the unit's route (its command list).
    static void writeUnitRoute(BitStream& stream, const SpaceUnit& unit);
    static bool readUnitRouteHeader(BitStream& stream, int32_t& unitId);

    // 143. A unit that does not steer itself reports its own position as destination and no target system.
    static UnitState unitStateOf(const SpaceUnit& unit);
    static void writeUnitState(BitStream& stream, const UnitState& state);
    static bool readUnitState(BitStream& stream, UnitState& state);

    // 145: two flagged lists. The faction form lists only units the faction's known-unit table marks.
    static void writeUnitPositions(BitStream& stream, const std::vector<ArrivedUnit>& arrived,
                                   const std::vector<MovingUnit>& moving);
    static void writeUnitPositionsFor(BitStream& stream, const Faction& faction,
                                      const std::vector<const SpaceUnit*>& arrived,
                                      const std::vector<const SpaceUnit*>& moving);
    static bool readUnitPositions(BitStream& stream, std::vector<ArrivedUnit>& arrived, std::vector<MovingUnit>& moving);

    // 132: the structure's construction progress as the server has it.
    static void writeStructureProgress(BitStream& stream, int32_t unitId, float progress);
    static bool readStructureProgress(BitStream& stream, int32_t& unitId, float& progress);

    // 172.
    static void writeHitpoints(BitStream& stream, int32_t unitId, int32_t hitpoints);
    static bool readHitpoints(BitStream& stream, int32_t& unitId, int32_t& hitpoints);

    // 173: position, then the orientation as x, y, z, w.
    static void writeUnitDocking(BitStream& stream, int32_t unitId, const Ogre::Vector3& position,
                                 const Ogre::Quaternion& orientation);
    static bool readUnitDocking(BitStream& stream, int32_t& unitId, Ogre::Vector3& position,
                                Ogre::Quaternion& orientation);

    // 174.
    static void writeUnitFaction(BitStream& stream, int32_t unitId, int32_t factionId);
    static bool readUnitFaction(BitStream& stream, int32_t& unitId, int32_t& factionId);

    // 175.
    static void writeStargateLock(BitStream& stream, const StargateLock& lock);
    static bool readStargateLock(BitStream& stream, StargateLock& lock);

    // 188: the faction id, then its settled star systems as a counted list of ids.
    static void writeSettlementStatus(BitStream& stream, int32_t factionId, const std::vector<int32_t>& starsystemIds);
    static bool readSettlementStatus(BitStream& stream, int32_t& factionId, std::vector<int32_t>& starsystemIds);

    // 189: the faction id, then a flagged list of (unit, observer, visible).
    static void writeUnitVisibility(BitStream& stream, int32_t factionId,
                                    const std::vector<UnitVisibilityRecord>& records);
    static bool readUnitVisibility(BitStream& stream, int32_t& factionId, std::vector<UnitVisibilityRecord>& records);

    // 191: the asteroid id, then its resources.
    static void writeAsteroidUpdate(BitStream& stream, const Asteroid& asteroid);
    static bool readAsteroidUpdateHeader(BitStream& stream, int32_t& asteroidId);

    // 192.
    static void writeShield(BitStream& stream, int32_t unitId, int32_t capacity);
    static bool readShield(BitStream& stream, int32_t& unitId, int32_t& capacity);

    // 193: one stream blob of a flagged list of (planet id, planet form) over the match's planets in id order.
    // False (nothing written) when the list is too large to compress.
    static bool writeRoundEndPlanets(BitStream& stream, const GameData& match);
    // The decompressed list, positioned at its start; null on a bad or cut blob.
    static std::unique_ptr<BitStream> readRoundEndPlanets(BitStream& stream);
    // One step through the decompressed list: false on a cut list; more false at its end, else the planet id
    // and the stream left at the planet's form.
    static bool readRoundEndPlanetItem(BitStream& list, bool& more, int32_t& planetId);

    // 194: the faction's technology and research, then its economy; no faction id.
    static void writeRoundEndFaction(BitStream& stream, const Faction& faction);
    // Applies both parts to the faction, but only after the whole message has proved readable.
    static bool readRoundEndFaction(BitStream& stream, Faction& faction);

    // 196 and 197.
    static void writeWarpStart(BitStream& stream, int32_t unitId);
    static bool readWarpStart(BitStream& stream, int32_t& unitId);
    static void writeWarpEnd(BitStream& stream, int32_t unitId);
    static bool readWarpEnd(BitStream& stream, int32_t& unitId);

    // 198: a faction's counts since the last send, in the record's stream form.
    static void writeStatistics(BitStream& stream, const FactionStatistics& record);
    // The readers read into the caller's record with its merge rules; a message that does not read whole
    // changes nothing and consumes nothing.
    static bool readStatistics(BitStream& stream, FactionStatistics& record);
    // 199: a faction's match totals with its built layouts.
    static void writeFactionStatistics(BitStream& stream, const LayoutStatistics& statistics);
    static bool readFactionStatistics(BitStream& stream, LayoutStatistics& statistics);
    // 200: one record of a faction's battle table: star system id, faction id, then the record.
    static void writeStatisticsReport(BitStream& stream, int32_t starsystemId, int32_t factionId,
                                      const FactionStatistics& record);
    static bool readStatisticsReport(BitStream& stream, int32_t& starsystemId, int32_t& factionId,
                                     FactionStatistics& record);
};
