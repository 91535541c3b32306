#pragma once
// The one order format for unit commands: who gives the order, which units take it, its kind, target unit,
// target point and extra value, with its bit-stream form. Built by whoever gives an order and broadcast on
// channel 5 (the unit-command listeners); the message owns its id list, and copies are deep.
#include <cstdint>
#include <memory>
#include <vector>

#include <OgreVector.h>

#include "core/GameMessage.h"

class BitStream;
class MessageDispatcher;

class MoveUnitsMessage : public GameMessage {
public:
    // The listener kind every order travels under; also the channel the builders send it on.
    static constexpr int32_t LISTENER_KIND = 5;
    // More ids than this in one order come only from a hostile stream.
    static constexpr int32_t MAX_UNIT_IDS = 1024;

    // The empty order (kind 28, no ids), filled by deserialize.
    static MoveUnitsMessage createEmpty();
    // The target form: position zero, flag2 false, extra -1; unitId is added when it is 0 or more.
    MoveUnitsMessage(bool queued, int32_t issuerId, int32_t unitId, int32_t commandKind, int32_t targetId);
    // The position form; unitId is added when it is 0 or more.
    static MoveUnitsMessage createToPosition(int32_t issuerId, bool queued, int32_t unitId, int32_t commandKind,
                                             const Ogre::Vector3& position, int32_t targetId, int32_t extra,
                                             bool flag2);
    MoveUnitsMessage(const MoveUnitsMessage& other) = default;
    ~MoveUnitsMessage() override;

    std::unique_ptr<GameMessage> clone() const override;

    void serialize(BitStream& stream) const;
    // Reads into this message, appending the ids read. A field the stream lacks keeps its value; false
    // (logged) when the stream ended early or the id count is refused.
    bool deserialize(BitStream& stream);

    // The issuer travels as the message's first id.
    int32_t issuerId() const { return firstId; }
    void setIssuerId(int32_t value) { firstId = value; }

    bool queued = false;
    bool flag2 = false;
    std::vector<int32_t> unitIds;
    int32_t targetId = -1;
    Ogre::Vector3 targetPosition = Ogre::Vector3::ZERO;
    int32_t commandKind = 28;
    int32_t extra = -1;

private:
    MoveUnitsMessage();
};

// Broadcasts the order through the dispatcher on its own channel.
bool sendMessage(MoveUnitsMessage& message, MessageDispatcher& dispatcher);
// The player's order as the views send it: the server refuses longer id lists than MAX_UNIT_IDS, so a large
// selection goes as several orders of at most that many ids, in order; none without ids. The message's id
// list is as given afterwards.
void sendOrderInParts(MoveUnitsMessage& message, MessageDispatcher& dispatcher);
