#include "frontend/RaceSelectionControl.h"

#include "client/Client.h"
#include "client/RemoteServer.h"
#include "core/Ancestry.h"
#include "core/Globals.h"
#include "core/Logging.h"
#include "core/PlayerProfile.h"
#include "core/RaceTypes.h"
#include "core/ResourceMananger.h"
#include "core/ResourceTable.h"
#include "core/SkillTypes.h"
#include "core/Utilities.h"
#include "frontend/AncestrySelectionPanel.h"
#include "frontend/LobbyControl.h"
#include "frontend/MainMenuControl.h"
#include "gamedata/FactionDefinition.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/RaceData.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/ContentPane.h"
#include "gui/GuiElementEvent.h"
#include "gui/GuiManager.h"
#include "gui/MessageDialog.h"
#include "gui/ScreenManager.h"
#include "gui/ScrollPane.h"
#include "gui/Slider.h"
#include "gui/TextArea.h"
#include "gui/TextAreaModel.h"
#include "gui/TextBox.h"
#include "screens/ScreenHost.h"

namespace {

const char* const kRaceButtons[3] = {"SelectRace/BtnHumans", "SelectRace/BtnXor", "SelectRace/BtnArthrox"};
const char* const kPanes[3] = {"Ancestries/ScrollPanes/Humans", "Ancestries/ScrollPanes/Xor",
                               "Ancestries/ScrollPanes/Arthrox"};
const char* const kRacePanel = "MainMenu/SelectRace";
const char* const kEditorPanel = "MainMenu/SelectRace/NewAncestry";

} // namespace

const std::array<RaceSelectionControl::Attribute, 8> RaceSelectionControl::ATTRIBUTES = {{
    {SKILL_RESEARCH, "Research", "ancestry_attribute_research"},
    {SKILL_PRODUCTION, "Production", "ancestry_attribute_production"},
    {SKILL_CULTURE, "Culture", "ancestry_attribute_culture"},
    {SKILL_MINING, "Mining", "ancestry_attribute_mining"},
    {SKILL_TRADE, "Trade", "ancestry_attribute_trade"},
    {SKILL_MAINTENANCE, "Maintenance", "ancestry_attribute_maintenance"},
    {SKILL_ENGINEERING, "Engineering", "ancestry_attribute_engineering"},
    {SKILL_DIPLOMACY, "Diplomacy", "ancestry_attribute_diplomacy"},
}};

RaceSelectionControl::RaceSelectionControl(GuiManager* manager, ContentPane* overlay) : GuiControl(manager, overlay)
{
}

RaceSelectionControl::~RaceSelectionControl()
{
    // Panels of a race without a pane belong to no element.
    for (auto& entry : panels)
        if (!entry.second->getParent())
            delete entry.second;
}

// ---- binding ----

void RaceSelectionControl::init()
{
    GuiControl::init();
    maximumPoints = Ancestry::maximumPoints();
    specialCost1 = static_cast<int>(getGameParameterFloat("ancestryCreation", "specialSkillCosts", "skillOne"));
    specialCost2 = static_cast<int>(getGameParameterFloat("ancestryCreation", "specialSkillCosts", "skillTwo"));
    specialCost3 = static_cast<int>(getGameParameterFloat("ancestryCreation", "specialSkillCosts", "skillThree"));
    mainMenu = dynamic_cast<MainMenuControl*>(ScreenManager::getSingleton()->getScreen("MainMenu"));
    if (!mGuiManager)
        return;
    createDialogs();
    for (const char* name : {"ListBackground/Center/BtnNewAncestry", "SelectRace/BtnLobby", "SelectRace/BtnNext",
                             "SelectRace/NewAncestry/BtnOk", "SelectRace/NewAncestry/BtnSaveAs",
                             "SelectRace/NewAncestry/BtnSave", "SelectRace/NewAncestry/BtnCancel"})
        takeOverButton(name, false);
    for (int race = 0; race < 3; ++race) {
        takeOverButton(kRaceButtons[race], true);
        raceButtons[race] = mGuiManager->getButton(kRaceButtons[race]);
    }
    for (const Attribute& attribute : ATTRIBUTES)
        takeOverSlider(std::string("NewAncestry/") + attribute.word + "/Slider");
    saveButton = mGuiManager->getButton("SelectRace/NewAncestry/BtnSave");
    if (saveButton)
        saveButton->setEnabled(false);
    factionNameBox = mGuiManager->getTextBox("ListBackground/North/FactionName/InputBox");
    if (TextArea* total = mGuiManager->getTextArea("NewAncestry/OverallPoints/Value"))
        if (total->getModel())
            regularTotalColour = total->getModel()->fontColour;
    buildSpecialAbilityButtons();
    resetEditor();
}

