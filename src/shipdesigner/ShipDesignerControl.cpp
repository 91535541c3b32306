// The ship designer screen's life cycle: construction, init with its render texture, scene and dialogs,
// showing and hiding, release, and the command table. The lists are in ShipDesignerLists.cpp.
#include "shipdesigner/ShipDesignerControl.h"

#include <cmath>

#include <OgreHardwarePixelBuffer.h>
#include <OgreRenderTexture.h>
#include <OgreRoot.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

#include "audio/AudioManagers.h"
#include "audio/MusicMessage.h"
#include "audio/SoundMessage.h"
#include "core/Globals.h"
#include "core/Localization.h"
#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "gamedata/Faction.h"
#include "scene/SceneController.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/DnDOverlay.h"
#include "gui/AbsoluteLayout.h"
#include "gui/FlowLayout.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/MessageDialog.h"
#include "gui/ScreenManager.h"
#include "gui/TabbedPanel.h"
#include "gui/TextArea.h"
#include "screens/ScreenHost.h"
#include "shipdesigner/ShipComponentButton.h"
#include "shipdesigner/ShipDesignerScene.h"
#include "shipdesigner/ShipDesignerSceneController.h"
#include "ships/ShipHull.h"
#include "ships/SpaceshipLayout.h"

// Runs the designer screen from first show to release and turns its GUI commands into calls on the
// lists, boards, dialogs and saving code. setActive(true) runs init when needed, then hands mouse,
// key, frame and drag input to the designer's scene controller; setActive(false) gives them back,
// and release goes through it before it tears the parts down. The scene is drawn into a render
// texture that the viewport panel shows as its picture, so scene, texture, controller and panels
// are made and dropped in a fixed order. mInitialised, mControllerInput and mDropTargetAdded
// remember which paired steps are outstanding.
const char* const ShipDesignerControl::SCREEN = "ShipDesigner";
const char* const ShipDesignerControl::RENDER_TEXTURE = "ShipDesigner/RttTexModel";
const char* const ShipDesignerControl::VIEWPORT = "ShipDesigner/Editor/ShipViewport";
const char* const ShipDesignerControl::HULLS = "ShipDesigner/Editor/Hulls";
const char* const ShipDesignerControl::MODULES = "ShipDesigner/Editor/Modules";
const char* const ShipDesignerControl::DETAILS = "ShipDesigner/Editor/Details";
const char* const ShipDesignerControl::COMPONENTS = "ShipDesigner/Editor/Components";
const char* const ShipDesignerControl::TAB_CONTENT = "ShipDesigner/Components/TabbedPanel/SubPanel/ScrollPane/Content";

namespace {

// Title and message are localisation templates; createDialogs translates them when it builds the
// dialog, so the table itself holds no text of one language.
struct DialogRow {
    const char* name;
    const char* shortName;
    const char* title;
    const char* message;
    int style;
};
// The short name is the key getDialog looks for, while handleAction compares an answer's command
// with the full name. The "dummy" message of the Yes/No dialog is replaced by setMessage before
// the dialog is shown.
const DialogRow kDialogs[] = {
    {"ShipDesigner/SaveAsDialog", "SaveAsDialog", "[save_layout]", "[layout_name]", MessageDialog::INPUT_OK_CANCEL},
    {"ShipDesigner/SaveOverwriteDialog", "SaveOverwriteDialog", "[attention]", "[overwrite_layout?]",
     MessageDialog::YES_NO},
    {"ShipDesigner/ArchiveOverwriteDialog", "ArchiveOverwriteDialog", "[attention]", "[overwrite_archive_layout?]",
     MessageDialog::YES_NO},
    {"ShipDesigner/ArchiveSaveAsDialog", "ArchiveSaveAsDialog", "[save_as]", "[layout_archive_name]",
     MessageDialog::INPUT_OK_CANCEL},
    {"ShipDesigner/MessageBox", "MessageBox", "[attention]", "dummy", MessageDialog::OK},
    {"ShipDesigner/YesNoDialog", "YesNoDialog", "[attention]", "dummy", MessageDialog::YES_NO},
};

const int kMusicByName = 4;
const int kStopObjectSounds = 12;

std::wstring translated(const std::string& keys) { return parseLocalizationTemplate(keys, true); }

} // namespace

