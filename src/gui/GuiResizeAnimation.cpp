/*
 * Sets an element's size from the value its keys give for a time.
 */
#include "gui/GuiResizeAnimation.h"

#include "gui/CContainer.h"

void GuiResizeAnimation::apply(float time, CContainer* element)
{
    // Without keys the size stays untouched.
    if (element && !keys.empty())
        element->setSize(valueAt(time), relative);
}

// Resizes know only hold, straight and smooth segments.
Ogre::Vector2 GuiResizeAnimation::shape(const GuiAnimationKeyframe& from, const GuiAnimationKeyframe& to,
                                        float u) const
{
    // The segment's starting key picks the curve; any mode but HOLD and LINEAR is smoothed.
    switch (from.interpolation) {
    case GuiAnimationKeyframe::HOLD:
        return from.value;
    case GuiAnimationKeyframe::LINEAR:
        return from.blend(to, u);
    default:
        return from.blend(to, GuiAnimationKeyframe::smoothstep(u));
    }
}
