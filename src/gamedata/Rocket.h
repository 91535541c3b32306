#pragma once
// A guided missile of a battle (unit kind 7): it turns towards its target each frame until the target is
// gone or its flight time is used up, then it is dead and its battle removes it. Owned by the game data
// that holds it; the battle, weapon and template only refer to each other.
#include <cstdint>

#include "gamedata/RocketLaunchData.h"
#include "gamedata/SpaceUnit.h"

class BattleRecord;
class ComponentDefinition;

class Rocket : public SpaceUnit {
public:
    // Before reading.
    Rocket();
    // A rocket of the battle, which runs in the given star system; its flight time is the weapon's range over
    // its velocity, 0 (logged) for a weapon without a positive velocity.
    Rocket(const RocketLaunchData& launch, BattleRecord* battle, int32_t battleStarsystemID);

    std::wstring getDisplayName() const override;
    using SpaceUnit::update;
    // One frame of flight: steer towards the target found in the game data, move, count the time down.
    void update(const GameData* gameData, float dt);
    // The match's step of every unit: the same flight, on the server and the client alike.
    void update(GameData* gameData, float dt, bool authoritative) override;

    BattleRecord* battle = nullptr;
    const ComponentDefinition* weapon = nullptr;
    const void* rocketTemplate = nullptr;
    int32_t shooterID = -1;
    int32_t targetID = -1;
    int32_t launchValue = 0;
    float flightTime = 0.0f;
};
