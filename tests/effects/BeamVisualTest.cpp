// A bullet's visual on a headless engine root: its tail and head billboards in the template material's
// sets, moving with the record it moves; its loop, impact and stop sounds; and letting go of the record
// once the record has ended it.
#include <OgreBillboard.h>
#include <OgreBillboardSet.h>

#include "EffectsWorld.h"
#include "audio/AudioManagers.h"
#include "audio/SoundMessage.h"
#include "ships/BulletProjectile.h"
#include "ships/BulletTemplate.h"
#include "ships/WeaponComponent.h"
#include "starsystem/BeamVisual.h"
#include "starsystem/BulletManager.h"

namespace {

// Fixture whose cannon fires shots drawn from shotLook, with a receiver that keeps the posted
// sound messages. Each test builds a BulletProjectile from the cannon and puts a BeamVisual on it;
// a test that needs billboards makes its own BulletManager first.
class BeamVisualTest : public EffectsWorld {
protected:
    BeamVisualTest()
    {
        // Only the base name: the sets the visual draws in carry this name with /Tail and /Head
        // added.
        shotLook.material = "Weapons/Test/Bullet";
        shotLook.scale = 2.0f;
        shotLook.loopSoundCategory = 21;
        shotLook.impactSoundCategory = 22;
        shotLook.sounds.addSound("loop", "Weapons", "bullet_loop");
        shotLook.sounds.addSound("impact", "Weapons", "bullet_hit");
        cannon.weaponTemplate = &shotLook;
        cannon.velocity = 100.0f;
        cannon.range = 50.0f; // half a second of flight
        publishSoundManagerReceivers(&sounds, nullptr);
    }
    // Withdraws the receiver before the member it points to is destroyed, so no later sound is
    // sent to a dead object.
    ~BeamVisualTest() override { publishSoundManagerReceivers(nullptr, nullptr); }

    // Picks the messages of one channel in the order they were posted. The pointers are borrowed
    // from sounds, and a message of another type on that channel would come back as null.
    std::vector<const SoundMessage*> on(int32_t channel) const
    {
        std::vector<const SoundMessage*> found;
        for (const auto& message : sounds.messages)
            if (message->channel == channel)
                found.push_back(dynamic_cast<const SoundMessage*>(message.get()));
        return found;
    }

