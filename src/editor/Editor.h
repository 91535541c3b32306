#pragma once
// The one screen of editor mode ("Editor"): holds the edited galaxy (its game data, the ships, fleets and
// groups outside factions, the layout categories), the file menu with its save request, load, save and
// galaxy settings panels, and the selection the editor's panels work on. Built by the screen factory only
// when the editor's GUI file is loaded; owned by the screen manager. It owns the game data it edits.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <OgreVector.h>

#include "gamedata/GameCreationParameters.h"
#include "gamedata/ShipLayoutCategories.h"
#include "gui/GuiControl.h"
#include "gui/SliderListener.h"
#include "gui/TextBoxListener.h"
#include "network/GameEventSource.h"
#include "screens/FleetEditorLink.h"
#include "ships/Fleetmanager.h"

class AsteroidField;
class Button;
class ComboBox;
class Faction;
class FleetSpawnObject;
class GameData;
class List;
class ListRow;
class MessageDialog;
struct Marker;
class Panel;
class Planet;
class ShipLayoutCategory;
class Slider;
class SpaceUnit;
class SpaceshipLayout;
class Starlane;
class Starsystem;
class StarsystemEditorController;
class TextBox;
class VardaneContainer;
class WaypointList;
class WaypointLists;

class Editor : public GuiControl, public SliderListener, public TextBoxListener, public FleetEditorLink {
public:
    static const char* const SCREEN_NAME;  // "Editor"
    static const char* const SCENES_OVERLAY;  // "EditorScenes"

    Editor(GuiManager* manager, ContentPane* overlay);
    ~Editor() override;

    // The registered "Editor" screen, or null.
    static Editor* findScreen();
    virtual GameData* getGameData() const { return mGameData; }

    void handleAction(ActionEvent& event) override { handleCommand(event); }
    void init() override;
    void release() override;
    void setActive(bool active) override;
    bool update(float dt) override;

    // The menu and file commands first; the rest of the editor's commands follow them.
    void handleCommand(ActionEvent& event);
    // True when the command is one of the menu's, the file panels' or the galaxy settings'.
    bool handleMenuCommand(ActionEvent& event);

    void valueChanged(SliderEvent& event) override { onSliderChanged(event); }
    void textChanged(TextBoxEvent& event) override { onTextChanged(event); }
    void onSliderChanged(SliderEvent& event);
    void onTextChanged(TextBoxEvent& event);

    // Menu and panels.
    void askSaveBeforeNew();
    void newGalaxy();
    void openLoadPanel();
    void fillLoadScenarioList();
    void fillLoadFileList();
    void openSavePanel();
    void fillSaveCampaignList();
    void fillSaveScenarioList();
    void fillSaveFileList();
    void updateTitle();
    void setGalaxyMapTogglesEnabled(bool enabled);
    void setStarsystemTogglesEnabled(bool enabled);
    void buildGalaxySettings();
    void fillSkyboxList();
    void buildColourChooser();
    void setUpNewFactions();
    void rebuildFactionPanels();
    // ---- faction settings (EditorFactionSettings.cpp) ----
    // The research globals' "maxLevel", truncated; 0 when missing.
    static int maxTechLevel();
    // The technologies of the faction's trees up to its minTechlevel, in place of what it had.
    static void grantStartTechnologies(Faction& faction);
    static void setFactionCamera(Faction& faction, const Ogre::Vector3& position, const Ogre::Vector3& pivot);
    void setPlayerFaction(int32_t id);
    void cycleFactionRace(int32_t id);
    // The new faction's id; -1 when none was added (all ids 0..15 taken, or no galaxy).
    int32_t addNewFaction();
    void removeFactionById(int32_t id);
    void openColourChooser(int32_t id);
    Faction* factionOf(int32_t id) const;

    // The combo box's selected row (selected by name or picked), null for none.
    ListRow* comboSelection(ComboBox* box) const;