// Looks up no GUI elements; that waits for init, which the first setActive(true) runs. The emitter
// number taken here marks the sounds of this screen, and setActive(false) uses it to stop them.
ShipDesignerControl::ShipDesignerControl(GuiManager* manager, ContentPane* overlay, GameData* gameData)
    : GuiControl(manager, overlay), mSoundSourceId(nextEmitterNumber()), mGameData(gameData)
{
    // Without a host the faction stays null here; init asks the host again when the screen is not
    // in editor mode.
    if (ScreenHost* host = ScreenHost::get())
        mLocalFaction = host->getLocalFaction();
    // "save_layouts" and "load_layouts" on the console; the listener base lets go when the screen goes.
    ConsoleCommandListener::registerListener(this);
}

ShipDesignerControl::~ShipDesignerControl()
{
    // release clears mInitialised, so a screen that was released before its destruction is not
    // torn down a second time.
    if (mInitialised)
        release();
}

// Gives null without a manager, so the panel members that init fills from it may be null and are
// tested before they are used.
Panel* ShipDesignerControl::element(const std::string& id) const
{
    return mGuiManager ? mGuiManager->getElement(id) : nullptr;
}

Panel* ShipDesignerControl::rootPanel() const { return mOverlay ? mOverlay->getContentPanel() : nullptr; }

// Scales the cell by window width over reference width and cuts off the fraction. With a cell of
// 32 and a reference of 1280, a window of 1920 gives 1920 x 32 / 1280 = 48, and one of 1366 gives
// 34.15, so 34.
int ShipDesignerControl::computeCellSize(int windowWidth, float cellSize, float referenceWidth)
{
    if (!std::isfinite(referenceWidth) || referenceWidth <= 0.0f || !std::isfinite(cellSize)) {
        writeLog("ShipDesigner: shipdesigner/layoutBoard/referenceScreenWidth is missing, 0 or not a number; the "
                 "board cells keep their size",
                 "log.txt");
        // Converting NaN or infinity to int is undefined, so a cell size that is not finite
        // becomes 0 instead.
        return std::isfinite(cellSize) ? static_cast<int>(cellSize) : 0;
    }
    // The product is formed in double, so that float rounding cannot push a result that should be
    // whole just below it before the cut.
    return static_cast<int>(static_cast<double>(windowWidth) * cellSize / referenceWidth);
}

