// Star-system markers: the sun's set by colour and avoid flag, its size, the rings of the game and of the
// editor, selection, moving a marker in and outside the editor, and the systems that get no marker.
#include "galaxymap/GalaxyMapWorld.h"

#include <limits>

#include <OgreBillboard.h>

#include "starsystem/MarkerBillboard.h"

namespace {

class StarsystemMarkerTest : public GalaxyMapWorld {
protected:
    // Places systems 10 apart in x by id, with z = 5. Call it before build(), since colour and
    // scale are set on the system after it has been added and the marker's sun is made from them.
    Starsystem* system(int32_t id, int32_t colour, int32_t scale = 3)
    {
        Starsystem* made = addSystem(data, id, Ogre::Vector3(10.0f * static_cast<float>(id), 0.0f, 5.0f));
        made->sunColorType = colour;
        made->scale = scale;
        return made;
    }
};

TEST_F(StarsystemMarkerTest, EachSunColourShowsInItsOwnSetAtTheScaledPosition)
{
    for (int32_t colour = 0; colour <= 4; ++colour)
        system(colour + 1, colour);
    build();
    for (int32_t colour = 0; colour <= 4; ++colour) {
        const StarsystemMarker* marker = scene->getMarker(colour + 1);
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->getSunSet(), scene->getSunSet(colour));
        ASSERT_NE(marker->getSunBillboard(), nullptr);
        // The plain system position is the expected one because galaxyMapKeys() sets the scene
        // scale to 1.
        EXPECT_EQ(marker->getSunBillboard()->getPosition(), galaxy->getStarsystem(colour + 1)->position);
    }
    // One sun per set also shows that no system left a second billboard in another colour's set.
    for (int32_t colour = 0; colour <= 4; ++colour)
        EXPECT_EQ(scene->getSunSet(colour)->getNumBillboards(), 1);
}

TEST_F(StarsystemMarkerTest, SunSizeIsScaleValueTimesSceneScaleTimesStarsystemsScale)
{
    // With starsystemsScale 10, 3 * 1 * 10 = 30 and 3 * 2 * 10 = 60. A scale value of 0 or below
    // still gets a sun, of size 0 and not of negative size.
    const struct {
        int32_t scale;
        const char* sceneScale;
        float size;
    } cases[] = {{3, "1", 30.0f}, {3, "2", 60.0f}, {0, "1", 0.0f}, {-4, "1", 0.0f}};
    for (const auto& c : cases) {
        setKey("sceneVariables/galaxyMap/sceneScale", c.sceneScale);
        Starsystem* made = system(1, 0, c.scale);
        build();
        const Ogre::Billboard* sun = scene->getMarker(1)->getSunBillboard();
        ASSERT_NE(sun, nullptr);
        EXPECT_FLOAT_EQ(sun->getOwnWidth(), c.size) << c.scale << " x " << c.sceneScale;
        EXPECT_FLOAT_EQ(sun->getOwnHeight(), c.size);
        // The scene goes first, while the system its marker belongs to still exists. Removing the
        // system then frees id 1 for the next case.
        scene.reset();
        galaxy->removeStarsystem(made);
    }
}

TEST_F(StarsystemMarkerTest, AnAvoidedSystemShowsTheAvoidSunUntilTheFlagIsCleared)
{
    Starsystem* blue = system(1, 1);
    // Only the entry of the local faction, 0, counts: system 1 shows the avoid sun, while system
    // 2, avoided by faction 1, keeps its own colour.
    blue->avoidedBy[0] = true;
    blue->avoidedBy[1] = false;
    Starsystem* otherAvoids = system(2, 0);
    otherAvoids->avoidedBy[1] = true;
    build();
    StarsystemMarker* marker = scene->getMarker(1);
    EXPECT_EQ(marker->getSunSet(), scene->getSunSet(GalaxyMapScene::AVOIDED_SUN_KEY));
    EXPECT_EQ(scene->getMarker(2)->getSunSet(), scene->getSunSet(0));
    blue->avoidedBy[0] = false;
    // Clearing the flag does not change the marker by itself; the sun has to be made again to move
    // to the other set.
    marker->createSunBillboard();
    EXPECT_EQ(marker->getSunSet(), scene->getSunSet(1));
    // The old sun is gone from the avoid set, one sun is left in the blue one.
    EXPECT_EQ(scene->getSunSet(GalaxyMapScene::AVOIDED_SUN_KEY)->getNumBillboards(), 0);
    EXPECT_EQ(scene->getSunSet(1)->getNumBillboards(), 1);
}

