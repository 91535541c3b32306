#pragma once
// The one fleet spawn manager: its table of active spawn points, which it saves with the savegame; the table
// is cleared when the application returns to the main menu; the application runs its update every frame.
// The spawn points belong to their star systems, never to the manager.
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

    // Round entries spawn once the round has moved on by the interval since the last spawn; time entries
    // once per whole interval of frame time. Only the hosting process's server spawns.
    void update(float dt) override;

    // The savegame element "fleetSpawnManager": one "active" element (attributes "ID" and "cur") per entry,
    // in ascending id. Reading empties the table first and drops an entry whose point the match lacks.
    void exchange(TiXmlElement* element, bool write, GameData* gameData);

private:
    // Intervals below 1 count as 1: a time interval of 0 would never leave its loop.
    static int32_t intervalOf(const FleetSpawnObject& spawnObject);
    static void checkInterval(const FleetSpawnObject& spawnObject);
    void updateEntry(ActiveEntry& entry, FleetSpawnObject& spawnObject, float dt, int32_t round);

    ActiveTable active;
};
