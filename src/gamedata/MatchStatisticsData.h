#pragma once
// The per-match statistics record, reduced to what the game data gives it: the match and the flag
// (true for a copy built empty before a savegame is read). Owned by the game data.
class GameData;

class MatchStatisticsData {
public:
    MatchStatisticsData(GameData* gameData, bool flag) : gameData(gameData), flag(flag) {}

    GameData* gameData;
    bool flag;
};
