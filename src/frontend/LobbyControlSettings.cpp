// The lobby's game and galaxy settings tabs: each control shows one field of the lobby's parameters, and the
// host's change writes it back and publishes the record at once.
#include "frontend/LobbyControl.h"

#include <cmath>
#include <memory>

#include "core/Logging.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/TechSelectionMessage.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/ComboBox.h"
#include "gui/GuiManager.h"
#include "gui/List.h"
#include "gui/ListRow.h"
#include "gui/Slider.h"
#include "gui/TextArea.h"
#include "gui/Tooltip.h"

namespace {

// Caption tint for locked buttons; lockButton switches between this and white.
const Ogre::ColourValue kGrey(0.38f, 0.38f, 0.38f, 1.0f);
// These values are what galaxy.type and galaxyTypeSelection hold, so renumbering them would change
// the meaning of parameters already set. The header's starting value of 1 for galaxyTypeSelection
// is kSpiral.
const int kStarcluster = 0;
const int kSpiral = 1;
const int kDisc = 2;

const char* const kStrategicSlider = "GameSettings/StrategicTurnLength/Slider";
const char* const kCombatSlider = "GameSettings/CombatTurnLength/Slider";
const char* const kTreesSlider = "GameSettings/AdditionalTechtrees/Slider";
const char* const kLevelSlider = "GameSettings/StartingTechlevel/Slider";
const char* const kTreasuryBox = "GameSettings/InitialTreasury/ComboBox";
const char* const kCoopBox = "GameSettings/Coop/Checkbox";
// The position in this array is the stored value: box 1 is checked when settings.winningCondition
// is 1, and clicking it writes 1 back. The tooltip table and the command table in handleSetting
// follow the same order.
const char* const kWinningBoxes[] = {"GameSettings/TotalAnnihilation/Checkbox", "GameSettings/HomeworldDefender/Checkbox",
                                     "GameSettings/GalacticConqueror/Checkbox"};
const char* const kTypeButton = "GalaxySettings/GalaxyType/SelectBtn";
const char* const kTypeHeadline = "GalaxySettings/GalaxyType/Headline";
const char* const kSizeSlider = "GalaxyType/Size/Slider";
const char* const kArmsSlider = "GalaxyType/Arms/Slider";
const char* const kEccentricitySlider = "GalaxyType/Eccentricity/Slider";
// The order is shared with the set-up table in initGalaxySettings, values[] in
// refreshGalaxySettings, and comboNames and fields in handleSetting. Reordering one alone would
// tie a box to another box's parameter.
const char* const kGalaxyBoxes[] = {"GalaxySettings/Wormholes/ComboBox", "GalaxySettings/MineralResources/ComboBox",
                                    "GalaxySettings/PlanetaryCharacteristics/ComboBox",
                                    "GalaxySettings/RandomEncounters/ComboBox"};

// The value is used twice when a row is added: as decimal text it is the item's id, which
// selectItem is given, and as a number it goes along with the row. Both must stay the same number,
// since refreshing selects by the text while a click stores the row's number.
struct ComboItem {
    const char* key;
    int value;
};
struct ComboSetup {
    const char* box;
    std::vector<ComboItem> items;
    // Id of the preselected row, so it has to be the decimal text of one of the items' values.
    const char* selected;
};

const char* sizeName(int size)
{
    // The index is checked because the size is read from the parameters as well as from the
    // slider. Callers add the brackets themselves: 2 becomes "[medium]", and 5 or -1 becomes
    // "[unknown]".
    static const char* const names[] = {"tiny", "small", "medium", "large", "giant"};
    return size >= 0 && size < 5 ? names[size] : "unknown";
}

std::string minutesText(int minutes) { return std::to_string(minutes) + " [abbreviation_minute]"; }

} // namespace

// ---- set-up ----

