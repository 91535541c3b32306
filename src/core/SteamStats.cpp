/*
 * Keeps the registered pointer in a function-local static; registering replaces the previous one
 * without deleting it.
 */
#include "core/SteamStats.h"

namespace {
SteamStats*& slot()
{
    static SteamStats* stats = nullptr;
    return stats;
}
} // namespace

SteamStats* SteamStats::getRegistered()
{
    return slot();
}

void SteamStats::registerInstance(SteamStats* stats)
{
    slot() = stats;
}
