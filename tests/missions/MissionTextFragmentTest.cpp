// The mission text fragment keeps the mission panel in step with the fragments that run.
#include <gtest/gtest.h>

#include <memory>

#include "missions/MissionPanel.h"
#include "missions/MissionTextFragment.h"

namespace {

// The panel is one shared singleton that the fragments reach by themselves, so entries and the
// layout count would leak from test to test. Fragments are locals of a test body and are gone
// before TearDown destroys the panel.
class MissionTextFragmentTest : public ::testing::Test {
protected:
    void TearDown() override { MissionPanel::destroySingleton(); }
    MissionPanel& panel() { return *MissionPanel::getSingleton(); }
};

TEST_F(MissionTextFragmentTest, FinishWithoutEntryLeavesThePanelAlone)
{
    MissionTextFragment shown("step_one", nullptr);
    shown.start();
    // Taken after start(), so that layouts caused by showing the first entry are not counted
    // against the calls below.
    const int layouts = panel().getLayoutCount();

    // A fragment that was never started has no entry of its own; neither finish() nor stop() may
    // then remove a foreign entry, hide the overlay or trigger a layout.
    MissionTextFragment neverShown("FF_goal", nullptr);
    neverShown.finish();
    neverShown.stop();

    EXPECT_EQ(panel().getEntries().size(), 1u);
    EXPECT_TRUE(panel().isOverlayVisible());
    EXPECT_EQ(panel().getLayoutCount(), layouts);
    EXPECT_NE(shown.missionTextPanel, nullptr);
}

TEST_F(MissionTextFragmentTest, LastEntryGoneHidesTheOverlayAndEarlierOnesLayOutAgain)
{
    MissionTextFragment first("a", nullptr);
    MissionTextFragment second("b", nullptr);
    first.start();
    second.start();
    ASSERT_EQ(panel().getEntries().size(), 2u);

    const int layouts = panel().getLayoutCount();
    // One entry remains, so the panel lays out exactly once more and the overlay stays. The
    // fragment's pointer has to be cleared, since the entry it pointed to has left the panel.
    first.finish();
    EXPECT_EQ(first.missionTextPanel, nullptr);
    ASSERT_EQ(panel().getEntries().size(), 1u);
    // Compared by address: the survivor must be the second fragment's own entry, not merely some
    // entry.
    EXPECT_EQ(panel().getEntries()[0].get(), second.missionTextPanel);
    EXPECT_EQ(panel().getLayoutCount(), layouts + 1);
    EXPECT_TRUE(panel().isOverlayVisible());

    second.stop();
    EXPECT_TRUE(panel().getEntries().empty());
    EXPECT_FALSE(panel().isOverlayVisible());
}

TEST_F(MissionTextFragmentTest, DeletingARunningFragmentRemovesItsEntry)
{
    // Held by pointer so the test picks the moment of destruction. Neither stop() nor finish()
    // runs first, so the destructor alone has to take the entry away.
    auto running = std::make_unique<MissionTextFragment>("step_two", nullptr);
    running->start();
    ASSERT_EQ(panel().getEntries().size(), 1u);
    running.reset();
    EXPECT_TRUE(panel().getEntries().empty());
    EXPECT_FALSE(panel().isOverlayVisible());
}

TEST_F(MissionTextFragmentTest, ResumeShowsTheEntryAgainWithoutADuplicate)
{
    MissionTextFragment fragment("step_three", nullptr);
    fragment.start();
    fragment.stop();
    ASSERT_TRUE(panel().getEntries().empty());

    fragment.resume();
    ASSERT_EQ(panel().getEntries().size(), 1u);
    EXPECT_EQ(panel().getEntries()[0]->name, "Mission/Text/step_three");
    EXPECT_TRUE(panel().isOverlayVisible());
    EXPECT_TRUE(fragment.started);

    // No stop() comes between the two resumes, so the fragment still has its entry here.
    fragment.resume();
    EXPECT_EQ(panel().getEntries().size(), 1u) << "a refresh rebuilds the entry it has";
}

TEST_F(MissionTextFragmentTest, StartShowsChildFragmentsAndStopTakesThemAway)
{
    MissionTextFragment parent("group", nullptr);
    MissionTextFragment child("FF_goal", nullptr);
    parent.addChild(&child);
    parent.start();
    // One entry for the parent and one for the child, which is never started directly.
    EXPECT_EQ(panel().getEntries().size(), 2u);
    EXPECT_TRUE(child.started);

    parent.stop();
    EXPECT_TRUE(panel().getEntries().empty());
    EXPECT_FALSE(child.started);
}

} // namespace
