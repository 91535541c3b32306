// The mission text panel on the shipped "Mission" overlay: steps stack their texts at the right edge in the
// order they started, the panel re-packs when one goes and hides with the last; the hint option shows the
// ids of steps without a description; sizes and offsets follow the GUI scale.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/Globals.h"
#include "core/StartupOptions.h"
#include "core/Utilities.h"
#include "gui/ContentPane.h"
#include "gui/Panel.h"
#include "gui/TextArea.h"
#include "missions/MissionManager.h"
#include "missions/MissionPanel.h"
#include "missions/MissionStep.h"
#include "missions/hud/MissionHud.h"
#include "support/ShippedGui.h"

namespace {

// Starts and ends mission steps and reads back the texts, sizes and position of the panel they
// fill. A test calls loadAt first: it builds the GUI for a window size and registers a MissionHud
// with MissionManager, which is how a step reaches the panel without knowing it. The steps have no
// description, so set-up turns on the global hint option that lets their ids appear as text.
// Tear-down unhooks the HUD before destroying it and releases the GUI after that.
class MissionTextPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousFolder = std::filesystem::current_path();
        // The shipped content is found by relative paths, so the working folder moves there and is
        // put back at the end for the tests that follow.
        std::filesystem::current_path(VR_CONTENT_DIR);
        StartupOptions::getSingleton()->forcegoalhint = true;
    }

    void TearDown() override
    {
        // The manager holds a plain pointer to the HUD, so it is cleared before the HUD goes, and
        // the HUD goes before the GUI it was built on.
        MissionManager::setGuiAccess(nullptr);
        hud.reset();
        MissionPanel::destroySingleton();
        StartupOptions::getSingleton()->forcegoalhint = false;
        shippedgui::release();
        Globals::destroySingleton();
        std::filesystem::current_path(previousFolder);
    }

    // The shipped GUI at the scale a window of that size gives against the 1280 x 720 reference.
    void loadAt(int windowWidth, int windowHeight)
    {
        Globals* globals = Globals::getSingleton();
        // The order counts: the reference size and the window size are set before the manager
        // reads them. A window of 640 x 360 against 1280 x 720 gives the scale 0.5.
        globals->setNumberForTest("gui", "resolution", "referenceScreenWidth", 1280.0f);
        globals->setNumberForTest("gui", "resolution", "referenceScreenHeight", 720.0f);
        setGuiRenderWindowSize(windowWidth, windowHeight);
        auto* manager = new GuiManager();
        manager->readReferenceScreenSize();
        gui = shippedgui::load(manager);
        hud = std::make_unique<MissionHud>(gui);
        MissionManager::setGuiAccess(hud.get());
    }

    Panel* background() const { return gui->getElement("Mission/Background"); }
    bool overlayShown() const { return gui->getOverlay("Mission")->isVisible(); }
    // Lists the ids in child order, so comparing the list checks the stacking order as well as
    // which texts are there.
    std::vector<std::string> shownIds() const
    {
        std::vector<std::string> ids;
        for (VardaneContainer* child : background()->getChildren())
            ids.push_back(child->getId());
        return ids;
    }
    // Read from the background's parent, so that the right edge in the expectations is that of the
    // loaded GUI and not a fixed number.
    int screenWidth() const { return background()->getParent()->asPanel()->getSize().first; }

    std::filesystem::path previousFolder;
    GuiManager* gui = nullptr;
    std::unique_ptr<MissionHud> hud;
};

TEST_F(MissionTextPanelTest, TheShippedOverlayHasAHiddenPanelAndTextModel)
{
    loadAt(1280, 720);
    ContentPane* overlay = gui->getOverlay("Mission");
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_LT(overlay->zIndex, gui->getOverlay("GlassPane")->zIndex);
    ASSERT_NE(background(), nullptr);
    EXPECT_TRUE(background()->getChildren().empty());
    ASSERT_NE(gui->getTextArea("Mission/Text"), nullptr);
    EXPECT_FALSE(gui->getTextArea("Mission/Text")->isVisible());
}

