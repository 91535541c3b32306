/*
 * Stores the three words as given; a copy shares the objects they point at.
 */
#include "core/PointerMessage.h"

PointerMessage::PointerMessage(int32_t typeId, void* first, void* second, void* third, int32_t firstId,
                               int32_t secondId)
    : GameMessage(typeId, firstId, secondId), first(first), second(second), third(third) {}

PointerMessage::~PointerMessage() = default;

std::unique_ptr<GameMessage> PointerMessage::clone() const
{
    // The copy constructor is protected, so std::make_unique could not call it; a member can.
    return std::unique_ptr<GameMessage>(new PointerMessage(*this));
}