    // ---- object context panels and the planet menu (EditorContextPanels.cpp, EditorPlanetMenu.cpp) ----
    // Each open operation stores its object in the selection member of its kind, fills its panel and places
    // it at the cursor; false (nothing changed) for a null object.
    bool openSpaceshipContext(SpaceUnit* unit, int x, int y);
    bool openGenericUnitContext(SpaceUnit* unit, int x, int y);
    // False unless the id names a star system of the galaxy; multiple: more than one system is selected.
    bool openStarsystemContext(int32_t starsystemId, int x, int y, bool multiple);
    void hideStarsystemContext();
    // A null lane hides the lane panel and answers false.
    bool openStarlaneContext(Starlane* lane, int x, int y);
    void hideStarlaneContext();
    void hideGalaxyContexts();
    // Hides the panels of the star-system editor; the generic unit, star-system and lane panels stay.
    void hideObjectContexts();
    void openNoObjectContext(int x, int y);
    bool openAsteroidFieldContext(AsteroidField* field, int x, int y);
    void openFleetSpawnContext(FleetSpawnObject* spawner, int x, int y);
    bool openMarkerContext(Marker* marker, int x, int y);
    // The spawn panel's faction row read as an id; -1 when no row is chosen.
    int32_t getSpawnFactionId() const;
    // Moved so that it ends inside the render window at the right and bottom edges (no lower bound).
    static void placeAtCursor(Panel* panel, int x, int y);

    void openPlanetContext(int32_t planetId, int x, int y);
    void refreshPlanetSliders(Planet* planet);
    // Left of the cursor when it would pass the viewport's right edge; centred vertically.
    static void placePlanetContext(Panel* menu, int x);
    void fillTechLevelCombos(const Faction* faction);
    void refreshPlanetObject(int32_t planetId);
    void applyHumanPopulation();
    // The planet rows of the slider listener; false for a command that is none of them.
    bool onPlanetSlider(Slider* slider, float value);
    // Aliases typed into the panels are refused above this length.
    static constexpr size_t MAX_ALIAS_LENGTH = 64;
    // ---- end of the context panels ----

    // ---- the command rows after the menu's (EditorCommands.cpp) ----
    // True when a row of the table took the command (the rows that do nothing included).
    bool dispatchCommand(ActionEvent& event);
    // The command row a command selects: its position in the table counted from 2 (1 is the menu), 0 for none.
    static int commandRow(const std::string& command);

    // Sources are read by the type the command expects; a source of another type gives nothing.
    static TextBox* asTextBox(VardaneContainer* element);
    static ComboBox* asComboBox(VardaneContainer* element);
    static Button* asButton(VardaneContainer* element);
    static List* asList(VardaneContainer* element);
    // The decimal integer a text box's text begins with (blanks first, an optional sign); nothing when the
    // text does not begin with one or it lies outside 32 bits.
    static std::optional<int32_t> textBoxNumber(VardaneContainer* source);
    static std::optional<std::wstring> sourceText(VardaneContainer* source);
    std::optional<int32_t> comboValue(VardaneContainer* source) const;
    std::optional<std::string> comboName(VardaneContainer* source) const;
    static std::optional<bool> buttonState(VardaneContainer* source);

    // The view commands: the current controller's edit mode.
    void setGalaxyMapEditMode(int mode);
    void setStarsystemEditMode(int mode);
    void hideShipPanels();
    // The fleet spawner's faction: the lowest-id computer faction, else the last player faction visited
    // below 99; -1 for none.
    static int32_t chooseSpawnerFaction(const GameData* data);
    static void createWaypointList(WaypointLists& lists, const std::string& name);
    static void removeWaypointList(WaypointLists& lists, const std::string& name);

    // The star-system editor's creation operations; nothing until that editor is built.
    void createFleetSpawner(int32_t factionId);
    void createAsteroidField();
    void createPlanet(bool gas);
    void createSpaceUnits();

    // The star-system editor's read-out of the unit under the mouse (none: null).
    void showSpaceUnitName(SpaceUnit* unit);
    // "SpaceUnit:" for none, else the kind, the id and the name.
    static std::wstring spaceUnitNameLine(const SpaceUnit* unit);
    // The shown star system (null: none) with its name panel and sky box (EditorStarsystemPanels.cpp).
    void setSelectedStarsystem(Starsystem* starsystem);
    // A marker alias of 1..64 characters that no marker of the galaxy has.
    bool isMarkerAliasFree(const std::wstring& alias) const;