// The order of the steps matters: the race must be known before the scene, the controller and the
// layout browser are chosen by it, the viewport panel must be found before the texture takes its
// size, and the scene must exist before the controller is attached to it.
void ShipDesignerControl::init()
{
    // 1. The overlay and its action sources; the race is the local faction's in a match.
    GuiControl::init();
    ScreenHost* host = ScreenHost::get();
    // In editor mode the race comes from openLayoutForEditing, and the local faction must not
    // overwrite it.
    if (!mEditorMode) {
        mLocalFaction = host ? host->getLocalFaction() : mLocalFaction;
        mRace = mLocalFaction ? mLocalFaction->race : NO_RACE;
    }
    // 2. The board cell follows the window width.
    Globals* globals = Globals::getSingleton();
    const float cell = globals->getNumberOrZero("shipdesigner", "layoutBoard", "cellSize");
    const GlobalsSection* board = globals->getSection("shipdesigner", "layoutBoard");
    const bool hasReference = board && board->numbers.count("referenceScreenWidth");
    // A missing key becomes 0, which computeCellSize takes as having no reference: it logs the
    // fact and leaves the cell unscaled.
    const float reference =
        hasReference ? globals->getNumberOrZero("shipdesigner", "layoutBoard", "referenceScreenWidth") : 0.0f;
    // Without a host the width is 0, so with a valid reference the cell size comes out as 0 too.
    const int windowWidth = host ? host->getWindowSize().first : 0;
    mCellSize = computeCellSize(windowWidth, cell, reference);

    // 3. Elements.
    mEditorPanel = element("ShipDesigner/Editor");
    mLayoutBrowserRoot = element("ShipDesigner/LayoutBrowser");
    mComponents = mGuiManager ? mGuiManager->getTabbedPanel(COMPONENTS) : nullptr;
    if (mComponents)
        mComponents->selectTab("weapon");
    mViewport = element(VIEWPORT);
    // The bare 3-D view leaves the mouse to the designer's camera and placing; the boards over it keep theirs.
    if (mViewport && mGuiManager)
        mGuiManager->addViewElement(mViewport);
    mLeftMenu = element("ShipDesigner/Editor/LeftMenu");
    mHumansNorth = element("ShipDesigner/Editor/HullsAndModules/North/Humans");
    mXorNorth = element("ShipDesigner/Editor/HullsAndModules/North/Xor");
    if (mHumansNorth)
        mHumansNorth->setVisible(true, false);
    if (mXorNorth)
        mXorNorth->setVisible(false, false);
    mHulls = element(HULLS);
    mModules = element(MODULES);
    mDetails = element(DETAILS);
    mLayoutList = element("ShipDesigner/LayoutBrowser/Layouts/List");

    // 4. The dialogs.
    createDialogs();

    // 5. Energy, costs, abilities, caption and the auto-create dialog; auto-create is off until an edit starts.
    mConsumptionBar = element("ShipDesigner/Editor/Energy/ConsumptionBar");
    mStockBar = element("ShipDesigner/Editor/Energy/StockBar");
    mCostsPanel = element("ShipDesigner/Editor/Costs/InnerPanel");
    mAbilitiesPanel = element("ShipDesigner/Editor/Abilities/InnerPanel");
    // One icon beside the other, unless the GUI file lays the box out itself (a panel starts with an absolute
    // layout, which would pile the icons up at its corner).
    if (mAbilitiesPanel && dynamic_cast<AbsoluteLayout*>(mAbilitiesPanel->getLayout()))
        mAbilitiesPanel->setLayout(std::make_unique<FlowLayout>(0, 4, false, false, false, 0.0f));
    mCaptionPanel = element("ShipDesigner/Editor/ShipViewport/CaptionPanel");
    mAutoCreateDialog = element("ShipDesigner/Editor/AutoCreateDialog");
    setAutoButtonEnabled(false);

    // 6. Scene and render texture.
    createRenderTarget();

    // 7. The two board panels of the viewport.
    if (mViewport) {
        // Loops over the addresses of the two members, so that one body both creates and stores
        // each panel. Both fill the whole viewport and start hidden; showActualLayout brings the
        // first one out once there is an edited layout.
        for (Panel** panel : {&mActualLayout, &mPreviewLayout}) {
            const std::string part = panel == &mActualLayout ? "ActualLayout" : "PreviewLayout";
            *panel = new Panel(mViewport->getId() + "/" + part, part);
            (*panel)->sizeType = 1;
            (*panel)->setRelativeSize(1.0f, 1.0f);
            (*panel)->setVisible(false, false);
            mViewport->add(*panel, -1, true);
        }
    }

    // 8. The lists tell this screen of the pointer.
    for (Panel* list : {mHulls, mModules})
        if (list)
            list->addGuiElementListener(this);
    showTab("hulls");

    // 9. The controller on the render texture.
    attachSceneController();

    // 10. The race's layout browser.
    mLayoutBrowser = element(mRace == 1   ? "ShipDesigner/LayoutBrowser/Xor"
                             : mRace == 2 ? "ShipDesigner/LayoutBrowser/Arthrox"
                                          : "ShipDesigner/LayoutBrowser/Humans");

    // 11. Sounds.
    if (MessageReceiver* sound = getSoundManagerReceiver())
        mSoundDispatcher.addReceiver(sound, false);
    // Set as the last step. setActive(true) reads it to decide whether init must run, the
    // destructor to decide whether release must.
    mInitialised = true;
}

// Builds every row of kDialogs as a hidden child of the overlay's root panel. Without a root there
// are no dialogs; getDialog then returns null, which the commands in handleAction test for.
void ShipDesignerControl::createDialogs()
{
    Panel* root = rootPanel();
    if (!root)
        return;
    for (const DialogRow& row : kDialogs) {
        auto* dialog = new MessageDialog(row.name, row.shortName, this, translated(row.title), row.style,
                                         translated(row.message), DIALOG_SIZE, DIALOG_SIZE, -1);
        dialog->setVisible(false, false);
        // Only the Save-As dialog gets extra content: the publish check box with its description
        // beside it, packed and added before the dialog joins the root panel.
        if (std::string(row.shortName) == "SaveAsDialog") {
            auto* boxes = new Panel("ShipDesigner/SaveAsDialog/CheckBoxes", "CheckBoxes");
            boxes->setLayout(std::make_unique<FlowLayout>(0, 8, false, false, false, 0.0f));
            boxes->setSize(1, 32);
            boxes->add(new CheckBox("ShipDesigner/SaveAsDialog/CbPublish", "CbPublish", translated("[publish_layout]"),
                                    {120, 25}, false),
                       -1, true);
            auto* description = new TextArea("ShipDesigner/SaveAsDialog/publish_desc", "publish_desc", "Default/TextL");
            description->setText(translated("[publish_layout_desc]"));
            description->pack(false, false);
            boxes->add(description, -1, true);
            boxes->pack(false, false);
            dialog->addContent(boxes);
        }
        root->add(dialog, dialog->layoutConstraint, true);
        mDialogs.push_back(dialog);
    }
}

