#pragma once
// One key of a translation or resize animation: its time, value, the interpolation code of the segment that
// starts at it and, for code 5, a custom curve. Held by value in its animation's key list.
#include <functional>

#include <OgreVector.h>

class GuiAnimationKeyframe {
public:
    enum Interpolation { HOLD = 1, LINEAR = 2, SQUARED = 3, ROOT = 4, CUSTOM = 5, SMOOTH = 6 };

    GuiAnimationKeyframe(float time, const Ogre::Vector2& value, int interpolation,
                         std::function<float(float)> curve = nullptr)
        : time(time), value(value), interpolation(interpolation), curve(std::move(curve))
    {
    }

    // value = to × v + this × (1 − v)
    Ogre::Vector2 blend(const GuiAnimationKeyframe& to, float v) const { return to.value * v + value * (1.0f - v); }
    static float smoothstep(float u) { return 3.0f * u * u - 2.0f * u * u * u; }

    float time;
    Ogre::Vector2 value;
    int interpolation;
    std::function<float(float)> curve;
};
