// The lobby's game and galaxy settings tabs on the shipped GUI files: what the controls show of the
// parameters, what their commands write back and publish, and which controls a host and a guest may use.
#include <fstream>
#include <sstream>

#include "MenuFixture.h"

#include "core/Localization.h"
#include "core/ResourceMananger.h"
#include "core/ResourceTable.h"

#include "core/MessageReceiver.h"
#include "frontend/LobbyControl.h"
#include "frontend/MainMenuControl.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/TechSelectionMessage.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/ComboBox.h"
#include "gui/GuiManager.h"
#include "gui/List.h"
#include "gui/ListRow.h"
#include "gui/ScreenManager.h"
#include "gui/Slider.h"
#include "gui/TextArea.h"
#include "gui/Tooltip.h"

namespace {

// What the lobby announces: (channel, value) of each message.
struct Announcements : MessageReceiver {
    // Stores -99 for a message of any other type, a value no expectation here uses, so a wrong
    // message type shows up in the comparison.
    bool handleMessage(GameMessage& message) override
    {
        auto* changed = dynamic_cast<TechSelectionMessage*>(&message);
        seen.push_back({message.channel, changed ? changed->value : -99});
        return false;
    }
    std::vector<std::pair<int, int>> seen;
};

// Index i here and in kSliderCommands means the same setting; kCombos and kComboCommands are
// paired in the same way. The tests use the bare indices, such as 5 for arms and 6 for
// eccentricity, so the order must not change in one array alone.
const char* const kSliders[] = {"GameSettings/StrategicTurnLength/Slider", "GameSettings/CombatTurnLength/Slider",
                                "GameSettings/AdditionalTechtrees/Slider", "GameSettings/StartingTechlevel/Slider",
                                "GalaxyType/Size/Slider", "GalaxyType/Arms/Slider", "GalaxyType/Eccentricity/Slider"};
const char* const kSliderCommands[] = {
    "cmd_select_gamesetting_strategic_turn_length", "cmd_select_gamesetting_combat_turn_length",
    "cmd_select_gamesetting_additional_techtrees_count", "cmd_select_gamesetting_starting_techtree_level",
    "cmd_select_galaxy_size", "cmd_select_galaxy_arms", "cmd_select_galaxy_eccentricity"};
const char* const kCombos[] = {"GameSettings/InitialTreasury/ComboBox", "GalaxySettings/Wormholes/ComboBox",
                               "GalaxySettings/MineralResources/ComboBox",
                               "GalaxySettings/PlanetaryCharacteristics/ComboBox",
                               "GalaxySettings/RandomEncounters/ComboBox"};
const char* const kComboCommands[] = {"cmd_select_gamesetting_initial_treasury", "galaxysettings_wormholes",
                                      "galaxysettings_mineral_resources", "galaxysettings_planetary_characteristics",
                                      "galaxysettings_random_encounters"};
// The position is also the value of winningCondition: condition 1 belongs to the homeworld
// defender box and its command.
const char* const kWinning[] = {"GameSettings/TotalAnnihilation/Checkbox", "GameSettings/HomeworldDefender/Checkbox",
                                "GameSettings/GalacticConqueror/Checkbox"};
const char* const kWinningCommands[] = {"cmd_gamesetting_total_annihilation", "cmd_gamesetting_homeworld_defender",
                                        "cmd_gamesetting_galactic_conqueror"};

// The cases fill this by position, so the order of the fields is part of each row. A new field in
// the middle would shift the numbers behind it without an error wherever the types still fit.
struct Values {
    int strategic, combat, trees, level, treasury, winning;
    bool coop;
    int type, size, arms;
    float eccentricity;
    int wormholes, minerals, planets, encounters;
};

void fill(GameCreationParameters& p, const Values& v)
{
    // The strategic turn length is kept in tacticalTurnLength; both turn lengths are in seconds,
    // so 300 shows as 5 minutes.
    p.gameSettings.tacticalTurnLength = v.strategic;
    p.gameSettings.combatTurnLength = v.combat;
    p.gameSettings.additionalTechtreeCount = v.trees;
    p.gameSettings.startingTechlevel = v.level;
    p.gameSettings.initialTreasury = v.treasury;
    p.gameSettings.winningCondition = v.winning;
    p.gameSettings.coop = v.coop;
    p.galaxyCreationParameters.type = v.type;
    p.galaxyCreationParameters.size = v.size;
    p.galaxyCreationParameters.arms = v.arms;
    p.galaxyCreationParameters.eccentricity = v.eccentricity;
    p.galaxyCreationParameters.wormholes = v.wormholes;
    p.galaxyCreationParameters.mineralWealth = v.minerals;
    p.galaxyCreationParameters.planetCharacteristics = v.planets;
    p.galaxyCreationParameters.randomEncounters = v.encounters;
}

class LobbySettings : public MenuFixture {
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        if (HasFailure())
            return;
        parameters.clearFactionDefinitions();
        lobby->setParameters(&parameters);
        lobby->getLobbyDataSender().addReceiver(&announced, false);
    }
    void TearDown() override
    {
        // Detaches the log and the parameters, both members of this fixture, from the lobby before
        // the base class tears down. The check covers a base SetUp that failed before there was a
        // lobby.
        if (lobby) {
            lobby->getLobbyDataSender().removeReceiver(&announced);
            lobby->setParameters(nullptr);
        }
        MenuFixture::TearDown();
    }
    Slider* slider(const std::string& name) const { return gui->getSlider(name); }
    CheckBox* check(const std::string& name) const { return dynamic_cast<CheckBox*>(gui->getElement(name)); }
    ComboBox* combo(const std::string& name) const { return gui->getComboBox(name); }
    // Gives -99 when the box or its list is missing and -1 when no row is selected, so a broken
    // GUI file can be told from an empty selection.
    int selectedValue(const std::string& name) const
    {
        ComboBox* box = combo(name);
        if (!box || !box->getList())
            return -99;
        auto* row = dynamic_cast<ListRow*>(box->getList()->getCurrentRow());
        return row ? row->mValue : -1;
    }
    void refresh()
    {
        lobby->refreshGalaxySettings();
        lobby->refreshGameSettings();
    }
    // Which of the tabs' controls a player can use, in the order of kSliders, kCombos, co-op, kWinning, type.
    std::vector<bool> usable() const
    {
        // The result has 17 places: sliders 0 to 6, combo boxes 7 to 11, co-op 12, winning
        // conditions 13 to 15 and the type button 16. WhoMayUseTheControls relies on these
        // positions.
        std::vector<bool> result;
        for (const char* name : kSliders)
            result.push_back(slider(name) && !slider(name)->locked);
        // A combo box counts as usable only if its open button is enabled as well, because the box
        // and the button carry separate states. The check boxes below are treated the same way.
        for (const char* name : kCombos)
            result.push_back(combo(name) && combo(name)->isEnabled() && combo(name)->getOpenButton()->isEnabled());
        result.push_back(check("GameSettings/Coop/Checkbox")->isEnabled());
        for (const char* name : kWinning)
            result.push_back(check(name)->isEnabled() && check(name)->getBox()->isEnabled());
        result.push_back(gui->getButton("GalaxySettings/GalaxyType/SelectBtn")->isEnabled());
        return result;
    }

