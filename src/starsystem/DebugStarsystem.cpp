/*
 * Gives an attached scene its camera control and turns mouse and key messages into camera moves,
 * selection changes and hook calls for the subclass. A mouse release is offered to the camera,
 * then to the selection rectangle, and last to the hook of its button; the first taker ends the
 * path. The input handlers do nothing while the controller is inactive, and the running mission's
 * flags can hold the camera still or bar the way back to the galaxy map. What setScene builds,
 * detachScene takes down while the scene is still attached, so the two must be paired.
 */
#include "starsystem/DebugStarsystem.h"

#include <OgreCompositorManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreViewport.h>

#include "core/KeyConfig.h"
#include "core/KeyMessage.h"
#include "core/MessageReceiver.h"
#include "core/MouseMessage.h"
#include "core/MouseState.h"
#include "core/SceneType.h"
#include "core/StartupOptions.h"
#include "gui/GuiManager.h"
#include "gui/MouseCursor.h"
#include "gui/Panel.h"
#include "gui/ScreenManager.h"
#include "missions/Mission.h"
#include "missions/MissionManager.h"
#include "scene/CameraControl.h"
#include "scene/ObjectMessage.h"
#include "scene/Scene.h"
#include "scene/ScenePanel.h"
#include "scene/SpaceUnitVisual.h"
#include "starsystem/CutSceneEditorFactory.h"
#include "starsystem/Scene3D.h"

namespace {

// The program's key codes of the keys this controller reads itself.
const int32_t KEY_D = 3;
const int32_t KEY_ESC = 49;
const int32_t KEY_SHIFT_LEFT = 52;
const int32_t KEY_SHIFT_RIGHT = 53;
const int32_t KEY_CONTROL_LEFT = 54;
const int32_t KEY_CONTROL_RIGHT = 55;
const int32_t BUTTON_LEFT = 1;
const int32_t BUTTON_RIGHT = 2;
const int32_t BUTTON_MIDDLE = 4;

MouseCursor* guiCursor()
{
    return GuiManager::singletonExists() ? GuiManager::getSingletonPtr()->getCursor() : nullptr;
}

bool screenVisible(const char* name)
{
    // The screen is looked up first, so the active state is asked only of one that exists.
    ScreenManager* screens = ScreenManager::getSingletonPtr();
    return screens && screens->getScreen(name) && screens->isScreenActive(name);
}

} // namespace

const Mission* DebugStarsystem::runningMission()
{
    if (!MissionManager::singletonExists())
        return nullptr;
    MissionManager* missions = MissionManager::getSingletonPtr();
    // A mission that is loaded but not active counts as none, so its flags have no effect.
    return missions && missions->isMissionActive() ? missions->getMission() : nullptr;
}

DebugStarsystem::DebugStarsystem(MessageReceiver* application)
{
    if (application)
        getEventSender().addReceiver(application, true);
}

DebugStarsystem::~DebugStarsystem() = default;

bool DebugStarsystem::fixedCamera() const
{
    const Mission* mission = runningMission();
    return mission && mission->fixedCamera;
}

bool DebugStarsystem::galaxyMapAllowed() const
{
    const Mission* mission = runningMission();
    // Without a running mission the map is open, while fixedCamera answers false: both defaults
    // leave the player free.
    return !mission || mission->galaxyMapAllowed;
}

void DebugStarsystem::setScene(Scene* scene)
{
    SceneController::setScene(scene);
    // The base class has already taken the null scene; the rest needs a real one.
    if (!scene)
        return;
    gameData = scene->getGameData();
    scene->setController(this);
    // A camera the scene already has is kept; one is created only when there is none.
    Ogre::Camera* camera = scene->getCamera() ? scene->getCamera() : scene->createCamera();
    setCameraControl(std::make_unique<CameraControl>(CAMERA_PARAMETERS, camera, this, gameData,
                                                     Ogre::Vector3(0.0f, 1000.0f, 200.0f), Ogre::Vector3::ZERO));
    // The scene listens to this camera control, so detachScene must remove it again before the
    // control is destroyed.
    getCameraControl()->getCameraEvents().addReceiver(scene, false);
    // The hooks are empty here. An override runs with the scene, the game data and the camera
    // control already in place.
    resetCamera();
    createInfoPanel();
    setHoveredObject(nullptr);
    glowEnabled = false;
    createSelectionRectangle();
    if (auto* starsystem = dynamic_cast<Scene3D*>(scene))
        starsystem->createOverlaySkybox();
}

bool DebugStarsystem::isCutSceneEditorWord(const std::vector<std::string>& arguments)
{
    return !arguments.empty() && (arguments[0] == "cutsceneeditor" || arguments[0] == "cse");
}

