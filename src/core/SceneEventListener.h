#pragma once
// Receives scene events (selection, hover, focus and the like) and picks the handler by channel 0 to 13.
// Implemented by scene controllers and space-unit visuals, which may add handlers of their own after
// these; a broadcast always goes on past it.
#include "core/MessageReceiver.h"

class SceneEventListener : public MessageReceiver {
public:
    SceneEventListener();
    ~SceneEventListener() override;

    bool handleMessage(GameMessage& message) override;

    virtual bool sceneEventChannel0(GameMessage& message);
    virtual bool sceneEventChannel1(GameMessage& message);
    virtual bool sceneEventChannel5(GameMessage& message);
    virtual bool sceneEventChannel6(GameMessage& message);
    virtual bool sceneEventChannel9(GameMessage& message);
    virtual bool sceneEventChannel2(GameMessage& message);
    virtual bool sceneEventChannel4(GameMessage& message);
    virtual bool sceneEventChannel3(GameMessage& message);
    virtual bool sceneEventChannel10(GameMessage& message);
    virtual bool sceneEventChannel11(GameMessage& message);
    virtual bool sceneEventUnrouted(GameMessage& message);  // reached by no channel
    virtual bool sceneEventChannel12(GameMessage& message);
    virtual bool sceneEventChannel8(GameMessage& message);
    virtual bool sceneEventChannel7(GameMessage& message);
    virtual bool sceneEventChannel13(GameMessage& message);
};
