/*
 * Builds diplomacy messages and carries them over the network as seven integers. The writer's list
 * and the reader's indices must keep the same order, since nothing in the stream names a field.
 */
#include "core/DiplomacyMessage.h"

#include "transport/BitStream.h"

#include <array>

DiplomacyMessage::DiplomacyMessage(int32_t secondId, int32_t party1, int32_t party2)
    : GameMessage(MSG_DIPLOMACY, -1, secondId), party1(party1), party2(party2), detail1(0), detail2(0) {}

DiplomacyMessage DiplomacyMessage::withDetails(int32_t party1, int32_t detail1, int32_t detail2) {
    DiplomacyMessage message(0, party1, -1);
    message.detail1 = detail1;
    message.detail2 = detail2;
    return message;
}

std::unique_ptr<GameMessage> DiplomacyMessage::clone() const {
    return std::make_unique<DiplomacyMessage>(*this);
}

void DiplomacyMessage::writeTo(BitStream& stream) const {
    for (int32_t field : {secondId, firstId, channel, party1, party2, detail1, detail2}) {
        stream.writeInt32(field);
    }
}

bool DiplomacyMessage::readFrom(BitStream& stream) {
    // Everything is read into a local array first, so a failed read returns before any member is
    // touched.
    std::array<int32_t, 7> fields{};
    for (int32_t& field : fields) {
        if (!stream.readInt32(field)) {
            return false;
        }
    }
    // The type id is not part of the network form, so the reader sets it itself.
    typeId = MSG_DIPLOMACY;
    secondId = fields[0];
    firstId = fields[1];
    channel = fields[2];
    party1 = fields[3];
    party2 = fields[4];
    detail1 = fields[5];
    detail2 = fields[6];
    return true;
}
