#pragma once
// A message with two integers: the scene-change request (type 204) and the battle value message
// (type 212). Built on the stack by its sender; queued copies belong to their receiver.
#include "core/GameMessage.h"

#include <cstdint>
#include <memory>

class BitStream;

class ValueMessage : public GameMessage {
public:
    explicit ValueMessage(int32_t typeId, int32_t firstId = -1, int32_t secondId = -1, int32_t value1 = 0,
                          int32_t value2 = 0);

    std::unique_ptr<GameMessage> clone() const override;

    // Network form: firstId, channel, value1, value2 as 32-bit integers. The reader sets secondId to -1
    // and changes nothing when the stream ends early.
    void writeTo(BitStream& stream) const;
    bool readFrom(BitStream& stream);

    int32_t value1;
    int32_t value2;
};

// The scene-change request the application handles: the scene type and the star-system id.
ValueMessage makeSceneChangeMessage(int32_t sceneType, int32_t starsystemId);
