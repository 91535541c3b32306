#pragma once
// The direct base of every concrete goal type: the faction a goal is about (-1: the local player's) and
// the star systems it is scoped to, by id and by alias, which validate checks against the game data.
#include <string>
#include <vector>

#include "missions/Goal.h"

class ScopedGoal : public Goal {
public:
    explicit ScopedGoal(const std::string& id);
    ~ScopedGoal() override;

    // Logs every unknown star-system alias and id, not only the first.
    bool validate(GameData* gameData) override;

    int32_t factionID = -1;
    std::vector<int32_t> starsystemIDs;
    std::vector<std::wstring> starsystemAliases;
};
