#pragma once
// The scene object of a ship as the ship rules see it: the level-up effect, the hull's warp effect and the
// in-range notice. The scene implements it; a headless server has none. Owned by the ship like every visual.
#include "gamedata/SpaceUnitVisual.h"

class SpaceshipVisual : public SpaceUnitVisual {
public:
    ~SpaceshipVisual() override;
    virtual void showLevelUp() = 0;
    virtual void applyWarpTemplate() = 0;
    virtual void removeWarpEffect() = 0;
    // The ship has come into its optimal attack range.
    virtual void notifyInOptimalAttackRange() = 0;
    // A visual marked dead is about to go and counts as none.
    virtual bool isVisualDead() const = 0;
};
