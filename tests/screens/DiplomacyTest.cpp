// The diplomacy screen on the shipped GUI files: the faction rows as a table over both sides' requests and
// the status, the click parameters, the command table with a recording sender, the dialogs and their
// closing rules, the scripted-mission list, the guild bars, bonus buttons, stars, headlines and gifts.
#include "ScreensFixture.h"

#include <functional>
#include <memory>

#include "audio/AudioManagers.h"
#include "audio/MusicMessage.h"
#include "core/DiplomacyMessage.h"
#include "core/Globals.h"
#include "gamedata/Faction.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/ComboBox.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/MessageDialog.h"
#include "gui/Panel.h"
#include "gui/ScreenManager.h"
#include "gui/TextArea.h"
#include "gui/Tooltip.h"
#include "missions/Mission.h"
#include "missions/MissionManager.h"
#include "screens/DiplomacyControl.h"
#include "screens/DiplomacyFactionPanel.h"
#include "screens/GuildsProgressBar.h"

namespace {

// The order alliance, cease-fire, war is shared with kBackgrounds and with the arrays in RowCase:
// index 0, 1 or 2 means the same relation in all of them, so they have to be reordered together.
const char* const kButtons[] = {DiplomacyFactionPanel::ALLIANCE_BUTTON, DiplomacyFactionPanel::CEASEFIRE_BUTTON,
                                DiplomacyFactionPanel::WAR_BUTTON};
// Child names looked up below a row. RowCase::background is an index into this array.
const char* const kBackgrounds[] = {"Diplomacy/FactionPanel/Center/ButtonGroup/AlliancePanel/Background",
                                    "Diplomacy/FactionPanel/Center/ButtonGroup/CeaseFirePanel/Background",
                                    "Diplomacy/FactionPanel/Center/ButtonGroup/WarPanel/Background"};

// Every diplomacy message the screen sends, with what the guild buttons looked like when it left.
struct DiplomacyRecorder : MessageReceiver {
    // Stores a copy, so a test can read the message after the send is over. The copy is in the
    // list before the hook runs, and messages of other types are passed over.
    bool handleMessage(GameMessage& message) override
    {
        if (auto* diplomacy = dynamic_cast<DiplomacyMessage*>(&message)) {
            sent.push_back(*diplomacy);
            // Only the bonus activation test sets the hook; calling an empty std::function would
            // throw.
            if (onMessage)
                onMessage();
        }
        return false;
    }
    std::vector<DiplomacyMessage> sent;
    std::function<void()> onMessage;
};

// Notes each message on the music channel in order of arrival. One that is no MusicMessage is kept
// with the name "?", so it shows up in the comparison instead of vanishing.
struct MusicRecorder : MessageReceiver {
    bool handleMessage(GameMessage& message) override
    {
        auto* music = dynamic_cast<MusicMessage*>(&message);
        heard.emplace_back(message.channel, music ? music->name : std::string("?"));
        return false;
    }
    std::vector<std::pair<int, std::string>> heard;
};

// Flattens each event to command, text and value. The tests read the click's parameter at position
// 1 and the faction id at position 2.
struct EventRecorder : ActionListener {
    void handleAction(ActionEvent& event) override { events.emplace_back(event.mCommand, event.mText, event.mValue); }
    std::vector<std::tuple<std::string, std::string, int>> events;
};

class DiplomacyTest : public ScreensFixture {
protected:
    void SetUp() override
    {
        ScreensFixture::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so the failure has to be
        // asked for here before the GUI is used.
        if (HasFailure())
            return;
        Globals* globals = Globals::getSingleton();
        // Base 100 and factor 2 give level steps of 100, 200, 400, 800 and 1600. A level is
        // reached strictly above the sum of the steps before it: level 1 from 101, level 3 from
        // 701 (100 + 200 + 400 = 700), level 5 from 3101. The experience values in the guild tests
        // follow from this.
        globals->setNumberForTest("guilds", "xp", "guildsBaseXp", 100);
        globals->setNumberForTest("guilds", "xp", "guildsXpFactor", 2);
        // Keys run from "Mekmeran1" to "Xelshok5", and the timer of level n is 2 + n rounds: 3 for
        // level 1, 5 for level 3, 7 for level 5.
        for (const char* guild : {"Mekmeran", "Krogul", "Llell", "Xelshok"})
            for (int level = 1; level <= 5; ++level)
                globals->setNumberForTest("guilds", "bonusTimer", guild + std::to_string(level), 2 + level);
        local = addFaction(0, L"Alice", 0);
        // Created after the numbers are set, so its guild bars find them whenever they read them.
        screen = new DiplomacyControl(gui, gui->getOverlay("Diplomacy"));
        screen->init();
        screen->getDiplomacySender()->addReceiver(&recorder, false);
    }

    void TearDown() override
    {
        // Drops the numbers set for the test, so the next test does not inherit them.
        Globals::destroySingleton();
        ScreensFixture::TearDown();
    }

