#pragma once
// Listens to the speech manager's events: handle calls onStopped (channel 0), onStarted (1), onFinished (2)
// or onDropped (3). The interface's operations do nothing; a listener matches events by their ids and texts.
#include "core/MessageReceiver.h"

class SpeechEventMessage;

class SpeechEventReceiver : public MessageReceiver {
public:
    bool handleMessage(GameMessage& message) override;

    virtual void onStopped(SpeechEventMessage&) {}
    virtual void onDropped(SpeechEventMessage&) {}
    virtual void onFinished(SpeechEventMessage&) {}
    virtual void onStarted(SpeechEventMessage&) {}
};
