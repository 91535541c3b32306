/*
 * Turns unit, faction, round-end and statistics data into network messages and back. A writer puts
 * the message id first and appends the fields in a fixed order, which its reader has to follow
 * exactly. The usual reader notes the read offset, parses into locals in a chain of && that stops
 * at the first failure, hands the noted offset to ProtocolFrame::fail, and assigns the caller's
 * outputs only after the last field. Objects with a stream form of their own write and read that
 * part themselves. No state is kept between calls.
 */
#include "network/UnitPayloads.h"

#include <cmath>
#include <string>

#include "core/Logging.h"
#include "gamedata/Asteroid.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "statistics/LayoutStatistics.h"
#include "gamedata/GameData.h"
#include "gamedata/MovementDestination.h"
#include "gamedata/Planet.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "network/CompressedPayload.h"
#include "network/GameMessageIds.h"
#include "network/PayloadReading.h"
#include "network/ProtocolFrame.h"
#include "ships/MoveUnitsMessage.h"
#include "statistics/FactionStatistics.h"
#include "transport/BitStream.h"

namespace {

// A vector that reads but is not finite refuses the whole message, so nothing downstream ever steers to it.
bool readFiniteVector3(BitStream& stream, Ogre::Vector3& value, uint8_t messageId)
{
    Ogre::Vector3 read;
    if (!PayloadReading::readVector3(stream, read))
        return false;
    // Checked before the copy below, so a refused vector leaves the caller's value as it was;
    // messageId serves only the log line.
    if (!PayloadReading::isFinite(read)) {
        logNetwork("UnitPayloads: refused message " + std::to_string(messageId) + " with a vector that is not finite");
        return false;
    }
    value = read;
    return true;
}

// The first value travels with the frame and the second follows as a plain int32, the layout
// readTwoInts() expects. Both have the same type, so swapping them in a caller compiles and
// silently changes the meaning.
void writeTwoInts(BitStream& stream, uint8_t messageId, int32_t first, int32_t second)
{
    PayloadReading::writeFramedId(stream, messageId, first);
    stream.writeInt32(second);
}

bool readTwoInts(BitStream& stream, uint8_t messageId, int32_t& first, int32_t& second)
{
    const size_t start = stream.getReadOffset();
    int32_t a = 0;
    int32_t b = 0;
    // The start lies before the message id, so a message cut after its first integer is given up
    // as a whole, with both outputs still untouched.
    if (!ProtocolFrame::open(stream, messageId) || !stream.readInt32(a) || !stream.readInt32(b))
        return ProtocolFrame::fail(stream, start);
    first = a;
    second = b;
    return true;
}

} // namespace

// ---- orders and routes ---------------------------------------------------------------------------------

void UnitPayloads::writeMoveUnits(BitStream& stream, const MoveUnitsMessage& order)
{
    ProtocolFrame::begin(stream, ID_MOVE_UNITS_MSG);
    order.serialize(stream);
}

bool UnitPayloads::readMoveUnits(BitStream& stream, MoveUnitsMessage& order)
{
    const size_t start = stream.getReadOffset();
    if (!ProtocolFrame::open(stream, ID_MOVE_UNITS_MSG))
        return false;
    // Decoded into a scratch order, because the target can be checked only once deserialize() has
    // run, and a refused order must not replace the caller's.
    MoveUnitsMessage read = MoveUnitsMessage::createEmpty();
    if (!read.deserialize(stream))
        return ProtocolFrame::fail(stream, start);
    if (!PayloadReading::isFinite(read.targetPosition)) {
        logNetwork("UnitPayloads: refused an order whose target is not finite");
        return ProtocolFrame::fail(stream, start);
    }
    order = read;
    return true;
}

void UnitPayloads::writeUnitRoute(BitStream& stream, const SpaceUnit& unit)
{
    PayloadReading::writeFramedId(stream, ID_UNIT_PATH_MSG, unit.id);
    // The qualified name calls UnitCommandQueue's own writer without virtual dispatch, so a method
    // of the same name in SpaceUnit or a class derived from it cannot take its place.
    unit.UnitCommandQueue::writeToBitStream(stream);
}

// Consumes the message up to and including the unit id. The caller has to find that unit and have
// the route read from the same stream before whatever follows it can be read.
bool UnitPayloads::readUnitRouteHeader(BitStream& stream, int32_t& unitId)
{
    return PayloadReading::readFramedId(stream, ID_UNIT_PATH_MSG, unitId);
}

