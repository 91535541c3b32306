#pragma once
// A named GUI animation template: how long it lasts and what it does to an element at a time within it.
// Owned by the GuiAnimator; running animations only point at it.
#include <string>

class CContainer;

class GuiAnimation {
public:
    explicit GuiAnimation(const std::string& name) : name(name) {}
    virtual ~GuiAnimation() = default;
    virtual float getDuration() const = 0;
    virtual void apply(float time, CContainer* element) = 0;
    // False for a template that cannot run (a keyframe template without keys).
    virtual bool isPlayable() const { return true; }

    const std::string& getName() const { return name; }

    std::string name;
};
