// The research screen and its technology cards on the shipped GUI files, with a fake host and a small tree:
// which class panel each researchable technology lands in and in what order, the research choice (nothing
// for the selected card, one technology message for another, the main bar's label at once), the follow-up
// window (junctions skipped, requirement colours, replaced cards deleted only at the next update), the
// "give" console table with a recording sender and a recording console, the card's ETA, bar and bonus rows.
#include "ScreensFixture.h"

#include <memory>

#include "core/Globals.h"
#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "gamedata/ConsoleCommandListener.h"
#include "gamedata/ConsoleSink.h"
#include "gamedata/DiplomacyManager.h"
#include "gamedata/Faction.h"
#include "gamedata/PassiveBonus.h"
#include "gamedata/PassiveBonusType.h"
#include "gamedata/Technology.h"
#include "gamedata/TechnologyMessage.h"
#include "gui/ActionEvent.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/Panel.h"
#include "gui/ScreenManager.h"
#include "gui/ScrollPane.h"
#include "gui/TextArea.h"
#include "screens/MainBarControl.h"
#include "screens/ResearchControl.h"
#include "screens/TechnologyPanel.h"
#include "ships/ShipHull.h"

namespace {

// The paths name the class panels whose children the tests read as cards. kEnergy serves
// shipEngines too, so "Drive" is looked for there, and kLabel is the main bar's label, which lies
// outside the research screen.
const char* const kWeapons = "Research/MainPanel/Overview/TechClass/Weapons";
const char* const kEnergy = "Research/MainPanel/Overview/TechClass/EnergySystems";
const char* const kIndustry = "Research/MainPanel/EmpireTech/TechClass/PlanetIndustry";
const char* const kLabel = "MainBarAndButtons/Northpanel/ResearchBar/Label";

// Stands in for the host at the screen's sender. Each technology message is copied by value, so
// its fields can be read after the sender's own object is gone; messages of other kinds are passed
// over without a record.
struct TechnologyRecorder : MessageReceiver {
    bool handleMessage(GameMessage& message) override
    {
        if (auto* technology = dynamic_cast<TechnologyMessage*>(&message))
            sent.push_back(*technology);
        return false;
    }
    std::vector<TechnologyMessage> sent;
};

// Keeps the printed console lines in order. Tests clear the list before a command, so that the
// count shows what that one command printed.
struct RecordingConsole : ConsoleSink {
    void addLine(const std::wstring& text) override { lines.push_back(text); }
    std::vector<std::wstring> lines;
};

// Builds a small technology tree around one local faction that owns Root and Hull1. Six
// technologies need Root alone and so can be researched at once; Junction and Laser3 also need
// Laser1, which is not owned, and appear only as its followers. A test may still change the
// faction or a technology before rebuild(), since no cards are shown until then.
class ResearchTest : public ScreensFixture {
protected:
    void SetUp() override
    {
        ScreensFixture::SetUp();
        if (HasFailure())
            return;
        // The top level is 5 here and in the faction's maxTechlevel below, which makes "techlevel
        // 6" in the give test the first value out of range.
        Globals::getSingleton()->setNumberForTest("research", "technologies", "maxLevel", 5);
        local = addFaction(0, L"Alice", 0);
        local->maxTechlevel = 5;
        root = technology("Root", 1, "core", 0);
        weapon = technology("Laser1", 17, "shipWeapons", 100);
        weapon2 = technology("Laser2", 18, "shipWeapons", 100);
        engine = technology("Drive", 19, "shipEngines", 50);
        industry = technology("Mines", 20, "planetIndustry", 80);
        core = technology("SubCore", 21, "core", 10);
        odd = technology("Odd", 22, "noSuchClass", 10);
        junction = technology("Junction", 23, "shipWeapons", 0);
        // The diamond mark is what makes this technology a junction; apart from that it is linked
        // behind Laser1 just as Laser3 is.
        junction->diamond = 1;
        follower = technology("Laser3", 24, "shipWeapons", 200);
        owned = technology("Hull1", 25, "shipConstructions", 10);
        // SubCore and Odd are linked like the rest so that they count as researchable, although
        // their classes have no panel.
        for (Technology* t : {weapon, weapon2, engine, industry, core, odd})
            Technology::linkRequirement(t, root);
        Technology::linkRequirement(owned, root);
        Technology::linkRequirement(junction, weapon);
        Technology::linkRequirement(follower, weapon);
        // Laser3 gets one requirement that is not owned and one that is, so a single follow-up
        // card shows both requirement colours.
        Technology::linkRequirement(follower, owned);
        local->technologies = {root, owned};

        // The sink and the recorder are handed over by address, so both are fixture members and
        // live through the whole test.
        ConsoleSink::registerSink("Console", &console);
        screen = new ResearchControl(gui, gui->getOverlay("Research"));
        ScreenManager::getSingleton()->registerScreen("Research", screen);
        screen->init();
        // From here on, whatever the screen sends lands in recorder.sent, where a test can check
        // it without a server.
        screen->getTechnologySender()->addReceiver(&recorder, false);
    }