TEST_F(MissionTextPanelTest, StepsStackInStartOrderAndThePanelRepacksAndHidesWithTheLast)
{
    loadAt(1280, 720);
    MissionStep first("briefing", nullptr);
    MissionStep second("hold", nullptr);
    first.start();
    second.start();
    EXPECT_TRUE(overlayShown());
    // Each text's id is the model's id "Mission/Text" with the step's id appended; the model
    // itself is not among the children.
    ASSERT_EQ(shownIds(), (std::vector<std::string>{"Mission/Text/briefing", "Mission/Text/hold"}));
    TextArea* text = hud->getTextPanel().findText("briefing");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getSize().first, 250);
    EXPECT_EQ(text->getName(), "MissionTextbriefing");
    EXPECT_EQ(wideToUtf8(text->getSourceText()), "briefing");
    // Kept from the time with two texts, to show further down that the panel has shrunk.
    const auto twoHigh = background()->getOuterSize();
    // The panel is held by its right edge: its left offset plus its outer width ends 10 short of
    // the screen's width, however wide the packing makes it.
    EXPECT_EQ(background()->getOffsetPosition().first + twoHigh.first, screenWidth() - 10) << "10 from the right edge";
    EXPECT_EQ(background()->getOffsetPosition().second, 70);

    first.finish();
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"Mission/Text/hold"}));
    EXPECT_LT(background()->getOuterSize().second, twoHigh.second) << "packed to the one text left";
    EXPECT_TRUE(overlayShown());

    // stop takes the text away just as finish did above; with no text left the whole overlay
    // hides.
    second.stop();
    EXPECT_TRUE(shownIds().empty());
    EXPECT_FALSE(overlayShown());
}

TEST_F(MissionTextPanelTest, ResumingAShownStepKeepsOneTextOfIt)
{
    loadAt(1280, 720);
    MissionStep step("hold", nullptr);
    step.start();
    // Resuming a step whose text is already up must not stack a second copy under the same id.
    step.resume();
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"Mission/Text/hold"}));
    EXPECT_TRUE(overlayShown());
}

TEST_F(MissionTextPanelTest, GoalFragmentsShowTheirIdOnlyWithTheHintOption)
{
    loadAt(1280, 720);
    // Overrides what set-up switched on, before the step starts, because the text is made or left
    // out at that moment.
    StartupOptions::getSingleton()->forcegoalhint = false;
    MissionStep hidden("FF_7", nullptr);
    hidden.start();
    EXPECT_TRUE(shownIds().empty());
    EXPECT_FALSE(overlayShown());
    // Stopping a step that never got a text has to be harmless; the next one then starts with an
    // empty panel.
    hidden.stop();

    StartupOptions::getSingleton()->forcegoalhint = true;
    MissionStep hinted("FF_8", nullptr);
    hinted.start();
    ASSERT_EQ(shownIds(), (std::vector<std::string>{"Mission/Text/FF_8"}));
    EXPECT_EQ(wideToUtf8(hud->getTextPanel().findText("FF_8")->getSourceText()), "FF_8");
}

TEST_F(MissionTextPanelTest, SizesAndOffsetsFollowTheGuiScale)
{
    struct Case {
        int width, height;
        float scale;
        int textWidth, margin, top;
    } cases[] = {{1280, 720, 1.0f, 250, 10, 70}, {640, 360, 0.5f, 125, 5, 35}};
    // At scale 0.5 the text width 250 becomes 125, the margin 10 becomes 5 and the top 70 becomes
    // 35.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        loadAt(c.width, c.height);
        ASSERT_FLOAT_EQ(gui->getScale(), c.scale);
        MissionStep step("briefing", nullptr);
        step.start();
        TextArea* text = hud->getTextPanel().findText("briefing");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getSize().first, c.textWidth);
        const auto position = background()->getOffsetPosition();
        EXPECT_EQ(position.first + background()->getOuterSize().first, screenWidth() - c.margin);
        EXPECT_GE(position.first, 0) << "inside the screen";
        EXPECT_EQ(position.second, c.top);
        // The step stops while the HUD is still registered. Then the HUD and the GUI go, in the
        // order of the tear-down, so that the next loadAt can build both anew; resetting the empty
        // HUD pointer again in the tear-down does nothing.
        step.stop();
        MissionManager::setGuiAccess(nullptr);
        hud.reset();
        shippedgui::releaseGui();
    }
}

} // namespace
