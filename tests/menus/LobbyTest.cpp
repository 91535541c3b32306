// The lobby and its faction slots on the shipped GUI files: what a slot shows to whom, the configuration
// box, what blocks the start, the slot commands and the chat lines.
#include "MenuFixture.h"

#include "core/EventSource.h"
#include "core/MessageReceiver.h"
#include "core/TextMessage.h"
#include "frontend/LobbyControl.h"
#include "frontend/LobbyPlayerSlot.h"
#include "frontend/MainMenuControl.h"
#include "gamedata/FactionDefinition.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/TechSelectionMessage.h"
#include "gui/Button.h"
#include "gui/ComboBox.h"
#include "gui/GuiManager.h"
#include "gui/List.h"
#include "gui/ScrollPane.h"
#include "gui/TextArea.h"
#include "gui/ActionEvent.h"
#include "gui/GuiTextureInfo.h"
#include "gui/ScreenManager.h"

namespace {

// These numbers go unconverted into FactionDefinition::playerType, so they must match the values
// the lobby code compares against.
const int kPlayer = 0, kAiHard = 1, kAiEasy = 3;
// The same holds for slotStatus. A status means something only together with the type: kClosed on
// a player slot shows "[slot_closed]", while on a computer slot it leaves just the computer's
// name.
const int kClosed = 0, kOpen = 1, kOccupied = 2;

// The remaining fields follow from the id, so an expected text can be worked out by hand: id 1
// gives the name "Faction1", which the slot test looks for, and 13 - id gives 12.
std::shared_ptr<FactionDefinition> definition(int id, int type, int status)
{
    auto made = std::make_shared<FactionDefinition>(id, id + 1, L"Faction" + std::to_wstring(id), 0, id, 13 - id, -1,
                                                    Ogre::Vector3::ZERO, Ogre::Vector3::ZERO);
    made->playerType = type;
    made->slotStatus = status;
    return made;
}

// The faction id ties a player to a slot: a slot names the players whose faction equals its own
// id, whatever their client id.
LobbyPlayerSlot::Player player(int clientId, int factionId, const std::wstring& name, bool ready = false)
{
    LobbyPlayerSlot::Player made;
    made.clientId = clientId;
    made.factionId = factionId;
    made.name = name;
    made.ready = ready;
    return made;
}

// Compares the source text, before localization, so the cases can use keys such as
// "[slot_closed]". A part that is absent or is no TextArea yields "<missing>", which fails the
// comparison with a readable message instead of dereferencing null.
std::wstring lineOf(const LobbyPlayerSlot& slot, const std::string& name)
{
    auto* line = dynamic_cast<TextArea*>(slot.part(name));
    return line ? line->getSourceText() : L"<missing>";
}

// A part that is not found counts as hidden. Only an expected true proves that a path exists, and
// in the slot test each path has at least one such case.
bool visible(const LobbyPlayerSlot& slot, const std::string& name)
{
    Panel* part = slot.part(name);
    return part && part->isVisible();
}

// Follows the same rule as visible: a part that is absent or is no Button reads as disabled.
bool enabled(const LobbyPlayerSlot& slot, const std::string& name)
{
    auto* button = dynamic_cast<Button*>(slot.part(name));
    return button && button->isEnabled();
}

// Collects the row ids in list order, so comparing the result with a vector checks the order as
// well as the choice. Without a box or a list the result is empty.
std::vector<std::string> configItems(const LobbyPlayerSlot& slot)
{
    std::vector<std::string> items;
    auto* box = dynamic_cast<ComboBox*>(slot.part("SlotSelector/SteamName/ConfigBtn"));
    if (box && box->getList())
        for (VardaneContainer* row : box->getList()->getRows())
            items.push_back(row->getId());
    return items;
}

using Lobby = MenuFixture;

// Shows one slot, that of faction 1, to different viewers. The outcome depends on whether the
// viewer is the host, whether the viewer's own faction is 1, and the slot's type and status. In
// these cases the ready icon is hidden only for a closed player slot, and the race button is
// enabled exactly where the team box appears: in the viewer's own slot and in a computer slot seen
// by the host.
TEST_F(Lobby, ASlotShowsWhatItsViewerMayDo)
{
    struct Case {
        const char* what;
        bool host;
        // A value of 1 makes the slot the viewer's own, while 0 makes it somebody else's.
        int localFaction;
        int type;
        int status;
        bool ready;
        std::wstring playerLine;
        // When this is false, the text of the faction line must be empty, not merely hidden.
        bool nameShown;
        bool config;
        bool raceButtonEnabled;
        bool colourShown;
        // The box and the text exclude each other: the box lets the viewer choose a team, the text
        // only reports it. A row with neither of them hides the colour as well.
        bool teamBox;
        bool teamText;
    };
    // The host and guest rows are best read in pairs. An open computer slot tells the host that
    // players may still join, but shows a guest the names of its players. An open player slot has
    // the same line for both, yet colour and team text appear for the host only.
    const Case cases[] = {
        {"own slot", false, 1, kPlayer, kOccupied, true, L"Anna / Bert", true, false, true, true, true, false},
        {"host, computer open", true, 0, kAiEasy, kOpen, true, L"[ai_easy_name] [open_for_player_join]...", true, true,
         true, true, true, false},
        {"host, computer closed", true, 0, kAiHard, kClosed, true, L"[ai_hard_name]", true, true, true, true, true, false},
        {"host, occupied", true, 0, kPlayer, kOccupied, true, L"Anna / Bert", true, true, false, true, false, true},
        {"host, closed", true, 0, kPlayer, kClosed, false, L"[slot_closed]", false, true, false, false, false, false},
        {"host, open", true, 0, kPlayer, kOpen, true, L"[open_for_players]...", false, true, false, true, false, true},
        {"guest, closed", false, 0, kPlayer, kClosed, false, L"[slot_closed]", false, false, false, false, false, false},
        {"guest, open", false, 0, kPlayer, kOpen, true, L"[open_for_players]...", false, false, false, false, false,
         false},
        {"guest, computer closed", false, 0, kAiHard, kClosed, true, L"[ai_hard_name]", true, false, false, true, false,
         true},
        {"guest, computer open", false, 0, kAiEasy, kOpen, true, L"Anna / Bert", true, false, false, true, false, true},
        {"guest, occupied", false, 0, kPlayer, kOccupied, true, L"Anna / Bert", true, false, false, true, false, true},
    };
    GameCreationParameters parameters;
    for (const Case& c : cases) {
        // A new slot for each case keeps the texts and visibility of one case from carrying over
        // into the next.
        LobbyPlayerSlot slot(1, lobby, nullptr);
        LobbyPlayerSlot::Viewer viewer;
        viewer.host = c.host;
        viewer.localFactionId = c.localFaction;
        viewer.parameters = &parameters;
        // Anna and Bert share faction 1, so their names are joined with " / " in list order. Carl
        // belongs to faction 2 and must not turn up in this slot.
        viewer.players = {player(4, 1, L"Anna"), player(5, 1, L"Bert"), player(6, 2, L"Carl")};
        slot.setFactionDefinition(definition(1, c.type, c.status), false, viewer);
        EXPECT_EQ(visible(slot, "FactionOptions/PlayerReady/Icon"), c.ready) << c.what;
        EXPECT_EQ(lineOf(slot, "SlotSelector/SteamName"), c.playerLine) << c.what;
        EXPECT_EQ(lineOf(slot, "SlotSelector/FactionName"), c.nameShown ? L"Faction1" : L"") << c.what;
        EXPECT_EQ(visible(slot, "SlotSelector/SteamName/ConfigBtn"), c.config) << c.what;
        EXPECT_EQ(enabled(slot, "FactionOptions/RaceSelection/ButtonShade"), c.raceButtonEnabled) << c.what;
        EXPECT_EQ(visible(slot, "FactionOptions/ColorSelection"), c.colourShown) << c.what;
        EXPECT_EQ(visible(slot, "FactionOptions/TeamId/Combobox"), c.teamBox) << c.what;
        EXPECT_EQ(visible(slot, "FactionOptions/TeamId/Textarea"), c.teamText) << c.what;
    }
}

// A player's name is arbitrary text. This one holds both a localization key and markup, and both
// must reach the screen as plain characters.
TEST_F(Lobby, PlayerNamesAreShownAsWritten)
{
    LobbyPlayerSlot slot(2, lobby, nullptr);
    LobbyPlayerSlot::Viewer viewer;
    viewer.localFactionId = 2;
    viewer.players = {player(4, 2, L"[mainmenu] <b>x</b>")};
    slot.setFactionDefinition(definition(2, kPlayer, kOccupied), false, viewer);
    auto* line = dynamic_cast<TextArea*>(slot.part("SlotSelector/SteamName"));
    ASSERT_NE(line, nullptr);
    // Each switch covers one half of the name: mLocalize the bracketed key, mPlainText the tags.
    EXPECT_FALSE(line->mLocalize);
    EXPECT_TRUE(line->mPlainText);
    EXPECT_EQ(line->getDisplayText(), L"[mainmenu] <b>x</b>");
}

// A player slot offers the step away from its present state: closed gives open, open gives close,
// occupied gives kick. A computer slot offers both open and close. The three computer entries
// follow after these when the viewer's computerPlayerExists is false, as the last case shows.
TEST_F(Lobby, ConfigurationBoxOffersComputersOnlyWhileNoneExists)
{
    struct Case {
        int type;
        int status;
        bool computerExists;
        std::vector<std::string> items;
    };
    const std::vector<std::string> computers = {"[ai_easy_name]", "[ai_normal_name]", "[ai_hard_name]"};
    const Case cases[] = {
        {kPlayer, kClosed, true, {"[open]"}},
        {kPlayer, kOpen, true, {"[close]"}},
        {kPlayer, kOccupied, true, {"[kick]"}},
        {kAiEasy, kOpen, true, {"[open]", "[close]"}},
        {kPlayer, kOpen, false, {"[close]", "[ai_easy_name]", "[ai_normal_name]", "[ai_hard_name]"}},
    };
    for (const Case& c : cases) {
        LobbyPlayerSlot slot(3, lobby, nullptr);
        LobbyPlayerSlot::Viewer viewer;
        // The configuration box belongs to the host's view, so without this flag there would be no
        // entries to compare.
        viewer.host = true;
        viewer.computerPlayerExists = c.computerExists;
        slot.setFactionDefinition(definition(3, c.type, c.status), false, viewer);
        EXPECT_EQ(configItems(slot), c.items) << c.type << "/" << c.status;
    }
}

// An open player slot still waits for somebody and so holds up the start. The one exception is a
// pending load whose player is already assigned to the faction: with both flags true the slot no
// longer blocks, while either flag alone changes nothing. Closed, occupied and computer slots do
// not block.
TEST_F(Lobby, OnlyAnOpenPlayerSlotBlocksTheStart)
{
    struct Case {
        int type;
        int status;
        bool loadPending;
        // When true, the viewer's list holds Dora, whose faction 4 matches the id of the slot.
        bool assigned;
        bool blocks;
    };
    const Case cases[] = {
        {kPlayer, kOpen, false, false, true},     {kPlayer, kOpen, false, true, true},
        {kPlayer, kOpen, true, false, true},      {kPlayer, kOpen, true, true, false},
        {kPlayer, kClosed, false, false, false},  {kPlayer, kOccupied, false, true, false},
        {kAiEasy, kOpen, false, false, false},
    };
    for (const Case& c : cases) {
        LobbyPlayerSlot slot(4, lobby, nullptr);
        // A slot must answer before it has been given a definition, and the answer is false for
        // either value of the flag.
        EXPECT_FALSE(slot.blocksStart(c.loadPending)) << "no definition shown yet";
        LobbyPlayerSlot::Viewer viewer;
        if (c.assigned)
            viewer.players = {player(7, 4, L"Dora")};
        slot.setFactionDefinition(definition(4, c.type, c.status), c.loadPending, viewer);
        EXPECT_EQ(slot.blocksStart(c.loadPending), c.blocks) << c.type << "/" << c.status << "/" << c.loadPending;
    }
}

// Two independent rules share this table. The green tint needs an occupied slot and a ready
// player, so the open slot stays untinted although Eve is ready. The sign depends on the number of
// technology trees: with the setting at 2 additional trees, a faction with three gets On and one
// with two gets Off.
TEST_F(Lobby, ReadyTintAndTechnologySign)
{
    GameCreationParameters parameters;
    parameters.gameSettings.additionalTechtreeCount = 2;
    struct Case {
        int status;
        bool ready;
        size_t trees;
        bool green;
        const char* sign;
    };
    const Case cases[] = {
        {kOccupied, true, 3, true, "Icon/Gamesettings/TechSign/On"},
        {kOccupied, false, 2, false, "Icon/Gamesettings/TechSign/Off"},
        {kOpen, true, 3, false, "Icon/Gamesettings/TechSign/On"},
    };
    for (const Case& c : cases) {
        LobbyPlayerSlot slot(5, lobby, nullptr);
        LobbyPlayerSlot::Viewer viewer;
        viewer.host = true;
        viewer.parameters = &parameters;
        viewer.players = {player(8, 5, L"Eve", c.ready)};
        auto shown = definition(5, kPlayer, c.status);
        // Only the number of entries counts here; the value 1 is the same in each of them.
        shown->techTrees.assign(c.trees, 1);
        slot.setFactionDefinition(shown, false, viewer);
        const Ogre::ColourValue tint = slot.part("FactionOptions/PlayerReady/Icon")->getColour();
        // The comparison is exact, so a change to the tint in the slot must be repeated here with
        // the same numbers.
        EXPECT_EQ(tint == Ogre::ColourValue(0.56f, 0.93f, 0.56f, 1.0f), c.green) << c.status << "/" << c.ready;
        GuiTextureInfo* sign = slot.part("FactionOptions/TechRdy/Icon")->getTextureInfo();
        ASSERT_NE(sign, nullptr);
        EXPECT_EQ(sign->id, c.sign);
    }
}

// ---- the lobby screen ----

// Records what the lobby announces on its lobby data dispatcher.
struct LobbyDataRecorder : MessageReceiver {
    // Records messages in the order they arrive. One that is no TechSelectionMessage is stored
    // with -99, so it shows up as a mismatch instead of passing unnoticed.
    bool handleMessage(GameMessage& message) override
    {
        auto* changed = dynamic_cast<TechSelectionMessage*>(&message);
        announced.push_back({message.channel, changed ? changed->value : -99});
        return false;
    }
    // Each pair holds the channel first and the announced value second.
    std::vector<std::pair<int, int>> announced;
};

// The cases run one after another on the same definition, so their order matters. Kick turns the
// occupied slot into an open one, close shuts it, and the easy computer moves in with the slot
// still closed. The hard computer then changes nothing while a computer is already there. Open
// hands the slot back to players, and the unknown entry leaves that state alone.
TEST_F(Lobby, SlotConfigurationChangesAndPublishesTheDefinition)
{
    GameCreationParameters parameters;
    // Starts from an empty set, so that ids 0 and 1 belong to the two definitions added below.
    parameters.clearFactionDefinitions();
    parameters.addFactionDefinition(0, 1, L"Host", 0, 0, 13, -1, Ogre::Vector3::ZERO, Ogre::Vector3::ZERO)->slotStatus = kOccupied;
    auto other = parameters.addFactionDefinition(1, 2, L"Other", 0, 1, 12, -1, Ogre::Vector3::ZERO, Ogre::Vector3::ZERO);
    other->playerType = kPlayer;
    other->slotStatus = kOccupied;
    // The lobby works on the test's own object through this pointer, which is why its changes can
    // be read back from other.
    lobby->setParameters(&parameters);
    struct Case {
        const char* item;
        int type;
        int status;
        bool published;
    };
    const Case cases[] = {
        {"[kick]", kPlayer, kOpen, true},          {"[close]", kPlayer, kClosed, true},
        {"[ai_easy_name]", kAiEasy, kClosed, true}, {"[ai_hard_name]", kAiEasy, kClosed, false},
        {"[open]", kPlayer, kOpen, true},          {"[unknown]", kPlayer, kOpen, false},
    };
    LobbyDataRecorder recorder;
    lobby->getLobbyDataSender().addReceiver(&recorder, false);
    for (const Case& c : cases) {
        recorder.announced.clear();
        // The 1 is the faction id of the slot concerned, and the item is the id of the row picked
        // in the configuration box.
        ActionEvent event("cmd_slotconfig", 1, nullptr, c.item, std::wstring());
        lobby->handleAction(event);
        EXPECT_EQ(other->playerType, c.type) << c.item;
        EXPECT_EQ(other->slotStatus, c.status) << c.item;
        // A real change announces exactly one message, channel 1 with value 1. A refused or
        // unknown entry must announce nothing at all.
        const std::vector<std::pair<int, int>> expected =
            c.published ? std::vector<std::pair<int, int>>{{1, 1}} : std::vector<std::pair<int, int>>{};
        EXPECT_EQ(recorder.announced, expected) << c.item;
    }
    // The recorder and the parameters live on the test's stack, while the lobby belongs to the
    // fixture and outlives the test body. Both must be detached before they go out of scope.
    lobby->getLobbyDataSender().removeReceiver(&recorder);
    lobby->setParameters(nullptr);
}

// The prefix of a line takes two lookups, from client id to faction and from faction to name.
// Client 7 maps to faction 2, which is called "Blue Fleet"; client 9 has no entry in factionOf.
TEST_F(Lobby, ChatLinesCarryTheSendersFactionAndKeepTheNewest)
{
    GameCreationParameters parameters;
    parameters.clearFactionDefinitions();
    parameters.addFactionDefinition(2, 3, L"Blue Fleet", 0, 0, 13, -1, Ogre::Vector3::ZERO, Ogre::Vector3::ZERO);
    TestLobby& chatLobby = *lobby;
    chatLobby.setParameters(&parameters);
    chatLobby.factionOf[7] = 2;
    struct Case {
        int secondId;
        int channel;
        int sender;
        std::wstring shown;  // empty: no line
    };
    const Case cases[] = {
        {3, 2, 7, L"Blue Fleet: hello"},                // another player's line: sender's client id -> faction
        {3, 2, 9, L"hello"},                           // an unknown sender: the text alone
        {5, 2, 7, L""},                                // the client's outgoing copy
        {3, 3, 0, L"[NAME_OF_SERVER_IN_CHAT]: hello"}, // a server line
    };
    auto* pane = dynamic_cast<ScrollPane*>(gui->getElement("ChatPanel/TextArea/ScrollPane"));
    ASSERT_NE(pane, nullptr);
    for (const Case& c : cases) {
        // Lines pile up from case to case, so each case counts from the present number instead of
        // from zero.
        const size_t before = pane->getInnerPanel()->getChildCount();
        TextMessage line(c.secondId, c.channel, c.sender, -1, L"hello");
        chatLobby.chatMessageReceived(line);
        const auto& lines = pane->getInnerPanel()->getChildren();
        if (c.shown.empty()) {
            EXPECT_EQ(lines.size(), before) << c.secondId;
            continue;
        }
        ASSERT_EQ(lines.size(), before + 1) << c.secondId << "/" << c.channel;
        auto* last = dynamic_cast<TextArea*>(lines.back());
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->getSourceText(), c.shown);
    }
    const int counted = chatLobby.getChatLineCount();
    // Together with the three lines shown above this adds 208, yet the pane must end at exactly
    // MAX_CHAT_LINES. Counting starts at 0, so the newest line is number 204.
    for (int n = 0; n < 205; ++n)
        chatLobby.addChatLine(L"line " + std::to_wstring(n), 2);
    EXPECT_EQ(pane->getInnerPanel()->getChildCount(), LobbyControl::MAX_CHAT_LINES);
    auto* newest = dynamic_cast<TextArea*>(pane->getInnerPanel()->getChildren().back());
    EXPECT_EQ(newest->getSourceText(), L"Blue Fleet: line 204");
    chatLobby.clearChat();
    EXPECT_EQ(pane->getInnerPanel()->getChildCount(), 0u);
    // One more line after clearing proves that the counter runs on: 205 + 1 = 206 beyond the value
    // noted before.
    chatLobby.addChatLine(L"again", 2);
    EXPECT_EQ(chatLobby.getChatLineCount(), counted + 206) << "the line counter is never reset";
    chatLobby.clearChat();
    chatLobby.setParameters(nullptr);
}

