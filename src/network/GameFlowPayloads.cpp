/*
 * Writes and reads the small game-flow messages, which apart from the phase are one int32 or an
 * int32 followed by a bit. Their named pairs only choose the message id and pass on to the shared
 * value helpers. The phase message has two int32 values and a range check, so it is coded on its
 * own. Readers decode into locals and assign the outputs last, so a false result leaves the
 * caller's variables unchanged.
 */
#include "network/GameFlowPayloads.h"

#include "network/GameMessageIds.h"
#include "network/ProtocolFrame.h"
#include "transport/BitStream.h"

void GameFlowPayloads::writeGameflowReady(BitStream& stream, int32_t clientId) {
    writeValue(stream, ID_GAMEFLOW_READY_MSG, clientId);
}

bool GameFlowPayloads::readGameflowReady(BitStream& stream, int32_t& clientId) {
    return readValue(stream, ID_GAMEFLOW_READY_MSG, clientId);
}

// Does not check the phase: 16 would be written here and then refused by readPhase.
void GameFlowPayloads::writePhase(BitStream& stream, int32_t round, int32_t phase) {
    ProtocolFrame::begin(stream, ID_PHASE_MSG);
    stream.writeInt32(round);
    stream.writeInt32(phase);
}

bool GameFlowPayloads::readPhase(BitStream& stream, int32_t& round, int32_t& phase) {
    const size_t start = stream.getReadOffset();
    int32_t roundRead = 0;
    int32_t phaseRead = 0;
    // The chain stops at the first failure, so the range test only sees a phase that was really
    // read. With LAST_GAME_PHASE at 15, phases 0 and 15 pass while -1 and 16 fail; the round is
    // taken as it comes.
    if (!ProtocolFrame::open(stream, ID_PHASE_MSG) || !stream.readInt32(roundRead) ||
        !stream.readInt32(phaseRead) || phaseRead < 0 || phaseRead > LAST_GAME_PHASE) {
        return ProtocolFrame::fail(stream, start);
    }
    round = roundRead;
    phase = phaseRead;
    return true;
}

void GameFlowPayloads::writeRoundTimer(BitStream& stream, int32_t seconds) {
    writeValue(stream, ID_ROUND_TIMER_MSG, seconds);
}

bool GameFlowPayloads::readRoundTimer(BitStream& stream, int32_t& seconds) {
    return readValue(stream, ID_ROUND_TIMER_MSG, seconds);
}

void GameFlowPayloads::writeClientReady(BitStream& stream, int32_t clientId, bool ready) {
    writeValueAndFlag(stream, ID_CLIENT_READY_MSG, clientId, ready);
}

bool GameFlowPayloads::readClientReady(BitStream& stream, int32_t& clientId, bool& ready) {
    return readValueAndFlag(stream, ID_CLIENT_READY_MSG, clientId, ready);
}

void GameFlowPayloads::writeReadyState(BitStream& stream, int32_t clientId, bool ready) {
    writeValueAndFlag(stream, ID_READY_STATE_MSG, clientId, ready);
}

bool GameFlowPayloads::readReadyState(BitStream& stream, int32_t& clientId, bool& ready) {
    return readValueAndFlag(stream, ID_READY_STATE_MSG, clientId, ready);
}

void GameFlowPayloads::writeFactionLost(BitStream& stream, int32_t factionId) {
    writeValue(stream, ID_FACTION_LOST_MSG, factionId);
}

bool GameFlowPayloads::readFactionLost(BitStream& stream, int32_t& factionId) {
    return readValue(stream, ID_FACTION_LOST_MSG, factionId);
}

void GameFlowPayloads::writeFactionWon(BitStream& stream, int32_t factionId) {
    writeValue(stream, ID_FACTION_WON_MSG, factionId);
}

bool GameFlowPayloads::readFactionWon(BitStream& stream, int32_t& factionId) {
    return readValue(stream, ID_FACTION_WON_MSG, factionId);
}

// ConnectionPayloads sends its faction message through this form and writeValueAndFlag starts with
// it, so a change of layout here reaches those messages too.
void GameFlowPayloads::writeValue(BitStream& stream, uint8_t id, int32_t value) {
    ProtocolFrame::begin(stream, id);
    stream.writeInt32(value);
}

bool GameFlowPayloads::readValue(BitStream& stream, uint8_t id, int32_t& value) {
    const size_t start = stream.getReadOffset();
    int32_t read = 0;
    if (!ProtocolFrame::open(stream, id) || !stream.readInt32(read)) {
        return ProtocolFrame::fail(stream, start);
    }
    value = read;
    return true;
}

void GameFlowPayloads::writeValueAndFlag(BitStream& stream, uint8_t id, int32_t value, bool flag) {
    writeValue(stream, id, value);
    stream.writeBit(flag);
}

// Decodes the int32 itself because readValue would set value before the bit was known, leaving the
// outputs half filled when the message is cut there.
bool GameFlowPayloads::readValueAndFlag(BitStream& stream, uint8_t id, int32_t& value, bool& flag) {
    const size_t start = stream.getReadOffset();
    int32_t valueRead = 0;
    bool flagRead = false;
    if (!ProtocolFrame::open(stream, id) || !stream.readInt32(valueRead) || !stream.readBit(flagRead)) {
        return ProtocolFrame::fail(stream, start);
    }
    value = valueRead;
    flag = flagRead;
    return true;
}
