// The star-system screen's life (init, show, hide, the frame), its command buttons, the selection events,
// the hover menus' entries and the actions; the ship list is in StrategyStarsystemShipList.cpp.
#include "starsystem/StrategyStarsystemGui.h"

#include <algorithm>

#include "audio/AudioManagers.h"
#include "audio/MusicMessage.h"
#include "core/Localization.h"
#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/SceneType.h"
#include "gamedata/AsteroidField.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/LocalFaction.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starsystem.h"
#include "gamedata/UnitCommandDefinition.h"
#include "gamedata/UnitCommandType.h"
#include "gamedata/UnitCommands.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/CursorInfo.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/MessageDialog.h"
#include "gui/Panel.h"
#include "gui/ScreenManager.h"
#include "gui/TextArea.h"
#include "gui/Tooltip.h"
#include "missions/Mission.h"
#include "scene/ObjectMessage.h"
#include "scene/SpaceUnitVisual.h"
#include "screens/ScreenHost.h"
#include "screens/ShipListPanel.h"
#include "screens/SpaceshipScheme.h"
#include "ships/Fleetmanager.h"
#include "starsystem/HoverMenu.h"
#include "starsystem/Scene3D.h"
#include "starsystem/StrategyStarsystemController.h"

// Drives the star-system heads-up screen. init() finds the layout's panels by name and builds the
// hover menus and the ship scheme, setScene() wipes what belonged to the last scene, and
// setActive() fills the menus and the ship list. Selection news comes from the attached controller
// through SelectionPart into selectedIds, from which update() derives the command mask and, when
// that changes, the buttons. Clicks return through handleAction(), which arms a command, focuses a
// unit, leaves for the galaxy map or answers the self-destruction dialog. Elements the layout
// lacks stay null, so panel pointers are tested before use.
const char* const StrategyStarsystemGui::SCREEN_NAME = "StrategyStarsystem";
const char* const StrategyStarsystemGui::DIALOG_NAME = "ShipSelfDestructionDialog";
const char* const StrategyStarsystemGui::ABILITIES_BAR = "StrategyStarsystem/BattleBar/Abilities";
const char* const StrategyStarsystemGui::MFD = "StrategyStarsystem/MFD";
const char* const StrategyStarsystemGui::SHIP_LIST_PANE = "StrategyStarsystem/ShipList/Scrollpane/Inner";
const char* const StrategyStarsystemGui::OPEN_ALL_BUTTON = "StrategyStarsystem/ShipList/South/OpenAllBtn";
const char* const StrategyStarsystemGui::CLOSE_ALL_BUTTON = "StrategyStarsystem/ShipList/South/CloseAllBtn";
const char* const StrategyStarsystemGui::BATTLE_BAR_OPEN[3] = {"StrategyStarsystem/BattleBar/Center",
                                                               "StrategyStarsystem/BattleBar/Right/Background",
                                                               "StrategyStarsystem/BattleBar/Left/Background"};
const char* const StrategyStarsystemGui::BATTLE_BAR_CLOSED[3] = {"StrategyStarsystem/BattleBar/Center/Closed",
                                                                 "StrategyStarsystem/BattleBar/Right/Closed",
                                                                 "StrategyStarsystem/BattleBar/Left/Closed"};

