// The GUI manager in a real window with the game's input manager on it: overlays of two z-indices, a
// tooltip at the right edge, the GUI key and a popup, driven by xdotool and checked on the read-back
// picture. The picture with the tooltip shown is kept in the build folder
// ("gui-manager-window-test.png"). Needs a display (xvfb-run).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/KeyConfig.h"
#include "core/KeyNames.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/GuiLoader.h"
#include "gui/GuiManager.h"
#include "gui/Tooltip.h"

#include "GuiWindowRig.h"

namespace {

const int kWidth = 400;
const int kHeight = 300;
const std::vector<int> kBackground{64, 64, 64};
const std::vector<int> kRed{255, 0, 0};
const std::vector<int> kGreen{0, 255, 0};
const std::vector<int> kBlue{0, 0, 255};
const std::vector<int> kYellow{255, 255, 0};
const std::vector<int> kMagenta{255, 0, 255};
const std::vector<int> kCyan{0, 255, 255};

// Hides itself when clicked.
struct Switch : Panel {
    using Panel::Panel;
    bool mouseReleased(GameMessage& event) override
    {
        Panel::mouseReleased(event);
        setVisible(false, true);
        return true;
    }
};

class GuiManagerWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display: run under xvfb-run";
        GuiWindowRig::Options options;
        options.name = "GuiManagerWindowTest";
        options.logFile = "gui-manager-window-test.log";
        options.width = kWidth;
        options.height = kHeight;
        options.background = Ogre::ColourValue(0.25f, 0.25f, 0.25f);
        ASSERT_TRUE(rig.open(options));

        KeyConfig::getSingleton()->general.push_back({GuiManager::TOGGLE_GUI_ACTION, keyCodeFromName("G")});
        rig.startGui([this](const std::string& file, GuiLoader::ElementRegistry& elements,
                            GuiLoader::OverlayRegistry& overlays, ChangeListener* listener, float scale) {
            if (file != "gui\\Gui_InitOverlay.xml" ||
                !GuiLoader::loadIndex("gui\\window\\Index.xml", elements, overlays, listener, scale))
                return false;
            buildGui(elements, overlays);
            return true;
        });
        manager = rig.manager;
        manager->showMouseCursor();
    }
    void TearDown() override
    {
        if (!rig.isOpen())
            return;
        rig.stopGui();
        KeyConfig::destroySingleton();
        rig.close();
    }

    // Overlapping panels on z-index 1 and 2, an element at the right edge with a tooltip, a clickable
    // switch and a hidden popup.
    void buildGui(GuiLoader::ElementRegistry& elements, GuiLoader::OverlayRegistry& overlays)
    {
        auto pane = [&](const std::string& name, int zIndex) {
            auto* made = new ContentPane(name);
            made->zIndex = zIndex;
            overlays[name] = made;
            return made->getContentPanel();
        };
        auto put = [&](Panel* parent, Panel* element, const std::string& texture, const GuiRect& rect) {
            element->setTexture(texture);
            element->setBounds(rect.x, rect.y, rect.w, rect.h);
            parent->add(element);
            elements[element->getId()] = element;
            return element;
        };
        pane(GuiManager::GLASS_PANE, 10);
        Panel* low = pane("Low", 1);
        Panel* high = pane("High", 2);
        Panel* popups = pane("Popups", 3);
        put(low, new Panel("red", "red"), "Red", {20, 20, 120, 80});
        put(high, new Panel("green", "green"), "Green", {80, 50, 120, 80});
        Panel* edge = put(high, new Panel("edge", "edge"), "Magenta", {300, 150, 100, 60});
        auto tooltip = std::make_unique<Tooltip>(L"description", L"name");
        tooltip->setTexture("Yellow");
        tooltip->setSize(50, 30);
        edge->setTooltip(std::move(tooltip));
        put(low, new Switch("switch", "switch"), "Cyan", {40, 200, 60, 60});
        popup = put(popups, new Panel("popup", "popup"), "Blue", {150, 180, 80, 60});
        popup->setVisible(false, false);
    }

    void pressGuiKey(bool visibleAfter)
    {
        ASSERT_TRUE(rig.run("xdotool windowfocus --sync " + std::to_string(rig.windowId)));
        ASSERT_TRUE(rig.run("xdotool key g"));
        ASSERT_TRUE(rig.captureUntil([&] { return manager->isGuiVisible() == visibleAfter; }));
    }

    void renderAndRead(const std::string& savedAs = std::string()) { rig.renderAndRead(savedAs); }
    void expectColour(const char* what, int x, int y, const std::vector<int>& colour) const
    {
        const std::vector<int> seen = rig.at(x, y);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(seen[c], colour[c], 3) << what << " at " << x << "," << y;
    }

    GuiWindowRig rig;
    GuiManager* manager = nullptr;
    Panel* popup = nullptr;
};

TEST_F(GuiManagerWindowTest, ZIndexTooltipGuiKeyAndPopupAsThePlayerSeesThem)
{
    rig.calibrateMouse();
    renderAndRead();
    expectColour("z-index 1 alone", 40, 40, kRed);
    expectColour("overlap: the z-index 2 panel", 110, 75, kGreen);
    expectColour("edge element", 355, 195, kMagenta);
    expectColour("hidden popup", 190, 210, kBackground);

    // At rest over the edge element: after 0.3 s its tooltip shows, flipped to the left of the mouse.
    rig.moveMouse(380, 160);
    manager->update(0.15f);
    renderAndRead();
    expectColour("before the delay", 355, 195, kMagenta);
    manager->update(0.15f);
    renderAndRead("gui-manager-window-test.png");
    expectColour("tooltip left of the mouse", 355, 195, kYellow);
    expectColour("edge element right of the tooltip", 395, 205, kMagenta);

    pressGuiKey(false);
    renderAndRead();
    expectColour("hidden GUI: the 3-D view at the tooltip", 355, 195, kBackground);
    expectColour("hidden GUI: the 3-D view at the overlap", 110, 75, kBackground);
    pressGuiKey(true);
    renderAndRead();
    expectColour("shown again: the overlap", 110, 75, kGreen);
    expectColour("shown again: the tooltip", 355, 195, kYellow);

    // With the popup open a click on the switch beneath changes nothing; closed, the click takes it away.
    popup->showAsPopup(false);
    rig.moveMouse(70, 230);
    rig.clickMouse();
    renderAndRead();
    expectColour("popup", 190, 210, kBlue);
    expectColour("switch under the popup", 70, 220, kCyan);
    expectColour("tooltip gone with the move", 355, 195, kMagenta);
    popup->hide();
    rig.clickMouse();
    renderAndRead();
    expectColour("switch clicked without popup", 70, 220, kBackground);
}

}  // namespace
