/*
 * Packs three lobby messages into a bit stream and unpacks them again; each reader takes the
 * fields in the order its writer puts them, so both sides must change together. A reader notes the
 * read offset, fills local objects and hands them over after the last field has read. A failure on
 * the way goes through ProtocolFrame::fail, which rewinds the stream for the caller.
 */
#include "network/LobbyPayloads.h"

#include "gamedata/GameCreationParameters.h"
#include "network/GameMessageIds.h"
#include "network/ProtocolFrame.h"
#include "transport/BitStream.h"

namespace {

// Client id, faction id, computer flag, ready bit and at least an empty name's length byte.
const size_t kMinPlayerBits = 3 * 32 + 1 + 8;

// Fills a local entry first, so a stream that ends halfway leaves player as it was. The field
// order mirrors the loop in writeClientList.
bool readPlayer(BitStream& stream, LobbyPayloads::PlayerEntry& player)
{
    LobbyPayloads::PlayerEntry read;
    if (!stream.readInt32(read.clientId) || !stream.readInt32(read.factionId) ||
        !stream.readInt32(read.computerPlayer) || !stream.readBit(read.ready) ||
        !stream.readCompressedWideString(read.name))
        return false;
    player = read;
    return true;
}

bool validFactionId(int32_t id)
{
    // Ids 0 to 15 pass; -1 and 16 do not.
    return id >= 0 && id < LobbyPayloads::MAX_DEFINITIONS;
}

} // namespace

void LobbyPayloads::writeClientList(BitStream& stream, const ClientList& list)
{
    ProtocolFrame::begin(stream, ID_CLIENTS_MSG);
    stream.writeFlaggedList(list.definitions, [](BitStream& out, const std::shared_ptr<FactionDefinition>& d) {
        d->writeToBitStream(out);
    });
    stream.writeInt32(static_cast<int32_t>(list.players.size()));
    for (const PlayerEntry& player : list.players) {
        stream.writeInt32(player.clientId);
        stream.writeInt32(player.factionId);
        stream.writeInt32(player.computerPlayer);
        stream.writeBit(player.ready);
        stream.writeCompressedWideString(player.name);
    }
}

bool LobbyPayloads::readClientList(BitStream& stream, ClientList& list)
{
    const size_t start = stream.getReadOffset();
    ClientList read;
    auto readDefinition = [](BitStream& in, std::shared_ptr<FactionDefinition>& d) {
        auto definition = std::make_shared<FactionDefinition>();
        // One definition with an id out of range fails the whole list, not just its own entry.
        if (!definition->readFromBitStream(in) || !validFactionId(definition->id))
            return false;
        d = definition;
        return true;
    };
    int32_t count = 0;
    // The count is capped at 64 players, and readCount is also given the 105 bits (3 * 32 + 1 + 8)
    // that the smallest entry takes.
    if (!ProtocolFrame::open(stream, ID_CLIENTS_MSG) ||
        !stream.readFlaggedList(read.definitions, MAX_DEFINITIONS, readDefinition) ||
        !stream.readCount(count, MAX_PLAYERS, kMinPlayerBits))
        return ProtocolFrame::fail(stream, start);
    read.players.resize(static_cast<size_t>(count));
    for (PlayerEntry& player : read.players) {
        if (!readPlayer(stream, player))
            return ProtocolFrame::fail(stream, start);
    }
    list = std::move(read);
    return true;
}

void LobbyPayloads::writeGameCreationParameters(BitStream& stream, const GameCreationParameters& parameters)
{
    ProtocolFrame::begin(stream, ID_GAMECREATIONPARAMETERS_MSG);
    parameters.writeToBitStream(stream);
}

bool LobbyPayloads::readGameCreationParameters(BitStream& stream, GameCreationParameters& parameters)
{
    const size_t start = stream.getReadOffset();
    // Read into a copy: the parameters change only when the whole message reads. The copy shares the
    // definitions, and a successful read replaces the table with new ones, so none is changed in place.
    GameCreationParameters read = parameters;
    if (!ProtocolFrame::open(stream, ID_GAMECREATIONPARAMETERS_MSG) || !read.readFromBitStream(stream))
        return ProtocolFrame::fail(stream, start);
    parameters = read;
    return true;
}

void LobbyPayloads::writeFactionBaseUpdate(BitStream& stream, int32_t factionId, const FactionDefinition& definition)
{
    ProtocolFrame::begin(stream, ID_FACTIONBASE_UPDATE);
    // The id goes ahead of the definition, so a receiver can find the slot before it reads the
    // body, as RakNetServer::onFactionBase does.
    stream.writeInt32(factionId);
    definition.writeToBitStream(stream);
}

bool LobbyPayloads::readFactionBaseUpdate(BitStream& stream, int32_t& factionId, FactionDefinition& definition)
{
    const size_t start = stream.getReadOffset();
    int32_t id = -1;
    FactionDefinition read;
    // The id inside the definition is not compared with this one; onFactionBase overwrites it with
    // the slot's id.
    if (!ProtocolFrame::open(stream, ID_FACTIONBASE_UPDATE) || !stream.readInt32(id) || !validFactionId(id) ||
        !read.readFromBitStream(stream))
        return ProtocolFrame::fail(stream, start);
    factionId = id;
    definition = read;
    return true;
}
