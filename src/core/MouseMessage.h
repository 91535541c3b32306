#pragma once
// A mouse event (type 1): the button bit (0 for movement), the mouse state and the keyboard state (so a
// click handler sees the modifiers), sent on channel 1 (move), 2 (down), 3 (up), 4 (drag) or 5 (double
// click). Built by the input manager; the states it points at belong to the input manager.
#include "core/GameMessage.h"
#include "core/KeyboardState.h"
#include "core/MouseState.h"

class MouseMessage : public GameMessage {
public:
    MouseMessage(MouseState* mouseState, int32_t button, KeyboardState* keyboardState, int32_t channel);
    std::unique_ptr<GameMessage> clone() const override;

    MouseState* mouseState;
    int32_t button;
    KeyboardState* keyboardState;
};
