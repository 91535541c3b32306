// Scenes on a headless root: the id and node maps, replacing a unit's visual, removing the dead, the
// destruction that deletes every visual once, and what happens when a unit dies or goes before its visual.
#include "SceneWorld.h"

#include "scene/MainMenuScene.h"
#include "scene/SceneCounters.h"
#include "scene/SceneController.h"

namespace {

// Most of the tests build a TestScene, hand it raw CountedVisual pointers through addObject, and
// read the deletions() map, keyed by unit id, to see what the scene freed. The units live in the
// fixture's vector, so they outlast the test's local scene unless a test pops one. The deletions
// map is a single static: the fixture empties it before a test, and a test that loops over cases
// has to empty it again for each pass. The last tests leave the maps alone and check pausing,
// collecting, the main menu's camera and the shared counters.
class SceneTest : public SceneWorld {};

TEST_F(SceneTest, AddObjectEntersBothMapsAndRemoveByIdDeletesTheVisual)
{
    auto scene = std::make_unique<TestScene>(root.get());
    // The scene owns the visual once it is added; the test must not delete it. The constructor
    // alone already makes it the unit's visual.
    auto* visual = new CountedVisual(unit(5), scene.get());
    scene->addObject(visual);
    EXPECT_EQ(scene->findObject(5), visual);
    EXPECT_EQ(scene->findObjectByNode(visual->getNode()), visual);

    scene->removeObjectById(5);
    scene->removeObjectById(5); // an unknown id does nothing
    EXPECT_EQ(scene->findObject(5), nullptr);
    EXPECT_TRUE(scene->getObjectsByNode().empty());
    EXPECT_EQ(deletions()[5], 1);
    EXPECT_EQ(units[0]->getVisual(), nullptr); // the unit forgot the deleted visual
}

TEST_F(SceneTest, ReplacedVisualOfAUnitKeepsTheNewerOneWhenEitherIsRemoved)
{
    struct Case {
        bool removeOlder;
    };
    for (const Case& c : {Case{true}, Case{false}}) {
        // The fixture clears the counts once per test, not once per case; without this the second
        // pass would start at 2.
        deletions().clear();
        auto scene = std::make_unique<TestScene>(root.get());
        SpaceUnit* shown = unit(7);
        auto* older = new CountedVisual(shown, scene.get());
        scene->addObject(older);
        auto* newer = new CountedVisual(shown, scene.get());
        // Both visuals show unit 7, so the newer one takes over the id entry, while the older one
        // stays reachable through its own node.
        scene->addObject(newer);
        ASSERT_EQ(scene->findObject(7), newer);

        if (c.removeOlder) {
            // The older one goes; the id stays with the newer one.
            scene->removeObject(older);
            EXPECT_EQ(scene->findObject(7), newer);
        } else {
            // Removal by id reaches the newer visual only. The older one does not get the id back,
            // but it is still in the node map.
            scene->removeObjectById(7);
            EXPECT_EQ(scene->findObject(7), nullptr);
            EXPECT_EQ(scene->findObjectByNode(older->getNode()), older);
        }
        // Both visuals count under id 7, so one removal gives 1 and the scene's end brings the
        // total to 2. A 3 would mean a double deletion, a 1 a leak.
        EXPECT_EQ(deletions()[7], 1);
        scene.reset();
        EXPECT_EQ(deletions()[7], 2) << "each visual deleted exactly once";
    }
}

TEST_F(SceneTest, DestructionDeletesEveryVisualOnceFromBothMaps)
{
    auto scene = std::make_unique<TestScene>(root.get());
    for (int id = 1; id <= 4; ++id)
        scene->addObject(new CountedVisual(unit(id), scene.get()));
    // Only in the node map: a visual whose id entry was taken over.
    scene->addObject(new CountedVisual(unit(4), scene.get()));
    // Five visuals stand under four ids. Walking the id map alone would miss the first visual of
    // unit 4; deleting from both maps without care would free the others twice.
    scene.reset();
    EXPECT_EQ(deletions(), (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}, {4, 2}}));
}

