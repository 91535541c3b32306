#pragma once
// The two circles around a planet that bound its orbit-management band in the planet screen's orbit mode:
// "orbitManagementInnerBorder/<id>" just outside the body and "orbitManagementOuterBorder/<id>" at the orbit
// marker's edge. Owned by the planet's visual; built hidden, shown by the planet screen.
#include <cstdint>
#include <memory>

#include <OgreVector.h>

class NamedNode;

namespace Ogre {
class SceneManager;
}

class OrbitManagementBorders {
public:
    static constexpr const char* MATERIAL = "scene/OuterInnerOrbitalManagement";
    static constexpr float SEGMENTS = 50.0f;

    // At the planet's unscaled position; size is the planet model's, orbitRadius its orbit radius.
    OrbitManagementBorders(Ogre::SceneManager* sceneManager, int32_t unitId, const Ogre::Vector3& position,
                           int32_t size, int32_t orbitRadius);
    ~OrbitManagementBorders();
    OrbitManagementBorders(const OrbitManagementBorders&) = delete;
    OrbitManagementBorders& operator=(const OrbitManagementBorders&) = delete;

    void setVisible(bool value);
    bool isVisible() const { return visible; }

    float getInnerRadius() const { return innerRadius; }
    float getOuterRadius() const { return outerRadius; }
    NamedNode* getInnerCircle() const { return inner.get(); }
    NamedNode* getOuterCircle() const { return outer.get(); }

private:
    std::unique_ptr<NamedNode> outer;
    std::unique_ptr<NamedNode> inner;
    float innerRadius;
    float outerRadius;
    bool visible = true;
};
