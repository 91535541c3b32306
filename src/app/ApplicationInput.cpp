// The application's input steps: the input manager is created and put on the render window at start,
// and destroyed with the key configuration at tear-down.
#include "app/Application.h"

#include <OIS/OISException.h>
#include <OgreException.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>

#include "core/KeyConfig.h"
#include "core/Logging.h"
#include "app/InputManager.h"

bool Application::initInput()
{
    inputManager = InputManager::getSingleton();
    setupInputSystem(root, inputManager);
    return true;
}

void Application::setupInputSystem(Ogre::Root* engineRoot, InputManager* manager)
{
    Ogre::RenderWindow* window = engineRoot ? engineRoot->getAutoCreatedWindow() : nullptr;
    if (!window || !manager) {
        writeLog("Application::setupInputSystem: no render window; input is not captured", "log.txt");
        return;
    }
    std::size_t handle = 0;
    window->getCustomAttribute("WINDOW", &handle);
    try {
        manager->attachToWindow(handle, static_cast<int32_t>(window->getWidth()),
                                static_cast<int32_t>(window->getHeight()));
    } catch (const OIS::Exception& error) {
        // The engine's exception ends the start like any other engine failure.
        throw Ogre::Exception(42, error.eText, "Application::setupInputSystem");
    }
}

void Application::shutdownInput()
{
    if (inputManager && InputManager::getSingletonPtr() == inputManager)
        InputManager::destroySingleton();
    inputManager = nullptr;
    KeyConfig::destroySingleton();
}
