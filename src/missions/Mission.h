#pragma once
// The mission being played: its flow of steps, its id ("null" for a free game), the phase the server enters
// after init_finish and the battle fight times handed to each new battle. Owned by the mission manager.
#include <string>

#include "missions/MissionFlow.h"

class Mission : public MissionFlow {
public:
    static constexpr int DEFAULT_INIT_PHASE = 8;  // strategy_pre_refresh

    Mission() : MissionFlow("null") {}
    ~Mission() override = default;

    int initPhase = DEFAULT_INIT_PHASE;
    float battleFightTimeMin = 0.0f;
    float battleFightTimeMax = -1.0f;
    bool started = false;
    // The race a campaign scenario is played as ("human", "xor", "arthrox"); empty for none.
    std::string raceName;
    // Whether the player may pause the game while the mission runs.
    bool allowPause = true;
};
