#include "gamedata/UnitCommandQueue.h"

#include "core/Logging.h"
#include "transport/BitStream.h"

namespace {

// The shortest command in a stream: kind, target, a zero position's length and the extra value.
const size_t COMMAND_BITS = 4 * 32;

} // namespace

UnitCommandQueue::UnitCommandQueue(const UnitCommandQueue& other) : commandMask(other.commandMask) {}

bool UnitCommandQueue::isCommandAllowed(int type) const
{
    // A shift by 32 or more, or by a negative amount, is undefined.
    if (type < 0 || type >= 32)
        return false;
    return (commandMask >> type) & 1u;
}

void UnitCommandQueue::setCommand(int type, int targetID, const Ogre::Vector3& position, int extra)
{
    if (!isCommandAllowed(type))
        return;
    commands.clear();
    commands.emplace_back(type, targetID, position, extra);
    endFrontBlock();
}

void UnitCommandQueue::addCommand(int type, int targetID, const Ogre::Vector3& position, int extra, bool atFront)
{
    if (!isCommandAllowed(type))
        return;
    if (!atFront) {
        commands.emplace_back(type, targetID, position, extra);
        return;
    }
    // Inserting each at the very front would turn a planned order round (its wait first, its first
    // waypoint last).
    if (frontBlockLength == 0 || extra != frontBlockExtra || frontBlockLength > commands.size()) {
        frontBlockExtra = extra;
        frontBlockLength = 0;
    }
    commands.emplace(commands.begin() + static_cast<std::ptrdiff_t>(frontBlockLength), type, targetID, position,
                     extra);
    ++frontBlockLength;
}

void UnitCommandQueue::writeToBitStream(BitStream& stream) const
{
    stream.writeInt32(static_cast<int32_t>(commands.size()));
    for (const UnitCommand& command : commands)
        command.writeToBitStream(stream);
}

bool UnitCommandQueue::readFromBitStream(BitStream& stream)
{
    int32_t count = 0;
    if (!stream.readCount(count, MAX_STREAM_COMMANDS, COMMAND_BITS)) {
        logNetworkRefusal("UnitCommandQueue: refused a command count in a stream");
        return false;
    }
    std::deque<UnitCommand> read;
    for (int32_t i = 0; i < count; ++i) {
        UnitCommand command;
        if (!command.readFromBitStream(stream)) {
            logNetwork("UnitCommandQueue: stream ended inside a command");
            return false;
        }
        read.push_back(command);
    }
    commands.swap(read);
    endFrontBlock();
    return true;
}
