/*
 * Fixes the type to MSG_PHASE; clone copies value and base fields alike.
 */
#include "core/PhaseMessage.h"

PhaseMessage::PhaseMessage(int32_t value) : GameMessage(MSG_PHASE), value(value) {}

std::unique_ptr<GameMessage> PhaseMessage::clone() const {
    return std::make_unique<PhaseMessage>(*this);
}
