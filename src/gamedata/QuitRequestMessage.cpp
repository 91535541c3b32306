/*
 * Clones the request with its mode through the copy constructor.
 */
#include "gamedata/QuitRequestMessage.h"

std::unique_ptr<GameMessage> QuitRequestMessage::clone() const { return std::make_unique<QuitRequestMessage>(*this); }