void LobbyControl::initGameSettings()
{
    // Filling the box leaves the parameters alone. The preselected "1" stands until
    // refreshGameSettings selects the row for the stored treasury.
    const ComboSetup treasury{kTreasuryBox,
                              {{"[initial_treasury_poor]", 0}, {"[initial_treasury_normal]", 1}, {"[initial_treasury_wealthy]", 2}},
                              "1"};
    if (ComboBox* box = mGuiManager->getComboBox(treasury.box)) {
        // Emptied first so that running the set-up again does not list each row twice.
        box->clear();
        for (const ComboItem& item : treasury.items)
            box->addItem(std::to_string(item.value), item.key, item.value, nullptr);
        box->selectItem(treasury.selected);
    }
    static const char* const tips[][2] = {{"[total_annihilation]", "[total_annihilation_desc]"},
                                          {"[homeworld_defender]", "[homeworld_defender_desc]"},
                                          {"[galactic_conqueror]", "[galactic_conqueror_desc]"}};
    for (int i = 0; i < 3; ++i)
        if (Panel* box = mGuiManager->getElement(kWinningBoxes[i])) {
            // Widening character by character is enough here because the keys are plain ASCII;
            // text with multi-byte UTF-8 characters would come out garbled this way.
            const std::string headline = tips[i][0], text = tips[i][1];
            box->setTooltip(std::make_unique<Tooltip>(std::wstring(text.begin(), text.end()),
                                                      std::wstring(headline.begin(), headline.end())));
        }
}

void LobbyControl::initGalaxySettings()
{
    // The numbers belong to their own box, not to the word: "[few]" is 1 for wormholes, where
    // "[no]" takes 0, but 0 for planetary characteristics and random encounters.
    const ComboSetup boxes[] = {
        {kGalaxyBoxes[0], {{"[no]", 0}, {"[few]", 1}, {"[normal]", 2}, {"[many]", 3}}, "2"},
        {kGalaxyBoxes[1], {{"[poor]", 0}, {"[low]", 1}, {"[medium_minerals]", 2}, {"[rich]", 3}, {"[paradise]", 4}}, "2"},
        {kGalaxyBoxes[2], {{"[few]", 0}, {"[normal]", 1}, {"[many]", 2}}, "1"},
        {kGalaxyBoxes[3], {{"[few]", 0}, {"[normal]", 1}, {"[many]", 2}}, "1"},
    };
    for (const ComboSetup& setup : boxes) {
        // A box missing from the layout is passed over, and the ones after it are still filled.
        ComboBox* box = mGuiManager->getComboBox(setup.box);
        if (!box)
            continue;
        box->clear();
        for (const ComboItem& item : setup.items)
            box->addItem(std::to_string(item.value), item.key, item.value, nullptr);
        box->selectItem(setup.selected);
    }
}

// ---- showing the parameters ----

void LobbyControl::setValueText(const std::string& name, const std::string& utf8)
{
    // The cast yields null both for an unknown name and for an element that is not a text area, so
    // in either case nothing is written.
    if (auto* text = dynamic_cast<TextArea*>(mGuiManager->getElement(name)))
        text->setTextUtf8(utf8);
}

void LobbyControl::setSliderStep(const std::string& name, int step)
{
    Slider* slider = mGuiManager->getSlider(name);
    if (!slider)
        return;
    // Positions from the server or another player are kept inside the slider's own range.
    if (slider->getSteps() > 0)
        step = std::max(0, std::min(step, slider->getSteps()));
    // With getSteps() at 4, a request for 9 ends at 4 and one for -1 at 0. A slider reporting no
    // steps takes the number as given.
    slider->setValue(static_cast<float>(step));
}

void LobbyControl::showGalaxyType(int type)
{
    const char* texture = nullptr;
    const char* headline = nullptr;
    // An unknown type returns from the switch, which leaves the button's texture and the headline
    // as they were and keeps the null pointers from being used below.
    switch (type) {
    case kSpiral: texture = "Icon/GalaxyType/Spiral"; headline = "[galaxy_type] - [spiral]"; break;
    case kDisc: texture = "Icon/GalaxyType/Disc"; headline = "[galaxy_type] - [disc]"; break;
    case kStarcluster: texture = "Icon/GalaxyType/Cluster"; headline = "[galaxy_type] - [starcluster]"; break;
    default: return;
    }
    if (Panel* button = mGuiManager->getElement(kTypeButton))
        button->setTexture(texture);
    setValueText(kTypeHeadline, headline);
}

