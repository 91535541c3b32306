#pragma once
// The phases a match runs through, from the lobby to the end, with the names the logs and the mission
// scenarios use. Stateless.
#include <string>

enum GamePhase : int {
    PHASE_UNKNOWN = 0,
    PHASE_PREGAME_LOBBY = 1,
    PHASE_PREGAME_TECHCHOOSER = 2,
    PHASE_PREGAME_RESUME_GAME = 3,
    PHASE_INIT_SERVER = 4,
    PHASE_INIT_GAMEDATA = 5,
    PHASE_INIT_FINISH = 6,
    PHASE_STRATEGY_PRE_UPDATE = 7,
    PHASE_STRATEGY_PRE_REFRESH = 8,
    PHASE_STRATEGY_MAIN = 9,
    PHASE_STRATEGY_POST = 10,
    PHASE_BATTLE_PRE = 11,
    PHASE_BATTLE_MAIN = 12,
    PHASE_BATTLE_POST = 13,
    PHASE_UPDATE = 14,
    PHASE_END = 15
};

// "unknown/unset" for 0 ... "end" for 15; "invalid value" for anything else.
std::string gamePhaseName(int phase);
// The phase whose name equals the text exactly, for "pregame_lobby" to "end"; 0 for any other text.
int parseGamePhase(const std::string& name);
