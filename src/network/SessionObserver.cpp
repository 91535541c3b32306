/*
 * Empty default handlers, so an observer overrides just the events it needs.
 */
#include "network/SessionObserver.h"

void SessionObserver::onSessionEvent(GameStartParameters&) {}

void SessionObserver::onBattlePaused(GameStartParameters&) {}

void SessionObserver::onBattleResumed(GameStartParameters&) {}
