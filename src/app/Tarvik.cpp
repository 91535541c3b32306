/*
 * Runs the program from start to end: go seeds the random numbers, sets up the engine, initialises
 * the application and then stays in the render loop until the window closes or the application's
 * update returns false. The engine root and the window are created in setupEngine and used by the
 * loop, so the order of these calls matters. The paths of the engine's configuration and log
 * depend on whether a user profile folder is known.
 */
#include "app/Tarvik.h"

#include <chrono>
#include <cstdlib>
#include <thread>
#include <exception>

#include <OgreConfigFile.h>
#include <OgreException.h>
#include <OgreLogManager.h>
#include <OgreRenderSystem.h>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreTextureManager.h>
#include <OgreTimer.h>
#include <Overlay/OgreOverlaySystem.h>

#include "core/ApplicationSettings.h"
#include "core/Logging.h"
#include "core/StartupOptions.h"
#include "core/UserFolder.h"
#include "core/Utilities.h"
#include "app/DebugOverlay.h"
#include "app/OgreRenderSystemPort.h"
#include "app/RendererChoice.h"
#include "app/ShaderSystemSetup.h"
#include "app/VardaneApp.h"
#include "app/WindowEventPump.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Environment.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

const char* const kBuildNumber = "3960";
const char* const kBuildDate = "2012/08/10 19:09:10";

// Destroying this object normally ends the process with exit code 0, so code after its lifetime
// does not run.
Tarvik::~Tarvik()
{
    if (root)
        root->removeFrameListener(this);
    // During unwinding the entry point's handler must still run and report the exception.
    if (std::uncaught_exceptions() == 0)
        std::exit(0);
}

std::string Tarvik::windowTitle(bool editor)
{
    if (editor)
        return "VaR Editor";
    return std::string("VaR 1.0.0.") + kBuildNumber + " " + kBuildDate;
}

// The player's own settings win when they can be read; otherwise the defaults shipped with the
// game are used.
std::string Tarvik::rendererSettingsFile()
{
    if (canOpenForReading(profileFilePosixPath("Application.xml")))
        return profileFilePath("Application.xml");
    return "data\\default\\DefaultApplication.xml";
}

// An empty name stands for "no file": setupEngine then makes no folder for it.
std::string Tarvik::engineConfigFile()
{
    if (getUserProfileDir().empty())
        return std::string();
    return profileFilePosixPath("ogre.cfg");
}

std::string Tarvik::engineLogFile()
{
    if (getUserProfileDir().empty())
        return std::string();
    return toPosixPath(userFilePath("logs\\Ogre.log"));
}

// Either leak-check option fixes the seed, so such runs draw the same random sequence each time.
// Other runs take the tick count.
uint32_t Tarvik::startupSeed(const StartupOptions& options)
{
    if (options.memleaksFlag || options.memleaksCount != 0)
        return 0xDEADBEEFu;
    return getTickCount();
}

void Tarvik::go()
{
    StartupOptions* options = StartupOptions::getSingleton();
    seedRandom(startupSeed(*options));
    if (options->console)
        openConsole();
    setupEngine();
    VardaneApp::getSingleton()->init();
    if (options->debugoverlay)
        DebugOverlay::show();
    writeLog("startRenderLoop()", "log.txt");
    renderLoop();
}

void Tarvik::openConsole()
{
    openConsoleWindow();
}

void Tarvik::setupEngine()
{
    // The engine's log goes to its file only, not to the terminal; without a user folder, nowhere. The engine
    // writes its configuration back when the options change it: both folders are made first.
    const std::string configFile = engineConfigFile();
    const std::string logFile = engineLogFile();
    for (const std::string& file : {configFile, logFile}) {
        if (!file.empty())
            createDirectoriesLevelByLevel(file);
    }
    // The log manager must exist before the root, which would otherwise create its own with
    // default output. Without a log file the name is a mere label, because the last argument then
    // suppresses file output.
    if (!Ogre::LogManager::getSingletonPtr()) {
        Ogre::LogManager* logs = new Ogre::LogManager();
        logs->createLog(logFile.empty() ? "Ogre.log" : logFile, true, false, logFile.empty());
    }
    root = new Ogre::Root("plugins.cfg", configFile, logFile);
    // Created after the root it depends on and before any resource group is initialised, so that
    // font and overlay scripts find their loaders.
    overlaySystem = new Ogre::OverlaySystem();

    Ogre::ConfigFile resources;
    resources.load("resources.cfg", "\t:=", true);
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    for (const auto& section : resources.getSettingsBySection()) {
        // The section name is the resource group, the key the location type and the value the
        // path. The final false keeps subfolders out.
        for (const auto& setting : section.second)
            groups.addResourceLocation(setting.second, setting.first, section.first, false);
    }

    // The root can only open a window once a render system has been chosen.
    initRenderer();

    StartupOptions* options = StartupOptions::getSingleton();
    window = root->initialise(true, windowTitle(options->editor));
    Ogre::TextureManager::getSingleton().setDefaultNumMipmaps(0);
    // Needs the window's render context, and comes before the groups below so that their materials
    // can get shader techniques.
    ShaderSystemSetup::initialise();

    if (options->debugoverlay)
        groups.initialiseResourceGroup("Bootstrap");
    groups.initialiseResourceGroup("SHADERS");
    groups.initialiseResourceGroup("TEXTURES_INITIAL_GUI");
    // The main menu's background shows before the loading steps have run.
    if (groups.resourceGroupExists("MAIN_MENU"))
        groups.initialiseResourceGroup("MAIN_MENU");
    root->addFrameListener(this);
}

