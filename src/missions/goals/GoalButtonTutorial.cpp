#include "missions/goals/GoalButtonTutorial.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalButtonTutorial>> kKeys = {
    {"overlayID", [](GoalButtonTutorial& g, const std::string& v) {
        g.overlayID = v;
    }},
    {"buttonID", [](GoalButtonTutorial& g, const std::string& v) {
        g.buttonID = v;
    }},
};

} // namespace

GoalButtonTutorial::GoalButtonTutorial(const std::string& id) : ScopedGoal(id) {}

GoalButtonTutorial::~GoalButtonTutorial() = default;

Goal* GoalButtonTutorial::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalButtonTutorial>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: ButtonTutorial unknown parameter: "))
        return nullptr;
    return goal.release();
}

bool GoalButtonTutorial::check()
{
    return completed;
}

void GoalButtonTutorial::onWatchedAction()
{
    completed = true;
    secondFlag = true;
    finish();
}
