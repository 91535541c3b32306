/*
 * Lets the player pick extra technology trees for one faction by toggling buttons, and writes each
 * pick straight into that faction's definition in the game-creation record. Showing the screen
 * fetches the record from the client's proxy and resets the choice; after that every toggle
 * changes the definition and the count together, and the count decides which buttons stay usable.
 * The button states, the definition's trees and chosenTrees describe the same choice and have to
 * change together. Leaving goes back to the faction choice, on to the loading screen or over to
 * the lobby, and the last two announce the edited faction.
 */
#include "frontend/TechnologySelectionControl.h"

#include "client/Client.h"
#include "client/RemoteServer.h"
#include "core/Logging.h"
#include "frontend/LobbyControl.h"
#include "frontend/MainMenuControl.h"
#include "gamedata/FactionDefinition.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/PlayerReadyMessage.h"
#include "gamedata/TechSelectionMessage.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/GuiElementEvent.h"
#include "gui/GuiManager.h"
#include "gui/ScreenManager.h"
#include "gui/TextArea.h"
#include "network/LobbyListener.h"
#include "screens/ScreenHost.h"

namespace {

const Ogre::ColourValue kGrey(0.38f, 0.38f, 0.38f, 1.0f);

void tintCaption(Button* button, const Ogre::ColourValue& colour)
{
    if (TextArea* caption = button->getCaption())
        caption->tintGlyphs(colour);
}

} // namespace

// Tree ids are the game data's technology core numbers.
const std::array<TechnologySelectionControl::Core, 8> TechnologySelectionControl::CORES = {{
    {"technology_selection_weapons_laser", 4, "Btn/Weapons/TreeList/Laser", "Weapons/TreeList/Laser/Back",
     "[techcore_weapons_laser_desc]", true},
    {"technology_selection_weapons_ions", 5, "Btn/Weapons/TreeList/Ions", "Weapons/TreeList/Ions/Back",
     "[techcore_weapons_ions_desc]", true},
    {"technology_selection_weapons_plasma", 7, "Btn/Weapons/TreeList/Plasma", "Weapons/TreeList/Plasma/Back",
     "[techcore_weapons_plasma_desc]", true},
    {"technology_selection_weapons_antimatter", 6, "Btn/Weapons/TreeList/Antimatter", "Weapons/TreeList/Antimatter/Back",
     "[techcore_weapons_antimatter_desc]", true},
    {"technology_selection_basis_engineering", 8, "Btn/Basis/TreeList/Engineering", "Basis/TreeList/Engineering/Back",
     "[techcore_engineering_desc]", false},
    {"technology_selection_basis_nano", 9, "Btn/Basis/TreeList/Nanotech", "Basis/TreeList/Nanotech/Back",
     "[techcore_nanotech_desc]", false},
    {"technology_selection_basis_cybernetics", 10, "Btn/Basis/TreeList/Cybernetics",
     "Basis/TreeList/Cybernetics/Back", "[techcore_cybernetics_desc]", false},
    {"technology_selection_basis_expansion", 11, "Btn/Basis/TreeList/Expansion", "Basis/TreeList/Expansion/Back",
     "[techcore_expansion_desc]", false},
}};

TechnologySelectionControl::TechnologySelectionControl(GuiManager* manager, ContentPane* overlay)
    : GuiControl(manager, overlay)
{
}

TechnologySelectionControl::~TechnologySelectionControl() = default;

