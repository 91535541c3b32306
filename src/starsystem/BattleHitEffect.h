#pragma once
// The base of the short-lived effects a hit on a ship shows in the battle view: it keeps the hit's event,
// the ship node it hangs under and the scene manager, and says when it is over. Owned by the ship visual's
// list of hit effects, which deletes a finished one in its next frame.
#include <memory>

#include "ships/ShieldHitEvent.h"

namespace Ogre {
class SceneManager;
class SceneNode;
}

class BattleHitEffect {
public:
    BattleHitEffect(std::unique_ptr<ShieldHitEvent> event, Ogre::SceneNode* parentNode, Ogre::SceneManager* sceneManager);
    virtual ~BattleHitEffect();
    BattleHitEffect(const BattleHitEffect&) = delete;
    BattleHitEffect& operator=(const BattleHitEffect&) = delete;

    void setFinished(bool value) { finished = value; }
    bool isFinished() const { return finished; }
    virtual void update(float dt) = 0;
    const ShieldHitEvent* getEvent() const { return event.get(); }

protected:
    bool finished = false;
    std::unique_ptr<ShieldHitEvent> event;
    Ogre::SceneNode* parentNode;
    Ogre::SceneManager* sceneManager;
};
