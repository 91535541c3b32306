#pragma once
// Fades an element in: alpha from 0 to 1 over the duration. Owned by the GuiAnimator.
#include "gui/GuiAnimation.h"

class GuiFadeInAnimation : public GuiAnimation {
public:
    GuiFadeInAnimation(const std::string& name, float duration) : GuiAnimation(name), duration(duration) {}
    float getDuration() const override { return duration; }
    void apply(float time, CContainer* element) override;

    float duration;
};
