#pragma once
// One requested effect of a scene object: which explosion template, where and facing where (in the
// holder's frame), the mesh its "MeshSurface" emitters use, and whether it plays. Owned by the effect
// holder it is given to; its owner's code sets `finished` when the effect should go.
#include <cstdint>
#include <string>

#include <OgreVector.h>

class ExplosionTemplate;

class EffectSpawn {
public:
    // Takes the next spawn id (1, 2, 3 ... per process) and the template's lifetime.
    EffectSpawn(const Ogre::Vector3& direction, const Ogre::Vector3& position, const ExplosionTemplate* source,
                const std::string& meshName = std::string());

    // Not playing; the template's lifetime again.
    void reset();

    int32_t id;
    const ExplosionTemplate* source;
    Ogre::Vector3 position;
    Ogre::Vector3 direction;
    std::string meshName;
    // The size of the unit it belongs to against the size the template is drawn for: the template's scale is
    // multiplied by it (1 for effects that keep their own size, as a weapon's impact).
    float sizeFactor = 1.0f;
    bool finished = false;
    bool playing = false;
    float lifeTime;
};
