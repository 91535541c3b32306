#pragma once
// What the server's own copy of the game data tells the server: units that appear (with the
// visibility map of their star system first) and units that vanish. Installed and owned by the server;
// a copy without one notifies nobody and calls itself "Client" in its log lines.
#include <cstdint>
#include <map>

class SpaceUnit;

class GameDataObserver {
public:
    virtual ~GameDataObserver() = default;
    virtual void onUnitVisibility(const std::map<int32_t, SpaceUnit*>& unitsInStarsystem) = 0;
    virtual void onSpaceUnitAdded(SpaceUnit* unit) = 0;
    virtual void onSpaceUnitRemoved(int32_t id, bool destroyed) = 0;
};