// Takes each dialog out of the root without deleting it, then leaves the deletion to the manager's
// deferred removal. Only without a manager is it deleted on the spot.
void ShipDesignerControl::removeDialogs()
{
    Panel* root = rootPanel();
    for (MessageDialog* dialog : mDialogs) {
        if (root)
            root->removeChild(dialog, false);
        if (mGuiManager)
            mGuiManager->removeLater(dialog);
        else
            delete dialog;
    }
    mDialogs.clear();
}

// Expects the short name: "YesNoDialog" finds the dialog, "ShipDesigner/YesNoDialog" does not.
// Null before createDialogs and after removeDialogs.
MessageDialog* ShipDesignerControl::getDialog(const std::string& shortName) const
{
    for (MessageDialog* dialog : mDialogs)
        if (dialog->getName() == shortName)
            return dialog;
    return nullptr;
}

// Can stop at several points and leave a usable screen: without a viewport, an engine root or a
// size there is neither scene nor texture; without a render system, or when the texture fails,
// there is a scene but no picture. attachSceneController copes with each of these.
void ShipDesignerControl::createRenderTarget()
{
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    if (!mViewport || !root)
        return;
    const Panel::IntPair size = mViewport->getSize();
    if (size.first <= 0 || size.second <= 0) {
        // The engine refuses a texture of no pixels: the screen opens without its 3-D view.
        writeLog("ShipDesigner: the viewport '" + std::string(VIEWPORT) + "' has no size; no 3-D view", "log.txt");
        return;
    }
    const int rect[4] = {0, 0, size.first, size.second};
    // Made before the check for a render system, so the layout has its scene even where nothing
    // can be drawn.
    mScene = std::make_unique<ShipDesignerScene>(rect, root, mGameData, mRace, mEditorMode);
    mScene->setDesigner(this);
    if (!root->getRenderSystem() || !Ogre::TextureManager::getSingletonPtr())
        return;
    // Ogre throws when a texture of this name already exists in the group. releaseRenderTarget
    // therefore has to take the old one out before init can run again. The format has an alpha
    // channel, which the transparent background of the view needs.
    try {
        mRenderTexture = Ogre::TextureManager::getSingleton().createManual(
            RENDER_TEXTURE, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME, Ogre::TEX_TYPE_2D,
            static_cast<Ogre::uint>(size.first), static_cast<Ogre::uint>(size.second), 0, Ogre::PF_R8G8B8A8,
            Ogre::TU_RENDERTARGET);
    } catch (const Ogre::Exception& error) {
        writeLog("ShipDesigner: the render texture could not be made (" + error.getDescription() + ")", "log.txt");
        mRenderTexture.reset();
        return;
    }
    const int border[4] = {0, 0, 0, 0};
    // The screen owns this description and the panel only gets a raw pointer to it, so it must
    // outlive its use as the panel's picture.
    mViewportTexture = std::make_unique<GuiTextureInfo>(RENDER_TEXTURE, RENDER_TEXTURE, size.first, size.second, 0,
                                                        0, size.first, size.second, border);
    mViewport->setTextureInfo(mViewportTexture.get());
    mViewport->updateZOrder();
}

