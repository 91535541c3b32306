#pragma once
// A construction order or construction event (type 215): raised by screens, computer opponents, missions
// and the construction manager, routed by its second id and sent between client and server as message 131.
// Built on the stack by its sender; queued copies belong to their receiver.
#include "core/GameMessage.h"

#include <cstdint>
#include <memory>
#include <string>

class BitStream;

class NetworkCommand : public GameMessage {
public:
    // A command for the given kind of construction on a planet slot.
    NetworkCommand(int32_t constructionType, int32_t planetId, int32_t secondId, int32_t slotId);
    // A command on a planet slot or queue element; mConstructionType stays -1.
    NetworkCommand(int32_t planetId, int32_t slotId, int32_t secondId);
    // A new name for a planet, raised locally (second id 0).
    NetworkCommand(int32_t planetId, const std::wstring& name);
    // The end-of-round progress of a deep-space structure, made by the server (second id 1).
    explicit NetworkCommand(int32_t unitId);

    std::unique_ptr<GameMessage> clone() const override;

    // Stream form: first id, channel, the int32 fields, the three texts (wide ones as UTF-8), the ship id,
    // the layout name, the position, the requester, then mConstructionId. Type and second id do not travel.
    void writeTo(BitStream& stream) const;
    // Fills the command only when the whole form could be read. The second id becomes 5 on the server and
    // 3 on the client; on the server mRequester stays -1, since it names an in-process computer opponent
    // that no remote client is.
    bool readFrom(BitStream& stream, bool onServer);

    int32_t mConstructionType = -1;
    int32_t mPlanetId = -1;
    int32_t mSlotId = -1;
    int32_t mResultCode = 0;
    int32_t mUnitId = -1;
    int32_t mTargetIndex = -1;
    int32_t mLayoutId = -1;
    std::string mDefinitionName;
    std::wstring mName;
    int32_t mShipId = -1;
    std::string mLayoutName;
    float mPosition[3] = {0.0f, 0.0f, 0.0f};
    int32_t mRequester = -1;
    std::wstring mText;
    // The construction-queue entry the command concerns.
    int32_t mConstructionId = -1;
};
