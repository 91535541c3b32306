#pragma once
// The receiver through which scene changes (channel 0) and match-screen requests (channel 1) reach the
// application; channel 3 has a handler that does nothing by default; other channels are ignored.
#include "core/MessageReceiver.h"

class ValueMessage;

class SceneRequestListener : public MessageReceiver {
public:
    bool handleMessage(GameMessage& message) override;

protected:
    virtual void onSceneChange(const ValueMessage& message) = 0;
    virtual void prepareMatchScreens(const GameMessage& message) = 0;
    virtual void onSceneRequestThree(const GameMessage&) {}
};
