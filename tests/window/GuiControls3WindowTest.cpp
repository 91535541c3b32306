// Lists, combo boxes, a drag and a message box drawn by the real renderer at the reference size and driven
// by xdotool through the game's input manager: a selected row's toggle colour, each drop-down opening on
// the side where it fits, the accept tint of a dragged element over a list that takes it, and a message box
// at the window centre. The pictures are kept in the build folder ("gui-controls3-window-test*.png").
// Needs a display (xvfb-run).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gui/ActionEvent.h"
#include "gui/ActionListener.h"
#include "gui/Button.h"
#include "gui/ComboBox.h"
#include "gui/DnDOverlay.h"
#include "gui/DragClassFilter.h"
#include "gui/GuiLoader.h"
#include "gui/GuiManager.h"
#include "gui/List.h"
#include "gui/ListRow.h"

#include "gui/window/GuiWindowRig.h"

namespace {

const int kWidth = GuiWindowRig::REFERENCE_WIDTH;
const int kHeight = GuiWindowRig::REFERENCE_HEIGHT;
using Rgb = std::vector<int>;
const Rgb kBackground{64, 64, 64};
// Colours of the shipped images (content/gui/initial) the fixture's textures use.
const Rgb kToggled{40, 160, 60}, kToggledHover{80, 210, 100};
const Rgb kBoxPanel{28, 30, 44};  // AncestryPanel.png inside its frame

Rgb scaled(const Ogre::ColourValue& tint)
{
    return {static_cast<int>(std::lround(tint.r * 255.0f)), static_cast<int>(std::lround(tint.g * 255.0f)),
            static_cast<int>(std::lround(tint.b * 255.0f))};
}

bool near(const Rgb& a, const Rgb& b, int tolerance = 4)
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(a[c] - b[c]) > tolerance)
            return false;
    return true;
}

struct ActionLog : ActionListener {
    void handleAction(ActionEvent& event) override { commands.push_back(event.mCommand); }
    std::vector<std::string> commands;
};

class GuiControls3WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display: run under xvfb-run";
        ASSERT_TRUE(rig.open(GuiWindowRig::shippedLook("GuiControls3WindowTest", "gui-controls3-window-test.log")));
        rig.startGui(GuiWindowRig::indexLoader("gui\\Gui_Controls3.xml"));
        manager = rig.manager;
        ASSERT_TRUE(manager->show("Controls3"));
    }
    void TearDown() override { rig.close(); }

    // Every pointer move here is followed by a GUI update, so hover looks are current.
    void calibrateMouse()
    {
        rig.calibrateMouse();
        manager->update(0.0f);
    }
    void moveMouse(int x, int y)
    {
        rig.moveMouse(x, y);
        manager->update(0.0f);
    }
    void mouseButton(const std::string& action, int channel) { rig.mouseButton(action, channel); }
    void clickAt(int x, int y)
    {
        moveMouse(x, y);
        mouseButton("click", 3);
    }
    Rgb pixel(int x, int y) const { return rig.at(x, y); }
    void expectColour(const char* what, int x, int y, const Rgb& colour) const
    {
        const Rgb seen = pixel(x, y);
        EXPECT_TRUE(near(seen, colour)) << what << " at " << x << "," << y << ": " << seen[0] << " " << seen[1]
                                        << " " << seen[2];
    }
    template <class T>
    T* element(const std::string& id)
    {
        auto* found = dynamic_cast<T*>(manager->getElement(id));
        EXPECT_NE(found, nullptr) << id;
        return found;
    }

    GuiWindowRig rig;
    GuiManager* manager = nullptr;
};

}  // namespace

TEST_F(GuiControls3WindowTest, AClickedRowShowsTheToggleColourAndTheOtherRowDoesNot)
{
    auto* list = element<List>("Highlighted");
    ASSERT_NE(list, nullptr);
    ListRow* a = list->createRow(L"A", "Remove", "a", 1, nullptr);
    ListRow* b = list->createRow(L"B", "Remove", "b", 2, nullptr);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    manager->update(0.0f);
    calibrateMouse();
    const GuiRect rowA = a->mButton->getScreenRect();
    const GuiRect rowB = b->mButton->getScreenRect();
    ASSERT_GT(rowB.y, rowA.y);

    clickAt(rowB.x + 5, rowB.y + rowB.h / 2);
    ASSERT_TRUE(b->isSelected());
    rig.renderAndRead();
    expectColour("selected row under the mouse", rowB.x + 5, rowB.y + rowB.h / 2, kToggledHover);
    moveMouse(kWidth - 20, kHeight / 2);
    rig.renderAndRead("gui-controls3-window-test-rows.png");
    expectColour("selected row", rowB.x + 5, rowB.y + rowB.h / 2, kToggled);
    const Rgb other = pixel(rowA.x + 5, rowA.y + rowA.h / 2);
    EXPECT_FALSE(near(other, kToggled)) << "the unselected row shows the toggle colour";
    EXPECT_FALSE(near(other, kBackground)) << "the unselected row is not drawn";
}