    GameCreationParameters parameters;
    Announcements announced;
};

// A round trip: the parameters go into the controls, and the commands read the controls back into
// a second record. An error in either direction, such as a wrong offset or factor, makes the two
// records differ.
TEST_F(LobbySettings, EveryControlGivesBackTheParametersItShows)
{
    const Values cases[] = {
        {300, 120, 2, 3, 2, 1, true, 2, 3, 4, 0.5f, 3, 4, 0, 2},
        {60, 600, 0, 0, 0, 0, false, 2, 0, 2, 0.0f, 0, 0, 2, 0},
        {600, 60, 3, 5, 1, 2, true, 2, 4, 6, 0.9f, 1, 2, 1, 1},
    };
    for (const Values& c : cases) {
        fill(parameters, c);
        refresh();
        // Written back into an empty record, command by command as the elements fire them.
        GameCreationParameters copy;
        // The start values occur in none of the cases and co-op is inverted, so a command that
        // writes nothing cannot pass unnoticed. Only the type is already 2, as in the cases,
        // because no command here sets it.
        fill(copy, {0, 0, -1, -1, -1, -1, !c.coop, 2, -1, -1, -1.0f, -1, -1, -1, -1});
        // Changing the record without a refresh leaves the controls at the values of the first
        // one, which is what the commands are meant to read.
        lobby->setParameters(&copy);
        for (const char* command : kSliderCommands)
            lobbyCommand(command);
        for (const char* command : kComboCommands)
            lobbyCommand(command);
        lobbyCommand(kWinningCommands[c.winning]);
        lobbyCommand("cmd_gamesetting_coop");
        // The copy lives only for this round of the loop, so the lobby has to be pointed back to
        // the fixture's record before the copy is destroyed.
        lobby->setParameters(&parameters);
        const GameSettings& g = copy.gameSettings;
        const GalaxyCreationParameters& x = copy.galaxyCreationParameters;
        EXPECT_EQ(std::vector<int>({g.tacticalTurnLength, g.combatTurnLength, g.additionalTechtreeCount,
                                    g.startingTechlevel, g.initialTreasury, g.winningCondition, g.coop ? 1 : 0}),
                  std::vector<int>({c.strategic, c.combat, c.trees, c.level, c.treasury, c.winning, c.coop ? 1 : 0}))
            << c.strategic;
        EXPECT_EQ(std::vector<int>({x.size, x.arms, x.wormholes, x.mineralWealth, x.planetCharacteristics,
                                    x.randomEncounters}),
                  std::vector<int>({c.size, c.arms, c.wormholes, c.minerals, c.planets, c.encounters}))
            << c.strategic;
        // Eccentricity passes through a slider step as a float, 0.9 to 9 and back, so it is
        // compared with a tolerance.
        EXPECT_NEAR(x.eccentricity, c.eccentricity, 1e-4f) << c.strategic;
    }
}