void RaceSelectionControl::takeOverButton(const std::string& name, bool listenHover)
{
    Panel* element = mGuiManager->getElement(name);
    ActionSource* source = element ? element->getActionSource() : nullptr;
    if (!source) {
        logGui("RaceSelection: element missing: " + name);
        return;
    }
    // The main menu bound itself to every action source of its overlay first.
    if (mainMenu)
        source->removeActionListener(mainMenu);
    source->addActionListener(this);
    if (listenHover) {
        element->removeGuiElementListener(this);
        element->addGuiElementListener(this);
    }
}

void RaceSelectionControl::takeOverSlider(const std::string& name)
{
    Slider* slider = mGuiManager->getSlider(name);
    if (!slider) {
        logGui("RaceSelection: element missing: " + name);
        return;
    }
    if (mainMenu)
        slider->removeActionListener(mainMenu);
    slider->addActionListener(this);
    slider->removeSliderListener(this);
    slider->addSliderListener(this);
}

void RaceSelectionControl::release()
{
    GuiControl::release();
    removeDialogs();
    editedAncestry.reset();
}

void RaceSelectionControl::reset()
{
    if (!mGuiManager)
        return;
    mGuiManager->hide(kEditorPanel);
    mGuiManager->hide(kRacePanel);
}

// ---- showing ----

void RaceSelectionControl::takeFromClient()
{
    Client* client = Client::getSingleton();
    RemoteServer* proxy = client ? client->getRemoteServer() : nullptr;
    if (proxy) {
        parameters = proxy->getGameCreationParameters();
        parametersFromClient = true;
    }
}

int RaceSelectionControl::configuredFactionId() const { return mainMenu ? mainMenu->selectedFactionId : -1; }

GameCreationParameters* RaceSelectionControl::currentParameters() const
{
    if (!parametersFromClient)
        return parameters;
    // Asked again each time: the race panel stays in use after the core selection's back, which does not
    // show this screen again, and the client may have gone meanwhile.
    Client* client = Client::getSingleton();
    RemoteServer* proxy = client ? client->getRemoteServer() : nullptr;
    return proxy ? proxy->getGameCreationParameters() : nullptr;
}

std::shared_ptr<FactionDefinition> RaceSelectionControl::configuredFaction() const
{
    GameCreationParameters* current = currentParameters();
    return current ? current->getFactionDefinition(configuredFactionId()) : nullptr;
}

void RaceSelectionControl::setActive(bool active)
{
    GuiControl::setActive(active);
    mDirty = true;
    if (!active)
        return;
    takeFromClient();
    std::shared_ptr<FactionDefinition> faction = configuredFaction();
    if (!faction) {
        // The lobby shows its panel after this call: the way back waits for the next frame.
        logGui("RaceSelection: no faction definition " + std::to_string(configuredFactionId()));
        leaveForLobby = true;
        return;
    }
    selectedRace = faction->race;
    // The lobby's headline comes back with the lobby.
    lobbyHeadline.clear();
    for (const char* line : {"MainMenu/Headline/DoubleMenuTA", "MainMenu/Headline/DoubleSubMenuTA"})
        if (TextArea* area = mGuiManager ? mGuiManager->getTextArea(line) : nullptr)
            lobbyHeadline.push_back(wideToUtf8(area->getSourceText()));
    setHeadline("[mainmenu_selectrace]");
    if (!listBuilt) {
        buildAncestryList();
        listBuilt = true;
    }
    if (selectedRace >= 0 && selectedRace < 3 && raceButtons[selectedRace]) {
        raceButtons[selectedRace]->click();
        // A click from code leaves the hover look on a button the pointer is not over.
        raceButtons[selectedRace]->setState(Button::NORMAL);
    }
    if (factionNameBox) {
        factionNameBox->setTextWide(faction->name);
        const auto end = static_cast<unsigned int>(factionNameBox->getText().size());
        factionNameBox->setSelection(end, end);
    }
}

bool RaceSelectionControl::update(float)
{
    mDirty = false;
    if (leaveForLobby) {
        leaveForLobby = false;
        returnToLobby();
    }
    return true;
}

// ---- races ----

