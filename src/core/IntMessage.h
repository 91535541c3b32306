#pragma once
// A message with one integer after the header: the base of the object events. Copies carry every field.
// Built on the stack by its sender; queued copies belong to their receiver.
#include "core/GameMessage.h"

#include <cstdint>
#include <memory>

class IntMessage : public GameMessage {
public:
    explicit IntMessage(int32_t typeId, int32_t firstId = -1, int32_t secondId = -1, int32_t value = 0);

    std::unique_ptr<GameMessage> clone() const override;

    int32_t value;

protected:
    IntMessage(const IntMessage&) = default;
};
