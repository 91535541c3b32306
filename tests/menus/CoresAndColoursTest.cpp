// The technology core selection and the colour chooser on the shipped GUI files, headless: the core counter
// and which buttons stay usable, what "next" sends and in which order, and the chooser's colours (taken,
// computer, own), emblem tint and skin box, each on the lobby's record.
#include "MenuFixture.h"

#include <memory>
#include <vector>

#include "core/Globals.h"
#include "core/MessageReceiver.h"
#include "frontend/ColorChooserControl.h"
#include "frontend/MainMenuControl.h"
#include "frontend/TechnologySelectionControl.h"
#include "gamedata/FactionColour.h"
#include "gamedata/FactionDefinition.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/PlayerReadyMessage.h"
#include "gamedata/TechSelectionMessage.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/ComboBox.h"
#include "gui/GuiElementEvent.h"
#include "gui/GuiManager.h"
#include "gui/List.h"
#include "gui/ScreenManager.h"
#include "gui/TextArea.h"
#include "shipdesigner/ModelPreviewScene.h"

namespace {

// One log of what the lobby and the core selection send, in order: "definition <id>" or "ready".
struct Sent : MessageReceiver {
    // Tells the two message kinds apart by dynamic_cast and leaves any other kind out of the log,
    // so a test can compare the whole vector. The logged number is the message's value, so faction
    // 1 gives "definition 1".
    bool handleMessage(GameMessage& message) override
    {
        if (auto* changed = dynamic_cast<TechSelectionMessage*>(&message))
            seen.push_back("definition " + std::to_string(changed->value));
        else if (dynamic_cast<PlayerReadyMessage*>(&message))
            seen.push_back("ready");
        return false;
    }
    std::vector<std::string> seen;
};

class CoresAndColours : public MenuFixture {
protected:
    // An ASSERT that fails in the base SetUp ends only that function, so HasFailure is asked
    // before lobby is used. The log is attached last, after the factions and the parameters are in
    // place.
    void SetUp() override
    {
        MenuFixture::SetUp();
        if (HasFailure())
            return;
        // Three open human slots, faction n in colour n.
        parameters.clearFactionDefinitions();
        for (int id = 0; id < 3; ++id)
            addFaction(id, id, 1);
        lobby->setParameters(&parameters);
        lobby->getLobbyDataSender().addReceiver(&sent, false);
    }
    void TearDown() override
    {
        // Tests here load, clear or overwrite values in this singleton, so it is dropped after
        // each test; otherwise its colours would carry over into the next one.
        Globals::destroySingleton();
        MenuFixture::TearDown();
    }

    // The screen is made once; each call shows it (again) with that allowance.
    TechnologySelectionControl* showCores(int allowance)
    {
        parameters.gameSettings.additionalTechtreeCount = allowance;
        // Both senders feed the same log, which makes the order of a definition and a ready
        // message visible. They are attached only on creation, so repeated calls in a loop do not
        // register the log again.
        if (!cores) {
            cores = new TechnologySelectionControl(gui, gui->getOverlay("MainMenu/TechnologySelection"));
            cores->init();
            cores->getActionSender()->addReceiver(&sent, false);
            cores->getDefinitionSender().addReceiver(&sent, false);
        }
        cores->setParameters(&parameters);
        menu->selectedFactionId = 1;
        ScreenManager::getSingleton()->showScreen("MainMenu/TechnologySelection");
        return cores;
    }

    // Builds and shows the chooser but picks no faction: a test calls openForFaction, or lets the
    // lobby do it, once the records are as it wants them.
    ColorChooserControl* makeChooser()
    {
        auto* chooser = new ColorChooserControl(gui, gui->getOverlay("ColorChooser"));
        chooser->init();
        chooser->setParameters(&parameters);
        ScreenManager::getSingleton()->showScreen("ColorChooser");
        return chooser;
    }

