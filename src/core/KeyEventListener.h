#pragma once
// Receives key messages: the filter hook first, then keyDown, keyUp or keyStroke by channel (1, 2, 3).
// Unlike the other listeners it answers with the handler's result, so a control that consumes a key
// ends the broadcast. Implemented by the GUI, screens and scene controllers.
#include "core/MessageReceiver.h"

class KeyEventListener : public MessageReceiver {
public:
    KeyEventListener();
    ~KeyEventListener() override;

    bool handleMessage(GameMessage& message) override;

    virtual bool keyDown(GameMessage& message);         // channel 1
    virtual bool keyUp(GameMessage& message);           // channel 2
    virtual bool keyStroke(GameMessage& message);       // channel 3
    virtual bool filterKeyEvent(GameMessage& message);  // every message, first; true consumes it
};
