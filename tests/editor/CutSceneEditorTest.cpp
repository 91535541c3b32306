// The cut-scene editor on the shipped GUI files and a headless star-system scene: the cut-scene model (key
// frames per time, interpolation), the text helpers it shows its numbers with, the time-line rows and their
// key-frame buttons, scrubbing, the camera dummies, and the input it takes from the view's controller.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>

#include "core/InputCore.h"
#include "core/MouseMessage.h"
#include "core/Utilities.h"
#include "editor/CutScene.h"
#include "editor/CutSceneCameraDummy.h"
#include "editor/CutSceneEditor.h"
#include "editor/CutSceneEditorController.h"
#include "editor/CutSceneInfoPanel.h"
#include "editor/CutSceneKeyFrame.h"
#include "editor/CutSceneKeyFramePanel.h"
#include "editor/CutSceneTimeLine.h"
#include "editor/CutSceneTimeLineRow.h"
#include "gamedata/SpaceUnit.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/ContentPane.h"
#include "gui/GuiManager.h"
#include "gui/Slider.h"
#include "gui/SliderEvent.h"
#include "gui/TextArea.h"
#include "scene/SceneController.h"
#include "scene/SceneInput.h"
#include "screens/ScreenHost.h"
#include "starsystem/Scene3DWorld.h"
#include "support/ShippedGui.h"

namespace {

// ---- the model and the text helpers, without a scene ----

// A time line whose key frames sit at the given positions (no dummy: the positions are set by hand).
struct Track {
    CameraTimeLine line{"Timeline1", "Timeline1"};
    // The cast holds because a camera time line creates camera key frames; the model test below
    // checks their type. Calling this twice with the same time would replace the first frame, so
    // the cases use distinct times.
    void at(float t, const Ogre::Vector3& position)
    {
        static_cast<CameraKeyFrame*>(line.createKeyFrame(t))->position = position;
    }
};

// The position is found by the share of time passed between the two neighbouring key frames. At
// 4.5, between the frames at 3 and 5, the share is 1.5 / 2 = 0.75, so y is 0 + 0.75 * 20 = 15.
// Outside the range nothing is extrapolated.
TEST(CutSceneModelTest, PositionsAreLinearBetweenKeyFramesAndHeldOutsideThem)
{
    Track track;
    track.at(1.0f, Ogre::Vector3(0, 0, 0));
    track.at(3.0f, Ogre::Vector3(10, 0, 0));
    track.at(5.0f, Ogre::Vector3(10, 20, 0));
    const struct {
        float t;
        Ogre::Vector3 expected;
    } cases[] = {
        {1.0f, {0, 0, 0}},   {3.0f, {10, 0, 0}},  {5.0f, {10, 20, 0}},  // at a key frame: exactly its position
        {2.0f, {5, 0, 0}},   {4.5f, {10, 15, 0}},                       // between two
        {0.0f, {0, 0, 0}},   {-2.0f, {0, 0, 0}},                        // before the first: the first's
        {6.0f, {10, 20, 0}},                                            // after the last: the last's
    };
    for (const auto& c : cases)
        EXPECT_TRUE(interpolatePosition(track.line, c.t).positionEquals(c.expected, 1e-5f)) << "t = " << c.t;
    // A time line without key frames has no neighbour to hold, and the result is the zero vector
    // rather than a failure.
    EXPECT_EQ(Ogre::Vector3::ZERO, interpolatePosition(CameraTimeLine("Empty", "Empty"), 1.0f));
}

TEST(CutSceneModelTest, OneKeyFramePerTimeNumberedFromZeroTheNewestSelected)
{
    // The frames are created out of time order on purpose: the number follows the order of
    // creation, so the frame at 5 gets 0 and the frame at 0 gets 1.
    CameraTimeLine line("Timeline1", "Timeline1");
    KeyFrame* atEnd = line.createKeyFrame(5.0f);
    KeyFrame* atStart = line.createKeyFrame(0.0f);
    EXPECT_EQ(0, atEnd->number);
    EXPECT_EQ(1, atStart->number);
    EXPECT_EQ(KeyFrame::TYPE_CAMERA, atStart->type);
    EXPECT_EQ(&line, atStart->timeLine);
    // The second frame at 5 replaces the first in the list, so atEnd must not be used from here
    // on. Its number is not reused: the count goes on to 2 although the list still holds two
    // frames.
    KeyFrame* again = line.createKeyFrame(5.0f);
    ASSERT_EQ(2u, line.keyFrames.size());
    EXPECT_EQ(again, line.findKeyFrame(5.0f));
    EXPECT_EQ(2, again->number);
    EXPECT_EQ(again, line.selectedKeyFrame);
    CutScene scene("Unnamed");
    EXPECT_FLOAT_EQ(5.0f, scene.duration);
    EXPECT_EQ(0, scene.timeLineCount);
}

// The half percent is added to the fraction before the scaling by 100, and the cut is towards
// zero. For 0.125 the sum lies just below 0.13 in binary floating point, so the result is 12 and
// not 13. For -0.2 the sum is -0.195, which gives -19.5 and then -19.
TEST(CutSceneTextTest, PercentAddsTheSinglePrecisionHalfPercentAndTruncates)
{
    const struct {
        float x;
        const char* expected;
    } cases[] = {{0.5f, "50"}, {0.996f, "100"}, {0.125f, "12"}, {-0.2f, "-19"}, {0.0f, "0"}};
    for (const auto& c : cases)
        EXPECT_EQ(std::string(c.expected) + "[abbreviation_percent]", formatPercent(c.x)) << c.x;
}

TEST(CutSceneTextTest, PrecisionGivesThatManyDecimalsAndAtMost29Characters)
{
    const struct {
        float x;
        int n;
        const char* expected;
    } cases[] = {{3.14159f, 2, "3.14"}, {2.0f, 0, "2"}, {-1.0f, 3, "-1.000"}, {0.5f, 1, "0.5"}};
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, floatToStringPrecision(c.x, c.n)) << c.x << " " << c.n;
    // This value has 39 digits before the point, and five decimals would bring the text to 45
    // characters. The limit cuts the end off, so the leading digits stay and the text no longer
    // shows the size of the number.
    const std::string huge = floatToStringPrecision(3e38f, 5);
    EXPECT_EQ(29u, huge.size());
    EXPECT_EQ("3", huge.substr(0, 1));
}

