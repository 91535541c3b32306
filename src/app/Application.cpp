/*
 * Brings the application's shared services up in a fixed order and takes them down again. The
 * settings read in the first step pick the language, which in turn picks the keymap and the
 * translations. Shutdown is not an exact mirror of init: the globals go last, after the resource
 * registry and the screen size.
 */
#include "app/Application.h"

#include <iostream>

#include <OgreRenderWindow.h>
#include <OgreRoot.h>

#include "core/Globals.h"
#include "core/Keymap.h"
#include "core/Localization.h"
#include "core/ResourceMananger.h"
#include "core/ScreenSize.h"
#include "app/InputManager.h"
#include "platform/SteamLayer.h"

Application::Application() = default;

Application::~Application()
{
    // After a shutdown this pointer is null and the delete does nothing; it matters when shutdown
    // never ran.
    delete settings;
}

bool Application::init()
{
    root = Ogre::Root::getSingletonPtr();
    // The && chain stops at the first step that returns false, and the steps after it do not run.
    // Settings must come before translations, which read the language from them.
    return initSteamAndLanguage() && initTranslations() && initInput() && initGlobals() && initFonts() &&
           initSound() && initOverlay();
}

void Application::shutdown()
{
    shutdownOverlay();
    shutdownSound();
    shutdownFonts();
    shutdownInput();
    shutdownTranslations();
    shutdownSteamAndLanguage();
    shutdownGlobals();
}

bool Application::initSteamAndLanguage()
{
    ScreenSize* size = ScreenSize::getSingleton();
    // Without a root or an automatically created window, the screen size keeps the values it had.
    if (root && root->getAutoCreatedWindow()) {
        size->width = static_cast<int>(root->getAutoCreatedWindow()->getWidth());
        size->height = static_cast<int>(root->getAutoCreatedWindow()->getHeight());
    }
    registry = ResourceMananger::getSingleton();
    // Lets init run a second time without leaking the earlier settings.
    delete settings;
    settings = new ApplicationSettings();
    settings->sourceFile = settingsFile;
    readApplicationSettings(settingsFile, *settings);
    // With Steam running, its language replaces the one from the settings file: "german" gives
    // de_DE and any other language en_US. Without Steam the file's choice stands.
    if (SteamLayer::init())
        settings->language = SteamLayer::getCurrentGameLanguage() == "german" ? "de_DE" : "en_US";
    return true;
}

bool Application::initTranslations()
{
    if (!settings)
        return true; // the settings step did not run: nothing names a language
    const auto keymap = settings->keymapFiles.find(settings->language);
    // A language without a keymap is only logged; its translations are still loaded and startup
    // goes on.
    if (keymap == settings->keymapFiles.end())
        std::cout << "VardaneApp: Fehler beim lesen von " << settings->language << std::endl;
    else
        loadKeymapFile(keymap->second);
    loadTranslations("loc\\translations.xml", settings->language);
    return true;
}

bool Application::initGlobals()
{
    Globals::getSingleton()->load("data\\VardaneGlobals.xml");
    return true;
}

void Application::shutdownSteamAndLanguage()
{
    delete settings;
    settings = nullptr;
    // The registry is destroyed only if the first init step fetched it, and clearing the pointer
    // keeps a second shutdown from destroying it again.
    if (registry) {
        ResourceMananger::destroySingleton();
        registry = nullptr;
    }
    ScreenSize::destroySingleton();
}

void Application::shutdownTranslations()
{
    // Must run before shutdownSteamAndLanguage, which destroys the registry these categories are
    // released from.
    ResourceMananger* resources = ResourceMananger::getSingleton();
    resources->releaseCategory("Localization", true);
    resources->releaseCategory("Keymap", true);
}

void Application::shutdownGlobals()
{
    Globals::destroySingleton();
}
