#pragma once
// The battle messages: the life cycle (155 to 161, 177) written by the server's player proxies and the client,
// and the readers of what the battle physics sends (162 unit sync, 163 bullet, 164 rocket, 165 beam, 167 hits,
// 195 weapon charge). Stateless; each writer puts the id byte first, each reader expects it and fills its
// outputs only when the whole message could be read (a failed reader consumes nothing).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include "transport/BitStream.h"

class BattleRecord;
class BeamProjectile;
class GameData;
class ValueMessage;

class BattlePayloads {
public:
    // As many factions as the diplomacy table holds.
    static const int32_t MAX_BATTLE_FACTIONS = 16;

    // 155 as the client keeps it.
    struct NewBattle {
        int32_t battleId = -1;
        int32_t starsystemId = -1;
        bool isMission = false;
        float endTestDelay = 0.0f;
        float timeLimit = -1.0f;
        std::vector<int32_t> factions;
    };

    // One unit of 162. finite is false when any value of the entry is not finite: the caller then leaves
    // the unit as it was.
    struct UnitPose {
        int32_t unitId = -1;
        Ogre::Vector3 position = Ogre::Vector3::ZERO;
        Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;
        float speed = 0.0f;
        float secondValue = 0.0f;
        bool hasShield = false;
        float shieldEnergy = -1.0f; // -1 when no energy came
        bool finite = true;
    };
    // A bullet that ended in the step; impactPoint is already scaled back (x 0.1). A non-finite point is
    // dropped (hasImpact false); the bullet still ends.
    struct EndedBullet {
        int32_t bulletId = -1;
        bool hasImpact = false;
        Ogre::Vector3 impactPoint = Ogre::Vector3::ZERO;
    };
    // A live beam's new end point, or its death. finite false: the caller leaves the beam as it was.
    struct BeamState {
        int32_t beamId = -1;
        bool dead = false;
        Ogre::Vector3 endPoint = Ogre::Vector3::ZERO;
        bool finite = true;
    };
    struct UnitSync {
        int32_t battleId = -1;
        std::vector<UnitPose> units;
        std::vector<EndedBullet> bullets;
        std::vector<BeamState> beams;
    };

    struct BulletFired {
        int32_t battleId = -1;
        int32_t bulletId = -1;
        int32_t weaponIndex = -1;
        int32_t shooterId = -1;
        Ogre::Vector3 start = Ogre::Vector3::ZERO;
        Ogre::Vector3 direction = Ogre::Vector3::ZERO;
        float speed = 0.0f;
    };

    struct RocketLaunch {
        int32_t battleId = -1;
        int32_t rocketId = -1;
        int32_t weaponIndex = -1;
        int32_t shooterId = -1;
        int32_t targetId = -1;
        std::string componentName; // key in the "ShipComponents" registry
        Ogre::Vector3 start = Ogre::Vector3::ZERO;
        Ogre::Vector3 face = Ogre::Vector3::ZERO;
        Ogre::Vector3 up = Ogre::Vector3::ZERO;
        float velocity = 0.0f;
    };

    // One hit of 167. record holds exactly the recordBits bits that the hit unit's hit routine wrote,
    // positioned at their start, so the client applies each hit on its own stream
    // (unit->applyHit(component, hitPoint, hitDirection, shooter, false, hit.record, nullptr)) and a hit on a
    // unit it lacks is simply passed over. recordOffset is where those bits began in the message.
    // finite is false when the point or the direction is not finite: the caller leaves the unit as it was.
    struct BulletHit {
        int32_t unitId = -1;
        std::string componentName;
        Ogre::Vector3 hitPoint = Ogre::Vector3::ZERO;
        Ogre::Vector3 hitDirection = Ogre::Vector3::ZERO;
        int32_t shooterId = -1;
        int32_t recordBits = 0;
        size_t recordOffset = 0;
        BitStream record;
        bool finite = true;
    };
    struct BulletHits {
        int32_t battleId = -1;
        std::vector<BulletHit> hits;
    };

    struct WeaponCharge {
        int32_t battleId = -1;
        int32_t weaponIndex = -1;
        int32_t unitId = -1;
    };

    // 155 from the server's record of the battle.
    static void writeNewBattle(BitStream& stream, int32_t battleId, const BattleRecord& battle);
    // Refuses more factions than MAX_BATTLE_FACTIONS or than the bits left can hold.
    static bool readNewBattle(BitStream& stream, NewBattle& battle);

    static void writeNoMoreBattles(BitStream& stream);
    static bool readNoMoreBattles(BitStream& stream);

    // 157 and 160: the event's firstId (client), value1 (faction) and value2 (battle id).
    static void writeBattleReady(BitStream& stream, const ValueMessage& event);
    static bool readBattleReady(BitStream& stream, ValueMessage& event);
    static void writeFactionReady(BitStream& stream, const ValueMessage& event);
    static bool readFactionReady(BitStream& stream, ValueMessage& event);

    // 158, 161 and 159: the battle id alone.
    static void writeBattleInit(BitStream& stream, int32_t battleId);
    static bool readBattleInit(BitStream& stream, int32_t& battleId);
    static void writeBattleStart(BitStream& stream, int32_t battleId);
    static bool readBattleStart(BitStream& stream, int32_t& battleId);
    static void writeBattleEnd(BitStream& stream, int32_t battleId);
    static bool readBattleEnd(BitStream& stream, int32_t& battleId);

    // 177: firstId, channel (7 pause, 8 resume), value1, value2 (the battle id). Every channel is read; the
    // receiver acts on 7 and 8 only.
    static void writeBattleValue(BitStream& stream, const ValueMessage& event);
    static bool readBattleValue(BitStream& stream, ValueMessage& event);

    static bool readUnitSync(BitStream& stream, UnitSync& sync);
    // Refuses a non-finite start, direction or speed.
    static bool readBulletFired(BitStream& stream, BulletFired& shot);
    // Refuses a non-finite pose or velocity.
    static bool readRocketLaunch(BitStream& stream, RocketLaunch& launch);
    // The battle id, then the beam's own network form into beam (its weapon bound through clientData, may be
    // null). On false the beam's fields are not to be used.
    static bool readBeam(BitStream& stream, int32_t& battleId, BeamProjectile& beam, GameData* clientData);
    static bool readBulletHits(BitStream& stream, BulletHits& hits);
    static bool readWeaponCharge(BitStream& stream, WeaponCharge& charge);
};
