#pragma once
// The lobby's technology-selection message: a second id and one number, sent on channels 0 (number -1),
// 1 and 2; what each means is the lobby's and the server's. Built on the stack by its sender.
#include <cstdint>
#include <memory>

#include "core/GameMessage.h"

class TechSelectionMessage : public GameMessage {
public:
    explicit TechSelectionMessage(int32_t secondId = -1, int32_t value = -1);

    std::unique_ptr<GameMessage> clone() const override;

    int32_t value;
};
