// The pre-battle screen and the battle HUD on the shipped GUI files: battle panels with both sides, ship
// counts and ready signs, the ready message, the modal matte, the HUD's headline and clock, its menu button
// and the resume it asks for when a battle (a skirmish's or a mission's) starts paused.
#include "ScreensFixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <limits>
#include <memory>
#include <set>

#include "core/Localization.h"
#include "core/MouseMessage.h"
#include "core/ResourceMananger.h"
#include "core/ResourceTable.h"
#include "core/SequenceNumber.h"
#include "core/ValueMessage.h"
#include "gamedata/DiplomacyStatus.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starsystem.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/Panel.h"
#include "gui/ScreenManager.h"
#include "gui/ScrollPane.h"
#include "gui/TextArea.h"
#include "screens/BattleControl.h"
#include "screens/PreBattleControl.h"
#include "ships/BattleRecord.h"

namespace {

// Expected texts below spell these values out, such as "(id: 4)" and "BattleFactionStatsPanel4",
// so changing an id here breaks those literals.
const int kOwn = 1, kAlly = 2, kCeaseFire = 3, kWar = 4, kNeutral = 5;
// Both systems are added to the galaxy in SetUp. The id 999 used further down must stay unequal to
// both, because it plays the unknown system.
const int kSystem = 40, kOtherSystem = 41;

// The client's proxy with the battle records it learned of.
class BattleServer : public FakeServer {
public:
    // mBattles holds raw pointers to records that the vector below owns. The body empties the map
    // first, so neither the freeing of the vector nor the base destructor runs while the map still
    // points at a record.
    ~BattleServer() override { mBattles.clear(); }
    // Registers the record under its id and returns it so that a test can change its state. A
    // second call with the same id repoints the map entry, while the older record stays alive in
    // the vector and earlier pointers to it remain valid. The default limit of -1 stands for a
    // battle without a time limit.
    BattleRecord* add(int id, int system, const std::set<int32_t>& factions, bool mission = false, float limit = -1.0f)
    {
        records.push_back(std::make_unique<BattleRecord>(id, system, factions, mission, 0.0f, limit, false));
        mBattles[id] = records.back().get();
        return records.back().get();
    }
    // Owns the records. Held through unique_ptr, so the addresses in mBattles survive when the
    // vector grows.
    std::vector<std::unique_ptr<BattleRecord>> records;
};

// Stands in for the host: it names the current battle and notes resume requests without touching
// the record. A paused battle therefore stays paused after a request, which is what lets a test
// see whether the HUD asks again.
struct BattleHost : FakeHost {
    int32_t getCurrentBattleId() const override { return currentBattle; }
    void resumeBattle(int32_t battleId) override { resumed.push_back(battleId); }
    // Names no battle until startBattle() sets it.
    int32_t currentBattle = -1;
    std::vector<int32_t> resumed;
};

// What the pre-battle screen's sender broadcasts.
struct RecordingBattleReceiver : MessageReceiver {
    bool handleMessage(GameMessage& message) override
    {
        // A message of another kind is still recorded, with 0 for both values, so the count of
        // sent messages stays complete.
        auto* value = dynamic_cast<ValueMessage*>(&message);
        sent.push_back({message.typeId, message.channel, message.firstId, message.secondId,
                        value ? value->value1 : 0, value ? value->value2 : 0});
        return false;
    }
    // Copies of the message's fields, so a test can read them after the broadcast has ended.
    struct Sent {
        int type, channel, firstId, secondId, value1, value2;
    };
    std::vector<Sent> sent;
};

// Puts its own host and server in place of the base fixture's, fills the game data with two
// systems and five factions seen from kOwn, and then creates both screens. Tests register records
// through battles or startBattle(), drive the screens, and read the result from the gui tree,
// ready.sent or battleHost.resumed.
class BattleScreensTest : public ScreensFixture {
protected:
    void SetUp() override
    {
        ScreensFixture::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function. Without this check the
        // lines below would go on with a half-built fixture.
        if (HasFatalFailure())
            return;
        battleHost.gameData = &data;
        battleHost.server = &battles;
        // The host is exchanged before the two controls are created and initialised, so their
        // first calls already reach this one.
        ScreenHost::set(&battleHost);
        auto* galaxy = new GalaxyData(&data);
        galaxy->addStarsystem(new Starsystem(&data, kSystem, L"Tarsis"));
        // The name has the bracketed form of a translation key. Tests use it to show that a
        // system's name is not looked up.
        galaxy->addStarsystem(new Starsystem(&data, kOtherSystem, L"[mainbar_end_round]"));
        data.setGalaxy(galaxy);
        addFaction(kOwn, L"Reach", 0);
        addFaction(kAlly, L"Allies", 0);
        addFaction(kCeaseFire, L"Truce", 1);
        addFaction(kWar, L"Raiders", 1);
        addFaction(kNeutral, L"Drifters", 1);
        // No line here sets host.localFaction. The copy stands after the addFaction calls, and the
        // tests rely on it being kOwn's faction.
        battleHost.localFaction = host.localFaction;
        // One status per foreign faction lets a single battle cover the choice of side: the
        // alliance joins the player's side, while cease-fire, war and no status go to the enemy's.
        data.setDiplomacyStatus(kOwn, kAlly, DIPLOMACY_ALLIANCE);
        data.setDiplomacyStatus(kOwn, kCeaseFire, DIPLOMACY_CEASEFIRE);
        data.setDiplomacyStatus(kOwn, kWar, DIPLOMACY_WAR);
        data.setDiplomacyStatus(kOwn, kNeutral, DIPLOMACY_NONE);

        preBattle = new PreBattleControl(gui, gui->getOverlay("PreBattle"));
        hud = new BattleControl(gui, gui->getOverlay("Battle"));
        preBattle->init();
        hud->init();
        preBattle->getBattleSender()->addReceiver(&ready, false);
    }

