/*
 * Keeps one replaceable callback and asks it on each call; an empty slot answers false.
 */
#include "gamedata/MissionQuery.h"

namespace {
std::function<bool()>& slot()
{
    static std::function<bool()> query;
    return query;
}
} // namespace

void MissionQuery::install(std::function<bool()> query) { slot() = std::move(query); }

bool MissionQuery::isMissionActive() { return slot() && slot()(); }
