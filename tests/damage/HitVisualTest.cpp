// What a hit shows: shield impact effects only while the shield held energy, and the hit notice once the
// hit reached armour or hull, with the hit points the ship had before it.
#include "damage/DamageWorld.h"

#include <vector>

#include "gamedata/SpaceshipVisualView.h"

namespace {

struct Shown {
    std::vector<int32_t> shieldEffects; // energy before
    std::vector<int32_t> hits;          // hit points before
};

class RecordingVisual : public SpaceshipVisualView {
public:
    explicit RecordingVisual(Shown& shown) : shown(shown) {}
    void setTargetPose(const UnitPose&) override {}
    void showLevelUp() override {}
    void applyWarpTemplate() override {}
    void removeWarpEffect() override {}
    void notifyInOptimalAttackRange() override {}
    bool isVisualDead() const override { return false; }
    void spawnHitEffects(const ShipComponent*, const Ogre::Vector3&, const Ogre::Vector3&, int32_t energy) override
    {
        shown.shieldEffects.push_back(energy);
    }
    void onHit(const ShipComponent*, const Ogre::Vector3&, const Ogre::Vector3&, int32_t before, SpaceUnit*) override
    {
        shown.hits.push_back(before);
    }
    Shown& shown;
};

using HitVisualTest = DamageWorld;

TEST_F(HitVisualTest, ShieldEffectsWhileItHeldEnergyAndTheHitNoticeWithTheHitPointsBefore)
{
    Shown shown;
    auto target = ship(Fit::Shielded);
    target->armor.reset();
    target->setVisual(new RecordingVisual(shown));
    const WeaponComponent& gun = weapon(0, 0, 2, 150);
    BitStream first;
    hit(*target, gun, true, first); // the shield takes 100 and collapses, 50 reach the hull
    BitStream second;
    hit(*target, gun, true, second); // the shield is empty: no impact effects
    ASSERT_EQ(shown.shieldEffects, std::vector<int32_t>({100}));
    const int32_t full = target->hitpointsmax;
    ASSERT_EQ(shown.hits.size(), 2u);
    EXPECT_EQ(shown.hits[0], full);
    EXPECT_EQ(shown.hits[1], full - 50);
}

TEST_F(HitVisualTest, AHitTheShieldSwallowsShowsNoHitNotice)
{
    Shown shown;
    auto target = ship(Fit::Shielded);
    target->setVisual(new RecordingVisual(shown));
    BitStream stream;
    hit(*target, weapon(0, 0, 2, 40), true, stream);
    EXPECT_EQ(shown.shieldEffects, std::vector<int32_t>({100}));
    EXPECT_TRUE(shown.hits.empty());
}

} // namespace
