#pragma once
// Waits until planets reach a defence value. Its star systems and planets are sets of its
// own, one value per key; the scope stays empty.
// Built by the goal factory; owned by its flow fragment.
#include <set>
#include <string>

#include "missions/LabelParameters.h"
#include "missions/ScopedGoal.h"

class GoalPlanetDefence : public ScopedGoal {
public:
    explicit GoalPlanetDefence(const std::string& id);
    ~GoalPlanetDefence() override;

    // Builds the goal from a label's type value and parameters; none after an unknown key.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    // Adds the local faction's planets of the goal's star systems to its planets.
    void activate() override;
    bool check() override;

    std::set<int32_t> starsystemIDSet;
    std::set<std::wstring> starsystemAliasSet;
    std::set<int32_t> planetIDs;
    std::set<std::wstring> planetAliases;
    int32_t minDefence = 0;
};