    // Operations of the panels that arrive with their own features: each takes its command and, until its
    // panel exists, changes nothing.
    void setSpawnerFaction(ActionEvent& event);
    void setSpawnerStrength(ActionEvent& event);
    void setSpawnerMaxStrengthPerShip(ActionEvent& event);
    void setSpawnerAlias(ActionEvent& event);
    void setSpawnerDestination(ActionEvent& event);
    void setSpawnerIntervalType(ActionEvent& event);
    void setSpawnerStrengthType(ActionEvent& event);
    void setSpawnerStrengthFaction(ActionEvent& event);
    void setSpawnerInterval(ActionEvent& event);
    void setSpawnerLayoutCategory(ActionEvent& event);
    void fillShipLayoutCombo();
    void askNewLayoutCategory(ActionEvent& event);
    void createLayoutCategory(ActionEvent& event);
    void closeCategoryExists(ActionEvent& event);
    void moveLayoutsIntoCategory(ActionEvent& event);
    void copyLayoutsIntoCategory(ActionEvent& event);
    void askRemoveLayoutCategory(ActionEvent& event);
    void removeLayoutCategory(ActionEvent& event);
    void saveLayoutCategories(ActionEvent& event);
    void askDeleteSelectedLayouts(ActionEvent& event);
    void deleteSelectedLayouts(ActionEvent& event);
    void onLayoutListRow(ActionEvent& event);
    void openShipDesigner(ActionEvent& event);
    void selectLayoutCategory(ActionEvent& event);
    void openFleetManager(ActionEvent& event);
    void deleteUnplacedShip(ActionEvent& event);
    void selectSpawnLayout(ActionEvent& event);
    void setCreatingMode(ActionEvent& event);
    void setAddingMode(ActionEvent& event);
    void saveSpaceUnitContext(ActionEvent& event);
    void closeSpaceUnitContext(ActionEvent& event);
    void applySpaceshipContext(ActionEvent& event);
    void closeSpaceshipContext(ActionEvent& event);
    void createWreck(ActionEvent& event);
    void createPlanetContext(ActionEvent& event);
    void onPlanetContextFaction(ActionEvent& event);
    void cancelPlanetContext(ActionEvent& event);
    void setPlanetAlias(ActionEvent& event);
    void openPlanetManagement(ActionEvent& event);
    void alterPlanetMood(ActionEvent& event);
    void changePlanetScheme(ActionEvent& event);
    void saveStarsystemContext(ActionEvent& event);
    void cancelStarsystemContext(ActionEvent& event);
    void setStarsystemsExplored(ActionEvent& event);
    void setStarsystemsActive(ActionEvent& event);
    void addWaypointList(ActionEvent& event);
    void removeCurrentWaypointList(ActionEvent& event);
    void setWaypointsOrdered(ActionEvent& event);
    void showWaypointListRow(ActionEvent& event);
    void selectWaypointRow(ActionEvent& event);
    void moveWaypointDown(ActionEvent& event);
    void moveWaypointUp(ActionEvent& event);
    void refreshWaypointLists();
    void rebuildSpawnPanel();
    void refreshFleetLists() override;
    void setAsteroidFieldAlias(ActionEvent& event);
    void setAsteroidFieldOre(ActionEvent& event);
    void setAsteroidFieldBoronium(ActionEvent& event);
    void setAsteroidFieldChoxid(ActionEvent& event);
    void openFactionPanels(ActionEvent& event);
    void closeFactionPanels(ActionEvent& event);
    void selectPlayerFaction(ActionEvent& event);
    void addFaction(ActionEvent& event);
    void removeFaction(ActionEvent& event);
    void setFactionLayoutCategory(ActionEvent& event);
    void openColourChooser(ActionEvent& event);
    void closeColourChooser(ActionEvent& event);
    void setSecondaryColour(ActionEvent& event);
    void setPrimaryColour(ActionEvent& event);
    void cameraToFactionView(ActionEvent& event);
    void storeFactionView(ActionEvent& event);
    void openMarkerAliasRequest(ActionEvent& event);
    void renameSelectedMarker(ActionEvent& event);
    void createMarkerIfValid(ActionEvent& event);
    void createMarker(ActionEvent& event);
    void hideMarkerAliasRequest(ActionEvent& event);
    void cycleFactionRace(ActionEvent& event);
    void openPlayerNameEditor(ActionEvent& event);
    void storePlayerName(ActionEvent& event);
    void setMinTechLevel(ActionEvent& event);
    void setMaxTechLevel(ActionEvent& event);
    void selectSkybox(ActionEvent& event);
    void removeHoveredMarker(ActionEvent& event);
    void setStarlaneType(ActionEvent& event);

    // ---- objects: the waypoint list panel (EditorWaypoints.cpp) ----
    void clearWaypointPanel();
    // The list named by mCurrentWaypointList; null for none.
    WaypointList* getCurrentWaypointList() const;
    void showWaypointList(const std::string& name);
    // The typed list name in UTF-8; empty without the text box.
    std::string getWaypointListIdText() const;
    void selectWaypoint(int index);
    // Longest list name taken from the text box, in bytes.
    static constexpr size_t MAX_WAYPOINT_LIST_NAME = 64;
    // ---- end objects ----

