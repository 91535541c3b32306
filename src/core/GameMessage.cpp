/*
 * Fills the fields shared by all kinds; a kind without its own clone yields null, not a copy.
 */
#include "core/GameMessage.h"

GameMessage::GameMessage(int32_t typeId, int32_t firstId, int32_t secondId, int32_t channel)
    : typeId(typeId), firstId(firstId), secondId(secondId), channel(channel) {}

GameMessage::~GameMessage() = default;

std::unique_ptr<GameMessage> GameMessage::clone() const {
    return nullptr;
}