TEST_F(SceneTest, RemoveDeadObjectsTakesOnlyTheDead)
{
    auto scene = std::make_unique<TestScene>(root.get());
    for (int id = 1; id <= 3; ++id)
        scene->addObject(new CountedVisual(unit(id), scene.get()));
    scene->removeDeadObjects();
    EXPECT_EQ(scene->getObjectsById().size(), 3u);
    // Asks for an empty map instead of looking up ids, because deletions()[id] would itself insert
    // a zero entry and spoil the whole-map comparison below.
    EXPECT_TRUE(deletions().empty());

    // Here the visual is marked dead, not its unit; the sweep goes by the visual's flag.
    scene->findObject(2)->setDead(true);
    scene->removeDeadObjects();
    EXPECT_EQ(scene->findObject(2), nullptr);
    EXPECT_EQ(scene->getObjectsById().size(), 2u);
    EXPECT_EQ(deletions(), (std::map<int, int>{{2, 1}}));
}

TEST_F(SceneTest, AUnitThatDiesOrGoesLeavesItsVisualToTheScene)
{
    for (bool deleteUnit : {false, true}) {
        deletions().clear();
        auto scene = std::make_unique<TestScene>(root.get());
        SpaceUnit* shown = unit(9);
        auto* visual = new CountedVisual(shown, scene.get());
        scene->addObject(visual);

        // pop_back destroys the unit made last, which is the one shown. The unit 9 of the first
        // pass is still in the vector ahead of it.
        if (deleteUnit)
            units.pop_back();
        else
            shown->setDead(true);
        // Still in the scene's maps, so it must still be alive: marked dead, not deleted.
        EXPECT_TRUE(deletions().empty());
        EXPECT_TRUE(visual->isDead());
        EXPECT_EQ(visual->getSpaceUnit(), nullptr);
        // The unit was made with faction 1, so -2 shows that the visual no longer asks it and
        // answers for having no unit.
        EXPECT_EQ(visual->getFactionId(), -2);
        // After pop_back the pointer shown dangles, so the unit is asked only in the case where it
        // still exists.
        if (!deleteUnit)
            EXPECT_EQ(shown->getVisual(), nullptr);

        scene->removeDeadObjects();
        EXPECT_EQ(scene->findObject(9), nullptr);
        EXPECT_TRUE(scene->getObjectsByNode().empty());
        EXPECT_EQ(deletions()[9], 1);
    }
}

TEST_F(SceneTest, SetDeadTwiceLetsTheUnitForgetItsVisualOnlyOnce)
{
    auto scene = std::make_unique<TestScene>(root.get());
    SpaceUnit* shown = unit(3);
    auto* first = new CountedVisual(shown, scene.get());
    scene->addObject(first);
    first->setDead(true);
    EXPECT_EQ(shown->getVisual(), nullptr);

    // The unit gets a new visual; a second setDead on the old one must not take it away.
    auto* second = new CountedVisual(shown, scene.get());
    // The first call already cut the tie between this visual and the unit. If the second call
    // cleared the unit's pointer again, it would wipe out the newer visual.
    first->setDead(true);
    EXPECT_EQ(shown->getVisual(), second);
    // This one was not added to the scene, so the test has to delete it; the scene frees the
    // first.
    delete second;
}

TEST_F(SceneTest, RemovingAVisualTellsTheBoundController)
{
    // Records each call, so comparing the whole vector below also catches a visual reported twice.
    // It is declared before the scene and therefore outlives it.
    struct Forgetting : SceneController {
        std::vector<SpaceUnitVisual*> forgotten;
        void forgetVisual(SpaceUnitVisual* visual) override { forgotten.push_back(visual); }
    } controller;
    auto scene = std::make_unique<TestScene>(root.get());
    scene->setController(&controller);
    auto* visual = new CountedVisual(unit(1), scene.get());
    scene->addObject(visual);
    scene->removeObjectById(1);
    EXPECT_EQ(controller.forgotten, std::vector<SpaceUnitVisual*>{visual});
    // Unbinds the controller before the scene is destroyed, so the teardown reports nothing to it.
    scene->setController(nullptr);
}

