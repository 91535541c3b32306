/*
 * Holds the process-wide pointer to the installed spawn services; it is null until one is
 * installed.
 */
#include "ships/FleetSpawnServices.h"

namespace {
FleetSpawnServices*& servicesSlot()
{
    static FleetSpawnServices* slot = nullptr;
    return slot;
}
}  // namespace

void FleetSpawnServices::install(FleetSpawnServices* services) { servicesSlot() = services; }

FleetSpawnServices* FleetSpawnServices::get() { return servicesSlot(); }