TEST_F(LobbySettings, TheControlsShowStepsAndTexts)
{
    fill(parameters, {300, 120, 2, 3, 2, 1, false, 2, 3, 4, 0.5f, 3, 4, 0, 2});
    refresh();
    // The turn sliders start at one minute: 300 seconds are 5 minutes, which is position 4.
    EXPECT_EQ(slider(kSliders[0])->getValue(), 4.0f);
    EXPECT_EQ(text("GameSettings/StrategicTurnLength/Value"), L"5 [abbreviation_minute]");
    EXPECT_EQ(text("GameSettings/CombatTurnLength/Value"), L"2 [abbreviation_minute]");
    // Arms start at 2, so 4 arms are position 2, while the text shows the real number.
    EXPECT_EQ(slider(kSliders[5])->getValue(), 2.0f);
    EXPECT_EQ(text("GalaxyType/Arms/Value"), L"4");
    // Eccentricity is shown in tenths, so 0.5 is position 5 and the text "5".
    EXPECT_EQ(slider(kSliders[6])->getValue(), 5.0f);
    EXPECT_EQ(text("GalaxyType/Eccentricity/Value"), L"5");
    EXPECT_FALSE(slider(kSliders[6])->locked);
    EXPECT_EQ(text("GalaxyType/Size/Value"), L"[large]");
    EXPECT_EQ(text("GalaxySettings/GalaxyType/Headline"), L"[galaxy_type] - [disc]");
    EXPECT_TRUE(check(kWinning[1])->isChecked());
    EXPECT_FALSE(check(kWinning[0])->isChecked());
    EXPECT_EQ(selectedValue(kCombos[2]), 4);
    for (const char* name : kWinning)
        EXPECT_NE(check(name)->getBox()->getTooltip(), nullptr) << name;

    // A spiral or a star cluster has no eccentricity to set.
    for (int type : {1, 0}) {
        parameters.galaxyCreationParameters.type = type;
        refresh();
        EXPECT_EQ(text("GalaxyType/Eccentricity/Value"), L"--") << type;
        EXPECT_TRUE(slider(kSliders[6])->locked) << type;
        // Locking also puts the slider at 0, although the record still holds 0.5.
        EXPECT_EQ(slider(kSliders[6])->getValue(), 0.0f) << type;
    }
    EXPECT_EQ(text("GalaxySettings/GalaxyType/Headline"), L"[galaxy_type] - [starcluster]");
}

