// One unit visual: where its node goes each frame (battle pose or the unit's own place), its axes, the
// node-less form, selection events, voices, and the small messages and timeline keys built on visuals.
#include "SceneWorld.h"

#include "audio/SpeechMessage.h"
#include "core/MessageDispatcher.h"
#include "gamedata/SpeechCommandTable.h"
#include "gui/GuiManager.h"
#include "scene/ObjectMessage.h"
#include "scene/ObjectTimelineKey.h"
#include "scene/ScenePanel.h"
#include "scene/Timeline.h"
#include "scene/VisualEventMessage.h"

namespace {

class VisualTest : public SceneWorld {};

// Compares axis by axis with a small tolerance, because blended poses and quaternion turns leave
// rounding errors that an exact comparison would reject.
void expectNear(const Ogre::Vector3& actual, const Ogre::Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(VisualTest, TheNodeFollowsThePoseInBattleAndTheUnitElsewhere)
{
    struct Case {
        bool battle;
        Ogre::Vector3 expected;
    };
    // The same unit and target pose run through both kinds of scene. In battle the node is halfway
    // from x = 0 to the target's x = 4, which is 2. Elsewhere the pose is ignored and the node
    // takes the unit's own x of 50.
    for (const Case& c : {Case{true, {2, 0, 0}}, Case{false, {50, 0, 0}}}) {
        TestScene scene(root.get(), c.battle ? 3 : 2, c.battle);
        SpaceUnit* shown = unit(1);
        auto* visual = new CountedVisual(shown, &scene);
        scene.addObject(visual);
        // Moved only after the visual was built, so the second case passes only if update reads
        // the unit's position afresh.
        shown->position = Ogre::Vector3(50, 0, 0);
        UnitPose target;
        target.position = Ogre::Vector3(4, 0, 0);
        target.face = Ogre::Vector3::UNIT_X;
        target.up = Ogre::Vector3::UNIT_Y;
        visual->setTargetPose(target);
        EXPECT_TRUE(visual->update(0.02f, nullptr)); // t = 0.5
        expectNear(visual->getNode()->getPosition(), c.expected);
        // x axis along the pose's forward vector, y along its up vector.
        const Ogre::Quaternion turn = visual->getNode()->getOrientation();
        // Taken from the current pose rather than the target, since at t = 0.5 the visual need not
        // have reached the target's direction yet.
        const Ogre::Vector3 forward = visual->getCurrentPose().face;
        expectNear(turn * Ogre::Vector3::UNIT_X, forward);
        expectNear(turn * Ogre::Vector3::UNIT_Y, Ogre::Vector3::UNIT_Y);
    }
}

TEST_F(VisualTest, ADeadVisualStopsUpdating)
{
    TestScene scene(root.get());
    auto* visual = new CountedVisual(unit(1), &scene);
    scene.addObject(visual);
    // A place neither the unit nor a pose would give, so a dead visual that still moved its node
    // would be noticed. The comparison below can be exact because nothing may write to the node.
    visual->getNode()->setPosition(7, 7, 7);
    visual->setDead(true);
    EXPECT_FALSE(visual->update(0.1f, nullptr));
    EXPECT_EQ(visual->getNode()->getPosition(), Ogre::Vector3(7, 7, 7));
}

// Here the node's local Z goes along the unit's direction, while the battle update tested above
// puts local X along it. A model has to suit the axis of the path that turns it.
TEST_F(VisualTest, AlignToUnitTurnsZAlongTheUnitsDirection)
{
    TestScene scene(root.get());
    SpaceUnit* shown = unit(1);
    shown->face = Ogre::Vector3::UNIT_X;
    shown->up = Ogre::Vector3::UNIT_Y;
    auto* visual = new CountedVisual(shown, &scene);
    scene.addObject(visual);
    visual->alignToUnit();
    expectNear(visual->getNode()->getOrientation() * Ogre::Vector3::UNIT_Z, Ogre::Vector3::UNIT_X);
    expectNear(visual->getNode()->getOrientation() * Ogre::Vector3::UNIT_Y, Ogre::Vector3::UNIT_Y);
}

TEST_F(VisualTest, TheNodelessFormReportsItsPositionAndNoSize)
{
    TestScene scene(root.get());
    // Lives on the stack and is not handed to the scene. Declared after the scene, it is destroyed
    // before it.
    SpaceUnitVisual visual(Ogre::Vector3(1, 2, 3), unit(1), &scene);
    EXPECT_EQ(visual.getPosition(), Ogre::Vector3(1, 2, 3));
    EXPECT_EQ(visual.getBoundingRadius(), 0.0f);
    EXPECT_EQ(visual.getOrientation(), Ogre::Quaternion::IDENTITY);
    EXPECT_FALSE(visual.playAnimation("idle"));
    EXPECT_FALSE(visual.stopAnimation("idle"));
    EXPECT_EQ(visual.createTacticalIcon(), nullptr);
    // Without a node it takes no entry in the node map, so it cannot shadow another visual's.
    Scene::ObjectsByNode map;
    visual.attach(map);
    EXPECT_TRUE(map.empty());
}

TEST_F(VisualTest, BoundingRadiusIsOneAndAHalfTimesTheLargestCorner)
{
    TestScene scene(root.get());
    Ogre::Entity* cube = scene.getSceneManager()->createEntity(Ogre::SceneManager::PT_CUBE);
    Ogre::SceneNode* node = scene.getSceneManager()->getRootSceneNode()->createChildSceneNode();
    node->attachObject(cube);
    auto* visual = new SpaceUnitVisual(unit(1), &scene, node, cube);
    scene.addObject(visual);
    // Measured from the mesh's own box, so no size is assumed. The viewing distance comes to four
    // times the radius: a corner 10 units out would give a radius of 15 and a distance of 60.
    const float corner = cube->getBoundingBox().getMaximum().length();
    EXPECT_FLOAT_EQ(visual->getBoundingRadius(), 1.5f * corner);
    EXPECT_FLOAT_EQ(visual->getViewingDistance(), 6.0f * corner);
}

TEST_F(VisualTest, SelectionEventsReachSetSelected)
{
    // Records the calls in order instead of passing them to the base class, so a missing, repeated
    // or swapped event shows up in the comparison.
    struct Selecting : CountedVisual {
        using CountedVisual::CountedVisual;
        std::vector<bool> calls;
        void setSelected(bool selected) override { calls.push_back(selected); }
    };
    TestScene scene(root.get());
    auto* visual = new Selecting(unit(1), &scene);
    scene.addObject(visual);
    MessageDispatcher selection;
    selection.addReceiver(visual->asUnitEventListener(), false);
    ObjectMessage joined(visual);
    // The number given to broadcast decides the meaning, as both messages are built alike: 5
    // arrives as setSelected(true) and 6 as setSelected(false).
    selection.broadcast(joined, 5);
    ObjectMessage left(visual);
    selection.broadcast(left, 6);
    EXPECT_EQ(visual->calls, (std::vector<bool>{true, false}));
}

TEST_F(VisualTest, VoiceRequestsGoOnChannelTwoWithTheirFields)
{
    TestScene scene(root.get());
    auto* visual = new CountedVisual(unit(4), &scene);
    scene.addObject(visual);
    KeepingReceiver speech;
    visual->getSpeechDispatcher().addReceiver(&speech, false);
    // With the flag off nothing may be sent, so the single message counted below can only come
    // from the second call.
    visual->playVoice(3, false);
    EXPECT_TRUE(speech.messages.empty());
    visual->playVoice(3, true);
    ASSERT_EQ(speech.messages.size(), 1u);
    const auto& message = speech.at<SpeechMessage>(0);
    EXPECT_EQ(message.channel, 2);
    // The unit's number, 4 here, and not the 3 passed to playVoice.
    EXPECT_EQ(message.objectId, 4);
    EXPECT_EQ(message.priority, 50);
    EXPECT_EQ(message.timeoutMs, 5000);
    EXPECT_EQ(message.position, Ogre::Vector3::ZERO);
    EXPECT_FALSE(message.persona.empty());
    // The table is shared by the whole process, so it is dropped here and later tests do not
    // inherit it.
    SpeechCommandTable::destroySingleton();
}

TEST_F(VisualTest, ObjectMessagesCarryTheVisualOrAValue)
{
    TestScene scene(root.get());
    auto* visual = new CountedVisual(unit(12), &scene);
    scene.addObject(visual);
    // Built from a visual, the message takes its value from the unit's number, 12. Built from a
    // plain number it has a null visual, so a receiver must check the pointer before using it.
    ObjectMessage byVisual(visual);
    EXPECT_EQ(byVisual.typeId, 214);
    EXPECT_EQ(byVisual.value, 12);
    EXPECT_EQ(byVisual.secondValue, -1);
    ObjectMessage byValue(33);
    EXPECT_EQ(byValue.visual, nullptr);
    EXPECT_EQ(byValue.value, 33);
    EXPECT_EQ(byValue.secondValue, -1);

    VisualEventMessage hidden(visual);
    // Cloned through the base class and cast back: a clone that kept only the GameMessage part
    // would make the cast return null. The copy refers to the same visual and does not duplicate
    // it.
    std::unique_ptr<GameMessage> copy = hidden.clone();
    auto* event = dynamic_cast<VisualEventMessage*>(copy.get());
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->visual, visual);
    EXPECT_EQ(event->typeId, 216);
    EXPECT_EQ(event->secondId, 3);
    EXPECT_EQ(event->value, -1);
}

TEST_F(VisualTest, TimelineKeysAreNumberedFromOnePerOwner)
{
    TestScene scene(root.get());
    auto* visual = new CountedVisual(unit(1), &scene);
    scene.addObject(visual);
    // Set before the object key is built, which is expected to pick up this position from the
    // visual.
    visual->setPosition(Ogre::Vector3(5, 6, 7));
    Timeline first("first");
    Timeline second("second");
    std::vector<int> numbers;
    // Each owner counts for itself: the keys go to first, first, second, first and get 1, 2, 1, 3.
    // The object key made afterwards is the second one on its timeline, so plain and object keys
    // share one count.
    for (Timeline* owner : {&first, &first, &second, &first}) {
        auto* key = new TimelineKey(owner, 0.5f);
        owner->addKey(key);
        numbers.push_back(key->number);
    }
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 1, 3}));
    auto* objectKey = new ObjectTimelineKey(&second, 1.0f, visual);
    second.addKey(objectKey);
    EXPECT_EQ(objectKey->number, 2);
    EXPECT_EQ(objectKey->position, Ogre::Vector3(5, 6, 7));
    EXPECT_TRUE(first.update(0.1f, nullptr));
    EXPECT_EQ(first.rate, 25.0f);
}

TEST_F(VisualTest, RemoveFromSelectionDropsOnlyTheFirstMatch)
{
    TestScene scene(root.get());
    auto* a = new CountedVisual(unit(1), &scene);
    auto* b = new CountedVisual(unit(2), &scene);
    scene.addObject(a);
    scene.addObject(b);
    // One visual is listed twice, to tell removing one match from removing all of them. The panel
    // works on this very list through the pointer, so the test sees each change directly.
    ScenePanel::SelectionList selection{a, b, a};
    ScenePanel panel("NoSuchPanel", &selection, &scene, nullptr);
    // No element exists for this name, yet removing from the selection must still work without
    // one.
    EXPECT_EQ(panel.getElement(), nullptr);
    panel.removeFromSelection(b);
    EXPECT_EQ(selection, (ScenePanel::SelectionList{a, a}));
    panel.removeFromSelection(a);
    EXPECT_EQ(selection, (ScenePanel::SelectionList{a}));
    panel.removeFromSelection(b); // not there: unchanged
    EXPECT_EQ(selection, (ScenePanel::SelectionList{a}));
    GuiManager::destroySingleton();
}

} // namespace
