#include "starsystem/MeshExplosionSFXObject.h"

MeshExplosionSFXObject::MeshExplosionSFXObject(const ExplosionTemplate& source, const std::string& meshName,
                                               Ogre::SceneManager* sceneManager)
    : source(source), meshName(meshName), sceneManager(sceneManager)
{
}

void MeshExplosionSFXObject::createMeshExplosion(Ogre::SceneNode* at, int explosionKind)
{
    node = at;
    kind = explosionKind;
    running = true;
}

void MeshExplosionSFXObject::reset()
{
    node = nullptr;
    kind = -1;
    running = false;
}
