#pragma once
// One shield hit effect of a ship: a scene node of its own that the shield's look hangs on, shown while
// the effect plays and hidden in its pool. Owned by the BulletManager's shield pools, or by its user
// while it is shown; the node belongs to the scene manager and is destroyed with the effect.
#include <string>

namespace Ogre {
class SceneManager;
class SceneNode;
}

class ShieldEffectOne {
public:
    ShieldEffectOne(const std::string& name, Ogre::SceneManager* sceneManager);
    virtual ~ShieldEffectOne();
    ShieldEffectOne(const ShieldEffectOne&) = delete;
    ShieldEffectOne& operator=(const ShieldEffectOne&) = delete;

    void setVisible(bool value);
    bool isVisible() const { return visible; }
    const std::string& getName() const { return name; }
    Ogre::SceneNode* getNode() const { return node; }

private:
    std::string name;
    Ogre::SceneManager* sceneManager;
    Ogre::SceneNode* node = nullptr;
    bool visible = false;
};
