/*
 * Holds the pointer to the installed server services.
 */
#include "missions/MissionServerServices.h"

namespace {
MissionServerServices*& servicesSlot()
{
    static MissionServerServices* slot = nullptr;
    return slot;
}
} // namespace

MissionServerServices::~MissionServerServices()
{
    // Only the installed object empties the slot; destroying an older one leaves its successor in
    // place.
    if (servicesSlot() == this)
        servicesSlot() = nullptr;
}

MissionServerServices* MissionServerServices::get() { return servicesSlot(); }

void MissionServerServices::install(MissionServerServices* services) { servicesSlot() = services; }