    // Brings the screen up to date after a test has changed the data. The faction rows are
    // replaced on the way, so a panel taken from row() earlier must not be used afterwards.
    void rebuild()
    {
        screen->invalidate();
        screen->update(0.05f);
    }

    // Hands the event straight to the screen with no source widget, so a button's enabled state
    // plays no part. The value is the faction id for relation commands and dialog answers, and -1
    // where no faction is meant.
    void command(const std::string& name, const std::string& parameter, int value)
    {
        ActionEvent event(name, nullptr, parameter, value);
        screen->handleAction(event);
    }

    // The panel whose children are the faction rows, one for each listed faction.
    Panel* fill() const { return element(DiplomacyControl::FILL_PANEL); }

    // Null when there are fewer rows or the child is of another type. Tests that use the result
    // unchecked rely on having added a visible faction and rebuilt first.
    DiplomacyFactionPanel* row(size_t index) const
    {
        const auto& rows = fill()->getChildren();
        return index < rows.size() ? dynamic_cast<DiplomacyFactionPanel*>(rows[index]) : nullptr;
    }

    // The index goes into kButtons unchecked, so it has to be 0, 1 or 2.
    static Button* buttonOf(DiplomacyFactionPanel* panel, int which)
    {
        return dynamic_cast<Button*>(panel->findByName(kButtons[which]));
    }

    // Returns "-" when there is no panel or no tooltip, which keeps that case apart from a tooltip
    // with an empty name and lets the comparison fail with a readable value.
    static std::wstring tooltipOf(Panel* panel)
    {
        Tooltip* tip = panel ? panel->getTooltip() : nullptr;
        return tip ? tip->mNameText : L"-";
    }

    // Reads the caption's source text, which is why the expected values are bracketed keys. "-"
    // stands for a missing button or caption.
    static std::wstring captionOf(Button* button)
    {
        return button && button->getCaption() ? button->getCaption()->getSourceText() : L"-";
    }

    // Bonuses count from 1: "Llell" and 3 give "Llell/Bonus3/Enabled".
    Button* bonusButton(const std::string& guild, int bonus) const
    {
        return gui->getButton(guild + "/Bonus" + std::to_string(bonus) + "/Enabled");
    }

    Panel* glassPanel() const { return gui->getOverlay(GuiManager::GLASS_PANE)->getContentPanel(); }

    // Only addresses are compared, so the question can still be asked about a dialog that has been
    // closed and taken away.
    bool onGlassPane(MessageDialog* dialog) const
    {
        for (VardaneContainer* child : glassPanel()->getChildren())
            if (child == dialog)
                return true;
        return false;
    }

    // Replaces the current mission; the test keeps no pointer to it and does not delete it. The id
    // "null" counts as no scripted mission, so the faction list fills again.
    void startMission(const std::string& id)
    {
        auto* mission = new Mission();
        mission->id = id;
        MissionManager::getSingleton()->setMission(mission);
    }