    // ---- ships and fleets: the spawn panel, the fleet panel and their commands ----
    // (EditorSpawnPanel.cpp, EditorFleetPanel.cpp, EditorLayoutCommands.cpp)
    // What the star-system editor calls while it creates, adds and deletes units.
    // The chosen layout when creating mode is on and the spawn panel's faction row names a faction; else null.
    SpaceshipLayout* getLayoutToCreate();
    // The created ship joins mSpaceships; the mode follows the flag and its button is untoggled when it ends.
    void registerCreatedShip(SpaceUnit* ship, bool keepCreatingMode);
    // The selected rows of the ship list (ships in a group left out) and the adding-mode faction (-1: none).
    void collectShipsToAdd(std::set<SpaceUnit*>& units, int32_t& factionId);
    // After units left the scene: the fleet lists refilled.
    void refreshAndRelease(std::set<SpaceUnit*> units);
    void leaveCreatingMode();
    void leaveAddingMode();

    // The spawn panel: rebuilt whole (rebuildSpawnPanel), emptied, one category's list shown.
    void clearSpawnPanel();
    void showLayoutCategory(const std::string& name);
    // Its layouts go into the default category, those whose names that already holds are destroyed; the
    // default category itself is refused (removing it would destroy every layout it holds).
    void removeLayoutCategoryNamed(const std::string& name);
    // "missionEditor"/"layoutManagement"/"defaultCategoryName".
    static std::string defaultLayoutCategoryName();
    // The copy's name: the text before the first "(" unchanged, then " (", the id and ")".
    static std::wstring layoutCopyName(const std::wstring& name, int32_t copyId);
    // A layout leaves the category and is destroyed unless a category of the editor or a faction still
    // holds it; when destroyed it is no longer the layout to spawn.
    void dropLayoutFromCategory(SpaceshipLayout* layout, ShipLayoutCategory* category);
    // The current category's list and its selected rows' layouts in list order.
    List* currentLayoutList() const;
    std::vector<SpaceshipLayout*> selectedLayouts() const;

    // The fleet panel: both lists and the adding-mode faction combo refilled, or emptied.
    void clearFleetLists();
    // The eye button of a ship row: enabled (green in the shown star system) for a unit of the game data,
    // disabled grey for one only the editor holds.
    enum class EyeLook { Shown, Here, Absent };
    EyeLook eyeLookOf(const SpaceUnit* unit) const;
    // FleetEditorLink: a ship the fleet manager put into a group leaves the galaxy (not mSpaceships).
    void removeShipFromFleet(int32_t shipId) override;
    void detachShipFromFleet(SpaceUnit* ship);
    // The fleet manager's call: the unit of that id in the edited game data, else among the editor's ships
    // placed nowhere (a missing id opens nothing).
    void openSpaceUnitContext(int32_t unitId, int screenX, int screenY) override;
    int32_t getShownUnitId() const override;

    // Editor dialogs: named after their command, answered to handleCommand, shown in "GlassPane".
    MessageDialog* openEditorDialog(const std::string& command, int style, const std::wstring& title,
                                    const std::wstring& message);
    // Out of "GlassPane" and deleted at the end of the frame; anything but an open editor dialog is left.
    void closeEditorDialog(VardaneContainer* source);
    std::set<MessageDialog*> mEditorDialogs;
    std::map<MessageDialog*, std::string> mDialogTexts;
    // The fleet manager's access to the editor's tables while it is open from here.
    std::unique_ptr<Fleetmanager> mEditorFleetmanager;
    // The ship designer was opened from the spawn panel and has not been seen closed since.
    bool mShipDesignerOpen = false;
    // The planet screen was opened from the planet menu in place of the editor's overlays and has not been
    // seen closed since; its close brings them back.
    bool mPlanetScreenOpen = false;
    // The editor's overlays ("Editor" and "EditorScenes") shown or hidden together.
    void setEditorOverlaysShown(bool shown);
    // ---- end of ships and fleets ----

