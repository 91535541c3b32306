// The GUI file of every kind drawn by the real renderer at the reference size: the consumption bars'
// surplus and deficit parts, a cloned icon bar's lit and shaded icons, the shown tab's panel, and a
// sliding panel before and after a click typed with xdotool. The pictures are kept in the build folder
// ("gui-allkinds-window-test*.png") for review. Needs a display (xvfb-run).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/ResourceMananger.h"
#include "gui/ConsumptionBar.h"
#include "gui/GuiAnimator.h"
#include "gui/GuiLoader.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/IconBar.h"
#include "gui/SlidingPanel.h"
#include "gui/TabbedPanel.h"

#include "gui/window/GuiWindowRig.h"

namespace {

const int kWidth = GuiWindowRig::REFERENCE_WIDTH;
const int kHeight = GuiWindowRig::REFERENCE_HEIGHT;
using Rgb = std::vector<int>;
const Rgb kBackground{64, 64, 64};
// Colours of the images in content/gui/initial the fixture's textures use.
const Rgb kWhite{255, 255, 255}, kShade{255, 0, 255};
const Rgb kSlidingNormal{50, 60, 100}, kSlidingHighlight{230, 180, 40};
const float kTrans33Alpha = 84.0f / 255.0f;  // WhiteTrans33.png

// A tint of WhiteTrans33 over the background.
Rgb overBackground(const Rgb& tint)
{
    Rgb blended(3);
    for (int c = 0; c < 3; ++c)
        blended[c] = static_cast<int>(kBackground[c] * (1.0f - kTrans33Alpha) + tint[c] * kTrans33Alpha + 0.5f);
    return blended;
}

GuiTextureInfo* texture(const std::string& id)
{
    return ResourceMananger::getSingleton()->getResource<GuiTextureInfo>("Gui/Textures", id);
}

class GuiAllKindsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display: run under xvfb-run";
        ASSERT_TRUE(rig.open(GuiWindowRig::shippedLook("GuiAllKindsWindowTest", "gui-allkinds-window-test.log")));
        rig.startGui(GuiWindowRig::indexLoader("gui\\Gui_AllKinds.xml"));
        manager = rig.manager;
    }
    void TearDown() override { rig.close(); }

    void expectColour(const char* what, int x, int y, const Rgb& colour, int tolerance = 4) const
    {
        const Rgb seen = rig.at(x, y);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(seen[c], colour[c], tolerance)
                << what << " at " << x << "," << y << ": " << seen[0] << " " << seen[1] << " " << seen[2];
    }
    void expectColourIn(const char* what, const GuiRect& rect, float fx, float fy, const Rgb& colour) const
    {
        expectColour(what, rect.x + static_cast<int>(rect.w * fx), rect.y + static_cast<int>(rect.h * fy), colour);
    }

    // The fixture stacks most elements at the origin: the bars and the icon-bar copy get free places.
    void spreadTheBars()
    {
        auto* surplus = dynamic_cast<ConsumptionBar*>(manager->getElement("K/Surplus"));
        auto* deficit = dynamic_cast<ConsumptionBar*>(manager->getElement("K/Deficit"));
        ASSERT_NE(surplus, nullptr);
        ASSERT_NE(deficit, nullptr);
        // Distinct tints so the covered and the surplus part can be told apart.
        surplus->setConsumptionColour(Ogre::ColourValue(0, 0, 1));
        surplus->setSurplusColour(Ogre::ColourValue(0, 1, 0));
        deficit->setConsumptionColour(Ogre::ColourValue(0, 0, 1));
        surplus->setPosition(700, 400);
        deficit->setPosition(700, 440);

        auto* icons = dynamic_cast<IconBar*>(
            ResourceMananger::getSingleton()->getResource<Panel>("Gui/Templates", "AllKinds/Icons"));
        ASSERT_NE(icons, nullptr);
        icons->setValue(3);
        Panel* holder = manager->getElement("K/Panel");
        ASSERT_NE(holder, nullptr);
        holder->setPosition(700, 500);
        holder->setSize(200, 16);
        iconCopy = icons->instantiate("IconCopy", "IconCopy");
        ASSERT_NE(iconCopy, nullptr);
        holder->add(iconCopy, -1, true);
    }
    GuiRect childRect(Panel* parent, const std::string& id) const
    {
        for (VardaneContainer* child : parent->getOrderedChildren())
            if (child->getId() == id)
                if (auto* panel = dynamic_cast<Panel*>(child))
                    return panel->getScreenRect();
        ADD_FAILURE() << "no child " << id;
        return GuiRect{};
    }

    GuiWindowRig rig;
    GuiManager* manager = nullptr;
    Panel* iconCopy = nullptr;
};

}  // namespace

