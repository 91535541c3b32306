/*
 * Ignores all four notifications, so a derived listener overrides only those it needs.
 */
#include "gamedata/SubscriptionListener.h"

void SubscriptionListener::onNotification0(GameMessage&) {}

void SubscriptionListener::onNotification1(GameMessage&) {}

void SubscriptionListener::onNotification2(GameMessage&) {}

void SubscriptionListener::onNotification3(GameMessage&) {}
