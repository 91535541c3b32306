// The report log on the shipped GUI files: one line per finished research and per diplomatic request,
// answer or declaration, in English with the factions' ids, written while the screen is hidden; emptied
// by invalidate (the client's call at each round's refresh), also while shown, but for what came after the
// round closed (the round's end); safe without its panel;
// at most a thousand lines a round; opened from the main bar's news button, closed by its own button and
// by Escape.
#include "ScreensFixture.h"

#include <memory>

#include "core/ResourceMananger.h"
#include "core/DiplomacyMessage.h"
#include "gamedata/Technology.h"
#include "gamedata/TechnologyMessage.h"
#include "gui/ActionEvent.h"
#include "gui/GuiManager.h"
#include "gui/GuiRect.h"
#include "gui/Panel.h"
#include "gui/ScreenManager.h"
#include "gui/TextArea.h"
#include "screens/MainBarControl.h"
#include "screens/ReportLogControl.h"
#include "support/TestFiles.h"

namespace {

const int kEscape = MainBarControl::ESCAPE_KEY;

class ReportLogTest : public ScreensFixture {
protected:
    void SetUp() override
    {
        ScreensFixture::SetUp();
        if (HasFailure())
            return;
        log = new ReportLogControl(gui, gui->getOverlay(ReportLogControl::SCREEN));
        log->init();
        ASSERT_NE(log->getMainPanel(), nullptr);
    }

    void TearDown() override
    {
        for (auto& technology : technologies)
            delete ResourceMananger::getSingleton()->removeResource<Technology>(
                "TechnologiesNumberId", std::to_string(technology->numberId));
        technologies.clear();
        ScreensFixture::TearDown();
    }

    void addTechnology(int numberId, const std::string& name)
    {
        auto* technology = new Technology("tech" + std::to_string(numberId), numberId);
        technology->name = name;
        ResourceMananger::getSingleton()->addResource("TechnologiesNumberId", std::to_string(numberId), technology);
        technologies.push_back(technology);
    }

    void diplomacy(int channel, int sender, int target)
    {
        DiplomacyMessage event(3, sender, target);
        event.channel = channel;
        log->onDiplomacyEvent(event);
    }

    void research(int channel, int numberId)
    {
        TechnologyMessage event(TechnologyMessage::FROM_MANAGER, numberId);
        event.channel = channel;
        log->onResearchFinished(event);
    }

    struct Line {
        std::string id, name;
        std::wstring text;
    };
    std::vector<Line> lines() const
    {
        std::vector<Line> out;
        for (VardaneContainer* child : log->getMainPanel()->getChildren()) {
            auto* area = dynamic_cast<TextArea*>(child);
            out.push_back({child->getId(), child->getName(), area ? area->getSourceText() : L"<not text>"});
        }
        return out;
    }

    bool overlayShown() const { return gui->getOverlay(ReportLogControl::SCREEN)->isVisible(); }

    ReportLogControl* log = nullptr;
    std::vector<Technology*> technologies;
};

TEST_F(ReportLogTest, EachDiplomacyChannelUpToWarHasItsLineAndTheLaterOnesNone)
{
    struct Case {
        int channel;
        const char* name;
        const wchar_t* text;
    };
    const Case cases[] = {
        {0, "ceaseFireRequested2-5", L"CEASEFIRE REQUESTED BY 2 to 5"},
        {1, "ceaseFireAccepted2-5", L"NEW CEASEFIRE FORGED BETWEEN 2 and 5"},
        {2, "ceaseFireDeclined2-5", L"CEASEFIRE DECLINED BETWEEN BY 2 to 5"},
        {3, "allianceRequested2-5", L"ALLIANCE REQUESTED BY 2 to 5"},
        {4, "allianceAccepted2-5", L"NEW ALLIANCE FORGED BETWEEN 2 and 5"},
        {5, "allianceDeclined2-5", L"ALLIANCE DECLINED BETWEEN BY 2 to 5"},
        {6, "warDeclared2-5", L"WAR HAS BEEN DECLARED BETWEEN 2 and 5"},
    };
    ASSERT_FALSE(log->isActive()) << "the lines are written while the screen is hidden";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        const size_t before = lines().size();
        diplomacy(c.channel, 2, 5);
        ASSERT_EQ(lines().size(), before + 1);
        EXPECT_EQ(lines().back().id, c.name);
        EXPECT_EQ(lines().back().name, c.name);
        EXPECT_EQ(lines().back().text, c.text);
    }
    // The guild gift and bonus, the relations that take effect at the round's end, and nonsense.
    for (int channel : {7, 8, 10, 11, 12, 99, -1})
        diplomacy(channel, 2, 5);
    EXPECT_EQ(lines().size(), 7u);