// Copies from the parameters to the controls only; nothing is published here. Without parameters
// or a manager it does nothing.
void LobbyControl::refreshGalaxySettings()
{
    if (!parameters || !mGuiManager)
        return;
    const GalaxyCreationParameters& galaxy = parameters->galaxyCreationParameters;
    showGalaxyType(galaxy.type);
    // Stored even for a type showGalaxyType does not know. The eccentricity controls then stay
    // untouched below, and toggleGalaxyType changes neither type nor sliders.
    galaxyTypeSelection = galaxy.type;
    setSliderStep(kSizeSlider, galaxy.size);
    setValueText("GalaxyType/Size/Value", std::string("[") + sizeName(galaxy.size) + "]");
    // The slider counts from 0 while a galaxy has at least two arms at that position: 4 arms sit
    // at step 2. sliderMoved and handleSetting add the 2 again, so the three places must change
    // together.
    setSliderStep(kArmsSlider, galaxy.arms - 2);
    setValueText("GalaxyType/Arms/Value", std::to_string(galaxy.arms));
    Slider* eccentricity = mGuiManager->getSlider(kEccentricitySlider);
    if (galaxyTypeSelection == kDisc) {
        // The parameter is a fraction and the slider counts tenths. The small addend keeps a
        // product that lands just under a whole number from being cut to the step below: 0.4 gives
        // about 4.0001 and then 4. NaN and infinity become 0, since converting them to int is
        // undefined.
        const int step = std::isfinite(galaxy.eccentricity) ? static_cast<int>(galaxy.eccentricity * 10.0f + 1e-4f) : 0;
        setSliderStep(kEccentricitySlider, step);
        if (eccentricity)
            eccentricity->locked = false;
        setValueText("GalaxyType/Eccentricity/Value", std::to_string(step));
    } else if (galaxyTypeSelection == kSpiral || galaxyTypeSelection == kStarcluster) {
        // Eccentricity can be set for a disc only, so the other two types show the slider at 0,
        // locked, with dashes for its value. The parameter itself is not changed.
        setSliderStep(kEccentricitySlider, 0);
        if (eccentricity)
            eccentricity->locked = true;
        setValueText("GalaxyType/Eccentricity/Value", "--");
    }
    // Each number is turned into text to match the item ids given in initGalaxySettings:
    // mineralWealth 3 selects item "3", which is "[rich]".
    const int values[] = {galaxy.wormholes, galaxy.mineralWealth, galaxy.planetCharacteristics, galaxy.randomEncounters};
    for (int i = 0; i < 4; ++i)
        if (ComboBox* box = mGuiManager->getComboBox(kGalaxyBoxes[i]))
            box->selectItem(std::to_string(values[i]));
    mDirty = true;
}

void LobbyControl::selectWinningCondition(int condition)
{
    // A value outside 0 to 2 leaves the boxes as they are instead of unchecking all three.
    if (condition < 0 || condition > 2)
        return;
    for (int i = 0; i < 3; ++i)
        if (auto* box = dynamic_cast<CheckBox*>(mGuiManager->getElement(kWinningBoxes[i])))
            box->setChecked(i == condition);
}

void LobbyControl::refreshGameSettings()
{
    if (!parameters || !mGuiManager)
        return;
    const GameSettings& settings = parameters->gameSettings;
    // Turn lengths are stored in seconds and shown in whole minutes, with step 0 meaning one
    // minute: 300 gives 300 / 60 - 1 = step 4 and the text "5". The division drops a remainder, so
    // 90 shows as 1 minute.
    setSliderStep(kStrategicSlider, settings.tacticalTurnLength / 60 - 1);
    setValueText("GameSettings/StrategicTurnLength/Value", minutesText(settings.tacticalTurnLength / 60));
    setSliderStep(kCombatSlider, settings.combatTurnLength / 60 - 1);
    setValueText("GameSettings/CombatTurnLength/Value", minutesText(settings.combatTurnLength / 60));
    setSliderStep(kTreesSlider, settings.additionalTechtreeCount);
    setValueText("GameSettings/AdditionalTechtrees/Value", std::to_string(settings.additionalTechtreeCount));
    setSliderStep(kLevelSlider, settings.startingTechlevel);
    setValueText("GameSettings/StartingTechlevel/Value", std::to_string(settings.startingTechlevel));
    if (ComboBox* box = mGuiManager->getComboBox(kTreasuryBox))
        box->selectItem(std::to_string(settings.initialTreasury));
    if (auto* coop = dynamic_cast<CheckBox*>(mGuiManager->getElement(kCoopBox))) {
        // In single player the box cannot be changed but still shows the stored value. Otherwise
        // these calls enable it again, so a lock from lockGameSettings that is meant to last must
        // be set after the refresh.
        lockButton(coop->getBox(), singlePlayer);
        lockButton(coop->getLabel(), singlePlayer);
        coop->setEnabled(!singlePlayer);
        coop->setChecked(settings.coop);
    }
    selectWinningCondition(settings.winningCondition);
    mDirty = true;
}

