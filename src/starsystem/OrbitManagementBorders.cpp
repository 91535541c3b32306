/*
 * Computes the inner and outer radius of a planet's orbit band and draws each as a named circle
 * with a shared material; both circles are shown and hidden together.
 */
#include "starsystem/OrbitManagementBorders.h"

#include <OgreManualObject.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneNode.h>

#include "scene/NamedNode.h"

namespace {
// Query flags of 0 keep the outline out of scene queries that filter by mask.
void dress(NamedNode& circle)
{
    if (Ogre::ManualObject* outline = circle.getManualObject()) {
        outline->setMaterialName(0, OrbitManagementBorders::MATERIAL,
                                 Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
        outline->setQueryFlags(0);
    }
}
} // namespace

// Size 400 and orbit radius 100 give an inner radius of 8 and an outer one of 52. The circles are
// made in the body because their members are declared before the radii and would be initialised
// ahead of them.
OrbitManagementBorders::OrbitManagementBorders(Ogre::SceneManager* sceneManager, int32_t unitId,
                                               const Ogre::Vector3& position, int32_t size, int32_t orbitRadius)
    : innerRadius(float(size) * 0.01f + 4.0f), outerRadius((float(size) * 0.02f + float(orbitRadius)) * 0.5f - 2.0f)
{
    const std::string id = std::to_string(unitId);
    outer = std::make_unique<NamedNode>("orbitManagementOuterBorder/" + id, outerRadius, SEGMENTS, sceneManager,
                                        position);
    inner = std::make_unique<NamedNode>("orbitManagementInnerBorder/" + id, innerRadius, SEGMENTS, sceneManager,
                                        position);
    dress(*outer);
    dress(*inner);
}

OrbitManagementBorders::~OrbitManagementBorders() = default;

void OrbitManagementBorders::setVisible(bool value)
{
    for (NamedNode* circle : {outer.get(), inner.get()})
        circle->getNode()->setVisible(value, true);
    visible = value;
}
