/*
 * Keeps weapon-event listeners in the order they joined and passes each event to them one after
 * the other.
 */
#include "ships/WeaponEventSource.h"

#include <algorithm>

#include "ships/WeaponEventListener.h"

void WeaponEventSource::addListener(WeaponEventListener* listener)
{
    // Null is dropped here because notify calls through each pointer unchecked. A listener added
    // twice is called twice, and removeListener takes out both entries.
    if (listener)
        listeners.push_back(listener);
}

void WeaponEventSource::removeListener(WeaponEventListener* listener)
{
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

void WeaponEventSource::clearListeners() { listeners.clear(); }

void WeaponEventSource::notify(const WeaponEvent& event, int32_t kind) const
{
    // A snapshot: a handler may join or leave the list.
    const std::vector<WeaponEventListener*> current = listeners;
    // A listener removed by an earlier handler is still called in this round, so it must stay
    // alive until notify returns.
    for (WeaponEventListener* listener : current) {
        listener->onWeaponEvent(event, kind);
        switch (kind) {
        case EVENT_FIRED:
            listener->onWeaponFired(event);
            break;
        case EVENT_STOPPED:
            listener->onWeaponStopped(event);
            break;
        case EVENT_CHARGING:
            listener->onWeaponCharging(event);
            break;
        default:
            break;
        }
    }
}