// The controller is made even when there is no scene or texture; only the Ogre viewport is then
// left out.
void ShipDesignerControl::attachSceneController()
{
    mController = std::make_unique<ShipDesignerSceneController>(mScene.get(), mViewport, mRace, mEditorMode);
    mController->addCameraListener(&mCameraPart);
    // A texture is only ever made after the scene, so this test also covers the use of mScene
    // below.
    if (!mRenderTexture || !mController->getCameraControl())
        return;
    Ogre::RenderTarget* target = mRenderTexture->getBuffer()->getRenderTarget();
    mRenderViewport = target->addViewport(mScene->getCamera(), 0, 0.0f, 0.0f, 1.0f, 1.0f);
    mRenderViewport->setClearEveryFrame(true, Ogre::FBT_COLOUR | Ogre::FBT_DEPTH);
    // Alpha 0 leaves the pixels that no model covers transparent in the texture.
    mRenderViewport->setBackgroundColour(Ogre::ColourValue(0.0f, 0.0f, 0.0f, 0.0f));
    // Ogre would otherwise draw its overlays into the texture as well, on top of the model.
    mRenderViewport->setOverlaysEnabled(false);
    mRenderViewport->setSkiesEnabled(false);
    // GL3Plus draws only through the shader generator's techniques.
    mRenderViewport->setMaterialScheme("ShaderGeneratorDefaultScheme");
}

// Undoes attachSceneController while the scene still exists: first the Ogre viewport that uses the
// scene's camera, then the listener and the scene link, last the controller. Each step tests its
// own object, so it also works after an init that made only some of them.
void ShipDesignerControl::detachSceneController()
{
    if (mRenderViewport && static_cast<bool>(mRenderTexture))
        mRenderTexture->getBuffer()->getRenderTarget()->removeAllViewports();
    // The viewport was destroyed with the target's others just above, so the pointer must not be
    // kept.
    mRenderViewport = nullptr;
    if (mController)
        mController->removeCameraListener(&mCameraPart);
    if (mController && mController->getScene())
        mController->detachScene();
    mController.reset();
}

// The panel lets go first, because it points into mViewportTexture, and only if it still shows
// this picture rather than another one.
void ShipDesignerControl::releaseRenderTarget()
{
    if (mViewport && mViewportTexture && mViewport->getTextureInfo() == mViewportTexture.get())
        mViewport->setTextureInfo(nullptr);
    if (static_cast<bool>(mRenderTexture)) {
        // Takes the texture out of Ogre's manager, which frees the name for the next init; the
        // reset after it drops the screen's own reference.
        Ogre::TextureManager::getSingleton().remove(mRenderTexture);
        mRenderTexture.reset();
    }
    mViewportTexture.reset();
}

// Showing a screen that is already shown is harmless to the registrations: flags and hasReceiver
// keep input, drop target and music receiver from being added twice, while the lists are built
// again on each call. The hiding half does not ask whether the screen was shown, since release
// calls it in either case.
void ShipDesignerControl::setActive(bool active)
{
    ScreenHost* host = ScreenHost::get();
    if (active) {
        if (!mInitialised)
            init();
        // 1-2. The view under the screen lets go of the mouse; the designer's controller takes it.
        if (!mControllerInput) {
            // Disabled as well as deaf: a view left running under the screen still pans by the window's edges
            // and hovers, and a pan past the system under the pointer opened it and closed the designer.
            if (host)
                host->setControllerListeners(false);
            if (SceneController* view = host ? host->getCurrentController() : nullptr)
                view->setActive(false);
            // The host receives pointers to parts of the controller, so they must be taken back
            // before the controller is destroyed; release does this by calling setActive(false)
            // ahead of detachSceneController.
            if (mController && host) {
                host->attachViewInput(mController->getMouseListener(), mController->getKeyListener(), true);
                host->addFrameListener(mController->getFramePart());
            }
            // Set even when there is no controller to attach: the view underneath has been
            // switched off above, and this flag is what makes hiding switch it on again.
            mControllerInput = true;
        }
        // 3. Lists and the model.
        buildLists();
        if (mScene)
            mScene->showLayout(mCurrentLayout.get());
        // 4. The drop target, once.
        DnDOverlay* dnd = mGuiManager ? mGuiManager->getDragAndDrop() : nullptr;
        if (dnd && !mDropTargetAdded) {
            dnd->addDragListener(&mDragPart);
            mDropTargetAdded = true;
        }
        // 5. Music.
        if (MessageReceiver* music = getMusicManagerReceiver())
            if (!mMusicDispatcher.hasReceiver(music))
                mMusicDispatcher.addReceiver(music, false);
        MusicMessage theme;
        theme.name = SCREEN;
        mMusicDispatcher.broadcast(theme, kMusicByName);
        // 6. Keys (once: the base registers only when it was not active).
        GuiControl::setActive(true);
        return;
    }
    // A component still being dragged goes with the screen.
    if (DnDOverlay* dnd = mGuiManager ? mGuiManager->getDragAndDrop() : nullptr)
        if (mDragSource && dnd->isDragging())
            dnd->cancelDrag();
    // 1. The editor starts afresh each time.
    if (mEditorMode)
        clearEditor();
    // 2. The lists go.
    hidePreviewBoards();
    clearLists();
    // 3. Back to the race theme.
    MusicMessage back(static_cast<int32_t>(0));
    // Goes out before the music manager is removed from the dispatcher below, because a broadcast
    // reaches only the receivers still in it.
    mMusicDispatcher.broadcast(back, MusicMessage::RETURN_TO_RACE_THEME);
    if (MessageReceiver* music = getMusicManagerReceiver())
        mMusicDispatcher.removeReceiver(music);
    // 4. The view under the screen gets its input back.
    if (mControllerInput) {
        // Undoes the steps of the show in exactly the reverse order: frame listener, view input,
        // the view underneath, and last the host's own listeners.
        if (mController && host) {
            host->removeFrameListener(mController->getFramePart());
            host->attachViewInput(mController->getMouseListener(), mController->getKeyListener(), false);
        }
        if (SceneController* view = host ? host->getCurrentController() : nullptr)
            view->setActive(true);
        if (host)
            host->setControllerListeners(true);
        mControllerInput = false;
    }
    // 5. The screen's sounds stop.
    SoundMessage stop(mSoundSourceId, 5.0f);
    mSoundDispatcher.broadcast(stop, kStopObjectSounds);
    // 6. Drop target and keys.
    DnDOverlay* dnd = mGuiManager ? mGuiManager->getDragAndDrop() : nullptr;
    if (dnd && mDropTargetAdded)
        dnd->removeDropTarget(&mDragPart);
    mDropTargetAdded = false;
    // The base comes last here as it does on the show, once the designer's own input and sounds
    // are settled.
    GuiControl::setActive(false);
}

