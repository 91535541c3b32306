// The network form of the game data: the payload a client builds its copy of the match from.
#include "gamedata/GameDataStream.h"

#include <string>
#include <vector>

#include "core/Logging.h"
#include "gamedata/Asteroid.h"
#include "gamedata/DeepSpaceStructure.h"
#include "gamedata/DiplomacyStatus.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/GameData.h"
#include "statistics/StatisticsTracker.h"
#include "gamedata/NebularData.h"
#include "gamedata/OrbitalStructureData.h"
#include "gamedata/ShipWreck.h"
#include "gamedata/SpaceUnitFactory.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/MissionQuery.h"
#include "ships/Spaceship.h"
#include "transport/BitStream.h"

namespace {
// Upper limits handed to readCount for the two counts in the payload, before any loop runs on
// them.
const int32_t MAX_STREAM_FACTIONS = 16;
const int32_t MAX_STREAM_UNITS = 65536;
// Home, planet and camera ids, position and pivot.
const size_t FACTION_BLOCK_MIN_BITS = 9 * 32;
// Shared by writeDiplomacy and readDiplomacy, which must name the same range for the values to
// line up.
const uint32_t DIPLOMACY_VALUE_MAX = 7;

void logGameData(const std::string& message) { writeLog(message, "log.txt"); }

// Planets, stargates, star systems and asteroids travel inside the galaxy's star systems.
bool isGalaxyOwnKind(int32_t type)
{
    return type == SPACEUNIT_PLANET || type == SPACEUNIT_STARGATE || type == SPACEUNIT_STARSYSTEM ||
           type == SPACEUNIT_ASTEROID;
}

// The kinds a client can build from the stream: the savegame's unit kinds and asteroids.
SpaceUnit* makeStreamUnit(GameData* gameData, int32_t type)
{
    // Null means the kind cannot be built; readStreamUnit then gives up on the stream.
    return type == SPACEUNIT_ASTEROID ? new Asteroid() : createEmptySpaceUnit(gameData, type);
}

// Must stay within what makeStreamUnit can build, or the client refuses the whole payload.
// Asteroids pass here, but writeToBitStream has already dropped them as a galaxy kind.
bool isStreamKind(int32_t type)
{
    return type == SPACEUNIT_SPACESHIP || type == SPACEUNIT_STRUCTURE || type == SPACEUNIT_SHIPWRECK ||
           type == SPACEUNIT_ASTEROID || type == SPACEUNIT_DEEPSPACESTRUCTURE || type == SPACEUNIT_NEBULAR;
}

void writeVector(BitStream& stream, const Ogre::Vector3& v)
{
    stream.writeFloat(v.x);
    stream.writeFloat(v.y);
    stream.writeFloat(v.z);
}

// Stops at the first missing component; those read before it have already been overwritten.
bool readVector(BitStream& stream, Ogre::Vector3& v)
{
    return stream.readFloat(v.x) && stream.readFloat(v.y) && stream.readFloat(v.z);
}

// Nine 32-bit values, three ids and two vectors, followed by the layout categories.
// readFactionBlock takes them in exactly this order.
void writeFactionBlock(BitStream& stream, const Faction& faction)
{
    stream.writeInt32(faction.homeSystemID);
    stream.writeInt32(faction.homePlanetID);
    stream.writeInt32(faction.cameraStarsystemID);
    writeVector(stream, faction.position);
    writeVector(stream, faction.pivot);
    faction.writeLayoutCategories(stream);
}

// The fixed part goes into locals first, so a block cut there leaves the faction as it was. If the
// layout categories fail afterwards, the ids and vectors have already been set.
bool readFactionBlock(BitStream& stream, Faction& faction)
{
    int32_t home = 0;
    int32_t planet = 0;
    int32_t camera = 0;
    Ogre::Vector3 position;
    Ogre::Vector3 pivot;
    if (!stream.readInt32(home) || !stream.readInt32(planet) || !stream.readInt32(camera) ||
        !readVector(stream, position) || !readVector(stream, pivot))
        return false;
    faction.setHomeSystemId(home);
    faction.homePlanetID = planet;
    faction.cameraStarsystemID = camera;
    faction.position = position;
    faction.pivot = pivot;
    return faction.readLayoutCategories(stream);
}

} // namespace

void writeGameDataStream(const GameData& match, int32_t factionId, BitStream& stream)
{
    match.writeToBitStream(stream, factionId);
}