// ---- unit state and positions --------------------------------------------------------------------------

UnitPayloads::UnitState UnitPayloads::unitStateOf(const SpaceUnit& unit)
{
    UnitState state;
    state.unitId = unit.id;
    state.position = unit.position;
    state.face = unit.face;
    state.locationType = unit.locationType;
    state.locationID = unit.locationID;
    // A fallback that the cast below replaces when the unit is also a MovementDestination. The
    // cast is to a pointer, so a unit of another kind gives null rather than an exception, and
    // destinationStarsystem keeps its default of -1.
    state.destination = unit.position;
    if (const auto* movable = dynamic_cast<const MovementDestination*>(&unit)) {
        state.destination = movable->getMovementDestinationPosition();
        state.destinationStarsystem = movable->getMovementDestinationStarsystemID();
    }
    return state;
}

void UnitPayloads::writeUnitState(BitStream& stream, const UnitState& state)
{
    // The order of these fields is the contract with readUnitState(); a field added here needs a
    // matching read at the same place in that chain.
    PayloadReading::writeFramedId(stream, ID_UNIT_STATE_MSG, state.unitId);
    PayloadReading::writeVector3(stream, state.position);
    PayloadReading::writeVector3(stream, state.face);
    stream.writeInt32(state.locationType);
    stream.writeInt32(state.locationID);
    PayloadReading::writeVector3(stream, state.destination);
    stream.writeInt32(state.destinationStarsystem);
}

bool UnitPayloads::readUnitState(BitStream& stream, UnitState& state)
{
    const size_t start = stream.getReadOffset();
    UnitState read;
    // The operands run strictly left to right, so their order is the wire order. One vector that
    // is not finite, even the last, refuses the whole state, because everything goes into a local
    // first.
    const bool ok = ProtocolFrame::open(stream, ID_UNIT_STATE_MSG) && stream.readInt32(read.unitId) &&
                    readFiniteVector3(stream, read.position, ID_UNIT_STATE_MSG) &&
                    readFiniteVector3(stream, read.face, ID_UNIT_STATE_MSG) && stream.readInt32(read.locationType) &&
                    stream.readInt32(read.locationID) &&
                    readFiniteVector3(stream, read.destination, ID_UNIT_STATE_MSG) &&
                    stream.readInt32(read.destinationStarsystem);
    if (!ok)
        return ProtocolFrame::fail(stream, start);
    state = read;
    return true;
}

void UnitPayloads::writeUnitPositions(BitStream& stream, const std::vector<ArrivedUnit>& arrived,
                                      const std::vector<MovingUnit>& moving)
{
    ProtocolFrame::begin(stream, ID_UNIT_POSITIONS_MSG);
    // Only an arrived unit carries a location id; a moving one is sent as id and position. Nothing
    // labels the two lists, so the reader tells them apart by order alone: arrived first.
    stream.writeFlaggedList(arrived, [](BitStream& out, const ArrivedUnit& unit) {
        out.writeInt32(unit.unitId);
        PayloadReading::writeVector3(out, unit.position);
        out.writeInt32(unit.locationID);
    });
    stream.writeFlaggedList(moving, [](BitStream& out, const MovingUnit& unit) {
        out.writeInt32(unit.unitId);
        PayloadReading::writeVector3(out, unit.position);
    });
}

void UnitPayloads::writeUnitPositionsFor(BitStream& stream, const Faction& faction,
                                         const std::vector<const SpaceUnit*>& arrived,
                                         const std::vector<const SpaceUnit*>& moving)
{
    // Filtered before anything is written, so ids and positions of units this faction does not
    // know stay out of its message. Null entries are skipped too. If nothing is left, the message
    // is still written, with two empty lists.
    std::vector<ArrivedUnit> arrivedKnown;
    for (const SpaceUnit* unit : arrived)
        if (unit && faction.knowsSpaceUnit(unit->id))
            arrivedKnown.push_back({unit->id, unit->position, unit->locationID});
    std::vector<MovingUnit> movingKnown;
    for (const SpaceUnit* unit : moving)
        if (unit && faction.knowsSpaceUnit(unit->id))
            movingKnown.push_back({unit->id, unit->position});
    writeUnitPositions(stream, arrivedKnown, movingKnown);
}