// Looks the elements up once and keeps raw pointers to them. A missing one is stored as null, so
// later code tests every pointer before use.
void TechnologySelectionControl::init()
{
    GuiControl::init();
    mainMenu = dynamic_cast<MainMenuControl*>(ScreenManager::getSingleton()->getScreen("MainMenu"));
    if (!mGuiManager)
        return;
    // The elements lie in the main menu's overlay, which bound itself to every action source there first.
    auto takeOver = [this](const std::string& name) -> Button* {
        Button* button = mGuiManager->getButton(name);
        if (!button) {
            logGui("TechnologySelectionControl: element missing: " + name);
            return nullptr;
        }
        // Without this the main menu would go on receiving the button's actions alongside this
        // screen.
        if (mainMenu)
            button->removeActionListener(mainMenu);
        button->addActionListener(this);
        return button;
    };
    takeOver("SelectTechnology/BtnLobby");
    takeOver("SelectTechnology/BtnNext");
    takeOver("SelectTechnology/BtnBack");
    size_t next = 0;
    for (size_t i = 0; i < CORES.size(); ++i) {
        // Slots fill in table order, so with a button in every row treeButtons[i] belongs to
        // CORES[i]. Rows with a button must not outnumber TREE_BUTTONS.
        if (CORES[i].button)
            treeButtons[next++] = takeOver(CORES[i].button);
        hoverElements[i] = mGuiManager->getElement(CORES[i].hoverElement);
        if (hoverElements[i]) {
            // Removing first keeps a repeated init from registering this listener twice, which
            // would handle each hover twice.
            hoverElements[i]->removeGuiElementListener(this);
            hoverElements[i]->addGuiElementListener(this);
        }
    }
    weaponDescription = mGuiManager->getTextArea("WeaponArsenal/Description");
    basisDescription = mGuiManager->getTextArea("SpecialComp/Description");
}

// Without a client or proxy the record set through setParameters stays, and parametersFromClient
// stays false, so hiding the screen does not drop it.
void TechnologySelectionControl::takeFromClient()
{
    Client* client = Client::getSingleton();
    RemoteServer* proxy = client ? client->getRemoteServer() : nullptr;
    if (proxy) {
        parameters = proxy->getGameCreationParameters();
        parametersFromClient = true;
    }
}

void TechnologySelectionControl::setActive(bool active)
{
    GuiControl::setActive(active);
    if (active) {
        // The lobby's record: the match's own game data only arrives when the match starts.
        takeFromClient();
        // Has to follow takeFromClient, because reset does nothing while parameters is null. With
        // a record, each show starts from an empty choice.
        reset();
    } else if (parametersFromClient) {
        parameters = nullptr;
        parametersFromClient = false;
    }
    mDirty = true;
}

bool TechnologySelectionControl::update(float)
{
    mDirty = false;
    return true;
}

// Gives -1 without a main menu; the id is read afresh on each call, so a changed faction selection
// takes effect at once.
int TechnologySelectionControl::editedFactionId() const { return mainMenu ? mainMenu->selectedFactionId : -1; }

// Null without a record, so callers check the result before editing.
std::shared_ptr<FactionDefinition> TechnologySelectionControl::editedDefinition() const
{
    return parameters ? parameters->getFactionDefinition(editedFactionId()) : nullptr;
}

// Brings buttons, definition and counter back to the same starting point; toggleCore only adds or
// removes one tree at a time and would carry any mismatch along.
void TechnologySelectionControl::reset()
{
    if (!parameters)
        return;
    for (Button* button : treeButtons)
        if (button && button->isToggled())
            button->toggle(false);
    if (std::shared_ptr<FactionDefinition> definition = editedDefinition())
        definition->clearTechTrees();
    // A negative setting counts as 0: with -1 the maximum is 0, and updateCounter then disables
    // every button that is not toggled.
    maximumTrees = std::max(0, parameters->gameSettings.additionalTechtreeCount);
    chosenTrees = 0;
    updateCounter();
}

// Applies the remaining allowance to the buttons. With a maximum of 2 and one tree chosen,
// remaining is 1 and all buttons are usable; after the second choice it is 0 and the six others
// turn grey. Switching one off makes it 1 again and re-enables them.
void TechnologySelectionControl::updateCounter()
{
    const int remaining = maximumTrees - chosenTrees;
    for (Button* button : treeButtons) {
        if (!button)
            continue;
        if (remaining >= 1) {
            if (!button->isEnabled()) {
                button->setEnabled(true);
                tintCaption(button, Ogre::ColourValue::White);
            }
        } else if (!button->isToggled()) {
            // The chosen ones stay usable, so that they can be switched off again.
            button->setEnabled(false);
            tintCaption(button, kGrey);
        }
    }
    if (TextArea* counter = mGuiManager ? mGuiManager->getTextArea("TreeInfo/TreeCounter/Value") : nullptr) {
        counter->mLocalize = false;
        counter->setTextUtf8(std::to_string(remaining));
    }
    mDirty = true;
}

