/*
 * Fills in the message type, stage, value and planet; the constructors take no channel, so the
 * sender sets it separately for a handler to be picked.
 */
#include "gamedata/PlanetSliderChangeMessage.h"

PlanetSliderChangeMessage::PlanetSliderChangeMessage(int32_t stage, float value, int32_t planetId)
    : GameMessage(MSG_PLANET_SLIDER_CHANGE, -1, stage), value(value), planetId(planetId)
{
}

PlanetSliderChangeMessage::PlanetSliderChangeMessage(float value) : PlanetSliderChangeMessage(0, value, -1) {}

std::unique_ptr<GameMessage> PlanetSliderChangeMessage::clone() const
{
    return std::make_unique<PlanetSliderChangeMessage>(*this);
}
