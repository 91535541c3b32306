#pragma once
// The scene object of one space unit, as game data sees it. The unit releases it when the unit is set dead
// or deleted; the scene subsystem implements it.
#include <cstdint>

#include "gamedata/SpaceUnit.h"
#include "gamedata/UnitPose.h"

class SpaceUnitVisualView {
public:
    virtual ~SpaceUnitVisualView();
    // The unit lets go of its visual. A visual nobody else holds is deleted; a scene's visual stays alive
    // (the scene still holds it), forgets the unit and is deleted by the scene.
    virtual void release() { delete this; }
    // The next pose to interpolate to, from the visual's current pose (no jump).
    virtual void setTargetPose(const UnitPose& pose) = 0;
    // The unit shown; null when the visual does not show one.
    virtual SpaceUnit* getUnit() const { return nullptr; }
    // The faction of the unit shown: -1 without a unit; a visual flagged as detached reports -2.
    virtual int32_t getFactionId() const
    {
        const SpaceUnit* unit = getUnit();
        return unit ? unit->factionID : -1;
    }
    // A sighting notice on the visual: code 43 or 51, with its flag.
    virtual void showNotification(int32_t /*code*/, int32_t /*flag*/) {}
};
