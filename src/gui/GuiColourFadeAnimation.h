#pragma once
// Fades an element's colour from a destination colour back to its base colour over the duration (played
// backwards it goes from the base colour to the destination). Owned by the GuiAnimator.
#include <OgreColourValue.h>

#include "gui/GuiAnimation.h"

class GuiColourFadeAnimation : public GuiAnimation {
public:
    GuiColourFadeAnimation(const std::string& name, float duration, const Ogre::ColourValue& destination)
        : GuiAnimation(name), duration(duration), destination(destination)
    {
    }
    float getDuration() const override { return duration; }
    void apply(float time, CContainer* element) override;

    float duration;
    Ogre::ColourValue destination;
};
