#pragma once
// The receiving side of weapon events: every event first reaches onWeaponEvent, then the handler of its
// kind (0 fired, 1 stopped, 2 charging). Each operation does nothing here; the ship unit and the battle
// physics extend it. Listeners are never owned by the sources they join.
#include <cstdint>

struct WeaponEvent;

class WeaponEventListener {
public:
    WeaponEventListener() = default;
    virtual ~WeaponEventListener() = default;

    virtual void onWeaponEvent(const WeaponEvent& event, int32_t kind);
    virtual void onWeaponFired(const WeaponEvent& event);
    virtual void onWeaponStopped(const WeaponEvent& event);
    virtual void onWeaponCharging(const WeaponEvent& event);
};
