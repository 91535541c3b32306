// A ship visual's reactions to hits on the shipped ship data: grades by weight class, the hull's impact
// sounds (none for beams), damage stages by whole hit points, the loss once per visual with its destruction
// sequence, and the sequence's schedule, firing and bounds.
#include <cmath>

#include "ShipVisualWorld.h"
#include "audio/MusicMessage.h"
#include "core/Utilities.h"
#include "scene/EffectHolder.h"
#include "scene/EffectSpawn.h"
#include "ships/ShipComponent.h"
#include "ships/ShipComponentInstance.h"
#include "ships/WeaponComponent.h"
#include "starsystem/DestructionSequence.h"

namespace {

// Counts the spawns it is given (and keeps them, as a holder does).
class CountingHolder : public EffectHolder {
public:
    // Takes ownership of the raw pointer, so a spawn lives as long as the holder. The flag is
    // ignored, and the vector's size is the number of spawns fired.
    void addEffect(EffectSpawn* spawn, bool) override { spawns.emplace_back(spawn); }
    std::vector<std::unique_ptr<EffectSpawn>> spawns;
};

// Adds a gun built in code to the shipped world, so that a test can switch its kind between two
// hits without touching the loaded components.
class ShipHitReactionsTest : public ShipVisualWorld {
protected:
    // With these values the hull hit test expects category 33, the grade 0 row of the grade table.
    // Setting weaponType to 1 later turns the same gun into a beam.
    ShipHitReactionsTest()
    {
        gun.mountType = 2;
        gun.weaponType = 0;
    }
    // Hands back the ship through the reference and its visual as the result. The fleet must be in
    // the match before the sync, because the sync makes the visual that visualOf then looks up.
    SpaceshipVisual& shownShip(Spaceship*& ship)
    {
        Scene3D& view = buildView(true);
        ship = homeFleet("humans", 0, 10).back();
        view.syncSpaceshipVisuals();
        SpaceshipVisual* visual = visualOf(ship);
        EXPECT_NE(nullptr, visual);
        return *visual;
    }
    // Counts the ship's component instances of the given type, so it serves for reactors as well
    // as engines. Instances without a component are passed over.
    size_t engines(const Spaceship& ship, int32_t type) const
    {
        size_t count = 0;
        for (const auto& entry : ship.getInstances())
            if (entry.second->getComponent() && entry.second->getComponent()->type == type)
                ++count;
        return count;
    }
    WeaponComponent gun{"Test/Gun"};
};

TEST_F(ShipHitReactionsTest, GradesFollowTheWeightClassTable)
{
    // Grades 0 to 2 map to category 33 + grade and music kind 1 + grade, so class 4 with grade 2
    // gives 35 and 3. Classes outside 0 to 6 get grade -1, which has its own category 46, the
    // light music kind and no hull sound.
    const struct {
        int32_t weightClass, grade, category, music;
        const char* key;
    } table[] = {{0, 0, 33, 1, "soundImpactLight"},  {1, 1, 34, 2, "soundImpactMedium"},
                 {2, 0, 33, 1, "soundImpactLight"},  {3, 1, 34, 2, "soundImpactMedium"},
                 {4, 2, 35, 3, "soundImpactHeavy"},  {5, 1, 34, 2, "soundImpactMedium"},
                 {6, 2, 35, 3, "soundImpactHeavy"},  {7, -1, 46, 1, nullptr},
                 {-1, -1, 46, 1, nullptr}};
    for (const auto& row : table) {
        const int32_t grade = SpaceshipVisual::weaponGrade(row.weightClass);
        EXPECT_EQ(row.grade, grade) << row.weightClass;
        EXPECT_EQ(row.category, SpaceshipVisual::gradeSoundCategory(grade)) << row.weightClass;
        EXPECT_EQ(row.music, SpaceshipVisual::gradeMusicKind(grade)) << row.weightClass;
        const char* key = SpaceshipVisual::hullSoundKey(grade);
        // Null keys become empty text on both sides, since building a std::string from a null
        // pointer is undefined.
        EXPECT_EQ(std::string(row.key ? row.key : ""), std::string(key ? key : "")) << row.weightClass;
    }
}

TEST_F(ShipHitReactionsTest, DamageStagesCompareWholePointsAndOnlyTheFirstCrossedPairActs)
{
    const struct {
        int32_t before, after, stage;
    } table[] = {{100, 79, 1}, {80, 79, 1}, {81, 80, 0}, {61, 59, 1}, {60, 40, 1} /* exactly 60 is still above */,
                 {41, 39, 2},  {21, 19, 2}, {20, 19, 2}, {19, 0, 0}, {95, 10, 1} /* 80 and 20 at once */,
                 {100, 85, 0}, {100, 100, 0}};
    for (const auto& row : table)
        EXPECT_EQ(row.stage, SpaceshipVisual::damageStage(row.before, row.after, 100)) << row.before << "->" << row.after;
}

TEST_F(ShipHitReactionsTest, AHullHitSoundsByGradeButNotForBeamsAndStagesSpawnTheHullsTemplates)
{
    Spaceship* ship = nullptr;
    SpaceshipVisual& visual = shownShip(ship);
    // A maximum of 100 makes hit points equal percentages, so the stage lines lie at 80, 60, 40
    // and 20 points.
    ship->hitpointsmax = 100;
    ship->hitpoints = 85;
    // Building and syncing the scene may already have sent messages; clearing them leaves only
    // what this hit sends.
    sounds.messages.clear();
    music.messages.clear();
    // The fourth argument is the hit points before the hit, and the ship already holds those after
    // it. From 100 to 85 no line is crossed, so this hit tests the sound alone. The offset is
    // relative to the visual, as the expected sound position shows.
    visual.onHit(&gun, Ogre::Vector3(1, 0, 0), Ogre::Vector3::UNIT_X, 100, nullptr);
    const auto plays = sounds.on<SoundMessage>(SoundMessage::PLAY_CUE, visual.getSoundObjectId());
    ASSERT_EQ(1u, plays.size());
    EXPECT_EQ(33, plays[0]->category);
    EXPECT_EQ(visual.getPosition() + Ogre::Vector3(1, 0, 0), plays[0]->position);
    ASSERT_EQ(1u, music.messages.size());
    EXPECT_EQ(0, music.messages[0]->channel);
    // Taken after the first hit, so the difference checked below comes from the beam hit's stage
    // alone.
    const size_t effectsBefore = visual.getEffects().size();

    gun.weaponType = 1; // a beam: no impact sound; stage 1 crossed at 80 %
    ship->hitpoints = 70;
    sounds.messages.clear();
    visual.onHit(&gun, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X, 85, nullptr);
    EXPECT_TRUE(sounds.on<SoundMessage>(SoundMessage::PLAY_CUE, visual.getSoundObjectId()).empty());
    EXPECT_EQ(effectsBefore + 2, visual.getEffects().size()) << "explosionMedium and fireMedium";
    EXPECT_FALSE(visual.isDestructionHandled());
}

TEST_F(ShipHitReactionsTest, TheLossRunsOncePerVisualWithItsDestructionSequence)
{
    Spaceship* ship = nullptr;
    SpaceshipVisual& visual = shownShip(ship);
    // Zero hit points are not enough: the loss starts only on a hit that finds the ship's
    // destroyed flag set.
    ship->hitpoints = 0;
    visual.onHit(&gun, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X, 10, nullptr);
    EXPECT_FALSE(visual.isDestructionHandled()) << "not yet flagged destroyed";
    ship->destroyed = true;
    // The countdown becomes the sequence's duration, so it has to be set before the hit that
    // starts the loss.
    ship->destroyCountdown = 3.0f;
    visual.onHit(&gun, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X, 10, nullptr);
    EXPECT_TRUE(visual.isDestructionHandled());
    DestructionSequence* sequence = visual.getDestructionSequence();
    ASSERT_NE(nullptr, sequence);
    EXPECT_FLOAT_EQ(3.0f, sequence->getDuration());
    // A further hit on the wreck must keep the same sequence object; a new one would restart the
    // explosions.
    visual.onHit(&gun, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X, 0, nullptr);
    EXPECT_EQ(sequence, visual.getDestructionSequence()) << "the loss does not repeat";
}

TEST_F(ShipHitReactionsTest, TheScheduleHasFourEntriesPerCountOnEnginesAndReactorsWithinTheTime)
{
    // A fixed seed makes the random parts of the schedule the same on every run.
    seedRandom(7);
    Spaceship* ship = homeFleet("humans", 0, 10).back();
    const size_t e = engines(*ship, DestructionSequence::ENGINE_TYPE);
    const size_t r = engines(*ship, DestructionSequence::REACTOR_TYPE);
    // Also guards the division by t below, which would be zero without engines and reactors.
    ASSERT_GT(e + r, 0u);
    // Declared before the sequence that spawns into it, so it is destroyed after it.
    CountingHolder holder;
    const float d = 2.5f;
    DestructionSequence sequence(ship, d, &holder);
    // A reactor weighs twice as much as an engine, and the two kinds share 2 * d counts by weight.
    // With 2 engines, 1 reactor and d = 2.5, t is 4 and each kind gets 2.5, cut to 2, so 4 * 2 + 4
    // * 2 = 16 entries are expected.
    const double t = double(e) + 2.0 * double(r);
    const size_t expected = 4 * size_t(std::trunc(double(e) * d * 2 / t)) + 4 * size_t(std::trunc(2.0 * double(r) * d * 2 / t));
    EXPECT_EQ(expected, sequence.getSchedule().size());
    for (const auto& entry : sequence.getSchedule()) {
        EXPECT_GE(entry.first, 0.0f);
        EXPECT_LE(entry.first, d);
    }
    // Entries fire as their times pass, never the same time twice; the sequence ends with its time.
    size_t distinctTimes = 0;
    // Starting at 0 leaves entries at time zero out of the count, as those are not expected to
    // fire.
    float last = 0.0f;
    for (const auto& entry : sequence.getSchedule())
        if (entry.first > last) {
            ++distinctTimes;
            last = entry.first;
        }
    // Steps of 0.05 run the 2.5 seconds in about fifty updates, until update reports the end by
    // returning false.
    while (sequence.update(0.05f, nullptr)) {
    }
    EXPECT_TRUE(sequence.isDead());
    EXPECT_LE(holder.spawns.size(), distinctTimes);
    // Up to three times may stay unfired when the sequence ends. The 3 is added on the left
    // because subtracting it from an unsigned count could wrap.
    EXPECT_GE(holder.spawns.size() + 3, distinctTimes) << "all but the last frame's";
}

TEST_F(ShipHitReactionsTest, NoEnginesOrReactorsOrABrokenTimeMakeADeadSequenceAndAHugeOneIsCapped)
{
    CountingHolder holder;
    // A plain unit has no components. The time of 5 seconds is valid, so only the lack of engines
    // and reactors can make this sequence dead.
    SpaceUnit bare(500, SPACEUNIT_SPACESHIP, 0, 1, LOCATION_STARSYSTEM, Ogre::Vector3::ZERO);
    DestructionSequence none(&bare, 5.0f, &holder);
    EXPECT_TRUE(none.isDead());
    EXPECT_FALSE(none.update(0.1f, nullptr));

    Spaceship* ship = homeFleet("humans", 0, 10).back();
    // A ship with engines or reactors does not help here: NaN, negative and infinite times must
    // each give an empty, dead sequence.
    for (float broken : {std::nanf(""), -1.0f, INFINITY}) {
        DestructionSequence sequence(ship, broken, &holder);
        EXPECT_TRUE(sequence.isDead()) << broken;
        EXPECT_TRUE(sequence.getSchedule().empty());
    }
    // Uncapped, the counts would come to about 8 * 1.0e7, or 80 million entries. The lower bound
    // checks that the cap trims the schedule instead of dropping it.
    DestructionSequence huge(ship, 1.0e7f, &holder);
    EXPECT_FALSE(huge.isDead());
    EXPECT_LE(huge.getSchedule().size(), DestructionSequence::MAX_ENTRIES);
    EXPECT_GT(huge.getSchedule().size(), DestructionSequence::MAX_ENTRIES / 2);
}

TEST_F(ShipHitReactionsTest, AnEntryAtTimeZeroNeverFires)
{
    Spaceship* ship = homeFleet("humans", 0, 10).back();
    CountingHolder holder;
    // The kinds share 2 * 0.001 = 0.002 counts, which truncates to 0. An empty schedule alone does
    // not make the sequence dead, unlike a missing engine or a broken time.
    DestructionSequence sequence(ship, 0.001f, &holder); // too short for any count: an empty schedule
    EXPECT_TRUE(sequence.getSchedule().empty());
    EXPECT_FALSE(sequence.isDead());
    EXPECT_EQ(0.0f, sequence.getLastFiredTime());
}

} // namespace
