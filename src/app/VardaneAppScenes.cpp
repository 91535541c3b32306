// The application's scene changes: taking down the scene on screen and its controller, building the scene
// of the requested view and handing it to that view's controller. The galaxy map is kept between visits.
#include "app/VardaneApp.h"

#include <string>

#include <OgreSceneNode.h>


#include "audio/AudioManagers.h"
#include "audio/MusicMessage.h"
#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/PlayerProfile.h"
#include "core/StartupOptions.h"
#include "core/ValueMessage.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Starsystem.h"
#include "gui/GuiControl.h"
#include "gui/GuiManager.h"
#include "gui/GuiRenderHook.h"
#include "gui/ScreenManager.h"
#include "client/Client.h"
#include "scene/CameraControl.h"
#include "scene/EffectSpawn.h"
#include "ships/ExplosionTemplate.h"
#include "scene/MainMenuScene.h"
#include "scene/SpaceUnitVisual.h"
#include "scene/Scene.h"
#include "scene/SceneController.h"
#include "core/SceneType.h"
#include "scene/galaxymap/GalaxyMapScene.h"
#include "starsystem/Scene3D.h"
#include "screens/MatchScreen.h"

namespace {

bool editorMode()
{
    return StartupOptions::getSingleton()->editor;
}

// The GUI draws in the overlay queue of the scene on screen, over that scene's viewport.
void attachSceneGuiHook(Scene* scene)
{
    GuiRenderHook* hook = GuiRenderHook::getInstance();
    if (hook && scene->getSceneManager() && scene->getViewport())
        hook->attach(scene->getSceneManager(), scene->getViewport());
}

void detachSceneGuiHook()
{
    if (GuiRenderHook* hook = GuiRenderHook::getInstance())
        hook->detach();
}

void giveStarsystemScreen(Scene* scene)
{
    ScreenManager* screens = ScreenManager::getSingletonPtr();
    if (auto* screen = screens ? dynamic_cast<MatchScreen*>(screens->getScreen("StrategyStarsystem")) : nullptr)
        screen->setScene(scene);
}

bool hasStarsystem(const GameData* data, int starsystem)
{
    return data && data->getGalaxy() && data->getGalaxy()->getStarsystem(starsystem);
}

} // namespace

bool VardaneApp::acceptSceneRequest(int view, int starsystem) const
{
    if (view != STARSYSTEM && view != BATTLE)
        return true;
    if (hasStarsystem(getClientGameData(), starsystem))
        return true;
    writeLog("VardaneApp: SceneChange to " + sceneTypeToString(view) + " ignored: no star system " +
                 std::to_string(starsystem) + " in the game data",
             "log.txt");
    return false;
}

void VardaneApp::onSceneChange(const ValueMessage& message)
{
    const int view = message.value1;
    const int starsystem = message.value2;
    if (!acceptSceneRequest(view, starsystem))
        return;
    if (currentScene)
        writeLog("VardaneApp: SceneChange from " + sceneTypeToString(currentScene->getViewType()) + " to " +
                     sceneTypeToString(view),
                 "log.txt");
    const int old = currentScene ? currentScene->getViewType() : -1;
    if (currentController) {
        removeControllerListeners();
        currentController->setActive(false);
        if (old == BATTLE || old == STARSYSTEM || old == IDLE || view == IDLE)
            currentController->detachScene();
        if (old == BATTLE && client)
            currentController->getBattleSender().removeReceiver(&client->getBattleReceiver());
    }
    detachSceneGuiHook();
    if (currentScene)
        currentScene->removeViewport();
    takeDownScene(old, view);
    buildScene(view, starsystem);
    // A view that builds no scene while no galaxy map is on screen leaves the controller inactive.
    if (!currentScene)
        return;
    currentScene->createViewport(0, 0.0f, 0.0f, 1.0f, 1.0f);
    if (currentController) {
        currentController->setScene(currentScene);
        currentController->setActive(true);
    }
    addControllerListeners();
    attachSceneGuiHook(currentScene);
}

void VardaneApp::takeDownScene(int old, int view)
{
    // The galaxy map survives a visit to a star system or a battle.
    if (old == GALAXY_MAP && view != IDLE)
        return;
    if (currentScene == galaxyMapScene)
        galaxyMapScene = nullptr;
    delete currentScene;
    currentScene = nullptr;
    if (old == BATTLE)
        unloadRaceModels();
    if (view == IDLE) {
        // Back in the main menu no galaxy map is kept, shown or not; a controller still bound to the kept map
        // lets go of its queries and camera first.
        for (int map : {GALAXY_MAP, GALAXY_MAP_EDITOR})
            if (SceneController* galaxy = findSceneController(map))
                if (galaxyMapScene && galaxy->getScene() == galaxyMapScene)
                    galaxy->detachScene();
        delete galaxyMapScene;
        galaxyMapScene = nullptr;
    }
}

void VardaneApp::useController(int view)
{
    auto found = sceneControllers.find(view);
    if (found != sceneControllers.end() && found->second)
        currentController = found->second;
}

