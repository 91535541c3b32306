// The message ticker on the shipped "MessageTicker" overlay with a stepped test clock: an empty list leaves
// the lines alone; the oldest entry fades and rises from its time on and goes a second later, the lines below
// follow it; a full ticker starts fading its oldest entry at once.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/Globals.h"
#include "core/HighResTimer.h"
#include "core/Utilities.h"
#include "gui/TextArea.h"
#include "missions/hud/MessageTickerControl.h"
#include "support/ShippedGui.h"

namespace {

double gClock = 0.0;  // microseconds
double steppedClock() { return gClock; }

class MessageTickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(VR_CONTENT_DIR);
        gClock = 0.0;
        HighResTimer::setTestClock(&steppedClock);
        gui = shippedgui::load();
        ticker = new MessageTickerControl(gui, gui->getOverlay("MessageTicker"));
        ticker->init();
    }
    void TearDown() override
    {
        shippedgui::release();
        Globals::destroySingleton();
        HighResTimer::setTestClock(nullptr);
        std::filesystem::current_path(previousFolder);
    }
    TextArea* line(int n) const { return gui->getTextArea("MessageTicker/Text" + std::to_string(n)); }
    std::string text(int n) const { return wideToUtf8(line(n)->getSourceText()); }
    void add(float time, const std::string& text)
    {
        TickerEntry entry;
        entry.time = time;
        entry.text = text;
        entry.colour = Ogre::ColourValue(1.0f, 0.5f, 0.25f, 1.0f);
        ticker->addEntry(entry);
    }
    void at(double ms)
    {
        gClock = ms * 1000.0;
        ticker->update(0.016f);
    }

    std::filesystem::path previousFolder;
    GuiManager* gui = nullptr;
    MessageTickerControl* ticker = nullptr;
};

TEST_F(MessageTickerTest, TheOverlayHasTenLines)
{
    for (int n = 0; n < MessageTickerControl::LINES; ++n)
        ASSERT_NE(line(n), nullptr) << n;
}

TEST_F(MessageTickerTest, AnEmptyListChangesNothing)
{
    line(0)->setTextUtf8("left alone");
    line(0)->setPosition(5, 6);
    at(5000);
    EXPECT_EQ(text(0), "left alone");
    EXPECT_EQ(line(0)->getPosition(), std::make_pair(5, 6));
}

TEST_F(MessageTickerTest, TheOldestFadesAndRisesFromItsTimeAndGoesASecondLater)
{
    add(1000.0f, "first");
    add(1000.0f, "second");
    add(9000.0f, "third");
    at(500);  // before its time: full colour at rest
    EXPECT_EQ(text(0), "first");
    EXPECT_FLOAT_EQ(line(0)->getColour().a, 1.0f);
    EXPECT_EQ(line(0)->getPosition(), std::make_pair(20, 250));
    EXPECT_EQ(text(1), "second");
    EXPECT_EQ(line(1)->getPosition(), std::make_pair(20, 280));
    EXPECT_EQ(text(2), "third");
    EXPECT_EQ(line(2)->getPosition(), std::make_pair(20, 310));
    EXPECT_EQ(text(3), "");

    at(1500);  // half a second of fading: half the alpha, 15 pixels up, the lines below with it
    EXPECT_NEAR(line(0)->getColour().a, 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(line(0)->getColour().g, 0.5f);
    EXPECT_EQ(line(0)->getPosition(), std::make_pair(20, 235));
    EXPECT_EQ(line(1)->getPosition(), std::make_pair(20, 265));

    at(2001);  // a second after its time it is gone; "second" (same time) goes on the next update
    EXPECT_EQ(text(0), "second");
    EXPECT_EQ(text(1), "third");
    at(2002);
    EXPECT_EQ(text(0), "third");
    EXPECT_EQ(text(1), "");
    ASSERT_EQ(ticker->getEntries().size(), 1u);

    at(10001);
    EXPECT_TRUE(ticker->getEntries().empty());
    EXPECT_EQ(text(0), "");
}

TEST_F(MessageTickerTest, AFullTickerStartsFadingItsOldestAtOnce)
{
    for (int n = 0; n < MessageTickerControl::FULL; ++n)
        add(60000.0f, "entry" + std::to_string(n));
    at(100);
    EXPECT_FLOAT_EQ(ticker->getEntries().front().time, 100.0f);
    at(600);
    EXPECT_NEAR(line(0)->getColour().a, 0.5f, 1e-4);
    EXPECT_EQ(text(9), "entry9");
    // The update that took the oldest away began full: the next one is pulled too. With ten left the one
    // after it keeps its own time.
    at(1101);
    EXPECT_EQ(ticker->getEntries().size(), 10u);
    EXPECT_FLOAT_EQ(ticker->getEntries().front().time, 1101.0f);
    at(2102);
    EXPECT_EQ(ticker->getEntries().size(), 9u);
    EXPECT_FLOAT_EQ(ticker->getEntries().front().time, 60000.0f);
}

} // namespace
