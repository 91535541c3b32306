#include "gamedata/UnitCommand.h"

#include "transport/BitStream.h"

UnitCommand::UnitCommand(int32_t type, int32_t targetID, const Ogre::Vector3& position, int32_t extra)
    : type(type), targetID(targetID), position(position), extra(extra)
{
}

void UnitCommand::writeToBitStream(BitStream& stream) const
{
    stream.writeInt32(type);
    stream.writeInt32(targetID);
    stream.writeFloat(position.x);
    stream.writeFloat(position.y);
    stream.writeFloat(position.z);
    stream.writeInt32(extra);
}

bool UnitCommand::readFromBitStream(BitStream& stream)
{
    UnitCommand read;
    if (!stream.readInt32(read.type) || !stream.readInt32(read.targetID) || !stream.readFloat(read.position.x) ||
        !stream.readFloat(read.position.y) || !stream.readFloat(read.position.z) || !stream.readInt32(read.extra))
        return false;
    *this = read;
    return true;
}

bool UnitCommand::operator==(const UnitCommand& other) const
{
    return type == other.type && targetID == other.targetID && position == other.position && extra == other.extra;
}
