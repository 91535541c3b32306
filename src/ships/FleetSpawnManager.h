#pragma once
// The one fleet spawn manager: its table of active spawn points, which it saves with the savegame; its list
// of spawn entries is cleared when the application returns to the main menu; the application runs its
// spawner step every frame. The spawn points belong to their star systems, never to the manager.
#include <cstdint>
#include <map>

#include "core/LazySingleton.h"
#include "core/SingletonBase.h"
#include "ships/FleetSpawning.h"

class FleetSpawnObject;
class GameData;
class TiXmlElement;

class FleetSpawnManager : public FleetSpawning, public SingletonBase, public LazySingleton<FleetSpawnManager> {
public:
    struct ActiveEntry {
        int32_t cur = 0;
        float elapsed = 0.0f;
        FleetSpawnObject* spawnObject = nullptr;
    };
    using ActiveTable = std::map<int32_t, ActiveEntry>;

    virtual void clear() { active.clear(); }

    // Enters the point under its id with counter 0, restarting an entry of the same id.
    void registerSpawnObject(FleetSpawnObject* spawnObject);
    void removeSpawnObject(const FleetSpawnObject* spawnObject);
    const ActiveTable& getActiveTable() const { return active; }

    // The savegame element "fleetSpawnManager": one "active" element (attributes "ID" and "cur") per entry,
    // in ascending id. Reading empties the table first and drops an entry whose point the match lacks.
    void exchange(TiXmlElement* element, bool write, GameData* gameData);

private:
    ActiveTable active;
};
