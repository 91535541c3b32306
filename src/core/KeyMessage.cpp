/*
 * Builds key messages and copies them; a clone points at the same KeyboardState as its original.
 */
#include "core/KeyMessage.h"

KeyMessage::KeyMessage(KeyboardState* keyboardState, int32_t keyCode, int32_t channel)
    : GameMessage(MSG_KEY, -1, -1, channel), keyboardState(keyboardState), keyCode(keyCode)
{
}

std::unique_ptr<GameMessage> KeyMessage::clone() const
{
    return std::make_unique<KeyMessage>(*this);
}
