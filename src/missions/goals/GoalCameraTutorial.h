#pragma once
// Waits until the player has moved the camera in one way (rotate, zoom, other). Every
// camera message on the chosen channel restarts its timer; the message goes on to others.
// Built by the goal factory; owned by its flow fragment.
#include <memory>
#include <string>

#include "core/CameraListener.h"
#include "core/HighResTimer.h"
#include "core/MessageDispatcher.h"
#include "missions/LabelParameters.h"
#include "missions/ScopedGoal.h"

class GoalCameraTutorial : public ScopedGoal, public CameraListener {
public:
    explicit GoalCameraTutorial(const std::string& id);
    ~GoalCameraTutorial() override;

    // Builds the goal from a label's type value and parameters; none after an unknown key.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    // Listens to the current view's camera from here on (a restored goal does not).
    void start() override;
    void stop() override;
    // More than 500 ms since the last camera message of the chosen kind.
    bool check() override;
    // A camera message on the chosen channel starts a new timer; it is never consumed.
    bool handleMessage(GameMessage& message) override;
    // "rotate" 5, "zoom" 3, any other type 4 (without the key the channel stays 2).
    static int32_t cameraChannelForType(const std::string& type);

    int32_t cameraChannel = 2;
    std::unique_ptr<HighResTimer> timer;

private:
    MessageDispatcher* listeningTo = nullptr;
};
