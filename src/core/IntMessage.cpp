/*
 * Builds integer messages and heap copies of them.
 */
#include "core/IntMessage.h"

IntMessage::IntMessage(int32_t typeId, int32_t firstId, int32_t secondId, int32_t value)
    : GameMessage(typeId, firstId, secondId), value(value)
{
}

std::unique_ptr<GameMessage> IntMessage::clone() const
{
    // make_unique could not reach the protected copy constructor.
    return std::unique_ptr<GameMessage>(new IntMessage(*this));
}
