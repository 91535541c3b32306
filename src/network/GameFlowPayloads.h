#pragma once
// Messages of the game flow: a client's ready (129), the phase (130), the round timer (146), the readiness
// of players (168, 178) and the end of a faction's match (201, 202). Stateless; each writer puts the id
// byte first, each reader expects it and fills its outputs only when the whole message could be read.
#include <cstdint>

class BitStream;

class GameFlowPayloads {
public:
    // The game phases run from 0 to this.
    static const int32_t LAST_GAME_PHASE = 15;

    static void writeGameflowReady(BitStream& stream, int32_t clientId);
    static bool readGameflowReady(BitStream& stream, int32_t& clientId);

    // A phase outside 0 to LAST_GAME_PHASE is refused.
    static void writePhase(BitStream& stream, int32_t round, int32_t phase);
    static bool readPhase(BitStream& stream, int32_t& round, int32_t& phase);

    static void writeRoundTimer(BitStream& stream, int32_t seconds);
    static bool readRoundTimer(BitStream& stream, int32_t& seconds);

    // 168 has a reader only: nothing sends it. The writer serves tests of the reader.
    static void writeClientReady(BitStream& stream, int32_t clientId, bool ready);
    static bool readClientReady(BitStream& stream, int32_t& clientId, bool& ready);

    static void writeReadyState(BitStream& stream, int32_t clientId, bool ready);
    static bool readReadyState(BitStream& stream, int32_t& clientId, bool& ready);

    static void writeFactionLost(BitStream& stream, int32_t factionId);
    static bool readFactionLost(BitStream& stream, int32_t& factionId);
    static void writeFactionWon(BitStream& stream, int32_t factionId);
    static bool readFactionWon(BitStream& stream, int32_t& factionId);

    // Shared forms: one int32, and an int32 with a bit.
    static void writeValue(BitStream& stream, uint8_t id, int32_t value);
    static bool readValue(BitStream& stream, uint8_t id, int32_t& value);
    static void writeValueAndFlag(BitStream& stream, uint8_t id, int32_t value, bool flag);
    static bool readValueAndFlag(BitStream& stream, uint8_t id, int32_t& value, bool& flag);
};
