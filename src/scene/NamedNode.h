#pragma once
// A named scene node carrying a flat circle outline in its x-z plane (unit radii, asteroid-field radii,
// view borders). The node is "nodes/<name>", the outline a line strip with the material
// "scene/Circle3D/<name>". Owns both; the scene manager that made them must outlive it.
#include <string>

#include <OgreVector.h>

namespace Ogre {
class ManualObject;
class SceneManager;
class SceneNode;
}

class NamedNode {
public:
    static constexpr float DEFAULT_DIVISOR = 100.0f;

    // Under the parent, at its origin, with the step divisor 100.
    NamedNode(Ogre::SceneNode* parent, const std::string& name, float radius, Ogre::SceneManager* sceneManager);
    // Under the root node, at the position.
    NamedNode(const std::string& name, float radius, float divisor, Ogre::SceneManager* sceneManager,
              const Ogre::Vector3& position);
    ~NamedNode();
    NamedNode(const NamedNode&) = delete;
    NamedNode& operator=(const NamedNode&) = delete;

    // The outline: a vertex every pi / divisor radians while the angle (single precision) stays within
    // 2 pi, closed by repeating the first index.
    void buildCircle(Ogre::SceneManager* sceneManager, const std::string& name, float radius, float divisor);

    Ogre::SceneNode* getNode() const { return node; }
    Ogre::ManualObject* getManualObject() const { return manualObject; }

private:
    Ogre::ManualObject* manualObject = nullptr;
    Ogre::SceneNode* node = nullptr;
    Ogre::SceneManager* sceneManager = nullptr;
};
