#pragma once
// An ordered list of weapon-event listeners and the notification that walks it: the base of every
// component instance and of the ship unit. The listeners are not owned.
#include <cstdint>
#include <vector>

class WeaponEventListener;
struct WeaponEvent;

class WeaponEventSource {
public:
    static constexpr int32_t EVENT_FIRED = 0;
    static constexpr int32_t EVENT_STOPPED = 1;
    static constexpr int32_t EVENT_CHARGING = 2;

    WeaponEventSource() = default;
    virtual ~WeaponEventSource() = default;

    void addListener(WeaponEventListener* listener);
    void removeListener(WeaponEventListener* listener);
    virtual void clearListeners();
    // For each listener in order: onWeaponEvent, then the handler of the kind (none for other kinds).
    void notify(const WeaponEvent& event, int32_t kind) const;
    const std::vector<WeaponEventListener*>& getListeners() const { return listeners; }

private:
    std::vector<WeaponEventListener*> listeners;
};
