/*
 * Drives a mouse cursor panel with made-up mouse messages and a hand-set clock, and checks where
 * it stands and which texture it shows. The fixture registers two cursor kinds, "Default" and
 * "Wait", and the cursor finds its textures and hot spot through that registry, so the entries
 * must exist before a cursor is made. Messages change position and look at once, while the way
 * back to the normal look needs a later updatePosition call that sees enough time gone by.
 */
#include "GuiTestSupport.h"

#include "core/MouseState.h"
#include "core/ResourceMananger.h"
#include "gui/CursorInfo.h"
#include "gui/MouseCursor.h"

class CursorTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // One atlas: the normal look left, the moving look right.
        normal = std::make_unique<GuiTextureInfo>("n", "cursors.png", 64, 32, 0, 0, 32, 32, nullptr);
        // The numbers are image size, offset and part size. This part starts at x 32 of 64, so its
        // u range is 0.5 to 1.0.
        moving = std::make_unique<GuiTextureInfo>("m", "cursors.png", 64, 32, 32, 0, 32, 32, nullptr);
        // A part size of 0 x 0 stands for the whole image, which is why the cursor measures 20 x
        // 10 with this look.
        wait = std::make_unique<GuiTextureInfo>("w", "wait.png", 20, 10, 0, 0, 0, 0, nullptr);
        ResourceMananger* registry = ResourceMananger::getSingleton();
        // The hot spot is 4, 2. The info gets plain pointers; the fixture's unique_ptrs keep
        // owning the textures.
        registry->addResource<CursorInfo>("Gui/CursorInfos", "Default",
                                          new CursorInfo(normal.get(), moving.get(), 4, 2));
        registry->addResource<CursorInfo>("Gui/CursorInfos", "Wait", new CursorInfo(wait.get(), nullptr, 0, 0));
    }
    void TearDown() override
    {
        // The infos point to textures that die with the fixture's members after TearDown, so the
        // registry lets go of them first.
        ResourceMananger::getSingleton()->releaseCategory("Gui/CursorInfos", true);
        ResourceMananger::destroySingleton();
        GuiTest::TearDown();
    }
    std::unique_ptr<MouseCursor> makeCursor()
    {
        // The cursor asks this function for the time, so a test moves the clock by changing a
        // number instead of waiting. The lambda holds the fixture, so the cursor must not outlive
        // it.
        return std::make_unique<MouseCursor>([this] { return now; });
    }
    void moveMouse(MouseCursor& cursor, int x, int y, int channel = 1)
    {
        auto event = mouseAt(x, y, channel);
        EXPECT_FALSE(cursor.getMouseListener()->handleMessage(*event));  // never consumed
    }

    std::unique_ptr<GuiTextureInfo> normal, moving, wait;
    uint32_t now = 10000;
};

TEST_F(CursorTest, TheHotSpotLiesUnderTheMouseForMovesAndDrags)
{
    auto cursor = makeCursor();
    EXPECT_EQ(cursor->getId(), "MouseCursor");
    EXPECT_EQ(cursor->getSize(), (Panel::IntPair{32, 32}));
    moveMouse(*cursor, 100, 50);
    // The panel is shifted by the hot spot: 100 - 4 = 96 and 50 - 2 = 48. On channel 4 the same
    // sum gives 6 and 18.
    EXPECT_EQ(cursor->getPosition(), (Panel::IntPair{96, 48}));
    moveMouse(*cursor, 10, 20, 4);
    EXPECT_EQ(cursor->getPosition(), (Panel::IntPair{6, 18}));
    // The clip is the full 800 x 600 area, not the panel's own 32 x 32 box.
    EXPECT_EQ(cursor->getClipRect(), (GuiRect{0, 0, 800, 600}));
}

TEST_F(CursorTest, TheMovingLookLastsUntilMoreThanTheIdleDelayHasPassed)
{
    auto cursor = makeCursor();
    EXPECT_EQ(cursor->getTextureInfo(), normal.get());
    // The normal part ends at 32 of 64 pixels, hence 0.5.
    EXPECT_FLOAT_EQ(cursor->uvRect[2], 0.5f);
    moveMouse(*cursor, 100, 50);
    EXPECT_EQ(cursor->getTextureInfo(), moving.get());
    // The atlas part of the moving look, not the whole image.
    EXPECT_FLOAT_EQ(cursor->uvRect[0], 0.5f);
    EXPECT_FLOAT_EQ(cursor->uvRect[2], 1.0f);
    // The limit itself still counts as moving: at exactly 500 the look stays, and at 501 it
    // changes back.
    now += 500;
    cursor->updatePosition();
    EXPECT_EQ(cursor->getTextureInfo(), moving.get());
    now += 1;
    cursor->updatePosition();
    EXPECT_EQ(cursor->getTextureInfo(), normal.get());
    EXPECT_FLOAT_EQ(cursor->uvRect[0], 0.0f);
}

TEST_F(CursorTest, MoveToPutsThePointItselfIntoTheInputPosition)
{
    auto cursor = makeCursor();
    MouseState input;
    cursor->setMouseState(&input);
    // The input gets the point as given, 300 and 200; only the panel is moved back by the hot
    // spot.
    cursor->moveTo(300, 200);
    EXPECT_EQ(input.x, 300);
    EXPECT_EQ(input.y, 200);
    EXPECT_EQ(cursor->getPosition(), (Panel::IntPair{296, 198}));
}

TEST_F(CursorTest, UnknownKindsKeepTheLookAndAreReportedOnce)
{
    GuiLogSandbox logs;
    auto cursor = makeCursor();
    cursor->setCursor("Wait");
    EXPECT_EQ(cursor->getTextureInfo(), wait.get());
    EXPECT_EQ(cursor->getSize(), (Panel::IntPair{20, 10}));
    moveMouse(*cursor, 50, 50);  // no moving look: stays
    EXPECT_EQ(cursor->getTextureInfo(), wait.get());
    cursor->setCursor("Nope");
    cursor->setCursor("Nope");
    EXPECT_EQ(cursor->getTextureInfo(), wait.get());
    EXPECT_EQ(cursor->getCurrentId(), "Wait");
    // The whole log is compared, so a second line for the repeated "Nope" would fail the test.
    const std::vector<std::string> lines = logs.lines("logGui.txt");
    EXPECT_EQ(lines, (std::vector<std::string>{"MouseCursor: no cursor info 'Nope'; the cursor keeps its look"}));

    // With no infos registered a new cursor has neither a texture nor a hot spot, so it stands
    // exactly on the mouse point, and a move must cope with the missing look.
    ResourceMananger::getSingleton()->releaseCategory("Gui/CursorInfos", true);
    auto bare = makeCursor();
    EXPECT_EQ(bare->getTextureInfo(), nullptr);
    moveMouse(*bare, 5, 5);
    EXPECT_EQ(bare->getPosition(), (Panel::IntPair{5, 5}));
}