// Numeric settings are clamped to the slider's ends: 60000 seconds would be position 999 and
// becomes 9, -600 seconds becomes 0, and 40 extra trees become 3. Names and selections cannot be
// clamped, so they show "unknown" or keep what they had.
TEST_F(LobbySettings, ValuesFromOutsideStayInsideTheControls)
{
    fill(parameters, {60000, -600, 40, -3, 7, 9, false, 5, 9, 100, 42.0f, -1, 17, 3, 99});
    refresh();
    EXPECT_EQ(slider(kSliders[0])->getValue(), 9.0f);
    EXPECT_EQ(slider(kSliders[1])->getValue(), 0.0f);
    EXPECT_EQ(slider(kSliders[2])->getValue(), 3.0f);
    EXPECT_EQ(text("GalaxyType/Size/Value"), L"[unknown]");
    // No item of that name: the selections made at init stay.
    EXPECT_EQ(selectedValue(kCombos[0]), 1);
    EXPECT_EQ(selectedValue(kCombos[4]), 1);
    // An unknown galaxy type leaves the type button and its headline as they were.
    EXPECT_EQ(text("GalaxySettings/GalaxyType/Headline"), L"[galaxy_type] - [spiral]");
}

// The three conditions act like a radio group built from check boxes: exactly one is meant to
// hold, so clicking the current one must neither clear it nor publish anything.
TEST_F(LobbySettings, ClickingTheCheckedWinningConditionChangesNothing)
{
    fill(parameters, {300, 120, 2, 3, 2, 1, false, 1, 3, 4, 0.0f, 3, 4, 0, 2});
    refresh();
    // The box's own click unchecks it before its command fires.
    check(kWinning[1])->setChecked(false);
    lobbyCommand(kWinningCommands[1]);
    EXPECT_TRUE(announced.seen.empty());
    EXPECT_EQ(parameters.gameSettings.winningCondition, 1);

    check(kWinning[2])->setChecked(true);
    lobbyCommand(kWinningCommands[2]);
    EXPECT_EQ(parameters.gameSettings.winningCondition, 2);
    EXPECT_FALSE(check(kWinning[0])->isChecked());
    EXPECT_FALSE(check(kWinning[1])->isChecked());
    // Value -1 on channel 0 announces the parameters as a whole. Choosing another condition sends
    // it once, and the first click above has added nothing.
    EXPECT_EQ(announced.seen, (std::vector<std::pair<int, int>>{{0, -1}}));
}

TEST_F(LobbySettings, CoopPublishesTheParametersThenFactionZero)
{
    check("GameSettings/Coop/Checkbox")->setChecked(true);
    lobbyCommand("cmd_gamesetting_coop");
    EXPECT_TRUE(parameters.gameSettings.coop);
    // Two messages are expected in this order: the parameters on channel 0, then faction 0 on
    // channel 1. The other settings tested here send just the first.
    EXPECT_EQ(announced.seen, (std::vector<std::pair<int, int>>{{0, -1}, {1, 0}}));
}