// A refused payload does not throw. The object remains, possibly partly filled, with initialised
// false, so that flag has to be checked before the copy is used.
GameData::GameData(const std::string& name, BitStream& stream) : name(name)
{
    resetDiplomacy();
    statistics = new StatisticsTracker(this, false);
    initialised = init(stream);
}

// ---- writing ---------------------------------------------------------------------------------------

void GameData::writeToBitStream(BitStream& stream, int32_t factionID) const
{
    // The sections follow each other without tags: parameters, round time, factions, galaxy,
    // diplomacy, units. init reads them in this order, so a change here needs the same change
    // there.
    if (creationParameters) {
        creationParameters->writeToBitStream(stream);
    } else {
        // The reader expects this section in any case, so defaults stand in for missing
        // parameters. Their faction definitions are cleared because the reader creates factions
        // from them.
        GameCreationParameters defaults;
        defaults.clearFactionDefinitions();
        defaults.writeToBitStream(stream);
    }
    stream.writeInt32(roundTime);
    stream.writeInt32(static_cast<int32_t>(factions.size()));
    // A block carries no faction id. The reader pairs blocks with the factions it creates by
    // position alone, so the order of this map has to agree with that of the definitions.
    for (const auto& entry : factions)
        writeFactionBlock(stream, *entry.second);
    if (galaxy) {
        galaxy->writeToBitStream(stream);
    } else {
        // An empty galaxy keeps the section present, as the reader has no way to skip it.
        GalaxyData empty;
        empty.writeToBitStream(stream);
    }
    writeDiplomacy(stream);

    // The units are collected first because their count precedes them and must not include the
    // ones left out.
    std::vector<const SpaceUnit*> sent;
    // Only units registered with the receiving faction go out. An unknown faction id gives a count
    // of 0, which is still a complete payload.
    if (const Faction* receiver = getFaction(factionID))
        for (const auto& entry : receiver->getRegisteredUnits()) {
            const SpaceUnit* unit = entry.second;
            if (!unit || isGalaxyOwnKind(unit->unitType))
                continue;
            // A kind the reader cannot build would leave the rest of the stream unreadable.
            if (!isStreamKind(unit->unitType)) {
                logGameData(name + " gamedata: writeToBitStream: unit " + std::to_string(unit->id) +
                            " not sent, no stream form for unit type " + spaceUnitTypeToString(unit->unitType));
                continue;
            }
            sent.push_back(unit);
        }
    stream.writeInt32(static_cast<int32_t>(sent.size()));
    for (const SpaceUnit* unit : sent) {
        // The type goes ahead of the body because the reader must pick the class before it can
        // read the rest.
        stream.writeInt32(unit->unitType);
        unit->writeToBitStream(stream);
    }
}

// Writes the full square of both tables, status first and requests second, row by row. Cells are
// fetched through lookup, and their values must lie in 0..7.
void GameData::writeDiplomacy(BitStream& stream) const
{
    for (const DiplomacyTable* table : {&diplomacyStatus, &diplomacyRequests})
        for (int32_t a = 0; a < DIPLOMACY_IDS; ++a)
            for (int32_t b = 0; b < DIPLOMACY_IDS; ++b)
                stream.writeIntegerRange(static_cast<uint32_t>(lookup(*table, a, b)), 0, DIPLOMACY_VALUE_MAX);
}

// ---- reading ---------------------------------------------------------------------------------------

bool GameData::refusePayload(const std::string& reason)
{
    // The result is false in every case, so callers can log and fail in one return statement.
    logGameData("GameData::init: payload refused: " + reason);
    return false;
}

// Reads the sections in the order writeToBitStream wrote them and stops at the first failure. What
// was read up to then stays in the object.
bool GameData::init(BitStream& stream)
{
    delete creationParameters;
    creationParameters = new GameCreationParameters();
    if (!creationParameters->readFromBitStream(stream))
        return refusePayload("creation parameters do not read");
    int32_t count = 0;
    if (!stream.readInt32(roundTime))
        return refusePayload("round time missing");
    // Each faction block takes at least 9 * 32 = 288 bits, and readCount gets this figure along
    // with the limit of 16.
    if (!stream.readCount(count, MAX_STREAM_FACTIONS, FACTION_BLOCK_MIN_BITS))
        return refusePayload("faction count out of range");
    if (!readFactionBlocks(stream, count, MissionQuery::isMissionActive()))
        return false;
    setGalaxy(new GalaxyData(this));
    if (!galaxy->readFromBitStream(this, stream))
        return refusePayload("galaxy does not read");
    if (!readDiplomacy(stream))
        return refusePayload("diplomacy tables cut");
    return readSpaceUnits(stream);
}

