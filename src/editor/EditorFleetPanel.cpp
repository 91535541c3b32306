// The fleet management panel ("Editor/FleetManagement"): the editor's fleets and every ship it knows, each
// ship row with its in-fleet icon and eye button, the adding-mode faction, and the way a ship the fleet
// manager groups leaves the galaxy (it then lives in the editor's ships file only).
#include <string>

#include "editor/Editor.h"
#include "editor/StarsystemEditorController.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starsystem.h"
#include "gui/BorderLayout.h"
#include "gui/Button.h"
#include "gui/ComboBox.h"
#include "gui/FlowLayout.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/List.h"
#include "gui/ListRow.h"
#include "gui/Panel.h"
#include "gui/TextArea.h"
#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "scene/SpaceUnitVisual.h"
#include "starsystem/Scene3D.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipFleet.h"

namespace {

const char* const kFleetList = "Editor/FleetManagement/Fleets/List";
const char* const kShipList = "Editor/FleetManagement/SpaceShips/List";
const char* const kAddingFactionCombo = "Editor/SpawnSpaceUnit/Settings/AddingMode/FactionID/cb";
const char* const kShowCommand = "FleetManagementShowSpaceship";
const char* const kRemoveTexture = "Button/Cancel2";
const int kRowHeight = 20;
// Two square icons of kRowHeight fill this width exactly: 20 + 20 = 40.
const int kIconsWidth = 40;
const int LOCATION_STARSYSTEM_TYPE = 0;
const Ogre::ColourValue kEyeWhite(1.0f, 1.0f, 1.0f, 1.0f);
const Ogre::ColourValue kEyeHere(0.56f, 0.93f, 0.56f, 1.0f);
const Ogre::ColourValue kEyeGrey(0.38f, 0.38f, 0.38f, 1.0f);

GuiTextureInfo* guiTexture(const std::string& id)
{
    return ResourceMananger::getSingleton()->getResource<GuiTextureInfo>("Gui/Textures", id);
}

// The unit type is tested before the cast, so anything that is not a spaceship, null included,
// counts as not grouped.
bool inGroup(const SpaceUnit* unit)
{
    auto* ship = unit && unit->unitType == SPACEUNIT_SPACESHIP ? dynamic_cast<const Spaceship*>(unit) : nullptr;
    return ship && ship->group;
}

} // namespace

// Decides how a ship's eye button looks. The game data must hold this very object under the id: a
// ship that has left the galaxy, or whose id now belongs to another unit, gives Absent. A ship in
// the galaxy but outside the selected star system gives Shown.
Editor::EyeLook Editor::eyeLookOf(const SpaceUnit* unit) const
{
    if (!unit || !mGameData || mGameData->getSpaceUnit(unit->id) != unit)
        return EyeLook::Absent;
    // The location id is compared only when the type says star system, since the number alone does
    // not tell what kind of place it belongs to.
    if (mSelectedStarsystem && unit->locationType == LOCATION_STARSYSTEM_TYPE &&
        unit->locationID == mSelectedStarsystem->id)
        return EyeLook::Here;
    return EyeLook::Shown;
}

void Editor::clearFleetLists()
{
    if (!mGuiManager)
        return;
    for (const char* name : {kFleetList, kShipList})
        if (List* list = mGuiManager->getList(name))
            list->clear();
    if (ComboBox* box = mGuiManager->getComboBox(kAddingFactionCombo))
        clearCombo(box);
}