    // The faction with id 0, which the messages are expected to name as party1. Its reputation and
    // access counters are indexed by guild: 1 Mekmeran, 2 Krogul, 3 Llell, 4 Xelshok.
    Faction* local = nullptr;
    DiplomacyControl* screen = nullptr;
    DiplomacyRecorder recorder;
};

// ---- the faction rows ----

struct RowCase {
    // What the local faction has requested of the other one; 0 for no request. When set, it
    // decides the pressed button ahead of the status.
    int own;
    // The relation in force: with no own request, 2 presses alliance, 3 cease-fire and 4 war.
    int status;
    // What the other faction has requested of the local one. It changes captions, tooltips and
    // backgrounds, but not which button is pressed.
    int theirs;
    bool pressed[3];  // alliance, cease-fire, war: disabled and toggled; otherwise enabled and untoggled
    const wchar_t* captions[3];
    const wchar_t* tooltips[3];
    // Index into kBackgrounds of the one highlighted. In the table an incoming 1 lights the
    // alliance background and an incoming 2 the cease-fire one, while an incoming 3 lights none.
    int background;  // -1 none
};

// The fourth row, for example: own request 3 presses the war button although the status is 3,
// cease-fire; the incoming 2 gives the cease-fire button its "incoming" caption and lights
// background 1. In the fifth row there is no own request, so the status 3 presses cease-fire, and
// the incoming 3 only changes the war button's caption and tooltip.
const RowCase kRowCases[] = {
    {0, 2, 0, {true, false, false}, {L"[diplomacy_alliance]", L"[diplomacy_ceasefire]", L"[diplomacy_war]"},
     {L"[diplomacy_alliance_confirmed]", L"[diplomacy_ceasefirepanel_tooltip]", L"[diplomacy_warpanel_tooltip]"}, -1},
    {0, 4, 1, {false, false, true}, {L"[incoming_alliance_request]", L"[diplomacy_ceasefire]", L"[diplomacy_war]"},
     {L"[diplomacy_alliance_target_requested]", L"[diplomacy_ceasefirepanel_tooltip]", L"[diplomacy_war_confirmed]"},
     0},
    {2, 4, 0, {false, true, false}, {L"[diplomacy_alliance]", L"[ceasefire_requested]", L"[diplomacy_war]"},
     {L"[diplomacy_alliancepanel_tooltip]", L"[diplomacy_ceasefire_requested]", L"[diplomacy_warpanel_tooltip]"}, -1},
    {3, 3, 2, {false, false, true}, {L"[diplomacy_alliance]", L"[incoming_ceasefire_request]", L"[war_requested]"},
     {L"[diplomacy_alliancepanel_tooltip]", L"[diplomacy_ceasefire_target_requested]",
      L"[diplomacy_war_target_requested]"},
     1},
    {0, 3, 3, {false, true, false}, {L"[diplomacy_alliance]", L"[diplomacy_ceasefire]", L"[incoming_war_requested]"},
     {L"[diplomacy_alliancepanel_tooltip]", L"[diplomacy_ceasefire_confirmed]", L"[diplomacy_war_target_requested]"},
     -1},
    {4, 2, 4, {true, false, false}, {L"[alliance_confirmed]", L"[diplomacy_ceasefire]", L"[diplomacy_war]"},
     {L"[diplomacy_alliance_confirmed]", L"[diplomacy_ceasefirepanel_tooltip]", L"[diplomacy_warpanel_tooltip]"}, -1},
    {6, 4, 6, {false, false, true}, {L"[diplomacy_alliance]", L"[diplomacy_ceasefire]", L"[war_confirmed]"},
     {L"[diplomacy_alliancepanel_tooltip]", L"[diplomacy_ceasefirepanel_tooltip]", L"[diplomacy_war_confirmed]"}, -1},
    {1, 4, 0, {true, false, false}, {L"[alliance_requested]", L"[diplomacy_ceasefire]", L"[diplomacy_war]"},
     {L"[diplomacy_alliance_requested]", L"[diplomacy_ceasefirepanel_tooltip]", L"[diplomacy_warpanel_tooltip]"}, -1},
};

TEST_F(DiplomacyTest, EachRowShowsBothSidesRequestsOverTheStatus)
{
    addFaction(1, L"Bob", 1);
    for (const RowCase& c : kRowCases) {
        SCOPED_TRACE(testing::Message() << "own " << c.own << " status " << c.status << " theirs " << c.theirs);
        // The same pair of factions serves every case, so all three values are set each time;
        // otherwise one would carry over from the case before.
        data.setDiplomacyStatus(0, 1, c.status);
        data.setDiplomacyRequestStatus(0, 1, c.own, false);
        data.setDiplomacyRequestStatus(1, 0, c.theirs, false);
        rebuild();
        // Fetched after the rebuild, since each rebuild makes new rows.
        DiplomacyFactionPanel* panel = row(0);
        ASSERT_NE(panel, nullptr);
        for (int which = 0; which < 3; ++which) {
            Button* button = buttonOf(panel, which);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->isEnabled(), !c.pressed[which]) << which;
            EXPECT_EQ(button->isToggled(), c.pressed[which]) << which;
            EXPECT_EQ(captionOf(button), c.captions[which]) << which;
            EXPECT_EQ(tooltipOf(button), c.tooltips[which]) << which;
            EXPECT_EQ(button->getTooltip()->mDescriptionText, L"") << which;
            EXPECT_EQ(panel->findByName(kBackgrounds[which])->isVisible(), c.background == which) << which;
        }
    }
}