void VardaneApp::buildScene(int view, int starsystem)
{
    const bool editor = editorMode();
    switch (view) {
    case IDLE:
        useController(IDLE);
        currentScene = createMainMenuScene();
        // The editor opens on this view before any galaxy is there: the menu's planet is no part of it.
        if (editor)
            if (auto* menu = dynamic_cast<MainMenuScene*>(currentScene))
                menu->setPlanetVisible(false);
        // The hover element and tooltip of the match's screens must not linger over the main menu.
        if (guiManager) {
            guiManager->setHoverElement(nullptr);
            guiManager->hideTooltip(nullptr);
        }
        break;
    case GALAXY_MAP:
        useController(editor ? GALAXY_MAP_EDITOR : GALAXY_MAP);
        if (!galaxyMapScene)
            galaxyMapScene = createGalaxyMapScene(getClientGameData());
        currentScene = galaxyMapScene;
        break;
    case STARSYSTEM:
        useController(editor ? STARSYSTEM_EDITOR : STARSYSTEM);
        currentScene = createStarsystemScene(starsystem, getClientGameData(), false);
        giveStarsystemScreen(currentScene);
        if (!editor && currentController)
            currentController->setBattleMode(false, -1);
        break;
    case BATTLE: {
        useController(BATTLE);
        const int battle = client ? client->getRemoteServer()->getBattleId(starsystem) : -1;
        if (currentController)
            currentController->setBattleMode(true, battle);
        currentScene = createStarsystemScene(starsystem, getClientGameData(), true);
        giveStarsystemScreen(currentScene);
        break;
    }
    case MENU_STARSYSTEM: {
        // Nothing creates the menu's game data yet: without it (or without star systems) no scene is built.
        Starsystem* shown = menuGameData && menuGameData->getGalaxy()
                                ? menuGameData->getGalaxy()->getRandomStarsystem()
                                : nullptr;
        if (shown)
            currentScene = createStarsystemScene(shown->id, menuGameData, false);
        break;
    }
    default:
        break;
    }
}

Scene* VardaneApp::createGalaxyMapScene(GameData* data)
{
    auto* scene = new GalaxyMapScene(root, data);
    scene->build();
    // The view's controller places the camera.
    scene->createCamera();
    return scene;
}

Scene* VardaneApp::createStarsystemScene(int starsystem, GameData* data, bool battle)
{
    auto* scene = new Scene3D(root, starsystem, data, battle);
    // The view's controller places the camera.
    scene->createCamera();
    return scene;
}

void VardaneApp::onBattlePaused(GameStartParameters&)
{
    battlePaused = true;
    if (currentScene && currentScene->getViewType() == BATTLE)
        currentScene->pauseObjects();
}

void VardaneApp::onBattleResumed(GameStartParameters&)
{
    if (currentScene && currentScene->getViewType() == BATTLE)
        currentScene->resumeObjects();
    battlePaused = false;
}

// ---- what the missions reach of the view --------------------------------------------------------------------

int VardaneApp::getCurrentSceneType() const { return currentScene ? currentScene->getViewType() : -1; }

void VardaneApp::showWaypoints()
{
    const int type = getCurrentSceneType();
    if (type != STARSYSTEM && type != BATTLE)
        return;
    if (auto* scene = dynamic_cast<Scene3D*>(currentScene))
        scene->showWaypoints(StartupOptions::getSingleton()->editor);
}

MessageReceiver* VardaneApp::getUnitCommandReceiver() const
{
    return client && client->getRemoteServer() ? static_cast<UnitCommandListener*>(client->getRemoteServer()) : nullptr;
}

void VardaneApp::removeUnitVisual(int32_t unitId)
{
    if (currentScene)
        currentScene->removeUnitVisual(unitId);
}

void VardaneApp::createUnitVisualIfSceneShown(SpaceUnit* unit)
{
    if (currentScene && unit)
        currentScene->createUnitVisualIfSceneShown(unit);
}

bool VardaneApp::startUnitExplosion(const SpaceUnit& unit, const std::string& templateId, const Ogre::Vector3& offset)
{
    auto* visual = dynamic_cast<SpaceUnitVisual*>(unit.getVisual());
    if (!visual)
        return false;
    // The registry logs a name it does not hold.
    const auto* source =
        ResourceMananger::getSingleton()->getResource<ExplosionTemplate>("ExplosionTemplates", templateId);
    if (!source)
        return false;
    visual->addEffect(new EffectSpawn(Ogre::Vector3::UNIT_X, offset, source), true);
    return true;
}

std::vector<int32_t> VardaneApp::getSelectedUnitIds() const
{
    std::vector<int32_t> ids;
    if (currentController)
        for (const SpaceUnitVisual* visual : currentController->getSelected())
            if (visual)
                ids.push_back(visual->getUnitId());
    return ids;
}

bool VardaneApp::setCameraPositionAndLookAt(const Ogre::Vector3& position, const Ogre::Vector3& point)
{
    CameraControl* camera = currentController ? currentController->getCameraControl() : nullptr;
    if (!camera)
        return false;
    camera->setPositionAndLookAt(position, point);
    // The mission's point becomes the look-at point too: the view's next turn towards its look-at point and
    // its limits then keep the camera on it instead of swinging back to the old one. The wheel keeps its way.
    const bool zoomTowards = camera->isZoomTowardsLookAt();
    camera->setLookAtTarget(point);
    camera->setZoomTowardsLookAt(zoomTowards);
    return true;
}

void VardaneApp::triggerMusic(int32_t themeId, float intensity, bool holdIntensity)
{
    MessageReceiver* music = getMusicManagerReceiver();
    if (!music)
        return;
    // Registered for this one request only, as the mission asks for it.
    MessageDispatcher sender;
    sender.addReceiver(music, false);
    MusicMessage message(themeId, intensity, holdIntensity ? 1 : 0);
    sender.broadcast(message, MusicMessage::TRIGGER_THEME);
    sender.removeReceiver(music);
}

MessageReceiver* VardaneApp::getTechnologyReceiver() const
{
    return client ? &client->getTechnologyReceiver() : nullptr;
}

void VardaneApp::writePlayerProfile()
{
    if (playerProfile)
        writeUserProfile(*playerProfile);
}
