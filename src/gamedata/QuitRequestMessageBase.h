#pragma once
// The common part of the in-game quit request (type 207): ids and channel -1, no payload of its own.
// The message with its payload derives from it.
#include "core/GameMessage.h"

class QuitRequestMessageBase : public GameMessage {
public:
    QuitRequestMessageBase() : GameMessage(MSG_QUIT_REQUEST) {}
    // 0 quit the program, 1 start the pending mission; the message with its payload carries the mode.
    virtual int32_t getMode() const { return 0; }
};
