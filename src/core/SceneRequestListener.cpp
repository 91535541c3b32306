#include "core/SceneRequestListener.h"

#include "core/ValueMessage.h"

bool SceneRequestListener::handleMessage(GameMessage& message)
{
    switch (message.channel) {
    case 0:
        // Only the scene-change form carries the view; anything else on channel 0 is not ours.
        if (auto* change = dynamic_cast<ValueMessage*>(&message))
            onSceneChange(*change);
        break;
    case 1:
        prepareMatchScreens(message);
        break;
    case 3:
        onSceneRequestThree(message);
        break;
    default:
        break;
    }
    return false;
}
