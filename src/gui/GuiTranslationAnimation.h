#pragma once
// Moves an element along its keys: relative drives the position offset, otherwise the position.
// Owned by the GuiAnimator.
#include "gui/GuiKeyframeAnimation.h"

class GuiTranslationAnimation : public GuiKeyframeAnimation {
public:
    GuiTranslationAnimation(const std::string& name, bool relative) : GuiKeyframeAnimation(name, relative) {}
    void apply(float time, CContainer* element) override;

protected:
    Ogre::Vector2 shape(const GuiAnimationKeyframe& from, const GuiAnimationKeyframe& to, float u) const override;
};
