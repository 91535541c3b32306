/*
 * Finds the id that classifies a packet, looking past a leading time stamp if there is one.
 */
#include "network/GameMessageIds.h"

#include "transport/TransportPacket.h"

namespace {
// The id byte, then an eight-byte time stamp.
const size_t TIMESTAMP_ID_OFFSET = 9;
}  // namespace

uint8_t getMessageId(const uint8_t* data, size_t length) {
    if (!data || length == 0) {
        return ID_NO_MESSAGE;
    }
    if (data[0] != ID_TIMESTAMP) {
        return data[0];
    }
    // At length 9 nothing follows the stamp; from length 10 on, data[9] is the id.
    return length > TIMESTAMP_ID_OFFSET ? data[TIMESTAMP_ID_OFFSET] : ID_NO_MESSAGE;
}

uint8_t getMessageId(const TransportPacket* packet) {
    return packet ? getMessageId(packet->data.data(), packet->data.size()) : ID_NO_MESSAGE;
}
