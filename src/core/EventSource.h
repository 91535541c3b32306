#pragma once
// A dispatcher with nothing of its own: the base of the many classes that only send events.
// Owned by the class that sends through it.
#include "core/MessageDispatcher.h"

class EventSource : public MessageDispatcher {
public:
    EventSource();
    ~EventSource() override;
};
