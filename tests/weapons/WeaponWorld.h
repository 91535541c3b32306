#pragma once
// A small battle for the weapon tests: a match with two factions (0 shooter, 1 enemy), a shooter unit at the
// origin carrying one weapon instance on an identity mount, enemies placed by the test, and a listener that
// records every weapon event. Globals come from a temporary profile; the generator is seeded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/Utilities.h"
#include "core/xml/TempProfile.h"
#include "gamedata/DiplomacyStatus.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "ships/ComponentPlacement.h"
#include "ships/WeaponComponent.h"
#include "ships/WeaponEvent.h"
#include "ships/WeaponEventListener.h"
#include "ships/WeaponInstance.h"
#include "ships/WeaponMount.h"

struct RecordedWeaponEvent {
    int32_t kind;
    WeaponEvent event;
    float time;
};

class RecordingWeaponListener : public WeaponEventListener {
public:
    void onWeaponEvent(const WeaponEvent& event, int32_t kind) override { events.push_back({kind, event, now}); }
    std::vector<RecordedWeaponEvent> ofKind(int32_t kind) const
    {
        std::vector<RecordedWeaponEvent> found;
        for (const RecordedWeaponEvent& entry : events)
            if (entry.kind == kind)
                found.push_back(entry);
        return found;
    }
    std::vector<RecordedWeaponEvent> events;
    float now = 0.0f;
};

// A unit whose target type the test chooses.
class TargetUnit : public SpaceUnit {
public:
    TargetUnit(int32_t id, int32_t faction, const Ogre::Vector3& at, int32_t targetType)
        : SpaceUnit(id, SPACEUNIT_SPACESHIP, faction, 1, 0, at), targetType(targetType)
    {
    }
    int32_t getTargetType() const override { return targetType; }
    int32_t targetType;
};

class WeaponWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        seedRandom(7);
        Globals::destroySingleton();
        Globals::getSingleton()->load(profile.writeFile(
            "globals.xml", "<?xml version=\"1.0\"?>\n<unused/>\n<spaceshipBaseParameter><defaultWeaponVariance>"
                           "<humans value=\"1\"/></defaultWeaponVariance></spaceshipBaseParameter>"));
        for (int32_t id : {0, 1, 2}) {
            auto* faction = new Faction(&game);
            faction->id = id;
            game.addFaction(faction);
        }
        game.setDiplomacyStatus(0, 1, DIPLOMACY_WAR);
        game.setDiplomacyStatus(0, 2, DIPLOMACY_CEASEFIRE);
        cannon.weaponType = 0;
        cannon.range = 500.0f;
        cannon.velocity = 0.0f;
        cannon.cooldown = 5.0f;
        cannon.salve = 1;
        cannon.salveCooldown = 0.5f;
        cannon.targetPrimary = 3;
        cannon.targetSecondary = 2;
        mount.orientation = Ogre::Quaternion::IDENTITY;
        shooter = new SpaceUnit(10, SPACEUNIT_SPACESHIP, 0, 1, 0, Ogre::Vector3::ZERO);
        // Facing +x with up +y: the ship's frame is the world's.
        shooter->face = Ogre::Vector3::UNIT_X;
        game.addSpaceUnit(shooter, false);
        weapon = makeWeapon();
    }
    void TearDown() override
    {
        weapon.reset();
        Globals::destroySingleton();
    }

    // A fresh weapon in place of the current one (whose stop event is dropped from the record).
    void remakeWeapon()
    {
        weapon.reset();
        listener.events.clear();
        weapon = makeWeapon();
    }

    std::unique_ptr<WeaponInstance> makeWeapon()
    {
        int32_t counter = -1;
        auto made = std::make_unique<WeaponInstance>(shooter, counter, &placement, &mount, Ogre::Vector3::ZERO, 0);
        made->addListener(&listener);
        return made;
    }

    TargetUnit* enemy(int32_t id, const Ogre::Vector3& at, int32_t targetType = 1, int32_t faction = 1)
    {
        auto* unit = new TargetUnit(id, faction, at, targetType);
        game.addSpaceUnit(unit, false);
        return unit;
    }

    // Steps the weapon for the given time in steps of 0.1 s against the candidates.
    void run(float seconds, const std::vector<SpaceUnit*>& candidates)
    {
        const int steps = static_cast<int>(seconds * 10.0f + 0.5f);
        for (int i = 0; i < steps; ++i) {
            weapon->update(0.1f, &game, candidates);
            listener.now += 0.1f;
        }
    }

    TempProfile profile{false};
    GameData game{"weapons"};
    WeaponComponent cannon{"T/Cannon"};
    ComponentPlacement placement{&cannon, 0, 0, 0, nullptr};
    WeaponMount mount{0, WEAPON_MOUNT_TURRET_LIGHT};
    SpaceUnit* shooter = nullptr;
    RecordingWeaponListener listener;
    std::unique_ptr<WeaponInstance> weapon;
};