// Rebuilds both lists and the faction combo from mFleets, mSpaceships and the game data's
// factions. Nothing is updated in place, so a change to a ship's group, name or location shows
// only after the next run. Both ways out reset mFleetPanelDirty.
void Editor::refreshFleetLists()
{
    if (!mGuiManager) {
        mFleetPanelDirty = false;
        return;
    }
    // The adding-mode faction is kept across refreshes while its row is still there.
    ListRow* kept = comboSelection(mGuiManager->getComboBox(kAddingFactionCombo));
    // The id is copied as text because clearFleetLists empties the combo that the selected row
    // belongs to; the row pointer must not be used after that.
    const std::string keptFaction = kept ? kept->getId() : std::string();
    clearFleetLists();
    if (List* fleets = mGuiManager->getList(kFleetList))
        for (const auto& entry : mFleets)
            if (entry.second)
                fleets->createRow(entry.second->name, "", std::to_string(entry.second->id), -1, entry.second, true);
    if (List* ships = mGuiManager->getList(kShipList)) {
        // Taking the listener off first keeps the editor registered once, however often the lists
        // are refreshed.
        ships->removeActionListener(this);
        ships->addActionListener(this);
        for (const auto& entry : mSpaceships) {
            SpaceUnit* unit = entry.second;
            if (!unit)
                continue;
            // The map key serves as row id and as part of each widget's path. Key 17 gives the row
            // "Editor/FleetManagement/SpaceShips/List/17" and its button the same path with
            // "/_button" added.
            const std::string id = std::to_string(entry.first);
            auto* row = new Panel(std::string(kShipList) + "/" + id, id);
            row->setSize(1, kRowHeight);
            row->setLayout(std::make_unique<BorderLayout>(true, true, false));
            // Named "_button" so the list takes it as the row's selection button.
            auto* name = new Button(std::string(kShipList) + "/" + id + "/_button", "_button");
            name->setSize(1, kRowHeight);
            name->caption = unit->getDisplayName();
            if (TextArea* caption = name->getCaption()) {
                // A ship's name is the player's words: shown as typed.
                caption->mLocalize = false;
                caption->mPlainText = true;
                caption->setText(name->caption);
            }
            name->setTexture("Default/Button2/Toggle");
            name->useToggleLayout(true);
            row->add(name, BorderLayout::CENTER, true);
            auto* icons = new Panel(std::string(kShipList) + "/" + id + "/icons", "icons");
            icons->setLayout(std::make_unique<FlowLayout>(0, 0, false, false, false, 0.0f));
            icons->setSize(kIconsWidth, kRowHeight);
            auto* infleet = new Panel(std::string(kShipList) + "/" + id + "/infleet", "infleet");
            infleet->setBounds(0, 0, kRowHeight, kRowHeight);
            infleet->setTextureInfo(
                guiTexture(inGroup(unit) ? "Editor/Icon/InFleet/Highlighted" : "Editor/Icon/InFleet/Normal"));
            icons->add(infleet, -1, true);
            auto* eye = new Button(std::string(kShipList) + "/" + id + "/showbutton",
                                   GuiRect{0, 0, kRowHeight, kRowHeight}, "showbutton", guiTexture("Editor/Button/Eye"),
                                   false);
            eye->mActionCommand = kShowCommand;
            // The button carries the unit's id rather than its pointer, so whoever handles the
            // command has to look the unit up again.
            eye->mActionValue = unit->id;
            eye->addActionListener(this);
            const EyeLook look = eyeLookOf(unit);
            eye->setEnabled(look != EyeLook::Absent);
            // The state is picked from the toggle flag as well as the look, so a toggled eye stays
            // toggled whether it is enabled or not.
            if (look == EyeLook::Absent)
                eye->setState(eye->isToggled() ? Button::TOGGLED_DISABLED : Button::DISABLED);
            else
                eye->setState(eye->isToggled() ? Button::TOGGLED : Button::NORMAL);
            if (TextArea* caption = eye->getCaption())
                caption->setColour(look == EyeLook::Absent ? kEyeGrey : kEyeWhite, true);
            // Only the button itself turns green for a ship in the selected star system; its
            // caption stays white as for Shown.
            if (look == EyeLook::Here)
                eye->setColour(kEyeHere, true);
            icons->add(eye, -1, true);
            row->add(icons, BorderLayout::EAST, true);
            // The row keeps the SpaceUnit pointer as user data. collectShipsToAdd and
            // deleteUnplacedShip cast it back without a check, so nothing but a SpaceUnit* may be
            // stored here.
            ships->addElementAsRow(row, id, kRemoveTexture, unit);
        }
    }
    if (ComboBox* factions = mGuiManager->getComboBox(kAddingFactionCombo)) {
        if (mGameData)
            for (const auto& entry : mGameData->getFactions())
                if (entry.second)
                    factions->addItem(std::to_string(entry.second->id), std::to_string(entry.second->id),
                                      entry.second->id, entry.second);
        List* rows = factions->getList();
        // With "3" kept and only rows "1" and "2" left, the first row "1" is selected. A combo
        // without rows is left without a selection.
        if (rows && !rows->getRows().empty())
            selectComboRow(factions, rows->findItem(keptFaction) ? keptFaction : rows->getRows().front()->getId());
    }
    mFleetPanelDirty = false;
}

