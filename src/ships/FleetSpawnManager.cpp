#include "ships/FleetSpawnManager.h"

#include <tinyxml.h>

#include "gamedata/FleetSpawnObject.h"
#include "gamedata/GameData.h"

void FleetSpawnManager::registerSpawnObject(FleetSpawnObject* spawnObject)
{
    if (!spawnObject)
        return;
    ActiveEntry entry;
    entry.spawnObject = spawnObject;
    active[spawnObject->id] = entry;
}

void FleetSpawnManager::removeSpawnObject(const FleetSpawnObject* spawnObject)
{
    if (spawnObject)
        active.erase(spawnObject->id);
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
        int id = 0;
        int cur = 0;
        child->QueryIntAttribute("ID", &id);
        child->QueryIntAttribute("cur", &cur);
        FleetSpawnObject* spawnObject = gameData ? gameData->findFleetSpawnObjectById(id) : nullptr;
        if (!spawnObject)
            continue;
        ActiveEntry entry;
        entry.cur = cur;
        entry.elapsed = static_cast<float>(cur);
        entry.spawnObject = spawnObject;
        active[id] = entry;
    }
}