namespace {

const Ogre::ColourValue kCommandLook(0.8f, 0.9f, 1.0f, 1.0f);
const Ogre::ColourValue kGrey(0.38f, 0.38f, 0.38f, 1.0f);
const int32_t kObjectChannelFocus = 12;
const int32_t kMusicChannel = 4;
const int kCommandButtonSize = 40;
// Command numbers start at 1 and double as bit positions in the 32-bit capability mask, so this
// value has to stay below 32 for the shift in rebuildCommandButtons() to be defined.
const int kLastCommand = 26;

// A null visual, a dead one and one without its unit all count as gone. The null test has to come
// first because the others dereference the pointer. A false result is what lets callers use
// getSpaceUnit() without a check of their own.
bool inRemoval(const SpaceUnitVisual* visual) { return !visual || visual->isDead() || !visual->getSpaceUnit(); }

// The cast drops the fraction instead of rounding: a reference of 55 at scale 1.5 is 82.5 and
// gives 82 pixels.
int scaled(float scale, float reference) { return static_cast<int>(scale * reference); }

GuiTextureInfo* texture(const std::string& id)
{
    return ResourceMananger::getSingleton()->getResource<GuiTextureInfo>("Gui/Textures", id);
}

// The galaxy-map button: shown only while its command can take the player there (not in a battle, not in a
// mission that keeps the player in the system), as a button that does nothing misleads.
void showGalaxyButton(GuiManager* gui, bool shown)
{
    Panel* button = gui ? gui->getElement("StrategyStarsystem/BackToGalaxy") : nullptr;
    // update() calls this each frame, so the visibility is touched only when it really changes.
    if (button && button->isVisible() != shown)
        button->setVisible(shown, true);
}

// A missing cursor table, an empty id and an id the table does not hold all give false, which
// rebuildCommandButtons() turns into a disabled button.
bool hasCursor(const std::string& id)
{
    ResourceTable<CursorInfo>* cursors = ResourceMananger::getSingleton()->getTable<CursorInfo>("Gui/CursorInfos");
    return cursors && !id.empty() && cursors->get(id);
}

} // namespace

// The cut is a plain one with no ellipsis: 45 characters become the first 40, while a name of
// exactly 40 stays whole.
std::wstring capName(const std::wstring& name)
{
    return name.size() > StrategyStarsystemGui::NAME_LIMIT ? name.substr(0, StrategyStarsystemGui::NAME_LIMIT)
                                                           : name;
}

StrategyStarsystemGui::StrategyStarsystemGui(GuiManager* manager, ContentPane* overlay) : GuiControl(manager, overlay) {}

StrategyStarsystemGui::~StrategyStarsystemGui()
{
    // The controller holds a pointer to selectionPart, a member of this object, so the link has to
    // be undone before the members are destroyed.
    if (controller)
        detachController(controller);
    if (MessageReceiver* music = getMusicManagerReceiver())
        soundDispatcher.removeReceiver(music);
}

StrategyStarsystemGui* StrategyStarsystemGui::find()
{
    ScreenManager* screens = ScreenManager::getSingletonPtr();
    return screens ? dynamic_cast<StrategyStarsystemGui*>(screens->getScreen(SCREEN_NAME)) : nullptr;
}

// A missing element is no hard failure: the log names what the player loses by it, and the caller
// gets null and goes on without that part.
Panel* StrategyStarsystemGui::findElement(const char* name, const char* purpose) const
{
    Panel* found = mGuiManager ? mGuiManager->getElement(name) : nullptr;
    if (!found)
        logGui(std::string("StrategyStarsystem: no element '") + name + "'; " + purpose);
    return found;
}

// ---- life ----------------------------------------------------------------------------------------------

void StrategyStarsystemGui::init()
{
    GuiControl::init();
    const float scale = mGuiManager ? mGuiManager->getScale() : 1.0f;
    // init() can run again on the same screen: menus are created only when absent and added only
    // while they have no parent, so a repeat repositions them instead of doubling them.
    if (!planetMenu)
        planetMenu = new HoverMenu("planetMenue", "Button/PlanetSelection");
    if (!structuresMenu)
        structuresMenu = new HoverMenu("stargateMenu", "Button/StructuresSelection");
    planetMenu->setPosition(0, scaled(scale, 55.0f));
    structuresMenu->setPosition(0, scaled(scale, 119.0f));
    if (Panel* root = mOverlay ? mOverlay->getContentPanel() : nullptr) {
        if (!planetMenu->getParent())
            root->add(planetMenu, planetMenu->layoutConstraint, true);
        if (!structuresMenu->getParent())
            root->add(structuresMenu, structuresMenu->layoutConstraint, true);
    } else {
        logGui("StrategyStarsystem: no overlay; the planet and stargate menus are not shown");
    }
    for (int i = 0; i < 3; ++i) {
        battleBarOpen[i] = findElement(BATTLE_BAR_OPEN[i], "the battle bar lacks a part");
        battleBarClosed[i] = findElement(BATTLE_BAR_CLOSED[i], "the battle bar lacks a part");
        // Open and closed parts both start hidden, so no bar is seen until the first selection
        // calls showBattleBar().
        for (Panel* part : {battleBarOpen[i], battleBarClosed[i]})
            if (part)
                part->setVisible(false, false);
    }
    mfd = findElement(MFD, "no ship scheme is shown");
    abilitiesBar = findElement(ABILITIES_BAR, "no command buttons are shown");
    // The scheme is created once and hidden until onUnitSelected() has a ship it can build. Its
    // element name extends the MFD panel's own name.
    if (mfd && !scheme) {
        scheme = new SpaceshipScheme(mfd->getName() + "/SpaceshipStatus", "SpaceshipStatus");
        scheme->setVisible(false, false);
        mfd->add(scheme, scheme->layoutConstraint, true);
    }
    shipListPane = findElement(SHIP_LIST_PANE, "no ship list is shown");
}

