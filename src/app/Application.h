#pragma once
// Base of the application object: owns the fixed order of the start-up steps and of their tear-down,
// and the steps that belong to the core (settings and language, translations, input, globals).
// The application object fills in the font, sound and overlay steps.
#include <string>

#include "core/ApplicationSettings.h"

namespace Ogre {
class Root;
}
class InputManager;
class ResourceMananger;

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Five hooks the application object fills.
    virtual void startGame() {}
    virtual void pause() {}
    virtual void resume() {}
    virtual void reloadGui() {}
    virtual void hookFive() {}

    // Runs the start-up steps in order, stopping at the first that fails.
    virtual bool init();
    virtual void shutdown();
    virtual bool update(float dt) = 0;

    virtual bool initSteamAndLanguage();
    virtual bool initTranslations();
    virtual bool initInput();
    // Puts the input manager on the engine's render window; an input-library failure becomes engine
    // exception 42. Without a window (headless runs) input is left uncaptured.
    virtual void setupInputSystem(Ogre::Root* engineRoot, InputManager* manager);
    virtual bool initFonts() { return true; }
    virtual bool initOverlay() { return true; }
    virtual bool initSound() { return true; }
    virtual bool initGlobals();
    virtual void shutdownSteamAndLanguage();
    virtual void shutdownTranslations();
    virtual void shutdownInput();
    virtual void shutdownFonts() {}
    virtual void shutdownOverlay() {}
    virtual void shutdownSound() {}
    virtual void shutdownGlobals();

    void quit() { quitRequested = true; }
    bool isQuitRequested() const { return quitRequested; }
    const ApplicationSettings* getSettings() const { return settings; }
    void setSettingsFile(const std::string& file) { settingsFile = file; }
    const std::string& getSettingsFile() const { return settingsFile; }
    InputManager* getInputManager() const { return inputManager; }

protected:
    Ogre::Root* root = nullptr;
    std::string settingsFile;
    ApplicationSettings* settings = nullptr;
    ResourceMananger* registry = nullptr;
    InputManager* inputManager = nullptr;
    bool quitRequested = false;
};
