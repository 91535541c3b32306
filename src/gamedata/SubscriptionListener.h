#pragma once
// A listener of the channel-subscription tables: four notifications, one per delivery kind (0 to 3), each
// empty here. The participants and the server carry one as their leave-game listener; the game client acts
// on the fourth (the quit request). Owned by whoever embeds it; the tables only refer to it.
class GameMessage;

class SubscriptionListener {
public:
    SubscriptionListener() = default;
    virtual ~SubscriptionListener() = default;
    SubscriptionListener(const SubscriptionListener&) = delete;
    SubscriptionListener& operator=(const SubscriptionListener&) = delete;

    virtual void onNotification0(GameMessage& message);
    virtual void onNotification1(GameMessage& message);
    virtual void onNotification2(GameMessage& message);
    virtual void onNotification3(GameMessage& message);
};
