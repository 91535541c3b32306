#pragma once
// A message with three further words that each message type gives its own meaning; here they hold
// pointers (a 64-bit build cannot keep a pointer in a 32-bit word). The words refer to objects the sender
// owns; the message owns nothing.
#include "core/GameMessage.h"

class PointerMessage : public GameMessage {
public:
    PointerMessage(int32_t typeId, void* first = nullptr, void* second = nullptr, void* third = nullptr,
                   int32_t firstId = -1, int32_t secondId = -1);
    ~PointerMessage() override;

    std::unique_ptr<GameMessage> clone() const override;

    void* first;
    void* second;
    void* third;

protected:
    PointerMessage(const PointerMessage&) = default;
};
