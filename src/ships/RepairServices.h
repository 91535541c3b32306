#pragma once
// What a repair module reaches beyond its carrier when a round ends: the server's match and the two updates
// its docking sends to the clients, the hit points (172) and the docking placement (173). The server installs
// one implementation; without one a module repairs nothing. Process-wide slot, main thread only; the
// installer owns the object.
#include <OgreQuaternion.h>
#include <OgreVector.h>

class GameData;
class SpaceUnit;

class RepairServices {
public:
    virtual ~RepairServices() = default;

    // Null when no match runs on this process's server.
    virtual GameData* getServerGameData() = 0;
    // 172: the unit's hit points, to the factions that know it.
    virtual void sendHitpointUpdate(const SpaceUnit& unit) = 0;
    // 173: the unit placed at the position with the orientation, to the factions that know it.
    virtual void sendDockingUpdate(const SpaceUnit& unit, const Ogre::Vector3& position,
                                   const Ogre::Quaternion& orientation) = 0;

    // Null uninstalls.
    static void install(RepairServices* services);
    static RepairServices* get();
};
