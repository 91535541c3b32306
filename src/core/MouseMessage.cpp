/*
 * Builds mouse events; a clone copies the state pointers, not the states, so a queued receiver
 * sees later values.
 */
#include "core/MouseMessage.h"

MouseMessage::MouseMessage(MouseState* mouseState, int32_t button, KeyboardState* keyboardState, int32_t channel)
    : GameMessage(MSG_MOUSE, -1, -1, channel), mouseState(mouseState), button(button), keyboardState(keyboardState)
{
}

std::unique_ptr<GameMessage> MouseMessage::clone() const
{
    return std::make_unique<MouseMessage>(*this);
}