void DebugStarsystem::enableCutSceneEditor()
{
    // A second call while the editor is open must stop here, or replacedPanel would be overwritten
    // with the editor's own panel and the original lost.
    if (cutSceneEditor || !getScene())
        return;
    std::unique_ptr<ScenePanel> made = CutSceneEditorFactory::create(getSelected(), getScene(), getCameraControl());
    if (!made)
        return;
    cutSceneEditor = std::move(made);
    replacedPanel = getPanel();
    // The base class gets only the plain pointer; cutSceneEditor stays the owner.
    setPanel(cutSceneEditor.get());
    cutSceneEditor->setActive(true);
    if (Panel* element = cutSceneEditor->getElement())
        element->setVisible(true, false);
}

void DebugStarsystem::disableCutSceneEditor()
{
    if (!cutSceneEditor)
        return;
    // The old panel returns only if the editor still holds the place; a panel set in the meantime
    // is left alone. This comes before the reset so that the controller does not keep a pointer to
    // the destroyed editor.
    if (getPanel() == cutSceneEditor.get())
        setPanel(replacedPanel);
    cutSceneEditor.reset();
    replacedPanel = nullptr;
}

void DebugStarsystem::detachScene()
{
    // The cut-scene editor works on the scene that goes.
    disableCutSceneEditor();
    // Fetched before the base class detaches, because the steps below still need it.
    Scene* scene = getScene();
    if (auto* starsystem = dynamic_cast<Scene3D*>(scene))
        starsystem->destroyOverlaySkybox();
    if (MouseCursor* cursor = guiCursor()) {
        // The scene may go in the middle of a drag that hid the cursor, when no release would come
        // to show it.
        cursor->setCursor("Default");
        cursor->setVisible(true, false);
    }
    if (CameraControl* camera = getCameraControl())
        if (scene)
            camera->getCameraEvents().removeReceiver(scene);
    setCameraControl(nullptr);
    // A scene that has already been given another controller keeps it.
    if (scene && scene->getController() == this)
        scene->setController(nullptr);
    SceneController::detachScene();
    gameData = nullptr;
}

bool DebugStarsystem::onMouseReleased(GameMessage& event)
{
    if (!isActive())
        return false;
    // A middle drag hid the cursor: any release brings it back.
    if (MouseCursor* cursor = guiCursor())
        if (!cursor->isVisible())
            cursor->setVisible(true, false);
    if (getCameraControl() && getCameraControl()->onMouseReleased(event))
        return true;
    // A release that ends a rectangle selection must not count as a click as well.
    if (selectInRectangle(event))
        return true;
    auto* mouse = dynamic_cast<MouseMessage*>(&event);
    // A message that is not a mouse message gives 0, which matches no button.
    const int32_t button = mouse ? mouse->button : 0;
    if (button == BUTTON_LEFT)
        return onLeftClick(event);
    if (button == BUTTON_MIDDLE)
        return onMiddleClick(event);
    if (button == BUTTON_RIGHT)
        return onRightClick(event);
    return false;
}

bool DebugStarsystem::onMouseDragged(GameMessage& event)
{
    if (!isActive())
        return false;
    auto* mouse = dynamic_cast<MouseMessage*>(&event);
    const MouseState* state = mouse ? mouse->mouseState : nullptr;
    // The whole value must equal 4, so other button states go on to selection and camera. A relY
    // of -30 raises heightOffset by 3.
    if (state && state->buttons == BUTTON_MIDDLE) {
        // The move indicator's goal rises as the mouse goes up.
        heightOffset -= float(state->relY) * 0.1f;
        if (MouseCursor* cursor = guiCursor())
            cursor->setVisible(false, false);
        return true;
    }
    bool consumed = SceneController::onMouseDragged(event);
    // The camera call stands left of the "or", so it runs even when the base class has consumed
    // the drag. An open context menu, a fixed camera or a drag in progress keeps the camera still.
    if (!screenVisible("SpaceshipContextMenu") && !fixedCamera() && getCameraControl() && !isDragging())
        consumed = getCameraControl()->onMouseDragged(event) || consumed;
    return consumed;
}

bool DebugStarsystem::onKeyPressed(GameMessage& event)
{
    if (!isActive())
        return false;
    // The camera's answer is ignored, so a key it uses can still set a modifier below.
    if (!fixedCamera() && getCameraControl())
        getCameraControl()->onKeyPressed(event);
    auto* key = dynamic_cast<KeyMessage*>(&event);
    const int32_t code = key ? key->keyCode : -1;
    if (code == KEY_SHIFT_LEFT || code == KEY_SHIFT_RIGHT) {
        // The bits are combined, so Shift and Control can be in force together.
        setSelectionModifiers(getSelectionModifiers() | MODIFIER_ADD);
        return true;
    }
    if (code == KEY_CONTROL_LEFT || code == KEY_CONTROL_RIGHT) {
        setSelectionModifiers(getSelectionModifiers() | MODIFIER_REMOVE);
        return true;
    }
    return false;
}

