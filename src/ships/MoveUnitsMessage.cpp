/*
 * Builds unit orders, turns them into a bit stream and back, and hands them to the dispatcher. An
 * order is created in target or position form, sent whole or in parts, and rebuilt on the other
 * side by calling deserialize() on an empty message. Both directions share one fixed field order,
 * and the id count precedes the ids so that it can be checked before any id is stored.
 */
#include "ships/MoveUnitsMessage.h"

#include <algorithm>
#include <string>

#include "core/Logging.h"
#include "core/MessageDispatcher.h"
#include "transport/BitStream.h"

MoveUnitsMessage::MoveUnitsMessage() : GameMessage(MSG_MOVE_UNITS, -1, LISTENER_KIND, -1) {}

MoveUnitsMessage MoveUnitsMessage::createEmpty() { return MoveUnitsMessage(); }

MoveUnitsMessage::MoveUnitsMessage(bool queuedOrder, int32_t issuer, int32_t unitId, int32_t kind,
                                   int32_t target)
    : GameMessage(MSG_MOVE_UNITS, issuer, LISTENER_KIND, -1), queued(queuedOrder), targetId(target),
      commandKind(kind)
{
    // A negative id means no single unit: the list stays empty for the caller to fill.
    if (unitId >= 0)
        unitIds.push_back(unitId);
}

MoveUnitsMessage MoveUnitsMessage::createToPosition(int32_t issuer, bool queuedOrder, int32_t unitId, int32_t kind,
                                                    const Ogre::Vector3& position, int32_t target,
                                                    int32_t extraValue, bool secondFlag)
{
    // The target form sets the common fields, and the three it leaves at their defaults are filled
    // in afterwards.
    MoveUnitsMessage message(queuedOrder, issuer, unitId, kind, target);
    message.targetPosition = position;
    message.extra = extraValue;
    message.flag2 = secondFlag;
    return message;
}

MoveUnitsMessage::~MoveUnitsMessage() = default;

std::unique_ptr<GameMessage> MoveUnitsMessage::clone() const { return std::make_unique<MoveUnitsMessage>(*this); }

void MoveUnitsMessage::serialize(BitStream& stream) const
{
    stream.writeInt32(firstId);
    stream.writeInt32(channel);
    stream.writeBit(queued);
    stream.writeBit(flag2);
    stream.writeInt32(commandKind);
    stream.writeInt32(targetId);
    stream.writeFloat(targetPosition.x);
    stream.writeFloat(targetPosition.y);
    stream.writeFloat(targetPosition.z);
    stream.writeInt32(extra);
    stream.writeInt32(static_cast<int32_t>(unitIds.size()));
    for (int32_t id : unitIds)
        stream.writeInt32(id);
}

bool MoveUnitsMessage::deserialize(BitStream& stream)
{
    // Each read leaves its field as it was when the stream is short, so a half order keeps its defaults.
    bool ok = stream.readInt32(firstId) && stream.readInt32(channel);
    if (ok && stream.getNumberOfUnreadBits() > 0)
        stream.readBit(queued);
    if (ok && stream.getNumberOfUnreadBits() > 0)
        stream.readBit(flag2);
    // Reading stops at the first missing field; those before it keep what was read, and those
    // after it their earlier values.
    ok = ok && stream.readInt32(commandKind) && stream.readInt32(targetId) && stream.readFloat(targetPosition.x) &&
         stream.readFloat(targetPosition.y) && stream.readFloat(targetPosition.z) && stream.readInt32(extra);
    int32_t count = 0;
    if (ok && !stream.readInt32(count))
        ok = false;
    if (ok && count != 0) {
        // The count comes from the stream, so it is checked against the limit and the bits really
        // left before the list grows: 3 ids need 96 unread bits. The negative test comes first
        // because the cast would turn -1 into a huge number.
        if (count < 0 || count > MAX_UNIT_IDS || static_cast<size_t>(count) * 32 > stream.getNumberOfUnreadBits()) {
            logNetworkRefusal("MoveUnitsMessage: unit id count " + std::to_string(count) + " refused");
            return false;
        }
        for (int32_t i = 0; i < count; ++i) {
            int32_t id = -1;
            // The result needs no check, as the bits for all ids were counted above.
            stream.readInt32(id);
            unitIds.push_back(id);
        }
    }
    if (!ok)
        logNetworkRefusal("MoveUnitsMessage: stream ended inside an order");
    return ok;
}

bool sendMessage(MoveUnitsMessage& message, MessageDispatcher& dispatcher)
{
    return dispatcher.broadcast(message, message.secondId);
}

void sendOrderInParts(MoveUnitsMessage& message, MessageDispatcher& dispatcher)
{
    // A copy is needed because the message's own list is overwritten with each part. For 2500 ids
    // the parts hold 1024, 1024 and 452; the other fields are the same in each order.
    const std::vector<int32_t> ids = message.unitIds;
    const size_t limit = static_cast<size_t>(MoveUnitsMessage::MAX_UNIT_IDS);
    for (size_t first = 0; first < ids.size(); first += limit) {
        // The minimum keeps the last part from running past the end of the list.
        message.unitIds.assign(ids.begin() + static_cast<std::ptrdiff_t>(first),
                               ids.begin() + static_cast<std::ptrdiff_t>(std::min(ids.size(), first + limit)));
        sendMessage(message, dispatcher);
    }
    message.unitIds = ids;
}