TEST_F(DiplomacyTest, TheRowShowsTheNameAsWrittenAndTheStatusIcon)
{
    // The name is built to look like a text key followed by a mark-up tag, so either kind of
    // processing would change what is displayed.
    addFaction(1, L"[war_confirmed] <b>", 1);
    data.setDiplomacyStatus(0, 1, 2);
    rebuild();
    auto* name = dynamic_cast<TextArea*>(row(0)->findByName("Diplomacy/FactionPanel/Center/FactionName"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getDisplayText(), L"[war_confirmed] <b>") << "a player's words are neither keys nor mark-up";
    // The faction id ends the row's name, which keeps the names of several rows apart.
    EXPECT_EQ(row(0)->getName(), "Diplomacy/FactionPanel/1");
    Panel* icon = row(0)->findByName("Diplomacy/FactionPanel/WestPanel/StatusIcon")->asPanel();
    ASSERT_NE(icon->getTextureInfo(), nullptr);
    EXPECT_EQ(icon->getTextureInfo()->id, "Icon/Diplomacy/Alliance");
    EXPECT_EQ(tooltipOf(icon), L"[diplomacy_current_status_alliance]");
}

// The factions are added as 3, 1, 2 and listed by ascending id. The local faction 0 and the
// invisible 2 drop out, which leaves 1 and then 3.
TEST_F(DiplomacyTest, TheListSkipsTheLocalAndInvisibleFactionsInTableOrder)
{
    addFaction(3, L"Cleo", 1);
    addFaction(1, L"Bob", 1);
    addFaction(2, L"Hidden", 1)->InvisibleForDiplomacy = true;
    rebuild();
    ASSERT_EQ(fill()->getChildren().size(), 2u);
    EXPECT_EQ(row(0)->getFactionId(), 1);
    EXPECT_EQ(row(1)->getFactionId(), 3);
    rebuild();
    EXPECT_EQ(fill()->getChildren().size(), 2u) << "a rebuild replaces the rows";
}

TEST_F(DiplomacyTest, AScriptedMissionEmptiesTheListWhileTheGuildsStillRefresh)
{
    addFaction(1, L"Bob", 1);
    // 150 is above 100 but not above 300, so Krogul is at level 1. Its timer is 3 rounds and its
    // counter is still 0, hence "Bonus in: 3".
    local->guildsReputation[2] = 150;
    startMission("m1");
    rebuild();
    EXPECT_TRUE(fill()->getChildren().empty());
    EXPECT_EQ(screen->getGuildLevel(2), 1);
    EXPECT_EQ(text("Guilds/Krogul/Headline"), L"Krogul (Bonus in: 3)");
    startMission("null");
    rebuild();
    EXPECT_EQ(fill()->getChildren().size(), 1u);
}

// ---- clicks and commands ----

TEST_F(DiplomacyTest, ClicksCarryTheFactionAndWhetherToConfirm)
{
    addFaction(1, L"Bob", 1);
    struct Case {
        int status;
        int theirs;
        const char* command;
        const char* parameter;
    };
    // An acceptance is asked for only when the incoming request matches the button: 1 for
    // alliance, 2 for cease-fire. A war declaration carries "change" when the status is 2 or 3,
    // and nothing when it is already 4.
    const Case cases[] = {
        {4, 1, "diplomacy_request_alliance", "askForAcceptance"}, {4, 0, "diplomacy_request_alliance", ""},
        {4, 2, "diplomacy_request_ceasefire", "askForAcceptance"}, {4, 1, "diplomacy_request_ceasefire", ""},
        {4, 0, "diplomacy_declare_war", ""},                      {3, 0, "diplomacy_declare_war", "change"},
        {2, 0, "diplomacy_declare_war", "change"},
    };
    for (const Case& c : cases) {
        data.setDiplomacyStatus(0, 1, c.status);
        // The row is built with no incoming request, so a row that remembered its state would send
        // an empty parameter and fail the "askForAcceptance" cases.
        data.setDiplomacyRequestStatus(1, 0, 0, false);
        rebuild();
        EventRecorder heard;
        // Registered once per case, because the rebuild has just replaced the row.
        row(0)->addActionListener(&heard);
        // The request is read again at the click, not taken from the built row.
        data.setDiplomacyRequestStatus(1, 0, c.theirs, false);
        // The click carries the value -1; the event passed on must carry the row's own faction id,
        // 1.
        ActionEvent click(c.command, -1, nullptr);
        row(0)->handleAction(click);
        ASSERT_EQ(heard.events.size(), 1u);
        EXPECT_EQ(std::get<1>(heard.events[0]), c.parameter) << c.command << " status " << c.status;
        EXPECT_EQ(std::get<2>(heard.events[0]), 1);
        // The recorder lives only for this turn of the loop, so it is taken off the row before it
        // goes.
        row(0)->removeActionListener(&heard);
    }
}

TEST_F(DiplomacyTest, RelationCommandsGoOutOnTheirChannelsFromTheLocalFaction)
{
    addFaction(4, L"Dana", 1);
    // With an empty parameter each command is sent at once, without a dialog. Channels 3 and 0 are
    // the plain requests; accepting through a dialog uses 4 and 1 instead, while war is 6 either
    // way.
    const std::pair<const char*, int> cases[] = {{"diplomacy_request_alliance", 3},
                                                 {"diplomacy_request_ceasefire", 0},
                                                 {"diplomacy_declare_war", 6}};
    for (const auto& c : cases) {
        recorder.sent.clear();
        command(c.first, "", 4);
        ASSERT_EQ(recorder.sent.size(), 1u) << c.first;
        const DiplomacyMessage& sent = recorder.sent[0];
        EXPECT_EQ(sent.channel, c.second);
        EXPECT_EQ(sent.secondId, 0);
        EXPECT_EQ(sent.firstId, -1);
        EXPECT_EQ(sent.party1, 0);
        EXPECT_EQ(sent.party2, 4);
    }
}

// The parameter alone opens a dialog here: no request between the factions is set. Each dialog is
// opened twice, first refused and then accepted, which also shows that a refusal does not keep it
// from opening again.
TEST_F(DiplomacyTest, TheDialogsAnswerYesWithTheirChannelAndNoWithNothing)
{
    addFaction(1, L"Bob", 1);
    struct Case {
        const char* command;
        const char* parameter;
        const char* dialog;
        int channel;
        const wchar_t* message;
    };
    const Case cases[] = {
        {"diplomacy_request_alliance", "askForAcceptance", DiplomacyControl::ALLIANCE_DIALOG, 4,
         L"Bob [alliance_accept1]"},
        {"diplomacy_request_ceasefire", "askForAcceptance", DiplomacyControl::CEASEFIRE_DIALOG, 1,
         L"Bob [ceasefire_accept1]"},
        {"diplomacy_declare_war", "change", DiplomacyControl::WAR_DIALOG, 6, L"[declare_war1] Bob[declare_war2]"},
    };
    // Finds the screen's current dialog for an id, null when none is open. The ids are turned into
    // strings so that their text is compared and not their addresses.
    auto open = [this](const char* dialog) -> MessageDialog* {
        if (std::string(dialog) == DiplomacyControl::ALLIANCE_DIALOG)
            return screen->getAllianceDialog();
        if (std::string(dialog) == DiplomacyControl::CEASEFIRE_DIALOG)
            return screen->getCeasefireDialog();
        return screen->getWarDialog();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        for (const char* answer : {"NO", "YES"}) {
            recorder.sent.clear();
            command(c.command, c.parameter, 1);
            MessageDialog* dialog = open(c.dialog);
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(recorder.sent.empty()) << "asking sends nothing";
            EXPECT_TRUE(onGlassPane(dialog));
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(dialog->getId(), c.dialog);
            EXPECT_EQ(dialog->getDialogData(), 1);
            EXPECT_NE(dialog->getButton("YES"), nullptr);
            EXPECT_NE(dialog->getButton("NO"), nullptr);
            EXPECT_EQ(dialog->getMessageArea()->getDisplayText(), c.message);
            // An answer comes back as a command named after the dialog's id, with the button's
            // name as parameter and the faction id as value.
            command(c.dialog, answer, 1);
            EXPECT_EQ(open(c.dialog), nullptr);
            if (std::string(answer) == "YES") {
                ASSERT_EQ(recorder.sent.size(), 1u);
                EXPECT_EQ(recorder.sent[0].channel, c.channel);
                EXPECT_EQ(recorder.sent[0].party1, 0);
                EXPECT_EQ(recorder.sent[0].party2, 1);
            } else {
                EXPECT_TRUE(recorder.sent.empty());
            }
            // The screen forgets the dialog as soon as it is answered, but its removal from the
            // glass pane is only checked after a GUI update. By then the pointer serves for
            // comparison alone.
            gui->update(0.0f);
            EXPECT_FALSE(onGlassPane(dialog)) << "a closed dialog is gone after the frame";
        }
    }
}

TEST_F(DiplomacyTest, WarOnAFactionThatDeclaredWarThisRoundGoesOutAtOnce)
{
    addFaction(1, L"Bob", 1);
    // An incoming 3 overrides the "change" parameter: no dialog opens and the declaration leaves
    // directly on channel 6.
    data.setDiplomacyRequestStatus(1, 0, 3, false);
    command("diplomacy_declare_war", "change", 1);
    EXPECT_EQ(screen->getWarDialog(), nullptr);
    ASSERT_EQ(recorder.sent.size(), 1u);
    EXPECT_EQ(recorder.sent[0].channel, 6);
}

// Faction 42 is not in the data. The dialog still opens, with nothing between its two text keys,
// and YES sends the id on unchanged.
TEST_F(DiplomacyTest, ADialogForAnUnknownFactionHasAnEmptyName)
{
    command("diplomacy_declare_war", "change", 42);
    ASSERT_NE(screen->getWarDialog(), nullptr);
    EXPECT_EQ(screen->getWarDialog()->getMessageArea()->getDisplayText(), L"[declare_war1] [declare_war2]");
    command(DiplomacyControl::WAR_DIALOG, "YES", 42);
    ASSERT_EQ(recorder.sent.size(), 1u);
    EXPECT_EQ(recorder.sent[0].party2, 42) << "the server's manager checks the id";
}

TEST_F(DiplomacyTest, RebuildsCloseDialogsThatNoLongerFitAnyListedFaction)
{
    addFaction(1, L"Bob", 1);
    addFaction(2, L"Cleo", 1);
    struct Case {
        // For factions 1 and 2 in turn: what each requests of the local faction, and what the
        // local faction requests of it.
        int theirs1, own1, theirs2, own2;
        bool allianceStays, ceasefireStays, warStays;
    };
    // The acceptance dialogs concern faction 1, yet {1, 0, 0, 0} closes the alliance dialog
    // because faction 2 does not ask for one. In {2, 2, 2, 0} the own request 2 to faction 1
    // closes the cease-fire dialog. The war dialog concerns faction 2, but an incoming 3 or 6 from
    // either faction closes it.
    const Case cases[] = {
        // Only a faction asking for both keeps both acceptance dialogs: every listed faction is checked.
        {1, 0, 1, 0, true, false, true},
        {2, 0, 2, 0, false, true, true},
        {1, 0, 0, 0, false, false, true},
        {1, 1, 1, 1, false, false, true},
        {2, 2, 2, 0, false, false, true},
        {0, 0, 3, 0, false, false, false},
        {6, 0, 0, 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.theirs1 << c.own1 << c.theirs2 << c.own2);
        // The requests are cleared before the dialogs are opened. The sixth case leaves faction 2
        // with an incoming 3, and with that in place the war command of the seventh would be sent
        // at once instead of opening its dialog.
        for (int other : {1, 2}) {
            data.setDiplomacyRequestStatus(other, 0, 0, false);
            data.setDiplomacyRequestStatus(0, other, 0, false);
        }
        command("diplomacy_request_alliance", "askForAcceptance", 1);
        command("diplomacy_request_ceasefire", "askForAcceptance", 1);
        command("diplomacy_declare_war", "change", 2);
        // Set only after the dialogs are open, so that it is the rebuild that finds them out of
        // date.
        data.setDiplomacyRequestStatus(1, 0, c.theirs1, false);
        data.setDiplomacyRequestStatus(0, 1, c.own1, false);
        data.setDiplomacyRequestStatus(2, 0, c.theirs2, false);
        data.setDiplomacyRequestStatus(0, 2, c.own2, false);
        rebuild();
        EXPECT_EQ(screen->getAllianceDialog() != nullptr, c.allianceStays);
        EXPECT_EQ(screen->getCeasefireDialog() != nullptr, c.ceasefireStays);
        EXPECT_EQ(screen->getWarDialog() != nullptr, c.warStays);
        // Closing again, and the dialogs' own answers after a close, stay harmless.
        rebuild();
        command(DiplomacyControl::ALLIANCE_DIALOG, "NO", 1);
        command(DiplomacyControl::CEASEFIRE_DIALOG, "NO", 1);
        command(DiplomacyControl::WAR_DIALOG, "NO", 2);
        gui->update(0.0f);
    }
    // Counts over all the cases: neither opening, closing by rebuild nor a late NO may send
    // anything.
    EXPECT_TRUE(recorder.sent.empty());
}

TEST_F(DiplomacyTest, ShowingAndHidingTheScreenStartsAndEndsItsMusic)
{
    MusicRecorder music;
    // The recorder is a local variable, so it has to be withdrawn again before the test ends; the
    // fixture's TearDown runs later and could otherwise reach it.
    publishMusicManagerReceiver(&music);
    show("Diplomacy");
    ScreenManager::getSingleton()->hideScreen("Diplomacy");
    show("Diplomacy");
    command("close_overlay", "", -1);
    show("Diplomacy");
    publishMusicManagerReceiver(nullptr);
    // Channel 4 starts the screen's music by name and channel 8 ends it with an empty name. Hiding
    // through the screen manager and the close command must give the same pair; the last show has
    // no end because the screen stays open.
    const std::vector<std::pair<int, std::string>> expected = {
        {4, "Diplomacy"}, {8, ""}, {4, "Diplomacy"}, {8, ""}, {4, "Diplomacy"}};
    EXPECT_EQ(music.heard, expected);
    EXPECT_TRUE(active("Diplomacy"));
}

// ---- guilds ----

TEST_F(DiplomacyTest, GuildBarsFillStrictlyAboveEachThreshold)
{
    GuildsProgressBar* bar = screen->getGuildBar(1);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getName(), "GuildsProgressBar/Mekmeran");
    // Each entry is the experience for that step alone, not a running total: 100 doubled once per
    // level.
    const std::map<unsigned int, int> thresholds = {{0, 100}, {1, 200}, {2, 400}, {3, 800}, {4, 1600}};
    EXPECT_EQ(bar->getThresholds(), thresholds);
    const int width = bar->getContentSize().first;
    Panel* xp = bar->findByName("GuildProgressBar/XPBar")->asPanel();
    struct Case {
        int experience;
        int level;
        int xpWidth;
    };
    // The experience bar shows the share of the current step. At 350, 300 went into the first two
    // steps, so 50 of 400 fills an eighth. At 3100, 1500 is used up and 1600 of 1600 fills it
    // while the level is still 4. At 3101 all five levels are reached, no step is left and the bar
    // is empty.
    const Case cases[] = {{0, 0, 0},     {100, 0, width},         {101, 1, width / 200},
                          {350, 2, width / 8}, {3100, 4, width},      {3101, 5, 0}};
    for (const Case& c : cases) {
        local->guildsReputation[1] = c.experience;
        EXPECT_EQ(bar->update(), c.level) << c.experience;
        EXPECT_EQ(xp->getSize().first, c.xpWidth) << c.experience;
        for (int i = 0; i < 5; ++i) {
            Panel* segment = bar->findByName("GuildProgressBar/Element" + std::to_string(i))->asPanel();
            // Segments below the level take the first colour, the rest the second: level 2 colours
            // segments 0 and 1.
            const Ogre::ColourValue expected = i < c.level ? Ogre::ColourValue(0.56f, 0.93f, 0.56f, 1.0f)
                                                           : Ogre::ColourValue(0.525f, 0.047f, 0.0f, 1.0f);
            EXPECT_EQ(segment->getColour(), expected) << c.experience << " segment " << i;
        }
    }
    EXPECT_EQ(bar->findByName("GuildProgressBar/Element0")->asPanel()->getSize().first, width / 5 - 5 + 1);
}