// Tears down in order of dependence: input and lists first, then the controller, the panels, the
// render texture, the scene and the dialogs. The object survives and a later setActive(true) runs
// init afresh.
void ShipDesignerControl::release()
{
    if (MessageReceiver* sound = getSoundManagerReceiver())
        mSoundDispatcher.removeReceiver(sound);
    setActive(false);
    // Both layouts are forgotten by the scene, but only the pending one is destroyed here. What
    // setActive(false) left in mCurrentLayout stays, and the next show passes it to the new scene.
    if (mScene) {
        mScene->forgetLayout(mPendingLayout.get());
        mScene->forgetLayout(mCurrentLayout.get());
    }
    mPendingLayout.reset();
    mPreview = false;
    // The screen deletes the hull boards itself, so each is first taken out of the preview panel
    // without deletion. That panel is deleted further down, and a board still in it would be
    // deleted twice.
    for (auto& entry : mHullBoards) {
        if (mPreviewLayout)
            mPreviewLayout->removeChild(entry.second, false);
        delete entry.second;
    }
    mHullBoards.clear();
    mUnplacedBoards.clear();
    deleteKeptButtons();
    mKeptButtonsRace = NO_RACE;
    mInitialised = false;
    // Must come before the panels, the texture and the scene go, since the controller was given
    // both the viewport panel and the scene.
    detachSceneController();
    for (Panel* list : {mHulls, mModules})
        if (list)
            list->removeGuiElementListener(this);
    if (mViewport) {
        // Here the viewport deletes the two panels as it removes them, which is why the members
        // are only set to null afterwards.
        for (Panel* panel : {mActualLayout, mPreviewLayout})
            if (panel)
                mViewport->removeChild(panel, true);
    }
    // The maps hold plain pointers and own nothing, so they are emptied without deleting; their
    // keys belong to the boards that have just gone.
    mBoardClones.clear();
    mLayoutBoards.clear();
    mActualLayout = nullptr;
    mPreviewLayout = nullptr;
    if (mViewport && mGuiManager)
        mGuiManager->removeViewElement(mViewport);
    releaseRenderTarget();
    mScene.reset();
    removeDialogs();
    // init sets the race again only outside editor mode. An editor has to call
    // openLayoutForEditing before the next show, or the screen comes up without a race.
    mRace = NO_RACE;
    // The base is released last, because the steps above still reach the root panel and the
    // manager through it.
    GuiControl::release();
}

