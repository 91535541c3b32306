#pragma once
// Building messages for the codec tests from literal wire bytes, with exactly as many readable bits as the
// message has (a received packet would also carry the last byte's padding).
#include <cstdint>
#include <cstring>
#include <vector>

#include "support/BitStreamCuts.h"
#include "transport/BitStream.h"

inline BitStream streamOf(const std::vector<uint8_t>& bytes, size_t bits)
{
    return firstBitsOf(BitStream(bytes.data(), bytes.size()), bits);
}

inline BitStream streamOf(const std::vector<uint8_t>& bytes) { return streamOf(bytes, bytes.size() * 8); }

inline std::vector<uint8_t> bytesOf(const BitStream& stream)
{
    return std::vector<uint8_t>(stream.getData(), stream.getData() + stream.getNumberOfBytesUsed());
}

// Appends the big-endian bytes of a 32-bit value, as the wire carries every int32 and float32.
inline void put32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

inline void putFloat(std::vector<uint8_t>& bytes, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    put32(bytes, bits);
}
