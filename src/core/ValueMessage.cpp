/*
 * Adds two integers to a GameMessage, clones it through the base interface and converts it to and
 * from four 32-bit integers. The type id is not written, so the receiver must already know it when
 * constructing the message that readFrom fills.
 */
#include "core/ValueMessage.h"

#include "transport/BitStream.h"

ValueMessage::ValueMessage(int32_t typeId, int32_t firstId, int32_t secondId, int32_t value1, int32_t value2)
    : GameMessage(typeId, firstId, secondId), value1(value1), value2(value2) {}

std::unique_ptr<GameMessage> ValueMessage::clone() const {
    return std::make_unique<ValueMessage>(*this);
}

void ValueMessage::writeTo(BitStream& stream) const {
    // The order must match readFrom, since the stream carries no field names.
    stream.writeInt32(firstId);
    stream.writeInt32(channel);
    stream.writeInt32(value1);
    stream.writeInt32(value2);
}

bool ValueMessage::readFrom(BitStream& stream) {
    // Locals collect the whole record first, so a short stream cannot leave the message half
    // updated.
    int32_t readFirstId = 0;
    int32_t readChannel = 0;
    int32_t readValue1 = 0;
    int32_t readValue2 = 0;
    if (!stream.readInt32(readFirstId) || !stream.readInt32(readChannel) || !stream.readInt32(readValue1) ||
        !stream.readInt32(readValue2)) {
        return false;
    }
    firstId = readFirstId;
    secondId = -1;
    channel = readChannel;
    value1 = readValue1;
    value2 = readValue2;
    return true;
}

ValueMessage makeSceneChangeMessage(int32_t sceneType, int32_t starsystemId) {
    return ValueMessage(MSG_SCENE_CHANGE, -1, -1, sceneType, starsystemId);
}
