/*
 * Fills the message from a visual, whose unit id becomes the value (-1 for null), or from plain
 * numbers.
 */
#include "scene/ObjectMessage.h"

#include "scene/SpaceUnitVisual.h"

ObjectMessage::ObjectMessage(SpaceUnitVisual* visual)
    : GameMessage(MSG_OBJECT), visual(visual), value(visual ? visual->getUnitId() : -1)
{
}

ObjectMessage::ObjectMessage(int32_t value, int32_t secondValue)
    : GameMessage(MSG_OBJECT), value(value), secondValue(secondValue)
{
}

std::unique_ptr<GameMessage> ObjectMessage::clone() const
{
    // The copy constructor is protected, which std::make_unique could not reach.
    return std::unique_ptr<GameMessage>(new ObjectMessage(*this));
}
