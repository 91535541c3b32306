/*
 * Carries the editor screen through its life: init connects listeners and hides the modal panels,
 * update does postponed work, and release and the destructor undo what was set up. Work on the
 * faction, spawn and fleet panels is requested by setting a dirty flag, which the next update acts
 * on. Two further flags remember that the ship designer or the planet screen was opened from here,
 * and update polls for their closing. The GUI manager may be null, so the methods that use it
 * check it first.
 */
#include "editor/Editor.h"

#include "core/InputCore.h"
#include "gamedata/GameData.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/ComboBox.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/GuiManager.h"
#include "gui/List.h"
#include "gui/Panel.h"
#include "gui/ScreenManager.h"
#include "gui/Slider.h"
#include "gui/TextBox.h"
#include "missions/MissionManager.h"
#include "screens/PlanetManagementControl.h"
#include "screens/ScreenHost.h"

const char* const Editor::SCREEN_NAME = "Editor";
const char* const Editor::SCENES_OVERLAY = "EditorScenes";

namespace {
const char* const kContextSliders[] = {
    "PlanetContextMenu/Fill/Slider",       "PlanetContextMenu/Ice/Slider",
    "PlanetContextMenu/Water/Slider",      "PlanetContextMenu/Temperatur/Slider",
    "PlanetContextMenu/Vegetation/Slider", "PlanetContextMenu/PopulationHuman/Slider",
    "PlanetContextMenu/Size/Slider",       "PlanetContextMenu/NativePopulation/Slider",
    "SpaceshipContextPanel/Hitpoints/Slider",
};
const char* const kModalPanels[] = {"Editor/SaveRequestPanel", "Editor/SaveGamePanel", "Editor/LoadGameDataPanel",
                                    "Editor/GalaxySettings"};
} // namespace

Editor::Editor(GuiManager* manager, ContentPane* overlay) : GuiControl(manager, overlay)
{
    mGameCreationParameters.multiplayer = false;
    // The mission manager must exist before the editor is constructed.
    MissionManager::getSingleton()->setScenario("", "null");
}

// The game data stays: the application may still read it while the screens go.
Editor::~Editor()
{
    // ---- ships and fleets: the layout lists are the editor's while the GUI lives ----
    if (mGuiManager && GuiManager::getSingletonPtr() == mGuiManager) {
        // Passing false takes the lists out of the panel without deleting them. The loop below
        // deletes them, and a list still in the panel would be destroyed a second time along with
        // it.
        if (Panel* center = mGuiManager->getElement("Editor/SpawnSpaceUnit/Layouts/CenterPanel"))
            center->removeAllChildren(false);
        for (auto& entry : mLayoutListsByCategory)
            delete entry.second;
    }
    // When the GUI manager is already gone, the pointers are dropped without being deleted.
    mLayoutListsByCategory.clear();
    // ---- end of ships and fleets ----
}

Editor* Editor::findScreen()
{
    ScreenManager* screens = ScreenManager::getSingletonPtr();
    // Null as well when the screen registered under that name is not an Editor.
    return screens ? dynamic_cast<Editor*>(screens->getScreen(SCREEN_NAME)) : nullptr;
}