    KeepingReceiver sounds;
    BulletTemplate shotLook{"Test/Bullet"};
    WeaponComponent cannon{"T/Cannon"};
};

TEST_F(BeamVisualTest, TailAndHeadFollowTheShotItMovesWithTheLoopSoundAtTheStart)
{
    BulletManager pools(scene);
    BulletProjectile shot(&cannon, 0, Ogre::Vector3(1, 0, 0), Ogre::Vector3::UNIT_Z, 7, 1, 0, 0);
    // Taken from the record and not assumed to equal the cannon's 100, so the expected positions
    // below follow whatever speed the shot was given.
    const float speed = shot.speed;
    {
        BeamVisual visual(&shot);
        EXPECT_EQ(&visual, shot.visual);
        // Asks for a point set, but an existing set is returned as it was made. The oriented type
        // and the pool of 500 checked below therefore come from the visual's own request.
        Ogre::BillboardSet* tails = pools.getBillboardSet("Weapons/Test/Bullet/Tail", Ogre::BBT_POINT);
        Ogre::BillboardSet* heads = pools.getBillboardSet("Weapons/Test/Bullet/Head", Ogre::BBT_POINT);
        EXPECT_EQ(Ogre::BBT_ORIENTED_SELF, tails->getBillboardType());
        EXPECT_EQ(Ogre::BBT_POINT, heads->getBillboardType());
        EXPECT_EQ(500u, tails->getPoolSize());
        ASSERT_NE(nullptr, visual.getTail());
        ASSERT_NE(nullptr, visual.getHead());
        EXPECT_EQ(Ogre::Vector3(1, 0, 0), visual.getTail()->getPosition());
        // The head leads the tail along the flight direction, here by 0.8 on z for a look of scale
        // 2.
        EXPECT_TRUE(visual.getHead()->getPosition().positionEquals(Ogre::Vector3(1, 0, 0.8f)));
        EXPECT_FLOAT_EQ(2.0f, visual.getTail()->getOwnWidth());
        EXPECT_EQ(Ogre::Vector3::UNIT_Z, visual.getTail()->mDirection);

        const auto loops = on(SoundMessage::PLAY_MOVING_CUE);
        ASSERT_EQ(1u, loops.size());
        EXPECT_EQ(visual.getSoundObjectId(), loops[0]->objectId);
        EXPECT_EQ("bullet_loop", loops[0]->cue);
        EXPECT_EQ(21, loops[0]->category);
        EXPECT_FLOAT_EQ(3.0f, loops[0]->value);
        EXPECT_EQ(Ogre::Vector3(0, 0, speed), loops[0]->velocity);

        // The visual drives the record: update moves the shot by speed * 0.1 along z, then the
        // tail takes the record's position.
        ASSERT_TRUE(visual.update(0.1f, nullptr));
        EXPECT_TRUE(shot.position.positionEquals(Ogre::Vector3(1, 0, speed * 0.1f)));
        EXPECT_EQ(shot.position, visual.getTail()->getPosition());

        visual.pause(); // a paused scene's shots wait
        EXPECT_TRUE(visual.update(0.1f, nullptr));
        EXPECT_TRUE(shot.position.positionEquals(Ogre::Vector3(1, 0, speed * 0.1f)));
        visual.resume();

        // The impact is set on the record, which reaches the visual through its visual pointer.
        // The cue carries -1 and not the visual's sound object id.
        shot.setImpact(shot.position);
        const auto impacts = on(SoundMessage::PLAY_CUE);
        ASSERT_EQ(1u, impacts.size());
        EXPECT_EQ(-1, impacts[0]->objectId);
        EXPECT_EQ("bullet_hit", impacts[0]->cue);
        EXPECT_EQ(22, impacts[0]->category);
        EXPECT_FLOAT_EQ(1.0f, impacts[0]->value);
        EXPECT_EQ(1, tails->getNumBillboards());
    }
    // Gone: both billboards out of their sets, its sounds stopped, the record no longer points at it.
    EXPECT_EQ(0, pools.getBillboardSet("Weapons/Test/Bullet/Tail", Ogre::BBT_POINT)->getNumBillboards());
    EXPECT_EQ(0, pools.getBillboardSet("Weapons/Test/Bullet/Head", Ogre::BBT_POINT)->getNumBillboards());
    ASSERT_EQ(1u, on(SoundMessage::STOP_OBJECT_SOUNDS).size());
    EXPECT_EQ(nullptr, shot.visual);
}

// The visual lives on the heap here so that it can be deleted after the record has been used
// again.
TEST_F(BeamVisualTest, TheRecordsEndEndsTheVisualWhichNeverTouchesItAgain)
{
    BulletManager pools(scene);
    BulletProjectile shot(&cannon, 0, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X, 7, 2, 0, 0);
    auto* visual = new BeamVisual(&shot);
    float flown = 0.0f;
    // With range 50 at velocity 100 the flight ends after a few steps of 0.1; update then returns
    // false, which is the only way out of this loop.
    while (visual->update(0.1f, nullptr))
        flown += 0.1f;
    EXPECT_TRUE(shot.isDead());
    EXPECT_EQ(nullptr, visual->getShot());
    EXPECT_EQ(nullptr, shot.visual);
    // The pool re-uses the record for another shot: the old visual must leave it alone.
    shot.initialise(&cannon, 0, Ogre::Vector3(5, 5, 5), Ogre::Vector3::UNIT_Y, 8, 3, 0, 0);
    EXPECT_FALSE(visual->update(0.1f, nullptr));
    delete visual;
    EXPECT_EQ(Ogre::Vector3(5, 5, 5), shot.position);
    // At least one update succeeded, so the visual did not end before it flew.
    EXPECT_GT(flown, 0.0f);
}

TEST_F(BeamVisualTest, WithoutSoundsOrPoolsItStillFliesSilently)
{
    BulletTemplate quiet{"Quiet"};
    cannon.weaponTemplate = &quiet;
    BulletProjectile shot(&cannon, 0, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X, 7, 4, 0, 0);
    {
        BeamVisual visual(&shot); // no BulletManager lives: no billboards
        EXPECT_EQ(nullptr, visual.getTail());
        EXPECT_TRUE(visual.update(0.1f, nullptr));
        // The template names no impact sound, so this must post nothing on the cue channel.
        visual.createBeamImpactEffect();
    }
    EXPECT_TRUE(on(SoundMessage::PLAY_MOVING_CUE).empty());
    EXPECT_TRUE(on(SoundMessage::PLAY_CUE).empty());
}

} // namespace
