#pragma once
// The one fleet spawn manager: its list of spawn entries is cleared when the application returns to the
// main menu; the application runs its spawner step every frame.
#include "core/LazySingleton.h"
#include "ships/FleetSpawning.h"

class FleetSpawnManager : public FleetSpawning, public LazySingleton<FleetSpawnManager> {
public:
    virtual void clear() {}
};