void StrategyStarsystemGui::release()
{
    // Walking pointers to the two members lets one loop both delete each menu and null the member
    // itself, so that a later init() builds them anew.
    for (HoverMenu** menu : {&planetMenu, &structuresMenu}) {
        if (!*menu)
            continue;
        // The menu leaves its parent before it is deleted, so the parent is not left with a
        // pointer to a dead child.
        if (VardaneContainer* parent = (*menu)->getParent())
            parent->removeChild(*menu, false);
        delete *menu;
        *menu = nullptr;
    }
    clearAbilitiesBar();
    // Clearing the map drops the pointers only; it deletes no row.
    shipPanels.clear();
    GuiControl::release();
}

void StrategyStarsystemGui::setScene(Scene* shown)
{
    // A scene of another kind gives null here, and the code below and in update() treats that as
    // having no scene.
    scene = dynamic_cast<Scene3D*>(shown);
    // Nothing of the last scene's selection is shown over the next one.
    selectedIds.clear();
    markedShips.clear();
    // A row shown picked over the next scene would take the player's next click back.
    listSelectedShips.clear();
    // With the mask back at zero, the first selection in the new scene that brings any command
    // differs from it, and update() builds the buttons.
    capabilityMask = 0;
    clearAbilitiesBar();
    showBattleBar(false);
    // showBattleBar(false) has just shown the closed parts. Hiding them as well leaves no bar at
    // all, the same state as after init().
    for (int i = 0; i < 3; ++i)
        if (battleBarClosed[i])
            battleBarClosed[i]->setVisible(false, false);
    if (scheme) {
        scheme->setVisible(false, false);
        scheme->clear();
    }
}

void StrategyStarsystemGui::attachController(StrategyStarsystemController* attached)
{
    // The old controller is unhooked first, so that two controllers are not wired to the screen at
    // once. Attaching null therefore amounts to a plain detach.
    if (controller && controller != attached)
        detachController(controller);
    controller = attached;
    if (!controller)
        return;
    // The link runs both ways: the screen's picks go to the controller's scene-event listener, and
    // the controller's selection news comes to selectionPart. detachController() has to undo both
    // halves.
    eventDispatcher.addReceiver(controller->getSceneEventListener(), false);
    controller->addReceiver(&selectionPart, false);
}

void StrategyStarsystemGui::detachController(StrategyStarsystemController* detached)
{
    // Only the current controller can be detached. A late call from the controller of an earlier
    // scene is ignored and leaves the new one's wiring alone.
    if (!detached || detached != controller)
        return;
    eventDispatcher.removeReceiver(controller->getSceneEventListener());
    controller->removeReceiver(&selectionPart);
    controller = nullptr;
}

void StrategyStarsystemGui::setActive(bool active)
{
    GuiControl::setActive(active);
    MessageReceiver* music = getMusicManagerReceiver();
    if (active) {
        // These two are looked up afresh at each activation and before the menus are filled,
        // because fillHoverMenus() reads starsystem for the asteroid fields.
        localFaction = findLocalFaction();
        starsystem = scene ? scene->getStarsystemData() : nullptr;
        fillHoverMenus();
        buildShipList();
        // The receiver has to be in place before the broadcast below, or the theme message would
        // not reach the music manager.
        if (music)
            soundDispatcher.addReceiver(music, false);
        MusicMessage theme;
        theme.name = "Starsystem";
        soundDispatcher.broadcast(theme, kMusicChannel);
        return;
    }
    if (music)
        soundDispatcher.removeReceiver(music);
    // The fleet manager lives only while the screen is active; getFleetManager() gives null after
    // this.
    fleetManager.reset();
}