TEST_F(DiplomacyTest, ABarWithoutSegmentsOrBaseExperienceDividesByNothing)
{
    local->guildsReputation[1] = 500;
    // Set before the new bar is made. The screen's own bars already exist, so the test uses a bar
    // of its own.
    Globals::getSingleton()->setNumberForTest("guilds", "xp", "guildsBaseXp", 0);
    GuildsProgressBar zeroBase(1);
    EXPECT_EQ(zeroBase.update(), 5) << "every threshold 0: any experience fills all";
    local->guildsReputation[1] = 0;
    // The comparison is strict, so 0 experience does not pass a threshold of 0 and the level stays
    // 0.
    EXPECT_EQ(zeroBase.update(), 0);
    EXPECT_EQ(zeroBase.findByName("GuildProgressBar/XPBar")->asPanel()->getSize().first, 0);

    GuildsProgressBar empty(2);
    // There is one threshold per segment, so laying out again with the segments gone leaves the
    // table empty. The update then has neither a level to reach nor a step to divide by.
    empty.findByName("GuildProgressBar/Elements/Back")->asPanel()->removeAllChildren();
    empty.layoutElements();
    EXPECT_TRUE(empty.getThresholds().empty());
    local->guildsReputation[2] = 500;
    EXPECT_EQ(empty.update(), 0);
    EXPECT_EQ(empty.findByName("GuildProgressBar/XPBar")->asPanel()->getSize().first, 0);
}