// ---- the editor on a scene ----

// The view's own controller, as the application holds it.
class ViewController : public SceneController {};

// Stands in for the application. The calls the editor is tested through are live: the current
// scene, the current controller and the list of frame listeners. The others do nothing or return
// false or null.
class FakeHost : public ScreenHost {
public:
    bool createServer(const std::string&, bool, uint16_t, bool, const std::string&, const std::string&,
                      const std::string&) override
    {
        return false;
    }
    void destroyServer() override {}
    void loadGame(const std::string&) override {}
    void quit() override {}
    PlayerProfile* getPlayerProfile() const override { return nullptr; }
    void saveUserProfile() override {}
    void changeScene(const ValueMessage&) override {}
    Scene* getCurrentScene() const override { return scene; }
    SceneController* getCurrentController() const override { return controller; }
    void addFrameListener(AppFrameListener* listener) override { frameListeners.push_back(listener); }
    // Erasing what std::remove leaves over drops every entry of this listener, and an unknown
    // listener changes nothing. The tests read the list to see that a closed editor has taken
    // itself off.
    void removeFrameListener(AppFrameListener* listener) override
    {
        frameListeners.erase(std::remove(frameListeners.begin(), frameListeners.end(), listener),
                             frameListeners.end());
    }
    // Neither pointer is owned. The fixture sets both before it publishes the host and outlives
    // their use.
    Scene* scene = nullptr;
    SceneController* controller = nullptr;
    std::vector<AppFrameListener*> frameListeners;
};

// Builds what the editor expects to find when it opens: the shipped GUI, a scene, an active view
// controller whose listeners are registered, and a host that names both. The tests then drive the
// editor by handing it events directly, without a running main loop.
class CutSceneEditorTest : public Scene3DWorld {
protected:
    // The clock reads the member through this, so the fixture must not move or be copied. clockMs
    // is declared before input and therefore has its value before the input core receives the
    // clock.
    CutSceneEditorTest() : input([this] { return clockMs; })
    {
        const std::filesystem::path before = std::filesystem::current_path();
        // The working directory is changed just for the load, so that relative paths resolve in
        // the content directory, and is put back for the rest of the process.
        std::filesystem::current_path(VR_CONTENT_DIR);
        gui = shippedgui::load();
        std::filesystem::current_path(before);
        input.setWindowSize(1280, 720);
        // The scene input is set before the scene is built and cleared again in the destructor, as
        // it points to a member of this fixture and would dangle in the next test.
        setSceneInput(&input);
        build();
        view.setScene(scene.get());
        // The view's listeners are put on the dispatchers by hand here. The editor has to find
        // them registered, since taking them off and putting them back is part of what is tested.
        input.mouseDispatcher.addReceiver(view.getMouseListener(), false);
        input.keyDispatcher.addReceiver(view.getKeyListener(), false);
        host.scene = scene.get();
        host.controller = &view;
        ScreenHost::set(&host);
    }
    ~CutSceneEditorTest() override
    {
        // The editor goes first: closing it touches the scene, the GUI overlay, the host and the
        // view's controller, so all of them must still exist. After that the view lets go of the
        // scene before the scene is destroyed, and the GUI is released last. A test that has
        // already closed its editor leaves a null pointer here, and the reset then does nothing.
        editor.reset();
        input.mouseDispatcher.removeReceiver(view.getMouseListener());
        input.keyDispatcher.removeReceiver(view.getKeyListener());
        view.detachScene();
        ScreenHost::set(nullptr);
        setSceneInput(nullptr);
        scene.reset();
        shippedgui::release();
    }

