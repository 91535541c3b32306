#pragma once
// An effect the battle effect pools lend to the star-system scene (explosions, wreck effects): it steps and
// pauses like every effect, knows when it is dead, starts and stops, and may have an owner (the visual that
// asked for it). The scene starts it when it is added, stops a dead one and, when no owner holds it, hands it
// back to its pool; the scene never deletes one.
#include "scene/ToggleableEffect.h"

class PooledEffect : public ToggleableEffect {
public:
    virtual bool isDead() const = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    // The object that holds the effect beyond the scene's list; null for none.
    virtual const void* getOwner() const = 0;
    // Back into the pool it came from.
    virtual void returnToPool() = 0;
};