    // Faction ids as the message has them, negative ones too; nothing of the message is read as a key.
    diplomacy(6, -3, 123456);
    EXPECT_EQ(lines().back().text, L"WAR HAS BEEN DECLARED BETWEEN -3 and 123456");
    EXPECT_EQ(lines().back().name, "warDeclared-3-123456");
}

TEST_F(ReportLogTest, AFinishedResearchIsNamedByItsNumberIdAndOnlyChannelOneCounts)
{
    addTechnology(42, "Ion drive");
    research(1, 42);
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0].name, "researchFinished42");
    EXPECT_EQ(lines()[0].text, L"RESEARCH_FINISHED ID: 42 Name: Ion drive");

    research(0, 42);  // a research choice
    research(3, 42);  // a grant
    EXPECT_EQ(lines().size(), 1u);
    research(1, 77);  // an id our data does not know
    EXPECT_EQ(lines().size(), 1u);

    // A message of another kind on the research callback adds nothing.
    DiplomacyMessage stray(3, 1, 2);
    stray.channel = 1;
    log->onResearchFinished(stray);
    EXPECT_EQ(lines().size(), 1u);
}

TEST_F(ReportLogTest, TwoEqualRequestsKeepTwoLines)
{
    diplomacy(3, 2, 5);
    diplomacy(3, 2, 5);
    const std::vector<Line> shown = lines();
    ASSERT_EQ(shown.size(), 2u);
    for (const Line& line : shown) {
        EXPECT_EQ(line.id, "allianceRequested2-5");
        EXPECT_EQ(line.text, L"ALLIANCE REQUESTED BY 2 to 5");
    }
    EXPECT_EQ(shown[0].name, "allianceRequested2-5");
    EXPECT_NE(shown[1].name, shown[0].name) << "a parent keeps one child per name";
    // Both are laid out, one below the other, from the top of the pane.
    log->update(0.05f);
    const auto* first = log->getMainPanel()->getChildren()[0]->asPanel();
    const auto* second = log->getMainPanel()->getChildren()[1]->asPanel();
    EXPECT_LT(first->getPosition().second, second->getPosition().second);
    const GuiRect pane = element("ReportLog/ScrollPane")->getScreenRect();
    EXPECT_LE(first->getScreenRect().y - pane.y, 4);
}

TEST_F(ReportLogTest, InvalidateEmptiesTheLogAlsoWhileItIsShown)
{
    diplomacy(6, 2, 5);
    show(ReportLogControl::SCREEN);
    ASSERT_TRUE(active(ReportLogControl::SCREEN));
    diplomacy(0, 5, 2);
    ASSERT_EQ(lines().size(), 2u);

    log->invalidate();
    log->update(0.05f);
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(active(ReportLogControl::SCREEN)) << "emptied, not closed";
    EXPECT_TRUE(overlayShown());

    // The next round's news starts afresh.
    diplomacy(6, 2, 5);
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0].name, "warDeclared2-5");
}

TEST_F(ReportLogTest, WhatTheRoundsEndReportsStaysForTheRoundItOpens)
{
    addTechnology(42, "Ion drive");
    diplomacy(3, 1, 2);  // a request of the running round
    log->closeRound();   // strategy_post
    diplomacy(6, 2, 5);  // a war in the battle phase
    research(1, 42);     // research finished at the round's end
    log->invalidate();   // strategy_pre_refresh of the next round
    log->update(0.05f);
    std::vector<Line> shown = lines();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].name, "warDeclared2-5");
    EXPECT_EQ(shown[1].text, L"RESEARCH_FINISHED ID: 42 Name: Ion drive");

    // The round after: its own request joins; its refresh without a close (a mission's start) empties all.
    diplomacy(0, 5, 2);
    EXPECT_EQ(lines().size(), 3u);
    log->closeRound();
    log->invalidate();
    EXPECT_TRUE(lines().empty()) << "nothing came after the close";
    diplomacy(0, 5, 2);
    log->invalidate();
    EXPECT_TRUE(lines().empty());

    // A new match or a load empties the log, a closed round's lines too.
    diplomacy(6, 2, 5);
    log->closeRound();
    research(1, 42);
    log->reset();
    EXPECT_TRUE(lines().empty());
    log->invalidate();
    research(1, 42);
    EXPECT_EQ(lines().size(), 1u);
}