// Walks the definitions and reads one block for each faction that can be created. With definitions
// A, B, C, D and a count of 3, if B makes no faction, the blocks go to A, C and D.
bool GameData::readFactionBlocks(BitStream& stream, int32_t count, bool force)
{
    int32_t read = 0;
    for (const auto& entry : creationParameters->getFactionDefinitions()) {
        if (read == count)
            break;
        Faction* faction = entry.second ? createFaction(*entry.second, force) : nullptr;
        if (!faction)
            continue;
        logGameData(name + " GameData init from stream: created faction " + std::to_string(faction->id));
        if (!readFactionBlock(stream, *faction))
            return refusePayload("faction block " + std::to_string(faction->id) + " cut");
        ++read;
    }
    // Too few factions means unread blocks are still in the stream, and the galaxy would be read
    // from the middle of them.
    if (read < count)
        return refusePayload(std::to_string(count) + " factions sent, the definitions make " + std::to_string(read));
    return true;
}

bool GameData::readDiplomacy(BitStream& stream)
{
    // All values are read before either table is touched, so a cut stream changes neither.
    std::vector<uint32_t> values(2 * DIPLOMACY_IDS * DIPLOMACY_IDS);
    for (uint32_t& value : values)
        if (!stream.readIntegerRange(value, 0, DIPLOMACY_VALUE_MAX))
            return false;
    // The index runs on through both loops: with N ids, status [a][b] is value a * N + b, and the
    // same request cell lies N * N further on. The status diagonal is set to DIPLOMACY_OWN
    // whatever was sent, while the request diagonal is taken as it came.
    size_t i = 0;
    for (int32_t a = 0; a < DIPLOMACY_IDS; ++a)
        for (int32_t b = 0; b < DIPLOMACY_IDS; ++b, ++i)
            diplomacyStatus[a][b] = a == b ? DIPLOMACY_OWN : static_cast<int32_t>(values[i]);
    for (int32_t a = 0; a < DIPLOMACY_IDS; ++a)
        for (int32_t b = 0; b < DIPLOMACY_IDS; ++b, ++i)
            diplomacyRequests[a][b] = static_cast<int32_t>(values[i]);
    return true;
}

bool GameData::readSpaceUnits(BitStream& stream)
{
    int32_t count = 0;
    // The 32 bits are the least a unit can take, its type number.
    if (!stream.readCount(count, MAX_STREAM_UNITS, 32))
        return refusePayload("unit count out of range");
    logGameData("GameData::init: Got " + std::to_string(count) + " units");
    for (int32_t i = 0; i < count; ++i) {
        bool readable = true;
        // The returned pointer is not needed. A null with readable still true is a unit the match
        // refused, and the loop carries on.
        readStreamUnit(stream, readable);
        if (!readable)
            return refusePayload("unit " + std::to_string(i) + " of " + std::to_string(count) + " does not read");
    }
    return true;
}

// Reads a single unit outside the initial payload. Null covers both an unreadable stream and a
// unit the match refused; the caller is not told which.
SpaceUnit* GameData::createSpaceUnitFromStream(BitStream& stream)
{
    bool readable = true;
    return readStreamUnit(stream, readable);
}

// Reads type and body, then adds the unit to the match. readable says whether the stream can be
// read further, which is a separate question from whether a unit comes back.
SpaceUnit* GameData::readStreamUnit(BitStream& stream, bool& readable)
{
    int32_t type = 0;
    readable = stream.readInt32(type);
    if (!readable)
        return nullptr;
    SpaceUnit* unit = makeStreamUnit(this, type);
    if (!unit) {
        // The body's length is unknown: the rest of the stream cannot be read.
        logGameData(name + "gamedata: createSpaceUnitFromStream: Unhandled unit type:" + spaceUnitTypeToString(type));
        readable = false;
        return nullptr;
    }
    // The unit is not in the match yet, so it has to be deleted here.
    if (!unit->readFromBitStream(this, stream)) {
        delete unit;
        readable = false;
        return nullptr;
    }
    // readable stays true: the body has been consumed in full, so the stream stands at the next
    // unit.
    if (!addSpaceUnit(unit, true)) {
        delete unit;
        return nullptr;
    }
    return unit;
}