bool StrategyStarsystemGui::update(float dt)
{
    tickTimer += dt;
    showGalaxyButton(mGuiManager, backToGalaxyAllowed());
    // Units that died or left the scene are dropped before the mask is computed. erase() returns
    // the next iterator, so the loop advances by hand instead of in its header.
    for (auto it = selectedIds.begin(); it != selectedIds.end();) {
        SpaceUnitVisual* visual = scene ? scene->findObject(*it) : nullptr;
        it = inRemoval(visual) ? selectedIds.erase(it) : std::next(it);
    }
    const uint32_t mask = selectionMask();
    // Buttons are rebuilt only on a changed mask. Rebuilding each frame would delete a button
    // while the player is hovering over it or pressing it.
    if (mask != capabilityMask) {
        capabilityMask = mask;
        rebuildCommandButtons();
    }
    // The slower work waits for the first frame past half a second: with frames of 0.2 s the timer
    // reads 0.2, 0.4, 0.6 and the third frame runs it. The timer restarts at zero, so the excess
    // is not carried over.
    if (tickTimer > TICK_SECONDS) {
        tickTimer = 0.0f;
        if (mfd && scheme)
            scheme->updateSystemStatus();
        updateShipList();
    }
    return true;
}

Faction* StrategyStarsystemGui::findLocalFaction() const
{
    ScreenHost* host = ScreenHost::get();
    // The host's faction wins; the lookup by local id in the game data is the fallback, and null
    // is returned when there is no data either.
    if (Faction* local = host ? host->getLocalFaction() : nullptr)
        return local;
    GameData* data = gameData();
    return data ? data->getFaction(LocalFaction::getId()) : nullptr;
}

GameData* StrategyStarsystemGui::gameData() const
{
    // The shown scene's data comes before the host's client data, so the screen reads the same
    // units as the view it lies over.
    if (scene && scene->getGameData())
        return scene->getGameData();
    ScreenHost* host = ScreenHost::get();
    return host ? host->getClientGameData() : nullptr;
}

// ---- command buttons -----------------------------------------------------------------------------------

uint32_t StrategyStarsystemGui::selectionMask()
{
    // The mask is the union over the selection, not the intersection: one unit with bit 1 and
    // another with bit 4 give 2 | 16 = 18, and both commands are offered. No scene or no living
    // unit gives 0.
    uint32_t mask = 0;
    if (!scene)
        return mask;
    for (int32_t id : selectedIds) {
        SpaceUnitVisual* visual = scene->findObject(id);
        if (!inRemoval(visual))
            mask |= visual->getSpaceUnit()->commandMask;
    }
    return mask;
}

void StrategyStarsystemGui::clearAbilitiesBar()
{
    if (abilitiesBar)
        abilitiesBar->removeAllChildren(true);
}

void StrategyStarsystemGui::rebuildCommandButtons()
{
    clearAbilitiesBar();
    // The counter also rises when there is no bar to fill, so it counts calls and not filled bars.
    ++commandButtonBuilds;
    if (!abilitiesBar)
        return;
    const int size = scaled(mGuiManager ? mGuiManager->getScale() : 1.0f, static_cast<float>(kCommandButtonSize));
    // Bit n stands for command n and bit 0 is not read: a mask of 18 gives buttons for commands 1
    // and 4, in that order. A command without a definition is skipped.
    for (int command = 1; command <= kLastCommand; ++command) {
        if (!((capabilityMask >> command) & 1u))
            continue;
        const UnitCommandDefinition* record = UnitCommands::getCommand(command);
        if (!record)
            continue;
        const std::string name = abilitiesBar->getName() + "/" + unitCommandTypeToString(command);
        auto* button = new Button(name, name, texture("Default/ComponentButton"), false);
        button->setSize(size, size);
        button->setIconById(record->icon);
        button->setNormalLook(kCommandLook);
        // handleAction() recognises the button by this string and passes the value on to the
        // controller as the command to arm.
        button->mActionCommand = "unitcommand";
        button->mActionValue = command;
        button->addActionListener(this);
        button->setTooltip(std::make_unique<Tooltip>(record->description, record->name));
        // A command whose cursor is not among the resources stays visible but grey and cannot be
        // clicked.
        if (!hasCursor(record->cursor)) {
            button->setEnabled(false);
            button->setColour(kGrey, true);
        }
        abilitiesBar->add(button, button->layoutConstraint, true);
    }
}

