#pragma once
// The interface through which GUI children are held and passed: geometry and colour changes that a plain
// container ignores and an element applies. Implemented by VardaneContainer and every element.
#include <OgreColourValue.h>
#include <OgreVector.h>

class CContainer {
public:
    virtual ~CContainer() = default;
    // offset picks the position (size) offset instead of the position (size).
    virtual void setPosition(const Ogre::Vector2& position, bool offset) = 0;
    virtual void setSize(const Ogre::Vector2& size, bool offset) = 0;
    virtual void setAlpha(float alpha) = 0;
    virtual void setColour(const Ogre::ColourValue& colour) = 0;
    virtual Ogre::ColourValue getBaseColour() const = 0;
};
