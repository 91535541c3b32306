#pragma once
// The common part of the translation and resize animations: the relative flag, the keys in time order, and
// finding the value at a time. Subclasses say how a segment's code shapes it and where the value goes.
#include <vector>

#include "gui/GuiAnimation.h"
#include "gui/GuiAnimationKeyframe.h"

class GuiKeyframeAnimation : public GuiAnimation {
public:
    GuiKeyframeAnimation(const std::string& name, bool relative) : GuiAnimation(name), relative(relative) {}

    // The time of the last key (0 without keys).
    float getDuration() const override;
    bool isPlayable() const override { return !keys.empty(); }
    void addKey(const GuiAnimationKeyframe& key) { keys.push_back(key); }
    // The interpolated value at a time; (0, 0) without keys.
    Ogre::Vector2 valueAt(float time) const;

    bool relative;
    std::vector<GuiAnimationKeyframe> keys;

protected:
    // The value between from and to at segment fraction u, by from's code.
    virtual Ogre::Vector2 shape(const GuiAnimationKeyframe& from, const GuiAnimationKeyframe& to, float u) const = 0;
};
