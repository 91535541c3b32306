#pragma once
// A copy of the first bits of a written message, as a cut-off packet would arrive.
#include <cstddef>

#include "transport/BitStream.h"

inline BitStream firstBitsOf(const BitStream& whole, size_t bits)
{
    BitStream cut;
    BitStream reader(whole.getData(), whole.getNumberOfBytesUsed());
    for (size_t i = 0; i < bits; ++i) {
        bool bit = false;
        reader.readBit(bit);
        cut.writeBit(bit);
    }
    return cut;
}
