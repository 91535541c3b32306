/*
 * Numbers spawns from a per-process counter and takes their lifetime from the explosion template,
 * or 0 without one.
 */
#include "scene/EffectSpawn.h"

#include "ships/ExplosionTemplate.h"

namespace {

int32_t nextSpawnId()
{
    // The increment is not atomic, so spawns are to be made on one thread.
    static int32_t counter = 0;
    return ++counter;
}

} // namespace

EffectSpawn::EffectSpawn(const Ogre::Vector3& direction, const Ogre::Vector3& position,
                         const ExplosionTemplate* source, const std::string& meshName)
    : id(nextSpawnId()), source(source), position(position), direction(direction), meshName(meshName),
      lifeTime(source ? source->lifeTime : 0.0f)
{
}

// The finished flag stays as it was.
void EffectSpawn::reset()
{
    playing = false;
    lifeTime = source ? source->lifeTime : 0.0f;
}
