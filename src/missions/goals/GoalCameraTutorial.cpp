#include "missions/goals/GoalCameraTutorial.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalCameraTutorial>> kKeys = {
    {"type", [](GoalCameraTutorial& g, const std::string& v) {
        g.cameraChannel = GoalCameraTutorial::cameraChannelForType(v);
    }},
};

} // namespace

GoalCameraTutorial::GoalCameraTutorial(const std::string& id) : ScopedGoal(id) {}

GoalCameraTutorial::~GoalCameraTutorial() = default;

Goal* GoalCameraTutorial::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalCameraTutorial>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: CameraTutorial unknown parameter: "))
        return nullptr;
    return goal.release();
}

// The run-time test lands with this type's own rules; until then the goal is never fulfilled.
bool GoalCameraTutorial::check()
{
    return false;
}

bool GoalCameraTutorial::handleMessage(GameMessage& message)
{
    if (message.typeId == MSG_CAMERA && message.channel == cameraChannel)
        timer = std::make_unique<HighResTimer>(true);
    return false;
}

int32_t GoalCameraTutorial::cameraChannelForType(const std::string& type)
{
    if (type == "rotate")
        return 5;
    if (type == "zoom")
        return 3;
    return 4;
}
