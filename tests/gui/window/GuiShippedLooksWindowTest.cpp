// The game's own control looks (content/gui: textures, scroll bar, text styles and fonts) at their shipped
// sizes in a real window: each control's parts lie inside it at full size with their text inked, and the
// last row of an open combo box takes a click. The pictures are kept in the build folder
// ("gui-shipped-looks-window-test*.png"). Needs a display (xvfb-run).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/Utilities.h"
#include "gui/ActionEvent.h"
#include "gui/ActionListener.h"
#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/ComboBox.h"
#include "gui/GuiLoader.h"
#include "gui/GuiManager.h"
#include "gui/List.h"
#include "gui/ListRow.h"
#include "gui/ScrollPane.h"
#include "gui/Slider.h"
#include "gui/TabbedPanel.h"
#include "gui/TextArea.h"
#include "gui/TextBox.h"

#include "GuiWindowRig.h"

namespace {

using Rgb = std::vector<int>;
const Rgb kBackground{64, 64, 64};

struct ActionLog : ActionListener {
    void handleAction(ActionEvent& event) override { texts.push_back(event.mText); }
    std::vector<std::string> texts;
};

bool inside(const GuiRect& inner, const GuiRect& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

std::string text(const GuiRect& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h);
}

// The game's shared GUI resources read from the install root, then the overlay of this test.
bool loadShippedLooks(GuiLoader::ElementRegistry& elements, GuiLoader::OverlayRegistry& overlays,
                      ChangeListener* listener, float scale)
{
    char here[4096];
    if (!getcwd(here, sizeof here) || chdir(VR_CONTENT_DIR) != 0)
        return false;
    GuiLoader::guiScale = scale;
    GuiLoader::loadTextureFile("gui\\init\\Gui_InitTextures.xml");
    GuiLoader::loadTextureFile("gui\\general\\Gui_GeneralTextures.xml");
    GuiLoader::loadScrollbarModelFile("gui\\init\\Gui_InitScrollbarModels.xml");
    const bool back = chdir(here) == 0;
    return back && GuiLoader::loadIndex("gui\\Gui_Shipped.xml", elements, overlays, listener, scale);
}

class GuiShippedLooksWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display: run under xvfb-run";
        ASSERT_TRUE(rig.open(GuiWindowRig::shippedLook("GuiShippedLooksWindowTest", "gui-shipped-looks-window-test.log")));
        rig.startGui([](const std::string& file, GuiLoader::ElementRegistry& elements,
                        GuiLoader::OverlayRegistry& overlays, ChangeListener* listener, float scale) {
            return file == "gui\\Gui_InitOverlay.xml" && loadShippedLooks(elements, overlays, listener, scale);
        });
        manager = rig.manager;
        ASSERT_TRUE(manager->show("Shipped"));
    }
    void TearDown() override { rig.close(); }

    template <class T>
    T* element(const std::string& id)
    {
        auto* found = dynamic_cast<T*>(manager->getElement(id));
        EXPECT_NE(found, nullptr) << id;
        return found;
    }
    void moveMouse(int x, int y)
    {
        rig.moveMouse(x, y);
        manager->update(0.0f);
    }
    // The ink of a caption: pixels off the colour at the rectangle's corner, the look behind the text.
    int ink(const GuiRect& r) const { return rig.inkIn(r, rig.at(r.x + 1, r.y + 1)); }

    GuiWindowRig rig;
    GuiManager* manager = nullptr;
};

}  // namespace

