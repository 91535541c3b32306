#pragma once
// Resizes an element along its keys: relative drives the size offset, otherwise the size.
// Owned by the GuiAnimator.
#include "gui/GuiKeyframeAnimation.h"

class GuiResizeAnimation : public GuiKeyframeAnimation {
public:
    GuiResizeAnimation(const std::string& name, bool relative) : GuiKeyframeAnimation(name, relative) {}
    void apply(float time, CContainer* element) override;

protected:
    Ogre::Vector2 shape(const GuiAnimationKeyframe& from, const GuiAnimationKeyframe& to, float u) const override;
};