bool ShipDesignerControl::update(float dt)
{
    if (mScene)
        mScene->updateModel(dt);
    // The boards a camera motion hid come back once a frame passes without one.
    if (!mCameraMoved && mHiddenByCamera) {
        mHiddenByCamera = false;
        showActualLayout();
    }
    // Cleared on each frame, so a motion has to set it again to keep the boards away. A motion
    // before frame 1 leaves them hidden in that update; if none follows, frame 2 finds the flag
    // false and shows them.
    mCameraMoved = false;
    return true;
}

// May be called before or after init: before, only the members are set and init builds the scene
// and controller from them; after, the existing ones are told as well. The lists are not rebuilt
// here, that happens on the next show. The category is kept as a plain pointer and must outlive
// the editing.
void ShipDesignerControl::openLayoutForEditing(const std::vector<int32_t>& trees, int techLevel,
                                               ShipLayoutCategory* category)
{
    mEditorMode = true;
    // The first tree decides the race: {1, 4, 7} gives race 1 with all three as technologies,
    // while {5} or an empty list gives NO_RACE.
    const int race = trees.empty() ? NO_RACE : trees.front();
    mRace = race >= 0 && race <= 2 ? race : NO_RACE;
    if (mController) {
        mController->setEditorMode(true);
        mController->setRace(mRace);
    }
    if (mScene) {
        mScene->setEditorMode(true);
        mScene->setRace(mRace);
    }
    mEditorTechLevel = techLevel;
    mEditorCategory = category;
    mEditorTechnologies = std::set<int32_t>(trees.begin(), trees.end());
}

void ShipDesignerControl::deleteLayout(std::unique_ptr<SpaceshipLayout>& layout)
{
    // The scene must not keep a layout that goes.
    if (mScene)
        mScene->forgetLayout(layout.get());
    layout.reset();
}

// The old layout leaves through deleteLayout, so the scene drops it first. The new one is not
// shown in the scene until something asks for it, such as the next show.
void ShipDesignerControl::setCurrentLayoutForTest(std::unique_ptr<SpaceshipLayout> layout)
{
    deleteLayout(mCurrentLayout);
    mCurrentLayout = std::move(layout);
}

void ShipDesignerControl::setSaveButtonsEnabled(bool enabled)
{
    // An id that is missing or is not a button yields null from the cast and is passed over.
    for (const char* id : {"ShipDesigner/Editor/LeftMenu/Save", "ShipDesigner/Editor/LeftMenu/SaveAs"})
        if (auto* button = dynamic_cast<Button*>(element(id)))
            button->setEnabled(enabled);
}

void ShipDesignerControl::hideActualLayout()
{
    if (mActualLayout)
        mActualLayout->setVisible(false, false);
}

// Without an edited layout the board panel stays hidden, so callers such as update need no test of
// their own.
void ShipDesignerControl::showActualLayout()
{
    if (mActualLayout && mCurrentLayout)
        mActualLayout->setVisible(true, false);
}