void Editor::init()
{
    GuiControl::init();
    if (!mGuiManager)
        return;
    // The labels of the editor's scenes lie in their own overlay, over the views and under the menu.
    mGuiManager->show(SCENES_OVERLAY);
    buildGalaxySettings();
    fillSkyboxList();
    // A slider the layout does not contain is skipped; the others report to valueChanged.
    for (const char* name : kContextSliders)
        if (Slider* slider = mGuiManager->getSlider(name))
            slider->addSliderListener(this);
    for (const char* name : kModalPanels)
        showPanel(name, false);
    if (ScreenHost* host = ScreenHost::get())
        mEventSource.addReceiver(host->getSceneRequestReceiver(), false);
    setGalaxyMapTogglesEnabled(false);
    setStarsystemTogglesEnabled(false);
    // Looked up once and kept, so these pointers may be null when the layout lacks the panel.
    mSpawnPanel = mGuiManager->getElement("Editor/SpawnSpaceUnit");
    mFleetPanel = mGuiManager->getElement("Editor/FleetManagement");
    mWaypointPanel = mGuiManager->getElement("Editor/WaypointPanel");
    for (const char* name : {"Editor/WaypointPanel/WaypointLists/List", "Editor/WaypointPanel/Waypoints/List"})
        if (List* list = mGuiManager->getList(name))
            list->addActionListener(this);
    if (Button* properties = mGuiManager->getButton("Editor/Buttons/Properties"))
        properties->setEnabled(false);
    if (ComboBox* campaigns = mGuiManager->getComboBox("Editor/LoadGameDataPanel/CampaignName/ComboBox"))
        campaigns->addActionListener(this);
    if (TextBox* alias = mGuiManager->getTextBox("Editor/MarkerAliasRequestPanel/Alias/TextBox"))
        alias->addTextListener(this);
    buildColourChooser();
    // Drawn above every other overlay.
    Panel* context = mGuiManager->getElement("SpaceshipContextPanel");
    ContentPane* glass = mGuiManager->getOverlay(GuiManager::GLASS_PANE);
    if (context && glass && context->getParent()) {
        // The panel leaves its old parent before it joins the glass pane, and false keeps it alive
        // in between. One without a parent is not moved.
        context->getParent()->removeChild(context, false);
        glass->getContentPanel()->add(context, context->layoutConstraint, true);
    }
}

void Editor::release()
{
    // Undoes the registration made in init, before the base class releases its part. If the host
    // has already gone there is nothing to look up.
    if (ScreenHost* host = ScreenHost::get())
        mEventSource.removeReceiver(host->getSceneRequestReceiver());
    GuiControl::release();
}

void Editor::setActive(bool active)
{
    GuiControl::setActive(active);
    // Runs on each call with false, even if the screen was inactive already, so
    // releaseLayoutCategories has to cope with being repeated.
    if (!active)
        releaseLayoutCategories();
}

bool Editor::update(float)
{
    if (mFactionPanelDirty) {
        rebuildFactionPanels();
        // Cleared after the rebuild, so a flag raised by the rebuild itself does not cause another
        // one on the next update.
        mFactionPanelDirty = false;
    }
    // ---- ships and fleets: the deferred rebuilds (a build refreshes the fleet lists too) ----
    // Layouts the ship designer saved into the default category show once it is closed.
    if (mShipDesignerOpen) {
        GuiControl* designer = ScreenManager::getSingleton()->getScreen("ShipDesigner");
        // A designer screen that no longer exists counts as closed; otherwise the flag would stay
        // set and the spawn panel would miss its rebuild. The check stands before the spawn
        // panel's, so the rebuild happens in this same update.
        if (!designer || !designer->isActive()) {
            mShipDesignerOpen = false;
            mSpawnPanelDirty = true;
        }
    }
    if (mPlanetScreenOpen && !ScreenManager::getSingleton()->isScreenActive(PlanetManagementControl::SCREEN_NAME)) {
        // Cleared so that the overlays are brought back once, not on every later update.
        mPlanetScreenOpen = false;
        setEditorOverlaysShown(true);
    }
    // Neither this flag nor the fleet one is reset here. The called methods have to do it, or the
    // lists would be rebuilt on every update.
    if (mSpawnPanelDirty)
        rebuildSpawnPanel();
    if (mFleetPanelDirty)
        refreshFleetLists();
    // ---- end of ships and fleets ----
    return true;
}

void Editor::setEditorOverlaysShown(bool shown)
{
    if (!mGuiManager)
        return;
    // Both overlays are switched together, so the scene labels do not stay on screen without the
    // menu, or the menu without them.
    for (const char* name : {SCREEN_NAME, SCENES_OVERLAY})
        shown ? mGuiManager->show(name) : mGuiManager->hide(name);
}

void Editor::showPanel(const std::string& name, bool shown)
{
    // Without a GUI manager or a panel of that name nothing happens, so init can go through
    // kModalPanels unchecked.
    if (Panel* panel = mGuiManager ? mGuiManager->getElement(name) : nullptr)
        panel->setVisible(shown, true);
}

void Editor::quitProgram()
{
    // Without a screen host the request has no effect.
    if (ScreenHost* host = ScreenHost::get())
        host->quit();
}
