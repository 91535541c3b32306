// The battle events of the star-system scene on the shipped ship data: shield hits reach the hit ship's
// visual as flashes of their kind, and the flashes go once finished.
#include <OgreSceneNode.h>

#include "ShipVisualWorld.h"
#include "core/ObjectEventMessage.h"
#include "ships/ShieldHitEvent.h"
#include "starsystem/BattleHitEffect.h"
#include "starsystem/ShieldEffectOne.h"

namespace {

class BattleEffectsTest : public ShipVisualWorld {
protected:
    // The event on the scene's battle effect listener, on the channel.
    void send(Scene3D& view, void* object, int32_t channel)
    {
        ObjectEventMessage event(object);
        event.channel = channel;
        view.getBattleReceiver(1)->handleMessage(event);
    }
};

TEST_F(BattleEffectsTest, ShieldHitsOnChannelEightStartTheFlashOfTheirKindOnTheHitShip)
{
    Scene3D& view = buildView(true);
    Spaceship* ship = homeFleet("humans", 0, 10).front();
    view.syncSpaceshipVisuals();
    SpaceshipVisual* visual = visualOf(ship);
    ASSERT_NE(nullptr, visual);
    const struct {
        int32_t kind;
        size_t effectsAfter;
        bool flash;
    } cases[] = {{0, 1, true}, {1, 2, false}, {2, 2, false}, {-1, 2, false}};
    for (const auto& row : cases) {
        ShieldHitEvent hit;
        hit.unitId = ship->id;
        hit.kind = row.kind;
        hit.position = Ogre::Vector3(0, 0, 5);
        send(view, &hit, 8);
        ASSERT_EQ(row.effectsAfter, visual->getHitEffects().size()) << row.kind;
        if (row.flash) {
            auto* flash = dynamic_cast<ShieldEffectOne*>(visual->getHitEffects().back().get());
            ASSERT_NE(nullptr, flash);
            EXPECT_EQ(visual->getNode(), flash->getNode()->getParentSceneNode());
            EXPECT_EQ(Ogre::Vector3(0, 0, 5), flash->getNode()->getPosition());
        }
    }
    ShieldHitEvent elsewhere;
    elsewhere.unitId = 9999; // no such visual: nothing
    send(view, &elsewhere, 8);
    send(view, nullptr, 8);
    EXPECT_EQ(2u, visual->getHitEffects().size());

    // The flash finishes after 1.5 s and goes in the frame after; the silent kind stays.
    visual->update(1.0f, &data);
    visual->update(0.6f, &data);
    EXPECT_EQ(2u, visual->getHitEffects().size());
    visual->update(0.1f, &data);
    ASSERT_EQ(1u, visual->getHitEffects().size());
    EXPECT_EQ(nullptr, dynamic_cast<ShieldEffectOne*>(visual->getHitEffects().front().get()));
}

} // namespace
