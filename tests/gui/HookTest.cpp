/*
 * Checks how the render hook turns a list of overlays into draw calls, and how overlays treat
 * clicks, hover and popups. The fixture hands its renderer to a hook attached to a headless scene
 * manager, then plays the engine by calling the hook's queue callbacks directly. What was drawn is
 * read back from the backend's log, where a plain textured element appears as six vertices, two
 * triangles. The start of queue group 100 draws the first layer and its end the second, so a full
 * frame logs the cursor twice.
 */
#include "GuiTestSupport.h"

#include "HeadlessSceneRoot.h"

#include "core/MessageDispatcher.h"
#include "core/ResourceMananger.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/CursorInfo.h"
#include "gui/GuiRenderHook.h"
#include "gui/MouseCursor.h"

namespace {

// A click target: consumes every press it gets.
struct ClickCatcher : Panel {
    ClickCatcher() : Panel("catcher", "catcher") {}
    bool mousePressed(GameMessage&) override
    {
        ++presses;
        return true;
    }
    int presses = 0;
};

}  // namespace

// A headless engine root gives the hook a scene manager to listen on; nothing is rendered by it.
class HookTest : public GuiTest {
protected:
    // The engine root is shared by the whole suite, while the hook, the cursor and the panes are
    // new for each test.
    static void SetUpTestSuite() { engine.open(); }
    static void TearDownTestSuite() { engine.close(); }

    void SetUp() override
    {
        GuiTest::SetUp();
        cursorTexture = std::make_unique<GuiTextureInfo>("c", "cursor.png", 32, 32, 0, 0, 0, 0, nullptr);
        // Registered before the cursor is built, under the name "Default"; its texture is what the
        // tests see as "draw:cursor.png:6".
        ResourceMananger::getSingleton()->addResource<CursorInfo>(
            "Gui/CursorInfos", "Default", new CursorInfo(cursorTexture.get(), nullptr, 0, 0));
        // The cursor reads the time through this function, so a test moves time by changing now
        // instead of waiting.
        cursor = std::make_unique<MouseCursor>([this] { return now; });
        // After release() the fixture's renderer is null, and the later reset in GuiTest::TearDown
        // does nothing. The pane list is still empty here; tests fill it afterwards and expect the
        // hook to draw what they added.
        hook = std::make_unique<GuiRenderHook>(renderer.release(), panes);
        hook->setCursor(cursor.get());
        hook->setEnabled(true);
        hook->attach(engine.sceneManager, nullptr);
    }
    void TearDown() override
    {
        // The hook goes first, since it was given the cursor, the panes and the scene manager; the
        // panes and the cursor can then be deleted without the hook still holding on to them.
        hook.reset();
        for (ContentPane* pane : panes)
            delete pane;
        cursor.reset();
        ResourceMananger::getSingleton()->releaseCategory("Gui/CursorInfos", true);
        ResourceMananger::destroySingleton();
        GuiTest::TearDown();
    }

    ContentPane* pane(const std::string& name, bool late = false)
    {
        panes.push_back(new ContentPane(name));
        panes.back()->late = late;
        return panes.back();
    }
    Panel* element(const std::string& name, const GuiRect& rect)
    {
        // The name is also the texture's file name, so element "a" is logged as "draw:a:6".
        textures.push_back(std::make_unique<GuiTextureInfo>(name, name, 16, 16, 0, 0, 0, 0, nullptr));
        return new Panel(name, name, rect, textures.back().get());
    }
    std::vector<std::string> draws() const { return backend->only("draw:"); }
    void frame()
    {
        bool flag = false;
        hook->renderQueueStarted(100, "", flag);
        hook->renderQueueEnded(100, "", flag);
    }

    static HeadlessSceneRoot engine;
    std::vector<ContentPane*> panes;
    std::unique_ptr<GuiTextureInfo> cursorTexture;
    std::unique_ptr<MouseCursor> cursor;
    std::unique_ptr<GuiRenderHook> hook;
    uint32_t now = 1000;
};

HeadlessSceneRoot HookTest::engine;