    CutSceneEditor& open()
    {
        // An editor that is still open would be destroyed only after the new one has been
        // constructed, because the assignment comes last. Two editors would then overlap, so a
        // test that opens again resets the pointer first.
        editor = std::make_unique<CutSceneEditor>(&selection, scene.get(), nullptr);
        return *editor;
    }
    // Takes the path of a GUI click: the editor sees the command name and the element that sent
    // it. The key-frame command needs its button as the source, because the name alone does not
    // tell which frame is meant.
    void command(const std::string& name, VardaneContainer* source = nullptr)
    {
        ActionEvent event(name, 0, source);
        editor->handleAction(event);
    }
    CutSceneEditor& openWithCutScene()
    {
        open();
        // Creating a key frame prints a line to standard output. It is captured to keep the test
        // log readable, and kept in trace because one test checks the order in which the two first
        // frames are made.
        testing::internal::CaptureStdout();
        command("NewCutScene");
        trace = testing::internal::GetCapturedStdout();
        return *editor;
    }
    // The user drags the slider to the value.
    void scrub(float value)
    {
        // The event carries the value itself and goes straight to the editor, so values outside 0
        // to 1 can be passed as well.
        SliderEvent event(editor->getSlider(), value);
        editor->valueChanged(event);
    }
    std::string text(const std::string& name)
    {
        auto* area = dynamic_cast<TextArea*>(gui->getElement(name));
        // A missing element, or one of another type, gives a text naming it, so a comparison fails
        // with a readable message instead of a null access.
        return area ? wideToUtf8(area->getSourceText()) : "<missing " + name + ">";
    }
    // Gives null when the element is missing or is no button; the callers use the result
    // unchecked.
    Button* button(const std::string& name) { return dynamic_cast<Button*>(gui->getElement(name)); }
    // Needs a cut scene, so NewCutScene must have run. An index past the end throws from at() and
    // fails the test, instead of reading beyond the list.
    CameraTimeLine* timeLine(size_t index)
    {
        return static_cast<CameraTimeLine*>(editor->getCutScene()->timeLines.at(index));
    }
    // The row's buttons by their x position.
    std::vector<KeyFramePanel*> buttonsOf(TimeLine* row)
    {
        std::vector<KeyFramePanel*> found;
        // The row may have children of other types, so the buttons are picked out by their type.
        for (VardaneContainer* child : row->getChildren())
            if (auto* key = dynamic_cast<KeyFramePanel*>(child))
                found.push_back(key);
        // Children need not stand in time order: the frame at 5 is created before the one at 0.
        // Sorting by x makes the first entry the leftmost button.
        std::sort(found.begin(), found.end(),
                  [](KeyFramePanel* a, KeyFramePanel* b) { return a->getPosition().first < b->getPosition().first; });
        return found;
    }
    KeyFramePanel* buttonAt(CameraTimeLine* line, float t)
    {
        // Three lookups in a row: the line's row, the frame at exactly this time, and the button
        // that stands for that frame. The pointer should be fetched again after an insert, unless
        // the test is about the button being kept.
        return editor->getRow(line)->findButton(line->findKeyFrame(t));
    }

    // Stays at 0 in these tests; time-dependent code is called with its own step instead.
    double clockMs = 0.0;
    InputCore input;
    GuiManager* gui = nullptr;
    ViewController view;
    FakeHost host;
    // The editor is given the address of this list, so it has to live longer than the editor.
    ScenePanel::SelectionList selection;
    std::unique_ptr<CutSceneEditor> editor;
    std::string trace;
};

