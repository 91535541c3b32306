/*
 * Encodes and decodes the messages that set up a client, each an id followed by its fields in a
 * fixed order. A reader must take the fields in the order and widths its writer used, because
 * nothing in the stream names them. The faction message is a single int32, so it goes through the
 * shared helpers of GameFlowPayloads.
 */
#include "network/ConnectionPayloads.h"

#include "network/GameFlowPayloads.h"
#include "network/GameMessageIds.h"
#include "network/ProtocolFrame.h"
#include "transport/BitStream.h"

void ConnectionPayloads::writeClientInit(BitStream& stream, const std::wstring& playerName, int64_t hostToken) {
    ProtocolFrame::begin(stream, ID_CLIENT_INIT_MSG);
    stream.writeCompressedWideString(playerName);
    stream.writeInt64(hostToken);
}

bool ConnectionPayloads::readClientInit(BitStream& stream, std::wstring& playerName, int64_t& hostToken) {
    // Taken before the id is opened, so that fail gets the start of the whole message.
    const size_t start = stream.getReadOffset();
    std::wstring name;
    int64_t token = 0;
    if (!ProtocolFrame::open(stream, ID_CLIENT_INIT_MSG) || !stream.readCompressedWideString(name) ||
        !stream.readInt64(token)) {
        return ProtocolFrame::fail(stream, start);
    }
    playerName = name;
    hostToken = token;
    return true;
}

void ConnectionPayloads::writeClientId(BitStream& stream, const ClientIdInfo& info) {
    ProtocolFrame::begin(stream, ID_CLIENT_ID_MSG);
    stream.writeInt32(info.clientId);
    stream.writeBit(info.host);
    stream.writeInt32(info.factionId);
    stream.writeInt32(info.phase);
}

bool ConnectionPayloads::readClientId(BitStream& stream, ClientIdInfo& info) {
    const size_t start = stream.getReadOffset();
    // Filled field by field and copied to info only at the end, so a message cut after clientId
    // leaves the caller's info as it was.
    ClientIdInfo read;
    if (!ProtocolFrame::open(stream, ID_CLIENT_ID_MSG) || !stream.readInt32(read.clientId) ||
        !stream.readBit(read.host) || !stream.readInt32(read.factionId) || !stream.readInt32(read.phase)) {
        return ProtocolFrame::fail(stream, start);
    }
    info = read;
    return true;
}

void ConnectionPayloads::writeClientInfo(BitStream& stream, int32_t factionId) {
    GameFlowPayloads::writeValue(stream, ID_CLIENT_INFO_MSG, factionId);
}

bool ConnectionPayloads::readClientInfo(BitStream& stream, int32_t& factionId) {
    return GameFlowPayloads::readValue(stream, ID_CLIENT_INFO_MSG, factionId);
}
