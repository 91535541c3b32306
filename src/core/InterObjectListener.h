#pragma once
// Receives the events about the objects of a star system (new bullets, beams, wrecks and the like): every
// message first reaches the general hook, then the handler of its channel (0 to 9). A broadcast always goes
// on past it. Implemented by the star-system scene, the battle effect manager and mission goals.
#include "core/MessageReceiver.h"

class InterObjectListener : public MessageReceiver {
public:
    InterObjectListener();
    ~InterObjectListener() override;

    bool handleMessage(GameMessage& message) override;

    virtual void onObjectEvent(GameMessage& message);
    virtual void objectChannel0(GameMessage& message);
    virtual void objectChannel1(GameMessage& message);
    virtual void objectChannel2(GameMessage& message);
    virtual void objectChannel3(GameMessage& message);
    virtual void objectChannel4(GameMessage& message);
    virtual void objectChannel8(GameMessage& message);
    virtual void objectChannel7(GameMessage& message);
    virtual void objectChannel5(GameMessage& message);
    virtual void objectChannel6(GameMessage& message);
    virtual void objectChannel9(GameMessage& message);
};
