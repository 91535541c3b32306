#include "starsystem/BattleHitEffect.h"

BattleHitEffect::BattleHitEffect(std::unique_ptr<ShieldHitEvent> event, Ogre::SceneNode* parentNode,
                                 Ogre::SceneManager* sceneManager)
    : event(std::move(event)), parentNode(parentNode), sceneManager(sceneManager)
{
}

BattleHitEffect::~BattleHitEffect() = default;
