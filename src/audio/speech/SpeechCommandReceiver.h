#pragma once
// The receiving side of speech requests: handle picks the command operation by the message's channel
// (0-7, any other ignored). The interface's own operations do nothing; the speech manager implements them.
#include "core/MessageReceiver.h"

class SpeechMessage;

class SpeechCommandReceiver : public MessageReceiver {
public:
    bool handleMessage(GameMessage& message) override;

    virtual void queueKind3(SpeechMessage&) {}
    virtual void queueKind2(SpeechMessage&) {}
    virtual void queueKind1(SpeechMessage&) {}
    virtual void queueKind4(SpeechMessage&) {}
    virtual void moveObject(SpeechMessage&) {}
    virtual void stopObject(SpeechMessage&) {}
    virtual void stopAll(SpeechMessage&) {}
    virtual void interruptAndQueue(SpeechMessage&) {}
};