void RaceSelectionControl::selectRace()
{
    if (ScreenHost* host = ScreenHost::get())
        if (PlayerProfile* profile = host->getPlayerProfile())
            profile->race = selectedRace;
    if (selectedRace < 0 || selectedRace > 2)
        return;
    std::shared_ptr<FactionDefinition> faction = configuredFaction();
    if (faction)
        faction->setRace(selectedRace);
    showRaceInfo(selectedRace);
    Ancestry* first = firstAncestry[selectedRace];
    if (!first)
        return;
    selectedAncestry = first;
    storeFactionAncestry(*first);
    if (AncestrySelectionPanel* panel = getPanel(first->id)) {
        panel->setSelected(true);
        deselectOtherPanels(panel);
    }
}

void RaceSelectionControl::showRaceInfo(int race)
{
    if (race < 0 || race > 2 || !mGuiManager)
        return;
    const std::string name = raceTypeToString(race);
    showText("ListBackground/North/RaceName", "[" + name + "]");
    showText("ListBackground/North/Strength", "[strength]: [race_strength_" + name + "]");
    showText("ListBackground/North/Weaknesses", "[weaknesses]: [race_weaknesses_" + name + "]");
    for (const char* pane : kPanes)
        mGuiManager->hide(pane);
    mGuiManager->show(kPanes[race]);
    mDirty = true;
}

void RaceSelectionControl::showText(const std::string& element, const std::string& text)
{
    if (TextArea* area = mGuiManager ? mGuiManager->getTextArea(element) : nullptr)
        area->setTextUtf8(text);
}

int RaceSelectionControl::raceOfButton(const VardaneContainer* source) const
{
    for (int race = 0; race < 3; ++race)
        if (source && raceButtons[race] == source)
            return race;
    return -1;
}

bool RaceSelectionControl::elementEntered(GuiElementEvent& event)
{
    const int race = raceOfButton(event.source);
    if (race >= 0)
        showRaceInfo(race);
    return false;
}

bool RaceSelectionControl::elementExited(GuiElementEvent& event)
{
    if (raceOfButton(event.source) >= 0)
        showRaceInfo(selectedRace);
    return false;
}

// ---- the ancestry list ----

Ancestry* RaceSelectionControl::getFirstAncestry(int race) const
{
    return race >= 0 && race < 3 ? firstAncestry[race] : nullptr;
}

AncestrySelectionPanel* RaceSelectionControl::getPanel(const std::string& ancestryId) const
{
    auto found = panels.find(ancestryId);
    return found == panels.end() ? nullptr : found->second;
}

void RaceSelectionControl::freePanels()
{
    // Taken out of the panes below; freed after the event in which the rebuild runs.
    for (auto& entry : panels) {
        if (VardaneContainer* parent = entry.second->getParent())
            parent->removeChild(entry.second, false);
        if (mGuiManager)
            mGuiManager->removeLater(entry.second);
        else
            delete entry.second;
    }
    panels.clear();
}

void RaceSelectionControl::buildAncestryList()
{
    std::array<Panel*, 3> contents{};
    for (int race = 0; race < 3; ++race) {
        auto* pane = mGuiManager ? dynamic_cast<ScrollPane*>(mGuiManager->getElement(kPanes[race])) : nullptr;
        contents[race] = pane ? pane->getInnerPanel() : nullptr;
        if (contents[race]) {
            contents[race]->removeAllChildren(false);
            contents[race]->invalidateLayout();
        }
    }
    freePanels();
    ResourceTable<Ancestry>* table = ResourceMananger::getSingleton()->getTable<Ancestry>("Ancestries");
    if (!table)
        return;
    // One walk gives both the order of the panels and each race's first ancestry; a race none is met of
    // keeps its entry.
    std::array<bool, 3> met{};
    for (Ancestry* ancestry = table->first(); ancestry; ancestry = table->next()) {
        auto* panel = new AncestrySelectionPanel(ancestry);
        const int race = ancestry->race;
        if (race >= 0 && race < 3) {
            if (contents[race]) {
                contents[race]->add(panel, panel->layoutConstraint, true);
                contents[race]->invalidateLayout();
            }
            if (!met[race])
                firstAncestry[race] = ancestry;
            met[race] = true;
        }
        panel->addActionListener(this);
        // Ids are unique (a running number), so no panel is stored over another.
        panels[ancestry->id] = panel;
    }
}