TEST_F(Lobby, AChatLineLongerThanThePaneWrapsInsideIt)
{
    auto* pane = dynamic_cast<ScrollPane*>(gui->getElement("ChatPanel/TextArea/ScrollPane"));
    ASSERT_NE(pane, nullptr);
    // The inner width is taken before any line is added and is the limit for both long lines and
    // their rows.
    const int width = pane->getInnerPanel()->getSize().first;
    std::wstring longText;
    // Forty times seven characters make a line of 280.
    for (int n = 0; n < 40; ++n)
        longText += L"joined ";
    // This line stays on one row and gives the height that the wrapped lines must exceed.
    lobby->addChatLine(L"short", -1);
    lobby->addServerChatLine(longText);
    lobby->addChatLine(longText, 2);
    const auto& lines = pane->getInnerPanel()->getChildren();
    // The exact count needs a pane that is empty when the test begins.
    ASSERT_EQ(lines.size(), 3u);
    auto* shortLine = dynamic_cast<TextArea*>(lines[0]);
    ASSERT_NE(shortLine, nullptr);
    EXPECT_EQ(shortLine->getLines().size(), 1u);
    for (size_t n = 1; n < 3; ++n) {
        auto* line = dynamic_cast<TextArea*>(lines[n]);
        ASSERT_NE(line, nullptr);
        EXPECT_GT(line->getLines().size(), 1u) << n;
        EXPECT_LE(line->getSize().first, width) << n;
        // The width of the whole element could fit while a single row runs over, so the rows are
        // measured one by one.
        for (const TextAreaLine& row : line->getLines())
            EXPECT_LE(row.width, width) << n;
        EXPECT_GT(line->getSize().second, shortLine->getSize().second) << n;
    }
    lobby->clearChat();
}