// Dragging a slider changes only the label; the record is written and published by the slider's
// command. That keeps a drag from sending a message for each step on the way.
TEST_F(LobbySettings, AMovedSliderOnlyRewritesItsText)
{
    fill(parameters, {300, 120, 2, 3, 2, 1, false, 1, 3, 4, 0.0f, 3, 4, 0, 2});
    refresh();
    struct Case {
        int slider;
        float value;
        const char* element;
        const wchar_t* shown;
    };
    const Case cases[] = {
        {0, 7.0f, "GameSettings/StrategicTurnLength/Value", L"8 [abbreviation_minute]"},
        {2, 1.0f, "GameSettings/AdditionalTechtrees/Value", L"1"},
        {4, 0.0f, "GalaxyType/Size/Value", L"[tiny]"},
        {5, 3.0f, "GalaxyType/Arms/Value", L"5"},
    };
    for (const Case& c : cases) {
        // The new position is set and sliderMoved is called by hand, as there is no mouse.
        // Position 7 of the turn length is 8 minutes, and position 3 of the arms is 5 arms.
        slider(kSliders[c.slider])->setValue(c.value);
        lobby->sliderMoved(slider(kSliders[c.slider]));
        EXPECT_EQ(text(c.element), c.shown) << c.element;
    }
    EXPECT_TRUE(announced.seen.empty());
    EXPECT_EQ(parameters.gameSettings.tacticalTurnLength, 300);
    EXPECT_EQ(parameters.galaxyCreationParameters.arms, 4);
    // The command takes the slider's present position, 7, so the record gets 8 times 60, which is
    // 480 seconds, and one message goes out.
    lobbyCommand(kSliderCommands[0]);
    EXPECT_EQ(parameters.gameSettings.tacticalTurnLength, 480);
    EXPECT_EQ(announced.seen.size(), 1u);
}

// The button goes back and forth between 1, spiral, and 2, disc. A star cluster, type 0, is not
// part of this cycle and stays as it is when the button is pressed.
TEST_F(LobbySettings, TheTypeButtonAlternatesSpiralAndDiscOnly)
{
    fill(parameters, {300, 120, 2, 3, 2, 1, false, 1, 3, 4, 0.0f, 3, 4, 0, 2});
    refresh();
    const int expected[] = {2, 1, 2};
    for (int type : expected) {
        lobbyCommand("cmd_select_galaxy_type");
        EXPECT_EQ(parameters.galaxyCreationParameters.type, type);
        // The two sliders exclude each other: a disc locks the arms and frees the eccentricity, a
        // spiral the other way round.
        EXPECT_EQ(slider(kSliders[5])->locked, type == 2) << type;
        EXPECT_EQ(text("GalaxySettings/GalaxyType/Headline"),
                  type == 2 ? L"[galaxy_type] - [disc]" : L"[galaxy_type] - [spiral]");
    }
    EXPECT_EQ(text("GalaxyType/Arms/Value"), L"--");
    EXPECT_FALSE(slider(kSliders[6])->locked);

    parameters.galaxyCreationParameters.type = 0;
    refresh();
    // The clicks above have published as well, so the log is emptied to count the one for the star
    // cluster alone.
    announced.seen.clear();
    lobbyCommand("cmd_select_galaxy_type");
    EXPECT_EQ(parameters.galaxyCreationParameters.type, 0);
    EXPECT_EQ(announced.seen.size(), 1u) << "the unchanged parameters are published";
}