    // The caller varies what the ship count depends on: owner, system and type. Position and
    // location kind stay fixed.
    void addShip(int id, int faction, int system, int type = SPACEUNIT_SPACESHIP)
    {
        data.addSpaceUnit(new SpaceUnit(id, type, faction, system, LOCATION_STARSYSTEM, Ogre::Vector3::ZERO), false);
    }

    // Passes null through: a null panel, an unknown name or an element that is no panel gives
    // null. Calls can therefore be nested, with a single check at the end.
    Panel* inPanel(Panel* panel, const std::string& id) const
    {
        VardaneContainer* found = panel ? panel->findByName(id) : nullptr;
        return found ? found->asPanel() : nullptr;
    }
    // Returns the text as it was set, before any translation. A missing area yields "<missing>",
    // so it cannot be mistaken for an empty text.
    std::wstring textIn(Panel* panel, const std::string& id) const
    {
        auto* area = dynamic_cast<TextArea*>(inPanel(panel, id));
        return area ? area->getSourceText() : L"<missing>";
    }
    // The rows of one side, in order, as "name|ships|sign".
    std::vector<std::wstring> rows(Panel* battle, const std::string& side) const
    {
        std::vector<std::wstring> out;
        Panel* center = inPanel(battle, "BattleTemplate/" + side + "/Center");
        // A missing side returns one odd row instead of an empty list, because an empty list is a
        // valid result for a side without factions.
        if (!center)
            return {L"<no side>"};
        for (VardaneContainer* child : center->getChildren()) {
            Panel* row = child->asPanel();
            Panel* sign = inPanel(row, "BattleFactionStatsPanel/ReadySign");
            // A dash marks a row without a sign or whose sign has no texture, so the comparison
            // fails with a readable text.
            const std::string texture = sign && sign->getTextureInfo() ? sign->getTextureInfo()->id : "-";
            // Joins the three parts into a string such as "Raiders (id:
            // 4)|1|Icon/Gamesettings/ReadySign/Ready". The texture id is widened character by
            // character, which holds for its plain ASCII.
            out.push_back(textIn(row, "BattleFactionStatsPanel/FactionName") + L"|" +
                          textIn(row, "BattleFactionStatsPanel/ShipsValue") + L"|" +
                          std::wstring(texture.begin(), texture.end()));
        }
        return out;
    }
    // Battle panels are children of the scroll pane's inner panel, not of the pane itself. The
    // overlay must have a scroll pane at this path, since the result of the cast is used directly.
    Panel* content() const { return dynamic_cast<ScrollPane*>(element("PreBattle/Background/ScrollPane"))->getInnerPanel(); }