bool UnitPayloads::readUnitPositions(BitStream& stream, std::vector<ArrivedUnit>& arrived,
                                     std::vector<MovingUnit>& moving)
{
    const size_t start = stream.getReadOffset();
    if (!ProtocolFrame::open(stream, ID_UNIT_POSITIONS_MSG))
        return false;
    std::vector<ArrivedUnit> first;
    std::vector<MovingUnit> second;
    // The second list is read only when the first was complete, since it begins where the first
    // ends. The limit is passed for each list separately, not for both together.
    const bool ok =
        stream.readFlaggedList(first, MAX_LISTED_UNITS,
                               [](BitStream& in, ArrivedUnit& unit) {
                                   return in.readInt32(unit.unitId) &&
                                          readFiniteVector3(in, unit.position, ID_UNIT_POSITIONS_MSG) &&
                                          in.readInt32(unit.locationID);
                               }) &&
        stream.readFlaggedList(second, MAX_LISTED_UNITS, [](BitStream& in, MovingUnit& unit) {
            return in.readInt32(unit.unitId) && readFiniteVector3(in, unit.position, ID_UNIT_POSITIONS_MSG);
        });
    if (!ok)
        return ProtocolFrame::fail(stream, start);
    // Both outputs are replaced rather than appended to, and only here, so a failure in the moving
    // list cannot leave a new arrived list beside an old moving one.
    arrived = std::move(first);
    moving = std::move(second);
    return true;
}

// ---- single values -------------------------------------------------------------------------------------

void UnitPayloads::writeStructureProgress(BitStream& stream, int32_t unitId, float progress)
{
    PayloadReading::writeFramedId(stream, ID_STRUCTURE_PROGRESS_MSG, unitId);
    stream.writeFloat(progress);
}

bool UnitPayloads::readStructureProgress(BitStream& stream, int32_t& unitId, float& progress)
{
    const size_t start = stream.getReadOffset();
    int32_t id = 0;
    float value = 0.0f;
    // The second value is a float, so readTwoInts() does not fit and its pattern is spelled out
    // here with two locals.
    if (!ProtocolFrame::open(stream, ID_STRUCTURE_PROGRESS_MSG) || !stream.readInt32(id) || !stream.readFloat(value))
        return ProtocolFrame::fail(stream, start);
    unitId = id;
    progress = value;
    return true;
}

void UnitPayloads::writeHitpoints(BitStream& stream, int32_t unitId, int32_t hitpoints)
{
    writeTwoInts(stream, ID_HITPOINTS_MSG, unitId, hitpoints);
}

bool UnitPayloads::readHitpoints(BitStream& stream, int32_t& unitId, int32_t& hitpoints)
{
    return readTwoInts(stream, ID_HITPOINTS_MSG, unitId, hitpoints);
}

void UnitPayloads::writeUnitDocking(BitStream& stream, int32_t unitId, const Ogre::Vector3& position,
                                    const Ogre::Quaternion& orientation)
{
    PayloadReading::writeFramedId(stream, ID_UNIT_DOCKING_MSG, unitId);
    PayloadReading::writeVector3(stream, position);
    // The wire keeps w last; OGRE's own order puts it first.
    stream.writeFloat(orientation.x);
    stream.writeFloat(orientation.y);
    stream.writeFloat(orientation.z);
    stream.writeFloat(orientation.w);
}

bool UnitPayloads::readUnitDocking(BitStream& stream, int32_t& unitId, Ogre::Vector3& position,
                                   Ogre::Quaternion& orientation)
{
    const size_t start = stream.getReadOffset();
    int32_t id = 0;
    Ogre::Vector3 place;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
    // The position is checked for finite values as it is read, while the orientation arrives as
    // four separate floats and needs its own check below; both refusals go back to the same start.
    if (!ProtocolFrame::open(stream, ID_UNIT_DOCKING_MSG) || !stream.readInt32(id) ||
        !readFiniteVector3(stream, place, ID_UNIT_DOCKING_MSG) || !stream.readFloat(x) || !stream.readFloat(y) ||
        !stream.readFloat(z) || !stream.readFloat(w))
        return ProtocolFrame::fail(stream, start);
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || !std::isfinite(w)) {
        logNetwork("UnitPayloads: refused a docking placement whose orientation is not finite");
        return ProtocolFrame::fail(stream, start);
    }
    unitId = id;
    position = place;
    // Back to OGRE's order with w first. An identity rotation is sent as 0, 0, 0, 1 and becomes
    // Quaternion(1, 0, 0, 0); passing the four values on in wire order would give (0, 0, 0, 1), a
    // half turn about the z axis.
    orientation = Ogre::Quaternion(w, x, y, z);
    return true;
}