TEST_F(LobbySettings, WhoMayUseTheControls)
{
    fill(parameters, {300, 120, 2, 3, 2, 1, false, 2, 3, 4, 0.5f, 3, 4, 0, 2});
    // A disc is used here because its eccentricity slider is usable; with a spiral the refresh
    // would lock position 6 and blur the result for the loaded game.
    const std::vector<bool> all(17, true), none(17, false);
    // The host's activation unlocks after the refresh; a guest's locks after it.
    lobby->host = true;
    menu->openLobby("Lobby");
    EXPECT_EQ(usable(), all);
    // The lobby is hidden each time so that the next openLobby activates it anew, with the changed
    // host flag.
    ScreenManager::getSingleton()->hideScreen("Lobby");
    lobby->host = false;
    menu->openLobby("Lobby");
    EXPECT_EQ(usable(), none);
    ScreenManager::getSingleton()->hideScreen("Lobby");

    // A loaded savegame locks first and refreshes after: a disc's eccentricity and the co-op box stay usable.
    lobby->host = true;
    menu->openLobby("Lobby");
    lobby->updateLoadGameButton();
    std::vector<bool> loaded = none;
    // Position 6 is the eccentricity slider and 12 the co-op box. The refresh enables both after
    // the lock, so the order of the two steps decides the result; with the lock last, the whole
    // vector would be false.
    loaded[6] = true;
    loaded[12] = true;
    EXPECT_EQ(usable(), loaded);
    // In a single-player lobby the refresh disables the co-op box.
    lobby->singlePlayer = true;
    lobby->refreshGameSettings();
    EXPECT_FALSE(check("GameSettings/Coop/Checkbox")->isEnabled());
}

// Starts with the galaxy tab and then goes back, so each pane is seen both shown and hidden
// whichever one was open at first.
TEST_F(LobbySettings, TheTabButtonsSwitchThePanes)
{
    const std::string game = "Lobby/OptionsPanel/GameSettings/SubPanel/ScrollPane";
    const std::string galaxy = "Lobby/OptionsPanel/GalaxySettings/SubPanel/ScrollPane";
    lobbyCommand("cmd_lobby_show_galaxysettings");
    EXPECT_FALSE(element(game)->isVisible());
    EXPECT_TRUE(element(galaxy)->isVisible());
    lobbyCommand("cmd_lobby_show_gamesettings");
    EXPECT_TRUE(element(game)->isVisible());
    EXPECT_FALSE(element(galaxy)->isVisible());
}

// Every key the settings tabs show: the GUI file's labels and texts and the keys the code writes.
TEST(LobbySettingsTexts, EveryKeyShownHasBothLanguages)
{
    // These keys are listed by hand because the code builds the texts from them; a new key written
    // by the code has to be added here to be checked. Keys in the GUI file are collected below.
    std::vector<std::string> keys = {"abbreviation_minute", "galaxy_type", "spiral", "disc", "starcluster",
                                     "total_annihilation_desc", "homeworld_defender_desc", "galactic_conqueror_desc",
                                     "initial_treasury_poor", "initial_treasury_normal", "initial_treasury_wealthy",
                                     "no", "few", "normal", "many", "poor", "low", "medium_minerals", "rich", "paradise",
                                     "tiny", "small", "medium", "large", "giant", "unknown"};
    std::ifstream in(std::string(VR_CONTENT_DIR) + "/gui/overlays/Lobby.xml");
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    for (const char* tag : {"<label>[", "<text>["}) {
        const size_t length = std::string(tag).size();
        // Takes what stands between the opening and the closing bracket: for a label holding the
        // key "no" the tag's length is skipped and two characters are kept. Searching on from open
        // + 1 finds the next tag and not the same one again.
        for (size_t open = all.find(tag); open != std::string::npos; open = all.find(tag, open + 1))
            keys.push_back(all.substr(open + length, all.find(']', open) - open - length));
    }
    const std::filesystem::path previous = std::filesystem::current_path();
    // The translation file is named by a relative path, so the working directory moves to the
    // content folder and is put back at the end.
    std::filesystem::current_path(VR_CONTENT_DIR);
    for (const char* language : {"en_US", "de_DE"}) {
        loadTranslations("loc\\translations.xml", language);
        ResourceTable<std::wstring>* table = ResourceMananger::getSingleton()->getTable<std::wstring>("Localization");
        ASSERT_NE(table, nullptr);
        for (const std::string& key : keys)
            EXPECT_NE(table->get(key), nullptr) << language << ": " << key;
        // Releases the table before the next language is loaded, so that an English entry cannot
        // stand in for a missing German one.
        ResourceMananger::getSingleton()->releaseCategory("Localization", true);
    }
    ResourceMananger::destroySingleton();
    std::filesystem::current_path(previous);
}

} // namespace
