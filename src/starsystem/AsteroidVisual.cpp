#include "starsystem/AsteroidVisual.h"

#include <string>

#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "gamedata/Asteroid.h"
#include "scene/ShipModel.h"
#include "ships/ShipModelView.h"

uint32_t AsteroidVisual::nodeCounter = 0;

AsteroidVisual::AsteroidVisual(Asteroid* asteroid, Ogre::SceneManager* sceneManager, float sceneScale)
    : sceneManager(sceneManager), sceneScale(sceneScale)
{
    node = sceneManager->getRootSceneNode()->createChildSceneNode("Asteroid" + std::to_string(++nodeCounter),
                                                                   asteroid->position * sceneScale);
    // The star-system models are held as the read-only view the ship models share; the scene's model has the mesh.
    const auto* model = dynamic_cast<const ShipModel*>(asteroid->getModel<ShipModelView>());
    float modelScale = 1.0f;
    if (model) {
        modelScale = model->getScaling();
        Ogre::MeshPtr mesh = loadModelMesh(*model);
        if (mesh) {
            entity = sceneManager->createEntity(mesh);
            node->attachObject(entity);
        }
    }
    node->setScale(Ogre::Vector3(asteroid->size * modelScale));
    asteroid->setVisual(this);
}

AsteroidVisual::~AsteroidVisual()
{
    if (entity) {
        node->detachObject(entity);
        sceneManager->destroyEntity(entity);
    }
    sceneManager->destroySceneNode(node);
}

void AsteroidVisual::setTargetPose(const UnitPose& pose) { node->setPosition(pose.position * sceneScale); }

float AsteroidVisual::getBoundingRadius() const
{
    if (!entity)
        return 0.0f;
    return 1.5f * entity->getBoundingBox().getMaximum().length();
}

float AsteroidVisual::getRadius() const { return 4.0f * getBoundingRadius(); }
