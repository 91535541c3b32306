/*
 * Hands out rising ids from one shared counter. Ids met elsewhere can only push it up, so new ids
 * stay above them until a reset.
 */
#include "gamedata/SpaceUnitIDManager.h"

#include <string>

#include "core/Logging.h"

int32_t SpaceUnitIDManager::lastUsedID = SpaceUnitIDManager::INITIAL_LAST_USED_ID;

int32_t SpaceUnitIDManager::nextID()
{
    // Increments before returning, so the counter always equals the id last given.
    return ++lastUsedID;
}

void SpaceUnitIDManager::setLastUsedID(int32_t id)
{
    if (id <= lastUsedID)
        return;
    lastUsedID = id;
    writeLog("Space Unit ID Manager: Setting last used ID to " + std::to_string(id), "log.txt");
}

void SpaceUnitIDManager::raiseLastUsedID(int32_t id)
{
    if (id > lastUsedID)
        lastUsedID = id;
}

int32_t SpaceUnitIDManager::getLastUsedID()
{
    return lastUsedID;
}

void SpaceUnitIDManager::reset()
{
    lastUsedID = INITIAL_LAST_USED_ID;
}