    std::wstring headline() const { return text("Northpanel/Headline"); }
    // Registers a battle of kOwn against kWar and makes it the host's current one. The record's
    // state is left alone, so a test that depends on running or paused sets it afterwards, before
    // the first update.
    BattleRecord* startBattle(int id, bool mission = false, float limit = -1.0f, int system = kSystem)
    {
        BattleRecord* record = battles.add(id, system, {kOwn, kWar}, mission, limit);
        battleHost.currentBattle = id;
        return record;
    }

    BattleHost battleHost;
    BattleServer battles;
    RecordingBattleReceiver ready;
    // Both are set in SetUp from overlays the gui already holds, and this class never deletes
    // them.
    PreBattleControl* preBattle = nullptr;
    BattleControl* hud = nullptr;
};

// ---- the pre-battle screen ----

TEST_F(BattleScreensTest, EachBattleGetsAPanelWithItsSystemSidesShipsAndSigns)
{
    // In kSystem the ships give Reach 2 (100 and 101) and Raiders 1 (104). Ship 102 counts for the
    // battle in kOtherSystem, where Reach shows 1, and 103 counts nowhere because of its type.
    addShip(100, kOwn, kSystem);
    addShip(101, kOwn, kSystem);
    addShip(102, kOwn, kOtherSystem);                       // elsewhere
    addShip(103, kOwn, kSystem, SPACEUNIT_STARSYSTEM + 4);  // not a spaceship
    addShip(104, kWar, kSystem);
    // The set orders the ids ascending, and the rows are expected in that order within each side:
    // 1, 2 for the player and 3, 4, 5 for the enemy.
    BattleRecord* first = battles.add(7, kSystem, {kOwn, kAlly, kCeaseFire, kWar, kNeutral});
    BattleRecord* second = battles.add(9, kOtherSystem, {kOwn, kWar});
    // Set before the panel is built, so the sign has to be right from the build itself, without a
    // later update.
    first->setReady(kWar, true);
    preBattle->buildBattlePanels(first);
    preBattle->buildBattlePanels(second);

    // Fatal on a mismatch, since the next lines index both children.
    ASSERT_EQ(content()->getChildren().size(), 2u);
    Panel* a = content()->getChildren()[0]->asPanel();
    Panel* b = content()->getChildren()[1]->asPanel();
    EXPECT_EQ(preBattle->getBattlePanel(7), a) << "in the order the client learned of them";
    EXPECT_EQ(preBattle->getBattlePanel(9), b);
    // The counter's value glued to "Battle " and the id; the next panel the next number.
    const std::string nameA = a->getName(), nameB = b->getName();
    ASSERT_NE(nameA.find("Battle 7"), std::string::npos) << nameA;
    // The start of the counter is not fixed, so it is read from the first name and only the step
    // to the next is checked. For "12Battle 7" the part before "Battle " is "12", and the second
    // panel must then be "13Battle 9".
    const int counterA = std::stoi(nameA.substr(0, nameA.find("Battle ")));
    EXPECT_EQ(nameA, std::to_string(counterA) + "Battle 7");
    EXPECT_EQ(nameB, std::to_string(counterA + 1) + "Battle 9");
    EXPECT_EQ(a->getId(), nameA);

    EXPECT_EQ(textIn(a, "BattleTemplate/SystemName"), L"Tarsis");
    EXPECT_EQ(rows(a, "PlayerBackground"),
              (std::vector<std::wstring>{L"Reach (id: 1)|2|Icon/Gamesettings/ReadySign/NotReady",
                                         L"Allies (id: 2)|0|Icon/Gamesettings/ReadySign/NotReady"}));
    EXPECT_EQ(rows(a, "EnemyBackground"),
              (std::vector<std::wstring>{L"Truce (id: 3)|0|Icon/Gamesettings/ReadySign/NotReady",
                                         L"Raiders (id: 4)|1|Icon/Gamesettings/ReadySign/Ready",
                                         L"Drifters (id: 5)|0|Icon/Gamesettings/ReadySign/NotReady"}));
    EXPECT_EQ(rows(b, "PlayerBackground"),
              (std::vector<std::wstring>{L"Reach (id: 1)|1|Icon/Gamesettings/ReadySign/NotReady"}));
    // The row is named after the faction's id. The search starts at the battle panel and finds it
    // although it sits deeper, inside one side's centre.
    EXPECT_EQ(inPanel(a, "BattleFactionStatsPanel4")->getName(), "BattleFactionStatsPanel4");
    // A system name that looks like a key is the host's words, shown as written.
    auto* systemB = dynamic_cast<TextArea*>(inPanel(b, "BattleTemplate/SystemName"));
    EXPECT_EQ(systemB->getSourceText(), L"[mainbar_end_round]");
    EXPECT_FALSE(systemB->mLocalize);
}

// The button carries the battle id as its action value, and the handler puts that id into the
// message. Pressing again is not blocked: two events must give two equal messages.
TEST_F(BattleScreensTest, ReadySendsTheBattleReadyMessageEveryTime)
{
    preBattle->buildBattlePanels(battles.add(7, kSystem, {kOwn, kWar}));
    auto* button = dynamic_cast<Button*>(inPanel(preBattle->getBattlePanel(7), "BattleTemplate/Buttons/Ready"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->mActionCommand, "ready");
    EXPECT_EQ(button->mActionValue, 7);
    for (int i = 0; i < 2; ++i) {
        // The event is made by hand, which tests the handler without layout or mouse. The next
        // test covers the way through a real click.
        ActionEvent event("ready", 7, button);
        preBattle->handleAction(event);
    }
    ASSERT_EQ(ready.sent.size(), 2u) << "twice sends twice";
    for (const auto& m : ready.sent) {
        EXPECT_EQ(m.type, 212);
        EXPECT_EQ(m.channel, 2);
        EXPECT_EQ(m.firstId, -1);
        EXPECT_EQ(m.secondId, 0);
        EXPECT_EQ(m.value1, -1);
        // The second value is the battle id, the one field that tells two battles' messages apart.
        EXPECT_EQ(m.value2, 7);
    }
}

// Sends real mouse input through the gui, so hit testing, the modal matte and the button's action
// all take part. Two panels are open, and the battle id in the message shows which button was hit.
TEST_F(BattleScreensTest, AClickOnEachPanelsReadyInsideTheModalMatteSendsItsOwnBattle)
{
    preBattle->buildBattlePanels(battles.add(3, kSystem, {kOwn, kWar}));
    preBattle->buildBattlePanels(battles.add(8, kOtherSystem, {kOwn, kWar}));
    show("PreBattle");
    Panel* matte = element("PreBattle/BlackMatte");
    // A reference to the gui's own list, not a copy, so the check after hideScreen() sees the list
    // as it is then.
    const auto& popups = gui->getPopups();
    EXPECT_NE(std::find(popups.begin(), popups.end(), matte), popups.end()) << "the matte is modal while shown";
    // The buttons' rectangles are read only after an update pass over the newly shown panels.
    gui->update(0.0f);
    input.mouseState.width = 1280;
    input.mouseState.height = 720;
    for (int battle : {3, 8}) {
        Panel* button = inPanel(preBattle->getBattlePanel(battle), "BattleTemplate/Buttons/Ready");
        ASSERT_NE(button, nullptr);
        const GuiRect rect = button->getScreenRect();
        // Aims at the button's centre, so rounding down to whole pixels cannot move the point off
        // the button.
        const int x = static_cast<int>(rect.x + rect.w / 2), y = static_cast<int>(rect.y + rect.h / 2);
        // mouseMoved() takes a step, not a position. To reach x = 640 from x = 100 the step is
        // 540, hence the subtraction of the current state.
        input.mouseMoved(x - input.mouseState.x, y - input.mouseState.y, 0);
        input.mousePressed(0);
        input.mouseReleased(0);
        ASSERT_FALSE(ready.sent.empty()) << "no click reached the ready button of battle " << battle;
        EXPECT_EQ(ready.sent.back().value2, battle);
    }
    EXPECT_EQ(ready.sent.size(), 2u);
    ScreenManager::getSingleton()->hideScreen("PreBattle");
    EXPECT_EQ(std::find(popups.begin(), popups.end(), matte), popups.end()) << "off the popup list when hidden";
    EXPECT_FALSE(matte->isVisible());
}

// Walks through incomplete or repeated input on one screen: no record, unknown system and faction,
// a repeated battle id, a reset, and no local faction. The steps build on one another, so their
// order matters.
TEST_F(BattleScreensTest, GapsLeaveOutWhatIsMissingAndKeepWhatIsThere)
{
    preBattle->buildBattlePanels(nullptr);
    EXPECT_EQ(preBattle->getBattlePanelCount(), 0u) << "no record, no panel";

    // An unknown star system shows its id; an unknown faction gets no row.
    BattleRecord* lost = battles.add(5, 999, {kOwn, 77, kWar});
    // Of the three factions 1, 4 and 77 the last is not in the game data, which leaves two rows
    // over both sides.
    preBattle->buildBattlePanels(lost);
    Panel* panel = preBattle->getBattlePanel(5);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(textIn(panel, "BattleTemplate/SystemName"), L"999");
    EXPECT_EQ(rows(panel, "PlayerBackground").size() + rows(panel, "EnemyBackground").size(), 2u);

    // The same id again keeps its panel.
    preBattle->buildBattlePanels(battles.add(5, kSystem, {kOwn}));
    // The second record 5 names another system and fewer factions, yet the first panel stays and
    // no second one is added.
    EXPECT_EQ(preBattle->getBattlePanel(5), panel);
    EXPECT_EQ(content()->getChildren().size(), 1u);

    // Reset empties the list; the counter goes on.
    const std::string before = panel->getName();
    // The name was copied above because the old panel pointer must not be used once the list is
    // emptied.
    preBattle->resetScreen();
    EXPECT_EQ(preBattle->getBattlePanelCount(), 0u);
    EXPECT_TRUE(content()->getChildren().empty());
    preBattle->buildBattlePanels(battles.add(6, kSystem, {kOwn}));
    const std::string after = preBattle->getBattlePanel(6)->getName();
    // std::stoi reads the leading digits and stops at the "B", so "12Battle 5" gives 12.
    EXPECT_GT(std::stoi(after), std::stoi(before)) << before << " then " << after;

    // Without a local faction every row is on the enemy side.
    battleHost.localFaction = nullptr;
    // With no faction to compare against, even kOwn and its ally count as enemies, which gives
    // three rows there and none on the player's side.
    preBattle->buildBattlePanels(battles.add(10, kSystem, {kOwn, kAlly, kWar}));
    EXPECT_TRUE(rows(preBattle->getBattlePanel(10), "PlayerBackground").empty());
    EXPECT_EQ(rows(preBattle->getBattlePanel(10), "EnemyBackground").size(), 3u);
}

// Covers a player-chosen name that looks like a key and is too long. It must be shown literally,
// and the cut must not swallow the id behind it.
TEST_F(BattleScreensTest, PlayersNamesAreShownAsWrittenAndCut)
{
    // The name has 17 + 100 = 117 characters. The first 64 stay, the bracketed part and 47 times
    // "x", and " (id: 4)" is added after the cut.
    data.getFaction(kWar)->name = L"[prebattle_ready]" + std::wstring(100, L'x');
    preBattle->buildBattlePanels(battles.add(7, kSystem, {kOwn, kWar}));
    Panel* row = inPanel(preBattle->getBattlePanel(7), "BattleFactionStatsPanel4");
    auto* name = dynamic_cast<TextArea*>(inPanel(row, "BattleFactionStatsPanel/FactionName"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getSourceText(), (L"[prebattle_ready]" + std::wstring(100, L'x')).substr(0, 64) + L" (id: 4)");
    EXPECT_FALSE(name->mLocalize);
    EXPECT_TRUE(name->mPlainText);
}

TEST_F(BattleScreensTest, PanelsStopAtTheLimitOfAPhase)
{
    // Tries three battles more than the limit. Those from id 1000 on are accepted until the count
    // is reached, so 1000 + MAX_BATTLE_PANELS is the first one refused and has no panel.
    for (int id = 0; id < static_cast<int>(PreBattleControl::MAX_BATTLE_PANELS) + 3; ++id)
        preBattle->buildBattlePanels(battles.add(1000 + id, kSystem, {kOwn}));
    EXPECT_EQ(preBattle->getBattlePanelCount(), PreBattleControl::MAX_BATTLE_PANELS);
    EXPECT_EQ(preBattle->getBattlePanel(1000 + static_cast<int>(PreBattleControl::MAX_BATTLE_PANELS)), nullptr);
}

// ---- the battle HUD ----

TEST_F(BattleScreensTest, TheHeadlineCountsTheTimeLeftOrTheFightingTime)
{
    struct Case {
        float limit, elapsed;
        const wchar_t* expected;
    };
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // With a finite limit of 0 or more the clock shows limit minus elapsed, never below 0;
    // otherwise it shows elapsed. Fractions are dropped: 60 - 0.5 = 59.5 gives 00:59. Minutes do
    // not turn into hours: 7200 s is 120:00. The largest count, 2147483647 s, is 35791394 * 60 +
    // 7.
    const Case cases[] = {
        {185.0f, 60.0f, L"Battle at Tarsis (02:05)"},   // the Part's example: 125 s left
        {60.0f, 0.5f, L"Battle at Tarsis (00:59)"},
        {600.0f, 0.0f, L"Battle at Tarsis (10:00)"},
        {7200.0f, 0.0f, L"Battle at Tarsis (120:00)"},
        {30.0f, 45.0f, L"Battle at Tarsis (00:00)"},    // past the limit
        {0.0f, 3.0f, L"Battle at Tarsis (00:00)"},      // limit 0 ends at once
        {-1.0f, 75.9f, L"Battle at Tarsis (01:15)"},    // no limit: the fighting time
        {nan, 12.0f, L"Battle at Tarsis (00:12)"},      // a non-finite limit is none
        {inf, 12.0f, L"Battle at Tarsis (00:12)"},
        {-1.0f, nan, L"Battle at Tarsis (00:00)"},      // a non-finite elapsed time is 0
        {60.0f, -inf, L"Battle at Tarsis (01:00)"},
        {-1.0f, 3.0e10f, L"Battle at Tarsis (35791394:07)"},  // clamped to INT32_MAX seconds
    };
    int id = 100;
    for (const Case& c : cases) {
        // A fresh id and record per case, so no count carries over from the one before.
        BattleRecord* record = startBattle(++id, false, c.limit);
        record->elapsed = c.elapsed;
        record->state = BattleRecord::STATE_RUNNING;
        show("Battle");
        // Activation writes minutes with one digit, "0:00", while update() writes two. The two
        // forms tell which of them wrote the text last.
        EXPECT_EQ(headline(), L"Battle at Tarsis (0:00)") << "the activation form";
        hud->update(0.05f);
        EXPECT_EQ(headline(), c.expected) << c.limit << " / " << c.elapsed;
        // Hiding ends the activation, so the next show() starts a new one and writes the first
        // form again.
        ScreenManager::getSingleton()->hideScreen("Battle");
    }
}

// Writes a foreign text into the headline to detect whether update() touches it. Frames are given
// 0 seconds, so the clock must follow the record's elapsed time and not add up frame times.
TEST_F(BattleScreensTest, TheHeadlineIsWrittenOnlyOnANewWholeSecond)
{
    BattleRecord* record = startBattle(4);
    record->state = BattleRecord::STATE_RUNNING;
    show("Battle");
    hud->update(0.0f);
    ASSERT_EQ(headline(), L"Battle at Tarsis (00:00)");
    // A text written from elsewhere stays until the count changes.
    gui->getTextArea("Northpanel/Headline")->setText(L"marker");
    record->elapsed = 0.9f;
    // 0.9 s is still whole second 0, which is already shown, so the marker survives. At 1.2 s the
    // whole second becomes 1 and the headline is written.
    hud->update(0.0f);
    EXPECT_EQ(headline(), L"marker");
    record->elapsed = 1.2f;
    hud->update(0.0f);
    EXPECT_EQ(headline(), L"Battle at Tarsis (00:01)");
    // A new activation writes its form at once, and the next update the count again.
    ScreenManager::getSingleton()->hideScreen("Battle");
    show("Battle");
    EXPECT_EQ(headline(), L"Battle at Tarsis (0:00)");
    // The count is still 1, the same as before hiding. It is written all the same, so an
    // activation must drop the remembered second.
    hud->update(0.0f);
    EXPECT_EQ(headline(), L"Battle at Tarsis (00:01)");
}

// The first half shows a system name that looks like a key, the second a current battle id the
// server has no record for.
TEST_F(BattleScreensTest, TheSystemNameIsShownAsWrittenAndWithoutARecordNothingIsWritten)
{
    startBattle(4, false, -1.0f, kOtherSystem);
    show("Battle");
    EXPECT_EQ(headline(), L"Battle at [mainbar_end_round] (0:00)");
    EXPECT_FALSE(gui->getTextArea("Northpanel/Headline")->mLocalize);
    ScreenManager::getSingleton()->hideScreen("Battle");

    gui->getTextArea("Northpanel/Headline")->setText(L"untouched");
    battleHost.currentBattle = 55;  // no record
    // Activation, update and reset each look for the record. None of them may write a headline or
    // ask for a resume when there is none.
    show("Battle");
    hud->update(0.1f);
    hud->resetScreen();
    EXPECT_EQ(headline(), L"untouched");
    EXPECT_TRUE(battleHost.resumed.empty());
}

TEST_F(BattleScreensTest, TheMenuButtonOpensTheInGameMenuOverTheActiveHud)
{
    startBattle(4);
    show("Battle");
    // The event has no source button, so the handler must go by the command text, whose spelling
    // has to match exactly.
    ActionEvent event("battle_menue", -1, nullptr);
    hud->handleAction(event);
    EXPECT_TRUE(active("IngameMainMenu"));
    EXPECT_TRUE(shown("IngameMainMenu/Root"));
    EXPECT_TRUE(active("Battle"));
}

// A paused battle must be resumed by the HUD, a running one must not, and the mission flag makes
// no difference to either.
TEST_F(BattleScreensTest, APausedBattleSkirmishOrMissionIsResumedOncePerActivation)
{
    struct Case {
        bool mission;
        int state;
        size_t resumes;
    };
    const Case cases[] = {
        {false, BattleRecord::STATE_PAUSED, 1},
        {false, BattleRecord::STATE_RUNNING, 0},
        {true, BattleRecord::STATE_PAUSED, 1},  // a mission's battle stood at 00:00 for good without it
        {true, BattleRecord::STATE_RUNNING, 0},
    };
    int id = 20;
    for (const Case& c : cases) {
        battleHost.resumed.clear();
        BattleRecord* record = startBattle(++id, c.mission);
        // Set before show(), so the HUD meets this state from its activation on.
        record->state = c.state;
        show("Battle");
        // Several frames with the state still paused: one request, not five, must come out.
        for (int frame = 0; frame < 5; ++frame)
            hud->update(0.05f);
        EXPECT_EQ(battleHost.resumed.size(), c.resumes) << "mission " << c.mission << " state " << c.state;
        // front() needs a non-empty list, so the id is checked only where a request is expected.
        if (c.resumes)
            EXPECT_EQ(battleHost.resumed.front(), id);
        ScreenManager::getSingleton()->hideScreen("Battle");
    }

    // Still paused on a later frame of the same activation: no second request; a new activation asks again.
    battleHost.resumed.clear();
    BattleRecord* record = startBattle(30);
    record->state = BattleRecord::STATE_PAUSED;
    show("Battle");
    hud->update(0.05f);
    show("Battle");  // shown again while active: the same activation
    hud->update(0.05f);
    EXPECT_EQ(battleHost.resumed.size(), 1u);
    ScreenManager::getSingleton()->hideScreen("Battle");
    show("Battle");
    hud->update(0.05f);
    EXPECT_EQ(battleHost.resumed.size(), 2u);
}

// Reads the GUI files as plain text, collects each bracketed key in a label or text tag, and looks
// it up in both languages' translations.
TEST(BattleScreensTexts, EveryKeyShownHasBothLanguages)
{
    std::vector<std::string> keys;
    for (const char* file : {"gui/overlays/PreBattle.xml", "gui/overlays/Battle.xml", "gui/general/Gui_BattleTemplates.xml"}) {
        std::ifstream in(std::string(VR_CONTENT_DIR) + "/" + file);
        std::stringstream text;
        text << in.rdbuf();
        const std::string all = text.str();
        for (const char* tag : {"<label>[", "<text>["}) {
            // The tag includes the opening bracket, so the key starts right behind it. With
            // "<label>[" of 8 characters found at 100 and "]" at 111, the key has 111 - 100 - 8 =
            // 3 characters.
            const size_t length = std::string(tag).size();
            for (size_t open = all.find(tag); open != std::string::npos; open = all.find(tag, open + 1))
                keys.push_back(all.substr(open + length, all.find(']', open) - open - length));
        }
    }
    // Also guards against an empty pass: a file that cannot be opened yields no text and no keys,
    // and the loop below would then check too little.
    ASSERT_EQ(keys.size(), 5u);
    const std::filesystem::path previous = std::filesystem::current_path();
    // The translations are loaded by a path relative to the content directory. The old directory
    // is put back at the end for later tests.
    std::filesystem::current_path(VR_CONTENT_DIR);
    for (const char* language : {"en_US", "de_DE"}) {
        loadTranslations("loc\\translations.xml", language);
        ResourceTable<std::wstring>* table = ResourceMananger::getSingleton()->getTable<std::wstring>("Localization");
        ASSERT_NE(table, nullptr);
        for (const std::string& key : keys)
            EXPECT_NE(table->get(key), nullptr) << language << ": " << key;
        // Drops this language before the next is loaded. Otherwise a key absent in the second
        // language could still be found from the first.
        ResourceMananger::getSingleton()->releaseCategory("Localization", true);
    }
    // No fixture cleans up after this plain test, so it removes the resource singleton itself.
    ResourceMananger::destroySingleton();
    std::filesystem::current_path(previous);
}

TEST(BattleSequenceNumber, TheFirstBattleOfAProcessIsNumberedZero)
{
    // Its own process: nothing this program ran before has drawn a number there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style starts the program again and runs this test in the child, so the
    // counter begins afresh; a plain fork would inherit numbers already drawn. The child reports
    // through its exit code, 0 only when the two calls gave 0 and then 1.
    EXPECT_EXIT(
        {
            const int32_t first = nextSequenceNumber();
            const int32_t second = nextSequenceNumber();
            std::exit(first == 0 && second == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