// The commands are tested one after another rather than as one chain, and each event reaches the
// base at the end, handled or not. The dialogs answer through here too, with their full name as
// the command and the pressed button in mText.
void ShipDesignerControl::handleAction(ActionEvent& event)
{
    // A reference into the event, not a copy: changing mCommand in one branch would change what
    // the later tests see.
    const std::string& command = event.mCommand;
    ScreenManager* screens = ScreenManager::getSingleton();
    if (command == "close_overlay") {
        // Looks the screen up by name and acts only while it is active, so a second close command
        // does nothing.
        GuiControl* self = screens ? screens->getScreen(SCREEN) : nullptr;
        if (self && self->isActive()) {
            self->setActive(false);
            if (mGuiManager)
                mGuiManager->hide(SCREEN);
        }
    }
    if (command == "ShowLayoutBrowser") {
        showLayoutBrowser();
        if (mComponents)
            mComponents->setVisible(false, false);
        if (mLayoutBrowserRoot)
            mLayoutBrowserRoot->setVisible(true, false);
        if (mLayoutBrowser)
            mLayoutBrowser->setVisible(true, false);
        selectBrowserTab();
    }
    // The value carries the layout's id. An id the faction no longer holds finds nothing and
    // leaves the editor as it is.
    if (command == "LayoutBrowser/LayoutSelected" && mLocalFaction) {
        if (SpaceshipLayout* layout = mLocalFaction->findLayoutById(event.mValue))
            openLayout(layout);
    }
    if (command == "LayoutBrowser/RemoveLayout") {
        if (MessageDialog* dialog = getDialog("YesNoDialog")) {
            dialog->setMessage(translated("[delete_layout_confirm]"));
            // The popup does not wait for its answer, so the question and the layout's id are
            // stored until it arrives. A remove command with the value 17 stores "delete_layout"
            // and 17; a later YES then deletes layout 17.
            mYesNoTag = "delete_layout";
            mYesNoTagId = event.mValue;
            dialog->showAsPopup(true);
        }
    }
    if (command == "LayoutBrowser/PublishLayout") {
        auto* source = dynamic_cast<Button*>(event.mSource);
        // The button's toggle state is the wanted state; an event from any other kind of element
        // counts as not published.
        setLayoutPublished(event.mValue, source && source->isToggled());
    }
    if (command == "ShipDesigner/YesNoDialog") {
        MessageDialog* dialog = getDialog("YesNoDialog");
        if (dialog && event.mText == "YES" && mYesNoTag == "delete_layout")
            deleteLayout(mYesNoTagId);
    }
    if (command == "ShowEditor") {
        if (mComponents)
            mComponents->setVisible(true, false);
        if (mLayoutBrowser)
            mLayoutBrowser->setVisible(false, false);
        if (mLayoutBrowserRoot)
            mLayoutBrowserRoot->setVisible(false, false);
    }
    if (command == "ShowShipHulls")
        showTab("hulls");
    if (command == "ShowShipModules")
        showTab("modules");
    if (command == "ShowDetails")
        showTab("details");
    if (command == "ClearEditor")
        clearEditor();
    if (command == "ShowAutoCreateDialog" && mCurrentLayout && mAutoCreateDialog)
        mAutoCreateDialog->showAsPopup(true);
    if (command == "AutoCreateLayoutOk") {
        if (mAutoCreateDialog)
            mAutoCreateDialog->setVisible(false, false);
        if (mCurrentLayout)
            autoCreateLayout();
    }
    if (command == "AutoCreateLayoutCancel" && mAutoCreateDialog)
        mAutoCreateDialog->setVisible(false, false);
    if (command == "ShowRaster") {
        if (mActualLayout)
            mActualLayout->setVisible(true, false);
        if (mController)
            mController->refresh();
    }
    if (command == "NewBlueprint/HullSelected")
        ResourceMananger::getSingleton()->getResource<ShipHull>("ShipHulls", event.mText);
    // validateLayout stands last in the condition because it opens the message box on a refusal;
    // it must run only for this command and with a layout to check.
    if (command == "SaveLayout" && mCurrentLayout && validateLayout()) {
        // An id of -1 marks a layout that was never stored, so a name is asked for first. Any
        // other id is saved at once under the name it already has.
        if (mCurrentLayout->id != -1) {
            saveUnderName(mCurrentLayout->name);
        } else if (MessageDialog* dialog = getDialog("SaveAsDialog")) {
            dialog->clearInput();
            dialog->setInputText(translated("[new_spaceship]"));
            dialog->showAsPopup(true);
        }
    }
    if (command == "SaveLayoutAs" && mCurrentLayout && validateLayout()) {
        if (MessageDialog* dialog = getDialog("SaveAsDialog")) {
            dialog->clearInput();
            // Offers the present name for changing, where a first save offers the translated
            // default instead.
            dialog->setInputText(mCurrentLayout->name);
            dialog->showAsPopup(true);
        }
    }
    if (command == "ShipDesigner/SaveAsDialog" && mCurrentLayout && event.mText == "OK")
        saveAs();
    if (command == "ShipDesigner/SaveOverwriteDialog") {
        if (event.mText == "YES") {
            // The name entered in the Save-As dialog: the edited layout takes it and replaces the one stored so.
            MessageDialog* dialog = getDialog("SaveAsDialog");
            if (mCurrentLayout && dialog)
                saveUnderName(dialog->getInputText());
        } else if (MessageDialog* dialog = getDialog("SaveAsDialog")) {
            // Any answer but YES leads back to the Save-As dialog. Its input is not cleared here,
            // so the name just entered can be altered instead of typed again.
            dialog->showAsPopup(true);
        }
    }
    if (command == "ResetBlueprint")
        restoreLayout();
    if (command == "ShipComponent")
        startComponentDrag(event.mText);
    GuiControl::handleAction(event);
}
