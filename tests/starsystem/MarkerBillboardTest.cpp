// Marker billboards: one billboard at most, hidden markers ignore moves and turns, and the turn rate.
#include "SceneBlocksWorld.h"

#include <OgreBillboard.h>
#include <OgreBillboardSet.h>

#include "scene/SpaceUnitVisual.h"
#include "starsystem/MarkerBillboard.h"

namespace {

// Markers are locals of the test bodies, so they are destroyed before the owner and the scene's
// billboard set that they point to.
class MarkerBillboardTest : public SceneBlocksWorld {
protected:
    MarkerBillboardTest() { set = scene->createBillboardSet("HighlightRadius", 4); }
    Ogre::BillboardSet* set = nullptr;
    SpaceUnitVisual owner{Ogre::Vector3(10, 20, 30), nullptr, nullptr};
};

TEST_F(MarkerBillboardTest, ShowingTwiceMakesOneWhiteSquareAtTheOwnerFacingUp)
{
    MarkerBillboard marker(&owner, 25.0f, set);
    EXPECT_FALSE(marker.isShown());
    // The second call must keep the first billboard, since a further one would raise the count to
    // 2.
    marker.show();
    marker.show();
    ASSERT_EQ(set->getNumBillboards(), 1);
    Ogre::Billboard* billboard = set->getBillboard(0);
    EXPECT_EQ(marker.getBillboard(), billboard);
    EXPECT_EQ(billboard->getPosition(), Ogre::Vector3(10, 20, 30));
    EXPECT_EQ(billboard->getColour(), Ogre::ColourValue::White);
    // Without its own dimensions a billboard is drawn at the default size of its set, which other
    // markers share.
    EXPECT_TRUE(billboard->hasOwnDimensions());
    EXPECT_EQ(billboard->getOwnWidth(), 25.0f);
    EXPECT_EQ(billboard->getOwnHeight(), 25.0f);
    EXPECT_EQ(billboard->mDirection, Ogre::Vector3::UNIT_Y);
}

TEST_F(MarkerBillboardTest, HidingTwiceIsHarmlessAndAHiddenMarkerIgnoresMovesAndTurns)
{
    MarkerBillboard marker(&owner, 8.0f, set);
    marker.hide();
    marker.rotate(1.0f);
    marker.updatePosition();
    EXPECT_EQ(set->getNumBillboards(), 0);
    marker.show();
    marker.hide();
    marker.hide();
    EXPECT_EQ(set->getNumBillboards(), 0);
    EXPECT_FALSE(marker.isShown());
    // Showing makes a new billboard, so this turn has nothing to act on and the rotation checked
    // below starts at zero.
    marker.rotate(5.0f);
    owner.setPosition(Ogre::Vector3(-1, -2, -3));
    marker.updatePosition();
    EXPECT_EQ(set->getNumBillboards(), 0);
    marker.show();
    EXPECT_EQ(marker.getBillboard()->getRotation(), Ogre::Radian(0)) << "no turn kept from while hidden";
    // The update made while hidden did nothing, so this position was read from the owner by the
    // call to show.
    EXPECT_EQ(marker.getBillboard()->getPosition(), Ogre::Vector3(-1, -2, -3));
}

TEST_F(MarkerBillboardTest, AShownMarkerFollowsItsOwner)
{
    MarkerBillboard marker(&owner, 8.0f, set);
    marker.show();
    owner.setPosition(Ogre::Vector3(5, 0, -5));
    EXPECT_EQ(marker.getBillboard()->getPosition(), Ogre::Vector3(10, 20, 30)) << "only on request";
    marker.updatePosition();
    EXPECT_EQ(marker.getBillboard()->getPosition(), Ogre::Vector3(5, 0, -5));
}

TEST_F(MarkerBillboardTest, TwentyFiveSecondsOfFramesTurnItOnce)
{
    MarkerBillboard marker(&owner, 8.0f, set);
    marker.show();
    for (int frame = 0; frame < 25 * 60; ++frame)
        marker.rotate(1.0f / 60.0f);
    EXPECT_NEAR(marker.getBillboard()->getRotation().valueDegrees(), 360.0f, 0.05f);
}

TEST_F(MarkerBillboardTest, TheDestructorTakesItsBillboardAndLeavesOthers)
{
    MarkerBillboard other(&owner, 3.0f, set);
    other.show();
    {
        MarkerBillboard marker(&owner, 8.0f, set);
        marker.show();
        EXPECT_EQ(set->getNumBillboards(), 2);
    }
    ASSERT_EQ(set->getNumBillboards(), 1);
    // The count alone would also pass if the wrong billboard had been removed, so the one left is
    // compared with the marker still alive.
    EXPECT_EQ(set->getBillboard(0), other.getBillboard());
}

TEST_F(MarkerBillboardTest, AFullSetLeavesTheMarkerHidden)
{
    Ogre::BillboardSet* small = scene->createBillboardSet("StarsystemKnownMarker", 1);
    // An Ogre set grows by default when its pool runs out. With that off, the pool of one is used
    // up by the first marker and the second gets no billboard.
    small->setAutoextend(false);
    MarkerBillboard first(&owner, 8.0f, small);
    MarkerBillboard second(&owner, 8.0f, small);
    first.show();
    second.show();
    EXPECT_TRUE(first.isShown());
    EXPECT_FALSE(second.isShown());
    // Turning and hiding a marker that never got a billboard must leave the first marker's alone
    // and add no further log line.
    second.rotate(1.0f);
    second.hide();
    EXPECT_EQ(small->getNumBillboards(), 1);
    EXPECT_EQ(countLogged("MarkerBillboard: billboard set 'StarsystemKnownMarker' is full"), 1u);
}

} // namespace
