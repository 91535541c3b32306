// The application's scene changes: taking down the scene on screen and its controller, building the scene
// of the requested view and handing it to that view's controller. The galaxy map is kept between visits.
#include "core/app/VardaneApp.h"

#include <string>

#include <OgreCamera.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreViewport.h>

#include "core/Logging.h"
#include "core/StartupOptions.h"
#include "core/ValueMessage.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Starsystem.h"
#include "gui/GuiRenderHook.h"
#include "scene/Scene.h"
#include "scene/SceneController.h"
#include "scene/SceneType.h"

namespace {

bool editorMode()
{
    return StartupOptions::getSingleton()->editor;
}

// The GUI draws in the overlay queue of the scene on screen, over the window's first viewport.
void attachSceneGuiHook(Ogre::Root* root)
{
    GuiRenderHook* hook = GuiRenderHook::getInstance();
    Ogre::RenderWindow* window = root ? root->getAutoCreatedWindow() : nullptr;
    if (!hook || !window || window->getNumViewports() == 0)
        return;
    Ogre::Viewport* viewport = window->getViewport(0);
    if (viewport && viewport->getCamera())
        hook->attach(viewport->getCamera()->getSceneManager(), viewport);
}

void detachSceneGuiHook()
{
    if (GuiRenderHook* hook = GuiRenderHook::getInstance())
        hook->detach();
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
        currentController->setActive(false);
        if (old == BATTLE || old == STARSYSTEM || old == IDLE || view == IDLE)
            currentController->detachScene();
    }
    detachSceneGuiHook();
    takeDownScene(old, view);
    buildScene(view, starsystem);
    // A view that builds no scene while no galaxy map is on screen leaves the controller inactive.
    if (!currentScene)
        return;
    if (currentController) {
        currentController->setScene(currentScene);
        currentController->setActive(true);
    }
    attachSceneGuiHook(root);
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
        // Back in the main menu no galaxy map is kept, shown or not.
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
        break;
    case BATTLE:
        useController(BATTLE);
        currentScene = createStarsystemScene(starsystem, getClientGameData(), true);
        break;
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

Scene* VardaneApp::createGalaxyMapScene(GameData*)
{
    // The galaxy-map scene replaces this empty view when it lands.
    return new Scene(GALAXY_MAP);
}

Scene* VardaneApp::createStarsystemScene(int, GameData*, bool battle)
{
    // The star-system scene replaces this empty view when it lands.
    return new Scene(battle ? BATTLE : STARSYSTEM);
}
