/*
 * Gives each notification handler an empty body, so a derived listener overrides just the kinds it
 * wants to react to.
 */
#include "network/ClientNotificationListener.h"

void ClientNotificationListener::onClientNotification0(GameMessage&) {}

void ClientNotificationListener::onClientNotification1(GameMessage&) {}

void ClientNotificationListener::onClientNotification2(GameMessage&) {}

void ClientNotificationListener::onClientNotification3(GameMessage&) {}

void ClientNotificationListener::onClientNotificationHook(GameMessage&, int) {}
