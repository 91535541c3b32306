// A mission step keeps the mission panel in step with the steps that run.
#include <gtest/gtest.h>

#include <memory>

#include "core/StartupOptions.h"
#include "missions/MissionPanel.h"
#include "missions/MissionStep.h"

namespace {

// The steps below have no translated descriptions: the hint option shows their ids instead.
class MissionStepTest : public ::testing::Test {
protected:
    void SetUp() override { StartupOptions::getSingleton()->forcegoalhint = true; }
    void TearDown() override
    {
        // The options are a singleton too; left on, the switch would make steps in later tests
        // show their ids.
        StartupOptions::getSingleton()->forcegoalhint = false;
        MissionPanel::destroySingleton();
    }
    MissionPanel& panel() { return *MissionPanel::getSingleton(); }
};

TEST_F(MissionStepTest, FinishWithoutEntryLeavesThePanelAlone)
{
    MissionStep shown("step_one", nullptr);
    shown.start();
    // Taken after the first step is shown, so any further layout could only come from the step
    // that never was.
    const int layouts = panel().getLayoutCount();

    MissionStep neverShown("FF_goal", nullptr);
    // This step was never started and has no entry. Ending it must neither remove the other step's
    // entry nor cause a layout.
    neverShown.finish();
    neverShown.stop();

    EXPECT_EQ(panel().getEntries().size(), 1u);
    EXPECT_TRUE(panel().isOverlayVisible());
    EXPECT_EQ(panel().getLayoutCount(), layouts);
    EXPECT_NE(shown.missionTextPanel, nullptr);
}

TEST_F(MissionStepTest, LastEntryGoneHidesTheOverlayAndEarlierOnesLayOutAgain)
{
    MissionStep first("a", nullptr);
    MissionStep second("b", nullptr);
    first.start();
    second.start();
    ASSERT_EQ(panel().getEntries().size(), 2u);

    const int layouts = panel().getLayoutCount();
    first.finish();
    EXPECT_EQ(first.missionTextPanel, nullptr);
    ASSERT_EQ(panel().getEntries().size(), 1u);
    // The panel owns the entries and a step only points at its own, so comparing addresses shows
    // that the right one was left.
    EXPECT_EQ(panel().getEntries()[0].get(), second.missionTextPanel);
    // Exactly one layout more: the remaining entry is placed anew once, after the first has gone.
    EXPECT_EQ(panel().getLayoutCount(), layouts + 1);
    EXPECT_TRUE(panel().isOverlayVisible());

    second.stop();
    EXPECT_TRUE(panel().getEntries().empty());
    EXPECT_FALSE(panel().isOverlayVisible());
}

TEST_F(MissionStepTest, DeletingARunningStepRemovesItsEntry)
{
    auto running = std::make_unique<MissionStep>("step_two", nullptr);
    running->start();
    ASSERT_EQ(panel().getEntries().size(), 1u);
    // Destroying the step without finish() or stop() must still take its entry away, or the panel
    // would go on showing a step that no longer exists.
    running.reset();
    EXPECT_TRUE(panel().getEntries().empty());
    EXPECT_FALSE(panel().isOverlayVisible());
}

TEST_F(MissionStepTest, ResumeShowsTheEntryAgainWithoutADuplicate)
{
    MissionStep fragment("step_three", nullptr);
    fragment.start();
    fragment.stop();
    ASSERT_TRUE(panel().getEntries().empty());

    // The entry went with stop(), so resuming has to make a new one.
    fragment.resume();
    ASSERT_EQ(panel().getEntries().size(), 1u);
    EXPECT_EQ(panel().getEntries()[0]->name, "Mission/Text/step_three");
    EXPECT_TRUE(panel().isOverlayVisible());
    EXPECT_TRUE(fragment.started);

    // This time there was no stop() in between, so the entry still exists when the step resumes.
    fragment.resume();
    EXPECT_EQ(panel().getEntries().size(), 1u) << "a refresh rebuilds the entry it has";
}

TEST_F(MissionStepTest, StartShowsChildStepsAndStopTakesThemAwayButNotEdgeActivatedOnes)
{
    MissionStep parent("group", nullptr);
    MissionStep child("FF_goal", nullptr);
    MissionStep viaEdge("later", nullptr);
    parent.addChild(&child);
    parent.start();
    EXPECT_EQ(panel().getEntries().size(), 2u);
    EXPECT_TRUE(child.started);
    // Activated without being added as a child, which is what sets this step apart when the parent
    // stops.
    parent.activate(&viaEdge);
    ASSERT_EQ(panel().getEntries().size(), 3u);

    // Stopping reaches the parent's children only. Of the three entries, those of "group" and
    // "FF_goal" go and that of "later" stays.
    parent.stop();
    EXPECT_TRUE(child.stopped);
    EXPECT_FALSE(viaEdge.stopped);
    ASSERT_EQ(panel().getEntries().size(), 1u);
    EXPECT_EQ(panel().getEntries()[0].get(), viaEdge.missionTextPanel);
}

TEST_F(MissionStepTest, AStepShowsItsDescriptionKeyElseItsIdOnlyAsAHint)
{
    MissionStep described("briefing", nullptr);
    described.descriptionKey = "[briefing_desc]";
    MissionStep bare("FF_3", nullptr);
    // SetUp() turned the hint on, so it has to be turned off before the plain case can be checked.
    StartupOptions::getSingleton()->forcegoalhint = false;
    EXPECT_EQ(MissionPanel::textOf(described), "[briefing_desc]");
    EXPECT_EQ(MissionPanel::textOf(bare), "");
    bare.start();
    EXPECT_EQ(bare.missionTextPanel, nullptr) << "nothing to show: no entry";
    EXPECT_FALSE(panel().isOverlayVisible());
    described.start();
    ASSERT_EQ(panel().getEntries().size(), 1u);
    EXPECT_EQ(panel().getEntries()[0]->text, "[briefing_desc]");

    // The switch is read at each call: the same bare step that gave an empty text above now gives
    // its id.
    StartupOptions::getSingleton()->forcegoalhint = true;
    EXPECT_EQ(MissionPanel::textOf(bare), "FF_3");
    EXPECT_EQ(MissionPanel::textOf(described), "[briefing_desc]") << "a description wins over the hint";
}

} // namespace
