#pragma once
// The mission being played, reduced to what the server reads until mission graphs load: its id ("null" for
// a free game), the phase the server enters after init_finish and the battle fight times handed to each new
// battle. Owned by the mission manager.
#include <string>

class Mission {
public:
    static constexpr int DEFAULT_INIT_PHASE = 8;  // strategy_pre_refresh

    Mission() = default;
    virtual ~Mission() = default;
    Mission(const Mission&) = delete;
    Mission& operator=(const Mission&) = delete;

    // Runs the mission's start (a stand-in until the mission instructions land).
    virtual void start() {}

    std::string id = "null";
    int initPhase = DEFAULT_INIT_PHASE;
    float battleFightTimeMin = 0.0f;
    float battleFightTimeMax = -1.0f;
    bool started = false;
    // The race a campaign scenario is played as ("human", "xor", "arthrox"); empty for none.
    std::string raceName;
    // Whether the player may pause the game while the mission runs.
    bool allowPause = true;
};
