#pragma once
// Receives mouse messages: the filter hook first, then the handler of the event's channel (1 moved,
// 2 pressed, 3 released, 4 dragged, 5 double click). Answers with the handler's result, so a control that
// consumes the event ends the broadcast. Implemented by GUI elements, screens and scene controllers.
#include "core/MessageReceiver.h"

class MouseEventListener : public MessageReceiver {
public:
    MouseEventListener();
    ~MouseEventListener() override;

    bool handleMessage(GameMessage& message) override;

    virtual bool mouseDown(GameMessage& message);         // channel 2
    virtual bool mouseUp(GameMessage& message);           // channel 3
    virtual bool mouseDoubleClick(GameMessage& message);  // channel 5
    virtual bool mouseMove(GameMessage& message);         // channel 1
    virtual bool mouseDrag(GameMessage& message);         // channel 4
    virtual bool filterMouseEvent(GameMessage& message);  // every message, first; true consumes it
};
