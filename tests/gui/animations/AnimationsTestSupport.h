#pragma once
// The GUI fixture (a fresh animator per test) and an element that records what the animations do to it: the last position,
// size, alpha and colour set, and every finished animation's name with the time it came.
#include <functional>
#include <string>
#include <vector>

#include "../GuiTestSupport.h"
#include "gui/GuiAnimator.h"
#include "gui/VardaneContainer.h"

struct AnimatedElement : VardaneContainer {
    AnimatedElement() : VardaneContainer("e", "e") {}
    void setPosition(const Ogre::Vector2& value, bool offset) override
    {
        position = value;
        positionIsOffset = offset;
    }
    void setSize(const Ogre::Vector2& value, bool offset) override
    {
        size = value;
        sizeIsOffset = offset;
    }
    void setAlpha(float value) override { alpha = value; }
    void setColour(const Ogre::ColourValue& value) override { colour = value; }
    Ogre::ColourValue getBaseColour() const override { return base; }
    void animationFinished(void* argument) override
    {
        finished.push_back(argument ? *static_cast<const std::string*>(argument) : std::string("<none>"));
        if (onFinished)
            onFinished(finished.back());
    }

    Ogre::Vector2 position{-1, -1};
    Ogre::Vector2 size{-1, -1};
    bool positionIsOffset = false;
    bool sizeIsOffset = false;
    float alpha = -1.0f;
    Ogre::ColourValue colour = Ogre::ColourValue::ZERO;
    Ogre::ColourValue base = Ogre::ColourValue::White;
    std::vector<std::string> finished;
    std::function<void(const std::string&)> onFinished;
};

class AnimationsTest : public GuiTest {
protected:
    GuiAnimator& animator() { return *GuiAnimator::getSingleton(); }
};