// Expects the button to have flipped already, so isToggled gives the new state. Switching laser on
// adds tree 4 and raises chosenTrees from 0 to 1; switching it off undoes both. The count moves
// even without a definition.
void TechnologySelectionControl::toggleCore(const Core& core, ActionEvent& event)
{
    // The toggle state is the firing button's; a core without a button of its own has none to read.
    auto* button = dynamic_cast<Button*>(event.mSource);
    if (!button || !button->isToggleable()) {
        logGui(std::string("TechnologySelectionControl: ") + core.command + " without a toggle button");
        return;
    }
    std::shared_ptr<FactionDefinition> definition = editedDefinition();
    if (button->isToggled()) {
        if (definition)
            definition->addTechTree(core.treeId);
        ++chosenTrees;
    } else {
        if (definition)
            definition->removeTechTree(core.treeId);
        --chosenTrees;
    }
    updateCounter();
}

bool TechnologySelectionControl::elementEntered(GuiElementEvent& event)
{
    for (size_t i = 0; i < CORES.size(); ++i) {
        // A null slot is skipped, so an event without a source cannot match an element that was
        // missing at init.
        if (!hoverElements[i] || event.source != hoverElements[i])
            continue;
        if (TextArea* text = CORES[i].weapon ? weaponDescription : basisDescription)
            text->setTextUtf8(CORES[i].description);
        mDirty = true;
        return false;
    }
    return false;
}

void TechnologySelectionControl::goBack()
{
    mGuiManager->hide("MainMenu/SelectTechnology");
    mGuiManager->show("MainMenu/SelectRace");
    if (mainMenu)
        mainMenu->setDoubleHeadline("[singleplayer_new_skirmish]", "[mainmenu_selectrace]");
    // The panels were switched by hand above; the screen itself is hidden separately, and only
    // while it is active.
    if (mActive)
        ScreenManager::getSingleton()->hideScreen("MainMenu/TechnologySelection");
}

void TechnologySelectionControl::goNext()
{
    ScreenManager* screens = ScreenManager::getSingleton();
    // Read before any screen is hidden, so the id published below is the one selected when the
    // action arrived.
    const int factionId = editedFactionId();
    if (mActive)
        screens->hideScreen("MainMenu/TechnologySelection");
    if (mainMenu && mainMenu->isActive())
        screens->hideScreen("MainMenu");
    if (screens->getScreen("LoadingScreen"))
        screens->showScreen("LoadingScreen");
    if (ScreenHost* host = ScreenHost::get()) {
        host->saveUserProfile();
        host->changeGuiRace();
    }
    // The chosen cores (and the race picked before them) go to the server before the player is ready.
    publishDefinition(factionId);
    PlayerReadyMessage ready;
    gameMessages.broadcast(ready, 0);
}

void TechnologySelectionControl::publishDefinition(int factionId)
{
    // Linked only while sending: the client may be gone by the next call.
    LobbyListener* client = Client::getSingleton();
    // Only a link made here is removed again; a client that was already a receiver keeps its
    // registration.
    const bool linked = client && !definitionSender.hasReceiver(client);
    if (linked)
        definitionSender.addReceiver(client, false);
    TechSelectionMessage changed(0, factionId);
    definitionSender.broadcast(changed, 1);
    if (linked)
        definitionSender.removeReceiver(client);
}

void TechnologySelectionControl::goToLobby()
{
    ScreenManager* screens = ScreenManager::getSingleton();
    mGuiManager->hide("MainMenu/SelectTechnology");
    mGuiManager->show("MainMenu/LobbyPanel");
    if (mActive)
        screens->hideScreen("MainMenu/TechnologySelection");
    if (screens->getScreen("Lobby"))
        screens->showScreen("Lobby");
    // Publishing comes after the lobby has been shown, and is skipped if the screen is absent or
    // of another type.
    if (auto* lobby = dynamic_cast<LobbyControl*>(screens->getScreen("Lobby")))
        lobby->publishFactionDefinition(editedFactionId());
}

// The three navigation commands are tested first, then the core table; a command found in neither
// does nothing beyond the base class's handling.
void TechnologySelectionControl::handleAction(ActionEvent& event)
{
    GuiControl::handleAction(event);
    const std::string& command = event.mCommand;
    if (command == "techselection_back") {
        goBack();
    } else if (command == "techselection_next") {
        goNext();
    } else if (command == "techselection_goto_lobby") {
        goToLobby();
    } else {
        for (const Core& core : CORES)
            if (command == core.command) {
                toggleCore(core, event);
                return;
            }
    }
}
