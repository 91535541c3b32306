#pragma once
// Messages between players: the guild and diplomacy message (176) and the chat line (179). Stateless;
// each writer puts the id byte first, each reader expects it and fills the message only when the whole
// message could be read. The receiving side still puts the sender's own id into what it read.
#include <cstdint>

class BitStream;
class DiplomacyMessage;
class TextMessage;

class ChatPayloads {
public:
    // Origin, first id, channel, both factions, guild or value, amount. The reader marks the message as
    // arrived: origin 5 on the server, 3 on the client.
    static void writeGuild(BitStream& stream, const DiplomacyMessage& message);
    static bool readGuild(BitStream& stream, DiplomacyMessage& message, bool onServer);

    // First id, channel, value, the text as UTF-8 (at most 255 bytes, cut at a whole character).
    static void writeChat(BitStream& stream, const TextMessage& message);
    static bool readChat(BitStream& stream, TextMessage& message);
};