bool DebugStarsystem::onKeyReleased(GameMessage& event)
{
    if (!isActive())
        return false;
    auto* key = dynamic_cast<KeyMessage*>(&event);
    const int32_t code = key ? key->keyCode : -1;
    // Unlike the press, the release is passed on even with a fixed camera, so a key held when the
    // mission fixed the camera still gets its release.
    if (getCameraControl())
        getCameraControl()->onKeyReleased(event);
    // Configured actions are tried before the fixed keys: a key bound to one of the two actions
    // below never reaches the KEY_D or KEY_ESC branch.
    const int32_t action = KeyConfig::getSingleton()->findAction(code);
    if (action == ACTION_CAMERA_CENTER) {
        if (CameraControl* camera = getCameraControl()) {
            camera->setPositionAndLookAt(Ogre::Vector3(0.0f, 2000.0f, 2000.0f), Ogre::Vector3::ZERO);
            camera->clearFocusUnlessFollowing();
        }
        return true;
    }
    if (action == ACTION_EXIT_STARSYSTEM) {
        Scene* scene = getScene();
        // The key counts as handled even when a battle, another view type or the mission forbids
        // leaving.
        if (scene && scene->getViewType() == STARSYSTEM && !scene->isBattle() && galaxyMapAllowed())
            backToGalaxyMap();
        return true;
    }
    if (code == KEY_D) {
        // The debug screen, while it exists.
        ScreenManager* screens = ScreenManager::getSingletonPtr();
        GuiControl* debug = screens ? screens->getScreen("DebugStarsystem") : nullptr;
        if (!debug)
            return false;
        screens->isScreenActive("DebugStarsystem") ? screens->hideScreen("DebugStarsystem")
                                                   : screens->showScreen("DebugStarsystem");
        return true;
    }
    if (code == KEY_ESC) {
        Scene* scene = getScene();
        // Escape leaves the scene only in editor mode, and there the mission's galaxy-map flag is
        // not asked. Outside that mode the key is reported as unhandled.
        if (StartupOptions::getSingleton()->editor && scene && !scene->isBattle())
            backToGalaxyMap();
        return StartupOptions::getSingleton()->editor;
    }
    if (code == KEY_SHIFT_LEFT || code == KEY_SHIFT_RIGHT) {
        // Clears just this bit, so a Control key still held keeps its effect.
        setSelectionModifiers(getSelectionModifiers() & ~MODIFIER_ADD);
        return true;
    }
    if (code == KEY_CONTROL_LEFT || code == KEY_CONTROL_RIGHT) {
        setSelectionModifiers(getSelectionModifiers() & ~MODIFIER_REMOVE);
        return true;
    }
    return false;
}

bool DebugStarsystem::SceneEventPart::sceneEventChannel12(GameMessage& message)
{
    auto* object = dynamic_cast<ObjectMessage*>(&message);
    // A message of another type becomes a null visual, which focusObject accepts: the camera then
    // stays where it is.
    owner.focusObject(object ? object->visual : nullptr);
    return false;
}

void DebugStarsystem::requestSpawn(int32_t factionId, const std::wstring& layoutName)
{
    // One request is held at a time; a new one overwrites the faction and layout of the last.
    spawnRequest = true;
    spawnFactionId = factionId;
    spawnLayoutName = layoutName;
}

void DebugStarsystem::focusObject(SpaceUnitVisual* visual)
{
    selectVisual(visual, *this, false);
    // A unit with a bounding radius of 50 is viewed from a distance of 200.
    if (visual && getCameraControl())
        getCameraControl()->focusOn(visual, 4.0f * visual->getBoundingRadius());
}

void DebugStarsystem::update(float dt, GameData* data)
{
    SceneController::update(dt, data);
    // The base class is updated even while inactive; the camera is not.
    if (isActive() && getCameraControl())
        getCameraControl()->update(dt);
}

void DebugStarsystem::reloadGlowCompositor()
{
    Scene* scene = getScene();
    Ogre::Viewport* viewport = scene ? scene->getViewport() : nullptr;
    auto* compositors = Ogre::CompositorManager::getSingletonPtr();
    if (!viewport || !compositors)
        return;
    // glowEnabled itself is not touched, so it still tells at the end whether to switch the glow
    // on again.
    if (glowEnabled)
        compositors->setCompositorEnabled(viewport, Scene3D::GLOW_COMPOSITOR, false);
    // This drops every compositor, not just the glow. Clearing and initialising the group
    // afterwards makes Ogre parse its scripts anew.
    compositors->removeAll();
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    if (groups.resourceGroupExists("Compositors")) {
        groups.clearResourceGroup("Compositors");
        groups.initialiseResourceGroup("Compositors");
    }
    // The reloaded scripts may no longer define the glow, so it is looked up before it is added.
    if (compositors->resourceExists(Scene3D::GLOW_COMPOSITOR, "Compositors"))
        compositors->addCompositor(viewport, Scene3D::GLOW_COMPOSITOR);
    // Ogre adds a compositor switched off, so the earlier state has to be restored.
    if (glowEnabled)
        compositors->setCompositorEnabled(viewport, Scene3D::GLOW_COMPOSITOR, true);
}
