#include "core/ColourHelpers.h"

const Ogre::ColourValue COLOUR_WHITE(1.0f, 1.0f, 1.0f, 1.0f);

namespace {

float darkenComponent(float value)
{
    const float darker = static_cast<float>(static_cast<double>(value) - static_cast<double>(0.2f));
    return darker < 0.0f ? 0.0f : darker;
}

} // namespace

Ogre::ColourValue darkenColour(const Ogre::ColourValue& colour)
{
    return Ogre::ColourValue(darkenComponent(colour.r), darkenComponent(colour.g), darkenComponent(colour.b),
                             colour.a);
}

bool differsFromWhite(const Ogre::ColourValue& colour)
{
    // Written as "not all equal" so that a NaN, which equals nothing, makes the colour differ.
    return !(colour.r == COLOUR_WHITE.r && colour.g == COLOUR_WHITE.g && colour.b == COLOUR_WHITE.b &&
             colour.a == COLOUR_WHITE.a);
}