    std::shared_ptr<FactionDefinition> faction(int id) { return parameters.getFactionDefinition(id); }
    // Adds a human player (type 0) of race 0, with the one colour passed for both colour
    // arguments. Slot status 1 is an open slot and 2 an occupied one. The returned pointer leads
    // to the shared record, so a test can go on changing it.
    std::shared_ptr<FactionDefinition> addFaction(int id, int colour, int slotStatus)
    {
        auto definition = parameters.addFactionDefinition(id, id + 1, L"Player", 0, colour, colour, -1,
                                                          Ogre::Vector3::ZERO, Ogre::Vector3::ZERO);
        definition->setRace(0);
        definition->playerType = 0;
        definition->slotStatus = slotStatus;
        return definition;
    }

    GameCreationParameters parameters;
    Sent sent;
    TechnologySelectionControl* cores = nullptr;
};

// Copies the wide text character by character, which is enough for the counter's digits. A missing
// element gives a marker text, so the comparison fails with a readable value instead of a null
// access.
std::string counterText(GuiManager* gui)
{
    TextArea* counter = gui->getTextArea("TreeInfo/TreeCounter/Value");
    return counter ? std::string(counter->getSourceText().begin(), counter->getSourceText().end()) : "<missing>";
}

} // namespace

// The counter shows the allowance less the chosen cores. With an allowance of 2 and one core
// chosen it reads 1 and eight buttons stay usable; with two chosen it reads 0 and just those two
// stay usable, so that they can be switched off.
TEST_F(CoresAndColours, TheAllowanceDecidesWhichCoreButtonsStayUsable)
{
    struct Case {
        int allowance;
        int chosen;         // buttons clicked on, from the first
        const char* counter;
        int enabled;        // usable buttons afterwards
    } cases[] = {{0, 0, "0", 0}, {2, 0, "2", 8}, {2, 1, "1", 8}, {2, 2, "0", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.allowance * 10 + c.chosen);
        faction(1)->techTrees = {2, 4, 5};  // an earlier choice: every show starts from the race's trees
        showCores(c.allowance);
        EXPECT_EQ(faction(1)->techTrees, std::vector<int>{2}) << "cleared to the humans' own tree";
        for (int i = 0; i < c.chosen; ++i)
            cores->getTreeButton(i)->click();
        EXPECT_EQ(counterText(gui), c.counter);
        int enabled = 0;
        for (int i = 0; i < TechnologySelectionControl::TREE_BUTTONS; ++i)
            enabled += cores->getTreeButton(i)->isEnabled() ? 1 : 0;
        EXPECT_EQ(enabled, c.enabled);
        EXPECT_EQ(faction(1)->techTrees.size(), 1u + c.chosen);
        ScreenManager::getSingleton()->hideScreen("MainMenu/TechnologySelection");
    }
}

// With an allowance of 2, cores 0 and 5 use it up and button 1 goes grey. Clicking 5 again takes
// tree 9 out of 2, 4, 9 and gives one choice back, which is enough to make the unchosen buttons
// usable.
TEST_F(CoresAndColours, SwitchingAChosenCoreOffEnablesEveryButtonAgain)
{
    showCores(2);
    cores->getTreeButton(0)->click();  // laser, tree 4
    cores->getTreeButton(5)->click();  // nanotech, tree 9
    ASSERT_FALSE(cores->getTreeButton(1)->isEnabled());
    ASSERT_TRUE(cores->getTreeButton(5)->isEnabled()) << "a chosen core stays usable to be switched off";
    cores->getTreeButton(5)->click();
    for (int i = 0; i < TechnologySelectionControl::TREE_BUTTONS; ++i)
        EXPECT_TRUE(cores->getTreeButton(i)->isEnabled()) << i;
    EXPECT_EQ(faction(1)->techTrees, (std::vector<int>{2, 4}));
    EXPECT_EQ(counterText(gui), "1");
    // Pointing at a core describes it in its column.
    GuiElementEvent entered;
    // The source is the panel behind the core, not its button, and the event is handed to the
    // control directly, without a mouse.
    entered.source = gui->getElement("Basis/TreeList/Cybernetics/Back");
    cores->elementEntered(entered);
    EXPECT_EQ(gui->getTextArea("SpecialComp/Description")->getSourceText(), L"[techcore_cybernetics_desc]");
}

