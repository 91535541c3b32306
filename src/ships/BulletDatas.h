#pragma once
// The server's physics and projectile manager of one battle: a Bullet world holding the units' bodies,
// the bullets and beams the ships' weapons fire, the ray tests that turn them into hits, and the battle
// messages (162 unit sync, 163 bullet fired, 165 beam, 167 hits, 195 weapon charge). Owned by the battle's
// record; the units belong to the game data, the bullets to the pool while free, the beams to this.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <OgreVector.h>

#include "core/EventSource.h"
#include "core/MessageReceiver.h"
#include "ships/WeaponEventListener.h"

class BattleOutlet;
class BattleRecord;
class BeamProjectile;
class BitStream;
class BulletProjectile;
class GameData;
class PhysicsDebugDrawer;
class ShipComponent;
class SpaceUnit;
class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btConstraintSolver;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
struct BattleHitRecord;

// The relay on which unit events, new bullets and new wrecks are broadcast.
class BattleRelayDispatcher : public MessageDispatcher {};

// Registered with every unit of the battle; passes each message on to the relay on its own channel.
class BattleUnitReceiver : public MessageReceiver {
public:
    explicit BattleUnitReceiver(BattleRelayDispatcher& relay) : relay(relay) {}
    bool handleMessage(GameMessage& message) override;

private:
    BattleRelayDispatcher& relay;
};

class BulletDatas : public EventSource, public BattleRelayDispatcher, public BattleUnitReceiver,
                    public WeaponEventListener {
public:
    // The first byte of the battle messages (the game protocol's ids; ships cannot see the network layer).
    static constexpr uint8_t ID_UNIT_SYNC_MSG = 162;
    static constexpr uint8_t ID_BULLET_FIRED_MSG = 163;
    static constexpr uint8_t ID_ROCKET_LAUNCH_MSG = 164;
    static constexpr uint8_t ID_BEAM_MSG = 165;
    static constexpr uint8_t ID_BULLET_HIT_MSG = 167;
    static constexpr uint8_t ID_WEAPON_CHARGE_MSG = 195;

    // What a ray test found: the unit (null for none), the hit point and normal in world space.
    struct RayHit {
        SpaceUnit* unit = nullptr;
        Ogre::Vector3 point = Ogre::Vector3::ZERO;
        Ogre::Vector3 normal = Ogre::Vector3::ZERO;
    };

    // Builds the world and adds every unit of the battle's star system in id order. network may be null:
    // then no message goes out.
    BulletDatas(GameData* gameData, BattleRecord* battle, BattleOutlet* network);
    // Prints the bullet counters, releases the units, bullets and beams, then frees the world.
    ~BulletDatas() override;
    BulletDatas(const BulletDatas&) = delete;
    BulletDatas& operator=(const BulletDatas&) = delete;

    virtual void addUnit(SpaceUnit* unit);
    // One battle step; nothing happens unless the battle runs (state 2).
    virtual void stepBattle(float dt);

    void onWeaponFired(const WeaponEvent& event) override;
    void onWeaponStopped(const WeaponEvent& event) override;
    void onWeaponCharging(const WeaponEvent& event) override;

    // The nearest object on the segment ends the test; only an enemy of the shooter counts as hit.
    RayHit rayTestUnit(const Ogre::Vector3& from, const Ogre::Vector3& to, const SpaceUnit* shooter);
    // True while two factions with ships in the star system are at war and at least one of them has a unit
    // that can attack: a battle of unarmed ships (colony ships, freighters) has nothing left to decide.
    bool fightLeft() const;

    // The two dispatchers share a base class, so callers pick one by name.
    MessageDispatcher& getEventSource() { return static_cast<EventSource&>(*this); }
    MessageDispatcher& getRelay() { return static_cast<BattleRelayDispatcher&>(*this); }
    MessageReceiver& getReceiver() { return static_cast<BattleUnitReceiver&>(*this); }
    btDiscreteDynamicsWorld* getWorld() const { return world.get(); }

    static bool isShipKind(int32_t unitType);
    // Writes one hit entry of message 167 and lets the target take the hit: the target's id, the weapon's
    // name, the local hit point and direction, the shooter's id, then the target's hit record behind its bit
    // length, so a client lacking the unit can step over it. shooter and record may be null.
    static void writeHitEntry(BitStream& message, SpaceUnit& target, const ShipComponent* component,
                              const Ogre::Vector3& localHit, const Ogre::Vector3& localDirection,
                              int32_t shooterId, SpaceUnit* shooter, BattleHitRecord* record);

    bool started = false;
    bool finished = false;
    GameData* gameData;
    SpaceUnit* starsystem = nullptr;
    BattleRecord* battle;
    std::map<int32_t, SpaceUnit*> units;
    std::vector<BulletProjectile*> bullets;
    std::map<int32_t, BeamProjectile*> beams;
    std::map<const btCollisionObject*, SpaceUnit*> bodyUnits;
    BattleOutlet* network;

    // Measures of the last steps, for the benchmarks.
    int64_t rayTestCount = 0;
    size_t lastSyncBytes = 0;
    size_t lastHitBytes = 0;

    // Takes a unit out of this world; a ship kind also leaves the match (its wrecks stay, 140 is sent).
    void removeUnit(SpaceUnit* unit);
    // Takes out every unit marked destroyed, as the next step's update would.
    void removeDestroyedUnits();

private:
    void buildWorld();
    void spawnWrecks(SpaceUnit* ship);
    void updateObjects(float dt);
    void updateBullets(float dt);
    void updateBeams(float dt);
    void releaseUnit(SpaceUnit* unit);

    void resolveHits();
    void resolveBulletHit(BulletProjectile& bullet, BitStream& message);
    void resolveBeamHit(BeamProjectile& beam, BitStream& message);
    void fillTargetFields(const SpaceUnit& target, BattleHitRecord& record) const;

    void syncUnits();
    void writeUnitSync(BitStream& message) const;
    void sendToParticipants(const BitStream& message) const;
    void fireBullet(const WeaponEvent& event);
    void fireBeam(const WeaponEvent& event);
    void logShot(int32_t factionId, int32_t weaponId);
    void logMiss(int32_t factionId, int32_t weaponId);
    int32_t factionOf(int32_t unitId) const;

    std::unique_ptr<btDefaultCollisionConfiguration> collisionConfiguration;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<PhysicsDebugDrawer> debugDrawer;
};

// The hull class (the hull's shipclass) of a ship kind, -1 for other units or without a hull.
int32_t hullClassOf(const SpaceUnit* unit);
// The id of a ship kind's layout, -1 for other units or without a layout.
int32_t layoutIdOf(const SpaceUnit* unit);