TEST_F(CutSceneEditorTest, OpenTakesTheViewsInputAndCloseGivesItBackSoItOpensAgain)
{
    ContentPane* overlay = gui->getOverlay("CutSceneEditor");
    ASSERT_NE(nullptr, overlay);
    // The second round is the real check of the clean-up. Ogre throws when a camera or a scene
    // node is created under a name still in use, so anything the first round left behind would
    // break the second opening.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        openWithCutScene();
        CutSceneEditorController* own = editor->getController();
        ASSERT_NE(nullptr, own);
        EXPECT_EQ(scene.get(), own->getScene());
        EXPECT_FALSE(view.isActive());
        EXPECT_FALSE(input.mouseDispatcher.hasReceiver(view.getMouseListener()));
        EXPECT_TRUE(input.mouseDispatcher.hasReceiver(own->getMouseListener()));
        EXPECT_TRUE(input.keyDispatcher.hasReceiver(own->getKeyListener()));
        ASSERT_EQ(1u, host.frameListeners.size());
        EXPECT_TRUE(overlay->isVisible());
        Ogre::SceneManager* manager = scene->getSceneManager();
        EXPECT_TRUE(manager->hasCamera(CutSceneEditor::PREVIEW_CAMERA));
        // The id is copied out as a number because the dummy is destroyed together with the
        // editor; after the reset its pointer could no longer be asked.
        const int32_t dummyId = timeLine(0)->dummy->getUnitId();
        EXPECT_EQ(timeLine(0)->dummy, scene->findObject(dummyId));
        // Headless there is no render system: the editor works without its preview texture.
        EXPECT_FALSE(editor->getPreviewTexture());

        editor.reset();
        EXPECT_TRUE(view.isActive());
        EXPECT_TRUE(input.mouseDispatcher.hasReceiver(view.getMouseListener()));
        EXPECT_TRUE(host.frameListeners.empty());
        EXPECT_FALSE(overlay->isVisible());
        EXPECT_FALSE(manager->hasCamera(CutSceneEditor::PREVIEW_CAMERA));
        EXPECT_EQ(nullptr, scene->findObject(dummyId));
        EXPECT_FALSE(manager->hasSceneNode("CSE/CameraDummy/Timeline1"));
    }
}

// The counterpart of the test above. There the view gets its input back on closing; here it has
// been switched off beforehand, and giving the input back would wake a controller whose scene is
// being left.
TEST_F(CutSceneEditorTest, LeavingTheSceneClosesItWithoutGivingTheInputBack)
{
    openWithCutScene();
    const int32_t dummyId = timeLine(0)->dummy->getUnitId();
    // The application takes the view's listeners off and switches it off, then the view closes the editor.
    input.mouseDispatcher.removeReceiver(view.getMouseListener());
    input.keyDispatcher.removeReceiver(view.getKeyListener());
    // This has to come before the editor is closed: the inactive view is the state that the close
    // must respect. The frame listener and the dummy are still cleaned up in this case.
    view.setActive(false);
    editor.reset();
    EXPECT_FALSE(view.isActive());
    EXPECT_FALSE(input.mouseDispatcher.hasReceiver(view.getMouseListener()));
    EXPECT_TRUE(host.frameListeners.empty());
    EXPECT_EQ(nullptr, scene->findObject(dummyId));
}

TEST_F(CutSceneEditorTest, BeforeNewOnlyNewCutSceneDoesAnything)
{
    open();
    EXPECT_FALSE(button("CSE/Buttons/NewCameraTimeLine")->isEnabled());
    EXPECT_FALSE(button("CSE/Buttons/InsertKeyframe")->isEnabled());
    // The two buttons are disabled at this point, but the commands are sent past them, so the
    // editor itself has to cope with having no cut scene.
    for (const char* name : {"NewCameraTimeLine", "InsertKeyframe", "OpenCutScene", "SaveCutScene", "unknown"})
        command(name);
    EXPECT_EQ(nullptr, editor->getCutScene());
    command("NewCutScene");
    ASSERT_NE(nullptr, editor->getCutScene());
    // With a cut scene present, opening and saving still leave it as it is: one time line, no
    // replacement.
    command("OpenCutScene");
    command("SaveCutScene");
    EXPECT_EQ(1u, editor->getCutScene()->timeLines.size());
}

