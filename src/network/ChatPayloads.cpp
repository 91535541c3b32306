/*
 * Writes guild messages and chat lines into a bit stream and reads them back. Nothing in the
 * stream names a field, so a writer and its reader must keep the same order. The readers collect
 * into locals and hand the result over only after the last read succeeded.
 */
#include "network/ChatPayloads.h"

#include "core/DiplomacyMessage.h"
#include "core/TextMessage.h"
#include "network/GameMessageIds.h"
#include "network/ProtocolFrame.h"
#include "transport/BitStream.h"

#include <string>

void ChatPayloads::writeGuild(BitStream& stream, const DiplomacyMessage& message) {
    ProtocolFrame::begin(stream, ID_GUILD_MSG);
    message.writeTo(stream);
}

bool ChatPayloads::readGuild(BitStream& stream, DiplomacyMessage& message, bool onServer) {
    const size_t start = stream.getReadOffset();
    DiplomacyMessage read;
    if (!ProtocolFrame::open(stream, ID_GUILD_MSG) || !read.readFrom(stream)) {
        return ProtocolFrame::fail(stream, start);
    }
    // Set after the read, so an origin that came in the stream does not survive.
    read.secondId = onServer ? 5 : 3;
    message = read;
    return true;
}

void ChatPayloads::writeChat(BitStream& stream, const TextMessage& message) {
    ProtocolFrame::begin(stream, ID_CHAT_MSG);
    stream.writeInt32(message.firstId);
    stream.writeInt32(message.channel);
    stream.writeInt32(message.value);
    stream.writeCompressedWideString(message.text);
}

bool ChatPayloads::readChat(BitStream& stream, TextMessage& message) {
    const size_t start = stream.getReadOffset();
    int32_t firstId = 0;
    int32_t channel = 0;
    int32_t value = 0;
    std::wstring text;
    if (!ProtocolFrame::open(stream, ID_CHAT_MSG) || !stream.readInt32(firstId) || !stream.readInt32(channel) ||
        !stream.readInt32(value) || !stream.readCompressedWideString(text)) {
        return ProtocolFrame::fail(stream, start);
    }
    // Just these four members are overwritten; readGuild, by contrast, replaces the whole message.
    message.firstId = firstId;
    message.channel = channel;
    message.value = value;
    message.text = text;
    return true;
}