TEST_F(GuiAllKindsWindowTest, BarsIconsAndTheShownTabAsDrawn)
{
    ASSERT_TRUE(manager->show("AllKinds"));
    spreadTheBars();
    TabbedPanel* tabs = manager->getTabbedPanel("K/Tabs");
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->getCurrentTab(), "c");
    // The sub-panels are bare: paint them so the shown one can be seen.
    Panel* shown = tabs->getSubPanel("c");
    Panel* hidden = tabs->getSubPanel("a");
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(hidden, nullptr);
    for (Panel* panel : {shown, hidden})
        panel->setTextureInfo(texture("Plain/White"));
    shown->setColour(Ogre::ColourValue(1, 0.5f, 0), true);
    hidden->setColour(Ogre::ColourValue(0, 1, 1), true);
    rig.calibrateMouse();
    rig.moveMouse(kWidth - 20, kHeight - 20);
    rig.renderAndRead("gui-allkinds-window-test.png");

    const GuiRect surplus = manager->getElement("K/Surplus")->getScreenRect();
    const GuiRect deficit = manager->getElement("K/Deficit")->getScreenRect();
    expectColourIn("surplus at 80 %", surplus, 0.8f, 0.5f, overBackground({0, 255, 0}));
    expectColourIn("covered part of the surplus bar", surplus, 0.1f, 0.5f, overBackground({0, 0, 255}));
    expectColourIn("deficit at 80 %", deficit, 0.8f, 0.5f, overBackground({255, 0, 0}));
    expectColourIn("covered part of the deficit bar", deficit, 0.1f, 0.5f, overBackground({0, 0, 255}));

    expectColourIn("lit icon 2", childRect(iconCopy, "IconCopy/Icon2"), 0.5f, 0.5f, kWhite);
    expectColourIn("shaded icon 3", childRect(iconCopy, "IconCopy/IconShade3"), 0.5f, 0.5f, kShade);

    const GuiRect tabRect = shown->getScreenRect();
    ASSERT_GT(tabRect.w, 0);
    expectColourIn("the shown tab's panel", tabRect, 0.5f, 0.5f, {255, 128, 0});
}

TEST_F(GuiAllKindsWindowTest, SlidingPanelHighlightsOnTheClickAndGrowsWithTheAnimator)
{
    ASSERT_TRUE(manager->show("AllKinds"));
    auto* sliding = dynamic_cast<SlidingPanel*>(manager->getElement("K/Slide"));
    ASSERT_NE(sliding, nullptr);
    ASSERT_NE(sliding->resizedPanel, nullptr);
    const GuiRect closed = sliding->getScreenRect();
    ASSERT_EQ(closed.w, 200);
    ASSERT_EQ(closed.h, 40);
    // Inside the 260 × 340 the panel grows to, outside its closed 200 × 40.
    const int grownX = closed.x + 230;
    const int grownY = closed.y + 320;

    rig.calibrateMouse();
    rig.moveMouse(kWidth - 20, kHeight - 20);
    rig.renderAndRead("gui-allkinds-window-test-slide-closed.png");
    expectColour("closed sliding panel", closed.x + 100, closed.y + 20, kSlidingNormal);
    expectColour("the grown area while closed", grownX, grownY, kBackground);

    rig.moveMouse(closed.x + 100, closed.y + 20);
    rig.clickMouse();
    rig.renderAndRead("gui-allkinds-window-test-slide-clicked.png");
    expectColour("clicked sliding panel", closed.x + 100, closed.y + 20, kSlidingHighlight);

    // The animator in fixed 0.1 s steps: the 0.3 s growth ends within a few.
    GuiAnimator* animator = GuiAnimator::getSingleton();
    for (int frame = 0; frame < 20 && !sliding->isExpanded(); ++frame)
        animator->update(0.1f);
    ASSERT_TRUE(sliding->isExpanded());
    manager->update(0.0f);
    rig.renderAndRead("gui-allkinds-window-test-slide-open.png");
    expectColour("the grown area, covered by the resized panel", grownX, grownY, kWhite);
}
