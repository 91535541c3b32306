#pragma once
// Waits until units come within a radius of a target unit, optionally for a duration.
// The radius is kept squared.
// Built by the goal factory; owned by its flow fragment.
#include <string>
#include <vector>

#include "missions/LabelParameters.h"
#include "core/HighResTimer.h"
#include "missions/ScopedGoal.h"

class GoalMoveUnitsNearUnit : public ScopedGoal {
public:
    explicit GoalMoveUnitsNearUnit(const std::string& id);
    ~GoalMoveUnitsNearUnit() override;

    // Builds the goal from a label's type value and parameters; none after an unknown key.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    bool check() override;
    void activate() override;
    void stop() override;
    bool validate(GameData* gameData) override;
    // The countdown's text: whole seconds left as "mm:ss".
    static std::string countdownText(float seconds);


    std::vector<int32_t> unitIDs;
    std::vector<std::wstring> unitAliases;
    int32_t targetID = -1;
    std::wstring targetAlias;
    float radiusSquared = 100.0f;
    float duration = -1.0f;
    // The countdown's millisecond clock, restarted at every check.
    HighResTimer timer;
    bool panelShown = false;

private:
    void writeLabel() const;
};
