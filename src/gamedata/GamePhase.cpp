/*
 * Translates phase numbers to names and back through one table whose index is the phase number.
 */
#include "gamedata/GamePhase.h"

namespace {

// The order must follow the GamePhase enum: index 9 is "strategy_main", PHASE_STRATEGY_MAIN. A
// name inserted in the middle shifts all later ones.
const char* const kPhaseNames[] = {
    "unknown/unset",       "pregame_lobby",        "pregame_techchooser", "pregame_resume_game",
    "init_server",         "init_gamedata",        "init_finish",         "strategy_pre_update",
    "strategy_pre_refresh", "strategy_main",       "strategy_post",       "battle_pre",
    "battle_main",         "battle_post",          "update",              "end",
};
const int kPhaseCount = static_cast<int>(sizeof(kPhaseNames) / sizeof(kPhaseNames[0]));

} // namespace

std::string gamePhaseName(int phase)
{
    if (phase < 0 || phase >= kPhaseCount)
        return "invalid value";
    return kPhaseNames[phase];
}

// Comparison is exact, including case.
int parseGamePhase(const std::string& name)
{
    // "unknown/unset" itself is not looked for: it and every other text give 0.
    for (int phase = PHASE_PREGAME_LOBBY; phase < kPhaseCount; ++phase)
        if (name == kPhaseNames[phase])
            return phase;
    return PHASE_UNKNOWN;
}
