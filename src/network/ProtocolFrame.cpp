/*
 * Writes and checks the one id byte in front of a message and supplies the rewind for failed
 * readers.
 */
#include "network/ProtocolFrame.h"

#include "transport/BitStream.h"

void ProtocolFrame::begin(BitStream& stream, uint8_t id) { stream.writeUInt8(id); }

bool ProtocolFrame::open(BitStream& stream, uint8_t id) {
    const size_t start = stream.getReadOffset();
    uint8_t read = 0;
    if (!stream.readUInt8(read)) {
        return false;
    }
    if (read != id) {
        // Puts the byte back, so another reader can still try the message.
        stream.setReadOffset(start);
        return false;
    }
    return true;
}

bool ProtocolFrame::fail(BitStream& stream, size_t start) {
    stream.setReadOffset(start);
    return false;
}
