/*
 * Creates the visual of an orbital structure on a node named after its unit, and reuses the ship
 * visual for the rest, with a switch to a hologram look.
 */
#include "starsystem/OrbitalStructureVisual.h"

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "core/Logging.h"

OrbitalStructureVisual* createOrbitalStructureVisual(Scene* scene, SpaceUnit* unit)
{
    Ogre::SceneManager* manager = scene ? scene->getSceneManager() : nullptr;
    if (!manager || !unit)
        return nullptr;
    const std::string name = "nodes/OrbitalStructure/" + std::to_string(unit->id);
    // Ogre throws when a scene node name is used twice, so a taken name is refused here with a
    // null result.
    if (manager->hasSceneNode(name)) {
        writeLog("OrbitalStructureVisual: node '" + name + "' exists, no second visual for the unit", "log.txt");
        return nullptr;
    }
    Ogre::SceneNode* node =
        manager->getRootSceneNode()->createChildSceneNode(name, Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    return new OrbitalStructureVisual(unit, scene, node);
}

// The node must not be null, as its name is read for the base class.
OrbitalStructureVisual::OrbitalStructureVisual(SpaceUnit* unit, Scene* scene, Ogre::SceneNode* node)
    : SpaceshipVisual(unit, scene, node, node->getName(), DISPLAY_MODE)
{
}

OrbitalStructureVisual::~OrbitalStructureVisual()
{
    // The node is emptied before the ship's parts go.
    if (node)
        node->detachAllObjects();
}

void OrbitalStructureVisual::showAsHologram()
{
    // The removal comes first, then the entity gets the hologram material.
    removeAll(false);
    setMaterials(entity, "holo");
}