TEST_F(HookTest, PanesDrawInListOrderTopListsAfterAllNormalOnesAndTheCursorLast)
{
    ContentPane* first = pane("First");
    Panel* a = element("a", {0, 0, 50, 50});
    first->getContentPanel()->add(a);
    a->add(element("b", {5, 5, 10, 10}));
    Panel* top = element("t", {0, 0, 20, 20});
    top->drawOnTop = true;
    top->add(element("u", {1, 1, 5, 5}));  // a subtree on top stays on top
    first->getContentPanel()->add(top);
    ContentPane* second = pane("Second");
    second->getContentPanel()->add(element("c", {0, 0, 10, 10}));

    bool skip = false;
    // Only the start callback runs, so one layer is drawn and the cursor appears once. Element t
    // comes before c in the list, yet it is drawn after c because it is on top, and its child u
    // follows it.
    hook->renderQueueStarted(100, "", skip);
    EXPECT_EQ(draws(), (std::vector<std::string>{"draw:a:6", "draw:b:6", "draw:c:6", "draw:t:6", "draw:u:6",
                                                 "draw:cursor.png:6"}));
    EXPECT_FALSE(first->isDirty());
    EXPECT_EQ(backend->events.front(), "pass");
}

TEST_F(HookTest, OnlyQueueGroupOneHundredWhileEnabledAndAttached)
{
    pane("P")->getContentPanel()->add(element("a", {0, 0, 10, 10}));
    bool flag = false;
    // The neighbouring groups 99 and 101 must leave the log empty, without even a "pass" entry.
    hook->renderQueueStarted(99, "", flag);
    hook->renderQueueEnded(101, "", flag);
    EXPECT_TRUE(backend->events.empty());
    hook->setEnabled(false);
    frame();
    EXPECT_TRUE(backend->events.empty());
    hook->setEnabled(true);
    // The test calls the hook itself, not through the scene manager, so an empty log shows that
    // the hook checks its own attachment.
    hook->detach();
    frame();
    EXPECT_TRUE(backend->events.empty());
    hook->attach(engine.sceneManager, nullptr);
    frame();
    EXPECT_FALSE(draws().empty());
}

TEST_F(HookTest, LatePanesDrawOnlyInTheSecondLayerEachLayerEndsWithTheCursor)
{
    // The late pane is added first on purpose: its flag, not its place in the list, puts it into
    // the second layer.
    pane("Late", true)->getContentPanel()->add(element("late", {0, 0, 10, 10}));
    pane("Early")->getContentPanel()->add(element("early", {0, 0, 10, 10}));
    frame();
    EXPECT_EQ(draws(), (std::vector<std::string>{"draw:early:6", "draw:cursor.png:6", "draw:late:6",
                                                 "draw:cursor.png:6"}));
}

TEST_F(HookTest, HiddenPanesAreNeitherDrawnNorRebuiltAndRetiredOperationsGoAtTheRebuild)
{
    ContentPane* hidden = pane("Hidden");
    hidden->getContentPanel()->add(element("h", {0, 0, 10, 10}));
    hidden->setVisible(false, false);
    ContentPane* shown = pane("Shown");
    Panel* gone = element("gone", {0, 0, 10, 10});
    shown->getContentPanel()->add(gone);
    frame();
    // Still dirty after a frame, so the hidden pane was skipped by the rebuild and will be built
    // once it is shown.
    EXPECT_TRUE(hidden->isDirty());
    // The first layer draws the element and the cursor; the second has no late pane and draws just
    // the cursor.
    EXPECT_EQ(draws(), (std::vector<std::string>{"draw:gone:6", "draw:cursor.png:6", "draw:cursor.png:6"}));

    // A new look rebuilds the element's batch: the old one waits in the pane until the next rebuild.
    textures.push_back(std::make_unique<GuiTextureInfo>("new", "new", 16, 16, 0, 0, 0, 0, nullptr));
    gone->setTextureInfo(textures.back().get());
    backend->events.clear();
    frame();
    // The frame that built the new batch retired the old one, so one is left over. The removal
    // below makes the pane dirty again, and the next frame's rebuild brings the count to 0.
    EXPECT_EQ(shown->getRetiredCount(), 1u);
    EXPECT_EQ(draws(), (std::vector<std::string>{"draw:new:6", "draw:cursor.png:6", "draw:cursor.png:6"}));
    shown->removeChild(gone, true);
    EXPECT_EQ(shown->getContentPanel()->getChildCount(), 0u);
    EXPECT_TRUE(shown->isDirty());
    backend->events.clear();
    frame();
    EXPECT_EQ(shown->getRetiredCount(), 0u);
    EXPECT_EQ(draws(), (std::vector<std::string>{"draw:cursor.png:6", "draw:cursor.png:6"}));
}