// Checks for each row of CORES that its index, button name and tree id belong together. The
// allowance of 1 permits a single choice per show, so the record ends as tree 2 plus the row's
// tree.
TEST_F(CoresAndColours, EveryCoreHasAButtonThatChoosesItsTree)
{
    for (size_t i = 0; i < TechnologySelectionControl::CORES.size(); ++i) {
        const TechnologySelectionControl::Core& core = TechnologySelectionControl::CORES[i];
        SCOPED_TRACE(core.command);
        showCores(1);
        ASSERT_NE(core.button, nullptr);
        Button* button = cores->getTreeButton(static_cast<int>(i));
        ASSERT_NE(button, nullptr);
        // The row's position has to lead to the button the row names; if the two orders drifted
        // apart, a click would choose another row's tree.
        EXPECT_EQ(button, gui->getButton(core.button));
        button->click();
        EXPECT_EQ(faction(1)->techTrees, (std::vector<int>{2, core.treeId}));
        ScreenManager::getSingleton()->hideScreen("MainMenu/TechnologySelection");
    }
}

// Receivers must know the chosen trees before they hear that the player is ready, so the log is
// compared as a whole, order included. It also shows that clicking a core sends nothing by itself:
// the definition goes out with "next".
TEST_F(CoresAndColours, NextPublishesTheDefinitionBeforeReportingReady)
{
    showCores(2);
    cores->getTreeButton(2)->click();  // plasma, tree 7
    ActionEvent next("techselection_next", -1, nullptr, std::string(), std::wstring());
    cores->handleAction(next);
    EXPECT_EQ(sent.seen, (std::vector<std::string>{"definition 1", "ready"}));
    EXPECT_EQ(faction(1)->techTrees, (std::vector<int>{2, 7}));
    EXPECT_EQ(host.profileSaves, 1);
    EXPECT_FALSE(cores->isActive());
}

// Going back to the lobby publishes the definition as "next" does, but no ready message follows,
// so the log holds one entry.
TEST_F(CoresAndColours, TheLobbyButtonReturnsAndPublishesTheChoice)
{
    showCores(1);
    cores->getTreeButton(7)->click();  // expansion, tree 11
    ActionEvent back("techselection_goto_lobby", -1, nullptr, std::string(), std::wstring());
    cores->handleAction(back);
    EXPECT_EQ(sent.seen, std::vector<std::string>{"definition 1"});
    EXPECT_TRUE(lobby->isActive());
    EXPECT_TRUE(shown("MainMenu/LobbyPanel"));
    EXPECT_FALSE(shown("MainMenu/SelectTechnology"));
}

// A colour is greyed when an occupied slot or a computer player holds it. Faction 2 keeps slot
// status 1, so its colour is grey for the player type alone.
TEST_F(CoresAndColours, TheChooserGreysOtherOccupiedAndComputerColoursButNeverTheOwn)
{
    faction(0)->slotStatus = 2;  // occupied, colour 0 (white)
    faction(1)->primary = 3;     // the one edited: red
    faction(2)->playerType = 1;  // a computer opponent with colour 2 (grey)
    // An occupied slot holding the edited faction's own colour too.
    std::shared_ptr<FactionDefinition> extra = addFaction(3, 3, 2);
    ColorChooserControl* chooser = makeChooser();
    chooser->openForFaction(1);
    // Colour 0 belongs to the occupied slot and 2 to the computer. Colour 3 is the edited
    // faction's own and shows as toggled, yet it is disabled because slot 3 holds it too. Colour 5
    // has no holder, and 1 is free because faction 1's primary moved from 1 to 3.
    struct Case {
        int colour;
        bool enabled;
        bool toggled;
    } cases[] = {{0, false, false}, {2, false, false}, {3, false, true}, {5, true, false}, {1, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        Button* button = chooser->getPrimaryButton(c.colour);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->isEnabled(), c.enabled);
        EXPECT_EQ(button->isToggled(), c.toggled);
    }
    // Opening clicked the own colours: published as a player's pick.
    EXPECT_FALSE(sent.seen.empty());
    EXPECT_EQ(sent.seen.front(), "definition 1");
    // The taken colour comes free when its slot opens again.
    extra->slotStatus = 1;
    // The record was changed directly, so the buttons are brought up to date by hand. Colour 2
    // stays grey, since its computer player is unchanged.
    chooser->refreshAvailability();
    EXPECT_TRUE(chooser->getPrimaryButton(3)->isEnabled());
    EXPECT_FALSE(chooser->getPrimaryButton(2)->isEnabled());
}

