#pragma once
// The explosion that breaks a destroyed hull's mesh into flying parts: made from an explosion template, a
// mesh name and a scene manager, started at the unit's scene node with an explosion kind and reset before it
// goes back to its pool. Owned by the BulletManager's mesh explosion pools, or by its user while it runs.
// The flying parts themselves come with the battle view; this object keeps what the pools rely on.
#include <string>

class ExplosionTemplate;

namespace Ogre {
class SceneManager;
class SceneNode;
}

class MeshExplosionSFXObject {
public:
    MeshExplosionSFXObject(const ExplosionTemplate& source, const std::string& meshName,
                           Ogre::SceneManager* sceneManager);
    virtual ~MeshExplosionSFXObject() = default;
    MeshExplosionSFXObject(const MeshExplosionSFXObject&) = delete;
    MeshExplosionSFXObject& operator=(const MeshExplosionSFXObject&) = delete;

    // Starts the explosion at the node.
    void createMeshExplosion(Ogre::SceneNode* node, int kind);
    // Stops it and forgets the node: the pooled state.
    void reset();

    bool isRunning() const { return running; }
    const std::string& getMeshName() const { return meshName; }
    const ExplosionTemplate& getTemplate() const { return source; }
    Ogre::SceneNode* getNode() const { return node; }
    int getKind() const { return kind; }

private:
    const ExplosionTemplate& source;
    std::string meshName;
    Ogre::SceneManager* sceneManager;
    Ogre::SceneNode* node = nullptr;
    int kind = -1;
    bool running = false;
};
