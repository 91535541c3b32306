/*
 * The shorter constructors delegate to the one with three arguments, so the base is set up in one
 * place. A clone copies every field, xenoArchaeology included.
 */
#include "gamedata/TechnologyMessage.h"

TechnologyMessage::TechnologyMessage() : TechnologyMessage(0, -1, -1) {}

TechnologyMessage::TechnologyMessage(int32_t secondId, int32_t value) : TechnologyMessage(secondId, value, -1) {}

TechnologyMessage::TechnologyMessage(int32_t secondId, int32_t value, int32_t techCore)
    : GameMessage(MSG_TECHNOLOGY, -1, secondId), value(value), techCore(techCore)
{
}

std::unique_ptr<GameMessage> TechnologyMessage::clone() const
{
    return std::make_unique<TechnologyMessage>(*this);
}
