/*
 * Builds construction commands and converts them to and from a flat stream. The stream has no
 * field names or tags, so writeTo and readFrom must list the same fields in the same order, and a
 * field added to one has to be added at the same place in the other. Reading fills a temporary
 * command, which replaces this one only when every field has arrived.
 */
#include "gamedata/NetworkCommand.h"

#include "transport/BitStream.h"

NetworkCommand::NetworkCommand(int32_t constructionType, int32_t planetId, int32_t secondId, int32_t slotId)
    : GameMessage(MSG_NETWORK_COMMAND, -1, secondId),
      mConstructionType(constructionType),
      mPlanetId(planetId),
      mSlotId(slotId) {}

// The slot comes before the second id here, the reverse of the four-int form: (7, 2, 5) means
// planet 7, slot 2, second id 5. Since all are int32_t, swapped arguments still compile.
NetworkCommand::NetworkCommand(int32_t planetId, int32_t slotId, int32_t secondId)
    : GameMessage(MSG_NETWORK_COMMAND, -1, secondId), mPlanetId(planetId), mSlotId(slotId) {}

NetworkCommand::NetworkCommand(int32_t planetId, const std::wstring& name)
    : GameMessage(MSG_NETWORK_COMMAND, -1, 0), mPlanetId(planetId), mName(name) {}

NetworkCommand::NetworkCommand(int32_t unitId) : GameMessage(MSG_NETWORK_COMMAND, -1, 1), mUnitId(unitId) {}

std::unique_ptr<GameMessage> NetworkCommand::clone() const { return std::make_unique<NetworkCommand>(*this); }

void NetworkCommand::writeTo(BitStream& stream) const {
    for (int32_t field : {firstId, channel, mConstructionType, mPlanetId, mSlotId, mResultCode, mUnitId,
                          mTargetIndex, mLayoutId}) {
        stream.writeInt32(field);
    }
    stream.writeCompressedString(mDefinitionName);
    stream.writeCompressedWideString(mName);
    stream.writeCompressedWideString(mText);
    stream.writeInt32(mShipId);
    stream.writeCompressedString(mLayoutName);
    for (float coordinate : mPosition) {
        stream.writeFloat(coordinate);
    }
    stream.writeInt32(mRequester);
    stream.writeInt32(mConstructionId);
}

bool NetworkCommand::readFrom(BitStream& stream, bool onServer) {
    const size_t start = stream.getReadOffset();
    // The second id is not in the stream, so it is set here from the receiving side.
    NetworkCommand read(-1, -1, onServer ? 5 : 3);
    int32_t* const leading[] = {&read.firstId,  &read.channel,     &read.mConstructionType,
                                &read.mPlanetId, &read.mSlotId,     &read.mResultCode,
                                &read.mUnitId,   &read.mTargetIndex, &read.mLayoutId};
    bool ok = true;
    for (int32_t* field : leading) {
        // Once one read fails, the short circuit skips all later ones.
        ok = ok && stream.readInt32(*field);
    }
    ok = ok && stream.readCompressedString(read.mDefinitionName) && stream.readCompressedWideString(read.mName) &&
         stream.readCompressedWideString(read.mText) && stream.readInt32(read.mShipId) &&
         stream.readCompressedString(read.mLayoutName);
    for (float& coordinate : read.mPosition) {
        ok = ok && stream.readFloat(coordinate);
    }
    ok = ok && stream.readInt32(read.mRequester) && stream.readInt32(read.mConstructionId);
    if (!ok) {
        // Puts the stream back where it stood, so a failed attempt consumes nothing.
        stream.setReadOffset(start);
        return false;
    }
    if (onServer) {
        // The field is still read above, because mConstructionId follows it in the stream; only
        // its value is dropped.
        read.mRequester = -1;
    }
    *this = read;
    return true;
}
