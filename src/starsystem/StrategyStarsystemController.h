#pragma once
// The controller of the star-system and battle views in play, registered for both scene types at start-up.
// Here it is its base's camera, keys and focus; the mouse wheel and free moves reach the camera control too.
// Owned by the application.
#include "starsystem/DebugStarsystem.h"

class StrategyStarsystemController : public DebugStarsystem {
public:
    explicit StrategyStarsystemController(MessageReceiver* application);

    bool onMouseMoved(GameMessage& event) override;
};
