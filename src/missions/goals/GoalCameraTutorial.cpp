/*
 * Detects that the player has used the camera and then let it rest. start joins the current camera
 * dispatcher, handleMessage starts a timer on a matching message, and check looks at that timer's
 * age. Until the first match there is no timer, so an untouched camera does not fulfil the goal.
 */
#include "missions/goals/GoalCameraTutorial.h"

#include <memory>

#include "core/MessageDispatcher.h"
#include "missions/MissionHost.h"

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

void GoalCameraTutorial::start()
{
    ScopedGoal::start();
    MissionHost* host = MissionHost::get();
    MessageDispatcher* camera = host ? host->getCameraDispatcher() : nullptr;
    if (camera && !camera->hasReceiver(this)) {
        camera->addReceiver(this, false);
        listeningTo = camera;
    }
}

void GoalCameraTutorial::stop()
{
    // The view may have changed since start: the listener leaves the dispatcher it joined.
    MissionHost* host = MissionHost::get();
    // The stored pointer is used only while it is still the host's current dispatcher; after a
    // view change it may point to something gone, so it is just dropped.
    if (listeningTo && host && host->getCameraDispatcher() == listeningTo)
        listeningTo->removeReceiver(this);
    listeningTo = nullptr;
    timer.reset();
}

bool GoalCameraTutorial::check()
{
    // Microseconds become milliseconds: 500000 is not yet enough, 500001 is.
    return timer && timer->getElapsedMicroseconds() * 0.001 > 500.0;
}

bool GoalCameraTutorial::handleMessage(GameMessage& message)
{
    // The new timer discards the time gathered so far, so steady movement holds the goal back:
    // with messages at 0 and 400 ms, check succeeds after 900 ms.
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