void UnitPayloads::writeUnitFaction(BitStream& stream, int32_t unitId, int32_t factionId)
{
    writeTwoInts(stream, ID_UNIT_FACTION_MSG, unitId, factionId);
}

bool UnitPayloads::readUnitFaction(BitStream& stream, int32_t& unitId, int32_t& factionId)
{
    return readTwoInts(stream, ID_UNIT_FACTION_MSG, unitId, factionId);
}

void UnitPayloads::writeStargateLock(BitStream& stream, const StargateLock& lock)
{
    // The pair helper writes the frame and both ids; the two flags follow as single bits, locked
    // before second.
    writeTwoInts(stream, ID_STARGATE_LOCK_MSG, lock.stargateId, lock.factionId);
    stream.writeBit(lock.locked);
    stream.writeBit(lock.second);
}

bool UnitPayloads::readStargateLock(BitStream& stream, StargateLock& lock)
{
    const size_t start = stream.getReadOffset();
    StargateLock read;
    // Ids and flags are read in one chain into one local, so a stream cut before the last bit
    // cannot leave the caller with new ids and old flags.
    if (!ProtocolFrame::open(stream, ID_STARGATE_LOCK_MSG) || !stream.readInt32(read.stargateId) ||
        !stream.readInt32(read.factionId) || !stream.readBit(read.locked) || !stream.readBit(read.second))
        return ProtocolFrame::fail(stream, start);
    lock = read;
    return true;
}

void UnitPayloads::writeShield(BitStream& stream, int32_t unitId, int32_t capacity)
{
    // Shares its layout with hit points and unit owner. Only the message id tells the three apart,
    // so the matching reader has to be chosen by that id.
    writeTwoInts(stream, ID_SHIELD_MSG, unitId, capacity);
}

bool UnitPayloads::readShield(BitStream& stream, int32_t& unitId, int32_t& capacity)
{
    return readTwoInts(stream, ID_SHIELD_MSG, unitId, capacity);
}

void UnitPayloads::writeWarpStart(BitStream& stream, int32_t unitId)
{
    PayloadReading::writeFramedId(stream, ID_WARP_START_MSG, unitId);
}

bool UnitPayloads::readWarpStart(BitStream& stream, int32_t& unitId)
{
    // The unit id is the whole message, so nothing remains for an object to read, unlike after the
    // route and asteroid headers.
    return PayloadReading::readFramedId(stream, ID_WARP_START_MSG, unitId);
}

void UnitPayloads::writeWarpEnd(BitStream& stream, int32_t unitId)
{
    PayloadReading::writeFramedId(stream, ID_WARP_END_MSG, unitId);
}

bool UnitPayloads::readWarpEnd(BitStream& stream, int32_t& unitId)
{
    return PayloadReading::readFramedId(stream, ID_WARP_END_MSG, unitId);
}

// ---- factions ------------------------------------------------------------------------------------------

void UnitPayloads::writeSettlementStatus(BitStream& stream, int32_t factionId, const std::vector<int32_t>& starsystemIds)
{
    PayloadReading::writeFramedId(stream, ID_SETTLEMENT_STATUS_MSG, factionId);
    // This list uses the counted form, not the flagged one of the unit lists, so the writer and
    // readSettlementStatus() have to change together.
    stream.writeCountedList(starsystemIds, [](BitStream& out, int32_t id) { out.writeInt32(id); });
}

bool UnitPayloads::readSettlementStatus(BitStream& stream, int32_t& factionId, std::vector<int32_t>& starsystemIds)
{
    const size_t start = stream.getReadOffset();
    int32_t id = 0;
    std::vector<int32_t> ids;
    if (!ProtocolFrame::open(stream, ID_SETTLEMENT_STATUS_MSG) || !stream.readInt32(id) ||
        !stream.readCountedList(ids, MAX_SETTLED_STARSYSTEMS, 32,
                                [](BitStream& in, int32_t& system) { return in.readInt32(system); }))
        return ProtocolFrame::fail(stream, start);
    factionId = id;
    starsystemIds = std::move(ids);
    return true;
}