TEST_F(HookTest, TheCursorPositionIsUpdatedAfterEachLayerEvenWhileHidden)
{
    GuiTextureInfo moving("m", "moving.png", 32, 32, 0, 0, 0, 0, nullptr);
    cursor->getCurrentInfo()->movingTexture = &moving;
    auto move = mouseAt(100, 100);
    cursor->getMouseListener()->handleMessage(*move);
    ASSERT_EQ(cursor->getTextureInfo(), &moving);
    cursor->setVisible(false, false);
    // The move came at 1000 and the clock now reads 1501. The frame must bring back the normal
    // texture although the hidden cursor draws nothing.
    now += 501;
    frame();
    EXPECT_EQ(cursor->getTextureInfo(), cursorTexture.get());
    EXPECT_TRUE(draws().empty());
}

TEST_F(HookTest, AnEmptyContentPanelPassesAClickToTheOverlayBehind)
{
    ContentPane* front = pane("Front");
    ContentPane* back = pane("Back");
    auto* catcher = new ClickCatcher();
    catcher->setBounds(0, 0, 100, 100);
    back->getContentPanel()->add(catcher);
    MessageDispatcher overlays;
    overlays.addReceiver(front->getMouseListener(), false);
    overlays.addReceiver(back->getMouseListener(), false);
    auto press = mouseAt(50, 50, 2, 1);
    // The press at (50, 50) meets no element in the front pane and reaches the catcher behind,
    // whose answer ends the broadcast with true.
    EXPECT_TRUE(overlays.broadcast(*press, 2));
    EXPECT_EQ(catcher->presses, 1);
    EXPECT_FALSE(front->handleMouseEvent(*press));
    // With the back pane hidden nobody consumes the same press, and the count stays at 1.
    back->setVisible(false, false);
    EXPECT_FALSE(overlays.broadcast(*press, 2));
    EXPECT_EQ(catcher->presses, 1);
}

TEST_F(HookTest, HidingAPaneAlwaysTakesItsPanelOffThePopupsAndClearsHover)
{
    ContentPane* overlay = pane("Overlay");
    Panel* inner = element("inner", {0, 0, 100, 100});
    overlay->getContentPanel()->add(inner);
    auto move = mouseAt(10, 10);
    overlay->handleMouseEvent(*move);
    ASSERT_TRUE(inner->isHovered());
    // No mouse event tells the element that the pointer left, so hiding the pane has to clear the
    // hover itself.
    overlay->setVisible(false, false);
    EXPECT_FALSE(inner->isHovered());
    // Put on the popups while the pane is already hidden, so the next hide changes no visibility
    // but must still take the panel off.
    GuiManager::getSingleton()->addPopup(overlay->getContentPanel());
    RecordingListener listener;
    overlay->getContentPanel()->addGuiElementListener(&listener);
    overlay->setVisible(false, true);  // unchanged: no event, still off the popups
    EXPECT_TRUE(GuiManager::getSingleton()->getPopups().empty());
    overlay->setVisible(true, true);
    // A single entry also proves that the repeated hide before it sent no event.
    EXPECT_EQ(listener.kinds, (std::vector<int>{GUI_EVENT_SHOWN}));
    EXPECT_EQ(listener.sources, (std::vector<VardaneContainer*>{overlay->getContentPanel()}));
    EXPECT_EQ(overlay->getContentPanel()->getId(), "Overlay/contextPane");
    EXPECT_EQ(overlay->getContentPanel()->getName(), "contentPane");
    EXPECT_EQ(overlay->getClipRect(), (GuiRect{0, 0, 800, 600}));
}
