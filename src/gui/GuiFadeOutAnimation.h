#pragma once
// Fades an element out: alpha from 1 to 0 over the duration. Owned by the GuiAnimator.
#include "gui/GuiAnimation.h"

class GuiFadeOutAnimation : public GuiAnimation {
public:
    GuiFadeOutAnimation(const std::string& name, float duration) : GuiAnimation(name), duration(duration) {}
    float getDuration() const override { return duration; }
    void apply(float time, CContainer* element) override;

    float duration;
};