void UnitPayloads::writeUnitVisibility(BitStream& stream, int32_t factionId,
                                       const std::vector<UnitVisibilityRecord>& records)
{
    // The faction id is written once, ahead of the list, and applies to all its records; a second
    // faction needs a message of its own.
    PayloadReading::writeFramedId(stream, ID_UNIT_VISIBILITY_MSG, factionId);
    stream.writeFlaggedList(records, [](BitStream& out, const UnitVisibilityRecord& record) {
        out.writeInt32(record.unitId);
        out.writeInt32(record.observerId);
        out.writeBit(record.visible);
    });
}

bool UnitPayloads::readUnitVisibility(BitStream& stream, int32_t& factionId, std::vector<UnitVisibilityRecord>& records)
{
    const size_t start = stream.getReadOffset();
    int32_t id = 0;
    std::vector<UnitVisibilityRecord> read;
    // Records collect in a local vector, so a cut in the tenth record also discards the nine
    // before it, and factionId and records change together or not at all.
    if (!ProtocolFrame::open(stream, ID_UNIT_VISIBILITY_MSG) || !stream.readInt32(id) ||
        !stream.readFlaggedList(read, MAX_LISTED_UNITS, [](BitStream& in, UnitVisibilityRecord& record) {
            return in.readInt32(record.unitId) && in.readInt32(record.observerId) && in.readBit(record.visible);
        }))
        return ProtocolFrame::fail(stream, start);
    factionId = id;
    records = std::move(read);
    return true;
}

void UnitPayloads::writeAsteroidUpdate(BitStream& stream, const Asteroid& asteroid)
{
    PayloadReading::writeFramedId(stream, ID_ASTEROID_UPDATE_MSG, asteroid.id);
    asteroid.writeResources(stream);
}

bool UnitPayloads::readAsteroidUpdateHeader(BitStream& stream, int32_t& asteroidId)
{
    // Stops behind the asteroid id. What writeResources() wrote stays in the stream, to be read by
    // the asteroid the caller finds for that id.
    return PayloadReading::readFramedId(stream, ID_ASTEROID_UPDATE_MSG, asteroidId);
}

// ---- end of a round ------------------------------------------------------------------------------------

bool UnitPayloads::writeRoundEndPlanets(BitStream& stream, const GameData& match)
{
    // An entry must have both the planet type value and a successful cast, so a null entry, or a
    // unit where the two disagree, is left out instead of being written in the wrong form.
    std::vector<const Planet*> planets;
    for (const auto& entry : match.getSpaceUnits())
        if (entry.second && entry.second->unitType == SPACEUNIT_PLANET)
            if (const auto* planet = dynamic_cast<const Planet*>(entry.second))
                planets.push_back(planet);
    // Built in a stream of its own, since the compression step takes a finished stream and puts it
    // into the message as one blob.
    BitStream list;
    list.writeFlaggedList(planets, [](BitStream& out, const Planet* planet) {
        out.writeInt32(planet->id);
        planet->writeToBitStream(out);
    });
    // Taken before the frame is begun, so the rollback on failure also removes the message id and
    // the caller can go on writing where it was.
    const size_t start = stream.getWriteOffset();
    ProtocolFrame::begin(stream, ID_ROUND_END_PLANETS_MSG);
    if (!CompressedPayload::writeCompressedBitStream(stream, list)) {
        stream.setWriteOffset(start);
        return false;
    }
    return true;
}

std::unique_ptr<BitStream> UnitPayloads::readRoundEndPlanets(BitStream& stream)
{
    const size_t start = stream.getReadOffset();
    if (!ProtocolFrame::open(stream, ID_ROUND_END_PLANETS_MSG))
        return nullptr;
    // The result is a separate stream owned by the caller, to be walked with
    // readRoundEndPlanetItem(). Reading it does not move the message stream, which is rewound here
    // only when no list came out.
    std::unique_ptr<BitStream> list = CompressedPayload::readCompressedBitStream(stream);
    if (!list)
        stream.setReadOffset(start);
    return list;
}

// A set bit precedes each planet and a clear one ends the list, so two planets read as 1, id,
// form, 1, id, form, 0. Between two calls the caller must read the planet's form completely, or
// the next flag is taken from the middle of it. At the end the result is true with more false and
// planetId unchanged; false means the stream ran out.
bool UnitPayloads::readRoundEndPlanetItem(BitStream& list, bool& more, int32_t& planetId)
{
    const size_t start = list.getReadOffset();
    bool flag = false;
    if (!list.readBit(flag))
        return false;
    int32_t id = -1;
    if (flag && !list.readInt32(id))
        return ProtocolFrame::fail(list, start);
    more = flag;
    if (flag)
        planetId = id;
    return true;
}

