/*
 * Writes and reads the messages that give a faction its match data and update its units,
 * technology and known systems. Game data is first serialised into a separate stream and then sent
 * compressed; the other messages are written straight to the target stream. For a space unit and
 * for technology the reader takes only the leading fields, and the caller must go on reading the
 * object's own form from the same stream.
 */
#include "network/GameStatePayloads.h"

#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/GameDataStream.h"
#include "gamedata/SpaceUnit.h"
#include "network/CompressedPayload.h"
#include "network/GameMessageIds.h"
#include "network/ProtocolFrame.h"
#include "transport/BitStream.h"

void GameStatePayloads::writeGameDataBegin(BitStream& stream) { ProtocolFrame::begin(stream, ID_GAMEDATA_BEGIN_MSG); }

bool GameStatePayloads::readGameDataBegin(BitStream& stream) { return ProtocolFrame::open(stream, ID_GAMEDATA_BEGIN_MSG); }

bool GameStatePayloads::writeGameData(BitStream& stream, const GameData& match, int32_t factionId)
{
    const size_t start = stream.getWriteOffset();
    BitStream form;
    writeGameDataStream(match, factionId, form);
    ProtocolFrame::begin(stream, ID_GAMEDATA_MSG);
    // The id is already in the stream here, so a refused form is undone by moving the write offset
    // back to start; otherwise an id without its data would remain.
    if (!CompressedPayload::writeCompressedBitStream(stream, form)) {
        stream.setWriteOffset(start);
        return false;
    }
    return true;
}

std::unique_ptr<BitStream> GameStatePayloads::readGameData(BitStream& stream)
{
    const size_t start = stream.getReadOffset();
    if (!ProtocolFrame::open(stream, ID_GAMEDATA_MSG))
        return nullptr;
    std::unique_ptr<BitStream> form = CompressedPayload::readCompressedBitStream(stream);
    // A failed blob read consumes nothing itself, which leaves the stream just after the id; going
    // back to start gives back the id as well.
    if (!form)
        stream.setReadOffset(start);
    return form;
}

void GameStatePayloads::writeSpaceUnit(BitStream& stream, const SpaceUnit& unit)
{
    ProtocolFrame::begin(stream, ID_SPACEUNIT_MSG);
    // The kind goes ahead of the unit's own form because the receiver must know which unit to
    // build before it can read that form.
    stream.writeInt32(unit.unitType);
    unit.writeToBitStream(stream);
}

bool GameStatePayloads::readSpaceUnitKind(BitStream& stream, int32_t& unitKind)
{
    const size_t start = stream.getReadOffset();
    int32_t kind = 0;
    if (!ProtocolFrame::open(stream, ID_SPACEUNIT_MSG) || !stream.readInt32(kind))
        return ProtocolFrame::fail(stream, start);
    unitKind = kind;
    return true;
}

void GameStatePayloads::writeRemoveSpaceUnit(BitStream& stream, int32_t unitId, bool destroyed)
{
    ProtocolFrame::begin(stream, ID_REMOVE_SPACEUNIT_MSG);
    stream.writeInt32(unitId);
    stream.writeBit(destroyed);
}

bool GameStatePayloads::readRemoveSpaceUnit(BitStream& stream, int32_t& unitId, bool& destroyed)
{
    const size_t start = stream.getReadOffset();
    int32_t id = 0;
    bool flag = false;
    if (!ProtocolFrame::open(stream, ID_REMOVE_SPACEUNIT_MSG) || !stream.readInt32(id) || !stream.readBit(flag))
        return ProtocolFrame::fail(stream, start);
    unitId = id;
    destroyed = flag;
    return true;
}

void GameStatePayloads::writeFactionTech(BitStream& stream, const Faction& faction)
{
    ProtocolFrame::begin(stream, ID_FACTION_TECH_MSG);
    stream.writeInt32(faction.id);
    faction.writeTechAndResearch(stream);
}

bool GameStatePayloads::readFactionTechHeader(BitStream& stream, int32_t& factionId)
{
    const size_t start = stream.getReadOffset();
    int32_t id = 0;
    if (!ProtocolFrame::open(stream, ID_FACTION_TECH_MSG) || !stream.readInt32(id))
        return ProtocolFrame::fail(stream, start);
    factionId = id;
    return true;
}

void GameStatePayloads::writeKnownStarsystems(BitStream& stream, const Faction& faction)
{
    ProtocolFrame::begin(stream, ID_KNOWN_STARSYSTEMS_MSG);
    stream.writeInt32(faction.id);
    // The count goes first so that the reader knows how many ids follow; it is not limited here,
    // only when read.
    stream.writeInt32(static_cast<int32_t>(faction.exploredStarsystems.size()));
    for (int32_t id : faction.exploredStarsystems)
        stream.writeInt32(id);
}

bool GameStatePayloads::readKnownStarsystems(BitStream& stream, int32_t& factionId, std::vector<int32_t>& starsystemIds)
{
    const size_t start = stream.getReadOffset();
    int32_t id = 0;
    int32_t count = 0;
    // The count sizes the vector below, so readCount is given the cap first: 4096 ids of four
    // bytes are 16384 bytes.
    if (!ProtocolFrame::open(stream, ID_KNOWN_STARSYSTEMS_MSG) || !stream.readInt32(id) ||
        !stream.readCount(count, MAX_KNOWN_STARSYSTEMS, 32))
        return ProtocolFrame::fail(stream, start);
    std::vector<int32_t> ids(static_cast<size_t>(count));
    for (int32_t& system : ids)
        if (!stream.readInt32(system))
            return ProtocolFrame::fail(stream, start);
    factionId = id;
    starsystemIds = std::move(ids);
    return true;
}