// ---- selection -----------------------------------------------------------------------------------------

bool StrategyStarsystemGui::SelectionPart::sceneEventChannel5(GameMessage& message)
{
    // Messages of another type on this channel are ignored; the cast is the only check made on
    // what arrives.
    if (auto* object = dynamic_cast<ObjectMessage*>(&message))
        owner.onUnitSelected(object->visual);
    return false;
}

bool StrategyStarsystemGui::SelectionPart::sceneEventChannel6(GameMessage& message)
{
    if (auto* object = dynamic_cast<ObjectMessage*>(&message))
        owner.onUnitDeselected(object->visual);
    return false;
}

void StrategyStarsystemGui::showBattleBar(bool open)
{
    for (int i = 0; i < 3; ++i) {
        if (battleBarOpen[i])
            battleBarOpen[i]->setVisible(open, false);
        if (battleBarClosed[i])
            battleBarClosed[i]->setVisible(!open, false);
    }
}

void StrategyStarsystemGui::onUnitSelected(SpaceUnitVisual* visual)
{
    if (!visual)
        return;
    const int32_t id = visual->getUnitId();
    // The id is kept instead of the pointer, so update() can look the unit up again and notice
    // when it is gone.
    selectedIds.insert(id);
    if (visual->getUnitKind() == SPACEUNIT_SPACESHIP) {
        if (scheme && scheme->build(visual->getSpaceUnit())) {
            scheme->setVisible(true, false);
            // update() rebuilds only when the mask changes, but onUnitDeselected() empties the bar
            // and leaves the mask alone. Picking a second ship with the same commands would
            // otherwise leave the bar empty.
            rebuildCommandButtons();
        }
        // A selected ship need not have a row in the list, so the lookup may find nothing; the
        // ship is still recorded in markedShips.
        auto row = shipPanels.find(id);
        if (row != shipPanels.end())
            row->second->setWarning(true);
        markedShips.insert(id);
    }
    showBattleBar(true);
}

void StrategyStarsystemGui::onUnitDeselected(SpaceUnitVisual* visual)
{
    if (!visual)
        return;
    const int32_t id = visual->getUnitId();
    selectedIds.erase(id);
    if (visual->getUnitKind() == SPACEUNIT_SPACESHIP) {
        // The scheme is hidden before it is cleared and stays so until the next ship whose build()
        // succeeds.
        if (scheme) {
            scheme->setVisible(false, false);
            scheme->clear();
        }
        auto row = shipPanels.find(id);
        if (row != shipPanels.end())
            row->second->setWarning(false);
        markedShips.erase(id);
        // The row's pick goes with the selection (a jump, a death, a click in the view): the row's next click
        // picks the ship again instead of only taking back a pick that is no longer there.
        listSelectedShips.erase(id);
    }
    showBattleBar(false);
    clearAbilitiesBar();
}

// ---- hover menus ---------------------------------------------------------------------------------------