// ---- locks ----

void LobbyControl::lockButton(Button* button, bool locked)
{
    // Lets callers pass the parts of a combo box or check box without testing each one for null.
    if (!button)
        return;
    button->setEnabled(!locked);
    if (TextArea* caption = button->getCaption())
        caption->tintGlyphs(locked ? kGrey : Ogre::ColourValue::White);
}

void LobbyControl::lockControl(const std::string& name, bool locked)
{
    // A missing manager or element leaves a null pointer, on which each cast below fails, so the
    // call then does nothing.
    Panel* element = mGuiManager ? mGuiManager->getElement(name) : nullptr;
    if (auto* slider = dynamic_cast<Slider*>(element)) {
        // A slider has its own flag and gets no grey tint, unlike the buttons handled below.
        slider->locked = locked;
    } else if (auto* box = dynamic_cast<ComboBox*>(element)) {
        box->setEnabled(!locked);
        // A combo box is locked together with its two buttons, which also carries the grey caption
        // to them.
        lockButton(box->getCaptionButton(), locked);
        lockButton(box->getOpenButton(), locked);
    } else if (auto* check = dynamic_cast<CheckBox*>(element)) {
        check->setEnabled(!locked);
        lockButton(check->getBox(), locked);
        lockButton(check->getLabel(), locked);
    } else if (auto* button = dynamic_cast<Button*>(element)) {
        lockButton(button, locked);
    }
}

void LobbyControl::lockGame(bool locked)
{
    for (const char* name : {kStrategicSlider, kCombatSlider, kTreesSlider, kLevelSlider, kTreasuryBox, kCoopBox,
                             kWinningBoxes[0], kWinningBoxes[1], kWinningBoxes[2]})
        lockControl(name, locked);
}

void LobbyControl::lockGalaxy(bool locked)
{
    for (const char* name : {kTypeButton, kSizeSlider, kArmsSlider, kEccentricitySlider, kGalaxyBoxes[0],
                             kGalaxyBoxes[1], kGalaxyBoxes[2], kGalaxyBoxes[3]})
        lockControl(name, locked);
}

// ---- changes ----

void LobbyControl::toggleGalaxyType()
{
    // Changes the controls and galaxyTypeSelection but not the parameters; handleSetting copies
    // the new type over afterwards. With a star cluster neither branch applies.
    Slider* arms = mGuiManager->getSlider(kArmsSlider);
    Slider* eccentricity = mGuiManager->getSlider(kEccentricitySlider);
    if (galaxyTypeSelection == kSpiral) {
        galaxyTypeSelection = kDisc;
        showGalaxyType(kDisc);
        // Only the lock and the text change. The slider keeps its position, so going back to a
        // spiral brings the old count back: position 2 reads "4" again.
        if (arms)
            arms->locked = true;
        setValueText("GalaxyType/Arms/Value", "--");
        if (eccentricity) {
            eccentricity->locked = false;
            // The slider's position is shown directly, in tenths, just as refreshGalaxySettings
            // shows it.
            setValueText("GalaxyType/Eccentricity/Value", std::to_string(static_cast<int>(eccentricity->getValue())));
        }
    } else if (galaxyTypeSelection == kDisc) {
        galaxyTypeSelection = kSpiral;
        showGalaxyType(kSpiral);
        if (arms) {
            arms->locked = false;
            setValueText("GalaxyType/Arms/Value", std::to_string(static_cast<int>(arms->getValue()) + 2));
        }
    }
    mDirty = true;
}

