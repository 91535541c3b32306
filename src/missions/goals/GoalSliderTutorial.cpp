#include "missions/goals/GoalSliderTutorial.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalSliderTutorial>> kKeys = {
    {"overlayID", [](GoalSliderTutorial& g, const std::string& v) {
        g.overlayID = v;
    }},
    {"sliderID", [](GoalSliderTutorial& g, const std::string& v) {
        g.sliderID = v;
    }},
};

} // namespace

GoalSliderTutorial::GoalSliderTutorial(const std::string& id) : ScopedGoal(id) {}

GoalSliderTutorial::~GoalSliderTutorial() = default;

Goal* GoalSliderTutorial::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalSliderTutorial>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: SliderTutorial unknown parameter: "))
        return nullptr;
    return goal.release();
}

bool GoalSliderTutorial::check()
{
    return completed;
}

void GoalSliderTutorial::onWatchedAction()
{
    completed = true;
    secondFlag = true;
    finish();
}
