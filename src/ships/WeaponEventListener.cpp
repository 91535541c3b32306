/*
 * Gives each weapon-event handler an empty body, so a listener overrides only those it needs.
 */
#include "ships/WeaponEventListener.h"

void WeaponEventListener::onWeaponEvent(const WeaponEvent&, int32_t) {}
void WeaponEventListener::onWeaponFired(const WeaponEvent&) {}
void WeaponEventListener::onWeaponStopped(const WeaponEvent&) {}
void WeaponEventListener::onWeaponCharging(const WeaponEvent&) {}