    void TearDown() override
    {
        // The console is a member of this fixture, so its address must leave the sink registry
        // before the fixture is destroyed.
        ConsoleSink::unregisterSink(&console);
        ResourceMananger* registry = ResourceMananger::getSingleton();
        // The registry hands back a bare pointer on removal. It is dropped here and not deleted,
        // because the unique_ptr in owners frees the technology; a delete would free it twice.
        // Both keys must go, or a later test could find a dead entry.
        for (auto& t : owners) {
            registry->removeResource<Technology>("Technologies", t->id);
            registry->removeResource<Technology>("TechnologiesNumberId", std::to_string(t->numberId));
        }
        // Drops the maxLevel set in SetUp, so that it does not carry over into other tests.
        Globals::destroySingleton();
        ScreensFixture::TearDown();
    }

    // Creates a technology and registers it under its id and under its number. The give command
    // can be tried with either form, "Laser2" or "17". The name is a bracketed text key, and the
    // tests expect that key itself on screen.
    Technology* technology(const std::string& id, int numberId, const std::string& techClass, int cost)
    {
        owners.push_back(std::make_unique<Technology>(id, numberId));
        Technology* t = owners.back().get();
        t->techClass = techClass;
        t->researchPoints = cost;
        t->level = 1;
        t->name = "[tech_" + id + "]";
        ResourceMananger::getSingleton()->addResource("Technologies", id, t);
        ResourceMananger::getSingleton()->addResource("TechnologiesNumberId", std::to_string(numberId), t);
        return t;
    }

    // Shows the screen and runs one update. The tests look up cards after both steps, and set
    // progress or the current research before them.
    void rebuild()
    {
        screen->setActive(true);
        screen->update(0.05f);
    }

    // Names come in child order, so comparing with a vector checks the order of the cards as well
    // as their presence.
    std::vector<std::string> cards(const char* panel) const
    {
        std::vector<std::string> names;
        for (VardaneContainer* child : element(panel)->getChildren())
            names.push_back(child->getName());
        return names;
    }

    // Gives null for an index past the end and for a child that is not a technology card. Callers
    // that depend on a card being there should assert it first.
    TechnologyPanel* card(const char* panel, size_t index) const
    {
        const auto& children = element(panel)->getChildren();
        return index < children.size() ? dynamic_cast<TechnologyPanel*>(children[index]) : nullptr;
    }

    // Hands the event straight to the screen, without a mouse click. The source matters as well as
    // the parameter: for follow-ups, a card from the lists and a card from the window lead to
    // different results.
    void command(const std::string& name, VardaneContainer* source, const std::string& parameter)
    {
        ActionEvent event(name, source, parameter, -1);
        screen->handleAction(event);
    }

    // Null if the element is not a scroll pane. The inner panel stays the same object while its
    // cards are replaced, so a test may hold on to it across commands.
    Panel* followupInner() const
    {
        auto* pane = dynamic_cast<ScrollPane*>(element(ResearchControl::FOLLOWUP_PANE));
        return pane ? pane->getInnerPanel() : nullptr;
    }