// The connection kind alone decides where cancel leads; both cases set singlePlayer to true and
// open the lobby in the same way.
TEST_F(Lobby, CancelReturnsByConnectionKind)
{
    struct Case {
        const char* kind;
        const char* panel;
        std::wstring headline;
    };
    const Case cases[] = {
        {"singleplayer", "MainMenu/SingleplayerPanel", L"[mainmenu_singleplayer]"},
        {"multiplayer", "MainMenu/MultiplayerPanel", L"[mainmenu_multiplayer]"},
    };
    for (const Case& c : cases) {
        menu->reset();
        command("mainmenu_singleplayer");
        // Hidden by hand, so that finding the panel visible later is the work of cancel and not a
        // leftover of the command above.
        gui->hide("MainMenu/SingleplayerPanel");
        lobby->connectionKind = c.kind;
        lobby->singlePlayer = true;
        menu->openLobby("Lobby");
        // The host counts over both cases, so the test looks for exactly one more destruction each
        // time.
        const int destroyedBefore = host.destroyed;
        lobbyCommand("cancel");
        EXPECT_FALSE(lobby->isActive()) << c.kind;
        EXPECT_FALSE(shown("MainMenu/LobbyPanel")) << c.kind;
        EXPECT_TRUE(shown(c.panel)) << c.kind;
        EXPECT_EQ(text("MainMenu/Headline/SingleMenuTA"), c.headline) << c.kind;
        EXPECT_EQ(host.destroyed, destroyedBefore + 1) << c.kind;
        // Cancelling clears singlePlayer for the single-player kind only. In the multiplayer case
        // the true set above must still stand.
        EXPECT_EQ(lobby->singlePlayer, std::string(c.kind) != "singleplayer") << c.kind;
    }
}

TEST_F(Lobby, ActivationBuildsEightSlotsAndLeavingRemovesThem)
{
    menu->openLobby("Lobby");
    for (int id = 0; id < 8; ++id)
        EXPECT_NE(lobby->getSlot(id), nullptr) << id;
    // The background may hold nothing but the slots, or this count and the zero after leaving
    // would not fit.
    EXPECT_EQ(gui->getElement("Lobby/FactionPanel/Background")->getChildCount(), 8u);
    // Leaves through the screen manager instead of the cancel command, so removing the slots must
    // not depend on that command.
    ScreenManager::getSingleton()->hideScreen("Lobby");
    EXPECT_EQ(lobby->getSlot(0), nullptr);
    EXPECT_EQ(gui->getElement("Lobby/FactionPanel/Background")->getChildCount(), 0u);
}

} // namespace