TEST_F(DiplomacyTest, OnlyTheCurrentLevelsBonusIsPressableOnceItsTimerRanOut)
{
    struct Case {
        int experience;
        int counter;
        // The one bonus expected to be enabled, which has the same number as the guild's level.
        int pressable;  // 0: none
    };
    // Level 3 needs 701 experience; its timer is 5 rounds.
    const Case cases[] = {{0, 99, 0}, {701, 4, 0}, {701, 5, 3}, {101, 3, 1}, {3101, 7, 5}};
    for (const Case& c : cases) {
        local->guildsReputation[3] = c.experience;
        local->guildsAccessCounter[3] = c.counter;
        rebuild();
        for (int bonus = 1; bonus <= 5; ++bonus) {
            Button* button = bonusButton("Llell", bonus);
            ASSERT_NE(button, nullptr);
            const bool pressable = bonus == c.pressable;
            EXPECT_EQ(button->isEnabled(), pressable) << c.experience << " bonus " << bonus;
            EXPECT_EQ(button->getState(), pressable ? Button::NORMAL : Button::DISABLED);
            const Ogre::ColourValue colour = pressable ? Ogre::ColourValue::White
                                                       : Ogre::ColourValue(0.38f, 0.38f, 0.38f, 1.0f);
            EXPECT_EQ(button->getCaption()->getColour(), colour);
            Panel* overlay = element("Llell/Bonus" + std::to_string(bonus) + "/Overlay");
            // A bonus shows one star fewer than its number: none on bonus 1, four on bonus 5.
            ASSERT_EQ(overlay->getChildren().size(), static_cast<size_t>(bonus - 1));
            const std::string texture =
                pressable ? "Icon/GuildBonus/Overlay/Enabled" : "Icon/GuildBonus/Overlay/Disabled";
            for (VardaneContainer* star : overlay->getChildren())
                EXPECT_EQ(star->asPanel()->getTextureInfo()->id, texture);
        }
        for (int bonus = 1; bonus <= 5; ++bonus)
            EXPECT_FALSE(bonusButton("Mekmeran", bonus)->isEnabled()) << "no experience: nothing to take";
    }
}

