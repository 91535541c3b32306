#pragma once
// The burst of secondary explosions on a dying ship: medium explosions on its engines and heavy ones on its
// reactors, drawn at random over the destruction time and started into the ship visual's effect holder as
// their times pass. Made and owned by the ship visual when its ship dies with a destruction time above 0;
// deleted once its time is used up.
#include <cstddef>
#include <map>
#include <memory>

#include "gamedata/Killable.h"
#include "scene/EffectSpawn.h"
#include "scene/ToggleableEffect.h"

class EffectHolder;
class SpaceUnit;

class DestructionSequence : public Killable, public ToggleableEffect {
public:
    static constexpr int32_t ENGINE_TYPE = 2;
    static constexpr int32_t REACTOR_TYPE = 3;
    static constexpr int32_t EXPLOSION_MEDIUM = 5;
    static constexpr int32_t EXPLOSION_HEAVY = 6;
    // A broken or huge destruction time must not schedule without bound.
    static constexpr size_t MAX_ENTRIES = 512;

    using Schedule = std::multimap<float, std::unique_ptr<EffectSpawn>>;

    // Dead at once for a unit without engines and reactors, without a unit or holder, or for a duration that
    // is not a positive finite number (logged). Each explosion is sized by the factor (the hull's size).
    DestructionSequence(SpaceUnit* unit, float duration, EffectHolder* holder, float sizeFactor = 1.0f);
    ~DestructionSequence() override;

    // The entries whose time has passed start (one per time); false once the time is used up.
    bool update(float dt, GameData* gameData) override;

    const Schedule& getSchedule() const { return schedule; }
    float getDuration() const { return duration; }
    float getRemaining() const { return remaining; }
    float getLastFiredTime() const { return lastFired; }

private:
    float duration;
    float remaining;
    float lastFired = 0.0f;
    EffectHolder* holder;
    Schedule schedule;
    Schedule::iterator next;
};
