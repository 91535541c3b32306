#pragma once
// What the missions reach of the server that hosts the match: the source of its unit-visibility events
// (channel 1: a message naming the seen unit first, the seeing unit second), the source of its deep-space
// construction progress (channel 8), its construction handling for a faction, its kill of a unit, the pause
// of its battles, its stargate locks and its running battles that a spawned unit joins. The server installs its own
// and takes it away when it goes; without one, goals that listen hear nothing and orders go nowhere. Not owned.
#include <cstdint>

class MessageDispatcher;
class MoveUnitsMessage;
class NetworkCommand;
class SpaceUnit;

class MissionServerServices {
public:
    virtual ~MissionServerServices();

    static MissionServerServices* get();
    static void install(MissionServerServices* services);

    virtual MessageDispatcher* getUnitVisibilitySource() = 0;
    // The deep-space construction progress events; null without one.
    virtual MessageDispatcher* getStructureProgressSource() { return nullptr; }
    // A construction order handled in process as the faction's own: the server checks it as that faction's
    // (planet owned, slot free, costs) as it would a player's. False when there is no one to handle it.
    virtual bool orderConstruction(NetworkCommand& order, int32_t factionId)
    {
        (void)order, (void)factionId;
        return false;
    }
    // A unit order taken in process as the faction's own, as the fleet spawner's are: orders for other
    // factions' units than the local client's never take the network, whose check stays strict.
    virtual void moveUnitsForFaction(const MoveUnitsMessage& order, int32_t factionId)
    {
        (void)order, (void)factionId;
    }
    // The unit killed as a battle kills it (the clients are told).
    virtual void killUnit(int32_t unitId) { (void)unitId; }
    // Every running battle paused (true) or every paused one resumed (false).
    virtual void pauseAllBattles(bool pause) { (void)pause; }
    // The stargate locked or unlocked, shown or hidden, for the faction; the clients are told.
    virtual void sendLockStargateForFaction(int32_t stargateId, int32_t factionId, bool locked, bool visible)
    {
        (void)stargateId, (void)factionId, (void)locked, (void)visible;
    }
    // A unit just added to the server's match handed to the physics of every running battle of its star system.
    virtual void addToRunningBattles(SpaceUnit* unit) { (void)unit; }
};