void StrategyStarsystemGui::fillHoverMenus()
{
    // Both menus are emptied first, since this runs at each activation and would otherwise add the
    // same entries again.
    if (planetMenu)
        planetMenu->clear();
    if (structuresMenu)
        structuresMenu->clear();
    GameData* data = gameData();
    if (starsystem && data && structuresMenu) {
        for (const AsteroidField* field : starsystem->asteroidFields) {
            if (!field || field->asteroidIDs.empty())
                continue;
            // A field has no unit id of its own, so its first asteroid stands in for it: that id
            // goes into the entry, and a click focuses that asteroid. Empty fields, and fields
            // whose first id is unknown or not an asteroid, get no entry.
            const SpaceUnit* first = data->getSpaceUnit(field->asteroidIDs.front());
            if (!first || first->unitType != SPACEUNIT_ASTEROID)
                continue;
            const std::wstring shown = field->name.empty() ? first->getDisplayName() : field->name;
            structuresMenu->addEntry(makeMenuEntry(*first, shown, "Icon/Starsystem/AsteroidField"),
                                     "asteroidfield_selected");
        }
    }
    if (!scene)
        return;
    // By unit id, so the menus keep one order from visit to visit.
    std::map<int32_t, SpaceUnitVisual*> objects(scene->getObjectsById().begin(), scene->getObjectsById().end());
    for (const auto& entry : objects) {
        SpaceUnitVisual* visual = entry.second;
        const SpaceUnit* unit = visual ? visual->getSpaceUnit() : nullptr;
        if (!unit)
            continue;
        // Other kinds of unit fall through both tests and are not listed. Stargates come after the
        // asteroid fields in the structures menu, as those were added above.
        if (visual->getUnitKind() == SPACEUNIT_PLANET && planetMenu)
            planetMenu->addEntry(makeMenuEntry(*unit, unit->getDisplayName(), "Default/EarthIcon"),
                                 "planet_selected");
        else if (visual->getUnitKind() == SPACEUNIT_STARGATE && structuresMenu)
            structuresMenu->addEntry(makeMenuEntry(*unit, unit->getDisplayName(), "Icon/Starsystem/Stargate"),
                                     "stargate_selected");
    }
}

Panel* StrategyStarsystemGui::makeMenuEntry(const SpaceUnit& unit, const std::wstring& shownName, const char* icon)
{
    const float scale = mGuiManager ? mGuiManager->getScale() : 1.0f;
    // With scale 1 the entry is a 50-pixel square, its button icon 42 wide, and the label starts
    // at x 54 and y 7, as (50 - 35) / 2 drops the half.
    const int n = scaled(scale, 50.0f);
    // Element names come from the unit id alone; the shown name never becomes part of a key.
    const std::string name = std::to_string(unit.id);
    auto* panel = new Panel("starsystem/iconMenueSelection/" + name, "starsystem/iconMenueSelection/" + name);
    panel->setSize(n, n);
    panel->setTexture(icon);
    auto* button = new Button("planetIconID/" + name, "planetIconName/" + name, texture("Default/ComponentButton"),
                              false);
    button->setSize(n, n);
    // The click comes back to handleAction(), which hands the unit id to focusUnit().
    button->mActionCommand = "interObject_selected";
    button->mActionValue = unit.id;
    button->addActionListener(this);
    button->setHoverTexture(texture("list_over"));
    // The button's look covers the panel: the icon is drawn on the button too.
    button->iconSize[0] = n - 8;
    button->iconSize[1] = n - 8;
    button->setIconById(icon);
    panel->add(button, button->layoutConstraint, true);
    auto* label = new TextArea("planetTAId/" + name, "planetTAName/" + name, "Default/TextM/Center");
    label->setTexture("Default/Text");
    // The name is a player's text, so it is neither looked up as a localization key nor read as
    // markup.
    label->mLocalize = false;
    label->mPlainText = true;
    // Beside the icon (the entries run down the screen), and not cut to the entry's square.
    label->setSize(scaled(scale, 160.0f), 35);
    label->setPosition(n + scaled(scale, 4.0f), (n - 35) / 2);
    label->overlappingAllowed = true;
    label->setText(capName(shownName));
    panel->add(label, label->layoutConstraint, true);
    return panel;
}

// ---- actions -------------------------------------------------------------------------------------------

