#pragma once
// Receives chat lines whatever their channel: first the routing handler, then the display handler.
// Implemented by the session players, the server and the lobby; a broadcast always goes on past it.
#include "core/MessageReceiver.h"
#include "core/TextMessage.h"

class ChatListener : public MessageReceiver {
public:
    ChatListener();
    ~ChatListener() override;

    bool handleMessage(GameMessage& message) override;

    virtual bool ChatListenerShow(TextMessage& message);
    virtual bool ChatListenerRoute(TextMessage& message);
};
