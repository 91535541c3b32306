#pragma once
// A key event (type 0): the program key code and the keyboard state at the time, sent on channel 1 (down),
// 2 (up) or 3 (stroke). Built by the input manager; the state it points at belongs to the input manager.
#include "core/GameMessage.h"
#include "core/KeyboardState.h"

class KeyMessage : public GameMessage {
public:
    KeyMessage(KeyboardState* keyboardState, int32_t keyCode, int32_t channel);
    std::unique_ptr<GameMessage> clone() const override;

    KeyboardState* keyboardState;
    int32_t keyCode;
};
