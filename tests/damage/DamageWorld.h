#pragma once
// The damage tests' world: the motion tests' hand-made hull and components with the damage globals of
// tests/fixtures/damage loaded over them (hull class light, 100 hull and 100 armour points), a shield
// generator of 100 energy and a weapon whose values each test sets. Helpers build ships of three layouts and
// compare a ship with its mirror field by field.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "core/Globals.h"
#include "core/Utilities.h"
#include "motion/ShipWorld.h"
#include "ships/ShipComponentInstance.h"
#include "ships/ShipShield.h"
#include "statistics/BattleHitRecord.h"
#include "transport/BitStream.h"

enum class Fit { Shielded, Plain, Empty };

class DamageWorld : public ShipWorld {
protected:
    void SetUp() override
    {
        ShipWorld::SetUp();
        Globals::destroySingleton();
        ASSERT_TRUE(Globals::getSingleton()->load(std::string(VR_FIXTURES_DIR) + "/damage/globals.xml"));
        hull->shipclass = 3; // human_frigate: the light armour class
        shieldGenerator->energy = 100;
        shieldGenerator->reloadRate = 10;
        shieldGenerator->reloadDelay = 5.0f;
        seedRandom(7);
    }
    void TearDown() override
    {
        Spaceship::setImmunityGameData(nullptr);
        ShipWorld::TearDown();
    }

    // Shielded: shield generator and engine; plain: engine and reactor; empty: no components.
    std::unique_ptr<Spaceship> ship(Fit fit)
    {
        switch (fit) {
        case Fit::Shielded: return shipOf(layoutWith({shieldGenerator, engine}));
        case Fit::Plain: return shipOf(layoutWith({engine, reactor}));
        case Fit::Empty: break;
        }
        return shipOf(layoutWith({}));
    }

    // A weapon of that kind (0 bullet, 1 beam), damage type, mount type and amount.
    WeaponComponent& weapon(int kind, int32_t damageType, int32_t mountType, int amount)
    {
        gun.weaponType = kind;
        gun.damageType = damageType;
        gun.mountType = mountType;
        gun.damageAmount = amount;
        return gun;
    }

    static int32_t hit(Spaceship& target, const ShipComponent& with, bool authoritative, BitStream& stream,
                       BattleHitRecord* record = nullptr)
    {
        return target.applyHit(&with, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_Z, nullptr, authoritative, stream,
                               record);
    }

    static void expectSame(const Spaceship& server, const Spaceship& client)
    {
        EXPECT_EQ(server.hitpoints, client.hitpoints);
        EXPECT_EQ(server.experience, client.experience);
        EXPECT_EQ(server.level, client.level);
        EXPECT_EQ(server.destroyed, client.destroyed);
        EXPECT_EQ(server.destroyCountdown, client.destroyCountdown);
        EXPECT_EQ(server.friction, client.friction);
        EXPECT_EQ(server.rotation, client.rotation);
        EXPECT_EQ(server.armor->current, client.armor->current);
        EXPECT_EQ(server.armor->maximum, client.armor->maximum);
        ASSERT_EQ(server.getShield() != nullptr, client.getShield() != nullptr);
        if (server.getShield()) {
            EXPECT_EQ(server.getShield()->energy, client.getShield()->energy);
            EXPECT_EQ(server.getShield()->hold, client.getShield()->hold);
            EXPECT_EQ(server.getShield()->capacity, client.getShield()->capacity);
        }
        ASSERT_EQ(server.getInstances().size(), client.getInstances().size());
        for (const auto& entry : server.getInstances())
            EXPECT_EQ(entry.second->hitpoints, client.getInstances().at(entry.first)->hitpoints)
                << "instance " << entry.first;
        EXPECT_EQ(server.topSpeed, client.topSpeed);
    }

    WeaponComponent gun{"T/Gun"};
};
