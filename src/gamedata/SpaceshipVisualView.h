#pragma once
// The scene object of a ship as the ship rules see it: the level-up effect, the hull's warp effect and the
// in-range notice. The scene implements it; a headless server has none. Owned by the ship like every visual.
#include <cstdint>

#include <OgreVector.h>

#include "gamedata/SpaceUnitVisualView.h"

class ShipComponent;
class SpaceUnit;

class SpaceshipVisualView : public virtual SpaceUnitVisualView {
public:
    ~SpaceshipVisualView() override;
    virtual void showLevelUp() = 0;
    virtual void applyWarpTemplate() = 0;
    virtual void removeWarpEffect() = 0;
    // The ship has come into its optimal attack range.
    virtual void notifyInOptimalAttackRange() = 0;
    // The feedback of an order the ship took: its target, the command type and whether this client gave it.
    virtual void showCommandFeedback(int32_t /*targetId*/, const Ogre::Vector3& /*target*/, int32_t /*type*/,
                                     bool /*own*/) {}
    // A visual marked dead is about to go and counts as none.
    virtual bool isVisualDead() const = 0;
    // A hit on a shield that still held energy: its impact effects (energy before the hit).
    virtual void spawnHitEffects(const ShipComponent* /*component*/, const Ogre::Vector3& /*localHit*/,
                                 const Ogre::Vector3& /*localDirection*/, int32_t /*energyBefore*/) {}
    // A hit that reached the armour or the hull (hit points before the hit).
    virtual void onHit(const ShipComponent* /*component*/, const Ogre::Vector3& /*localHit*/,
                       const Ogre::Vector3& /*localDirection*/, int32_t /*hitpointsBefore*/, SpaceUnit* /*shooter*/) {}
    // The ship is about to delete its component instances: nothing of the visual may hold one past this.
    virtual void forgetComponentInstances() {}
};