TEST_F(CoresAndColours, PicksAreWrittenPublishedAndShownOnTheEmblems)
{
    ASSERT_TRUE(Globals::getSingleton()->load("data\\VardaneGlobals.xml"));
    ColorChooserControl* chooser = makeChooser();
    chooser->openForFaction(1);
    // Opening already publishes the own colours, so the log is emptied to count just the picks
    // that follow.
    sent.seen.clear();
    chooser->getPrimaryButton(3)->click();
    chooser->getSecondaryButton(12)->click();
    EXPECT_EQ(faction(1)->primary, 3);
    EXPECT_EQ(faction(1)->secondary, 12);
    EXPECT_EQ(sent.seen, (std::vector<std::string>{"definition 1", "definition 1"}));
    ASSERT_EQ(faction(1)->emblemId, "Icon/FactionEmblem/1");
    Panel* chosen = chooser->getEmblemButton("Icon/FactionEmblem/1");
    Panel* other = chooser->getEmblemButton("Icon/FactionEmblem/3");
    ASSERT_NE(chosen, nullptr);
    ASSERT_NE(other, nullptr);
    auto tint = [](Panel* emblem) { return emblem->findByName("Lobby/EmblemBtn/Texture")->asPanel()->getColour(); };
    // The chosen emblem carries the primary colour 3, not the secondary 12, and the other is
    // white. Choosing the other moves the tint, so the old one has to go back to white.
    EXPECT_EQ(tint(chosen), getFactionColourValue(3));
    EXPECT_EQ(tint(other), Ogre::ColourValue::White);
    dynamic_cast<Button*>(other->findByName("Lobby/EmblemBtn/Button"))->click();
    EXPECT_EQ(faction(1)->emblemId, "Icon/FactionEmblem/3");
    EXPECT_EQ(tint(other), getFactionColourValue(3));
    EXPECT_EQ(tint(chosen), Ogre::ColourValue::White);
    // A parameter that is no whole number changes nothing.
    ActionEvent broken("cmd_color_chooser_sec_selected", -1, nullptr, "12x", std::wstring());
    chooser->handleAction(broken);
    EXPECT_EQ(faction(1)->secondary, 12);
    EXPECT_EQ(sent.seen.size(), 3u);
}

// Each row of the box is named after its skin id, so a stored 2 selects the row "2". The ids run
// from -1 to 3, and -1 is a real pick that has to be written as it is.
TEST_F(CoresAndColours, TheSkinBoxOffersFiveSkinsAndSelectsTheStoredOneByName)
{
    faction(1)->teamColorPatternId = 2;
    ColorChooserControl* chooser = makeChooser();
    chooser->openForFaction(1);
    ComboBox* skins = gui->getComboBox("ColorChooser/SkinSelection/Combobox");
    ASSERT_NE(skins, nullptr);
    ASSERT_NE(skins->getList()->getCurrentRow(), nullptr);
    EXPECT_EQ(skins->getList()->getCurrentRow()->getName(), "2");
    ActionEvent pick("cmd_skin_selected", -1, nullptr, "-1", std::wstring());
    chooser->handleAction(pick);
    EXPECT_EQ(faction(1)->teamColorPatternId, -1);
    for (const char* name : {"-1", "0", "1", "3"})
        EXPECT_NE(skins->getList()->findItem(name), nullptr) << name;
    // Without an engine the preview has no camera: no picture, the panel stays hidden; the scene saw the race.
    ASSERT_NE(chooser->getPreviewScene(), nullptr);
    EXPECT_EQ(chooser->getPreviewScene()->getShownRace(), 0);
    EXPECT_FALSE(shown("Lobby/ColorChooser/ShipPreview"));
    EXPECT_TRUE(shown("Lobby/ColorChooser"));
    ActionEvent close("cmd_color_chooser_close", -1, nullptr, std::string(), std::wstring());
    chooser->handleAction(close);
    EXPECT_FALSE(chooser->isActive());
    EXPECT_FALSE(shown("Lobby/ColorChooser"));
    // The preview scene does not outlive the closing, so a pointer fetched while the chooser was
    // open must not be used afterwards.
    EXPECT_EQ(chooser->getPreviewScene(), nullptr);
}