TEST_F(DiplomacyTest, StarsSitInTheCornersUnderTheirOwnNames)
{
    Panel overlay("o", "o");
    DiplomacyControl::fillGuildBonusOverlay(&overlay, 5, true);
    const char* names[] = {"GuildBonusOverlay/Star", "uildBonusOverlay/Star", "ildBonusOverlay/Star",
                           "ldBonusOverlay/Star"};
    // Star i is aligned to {i % 2, i / 2}, so bonus 5 with its four stars uses each corner once.
    const int corners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    ASSERT_EQ(overlay.getChildren().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        Panel* star = overlay.getChildren()[i]->asPanel();
        EXPECT_EQ(star->getName(), names[i]);
        EXPECT_EQ(star->positionType, 2);
        EXPECT_EQ(star->alignment[0], corners[i][0]);
        EXPECT_EQ(star->alignment[1], corners[i][1]);
        EXPECT_EQ(star->getSize(), std::make_pair(16, 16));
    }
    // Filling first empties the overlay: bonus 1 has to remove the four stars left from above. 0,
    // 6 and -3 lie outside 1 to 5 and add none.
    for (int bonus : {1, 0, 6, -3}) {
        DiplomacyControl::fillGuildBonusOverlay(&overlay, bonus, false);
        EXPECT_TRUE(overlay.getChildren().empty()) << bonus;
    }
}

