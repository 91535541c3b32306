/*
 * Sets an element's position from the keys at a given time and supplies the easing between two
 * keys. Without an element or keys, apply changes nothing.
 */
#include "gui/GuiTranslationAnimation.h"

#include <cmath>

#include "gui/CContainer.h"

void GuiTranslationAnimation::apply(float time, CContainer* element)
{
    if (element && !keys.empty())
        element->setPosition(valueAt(time), relative);
}

Ogre::Vector2 GuiTranslationAnimation::shape(const GuiAnimationKeyframe& from, const GuiAnimationKeyframe& to,
                                             float u) const
{
    // The earlier key alone chooses the curve of the stretch up to the next one. At u = 0.5 the
    // blend weight is 0.25 for SQUARED and about 0.71 for ROOT.
    switch (from.interpolation) {
    case GuiAnimationKeyframe::HOLD:
        return from.value;
    case GuiAnimationKeyframe::SQUARED:
        return from.blend(to, u * u);
    case GuiAnimationKeyframe::ROOT:
        return from.blend(to, std::sqrt(u));
    case GuiAnimationKeyframe::CUSTOM:
        // A key without its curve moves straight.
        return from.blend(to, from.curve ? from.curve(u) : u);
    case GuiAnimationKeyframe::SMOOTH:
        return from.blend(to, GuiAnimationKeyframe::smoothstep(u));
    default:
        return from.blend(to, u);
    }
}