TEST_F(CoresAndColours, ColourButtonsTakeTheGlobalsColourElseTheTableValue)
{
    Globals* globals = Globals::getSingleton();
    globals->clear();  // no colour table: every button falls back to the fixed values but red
    // Only r and g are given, so the missing blue counts as 0. The entry exists for the primary
    // colours alone, so the secondary button of the same index 3 shows the fixed value. The
    // numbers are in place before the chooser is made.
    globals->setNumberForTest("primaryTeamColors", "red", "r", 0.5f);
    globals->setNumberForTest("primaryTeamColors", "red", "g", 0.25f);
    ColorChooserControl* chooser = makeChooser();
    auto colourOf = [](Button* button) {
        return button->getParent()->findByName("Lobby/ColorBtn/Color")->asPanel()->getColour();
    };
    EXPECT_EQ(colourOf(chooser->getPrimaryButton(3)), Ogre::ColourValue(0.5f, 0.25f, 0.0f, 1.0f));
    EXPECT_EQ(colourOf(chooser->getPrimaryButton(12)), getFactionColourValue(12));
    EXPECT_EQ(colourOf(chooser->getSecondaryButton(3)), getFactionColourValue(3));
    // Out-of-range stored colours click nothing: nothing toggles, nothing is rewritten or sent.
    faction(1)->primary = 14;
    faction(1)->secondary = -3;
    // The toggles are compared with their own earlier state because the point is that nothing
    // changes. The empty log matters too: opening with colours in range would have published them.
    std::vector<bool> before;
    for (int i = 0; i < ColorChooserControl::COLOUR_COUNT; ++i)
        before.push_back(chooser->getPrimaryButton(i)->isToggled());
    chooser->openForFaction(1);
    for (int i = 0; i < ColorChooserControl::COLOUR_COUNT; ++i)
        EXPECT_EQ(chooser->getPrimaryButton(i)->isToggled(), before[i]) << i;
    EXPECT_EQ(faction(1)->primary, 14);
    EXPECT_EQ(faction(1)->secondary, -3);
    EXPECT_TRUE(sent.seen.empty());
}

TEST_F(CoresAndColours, TheLobbyOpensTheChooserForTheSlotAndKeepsItsGreysCurrent)
{
    // The chooser has to exist before the lobby can open it. It is then hidden, so that the
    // isActive check below depends on the lobby's command.
    ColorChooserControl* chooser = makeChooser();
    ScreenManager::getSingleton()->hideScreen("ColorChooser");
    ScreenManager::getSingleton()->showScreen("Lobby");
    faction(1)->primary = 5;
    lobbyCommand("faction_color_chooser", std::string(), 1);
    ASSERT_TRUE(chooser->isActive());
    EXPECT_EQ(chooser->getFactionId(), 1);
    EXPECT_TRUE(chooser->getPrimaryButton(5)->isToggled());
    EXPECT_TRUE(chooser->getPrimaryButton(2)->isEnabled());
    // Another slot turns into a computer opponent while the chooser is open: its colour greys at once.
    faction(2)->playerType = 2;
    // The handler is called as if the slot message had just arrived. Colour 2 must turn grey
    // without the chooser being opened again, and player type 2 counts as a computer just as type
    // 1 does.
    TechSelectionMessage changed(3, 2);
    lobby->onLobbyPlayerSlot(changed);
    EXPECT_FALSE(chooser->getPrimaryButton(2)->isEnabled());
}