    // Files.
    void closeGalaxy();
    void clearFleetCollections();
    void loadGameData(const std::string& campaign, const std::string& scenario, const std::string& file);
    // False (with the reason) when nothing or not everything was written; an empty name pair is a failure.
    bool saveGameData(const std::string& campaign, const std::string& scenario, const std::string& file,
                      std::string* reason = nullptr);
    // The editor's layout categories from the mission editor's layout file, then one per faction.
    void loadShipLayoutManagement();
    void buildShipLayoutCategories(GameData* data);
    // Fleet spawners whose faction is not in the game data are deleted.
    void removeOrphanFleetSpawnObjects();
    void removeFactionFleetSpawnObjects(int32_t factionId);
    // Unlinked from its star system and destroyed; the fleet spawn panel lets go of it.
    void deleteFleetSpawnObject(FleetSpawnObject* spawner);

    GameEventSource mEventSource;
    bool mSpawnPanelDirty = false;
    ShipLayoutCategories mLayoutCategories;
    ShipLayoutCategory* mCurrentLayoutCategory = nullptr;
    std::map<std::string, List*> mLayoutListsByCategory;
    Panel* mSpawnPanel = nullptr;
    Panel* mFleetPanel = nullptr;
    Fleetmanager::FleetTable mFleets;
    Fleetmanager::GroupTable mGroups;
    Fleetmanager::UnitTable mSpaceships;
    bool mFleetPanelDirty = false;
    bool mGalaxyOpen = false;
    bool mNewGalaxyPending = false;
    bool mQuitPending = false;
    std::string mSelectedCampaign;
    std::string mSelectedScenario;
    std::string mSelectedFile;
    std::string mCurrentCampaign;
    std::string mCurrentScenario;
    std::string mCurrentFile;
    GameCreationParameters mGameCreationParameters;
    GameData* mGameData = nullptr;
    StarsystemEditorController* mStarsystemEditorController = nullptr;
    FleetSpawnObject* mCurrentFleetSpawner = nullptr;
    std::string mCurrentWaypointList;
    Panel* mWaypointPanel = nullptr;
    int mPlayerFactionId = -1;
    std::map<int, Panel*> mFactionPanels;
    bool mFactionPanelDirty = false;
    std::map<int, Panel*> mPrimaryColourButtons;
    std::map<int, Panel*> mSecondaryColourButtons;
    SpaceshipLayout* mSpawnLayout = nullptr;
    bool mCreatingMode = false;
    bool mAddingMode = false;
    SpaceUnit* mSelectedUnit = nullptr;
    Starsystem* mSelectedStarsystem = nullptr;
    int mSelectedPlanetId = -1;
    AsteroidField* mSelectedAsteroidField = nullptr;
    Marker* mSelectedMarker = nullptr;
    Starlane* mSelectedStarlane = nullptr;
    int mSelectedWaypointIndex = -1;
    int mStarsystemEditMode = 0;

private:
    // Both groups of view toggles by element name.
    void setTogglesEnabled(const char* const* names, bool enabled);
    void showPanel(const std::string& name, bool shown);
    void quitProgram();
    void requestScene(int sceneType);
    // Runs after a save: a pending quit, else a pending new galaxy.
    void followUpAfterSave();
    // Saves with the names; a failure is shown and logged, and answers false.
    bool saveAndReport(const std::string& campaign, const std::string& scenario, const std::string& file);
    // A refused name: logged and shown; answers false.
    bool acceptName(const std::string& name);
    // The combo boxes' selections by element id: a row selected by name or picked; none after a clear or
    // a name no row has.
    void clearCombo(ComboBox* box);
    void selectComboRow(ComboBox* box, const std::string& name);
    void fillFolderRows(ComboBox* box, const std::string& folder, bool skipSingleMissions);
    void fillFileRows(ComboBox* box, const std::string& folder);
    void setTextBox(const std::string& name, const std::string& text);
    std::string textBoxText(const std::string& name) const;
    // Layouts shared between the editor's categories and the factions' leave the factions' side before
    // either side deletes them, so each layout is deleted once.
    void detachSharedLayouts();
    void releaseLayoutCategories();
    void takeOverSpawnerCategories();
    void handBackSpawnerCategories();
    bool writeShipsFile(const std::string& path, std::string* reason);
    void readShipsFile(const std::string& path, const std::string& fallback);
    // Fleets, free groups and the ships only the editor holds are deleted, then the tables emptied.
    void deleteFleetCollections();

    void fillFactionPanel(Panel* panel, const Faction& faction, int maxLevel);

    std::map<std::string, std::string> mComboSelections;
    Panel* mColourChooser = nullptr;
};
