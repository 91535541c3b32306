// A rocket stepped as any unit of the match (through the base's step) flies exactly as its own step does.
#include <gtest/gtest.h>

#include "core/xml/TempProfile.h"
#include "gamedata/GameData.h"
#include "gamedata/Rocket.h"
#include "gamedata/SpaceUnitIDManager.h"
#include "gamedata/SpaceUnitType.h"

// Two rockets built from the same launch data fly side by side, one stepped directly and one
// through a SpaceUnit pointer, and are compared after every step.
TEST(RocketUnitStepTest, TheMatchStepOfAnyUnitSteersTheRocketAndCountsItsTimeDown)
{
    TempProfile profile(true);
    GameData gameData("Server");
    auto* target = new SpaceUnit(SpaceUnitIDManager::nextID(), SPACEUNIT_UNIT, -1, 500, 0,
                                 Ogre::Vector3(300, 0, 400));
    ASSERT_TRUE(gameData.addSpaceUnit(target, false));
    RocketLaunchData launch;
    launch.weaponVelocity = 50.0f;
    launch.weaponRange = 100.0f; // 2 s
    launch.targetID = target->id;
    launch.face = Ogre::Vector3::UNIT_Z;

    Rocket own(launch, nullptr, 500);
    Rocket asUnit(launch, nullptr, 500);
    SpaceUnit* unit = &asUnit;
    // The flag changes for the middle step, so the rocket has to ignore it to keep matching its
    // twin.
    for (bool authoritative : {true, false, true}) {
        own.update(static_cast<const GameData*>(&gameData), 0.5f);
        unit->update(&gameData, 0.5f, authoritative);
        EXPECT_EQ(asUnit.rotation, own.rotation);
        EXPECT_EQ(asUnit.position, own.position);
        EXPECT_FLOAT_EQ(asUnit.flightTime, own.flightTime);
    }
    EXPECT_NE(asUnit.rotation, Ogre::Vector3::ZERO); // it did turn towards the target
    // Three steps of 0.5 s from the 2 s of flight leave 0.5 s.
    EXPECT_FLOAT_EQ(asUnit.flightTime, 0.5f);
    // The first step uses up that rest and the second goes past it.
    unit->update(&gameData, 0.5f, true);
    unit->update(&gameData, 0.5f, true);
    EXPECT_TRUE(asUnit.isDead());
}