// Reached through SliderPart. It recognises the slider by its action command, so these strings
// must match the slider table in handleSetting, which does the writing to the parameters. Each
// text uses the same conversion as the refresh methods: step 4 of a turn length reads "5".
void LobbyControl::sliderMoved(Slider* slider)
{
    if (!slider)
        return;
    const int step = static_cast<int>(slider->getValue());
    const std::string& command = slider->mActionCommand;
    if (command == "cmd_select_gamesetting_strategic_turn_length")
        setValueText("GameSettings/StrategicTurnLength/Value", minutesText(step + 1));
    else if (command == "cmd_select_gamesetting_combat_turn_length")
        setValueText("GameSettings/CombatTurnLength/Value", minutesText(step + 1));
    else if (command == "cmd_select_gamesetting_additional_techtrees_count")
        setValueText("GameSettings/AdditionalTechtrees/Value", std::to_string(step));
    else if (command == "cmd_select_gamesetting_starting_techtree_level")
        setValueText("GameSettings/StartingTechlevel/Value", std::to_string(step));
    else if (command == "cmd_select_galaxy_size")
        setValueText("GalaxyType/Size/Value", std::string("[") + sizeName(step) + "]");
    else if (command == "cmd_select_galaxy_arms")
        setValueText("GalaxyType/Arms/Value", std::to_string(step + 2));
    else if (command == "cmd_select_galaxy_eccentricity")
        setValueText("GalaxyType/Eccentricity/Value", std::to_string(step));
    else
        return;
    mDirty = true;
}

void LobbyControl::publishParameters()
{
    // The message is built from two constants and holds none of the settings, so a new value has
    // to be in the parameters before this is called.
    TechSelectionMessage changed(0, -1);
    lobbyData.broadcast(changed, 0);
}

// The two panes exclude each other: showing one hides the other.
void LobbyControl::showSettingsTab(bool game)
{
    if (Panel* pane = mGuiManager->getElement("Lobby/OptionsPanel/GameSettings/SubPanel/ScrollPane"))
        pane->setVisible(game, false);
    if (Panel* pane = mGuiManager->getElement("Lobby/OptionsPanel/GalaxySettings/SubPanel/ScrollPane"))
        pane->setVisible(!game, false);
    mDirty = true;
}