TEST_F(DiplomacyTest, HeadlinesCountDownOnlyWhileRoundsAreLeft)
{
    // Level 1 (101 experience): the timer is 3 rounds.
    local->guildsReputation[4] = 101;
    // The number shown is the timer minus the counter: 3 - 2 = 1. At 3 the bonus is due and the
    // addition disappears; at 9 no negative count may appear.
    const std::pair<int, const wchar_t*> cases[] = {
        {0, L"Xelshok (Bonus in: 3)"}, {2, L"Xelshok (Bonus in: 1)"}, {3, L"Xelshok"}, {9, L"Xelshok"}};
    for (const auto& c : cases) {
        local->guildsAccessCounter[4] = c.first;
        rebuild();
        EXPECT_EQ(text("Guilds/Xelshok/Headline"), c.second);
    }
    EXPECT_EQ(text("Guilds/Mekmeran/Headline"), L"Mekmeran") << "level 0 has no timer";
}

TEST_F(DiplomacyTest, AGiftTakesTheSelectedAmount)
{
    ComboBox* box = gui->getComboBox("Krogul/Headline/ChoxidSelection");
    ASSERT_NE(box, nullptr);
    // Sent before anything is selected by the test, so this pins the starting amount of 50.
    command("cmd_gift_krogul", "", -1);
    box->selectItem("250");
    command("cmd_gift_krogul", "", -1);
    // The other guild's gift is still 50: the 250 chosen in Krogul's box does not carry over.
    command("cmd_gift_xelshok", "", -1);
    ASSERT_EQ(recorder.sent.size(), 3u);
    // Guild number and amount, carried in detail1 and detail2. A gift names no second faction, so
    // party2 is -1.
    const std::pair<int, int> expected[] = {{2, 50}, {2, 250}, {4, 50}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(recorder.sent[i].channel, 7);
        EXPECT_EQ(recorder.sent[i].party1, 0);
        EXPECT_EQ(recorder.sent[i].party2, -1);
        EXPECT_EQ(recorder.sent[i].detail1, expected[i].first);
        EXPECT_EQ(recorder.sent[i].detail2, expected[i].second);
    }
}

TEST_F(DiplomacyTest, ActivatingABonusDisablesTheGuildsFiveButtonsBeforeSending)
{
    // 701 experience is level 3 and 5 rounds complete its timer, so bonus 3 is pressable
    // beforehand and the disabling can be observed.
    local->guildsReputation[1] = 701;
    local->guildsAccessCounter[1] = 5;
    rebuild();
    ASSERT_TRUE(bonusButton("Mekmeran", 3)->isEnabled());
    // Stays -1 if the hook never runs, which sets that failure apart from a count of 0 enabled
    // buttons.
    int enabledWhenSent = -1;
    // Runs while the message is being delivered, the only moment at which the order of disabling
    // and sending can be seen. It refers to a local variable, so nothing may be sent once the test
    // body has ended.
    recorder.onMessage = [&]() {
        enabledWhenSent = 0;
        for (int bonus = 1; bonus <= 5; ++bonus)
            enabledWhenSent += bonusButton("Mekmeran", bonus)->isEnabled() ? 1 : 0;
    };
    command("activate_mekmeran_bonus3", "", -1);
    EXPECT_EQ(enabledWhenSent, 0);
    ASSERT_EQ(recorder.sent.size(), 1u);
    EXPECT_EQ(recorder.sent[0].channel, 8);
    EXPECT_EQ(recorder.sent[0].detail1, 1);
    EXPECT_EQ(recorder.sent[0].detail2, 3);
    recorder.sent.clear();
    // A number above 5, a missing one and one of two digits. The last must not be taken for bonus
    // 1 by reading only its first digit.
    for (const char* unknown : {"activate_mekmeran_bonus6", "activate_mekmeran_bonus", "activate_krogul_bonus12"})
        command(unknown, "", -1);
    EXPECT_TRUE(recorder.sent.empty());
}

} // namespace