    // Owns the technologies; the registry, the faction and the links hold bare pointers. The
    // unique_ptr keeps each object in place when the vector grows.
    std::vector<std::unique_ptr<Technology>> owners;
    Faction* local = nullptr;
    Technology *root, *weapon, *weapon2, *engine, *industry, *core, *odd, *junction, *follower, *owned;
    ResearchControl* screen = nullptr;
    TechnologyRecorder recorder;
    RecordingConsole console;
};

TEST_F(ResearchTest, EachResearchableTechnologyLandsInItsClassPanelInOrderAndCoreOrUnknownInNone)
{
    // Set before the showing, so that the rebuild itself has to select the Laser2 card and tell
    // the main bar.
    local->actualResearch = weapon2;
    rebuild();
    EXPECT_EQ(text(ResearchControl::POINTS_CAPTION), L"[points]: 100");
    EXPECT_EQ(cards(kWeapons), (std::vector<std::string>{"TechnologyPanel/Laser1", "TechnologyPanel/Laser2"}));
    EXPECT_EQ(cards(kEnergy), (std::vector<std::string>{"TechnologyPanel/Drive"}));
    EXPECT_EQ(cards(kIndustry), (std::vector<std::string>{"TechnologyPanel/Mines"}));
    // Six researchable ones (core and unknown among them), four cards.
    EXPECT_EQ(screen->getResearchableTechnologies().size(), 6u);
    // Adds up all twelve class panels, not just the three checked above. Two weapons, one drive
    // and one mine make 4, so a card for SubCore or Odd in any of these panels would show up as a
    // fifth.
    size_t total = 0;
    for (const char* name : {"ShipConstructions", "EnergySystems", "Weapons", "Electronics", "ShipDefense",
                             "ShipSpecial"})
        total += element(std::string("Research/MainPanel/Overview/TechClass/") + name)->getChildren().size();
    for (const char* name : {"PlanetIndustry", "PlanetCulture", "PlanetResearch", "PlanetDefense", "PlanetOrbital",
                             "PlanetSpecial"})
        total += element(std::string("Research/MainPanel/EmpireTech/TechClass/") + name)->getChildren().size();
    EXPECT_EQ(total, 4u);
    EXPECT_EQ(screen->getSelectedPanel(), card(kWeapons, 1));
    EXPECT_TRUE(card(kWeapons, 1)->isSelected());
    EXPECT_EQ(bar->getResearchTechnology(), weapon2);

    // A new showing rebuilds: no card is kept twice.
    screen->setActive(false);
    rebuild();
    // Two and not four: the cards of the first showing have been replaced, not added to.
    EXPECT_EQ(cards(kWeapons).size(), 2u);
}

TEST_F(ResearchTest, ClassTablesMapTheShippedClassesAndNothingElse)
{
    // Several classes may share a panel: the fourteen class names below go into twelve panels,
    // with engines under EnergySystems and support under ShipSpecial.
    EXPECT_STREQ(ResearchControl::classPanelName("shipEngines"), kEnergy);
    EXPECT_STREQ(ResearchControl::classPanelName("shipSupport"), "Research/MainPanel/Overview/TechClass/ShipSpecial");
    EXPECT_STREQ(ResearchControl::classIconTexture("planetCulture"), "Icon/PlanetComponentClasses/Culture");
    // A class without a panel gives null and no default, so callers must test the result before
    // using it as a path.
    EXPECT_EQ(ResearchControl::classPanelName("core"), nullptr);
    EXPECT_EQ(ResearchControl::classIconTexture("somethingElse"), nullptr);
    // Every panel and icon the tables name exists in the shipped files.
    for (const char* c : {"shipConstructions", "shipEnergySystems", "shipEngines", "shipWeapons", "shipElectronics",
                          "shipDefense", "shipSpecial", "shipSupport", "planetIndustry", "planetCulture",
                          "planetResearch", "planetDefense", "planetOrbital", "planetSpecial"}) {
        EXPECT_NE(element(ResearchControl::classPanelName(c)), nullptr) << c;
        // A class panel needs its Background sibling path in the GUI files too, not only the panel
        // that takes the cards.
        EXPECT_NE(element(std::string(ResearchControl::classPanelName(c)) + "/Background"), nullptr) << c;
        EXPECT_NE(ResourceMananger::getSingleton()->getResource<GuiTextureInfo>("Gui/Textures",
                                                                             ResearchControl::classIconTexture(c)),
                  nullptr)
            << c;
    }
}

TEST_F(ResearchTest, TheSelectedCardSendsNothingAnotherSendsOneChoiceAndTheMainBarFollowsAtOnce)
{
    // Laser1 is already the current research, so its card starts out selected and the first
    // command below is a choice of the same technology.
    local->actualResearch = weapon;
    rebuild();
    TechnologyPanel* first = card(kWeapons, 0);
    TechnologyPanel* second = card(kWeapons, 1);
    ASSERT_NE(second, nullptr);
    command("cmd_start_research", first, "Laser1");
    EXPECT_TRUE(recorder.sent.empty());

    command("cmd_start_research", second, "Laser2");
    // Exactly one message: the command on Laser1 added none, and the one on Laser2 is not sent
    // twice.
    ASSERT_EQ(recorder.sent.size(), 1u);
    const TechnologyMessage& m = recorder.sent[0];
    EXPECT_EQ(m.typeId, 219);
    EXPECT_EQ(m.channel, 0);
    EXPECT_EQ(m.firstId, -1);
    EXPECT_EQ(m.secondId, 0);
    // The choice travels as the technology's number, 18 for Laser2, not as its id string; techCore
    // stays at -1 because no core is involved.
    EXPECT_EQ(m.value, 18);
    EXPECT_EQ(m.techCore, -1);
    // The selection moves with the command itself, with no update in between.
    EXPECT_FALSE(first->isSelected());
    EXPECT_EQ(screen->getSelectedPanel(), second);
    EXPECT_EQ(screen->getResearchTechnology(), weapon2);
    // The main bar shows the choice before the server confirms it.
    EXPECT_EQ(bar->getResearchTechnology(), weapon2);
    EXPECT_EQ(text(kLabel), L"[tech_Laser2] (1)");
}

TEST_F(ResearchTest, FollowupsSkipJunctionsColourRequirementsAndDeleteReplacedCardsAtTheNextUpdate)
{
    rebuild();
    // Laser1 has two followers, Junction and Laser3. One child in the window therefore means that
    // the junction was left out.
    command("cmd_show_tech_followups", card(kWeapons, 0), "Laser1");
    EXPECT_TRUE(shown(ResearchControl::FOLLOWUP_WINDOW));
    EXPECT_EQ(text("FollowupWindow/Headline"), L"[tech_Laser1]");
    Panel* inner = followupInner();
    ASSERT_EQ(inner->getChildren().size(), 1u) << "the junction has no card";
    Panel* back = inner->getChildren()[0]->asPanel();
    EXPECT_EQ(back->getName(), "followerBack" + follower->id);
    // A missing label gives black, which matches neither expected colour, so the checks below fail
    // in that case instead of reading a null pointer.
    auto colourOf = [&](const std::string& id) {
        auto* area = dynamic_cast<TextArea*>(back->findByName("techName/" + id));
        return area ? area->getColour() : Ogre::ColourValue::Black;
    };
    EXPECT_EQ(colourOf("Laser1"), Ogre::ColourValue(0.525f, 0.047f, 0.0f, 1.0f)) << "not owned";
    EXPECT_EQ(colourOf("Hull1"), Ogre::ColourValue(0.56f, 0.93f, 0.56f, 1.0f)) << "owned";

    // Cards from the lists add up; a card of the window replaces them, deleted only at the next update.
    command("cmd_show_tech_followups", card(kWeapons, 1), "Laser2");
    EXPECT_EQ(inner->getChildren().size(), 1u) << "Laser2 leads nowhere";
    // The first child of the follow-up's back panel is the technology card itself, used below as
    // the source of a command from inside the window.
    auto* head = dynamic_cast<TechnologyPanel*>(back->getChildren()[0]);
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(head->isFollowupCard());
    // The source lies inside the very panel this command replaces. Deleting that panel at once
    // would destroy the card while its own event is being handled, which is why it is only queued.
    command("cmd_show_tech_followups", head, "Laser1");
    EXPECT_EQ(screen->getPendingDeleteCount(), 1u);
    EXPECT_EQ(inner->getChildren().size(), 1u);
    // Comparing addresses is sound here because the old panel is still waiting for deletion, so
    // the new one cannot have been given its memory. After the next update, back and head must not
    // be used any more.
    EXPECT_NE(inner->getChildren()[0], back);
    screen->update(0.05f);
    EXPECT_EQ(screen->getPendingDeleteCount(), 0u);

    // A card of the window never starts a research.
    command("cmd_close_followup_window", nullptr, "");
    EXPECT_FALSE(shown(ResearchControl::FOLLOWUP_WINDOW));
    // Closing empties the window at once, without waiting for an update.
    EXPECT_TRUE(inner->getChildren().empty());
}

TEST_F(ResearchTest, TheGiveCommandSendsEachRowOnItsChannelAndPrintsItsText)
{
    // One row of the table: the words after "give", the expected message and the expected console
    // line. The value and techCore of a row with channel -1 are fillers that are not compared.
    struct Case {
        std::vector<std::string> arguments;
        int channel, value, techCore;  // channel -1: nothing sent
        const wchar_t* line;
    };
    // The channel decides what value means. "core Laser" sends the core's number 4 as value on
    // channel 2, while "core Plasma 2" sends the level 2 as value on channel 6 and moves the
    // core's number 7 to techCore. Levels must be whole numbers within range, so "2x" is refused
    // rather than read as 2.
    const Case cases[] = {
        {{"tech", "all"}, 4, -1, -1, L"+++ command ok"},
        {{"tech", "Laser2"}, 3, 18, -1, L"+++ command ok"},
        {{"tech", "17"}, 3, 17, -1, L"+++ command ok"},  // no technology is named 17: its number
        {{"tech", "Nothing"}, -1, 0, 0, L"--- tech not found"},
        {{"techlevel", "3"}, 5, 3, -1, L"+++ command ok"},
        {{"techlevel", "6"}, -1, 0, 0, L"--- no techlevel set"},  // above the maximum level
        {{"techlevel", "-1"}, -1, 0, 0, L"--- no techlevel set"},
        {{"techlevel", "2x"}, -1, 0, 0, L"--- no techlevel set"},
        {{"core", "Laser"}, 2, 4, -1, L"+++ command ok"},
        {{"core", "Plasma", "2"}, 6, 2, 7, L"+++ command ok"},
        {{"core", "Plasma", "many"}, -1, 0, 0, L"--- no techlevel set"},
        {{"core", "Nowhere"}, -1, 0, 0, L"--- core not found"},
        {{"tech"}, -1, 0, 0, L"--- command failed, try help"},
        {{"gold", "5"}, -1, 0, 0, L"--- command failed, try help"},
    };
    for (const Case& c : cases) {
        recorder.sent.clear();
        console.lines.clear();
        // The result is true for refused rows too: it says that the word "give" was dealt with,
        // not that the command succeeded.
        EXPECT_TRUE(screen->consoleCommand("give", c.arguments));
        ASSERT_EQ(console.lines.size(), 1u) << c.arguments[0];
        EXPECT_EQ(console.lines[0], c.line) << c.arguments[0];
        if (c.channel < 0) {
            EXPECT_TRUE(recorder.sent.empty()) << c.arguments[0];
            continue;
        }
        ASSERT_EQ(recorder.sent.size(), 1u) << c.arguments[0];
        EXPECT_EQ(recorder.sent[0].channel, c.channel) << c.arguments[0];
        EXPECT_EQ(recorder.sent[0].value, c.value) << c.arguments[0];
        EXPECT_EQ(recorder.sent[0].techCore, c.techCore) << c.arguments[0];
        EXPECT_EQ(recorder.sent[0].secondId, 0);
    }
    console.lines.clear();
    // A foreign word must give false and print nothing, so that the next listener can be offered
    // it.
    EXPECT_FALSE(screen->consoleCommand("take", {"tech", "all"}));
    EXPECT_TRUE(console.lines.empty());
}

TEST_F(ResearchTest, TypedLinesGoToTheListenersInRegistrationOrderAndDiplomacyDeclinesGive)
{
    GameData match;
    DiplomacyManager diplomacy(&match);
    // Registered after the screen, which SetUp has already initialised, so the screen is asked
    // first.
    ConsoleCommandListener::registerListener(&diplomacy);
    // The screen registered first takes "give"; the diplomacy manager takes its own word.
    EXPECT_FALSE(diplomacy.consoleCommand(std::string("give"), {"tech", "all"}));
    EXPECT_TRUE(ConsoleCommandListener::offerCommand("give", {"tech", "all"}));
    // One message in all: the direct call to the diplomacy manager sent none to this recorder, the
    // offered command sent one.
    EXPECT_EQ(recorder.sent.size(), 1u);
    console.lines.clear();
    EXPECT_TRUE(ConsoleCommandListener::offerCommand("diplomacy", {"1", "2"}));
    ASSERT_EQ(console.lines.size(), 1u);
    // The match is empty, so the command is refused. Only the "---" mark is compared, which leaves
    // the wording free to change.
    EXPECT_EQ(console.lines[0].substr(0, 3), L"---");
    EXPECT_FALSE(ConsoleCommandListener::offerCommand("nobody", {}));
    // Releasing the screen takes it off the listener list: "give" then finds no taker, while the
    // diplomacy manager still answers.
    screen->release();
    EXPECT_TRUE(ConsoleCommandListener::offerCommand("diplomacy", {"1", "2"}));
    EXPECT_FALSE(ConsoleCommandListener::offerCommand("give", {"tech", "all"}));
}

// ---- the card ----

TEST_F(ResearchTest, TheCardShowsRoundsOrDashesAndABarOfItsShare)
{
    // 50 of Laser1's 100 points are done, which gives a bar of half the card's width; Laser2 has
    // no entry and shows an empty bar.
    local->researchProgress[weapon] = 50;
    rebuild();
    TechnologyPanel* half = card(kWeapons, 0);
    TechnologyPanel* none = card(kWeapons, 1);
    auto barWidth = [](TechnologyPanel* panel) { return panel->findByName("ProgressBar")->asPanel()->getSize().first; };
    auto eta = [](TechnologyPanel* panel) {
        return dynamic_cast<TextArea*>(panel->findByName("Research/TechnologyPanel/TechEta"))->getSourceText();
    };
    EXPECT_EQ(barWidth(half), half->getOuterSize().first / 2);
    EXPECT_EQ(barWidth(none), 0);
    EXPECT_EQ(eta(half), L"1");
    EXPECT_EQ(half->getName(), "TechnologyPanel/Laser1");
    // Laser1 leads on; Laser2 does not: its follow-ups button is hidden.
    EXPECT_TRUE(half->findByName(TechnologyPanel::FOLLOWUPS_BUTTON)->isVisible());
    EXPECT_FALSE(none->findByName(TechnologyPanel::FOLLOWUPS_BUTTON)->isVisible());

    // With no points per round there is no number of rounds to show. The change comes after the
    // cards were built, so a fresh card is made to read it.
    static_cast<FixedResearchEconomy*>(local->resources)->perRound = 0;
    TechnologyPanel without(weapon, false, false);
    EXPECT_EQ(eta(&without), L"--");

    // Each row is points done, cost, full width and expected width. 50 of 100 on 176 gives 88; 150
    // of 100 is held at 176 so that the bar cannot leave the card; a cost of 0 or below gives 0
    // instead of a division.
    const int cases[][4] = {{0, 100, 176, 0}, {50, 100, 176, 88}, {100, 100, 176, 176}, {150, 100, 176, 176},
                            {10, 0, 176, 0}, {10, -1, 176, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(TechnologyPanel::progressWidth(c[0], c[1], c[2]), c[3]) << c[0] << "/" << c[1];
}

TEST_F(ResearchTest, BonusRowsReadTheirSignFromTheNameAndTheCoreIconFromTheTable)
{
    // The share itself is positive in all three calls. The minus comes from a name that begins
    // with "reduced" or "decreased", so 0.1 of reduced_upkeep reads -10%.
    EXPECT_EQ(TechnologyPanel::bonusText("increased_research_points", 0.15f), "+15%");
    EXPECT_EQ(TechnologyPanel::bonusText("reduced_upkeep", 0.1f), "-10%");
    EXPECT_EQ(TechnologyPanel::bonusText("decreased_costs", 0.25f), "-25%");
    EXPECT_EQ(TechnologyPanel::coreIconTexture(7), "Icon/Techcore/PlasmaWeapons");
    EXPECT_EQ(TechnologyPanel::coreIconTexture(13), "") << "the Core tree keeps the template's icon";

    PassiveBonus bonus("B1");
    // The name and the value both use index 0, so the row found by this name must show the 0.2 set
    // on the next line.
    const std::string name = passiveBonusTypeToString(0);
    bonus.bonuses[0] = 0.2f;
    weapon->passiveBonuses.push_back(&bonus);
    // Core 13 has no texture in the table, so the card must keep the icon its template came with,
    // checked at the end as "Icon/Techcore/Random".
    weapon->techCore = 13;
    TechnologyPanel panel(weapon, false, false);
    auto* row = panel.findByName("bonusPanel/" + name);
    ASSERT_NE(row, nullptr);
    auto* value = dynamic_cast<TextArea*>(row->findByName("bonusTaValue"));
    auto* label = dynamic_cast<TextArea*>(row->findByName("bonusTaLabel"));
    ASSERT_NE(value, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(value->getSourceText(), utf8ToWide(TechnologyPanel::bonusText(name, 0.2f)));
    EXPECT_EQ(label->getSourceText(), utf8ToWide("[" + name + "]"));
    Panel* icon = panel.findByName("Research/TechnologyPanel/CoreIcon")->asPanel();
    ASSERT_NE(icon->getTextureInfo(), nullptr);
    EXPECT_EQ(icon->getTextureInfo()->id, "Icon/Techcore/Random");
}

// However many components and hulls a technology unlocks, each icon lies whole inside the card's icon row.
TEST_F(ResearchTest, EveryUnlockIconFitsTheCardsIconRow)
{
    // The counts lie on both sides of the point where the icons shrink: up to three must stay at
    // least 50 wide, four and six may be narrower but not below 20.
    for (size_t count : {1u, 3u, 4u, 6u}) {
        SCOPED_TRACE(count);
        // Owns the hulls for one pass of the loop, while the technology gets bare pointers. The
        // panel is declared later and so is destroyed before them.
        std::vector<std::unique_ptr<ShipHull>> hulls;
        weapon->hulls.clear();
        for (size_t i = 0; i < count; ++i) {
            hulls.push_back(std::make_unique<ShipHull>("Hull" + std::to_string(i)));
            hulls.back()->name = L"Hull " + std::to_wstring(i);
            weapon->hulls.push_back(hulls.back().get());
        }
        TechnologyPanel panel(weapon, false, false);
        Panel* row = panel.findByName("Research/TechnologyPanel/BonusBackground/Components")->asPanel();
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(row->getChildren().size(), count);
        // Both rectangles are in screen coordinates, so they compare directly. Only the horizontal
        // edges are checked, as the icons stand side by side.
        const GuiRect inside = row->getScreenRect();
        for (VardaneContainer* child : row->getChildren()) {
            const GuiRect icon = child->asPanel()->getScreenRect();
            EXPECT_GE(icon.x, inside.x) << child->getName();
            EXPECT_LE(icon.x + icon.w, inside.x + inside.w) << child->getName();
            EXPECT_GE(icon.w, count <= 3 ? 50 : 20) << child->getName();
        }
        // Must happen before the pass ends and frees the hulls, or the technology would keep
        // pointers to dead objects.
        weapon->hulls.clear();
    }
}

} // namespace