// True when the command is one of the settings tabs' own.
bool LobbyControl::handleSetting(ActionEvent& event)
{
    const std::string& command = event.mCommand;
    // Switching tabs comes before the test for parameters because it needs none, and it publishes
    // nothing.
    if (command == "cmd_lobby_show_gamesettings" || command == "cmd_lobby_show_galaxysettings") {
        showSettingsTab(command == "cmd_lobby_show_gamesettings");
        return true;
    }
    struct SliderRow {
        const char* command;
        const char* slider;
    };
    // A row's position is the case number in the switch below, so a new slider needs its row and
    // its case at the same index, and the loop bound of 7 raised.
    static const SliderRow sliders[] = {
        {"cmd_select_gamesetting_strategic_turn_length", kStrategicSlider},
        {"cmd_select_gamesetting_combat_turn_length", kCombatSlider},
        {"cmd_select_gamesetting_additional_techtrees_count", kTreesSlider},
        {"cmd_select_gamesetting_starting_techtree_level", kLevelSlider},
        {"cmd_select_galaxy_size", kSizeSlider},
        {"cmd_select_galaxy_arms", kArmsSlider},
        {"cmd_select_galaxy_eccentricity", kEccentricitySlider},
    };
    // Runs parallel to comboNames and to the fields array further down:
    // "galaxysettings_mineral_resources" at index 2 leads to kGalaxyBoxes[1] and
    // galaxy.mineralWealth.
    static const char* const combos[] = {"cmd_select_gamesetting_initial_treasury", "galaxysettings_wormholes",
                                         "galaxysettings_mineral_resources", "galaxysettings_planetary_characteristics",
                                         "galaxysettings_random_encounters"};
    static const char* const comboNames[] = {kTreasuryBox, kGalaxyBoxes[0], kGalaxyBoxes[1], kGalaxyBoxes[2],
                                             kGalaxyBoxes[3]};
    static const char* const winning[] = {"cmd_gamesetting_total_annihilation", "cmd_gamesetting_homeworld_defender",
                                          "cmd_gamesetting_galactic_conqueror"};
    int sliderIndex = -1, comboIndex = -1, winningIndex = -1;
    for (int i = 0; i < 7; ++i)
        if (command == sliders[i].command)
            sliderIndex = i;
    for (int i = 0; i < 5; ++i)
        if (command == combos[i])
            comboIndex = i;
    for (int i = 0; i < 3; ++i)
        if (command == winning[i])
            winningIndex = i;
    const bool galaxyType = command == "cmd_select_galaxy_type";
    const bool coop = command == "cmd_gamesetting_coop";
    if (sliderIndex < 0 && comboIndex < 0 && winningIndex < 0 && !galaxyType && !coop)
        return false;
    // The command is known to belong here, so it counts as handled even though there is nothing to
    // write to.
    if (!parameters || !mGuiManager)
        return true;
    GameSettings& settings = parameters->gameSettings;
    GalaxyCreationParameters& galaxy = parameters->galaxyCreationParameters;

    if (sliderIndex >= 0) {
        Slider* slider = mGuiManager->getSlider(sliders[sliderIndex].slider);
        if (!slider)
            return true;
        const int step = static_cast<int>(slider->getValue());
        switch (sliderIndex) {
        // Reverses the conversion in refreshGameSettings: step 4 is stored as (4 + 1) * 60 = 300
        // seconds, which is shown at step 4 again.
        case 0: settings.tacticalTurnLength = (step + 1) * 60; break;
        case 1: settings.combatTurnLength = (step + 1) * 60; break;
        case 2: settings.additionalTechtreeCount = step; break;
        case 3: settings.startingTechlevel = step; break;
        case 4: galaxy.size = step; break;
        case 5: galaxy.arms = step + 2; break;
        // Tenths back to a fraction: step 3 is stored as about 0.3, and refreshGalaxySettings
        // turns it into step 3 again.
        case 6: galaxy.eccentricity = step * 0.1f; break;
        }
    } else if (comboIndex >= 0) {
        ComboBox* box = mGuiManager->getComboBox(comboNames[comboIndex]);
        // The row the click chose (the event names it), else the one selected last.
        List* list = box ? box->getList() : nullptr;
        // Stays null when the box or its list is missing, when no row is found, or when the found
        // entry is not a ListRow. The parameters are then left alone and nothing is published.
        ListRow* chosen = nullptr;
        if (list)
            chosen = dynamic_cast<ListRow*>(event.mText.empty() ? list->getCurrentRow() : list->findItem(event.mText));
        if (!chosen) {
            logGui("Lobby: " + command + " without a selected item is ignored");
            return true;
        }
        // Pointers to the fields let one assignment serve all five boxes. The treasury comes
        // first, then the galaxy fields in the order of kGalaxyBoxes.
        int* fields[] = {&settings.initialTreasury, &galaxy.wormholes, &galaxy.mineralWealth,
                         &galaxy.planetCharacteristics, &galaxy.randomEncounters};
        *fields[comboIndex] = chosen->mValue;
    } else if (winningIndex >= 0) {
        auto* box = dynamic_cast<CheckBox*>(mGuiManager->getElement(kWinningBoxes[winningIndex]));
        // Unchecking the chosen condition leaves it chosen: one of the three always holds.
        if (!box || !box->isChecked())
            return true;
        settings.winningCondition = winningIndex;
        // The three check boxes are separate controls, so the other two are cleared here to leave
        // one condition showing.
        for (int i = 0; i < 3; ++i)
            if (i != winningIndex)
                if (auto* other = dynamic_cast<CheckBox*>(mGuiManager->getElement(kWinningBoxes[i])))
                    other->setChecked(false);
    } else if (galaxyType) {
        // The toggle has to run first, as it sets the galaxyTypeSelection copied next. For a star
        // cluster the same type is written back and still published.
        toggleGalaxyType();
        galaxy.type = galaxyTypeSelection;
    } else if (coop) {
        auto* box = dynamic_cast<CheckBox*>(mGuiManager->getElement(kCoopBox));
        if (!box)
            return true;
        // Stored before the slots are refreshed and the change is announced, so both happen with
        // the new value in place.
        settings.coop = box->isChecked();
        refreshPlayerSlots();
        publishParameters();
        publishFactionDefinition(0);
        // This branch has already published the parameters, followed by the definition of faction
        // 0; falling through would announce the parameters a second time.
        return true;
    }
    // Shared end for sliders, combo boxes, winning conditions and the galaxy type. Input that was
    // ignored has returned earlier, so it causes no message.
    publishParameters();
    return true;
}
