#include "gamedata/UnitCommand.h"

#include <algorithm>
#include <cmath>

#include "transport/BitStream.h"

namespace {

// Below this length the position goes as its length alone and comes back as the origin.
const float MIN_PACKED_LENGTH = 0.00001f;

// A direction component in [-1, 1] as 16 bits, cut towards zero (the stream's own vector form rounds).
uint16_t truncateComponent(float value)
{
    const float clamped = std::max(-1.0f, std::min(1.0f, value));
    return static_cast<uint16_t>((clamped + 1.0f) * 32767.5f);
}

float expandComponent(uint16_t value)
{
    return static_cast<float>(value) * (1.0f / 32767.5f) - 1.0f;
}

} // namespace

UnitCommand::UnitCommand(int32_t type, int32_t targetID, const Ogre::Vector3& position, int32_t extra)
    : type(type), targetID(targetID), position(position), extra(extra)
{
}

// The position goes packed: its length, then (above 0.00001) its direction as three 16-bit values cut
// towards zero, so it comes back rounded; 16 bytes for a position at the origin, 22 otherwise. The reader
// takes all four fields or none, and refuses a length that is not finite.
void UnitCommand::writeToBitStream(BitStream& stream) const
{
    stream.writeInt32(type);
    stream.writeInt32(targetID);
    const float length = position.length();
    stream.writeFloat(length);
    if (length > MIN_PACKED_LENGTH) {
        stream.writeUInt16(truncateComponent(position.x / length));
        stream.writeUInt16(truncateComponent(position.y / length));
        stream.writeUInt16(truncateComponent(position.z / length));
    }
    stream.writeInt32(extra);
}

bool UnitCommand::readFromBitStream(BitStream& stream)
{
    UnitCommand read;
    const size_t start = stream.getReadOffset();
    float length = 0.0f;
    bool complete = stream.readInt32(read.type) && stream.readInt32(read.targetID) && stream.readFloat(length) &&
                    std::isfinite(length);
    if (complete && length > MIN_PACKED_LENGTH) {
        uint16_t packed[3] = {0, 0, 0};
        complete = stream.readUInt16(packed[0]) && stream.readUInt16(packed[1]) && stream.readUInt16(packed[2]);
        read.position = Ogre::Vector3(expandComponent(packed[0]), expandComponent(packed[1]),
                                      expandComponent(packed[2])) * length;
    }
    complete = complete && stream.readInt32(read.extra);
    if (!complete) {
        stream.setReadOffset(start);
        return false;
    }
    *this = read;
    return true;
}

bool UnitCommand::operator==(const UnitCommand& other) const
{
    return type == other.type && targetID == other.targetID && position == other.position && extra == other.extra;
}
