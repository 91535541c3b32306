#include "starsystem/StrategyStarsystemController.h"

#include "scene/CameraControl.h"

StrategyStarsystemController::StrategyStarsystemController(MessageReceiver* application) : DebugStarsystem(application)
{
}

bool StrategyStarsystemController::onMouseMoved(GameMessage& event)
{
    // The camera control goes before the view's own picking.
    return isActive() && getCameraControl() && getCameraControl()->onMouseMoved(event);
}
