#include "core/ChatListener.h"

ChatListener::ChatListener() = default;

ChatListener::~ChatListener() = default;

bool ChatListener::handleMessage(GameMessage& message) {
    auto* text = dynamic_cast<TextMessage*>(&message);
    if (!text) {
        return false;
    }
    // Routing first, so a line is on its way to the others before it shows here.
    ChatListenerRoute(*text);
    ChatListenerShow(*text);
    return false;
}

bool ChatListener::ChatListenerShow(TextMessage&) { return false; }
bool ChatListener::ChatListenerRoute(TextMessage&) { return false; }