TEST_F(ReportLogTest, WithoutItsPanelTheLogDoesNothing)
{
    // An overlay without "ReportLog/Main": the client still calls every screen's invalidate each round.
    ReportLogControl bare(nullptr, nullptr);
    bare.init();
    EXPECT_EQ(bare.getMainPanel(), nullptr);
    bare.invalidate();
    DiplomacyMessage war(3, 2, 5);
    war.channel = 6;
    bare.onDiplomacyEvent(war);
    addTechnology(42, "Ion drive");
    TechnologyMessage finished(TechnologyMessage::FROM_MANAGER, 42);
    finished.channel = 1;
    bare.onResearchFinished(finished);
    EXPECT_TRUE(bare.update(0.05f));
    bare.invalidate();
}

TEST_F(ReportLogTest, AtMostAThousandLinesARoundTheOldestGoingFirstWithOneLogLinePerRound)
{
    const int extra = 5;
    for (int i = 0; i < ReportLogControl::MAX_ENTRIES + extra; ++i)
        diplomacy(6, i, 9);
    std::vector<Line> shown = lines();
    ASSERT_EQ(shown.size(), static_cast<size_t>(ReportLogControl::MAX_ENTRIES));
    EXPECT_EQ(shown.front().name, "warDeclared" + std::to_string(extra) + "-9");
    EXPECT_EQ(shown.back().name, "warDeclared" + std::to_string(ReportLogControl::MAX_ENTRIES + extra - 1) + "-9");

    auto capLines = [] {
        int n = 0;
        for (const std::string& line : logFileLines("log.txt"))
            n += line.find("ReportLog: more than") != std::string::npos ? 1 : 0;
        return n;
    };
    EXPECT_EQ(capLines(), 1);

    // A new round: emptied, and the cap is told of again once.
    log->invalidate();
    for (int i = 0; i < ReportLogControl::MAX_ENTRIES + 2; ++i)
        diplomacy(3, 1, 2);
    EXPECT_EQ(lines().size(), static_cast<size_t>(ReportLogControl::MAX_ENTRIES));
    EXPECT_EQ(capLines(), 2);
}

TEST_F(ReportLogTest, TheNewsButtonOpensTheLogItsCloseButtonAndEscapeCloseIt)
{
    show("MainBarAndButtons");
    barCommand("cmd_mainbar_reportlog");
    ASSERT_TRUE(active(ReportLogControl::SCREEN));
    EXPECT_TRUE(overlayShown());

    // Commands that reach this screen from elsewhere leave it as it is.
    for (const char* command : {"cmd_start_research", "filter_ShipHulls", "unknown"}) {
        ActionEvent event(command, -1, nullptr);
        log->handleAction(event);
        EXPECT_TRUE(active(ReportLogControl::SCREEN)) << command;
    }
    ActionEvent close("close_overlay", -1, element("ReportLog/Background/Close"));
    log->handleAction(close);
    EXPECT_FALSE(active(ReportLogControl::SCREEN));
    EXPECT_FALSE(overlayShown());

    // The button again shows it; Escape closes it before it would open the in-game menu.
    barCommand("cmd_mainbar_reportlog");
    ASSERT_TRUE(active(ReportLogControl::SCREEN));
    EXPECT_TRUE(releaseKey(kEscape));
    EXPECT_FALSE(active(ReportLogControl::SCREEN));
    EXPECT_FALSE(active("IngameMainMenu"));
    // A second click on the button closes it too.
    barCommand("cmd_mainbar_reportlog");
    barCommand("cmd_mainbar_reportlog");
    EXPECT_FALSE(active(ReportLogControl::SCREEN));
}

} // namespace