TEST_F(GuiShippedLooksWindowTest, EveryControlDrawsItsPartsAndTextInsideItself)
{
    auto* button = element<Button>("S/Button");
    auto* combo = element<ComboBox>("S/Combo");
    auto* list = element<List>("S/List");
    auto* box = element<TextBox>("S/TextBox");
    auto* slider = element<Slider>("S/Slider");
    auto* check = element<CheckBox>("S/Check");
    auto* tabs = element<TabbedPanel>("S/Tabs");
    ASSERT_TRUE(button && combo && list && box && slider && check && tabs);
    for (const char* name : {"Humans", "Xor", "Arthrox"})
        combo->addItem(name, name, -1, nullptr);
    for (const char* name : {"Alpha", "Beta"})
        list->createRow(utf8ToWide(name), "Remove", name, -1, nullptr);
    manager->update(0.0f);
    rig.calibrateMouse();
    moveMouse(1200, 700);
    rig.renderAndRead("gui-shipped-looks-window-test.png");

    const GuiRect b = button->getScreenRect();
    EXPECT_GT(ink({b.x + 30, b.y + 4, b.w - 60, b.h - 8}), 30) << "button caption";

    // The combo box: caption and open button at the full height, side by side inside the box.
    const GuiRect c = combo->getScreenRect();
    const GuiRect caption = combo->getCaptionButton()->getScreenRect();
    const GuiRect opener = combo->getOpenButton()->getScreenRect();
    EXPECT_EQ(caption.h, c.h) << text(caption);
    EXPECT_EQ(opener.w, c.h) << text(opener);
    EXPECT_EQ(opener.h, c.h) << text(opener);
    EXPECT_TRUE(inside(caption, c)) << text(caption) << " in " << text(c);
    EXPECT_TRUE(inside(opener, c)) << text(opener) << " in " << text(c);
    EXPECT_EQ(caption.x + caption.w, opener.x);
    EXPECT_GT(ink({caption.x + 4, caption.y + 2, caption.w - 8, caption.h - 4}), 10) << "combo caption";

    ASSERT_FALSE(list->getRows().empty());
    const GuiRect row = static_cast<ListRow*>(list->getRows().front())->mButton->getScreenRect();
    EXPECT_TRUE(inside(row, list->getScreenRect())) << text(row);
    EXPECT_GT(ink({row.x + 4, row.y + 2, row.w / 2, row.h - 4}), 10) << "list row text";

    // The text area starts inside the frame and keeps to its height (its width runs to the clip).
    const GuiRect t = box->getScreenRect();
    const GuiRect area = box->getTextArea()->getScreenRect();
    EXPECT_TRUE(area.x >= t.x && area.y >= t.y && area.y + area.h <= t.y + t.h) << text(area) << " in " << text(t);
    EXPECT_GT(ink({t.x + 4, t.y + 3, t.w / 2, t.h - 6}), 10) << "text box text";

    // At 1 the pusher rests on the track's far end, inside the slider.
    const GuiRect s = slider->getScreenRect();
    const GuiRect pusher = slider->getPusher()->getScreenRect();
    EXPECT_TRUE(inside(pusher, s)) << text(pusher) << " in " << text(s);

    // The scroll bar of tall content: inside the pane at its right edge, its pusher inside the bar.
    auto* pane = element<ScrollPane>("S/Scroll");
    ASSERT_NE(pane, nullptr);
    const Slider* bar = pane->getVerticalBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(pane->findChild("vscrollbar", false), nullptr);
    const GuiRect p = pane->getScreenRect();
    const GuiRect track = bar->getScreenRect();
    EXPECT_TRUE(inside(track, p)) << text(track) << " in " << text(p);
    EXPECT_EQ(track.x + track.w, p.x + p.w);
    EXPECT_TRUE(inside(bar->getPusher()->getScreenRect(), track)) << text(bar->getPusher()->getScreenRect());

    const GuiRect label = check->getLabel()->getScreenRect();
    EXPECT_TRUE(inside(check->getBox()->getScreenRect(), check->getScreenRect()));
    EXPECT_GT(ink({label.x + 2, label.y + 2, label.w - 4, label.h - 4}), 10) << "check box label";

    const GuiRect tabRect = tabs->getScreenRect();
    const GuiRect strip = tabs->getTabsPanel()->getScreenRect();
    EXPECT_TRUE(inside(strip, tabRect)) << text(strip) << " in " << text(tabRect);
    EXPECT_GT(ink({strip.x + 10, strip.y + 4, 80, 20}), 10) << "tab caption";
}

TEST_F(GuiShippedLooksWindowTest, TheLastRowOfAnOpenDropDownShowsWholeAndTakesAClick)
{
    auto* combo = element<ComboBox>("S/Combo");
    ASSERT_NE(combo, nullptr);
    ActionLog log;
    combo->addActionListener(&log);
    for (const char* name : {"Humans", "Xor", "Arthrox"})
        combo->addItem(name, name, -1, nullptr);
    manager->update(0.0f);
    rig.calibrateMouse();
    const GuiRect closed = combo->getScreenRect();
    moveMouse(closed.x + 20, closed.y + closed.h / 2);
    rig.mouseButton("click", 3);
    ASSERT_TRUE(combo->isOpen());
    manager->update(0.0f);
    moveMouse(1200, 700);
    rig.renderAndRead("gui-shipped-looks-window-test-combo-open.png");

    const GuiRect dropDown = combo->getDropDown()->getScreenRect();
    const auto& rows = combo->getList()->getRows();
    ASSERT_EQ(rows.size(), 3u);
    // Three rows need no scroll bar, and each row lies whole inside the drop-down.
    auto* pane = dynamic_cast<ScrollPane*>(combo->getDropDown()->findChild("comboboxScrollpane", false));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->findChild("vscrollbar", false), nullptr) << "a scroll bar for three rows";
    for (Panel* each : rows) {
        const GuiRect r = static_cast<ListRow*>(each)->mButton->getScreenRect();
        EXPECT_TRUE(inside(r, dropDown)) << text(r) << " in " << text(dropDown);
        EXPECT_GT(ink({r.x + 4, r.y + 2, r.w / 2, r.h - 4}), 10) << "row text at " << text(r);
    }
    const GuiRect last = static_cast<ListRow*>(rows.back())->mButton->getScreenRect();
    moveMouse(last.x + last.w / 2, last.y + last.h - 3);
    rig.mouseButton("click", 3);
    EXPECT_FALSE(combo->isOpen());
    EXPECT_EQ(log.texts, std::vector<std::string>{"Arthrox"});
    manager->update(0.0f);
    moveMouse(1200, 700);
    rig.renderAndRead("gui-shipped-looks-window-test-combo-chosen.png");
    const GuiRect caption = combo->getCaptionButton()->getScreenRect();
    EXPECT_GT(ink({caption.x + 4, caption.y + 2, caption.w - 8, caption.h - 4}), 10) << "chosen caption";
}
