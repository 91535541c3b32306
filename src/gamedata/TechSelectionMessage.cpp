/*
 * Fills the GameMessage base with its message type and second id, and clones itself by copy
 * construction.
 */
#include "gamedata/TechSelectionMessage.h"

TechSelectionMessage::TechSelectionMessage(int32_t secondId, int32_t value)
    : GameMessage(MSG_TECH_SELECTION, -1, secondId), value(value)
{
}

std::unique_ptr<GameMessage> TechSelectionMessage::clone() const
{
    return std::make_unique<TechSelectionMessage>(*this);
}
