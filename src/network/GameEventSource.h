#pragma once
// The dispatcher that carries lobby events (type 210 on channels 0 to 2). The server interface and every
// participant own one as their lobby source.
#include "core/MessageDispatcher.h"

class GameEventSource : public MessageDispatcher {
public:
    GameEventSource();
    ~GameEventSource() override;
};