void RaceSelectionControl::deselectOtherPanels(AncestrySelectionPanel* panel)
{
    for (auto& entry : panels)
        if (entry.second != panel && entry.second->isSelected())
            entry.second->setSelected(false);
}

void RaceSelectionControl::storeFactionAncestry(const Ancestry& ancestry)
{
    std::shared_ptr<FactionDefinition> faction = configuredFaction();
    if (!faction)
        return;
    // A fresh copy each time: a new id, the custom flag set.
    std::unique_ptr<Ancestry> copy(Ancestry::createCopy(ancestry));
    faction->ancestry = *copy;
}

void RaceSelectionControl::chooseAncestry(ActionEvent& event)
{
    auto* panel = dynamic_cast<AncestrySelectionPanel*>(event.mSource);
    if (!panel || !panel->getAncestry())
        return;
    deselectOtherPanels(panel);
    storeFactionAncestry(*panel->getAncestry());
    selectedAncestry = panel->getAncestry();
}

// ---- navigation ----

void RaceSelectionControl::setHeadline(const char* subHeadline)
{
    if (mainMenu)
        mainMenu->setDoubleHeadline("[singleplayer_new_skirmish]", subHeadline);
}

void RaceSelectionControl::goToLobby()
{
    if (std::shared_ptr<FactionDefinition> faction = configuredFaction())
        if (factionNameBox)
            faction->name = factionNameBox->getText();
    returnToLobby();
    ScreenManager* screens = ScreenManager::getSingleton();
    if (auto* lobby = dynamic_cast<LobbyControl*>(screens->getScreen("Lobby")))
        lobby->publishFactionDefinition(configuredFactionId());
}

void RaceSelectionControl::returnToLobby()
{
    ScreenManager* screens = ScreenManager::getSingleton();
    mGuiManager->hide(kEditorPanel);
    mGuiManager->hide(kRacePanel);
    mGuiManager->show("MainMenu/LobbyPanel");
    screens->hideScreen("MainMenu/RaceSelection");
    if (screens->getScreen("Lobby"))
        screens->showScreen("Lobby");
    if (mainMenu && lobbyHeadline.size() == 2)
        mainMenu->setDoubleHeadline(lobbyHeadline[0], lobbyHeadline[1]);
}

void RaceSelectionControl::goNext()
{
    ScreenManager* screens = ScreenManager::getSingleton();
    mGuiManager->show("MainMenu/SelectTechnology");
    mGuiManager->hide(kRacePanel);
    setHeadline("[mainmenu_selecttechnology]");
    screens->hideScreen("MainMenu/RaceSelection");
    if (screens->getScreen("MainMenu/TechnologySelection"))
        screens->showScreen("MainMenu/TechnologySelection");
}

void RaceSelectionControl::goBack()
{
    ScreenManager* screens = ScreenManager::getSingleton();
    mGuiManager->hide(kRacePanel);
    mGuiManager->show("MainMenu/SelectGamesettings");
    screens->hideScreen("MainMenu/RaceSelection");
    if (screens->getScreen("MainMenu/Gamesettings"))
        screens->showScreen("MainMenu/Gamesettings");
    setHeadline("[options_gamesettings_label]");
}

void RaceSelectionControl::handleAction(ActionEvent& event)
{
    GuiControl::handleAction(event);
    if (!mGuiManager)
        return;
    const std::string& command = event.mCommand;
    if (command == "raceselection_humans" || command == "raceselection_xor" || command == "raceselection_arthrox") {
        selectedRace = command == "raceselection_humans" ? 0 : command == "raceselection_xor" ? 1 : 2;
        selectedAncestry = nullptr;
        selectRace();
    } else if (command == "ancestry_selected") {
        chooseAncestry(event);
    } else if (command == "raceselection_next") {
        goNext();
    } else if (command == "raceselection_back") {
        goBack();
    } else if (command == "raceselection_goto_lobby") {
        goToLobby();
    } else if (command == "raceselection_newAncestry") {
        startNewAncestry();
        mGuiManager->hide(kRacePanel);
        mGuiManager->show(kEditorPanel);
        setHeadline("[ancestry_headline_create]");
    } else if (command == "cmd_ancestry_edit") {
        editAncestry(event.mText);
        if (editedAncestry) {
            mGuiManager->hide(kRacePanel);
            mGuiManager->show(kEditorPanel);
        }
    } else if (command == "cmd_ancestry_delete") {
        deleteAncestry(event.mText);
    } else {
        handleEditorCommand(event);
    }
    mDirty = true;
}
