#pragma once
// The frame every game message shares: the id byte first, the payload bit-packed right after it.
// A message whose payload is "none" (180, 181, 183, 186) is this frame alone. Stateless; the payload
// classes start and open their messages through it.
#include <cstddef>
#include <cstdint>

class BitStream;

class ProtocolFrame {
public:
    static void begin(BitStream& stream, uint8_t id);
    // Reads the id byte; false (nothing consumed) when the stream is empty or holds another message.
    static bool open(BitStream& stream, uint8_t id);
    // Puts the read position back to start and returns false, so a failed reader consumes nothing.
    static bool fail(BitStream& stream, size_t start);
};
