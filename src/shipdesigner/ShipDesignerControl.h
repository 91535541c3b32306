#pragma once
// The ship designer screen, controller of the overlay "ShipDesigner": the hull, module and component lists
// of the race (ShipDesignerLists.cpp), the 3-D view of the layout in its render texture, the six dialogs
// and the designer's commands. Built by the application when a match begins (with the client's game data)
// or by the editor, owned by the screen manager; it owns its scene, controller, boards and layouts.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <OgreTexture.h>

#include "core/CameraListener.h"
#include "core/MessageDispatcher.h"
#include "gamedata/ConsoleCommandListener.h"
#include "gui/DragListener.h"
#include "gui/GuiControl.h"
#include "gui/GuiElementListener.h"
#include "screens/MatchScreen.h"

class CheckBox;
class Faction;
class GameData;
class GuiTextureInfo;
class LayoutBoard;
class MessageDialog;
class Panel;
class ShipComponent;
class ShipComponentButton;
class ShipDesignerScene;
class ShipDesignerSceneController;
class ShipHull;
class ShipLayoutCategory;
class ServerBase;
class SpaceshipLayout;
class TabbedPanel;
class Technology;

namespace Ogre {
class Viewport;
}

class ShipDesignerControl : public GuiControl,
                            public GuiElementListener,
                            public MatchScreen,
                            public ConsoleCommandListener {
public:
    static const char* const SCREEN;
    static const char* const RENDER_TEXTURE;
    static const char* const VIEWPORT;
    static const char* const HULLS;
    static const char* const MODULES;
    static const char* const DETAILS;
    static const char* const COMPONENTS;
    static const char* const TAB_CONTENT;
    static const int NO_RACE = 99;
    static const int BUTTON_SIZE = 96;
    static const int PICTURE_SIZE = 64;
    static const int DIALOG_SIZE = 300;

    ShipDesignerControl(GuiManager* manager, ContentPane* overlay, GameData* gameData);
    ~ShipDesignerControl() override;

    void init() override;
    void release() override;
    void setActive(bool active) override;
    bool update(float dt) override;
    void handleAction(ActionEvent& event) override;

    // The layout being edited, or null.
    SpaceshipLayout* getCurrentLayout() const override { return mCurrentLayout.get(); }
    // Editor: the lists come from the technology trees (the race's first) up to the level; layouts go to
    // the category. A first tree outside 0-2 leaves no race, so no lists.
    void openLayoutForEditing(const std::vector<int32_t>& trees, int techLevel, ShipLayoutCategory* category);
    // The server's word that a layout was added: a reply to this edit's first save (old id = the edit's
    // UUID) gives the edited layout the new id. The browser is rebuilt in any case.
    void setLayoutIdToOpen(const std::string& from, const std::string& to) override;
    // The client's word that the faction's layouts changed: the layout browser follows.
    void refresh() override { onLayoutsChanged(); }
    void onLayoutsChanged() { rebuildLayoutBrowser(); }

    // ---- lists (ShipDesignerLists.cpp) ----
    void buildLists();
    // hulls: the resolved hulls, shared by both lists.
    void buildHullList(const std::vector<ShipHull*>& hulls);
    void buildModuleList(const std::vector<ShipHull*>& hulls);
    // After sortOwnedTechnologies, as buildLists calls it.
    void buildComponentTabs();
    void clearHullList();
    void clearModuleList();
    void clearComponentTabs();
    // A list's button for a hull, module or component, made on its first show and kept across the shows
    // after (making them all again each time cost most of a show); made by make when there is none yet.
    ShipComponentButton* keptButton(const void* shown, const std::function<ShipComponentButton*()>& make);
    // Takes kept buttons out of their lists; the GUI lets go of them as it would of deleted ones.
    void detachKeptButtons(const std::vector<ShipComponentButton*>& buttons);
    void deleteKeptButtons();
    // The three lists and the auto-create dialog emptied together, laid out once.
    void clearLists();
    // mounts: the module sizes of the free mounts, null without a list.
    void updateModuleButtons(const std::vector<int32_t>* mountSizes);
    void updateModuleButtonsFromScene();
    void updateComponentButtons();
    Panel* createRasterBoard(const std::string& name, const ShipHull& hull);
    void showTab(const std::string& tab);
    void previewHull(ShipHull* hull);
    void hidePreviewBoards();
    bool elementEntered(GuiElementEvent& event) override;
    bool elementExited(GuiElementEvent& event) override;

    // ---- the details panel (ShipDesignerDetails.cpp) ----
    static const int DETAIL_COUNT = 15;
    // The 15 values, their text areas and formats, in the designer's order.
    static const char* detailArea(int index);
    // The text a detail value shows, before localisation (the percent key still in brackets).
    static std::wstring detailText(int index, float value);
    // Storage over Globals shipdesigner/spacehipData/"energyStockMax"; 0 (an empty bar) when that is missing,
    // not positive or not finite.
    static float energyStockFraction(float storage);
    // Values, caption, energy bars, costs and ability icons of the layout (the edited one when useCurrent).
    void updateDetails(SpaceshipLayout* layout = nullptr, bool useCurrent = true);
    // One icon per unit command: a second one of the same name is not added.
    void addAbilityIcon(int commandType);
    const float* getDetailValues() const { return mDetailValues; }

    // ---- the layout browser and the console (ShipDesignerBrowser.cpp) ----
    void showLayoutBrowser() { rebuildLayoutBrowser(); }
    // Per tab of the race's browser: a row per layout of that hull group, opened, deleted or published.
    void rebuildLayoutBrowser();
    // "save_layouts <file>" and "load_layouts <file> [faction id]"; false for any other command.
    bool consoleCommand(const std::string& word, const std::vector<std::string>& arguments) override;
    bool onConsoleCommand(const std::wstring& name, const std::vector<std::wstring>& arguments);

    // ---- the auto-create dialog (ShipDesignerAutoCreate.cpp) ----
    static const int AUTO_CREATE_LAST_COMMAND = 26;
    // What makes a layout for (commands without attack, faction, ship class, -1 for attack else 0); the
    // automatic builder unless a test records the calls. The caller owns the layout; null for none.
    using LayoutBuilder = std::function<SpaceshipLayout*(uint32_t, const Faction*, int32_t, int32_t)>;
    // A row per command the ship creation offers (or that has no record), left for even types, right for odd.
    void buildAutoCreateDialog();
    void clearAutoCreateDialog();
    // The OR of the ticked commands.
    uint32_t autoCreateMask() const;
    // The built layout replaces the edited one as a new, unsaved edit; none leaves the edit and says so.
    void autoCreateLayout();
    void setAutoButtonEnabled(bool enabled);
    void setLayoutBuilder(LayoutBuilder builder) { mLayoutBuilder = std::move(builder); }
    void setSaveButtonsEnabled(bool enabled);
    void hideActualLayout();
    void showActualLayout();

    // ---- saving (ShipDesignerSaving.cpp) ----
    // Move (or a station hull), more output than drain and, for an Arthrox hull, every module mount filled;
    // false with the reason in the message box.
    bool validateLayout();
    // False when the name begins with "_" (the reserved categories' names).
    static bool isLayoutNameValid(const std::wstring& name);
    bool isLayoutNameTaken(const std::wstring& name) const;
    // The Save-As dialog answered OK: refused, the overwrite question, or a new layout.
    void saveAs();
    void saveAsNew();
    // The edited layout, under the name, replaces the stored layout of that name.
    void saveUnderName(const std::wstring& name);
    void deleteLayout(int32_t layoutId);
    void setLayoutPublished(int32_t layoutId, bool published);
    // The category a game-mode save goes to.
    static const char* saveCategoryFor(const SpaceshipLayout& layout);

    // ---- editing on the boards (ShipDesignerEditing.cpp) ----
    // A copy of the stored layout becomes the edited one.
    void openLayout(SpaceshipLayout* layout);
    void clearEditor();
    // "ResetBlueprint": the stored layout of the same id again, or a blank layout of the same hull; a named
    // layout the faction no longer holds stays as it is.
    void restoreLayout();
    // A component of the list dragged towards the boards; one with no used cells is never dragged.
    void startComponentDrag(const std::string& component);
    // What the scene controller's placing asks: the previewed hull becomes the edited layout (a Xor module
    // on its solo hull), a first module gets a layout of its own around it (null without a solo hull), a Xor
    // layout takes the root its modules ask for (true when a layout was examined).
    void beginPendingLayout(ShipHull* hull = nullptr);
    SpaceshipLayout* createSoloLayout(const SpaceshipLayout& module);
    bool rebaseModularLayout();
    // A layout on the hull's solo hull with the hull mounted as its module; null unless a Xor hull links one.
    std::unique_ptr<SpaceshipLayout> makeSoloLayout(ShipHull* hull);
    // The edited layout and its modules as raster boards with a LayoutBoard each over the 3-D view.
    void buildLayoutBoards();
    // The scene and the controller show the layout (null: nothing), the camera reset when asked.
    void setPreviewLayout(SpaceshipLayout* layout, bool reset);
    // What the boards tell the screen.
    void refreshAfterBoardChange();
    void onComponentPlaced();
    void playSnapSound();
    void onDragAbort();
    // Camera events of the designer's view: arrived (1) shows the boards again, moving (2) hides them.
    void onCameraArrived();
    void onCameraMoving();
    bool elementPressed(GuiElementEvent& event) override;
    // A random (version 4) UUID in its 36-character lowercase text form.
    static std::string makeLayoutUuid();

    // ---- state, for the views and the tests ----
    int getRace() const { return mRace; }
    int getCellSize() const { return mCellSize; }
    bool isInitialised() const { return mInitialised; }
    bool isPreviewing() const { return mPreview; }
    bool isEditorMode() const { return mEditorMode; }
    int getSoundSourceId() const { return mSoundSourceId; }
    SpaceshipLayout* getPendingLayout() const { return mPendingLayout.get(); }
    ShipDesignerScene* getScene() const { return mScene.get(); }
    ShipDesignerSceneController* getSceneController() const { return mController.get(); }
    MessageDialog* getDialog(const std::string& shortName) const;
    const std::map<std::string, Panel*>& getHullBoards() const { return mHullBoards; }
    const std::vector<ShipComponentButton*>& getHullButtons() const { return mHullButtons; }
    const std::vector<ShipComponentButton*>& getModuleButtons() const { return mModuleButtons; }
    const std::vector<ShipComponentButton*>& getComponentButtons() const { return mComponentButtons; }
    const std::string& getLayoutUuid() const { return mLayoutUuid; }
    const std::map<Panel*, SpaceshipLayout*>& getBoardClones() const { return mBoardClones; }
    const std::map<LayoutBoard*, SpaceshipLayout*>& getLayoutBoards() const { return mLayoutBoards; }
    Panel* getActualLayoutPanel() const { return mActualLayout; }
    Panel* getLayoutBrowserPanel() const { return mLayoutBrowser; }
    MessageDispatcher& getSoundDispatcher() { return mSoundDispatcher; }
    MessageDispatcher& getMusicDispatcher() { return mMusicDispatcher; }
    bool hasRenderTexture() const { return static_cast<bool>(mRenderTexture); }
    // How often the drop target and the key receiver were registered (once however often shown).
    int getDropTargetRegistrations() const { return mDropTargetAdded ? 1 : 0; }
    // Tests edit a layout without the boards' editing.
    void setCurrentLayoutForTest(std::unique_ptr<SpaceshipLayout> layout);
    const std::set<int32_t>& getEditorTechnologies() const { return mEditorTechnologies; }
    int getEditorTechLevel() const { return mEditorTechLevel; }
    ShipLayoutCategory* getEditorCategory() const { return mEditorCategory; }

    // trunc(window width x cellSize / referenceScreenWidth); a reference that is missing, 0 or not finite
    // counts as the window width (scale 1, one log line).
    static int computeCellSize(int windowWidth, float cellSize, float referenceWidth);

private:
    // The screen's part in drags (the component drags of the boards).
    class DragPart : public DragListener {
    public:
        explicit DragPart(ShipDesignerControl& owner) : owner(owner) {}
        void dragUpdated(const DragRecord&) override {}
        void dropped(const DragRecord&) override {}
        void cancelled(const DragRecord&) override { owner.onDragAbort(); }

    private:
        ShipDesignerControl& owner;
    };
    // The screen as a listener of the designer camera's events.
    class CameraPart : public CameraListener {
    public:
        explicit CameraPart(ShipDesignerControl& owner) : owner(owner) {}
        bool cameraChannel1(CameraMessage&) override
        {
            owner.onCameraArrived();
            return false;
        }
        bool cameraChannel2(CameraMessage&) override
        {
            owner.onCameraMoving();
            return false;
        }

    private:
        ShipDesignerControl& owner;
    };

    Panel* element(const std::string& id) const;
    Panel* rootPanel() const;
    void createDialogs();
    void removeDialogs();
    void createRenderTarget();
    void attachSceneController();
    void detachSceneController();
    void releaseRenderTarget();
    void sendShowTabSound();
    bool isInList(const GuiElementEvent& event, const std::vector<ShipComponentButton*>& buttons,
                  ShipComponentButton*& button) const;
    void leavePreview(bool showNothing);
    ShipHull* resolveHull(void* group) const;
    // The local faction's technologies, sorted, for the lists' group resolution (nothing in editor mode).
    void sortOwnedTechnologies();
    // The best member of each hull group, into a buffer kept across shows.
    const std::vector<ShipHull*>& resolveHulls();
    Panel* tabContent(const std::string& tab) const;
    void layOutLists();
    void deleteLayout(std::unique_ptr<SpaceshipLayout>& layout);
    void replaceCurrentLayout(std::unique_ptr<SpaceshipLayout> layout);
    void playGuiSound(const std::string& cue);
    void stopDragLoop();
    // The scene shows the edited layout, its boards are laid out and shown.
    void showEditedLayout();
    // The message box as a popup.
    void showMessage(const std::wstring& text);
    // The server's own check, run before anything is sent; a refusal is logged and shown.
    bool passesSaveCheck(const SpaceshipLayout& layout);
    void storeInEditorCategory(const std::wstring& name);
    void printToConsole(const std::wstring& text) const;
    void saveLayoutsToFile(const std::string& path);
    void loadLayoutsFromFile(const std::string& path, Faction* faction);
    Panel* browserRow(const SpaceshipLayout& layout, bool published);
    // The edited layout's hull group; without one, a tab with layouts rather than an empty one.
    void selectBrowserTab();
    ServerBase* serverInterface() const;

    MessageDispatcher mSoundDispatcher;
    MessageDispatcher mMusicDispatcher;
    int mSoundSourceId;
    GameData* mGameData;
    Faction* mLocalFaction = nullptr;
    int mRace = NO_RACE;
    int mCellSize = 0;
    std::unique_ptr<SpaceshipLayout> mCurrentLayout;
    std::unique_ptr<SpaceshipLayout> mPendingLayout;
    bool mInitialised = false;
    bool mPreview = false;
    Ogre::TexturePtr mRenderTexture;
    Ogre::Viewport* mRenderViewport = nullptr;
    std::unique_ptr<GuiTextureInfo> mViewportTexture;
    std::unique_ptr<ShipDesignerScene> mScene;
    std::unique_ptr<ShipDesignerSceneController> mController;
    DragPart mDragPart{*this};
    CameraPart mCameraPart{*this};
    // The element a component drag was started from (the overlay drags a copy of it).
    std::unique_ptr<Panel> mDragSource;
    // The camera moved since the last frame; the boards it hid come back once it rests.
    bool mCameraMoved = false;
    bool mHiddenByCamera = false;
    bool mDropTargetAdded = false;
    bool mKeysAdded = false;
    bool mControllerInput = false;

    Panel* mEditorPanel = nullptr;
    Panel* mLayoutBrowserRoot = nullptr;
    TabbedPanel* mComponents = nullptr;
    Panel* mCaptionPanel = nullptr;
    Panel* mConsumptionBar = nullptr;
    Panel* mStockBar = nullptr;
    Panel* mCostsPanel = nullptr;
    Panel* mAbilitiesPanel = nullptr;
    Panel* mAutoCreateDialog = nullptr;
    Panel* mViewport = nullptr;
    Panel* mLeftMenu = nullptr;
    Panel* mHumansNorth = nullptr;
    Panel* mXorNorth = nullptr;
    Panel* mHulls = nullptr;
    Panel* mModules = nullptr;
    Panel* mDetails = nullptr;
    Panel* mLayoutList = nullptr;
    Panel* mActualLayout = nullptr;
    Panel* mPreviewLayout = nullptr;
    Panel* mLayoutBrowser = nullptr;
    std::vector<MessageDialog*> mDialogs;

    std::map<std::string, Panel*> mHullBoards;
    // Raster board clone -> the layout it shows; board widget -> the layout it edits.
    std::map<Panel*, SpaceshipLayout*> mBoardClones;
    std::map<LayoutBoard*, SpaceshipLayout*> mLayoutBoards;
    // Boards made while the lists were filled with the layouts off, placed once the lists are.
    std::vector<Panel*> mUnplacedBoards;
    std::vector<ShipComponentButton*> mHullButtons;
    std::vector<ShipComponentButton*> mModuleButtons;
    std::vector<ShipComponentButton*> mComponentButtons;
    // Hull, module or component -> its button, for the race they were made for.
    std::unordered_map<const void*, ShipComponentButton*> mKeptButtons;
    // Kept buttons made since the lists were last laid out: the only ones whose parts are laid out then.
    std::unordered_set<const ShipComponentButton*> mNewButtons;
    // Kept across shows, so that a show allocates none of them anew.
    std::vector<const Technology*> mOwnedTechnologies;
    std::vector<ShipHull*> mResolvedHulls;
    std::vector<ShipComponent*> mResolvedComponents;
    int mKeptButtonsRace = NO_RACE;

    bool mEditorMode = false;
    std::set<int32_t> mEditorTechnologies;
    int mEditorTechLevel = 0;
    ShipLayoutCategory* mEditorCategory = nullptr;
    float mDetailValues[DETAIL_COUNT] = {};
    std::string mLayoutUuid;
    // The auto-create dialog's check boxes and the command each stands for.
    std::map<CheckBox*, int> mAutoCreateBoxes;
    LayoutBuilder mLayoutBuilder;
    // What the Yes/No dialog was opened for, and the id it concerns.
    std::string mYesNoTag;
    int32_t mYesNoTagId = -1;
};
