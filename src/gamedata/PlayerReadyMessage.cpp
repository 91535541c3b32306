/*
 * Builds ready messages for a participant or with a single payload; withInt and withFloat each
 * leave the other value at 0 and set no participant.
 */
#include "gamedata/PlayerReadyMessage.h"

PlayerReadyMessage::PlayerReadyMessage() : GameMessage(MSG_PLAYER_READY) {}

PlayerReadyMessage::PlayerReadyMessage(int32_t participantId) : GameMessage(MSG_PLAYER_READY, participantId) {}

PlayerReadyMessage PlayerReadyMessage::withInt(int32_t value)
{
    PlayerReadyMessage message;
    message.intValue = value;
    return message;
}

PlayerReadyMessage PlayerReadyMessage::withFloat(float value)
{
    PlayerReadyMessage message;
    message.floatValue = value;
    return message;
}

std::unique_ptr<GameMessage> PlayerReadyMessage::clone() const
{
    // The copy carries both payload values and the base fields.
    return std::unique_ptr<GameMessage>(new PlayerReadyMessage(*this));
}
