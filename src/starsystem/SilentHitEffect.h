#pragma once
// The second kind of shield hit effect: it shows nothing and never finishes, so it goes with the ship
// visual that holds it.
#include "starsystem/BattleHitEffect.h"

class SilentHitEffect : public BattleHitEffect {
public:
    using BattleHitEffect::BattleHitEffect;
    void update(float) override {}
};
