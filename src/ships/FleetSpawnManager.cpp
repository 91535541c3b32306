/*
 * Keeps a table of active spawn points by id and decides each frame which of them are due,
 * counting either rounds or frame time; the spawning itself is inherited. For a round point the
 * integer counter holds the round of the last spawn, for a time point the whole part of the
 * elapsed time, and this counter is all the savegame keeps of an entry besides its id.
 */
#include "ships/FleetSpawnManager.h"

#include <vector>

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/Utilities.h"
#include "gamedata/FleetSpawnObject.h"
#include "gamedata/GameData.h"
#include "ships/FleetSpawnServices.h"

int32_t FleetSpawnManager::intervalOf(const FleetSpawnObject& spawnObject)
{
    return spawnObject.spawnIntervall < 1 ? 1 : spawnObject.spawnIntervall;
}

// Reports a bad interval but leaves it unchanged; intervalOf corrects it at each use.
void FleetSpawnManager::checkInterval(const FleetSpawnObject& spawnObject)
{
    if (spawnObject.spawnIntervall < 1)
        logMission("FleetSpawnobject '" + wideToUtf8(spawnObject.alias) + "' has an invalid interval, using 1");
}

void FleetSpawnManager::registerSpawnObject(FleetSpawnObject* spawnObject)
{
    if (!spawnObject)
        return;
    checkInterval(*spawnObject);
    ActiveEntry entry;
    entry.spawnObject = spawnObject;
    active[spawnObject->id] = entry;
}

void FleetSpawnManager::removeSpawnObject(const FleetSpawnObject* spawnObject)
{
    if (spawnObject)
        active.erase(spawnObject->id);
}

void FleetSpawnManager::update(float dt)
{
    FleetSpawnServices* services = FleetSpawnServices::get();
    GameData* gameData = services ? services->getServerGameData() : nullptr;
    if (!gameData)
        return;
    // By id, since a spawn may lead to points being registered or removed.
    std::vector<int32_t> ids;
    for (const auto& entry : active)
        ids.push_back(entry.first);
    for (int32_t id : ids) {
        // Fetched anew for each id, because an earlier spawn in this loop may have erased the
        // entry.
        auto entry = active.find(id);
        // Looked up again each frame, so a point its star system has since deleted is never used.
        FleetSpawnObject* spawnObject = gameData->findFleetSpawnObjectById(id);
        if (entry == active.end() || !spawnObject)
            continue;
        entry->second.spawnObject = spawnObject;
        updateEntry(entry->second, *spawnObject, dt, gameData->round);
    }
}

void FleetSpawnManager::updateEntry(ActiveEntry& entry, FleetSpawnObject& spawnObject, float dt, int32_t round)
{
    const int32_t interval = intervalOf(spawnObject);
    if (spawnObject.spawnIntervallRounds) {
        // Widened to 64 bits so the subtraction cannot overflow. With interval 3 and counter 0, a
        // spawn comes in round 3; if the next update sees round 7, one spawn follows, not two.
        if (static_cast<int64_t>(round) - entry.cur >= interval) {
            entry.cur = round;
            spawn(&spawnObject);
        }
        return;
    }
    entry.elapsed += dt;
    // A long frame catches up: with interval 2 and 5.5 elapsed, it spawns twice and keeps 1.5, of
    // which the counter stores 1.
    while (entry.elapsed >= static_cast<float>(interval)) {
        entry.elapsed -= static_cast<float>(interval);
        spawn(&spawnObject);
    }
    entry.cur = static_cast<int32_t>(entry.elapsed);
}

void FleetSpawnManager::exchange(TiXmlElement* element, bool write, GameData* gameData)
{
    if (!element)
        return;
    if (write) {
        for (const auto& entry : active) {
            TiXmlElement* child = element->InsertEndChild(TiXmlElement("active"))->ToElement();
            child->SetAttribute("ID", entry.first);
            child->SetAttribute("cur", entry.second.cur);
        }
        return;
    }
    active.clear();
    for (TiXmlElement* child = element->FirstChildElement("active"); child;
         child = child->NextSiblingElement("active")) {
        // A missing attribute leaves its variable untouched, so it reads as 0.
        int id = 0;
        int cur = 0;
        child->QueryIntAttribute("ID", &id);
        child->QueryIntAttribute("cur", &cur);
        FleetSpawnObject* spawnObject = gameData ? gameData->findFleetSpawnObjectById(id) : nullptr;
        if (!spawnObject) {
            logMission("FleetSpawnManager: active entry of the unknown spawn object " + std::to_string(id) +
                       " is dropped");
            continue;
        }
        checkInterval(*spawnObject);
        ActiveEntry entry;
        entry.cur = cur;
        // The fraction was not saved, so a time entry loses less than one unit of progress; round
        // entries ignore this field.
        entry.elapsed = static_cast<float>(cur);
        entry.spawnObject = spawnObject;
        active[id] = entry;
    }
}
