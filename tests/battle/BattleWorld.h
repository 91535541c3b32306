/*
 * Sets up a running battle without a server: factions, ships and a battle record that the physics
 * steps on demand. A test places its ships, calls start(), fires through fireBullet or fireBeam,
 * and advances time with steps(). What the battle sends ends up as byte copies in the
 * RecordingOutlet, where the test picks messages by id and hands their body to a reader. Ships
 * have to be placed before start(), and the physics is torn down before the record and match it
 * points to.
 */
#pragma once
// A small battle for the physics tests: the ship world's hull and components, a match with factions 0 and 1
// at war and 2 at ceasefire with 0, ships placed by the test in star system 1, a running battle record with
// one remote participant (client 100) and an outlet that records every message the battle sends.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/Utilities.h"
#include "gamedata/DiplomacyStatus.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "motion/ShipWorld.h"
#include "ships/BattleOutlet.h"
#include "ships/BattleRecord.h"
#include "ships/BeamProjectile.h"
#include "ships/BulletDatas.h"
#include "ships/BulletPool.h"
#include "ships/BulletProjectile.h"
#include "ships/WeaponEvent.h"
#include "ships/WeaponInstance.h"
#include "statistics/BattleLogData.h"
#include "transport/BitStream.h"

struct SentMessage {
    int clientId; // -1 for a broadcast
    std::vector<uint8_t> bytes;
    // The exact length; bytes is rounded up to whole bytes.
    size_t bits;

    uint8_t id() const { return bytes.empty() ? 0 : bytes[0]; }
    // A stream positioned after the id byte.
    BitStream body() const
    {
        // Built from whole bytes, so up to 7 padding bits count as unread. This is why the readers
        // accept fewer than 8 leftover bits.
        BitStream stream(bytes.data(), bytes.size());
        uint8_t skipped = 0;
        stream.readUInt8(skipped);
        return stream;
    }
};

class RecordingOutlet : public BattleOutlet {
public:
    void sendToClient(int clientId, const BitStream& stream) override { record(clientId, stream); }
    void broadcast(const BitStream& stream) override { record(-1, stream); }

    std::vector<SentMessage> withId(uint8_t id) const
    {
        std::vector<SentMessage> found;
        for (const SentMessage& message : sent)
            if (message.id() == id)
                found.push_back(message);
        return found;
    }
    // The last message of that id; fails the test when there is none.
    SentMessage last(uint8_t id) const
    {
        const std::vector<SentMessage> found = withId(id);
        EXPECT_FALSE(found.empty()) << "no message " << int(id);
        return found.empty() ? SentMessage{-2, {}, 0} : found.back();
    }

    std::vector<SentMessage> sent;

private:
    void record(int clientId, const BitStream& stream)
    {
        // Copies the bytes, because the stream belongs to the sender and may be gone when the test
        // looks.
        sent.push_back({clientId, std::vector<uint8_t>(stream.getData(), stream.getData() + stream.getNumberOfBytesUsed()),
                        stream.getNumberOfBitsUsed()});
    }
};

class BattleWorld : public ShipWorld {
protected:
    static constexpr int32_t SYSTEM = 1;
    static constexpr int32_t CLIENT = 100;

    void SetUp() override
    {
        // Has to come first: the hull, laser and other components used below are made there.
        ShipWorld::SetUp();
        // A fixed seed gives each test the same random numbers.
        seedRandom(11);
        game = std::make_unique<GameData>("battle");
        for (int32_t id : {0, 1, 2}) {
            auto* faction = new Faction(game.get());
            faction->id = id;
            game->addFaction(faction);
        }
        game->setDiplomacyStatus(0, 1, DIPLOMACY_WAR);
        game->setDiplomacyStatus(0, 2, DIPLOMACY_CEASEFIRE);
        game->setDiplomacyStatus(1, 2, DIPLOMACY_CEASEFIRE);
        cannon = shaped(new WeaponComponent("T/Cannon"));
        cannon->weaponType = 0;
        cannon->mountType = WEAPON_MOUNT_FIGHTER_LIGHT;
        // At the default step of 0.1 s a bullet covers 50 units, and a range of 500 gives it 1 s
        // of flight.
        cannon->velocity = 500.0f;
        cannon->range = 500.0f;
        cannon->damageAmount = 30;
        // Differs from the laser's 43, so a log entry tells which weapon it came from.
        cannon->numberId = 42;
        laser->weaponType = 1;
        laser->fireTime = 5.0f;
        laser->damageAmount = 20;
        laser->numberId = 43;
        // Battle 7 of factions 0 and 1. The end test waits 1000 s and the negative time limit
        // never strikes, so a battle ends only in tests that change these fields.
        record = std::make_unique<BattleRecord>(7, SYSTEM, std::set<int32_t>{0, 1}, false, 1000.0f, -1.0f, true);
        record->clients = {CLIENT};
        // Set directly, skipping the handshake in which each faction reports ready.
        record->state = BattleRecord::STATE_RUNNING;
    }
    void TearDown() override
    {
        // The physics holds plain pointers to the match and the record, so it goes first; the base
        // class removes the components last.
        physics.reset();
        record.reset();
        game.reset();
        ShipWorld::TearDown();
    }

    // A ship of the layout in the battle's system, owned by the match.
    Spaceship* ship(int32_t id, int32_t faction, const Ogre::Vector3& at, const SpaceshipLayout& layout)
    {
        auto* made = new Spaceship(id, SPACEUNIT_SPACESHIP, faction, SYSTEM, at, &layout);
        game->addSpaceUnit(made, false);
        return made;
    }
    Spaceship* plainShip(int32_t id, int32_t faction, const Ogre::Vector3& at)
    {
        return ship(id, faction, at, layoutWith({engine}));
    }
    // The battle over the units placed so far.
    BulletDatas& start()
    {
        physics = std::make_unique<BulletDatas>(game.get(), record.get(), &outlet);
        physics->started = true;
        return *physics;
    }
    // Reports a shot straight to the physics, so the shooter needs no cannon fitted and no reload
    // time passes.
    void fireBullet(SpaceUnit* shooter, const Ogre::Vector3& from, const Ogre::Vector3& direction)
    {
        WeaponEvent event;
        event.component = cannon;
        event.ship = shooter;
        event.weaponIndex = 0;
        event.start = from;
        event.direction = direction;
        physics->onWeaponFired(event);
    }
    // The first weapon in the order of the instance map, or null for a ship without one.
    static WeaponInstance* weaponOf(const Spaceship& of)
    {
        for (const auto& entry : of.getInstances())
            if (auto* weapon = dynamic_cast<WeaponInstance*>(entry.second))
                return weapon;
        return nullptr;
    }
    void fireBeam(Spaceship* shooter, int32_t targetId)
    {
        WeaponEvent event;
        event.component = laser;
        event.ship = shooter;
        event.weaponInstance = weaponOf(*shooter);
        // -1 stands for a shooter that has no weapon instance.
        event.weaponIndex = event.weaponInstance ? event.weaponInstance->instanceNumber : -1;
        event.targetId = targetId;
        physics->onWeaponFired(event);
    }
    void steps(int count, float dt = 0.1f)
    {
        for (int i = 0; i < count; ++i)
            physics->stepBattle(dt);
    }

    std::unique_ptr<GameData> game;
    std::unique_ptr<BattleRecord> record;
    RecordingOutlet outlet;
    std::unique_ptr<BulletDatas> physics;
    WeaponComponent* cannon = nullptr;
};
