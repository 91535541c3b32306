/*
 * Finds the two keys around a time, which must be sorted by ascending time, and lets shape
 * interpolate between them.
 */
#include "gui/GuiKeyframeAnimation.h"

float GuiKeyframeAnimation::getDuration() const { return keys.empty() ? 0.0f : keys.back().time; }

Ogre::Vector2 GuiKeyframeAnimation::valueAt(float time) const
{
    if (keys.empty())
        return Ogre::Vector2(0.0f, 0.0f);
    if (keys.size() == 1 || time >= keys.back().time)
        return keys.back().value;
    size_t from = 0;
    // The bound keeps from + 1 a valid index. With key times 0, 1, 3 and time 2, from stops at 1
    // and u is 0.5.
    while (from + 1 < keys.size() - 1 && keys[from + 1].time <= time)
        ++from;
    const GuiAnimationKeyframe& a = keys[from];
    const GuiAnimationKeyframe& b = keys[from + 1];
    if (time <= a.time)
        return a.value;
    const float span = b.time - a.time;
    const float u = span > 0.0f ? (time - a.time) / span : 1.0f;
    return shape(a, b, u);
}
