/*
 * Mixes destination and base colour linearly: a quarter through, 75% destination; zero duration
 * gives the base colour.
 */
#include "gui/GuiColourFadeAnimation.h"

#include "gui/CContainer.h"

void GuiColourFadeAnimation::apply(float time, CContainer* element)
{
    if (!element)
        return;
    const float u = duration > 0.0f ? time / duration : 1.0f;
    const Ogre::ColourValue base = element->getBaseColour();
    element->setColour(destination * (1.0f - u) + base * u);
}