TEST_F(CutSceneEditorTest, NewShowsUnnamedAndOneRowWithButtonsAtBothEnds)
{
    openWithCutScene();
    // The order of the two lines matters: the frame at the end is made first, so the one at 0 is
    // the newest and ends up selected.
    EXPECT_EQ("KeyFrame created at: 5\nKeyFrame created at: 0\n", trace);
    EXPECT_EQ("Unnamed", text("CSE/TitleBar/CutSceneName"));
    EXPECT_EQ("0", text("CSE/TitleBar/ActualTime"));
    EXPECT_TRUE(button("CSE/Buttons/NewCameraTimeLine")->isEnabled());
    EXPECT_TRUE(button("CSE/Buttons/InsertKeyframe")->isEnabled());

    CameraTimeLine* line = timeLine(0);
    EXPECT_EQ("Timeline1", line->name);
    TimeLine* row = editor->getRow(line);
    ASSERT_NE(nullptr, row);
    EXPECT_EQ("Timeline1", row->getName());
    EXPECT_EQ(row->getParent(), gui->getElement("CSE/TimeLines/Center"));
    // The drag test below moves a button to x = 100 and expects it there, which works only if the
    // row offers at least that much inner width.
    EXPECT_GT(row->innerWidth(), 100);
    const std::vector<KeyFramePanel*> keys = buttonsOf(row);
    ASSERT_EQ(2u, keys.size());
    // A button's x is its time's share of the duration times the inner width: 0 / 5 gives the left
    // edge, 5 / 5 the full inner width.
    EXPECT_EQ(0, keys[0]->getPosition().first);
    EXPECT_EQ(row->innerWidth(), keys[1]->getPosition().first);
    // The frame at the end came first: number 0.
    EXPECT_EQ("CSE/KeyFramePanel/1", keys[0]->getName());
    EXPECT_EQ("CSE/KeyFramePanel/0", keys[1]->getName());
    EXPECT_EQ(std::make_pair(16, 32), keys[0]->getSize());
    // The button of the last moment is drawn whole, inside the row.
    EXPECT_EQ(KeyFramePanel::WIDTH, keys[1]->getClipRect().w);
    EXPECT_LE(keys[1]->getScreenRect().x + KeyFramePanel::WIDTH, row->getScreenRect().x + row->getSize().first);
    // The frame at 0 is the current one, its button on, the slider at 0.
    EXPECT_EQ(line->findKeyFrame(0.0f), editor->getCurrentKeyFrame());
    EXPECT_TRUE(keys[0]->isToggled());
    EXPECT_FALSE(keys[1]->isToggled());
    EXPECT_FLOAT_EQ(0.0f, editor->getSlider()->getValue());
    // Both at the dummy's start.
    for (float t : {0.0f, 5.0f})
        EXPECT_EQ(Ogre::Vector3(200, 0, 200), static_cast<CameraKeyFrame*>(line->findKeyFrame(t))->position);
    // The info area shows the camera key frames' panel as built.
    KeyFrameInfoPanel* info = editor->getInfoPanel(KeyFrame::TYPE_CAMERA);
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(gui->getElement("CSE/Info/Background"), info->getParent());
    EXPECT_EQ(L"BLAAAAH", static_cast<CameraKeyFrameInfoPanel*>(info)->getCaption()->getSourceText());
}

TEST_F(CutSceneEditorTest, TheTimeAxisHasFiveLabelsAFifthApart)
{
    openWithCutScene();
    auto* times = dynamic_cast<Panel*>(gui->getElement("CSE/TimeLines/Header/Times"));
    ASSERT_NE(nullptr, times);
    ASSERT_EQ(5u, times->getChildCount());
    for (int i = 0; i < 5; ++i) {
        auto* label = dynamic_cast<TextArea*>(times->getChildren()[static_cast<size_t>(i)]);
        ASSERT_NE(nullptr, label);
        EXPECT_EQ("CSE/TimeSteps/" + std::to_string(i), label->getName());
        EXPECT_EQ(std::to_wstring(i), label->getSourceText());
        // With a duration of 5, the labels 0 to 4 sit at 0, 0.2, 0.4, 0.6 and 0.8 of the width.
        // The end itself has no label.
        EXPECT_FLOAT_EQ(i / 5.0f, label->relativePosition[0]);
        EXPECT_FLOAT_EQ(0.0f, label->relativePosition[1]);
    }
    // A second New rebuilds them: still five.
    command("NewCutScene");
    EXPECT_EQ(5u, times->getChildCount());
    // The second New also replaces the cut scene's time lines instead of adding one to them.
    EXPECT_EQ(1u, editor->getCutScene()->timeLines.size());
}

