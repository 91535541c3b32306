// When a step's text reaches the mission panel, against its own work: in a start the text comes before the
// first start instruction and before the goal hears of it, the sub-steps' texts follow depth first, a
// sub-step the start skips adds none; a step without a text still runs everything; a resume shows the
// texts of the step and its active sub-steps in the same order and runs no instruction again. One journal
// records the panel's drawing, the instructions and the goals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MissionTestSupport.h"
#include "core/StartupOptions.h"
#include "missions/MissionGuiAccess.h"
#include "missions/MissionManager.h"
#include "missions/MissionPanel.h"
#include "missions/MissionStep.h"

namespace {

using Journal = std::vector<std::string>;

// The mission panel's drawing as the journal sees it.
class JournalGui : public MissionGuiAccess {
public:
    explicit JournalGui(Journal& journal) : journal(journal) {}
    void showOverlay(const std::string& name) override { journal.push_back("show overlay " + name); }
    void hideOverlay(const std::string& name) override { journal.push_back("hide overlay " + name); }
    bool isScreenActive(const std::string&) const override { return false; }
    void hideScreen(const std::string&) override {}
    void showMissionText(const std::string& step, const std::string& text) override
    {
        journal.push_back("text " + step + " " + text);
    }
    void hideMissionText(const std::string& step) override { journal.push_back("hide text " + step); }

private:
    Journal& journal;
};

// A goal that notes being started and resumed.
class JournalGoal : public Goal {
public:
    JournalGoal(Journal& journal, const std::string& id) : Goal(id), journal(journal) {}
    void start() override
    {
        journal.push_back("goal start " + id);
        Goal::start();
    }
    void resume() override
    {
        journal.push_back("goal resume " + id);
        Goal::resume();
    }
    bool check() override { return false; }

private:
    Journal& journal;
};

class MissionStepOrderTest : public ::testing::Test {
protected:
    void SetUp() override { MissionManager::setGuiAccess(&gui); }
    void TearDown() override
    {
        steps.clear();
        MissionManager::setGuiAccess(nullptr);
        StartupOptions::getSingleton()->forcegoalhint = false;
        MissionPanel::destroySingleton();
    }

    // A step with its description ("" for none), one start instruction and a goal, all noting in the journal.
    MissionStep& step(const std::string& id, const std::string& description)
    {
        steps.push_back(std::make_unique<MissionStep>(id, nullptr));
        MissionStep& made = *steps.back();
        made.descriptionKey = description;
        made.addStartInstruction(new RecordingInstruction(journal, "run " + id));
        made.setGoal(new JournalGoal(journal, id));
        return made;
    }

    Journal journal;
    JournalGui gui{journal};
    std::vector<std::unique_ptr<MissionStep>> steps;
};

TEST_F(MissionStepOrderTest, AStepWithoutATextLeavesThePanelAloneAndStillRunsEverything)
{
    MissionStep& parent = step("quiet", "");
    MissionStep& child = step("FF_goal", "");
    parent.addChild(&child);
    parent.start();
    EXPECT_EQ(journal, (Journal{"run quiet", "goal start quiet", "run FF_goal", "goal start FF_goal"}));
    EXPECT_TRUE(child.started);
    EXPECT_TRUE(MissionPanel::getSingleton()->getEntries().empty());
    EXPECT_FALSE(MissionPanel::getSingleton()->isOverlayVisible());
}

TEST_F(MissionStepOrderTest, WithTheHintSwitchAStepWithoutADescriptionShowsItsId)
{
    StartupOptions::getSingleton()->forcegoalhint = true;
    step("FF_17", "").start();
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front(), "text FF_17 FF_17");
}

TEST_F(MissionStepOrderTest, TheTextStandsBeforeTheFirstInstructionAndTheSubStepsFollowDepthFirst)
{
    MissionStep& parent = step("briefing", "[briefing_desc]");
    parent.addStartInstruction(new RecordingInstruction(journal, "run briefing again"));
    MissionStep& first = step("first", "[first_desc]");
    MissionStep& inner = step("inner", "[inner_desc]");
    MissionStep& skipped = step("skipped", "[skipped_desc]");
    MissionStep& second = step("second", "[second_desc]");
    first.addChild(&inner);
    parent.addChild(&first);
    parent.addChild(&skipped);
    parent.addChild(&second);
    skipped.started = true;  // started before: the base start passes it over

    parent.start();
    const Journal expected = {
        "text briefing [briefing_desc]", "run briefing", "run briefing again", "goal start briefing",
        "text first [first_desc]",       "run first",    "goal start first",
        "text inner [inner_desc]",       "run inner",    "goal start inner",
        "text second [second_desc]",     "run second",   "goal start second",
    };
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(MissionPanel::getSingleton()->getEntries().size(), 4u);
    EXPECT_EQ(skipped.missionTextPanel, nullptr);
}

TEST_F(MissionStepOrderTest, AResumedStepShowsItsTextThenItsActiveSubStepsAndRunsNoInstruction)
{
    // As a savegame leaves them: the step and one sub-step active, neither started, no texts.
    MissionStep& parent = step("e01_defend", "[e01_defend_desc]");
    MissionStep& child = step("e01_hold", "[e01_hold_desc]");
    MissionStep& idle = step("e01_later", "[e01_later_desc]");
    parent.addChild(&child);
    parent.addChild(&idle);
    parent.active = {&child};

    parent.resume();
    const Journal expected = {"text e01_defend [e01_defend_desc]", "goal resume e01_defend",
                              "text e01_hold [e01_hold_desc]", "goal resume e01_hold"};
    EXPECT_EQ(journal, expected);
    EXPECT_TRUE(parent.started);
    EXPECT_TRUE(child.started);
    EXPECT_FALSE(idle.started);
    const auto& entries = MissionPanel::getSingleton()->getEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->name, "Mission/Text/e01_defend");
    EXPECT_EQ(entries[1]->name, "Mission/Text/e01_hold");
}

} // namespace