TEST_F(SceneTest, PauseStopsTheVisualsAndResumeGoesOn)
{
    auto scene = std::make_unique<TestScene>(root.get());
    auto* visual = new CountedVisual(unit(1), scene.get());
    scene->addObject(visual);
    scene->pauseObjects();
    EXPECT_TRUE(scene->isPaused());
    EXPECT_TRUE(visual->isPaused());
    EXPECT_FALSE(visual->update(0.1f, nullptr));
    // Exact equality is fine: a refused update must add nothing at all to the elapsed time.
    EXPECT_EQ(visual->getElapsed(), 0.0f);
    scene->resumeObjects();
    EXPECT_FALSE(visual->isPaused());
    EXPECT_TRUE(visual->update(0.1f, nullptr));
}

TEST_F(SceneTest, CollectSpaceshipsTakesOnlySpaceships)
{
    auto scene = std::make_unique<TestScene>(root.get());
    scene->addObject(new CountedVisual(unit(1, SPACEUNIT_SPACESHIP), scene.get()));
    scene->addObject(new CountedVisual(unit(2, SPACEUNIT_PLANET), scene.get()));
    scene->addObject(new CountedVisual(unit(3, SPACEUNIT_SPACESHIP), scene.get()));
    std::map<int32_t, SpaceUnitVisual*> ships;
    scene->collectSpaceships(ships);
    EXPECT_EQ(ships.size(), 2u);
    // A map holds a key at most once, so a sum of 2 means that both ship ids are there and, with
    // the size of 2, that the planet is not.
    EXPECT_EQ(ships.count(1) + ships.count(3), 2u);
    EXPECT_EQ(scene->collectSpaceships().size(), 2u);
}

TEST_F(SceneTest, ViewportNeedsACameraAndAWindow)
{
    // Headless: a camera but no window, so no viewport; a scene without a camera never makes one.
    auto scene = std::make_unique<TestScene>(root.get());
    scene->createViewport(0, 0, 0, 1, 1);
    EXPECT_EQ(scene->getViewport(), nullptr);
}

TEST_F(SceneTest, MainMenuSceneHasItsCameraAtTheOriginAndThePlanetAhead)
{
    auto menu = std::make_unique<MainMenuScene>(root.get());
    ASSERT_NE(menu->getSceneManager(), nullptr);
    EXPECT_EQ(menu->getSceneManager()->getName(), "MainMenu");
    Ogre::Camera* camera = menu->getCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->getName(), "Camera");
    EXPECT_FLOAT_EQ(camera->getNearClipDistance(), 0.01f);
    EXPECT_FLOAT_EQ(camera->getFarClipDistance(), 10000000.0f);
    // Ogre ANDs these flags with a query's mask, so with 0 no scene query returns the camera.
    EXPECT_EQ(camera->getQueryFlags(), 0u);
    EXPECT_EQ(menu->getCameraNode()->getPosition(), Ogre::Vector3::ZERO);
    // The camera looks down -Z: the planet must be there to be seen.
    EXPECT_LT(menu->getPlanetNode()->getPosition().z, 0.0f);
    EXPECT_EQ(menu->getViewType(), 0);
}

TEST_F(SceneTest, UniqueNamesCountUpInDecimal)
{
    // The counter may have been advanced earlier in the same process, so the test measures from
    // the first name it gets instead of expecting a fixed number. stoi would throw if the name did
    // not start with a number.
    const int first = std::stoi(makeUniqueName());
    EXPECT_EQ(makeUniqueName(), std::to_string(first + 1));
    EXPECT_EQ(makeUniqueName(), std::to_string(first + 2));
    const int32_t id = nextSceneObjectId();
    EXPECT_EQ(nextSceneObjectId(), id + 1);
}

} // namespace