TEST_F(CutSceneEditorTest, ASecondTimeLineTakesThePreviewAndSelectsItsFrameAtZero)
{
    openWithCutScene();
    CameraDummy* first = timeLine(0)->dummy;
    testing::internal::CaptureStdout();
    command("NewCameraTimeLine");
    EXPECT_EQ("KeyFrame created at: 5\nKeyFrame created at: 0\n", testing::internal::GetCapturedStdout());
    CameraTimeLine* second = timeLine(1);
    EXPECT_EQ("Timeline2", second->name);
    EXPECT_EQ("Timeline2", editor->getRow(second)->getName());
    EXPECT_EQ(second, editor->getCurrentTimeLine());
    EXPECT_EQ(second->findKeyFrame(0.0f), editor->getCurrentKeyFrame());
    // There is one preview camera, and an Ogre object hangs on one node at a time. Making the
    // second dummy the holder therefore takes the camera away from the first.
    EXPECT_EQ(second->dummy, editor->getCameraHolder());
    EXPECT_EQ(second->dummy->getNode(), editor->getPreviewCamera()->getParentSceneNode());
    EXPECT_TRUE(buttonAt(second, 0.0f)->isToggled());
    EXPECT_FALSE(buttonAt(timeLine(0), 0.0f)->isToggled());
    // Dragging the first dummy in the scene selects its time line again.
    editor->selectKeyFrame(first);
    EXPECT_EQ(timeLine(0), editor->getCurrentTimeLine());
    // The first line still has its frame at 0 selected from its creation, so that frame's button
    // comes on, not the one at 5.
    EXPECT_TRUE(buttonAt(timeLine(0), 0.0f)->isToggled());
}