TEST_F(GuiControls3WindowTest, EachDropDownOpensOnTheSideWhereItFits)
{
    struct Case {
        const char* id;
        bool upwards;
        const char* picture;
    };
    const Case cases[] = {{"ComboTop", false, "gui-controls3-window-test-combo-top.png"},
                          {"ComboBottom", true, "gui-controls3-window-test-combo-bottom.png"}};
    calibrateMouse();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto* combo = element<ComboBox>(c.id);
        ASSERT_NE(combo, nullptr);
        for (const char* name : {"a", "b", "c"})
            combo->addItem(name, name, -1, nullptr);
        manager->update(0.0f);
        const GuiRect closed = combo->getScreenRect();
        // Just outside the closed box on the side the list must open to.
        const int probeX = closed.x + closed.w / 2;
        const int probeY = c.upwards ? closed.y - 10 : closed.y + closed.h + 10;
        const int wrongY = c.upwards ? closed.y + closed.h + 10 : closed.y - 10;
        rig.renderAndRead();
        expectColour("nothing there while closed", probeX, probeY, kBackground);

        // The first row's text in the caption, drawn in the game's font.
        const GuiRect caption = combo->getCaptionButton()->getScreenRect();
        EXPECT_GT(rig.inkIn({caption.x + 2, caption.y + 2, caption.w - 4, caption.h - 4}, pixel(caption.x + 1, caption.y + 1)), 10)
            << "no caption text";
        clickAt(closed.x + 10, closed.y + closed.h / 2);
        ASSERT_TRUE(combo->isOpen());
        moveMouse(kWidth - 20, kHeight / 2);
        rig.renderAndRead(c.picture);
        EXPECT_FALSE(near(pixel(probeX, probeY), kBackground)) << "no drop-down where it must open";
        if (wrongY >= 0 && wrongY < kHeight)
            expectColour("nothing on the other side", probeX, wrongY, kBackground);
        const GuiRect dropDown = combo->getDropDown()->getScreenRect();
        EXPECT_TRUE(c.upwards ? dropDown.y + dropDown.h <= closed.y + closed.h : dropDown.y >= closed.y);

        clickAt(kWidth - 40, kHeight / 2);  // an outside click closes
        EXPECT_FALSE(combo->isOpen());
    }
}

TEST_F(GuiControls3WindowTest, ADraggedComponentIsTintedOverAListThatTakesIt)
{
    Panel* source = manager->getElement("Component");
    auto* target = element<List>("Target");
    ASSERT_NE(source, nullptr);
    ASSERT_NE(target, nullptr);
    target->setDropFilter(std::make_unique<DragClassFilter>(source->dragClass));
    const size_t rowsBefore = target->getRows().size();
    calibrateMouse();
    const GuiRect from = source->getScreenRect();
    const GuiRect to = target->getScreenRect();

    moveMouse(from.x + 10, from.y + 10);
    mouseButton("mousedown", 2);
    moveMouse(from.x + 20, from.y + 15);
    ASSERT_TRUE(manager->getDragAndDrop()->isDragging());
    const int overX = to.x + to.w / 2;
    const int overY = to.y + to.h / 2;
    moveMouse(overX, overY);
    rig.renderAndRead("gui-controls3-window-test-drag.png");
    // The copy is centred on the cursor; a point beside the cursor shows it.
    expectColour("accept tint", overX + 10, overY + 5, scaled(DnDOverlay::ACCEPT_COLOUR));
    expectColour("the source stays", from.x + 30, from.y + 20, {255, 255, 255});

    mouseButton("mouseup", 3);
    manager->processRemovals();
    EXPECT_FALSE(manager->getDragAndDrop()->isDragging());
    EXPECT_EQ(target->getRows().size(), rowsBefore + 1);
}

TEST_F(GuiControls3WindowTest, AMessageBoxSitsAtTheWindowCentre)
{
    ActionLog log;
    ASSERT_TRUE(manager->show(GuiManager::GLASS_PANE));  // as the game's loader does
    manager->showMessageBox(1, "Centre", "cmd_box", &log);
    manager->update(0.0f);
    calibrateMouse();
    moveMouse(kWidth - 20, kHeight - 20);
    rig.renderAndRead("gui-controls3-window-test-box.png");
    expectColour("box at the centre", kWidth / 2, kHeight / 2, kBoxPanel);
    // 300 × 200 around the centre: just outside each edge the background shows.
    expectColour("left of the box", kWidth / 2 - 160, kHeight / 2, kBackground);
    expectColour("right of the box", kWidth / 2 + 160, kHeight / 2, kBackground);
    expectColour("above the box", kWidth / 2, kHeight / 2 - 110, kBackground);
    expectColour("below the box", kWidth / 2, kHeight / 2 + 110, kBackground);
}
