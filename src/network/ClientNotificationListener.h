#pragma once
// The per-client notification listener of a participant: a hook that sees every notification with its kind,
// then one typed handler per kind (0 to 3). All empty; no event of the game travels through this pair yet.
class GameMessage;

class ClientNotificationListener {
public:
    ClientNotificationListener() = default;
    virtual ~ClientNotificationListener() = default;
    ClientNotificationListener(const ClientNotificationListener&) = delete;
    ClientNotificationListener& operator=(const ClientNotificationListener&) = delete;

    virtual void onClientNotification0(GameMessage& message);
    virtual void onClientNotification1(GameMessage& message);
    virtual void onClientNotification2(GameMessage& message);
    virtual void onClientNotification3(GameMessage& message);
    virtual void onClientNotificationHook(GameMessage& message, int kind);
};