void UnitPayloads::writeRoundEndFaction(BitStream& stream, const Faction& faction)
{
    ProtocolFrame::begin(stream, ID_ROUND_END_FACTION_MSG);
    faction.writeTechAndResearch(stream);
    // A faction without an economy still sends the form, so the receiver reads a whole message.
    if (faction.resources)
        faction.resources->writeToBitStream(stream);
    else
        Economy(nullptr, nullptr).writeToBitStream(stream);
}

bool UnitPayloads::readRoundEndFaction(BitStream& stream, Faction& faction)
{
    const size_t start = stream.getReadOffset();
    if (!ProtocolFrame::open(stream, ID_ROUND_END_FACTION_MSG))
        return false;
    const size_t body = stream.getReadOffset();
    // A dry run on stand-ins first: the faction's own readers apply what they read.
    Faction trial(nullptr);
    // Has a second use below: when the faction has no economy, it takes in the economy part, so
    // that the stream still ends behind the message.
    Economy trialEconomy(nullptr, nullptr);
    if (!trial.readTechAndResearch(stream) || !trialEconomy.readFromBitStream(stream))
        return ProtocolFrame::fail(stream, start);
    // Back to the first position behind the message id, not to start, since the frame is already
    // open. The second pass ignores the readers' results because the same bytes have just been
    // read successfully.
    stream.setReadOffset(body);
    faction.readTechAndResearch(stream);
    if (faction.resources)
        faction.resources->readFromBitStream(stream);
    else
        trialEconomy.readFromBitStream(stream);
    return true;
}

// ---- statistics ----------------------------------------------------------------------------------------

void UnitPayloads::writeStatistics(BitStream& stream, const FactionStatistics& record)
{
    stream.writeUInt8(ID_STATISTICS_MSG);
    record.writeStream(stream);
}

bool UnitPayloads::readStatistics(BitStream& stream, FactionStatistics& record)
{
    const size_t start = stream.getReadOffset();
    // The frame is checked first, so a different message id never reaches the record. After that
    // the data goes straight into the caller's record without a local copy, and whether a cut
    // message leaves it unchanged rests on readStream().
    if (!ProtocolFrame::open(stream, ID_STATISTICS_MSG) || !record.readStream(stream))
        return ProtocolFrame::fail(stream, start);
    return true;
}

void UnitPayloads::writeFactionStatistics(BitStream& stream, const LayoutStatistics& statistics)
{
    stream.writeUInt8(ID_FACTION_STATISTICS_MSG);
    statistics.writeStream(stream);
}

bool UnitPayloads::readFactionStatistics(BitStream& stream, LayoutStatistics& statistics)
{
    const size_t start = stream.getReadOffset();
    // As in readStatistics(), there is no scratch copy: keeping the old totals on a cut message is
    // up to the object's own reader.
    if (!ProtocolFrame::open(stream, ID_FACTION_STATISTICS_MSG) || !statistics.readStream(stream))
        return ProtocolFrame::fail(stream, start);
    return true;
}

void UnitPayloads::writeStatisticsReport(BitStream& stream, int32_t starsystemId, int32_t factionId,
                                         const FactionStatistics& record)
{
    // The star system goes first and the faction second. Both are int32, so only this order tells
    // the reader which is which.
    writeTwoInts(stream, ID_STATISTICS_REPORT_MSG, starsystemId, factionId);
    record.writeStream(stream);
}

bool UnitPayloads::readStatisticsReport(BitStream& stream, int32_t& starsystemId, int32_t& factionId,
                                        FactionStatistics& record)
{
    const size_t start = stream.getReadOffset();
    int32_t system = 0;
    int32_t faction = 0;
    // The record is read last, so it is touched only after both ids proved readable, and the ids
    // are handed out only after the record succeeded.
    if (!ProtocolFrame::open(stream, ID_STATISTICS_REPORT_MSG) || !stream.readInt32(system) ||
        !stream.readInt32(faction) || !record.readStream(stream))
        return ProtocolFrame::fail(stream, start);
    starsystemId = system;
    factionId = faction;
    return true;
}
