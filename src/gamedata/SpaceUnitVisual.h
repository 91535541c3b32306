#pragma once
// The scene object of one space unit, as game data sees it. The unit owns it and deletes it when the unit
// is set dead or deleted; the scene subsystem implements it.
#include "gamedata/UnitPose.h"

class SpaceUnitVisual {
public:
    virtual ~SpaceUnitVisual();
    // The next pose to interpolate to, from the visual's current pose (no jump).
    virtual void setTargetPose(const UnitPose& pose) = 0;
};