TEST_F(StarsystemMarkerTest, TheGameHasOnlyHiddenHighlightAndSelectedRingsAndSelectionShowsOne)
{
    system(1, 0);
    build();
    StarsystemMarker* marker = scene->getMarker(1);
    ASSERT_NE(marker->getHighlightRing(), nullptr);
    ASSERT_NE(marker->getSelectedRing(), nullptr);
    // Outside the editor these two rings are not made at all, unlike the highlight and selected
    // rings, which exist but are hidden.
    EXPECT_EQ(marker->getActiveRing(), nullptr);
    EXPECT_EQ(marker->getKnownRing(), nullptr);
    EXPECT_FALSE(marker->getHighlightRing()->isShown());
    EXPECT_FALSE(marker->getSelectedRing()->isShown());
    GameMessage joined(0);
    // Channel 5 shows the selected ring and channel 6 hides it again.
    marker->sceneEventChannel5(joined);
    ASSERT_TRUE(marker->getSelectedRing()->isShown());
    EXPECT_EQ(marker->getSelectedRing()->getBillboardSet(), manager()->getBillboardSet("SelectedRadius"));
    EXPECT_FLOAT_EQ(marker->getSelectedRing()->getBillboard()->getOwnWidth(), StarsystemMarker::RING_SIZE);
    marker->sceneEventChannel6(joined);
    EXPECT_FALSE(marker->getSelectedRing()->isShown());
}

TEST_F(StarsystemMarkerTest, MovingAMarkerMovesTheSystemAndSunOnlyInTheEditor)
{
    Starsystem* moved = system(1, 0);
    system(2, 0);
    auto* group = new StarsystemGroup();
    group->addStarsystem(moved);
    group->addStarsystem(galaxy->getStarsystem(2));
    galaxy->addStarsystemGroup(group);
    build();
    // In the game the call leaves both the system and its sun at (10, 0, 5).
    scene->getMarker(1)->setPosition(Ogre::Vector3(500, 0, 0));
    EXPECT_EQ(moved->position, Ogre::Vector3(10, 0, 5));
    EXPECT_EQ(scene->getMarker(1)->getSunBillboard()->getPosition(), Ogre::Vector3(10, 0, 5));

    // The rings are made during the build, so the editor flag needs a new scene to take effect.
    scene.reset();
    StartupOptions::getSingleton()->editor = true;
    // Only system 1 is explored, so its known ring shows while that of system 2 exists hidden.
    local->exploredStarsystems = {1};
    build();
    StarsystemMarker* marker = scene->getMarker(1);
    ASSERT_NE(marker->getActiveRing(), nullptr);
    EXPECT_TRUE(marker->getActiveRing()->isShown());
    EXPECT_TRUE(marker->getKnownRing()->isShown());
    EXPECT_FALSE(scene->getMarker(2)->getKnownRing()->isShown());
    marker->setPosition(Ogre::Vector3(40, 0, 5));
    EXPECT_EQ(moved->position, Ogre::Vector3(40, 0, 5));
    EXPECT_EQ(marker->getSunBillboard()->getPosition(), Ogre::Vector3(40, 0, 5));
    EXPECT_EQ(marker->getActiveRing()->getBillboard()->getPosition(), Ogre::Vector3(40, 0, 5));
    // The group's centre follows the move: the x values 40 and 20 average to 30, where 10 and 20
    // gave 15 before.
    EXPECT_EQ(group->center, Ogre::Vector3(30, 0, 5));
}

TEST_F(StarsystemMarkerTest, ASystemWithoutAFinitePositionGetsNoMarkerAndOneLine)
{
    system(1, 0);
    // One coordinate that is not finite is enough to refuse the marker; y and z are still valid.
    system(2, 0)->position.x = std::numeric_limits<float>::quiet_NaN();
    addLane(*galaxy, 1, 2);
    galaxy->registerStarlanes();
    // Both ends are explored, so the lane would be drawn if system 2 had a marker.
    local->exploredStarsystems = {1, 2};
    build();
    EXPECT_NE(scene->getMarker(1), nullptr);
    EXPECT_EQ(scene->getMarker(2), nullptr);
    EXPECT_EQ(logCount("has no finite position"), 1);
    // Its lane has no end to be drawn from.
    EXPECT_EQ(galaxy->getStarlane(0)->chainIndex, -1);
}

TEST_F(StarsystemMarkerTest, DestroyingTheMapTakesEverySunOutAndTheSystemForgetsItsMarker)
{
    Starsystem* made = system(1, 2);
    build();
    // The system points back to its marker without owning it, so the link must be cleared when the
    // map goes, or it would dangle.
    EXPECT_EQ(made->getVisual(), scene->getMarker(1));
    scene.reset();
    EXPECT_EQ(made->getVisual(), nullptr);
}

} // namespace