void StrategyStarsystemGui::handleAction(ActionEvent& event)
{
    GuiControl::handleAction(event);
    const std::string& command = event.mCommand;
    if (command == "unitcommand") {
        if (controller)
            controller->setCommandMode(event.mValue, true);
    } else if (command == "cmd_starsystem_back_to_galaxy") {
        // The permission is asked again at the click, since the button's visibility was last
        // settled in the previous update() and a battle may have begun since.
        if (backToGalaxyAllowed()) {
            ScreenHost* host = ScreenHost::get();
            auto* current = host ? dynamic_cast<DebugStarsystem*>(host->getCurrentController()) : nullptr;
            if (current)
                current->backToGalaxyMap();
        }
    } else if (command == "interObject_selected") {
        focusUnit(event.mValue);
    } else if (handleShipListAction(event)) {
    } else if (command == DIALOG_NAME) {
        // The dialog carries its name as its action command. This branch is reached only when
        // handleShipListAction() has not claimed the event.
        answerSelfDestruction(event);
    }
}

bool StrategyStarsystemGui::backToGalaxyAllowed() const
{
    ScreenHost* host = ScreenHost::get();
    Scene* current = host ? host->getCurrentScene() : nullptr;
    // No scene, a view other than the star system and a running battle each forbid leaving. The
    // null test has to stay in front of the calls on the scene.
    if (!current || current->getViewType() != STARSYSTEM || current->isBattle())
        return false;
    const Mission* mission = DebugStarsystem::runningMission();
    // Without a running mission nothing holds the player back; with one, its own flag decides.
    return !mission || mission->galaxyMapAllowed;
}

void StrategyStarsystemGui::sendObject(int32_t channel, int32_t value, int32_t second)
{
    ObjectMessage message(value, second);
    eventDispatcher.broadcast(message, channel);
}

void StrategyStarsystemGui::focusUnit(int32_t unitId)
{
    // A unit the scene does not know sends no message, so an outdated menu entry does nothing.
    SpaceUnitVisual* visual = scene ? scene->findObject(unitId) : nullptr;
    if (!visual)
        return;
    ObjectMessage message(visual);
    eventDispatcher.broadcast(message, kObjectChannelFocus);
}

void StrategyStarsystemGui::openSelfDestructionDialog()
{
    ContentPane* glass = mGuiManager ? mGuiManager->getOverlay(GuiManager::GLASS_PANE) : nullptr;
    Panel* glassPanel = glass ? glass->getContentPanel() : nullptr;
    if (!glassPanel) {
        logGui("StrategyStarsystem: no overlay 'GlassPane'; the self-destruction dialog cannot open");
        return;
    }
    // One question at a time: a dialog still open is the one answered.
    if (dialog && dialog->getParent() && dialog->isVisible())
        return;
    const float scale = mGuiManager->getScale();
    // The screen registers itself as the listener, and the name given here is what handleAction()
    // later compares the command with.
    dialog = new MessageDialog(DIALOG_NAME, DIALOG_NAME, this, L"[attention]", MessageDialog::YES_NO,
                               L"[self_destroy_confirmation]", scaled(scale, 300.0f), scaled(scale, 300.0f), -1);
    glassPanel->add(dialog, dialog->layoutConstraint, true);
    dialog->showAsPopup(false);
}

void StrategyStarsystemGui::answerSelfDestruction(ActionEvent& event)
{
    auto* answered = dynamic_cast<MessageDialog*>(event.mSource);
    if (answered) {
        answered->setVisible(false, false);
        // The dialog is the source of the event still being handled, so it is hidden now and
        // handed over for later removal instead of being deleted under its own call.
        if (mGuiManager)
            mGuiManager->removeLater(answered);
        if (answered == dialog)
            dialog = nullptr;
    }
    // The dialog is closed above whatever the answer was; only the text "YES" goes further, and
    // only with a controller and a connected sender.
    if (event.mText != "YES" || !controller || !selfDestructSender)
        return;
    // The filter is the player's convenience; the server refuses what is not theirs.
    const int32_t local = localFaction ? localFaction->id : LocalFaction::getId();
    // The ids are collected before the first request goes out, so nothing the sender does to the
    // selection can disturb the loop over it.
    std::vector<int32_t> own;
    for (const SpaceUnitVisual* visual : controller->getSelected())
        if (visual && visual->getFactionId() == local)
            own.push_back(visual->getUnitId());
    for (int32_t unitId : own)
        selfDestructSender(unitId);
}