void Editor::refreshAndRelease(std::set<SpaceUnit*>) { refreshFleetLists(); }

// Gathers what the adding mode would place. Ships are inserted into the caller's set without
// clearing it first, while factionId is written on every path and stays -1 when there is no GUI or
// no faction row is selected.
void Editor::collectShipsToAdd(std::set<SpaceUnit*>& units, int32_t& factionId)
{
    factionId = -1;
    if (!mGuiManager)
        return;
    if (List* ships = mGuiManager->getList(kShipList))
        for (Panel* row : ships->getRows())
            if (ships->getSelectedRows().count(row))
                if (auto* listRow = dynamic_cast<ListRow*>(row))
                    if (auto* unit = static_cast<SpaceUnit*>(listRow->mUserData))
                        // A ship in a fleet travels with its fleet, never into the scene alone.
                        if (!inGroup(unit))
                            units.insert(unit);
    if (ListRow* faction = comboSelection(mGuiManager->getComboBox(kAddingFactionCombo)))
        factionId = faction->mValue;
}

// The id is looked up in the galaxy only, so a ship that already lives just in mSpaceships is left
// as it is.
void Editor::removeShipFromFleet(int32_t shipId)
{
    SpaceUnit* unit = mGameData ? mGameData->getSpaceUnit(shipId) : nullptr;
    if (!unit || unit->unitType != SPACEUNIT_SPACESHIP)
        return;
    detachShipFromFleet(unit);
}

// Takes a ship out of the galaxy while keeping the object alive. It loses its faction, then its
// visual, then its entry in the game data, and is finally filed in mSpaceships. The ship's group
// is not touched here.
void Editor::detachShipFromFleet(SpaceUnit* ship)
{
    if (!ship || !mGameData)
        return;
    ship->factionID = -1;
    // A ship that was never drawn, or an editor without an open scene, skips this step and still
    // leaves the galaxy.
    if (ship->getVisual() && mStarsystemEditorController)
        if (Scene3D* scene = mStarsystemEditorController->getStarsystemScene())
            if (SpaceUnitVisual* visual = scene->findObject(ship->id))
                scene->removeObject(visual);
    // Comparing the pointer keeps another unit that holds the same id from being removed. The ship
    // is used again below, so it has to survive this call.
    if (mGameData->getSpaceUnit(ship->id) == ship)
        mGameData->removeSpaceUnit(ship->id, false);
    // It stays in mSpaceships: saved into the ships file with its fleet.
    mSpaceships[ship->id] = ship;
    mFleetPanelDirty = true;
}

// The galaxy is asked first and mSpaceships second, so ships that are placed nowhere can open
// their context too. An id known to neither does nothing.
void Editor::openSpaceUnitContext(int32_t unitId, int screenX, int screenY)
{
    SpaceUnit* unit = mGameData ? mGameData->getSpaceUnit(unitId) : nullptr;
    if (!unit) {
        auto found = mSpaceships.find(unitId);
        unit = found == mSpaceships.end() ? nullptr : found->second;
    }
    if (unit)
        openSpaceshipContext(unit, screenX, screenY);
}

// The fleet manager marks the ships located there: the star system the star-system editor shows.
int32_t Editor::getShownUnitId() const { return mSelectedStarsystem ? mSelectedStarsystem->id : -1; }