TEST_F(CutSceneEditorTest, ScrubbingMovesEveryDummyButSettingTheSliderDoesNot)
{
    openWithCutScene();
    command("NewCameraTimeLine");
    // Each dummy dragged to its own start while its frame at 0 is the current one.
    CameraDummy* dummies[2] = {timeLine(0)->dummy, timeLine(1)->dummy};
    const Ogre::Vector3 starts[2] = {Ogre::Vector3(0, 0, 0), Ogre::Vector3(-100, 0, 40)};
    for (int i = 0; i < 2; ++i) {
        // The order of these three calls matters. Selecting makes the dummy's frame at 0 the
        // current one, moving the unit changes just the dummy, and the copy then writes the
        // dummy's position into the current frame. The frames at 5 keep (200, 0, 200).
        editor->selectKeyFrame(dummies[i]);
        dummies[i]->getSpaceUnit()->setPosition(starts[i]);
        editor->copyCameraKeyFrame(dummies[i]);
    }
    // The time is the slider value times the duration of 5, held within 0 and 5: 0.5 gives 2.5,
    // while 1.5 gives 5 and -0.5 gives 0. The title bar shows whole numbers without decimals.
    const struct {
        float value;
        float time;
        const char* shown;
    } cases[] = {{0.5f, 2.5f, "2.5"}, {1.0f, 5.0f, "5"}, {0.0f, 0.0f, "0"}, {1.5f, 5.0f, "5"}, {-0.5f, 0.0f, "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        scrub(c.value);
        EXPECT_FLOAT_EQ(c.time, editor->getCurrentTime());
        EXPECT_EQ(c.shown, text("CSE/TitleBar/ActualTime"));
        for (int i = 0; i < 2; ++i) {
            // Works out the straight line from the start to the end frame independently of the
            // editor. At 2.5 the share is one half, so the first dummy is expected at (100, 0,
            // 100) and the second at (50, 0, 120).
            const Ogre::Vector3 expected = starts[i] + (Ogre::Vector3(200, 0, 200) - starts[i]) * (c.time / 5.0f);
            EXPECT_TRUE(dummies[i]->getSpaceUnit()->position.positionEquals(expected, 1e-3f));
            // The unit holds the position and the scene node shows it, so both are checked; a
            // scrub that changed just the unit would leave the drawn camera behind.
            EXPECT_TRUE(dummies[i]->getNode()->getPosition().positionEquals(expected, 1e-3f));
        }
    }
    scrub(0.5f);
    const Ogre::Vector3 halfway = dummies[0]->getSpaceUnit()->position;
    editor->getSlider()->setValue(0.9f);  // from code: no scrub
    // Setting the value from code sends no slider event. Without that rule, a click on a key-frame
    // button, which also sets the slider, would scrub and overwrite a dummy position not yet
    // stored in a key frame.
    EXPECT_FLOAT_EQ(2.5f, editor->getCurrentTime());
    EXPECT_EQ(halfway, dummies[0]->getSpaceUnit()->position);
}

TEST_F(CutSceneEditorTest, AKeyFramesButtonMovesTheSliderToItsTimeButNoDummy)
{
    openWithCutScene();
    CameraTimeLine* line = timeLine(0);
    // A position that no key frame holds: if the click below interpolated, the dummy would jump
    // away from it.
    line->dummy->getSpaceUnit()->setPosition(Ogre::Vector3(7, 0, 7));
    KeyFramePanel* end = buttonAt(line, 5.0f);
    command(KeyFramePanel::COMMAND, end);
    EXPECT_EQ(line->findKeyFrame(5.0f), editor->getCurrentKeyFrame());
    EXPECT_EQ(line->findKeyFrame(5.0f), line->selectedKeyFrame);
    EXPECT_FLOAT_EQ(1.0f, editor->getSlider()->getValue());
    EXPECT_TRUE(end->isToggled());
    EXPECT_FALSE(buttonAt(line, 0.0f)->isToggled());
    EXPECT_EQ(Ogre::Vector3(7, 0, 7), line->dummy->getSpaceUnit()->position);
    // The slider now stands at the end while the current time is still 0. The two agree again
    // after the next scrub, so neither can be derived from the other.
    EXPECT_FLOAT_EQ(0.0f, editor->getCurrentTime());
}

TEST_F(CutSceneEditorTest, AKeyFrameAtAnExistingTimeTakesOverItsButton)
{
    openWithCutScene();
    CameraTimeLine* line = timeLine(0);
    TimeLine* row = editor->getRow(line);
    KeyFramePanel* atStart = buttonAt(line, 0.0f);
    line->dummy->getSpaceUnit()->setPosition(Ogre::Vector3(1, 2, 3));
    command("InsertKeyframe");  // the current time is 0
    ASSERT_EQ(2u, line->keyFrames.size());
    EXPECT_EQ(2u, buttonsOf(row).size());
    EXPECT_EQ(2u, row->getButtons().size());
    KeyFrame* replacement = line->findKeyFrame(0.0f);
    EXPECT_EQ(2, replacement->number);
    // The same button object is kept and pointed at the new frame, which also changes its name to
    // the new number 2. A button still pointing at the replaced frame would hand out a dead
    // pointer on the next click.
    EXPECT_EQ(atStart, buttonAt(line, 0.0f));
    EXPECT_EQ(replacement, atStart->getKeyFrame());
    EXPECT_EQ("CSE/KeyFramePanel/2", atStart->getName());
    // The inserted frame takes its position from the dummy, which was moved just before the
    // command.
    EXPECT_EQ(Ogre::Vector3(1, 2, 3), static_cast<CameraKeyFrame*>(replacement)->position);
    // A click on it selects the new frame (the old one is gone).
    command(KeyFramePanel::COMMAND, buttonAt(line, 5.0f));
    command(KeyFramePanel::COMMAND, atStart);
    EXPECT_EQ(replacement, editor->getCurrentKeyFrame());
    EXPECT_TRUE(atStart->isToggled());
}

TEST_F(CutSceneEditorTest, ADraggedButtonStaysInTheRowAndARightPressPutsItBack)
{
    openWithCutScene();
    CameraTimeLine* line = timeLine(0);
    TimeLine* row = editor->getRow(line);
    KeyFramePanel* key = buttonAt(line, 0.0f);
    // The screen x of the row's inner left edge. Button positions count from there, so a cursor at
    // rowX + 40 stands for position 40.
    const int rowX = row->getScreenPixelPosition().first + row->insets[0];
    // The messages are built from pointers to these two, so the right press and the release
    // further down use the x of the last drag.
    MouseState mouse;
    KeyboardState keys;
    auto drag = [&](int x) {
        mouse.x = x;
        mouse.buttons = 1;
        MouseMessage event(&mouse, 0, &keys, 4);
        // The first drag message starts the drag; once it runs, the button is fed through its
        // general mouse handler, which does the following moves and also ends the drag.
        if (key->isBeingDragged())
            key->handleMouseEvent(event);
        else
            key->mouseDragged(event);
    };
    drag(rowX + 100);
    EXPECT_TRUE(key->isBeingDragged());
    EXPECT_EQ(100, key->getPosition().first);
    // The position is held between 0 and the inner width: 50 pixels left of the row gives 0, far
    // to the right gives the inner width. The y stays 0 whatever the cursor does.
    const struct {
        int cursor;
        int expected;
    } cases[] = {{rowX - 50, 0}, {rowX + 100000, row->innerWidth()}, {rowX + 40, 40}};
    for (const auto& c : cases) {
        drag(c.cursor);
        EXPECT_EQ(c.expected, key->getPosition().first);
        EXPECT_EQ(0, key->getPosition().second);
    }
    MouseMessage right(&mouse, 2, &keys, 2);
    key->handleMouseEvent(right);
    EXPECT_FALSE(key->isBeingDragged());
    // The button goes back to where the drag began, not to its last place at 40.
    EXPECT_EQ(0, key->getPosition().first);

    drag(rowX + 60);
    MouseMessage release(&mouse, 1, &keys, 3);
    key->handleMouseEvent(release);
    EXPECT_FALSE(key->isBeingDragged());
    EXPECT_EQ(60, key->getPosition().first);
    // Letting go keeps the button at 60 but does not change its frame's time, so after a drag the
    // button's place and its time no longer correspond.
    EXPECT_FLOAT_EQ(0.0f, key->getKeyFrame()->time);
}

TEST_F(CutSceneEditorTest, TheDummyIsAWireCameraOnItsOwnNodeAndItsMaterialIsMadeOnce)
{
    openWithCutScene();
    command("NewCameraTimeLine");
    Ogre::SceneManager* manager = scene->getSceneManager();
    for (const char* name : {"Timeline1", "Timeline2"}) {
        SCOPED_TRACE(name);
        Ogre::SceneNode* node = manager->getSceneNode(std::string("CSE/CameraDummy/") + name);
        EXPECT_EQ(manager->getRootSceneNode(), node->getParentSceneNode());
        EXPECT_EQ(Ogre::Vector3(200, 0, 200), node->getPosition());
        EXPECT_EQ(Ogre::Vector3(10, 10, 10), node->getScale());
        // The outline's name has no slash before the time line's name, unlike the node's. Both
        // contain that name, which keeps them distinct for two dummies in one scene manager.
        Ogre::ManualObject* outline = manager->getManualObject(std::string("CSE/CameraDummy") + name);
        EXPECT_EQ(node, outline->getParentSceneNode());
        ASSERT_EQ(1u, outline->getNumSections());
        EXPECT_EQ(Ogre::RenderOperation::OT_LINE_LIST, outline->getSection(0)->getRenderOperation()->operationType);
        // A line list uses two vertices for each line, so 32 vertices are 16 lines.
        EXPECT_EQ(32u, outline->getSection(0)->getRenderOperation()->vertexData->vertexCount);
        EXPECT_EQ(CameraDummy::MATERIAL, outline->getSection(0)->getMaterialName());
        // The cube spans 20 units at scale 10; the lens reaches 4 units (40) along -z.
        const Ogre::AxisAlignedBox box = outline->getBoundingBox();
        // The bounds are in the outline's own units. With the node's scale of 10 they reach from
        // (-20, -20, -40) to (20, 20, 10) around the dummy.
        EXPECT_EQ(Ogre::Vector3(-2, -2, -4), box.getMinimum());
        EXPECT_EQ(Ogre::Vector3(2, 2, 1), box.getMaximum());
    }
    // Both dummies name this one material. Ogre refuses to create a second resource under the same
    // name, so the second dummy has to find the first one's.
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(CameraDummy::MATERIAL);
    ASSERT_TRUE(material);
    EXPECT_EQ(Ogre::ColourValue(1, 1, 1, 0), material->getTechnique(0)->getPass(0)->getDiffuse());
    EXPECT_EQ(Ogre::ColourValue(1, 1, 1), material->getTechnique(0)->getPass(0)->getSelfIllumination());
    EXPECT_TRUE(material->getTechnique(0)->getPass(0)->getLightingEnabled());
    SpaceUnit* unit = timeLine(0)->dummy->getSpaceUnit();
    EXPECT_EQ(SPACEUNIT_CAMERA_DUMMY, unit->unitType);
    EXPECT_EQ(-2, unit->factionID);
    EXPECT_EQ(1, unit->locationID);
    EXPECT_EQ(L"CameraDummy", unit->name);
    // The scene finds the dummy by its unit's id, but the unit is not entered in the game data, so
    // a lookup there gives null.
    EXPECT_EQ(nullptr, data.getSpaceUnit(unit->id));
}

TEST_F(CutSceneEditorTest, TheDummysUnitStepsEveryTenthOfASecond)
{
    openWithCutScene();
    CameraDummy* dummy = timeLine(0)->dummy;
    SpaceUnit* unit = dummy->getSpaceUnit();
    unit->velocity = 10.0f;
    unit->movementDirection = Ogre::Vector3::UNIT_X;
    dummy->update(0.06f, &data);
    // The timer counts down from 0.1: after 0.06 it stands at 0.04, still above zero, so the unit
    // has not moved.
    EXPECT_FLOAT_EQ(0.04f, dummy->getUpdateTimer());
    EXPECT_FLOAT_EQ(200.0f, unit->position.x);
    dummy->update(0.06f, &data);  // the timer reaches -0.02: a step of 0.12
    EXPECT_NEAR(0.08f, dummy->getUpdateTimer(), 1e-5f);
    // The step covers the whole time since the last one: 0.1 plus the overshoot of 0.02. At a
    // velocity of 10 that is 1.2 units, from 200 to 201.2. The timer then gets 0.1 added to its
    // -0.02 and stands at 0.08, so no time is lost between steps.
    EXPECT_NEAR(201.2f, unit->position.x, 1e-3f);
    EXPECT_NEAR(201.2f, dummy->getNode()->getPosition().x, 1e-3f);
}

} // namespace