bool Tarvik::initRenderer()
{
    ApplicationSettings settings;
    const std::string file = rendererSettingsFile();
    settings.sourceFile = file;
    readApplicationSettings(file, settings);

    // Only the exact text "No" applies the game's own settings. Any other value uses the engine's
    // saved configuration, or its dialog when none can be restored; cancelling the dialog throws.
    if (settings.usingOgreCfg == "No") {
        OgreRenderSystemPort port(*root);
        switch (configureRenderer(settings, port)) {
        case RendererChoiceResult::Configured:
            return true;
        case RendererChoiceResult::ResolutionNotSupported:
            std::exit(0);
        default:
            return false;
        }
    }
    if (!root->restoreConfig() && !root->showConfigDialog(nullptr))
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "User canceled the config Dialog!", "Tarvik::initRenderer()");
    return true;
}

// Window tests on small machines run several games beside each other under a software renderer: a cap on
// the frame rate ("VARDANE_FRAME_CAP", frames per second) keeps an idle menu from taking a whole core.
// Unset, 0 or not a number in 1..1000: no cap.
unsigned long Tarvik::frameFloorFromEnvironment()
{
    const char* text = std::getenv("VARDANE_FRAME_CAP");
    if (!text || !*text)
        return 0;
    char* end = nullptr;
    const long fps = std::strtol(text, &end, 10);
    // Text left over after the number, as in "60x", is refused too.
    if (*end != '\0' || fps < 1 || fps > 1000) {
        writeLog("Ignoring VARDANE_FRAME_CAP '" + std::string(text) + "': not a frame rate of 1 to 1000", "log.txt");
        return 0;
    }
    // Milliseconds per frame, rounded down: 60 gives 16, 1000 gives 1. The upper limit of 1000
    // keeps the result above 0, which means no cap.
    return static_cast<unsigned long>(1000 / fps);
}

// Each pass waits if capped, handles window events, draws and then updates the application.
void Tarvik::renderLoop()
{
    root->getRenderSystem()->_initRenderTargets();
    root->clearEventTimes();
    Ogre::Timer timer;
    VardaneApp* app = VardaneApp::getSingleton();
    WindowEventPump events(window);
    const unsigned long frameFloorMs = frameFloorFromEnvironment();
    Ogre::Timer frameTimer;
    for (;;) {
        if (frameFloorMs > 0) {
            const unsigned long spent = frameTimer.getMilliseconds();
            // With a floor of 16 ms and 5 ms spent since the last reset, this sleeps 11 ms. The
            // reset comes after the sleep, so the wait is not counted as work of the next frame.
            if (spent < frameFloorMs)
                std::this_thread::sleep_for(std::chrono::milliseconds(frameFloorMs - spent));
            frameTimer.reset();
        }
        events.pump();
        updateStats();
        // Checked right after the events, so that a window closed by them is not drawn to.
        if (window->isClosed())
            break;
        // An inactive but visible window is only redrawn, without a full engine frame and its
        // frame listeners; a hidden one is not drawn. The application is updated in all three
        // cases.
        if (window->isActive())
            root->renderOneFrame();
        else if (window->isVisible())
            window->update(true);
        // Seconds since the previous reset, including drawing and any sleep: 25 ms gives 0.025.
        const float dt = static_cast<float>(timer.getMilliseconds()) * 0.001f;
        timer.reset();
        if (!app->update(dt))
            break;
    }
}

void Tarvik::updateStats()
{
    // Called on every pass of the loop, so it returns at once unless the debug overlay was
    // requested.
    if (!StartupOptions::getSingleton()->debugoverlay || !window)
        return;
    try {
        DebugOverlay::update(*window);
    } catch (...) {
        // Statistics are a debugging aid; they never stop the loop.
    }
}
