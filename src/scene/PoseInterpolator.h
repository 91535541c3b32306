#pragma once
// Smooths a unit's pose between the poses the server sends: from the pose shown when a target arrived
// towards that target, 25 steps per second, and on along the same line while no new target comes. The base
// of every unit visual, through which the scene steps it.
#include "gamedata/Killable.h"
#include "gamedata/UnitPose.h"
#include "scene/ToggleableEffect.h"

// Start + (target - start) x t for the position (t is not clamped here; the interpolator bounds it); forward
// and up turned by t of the shortest rotation between them (the quaternion scaled by t), normalised; the two
// floats from the target.
UnitPose interpolatePose(const UnitPose& start, const UnitPose& target, float t);

class PoseInterpolator : public Killable, public ToggleableEffect {
public:
    // Interpolation steps per second of elapsed time.
    static constexpr float STEPS_PER_SECOND = 25.0f;
    // How far the shown pose runs on while no new target comes: to one step beyond the target.
    static constexpr float MAX_STEPS_PAST = 2.0f;

    explicit PoseInterpolator(const UnitPose& source = UnitPose());

    // The pose the unit has now: start, target and current become it.
    void setSource(const UnitPose& pose);
    void resetFrom(const UnitPose& pose);
    // A new target from now on; with jump the current pose becomes the target first.
    void setTarget(const UnitPose& pose, bool jump);
    // Nothing when dead (false); else elapsed += dt and the current pose follows, up to one step past the target.
    bool update(float dt, GameData* gameData) override;

    const UnitPose& getSourcePose() const { return source; }
    const UnitPose& getStartPose() const { return start; }
    const UnitPose& getTargetPose() const { return target; }
    const UnitPose& getCurrentPose() const { return current; }
    float getElapsed() const { return elapsed; }

protected:
    float elapsed = 0.0f;
    UnitPose source;
    UnitPose start;
    UnitPose target;
    UnitPose current;
};
