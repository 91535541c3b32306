/*
 * Builds the process-wide setting a match needs and takes it down again. setUp() goes from the
 * working directory and profile to logging, port, globals, engine and game data, where later steps
 * rely on earlier ones, and stops at the first failure it can report. tearDown() releases the game
 * data while the engine still lives, then restores the environment variable and the working
 * directory. Directory, environment and singletons belong to the whole process, so two of these
 * objects must not be set up at once.
 */
#include "e2e/support/E2eEnvironment.h"
#include "support/TestPaths.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>

#include "core/Globals.h"
#include "core/Logging.h"
#include "core/PlayerProfile.h"
#include "core/ResourceMananger.h"
#include "app/Loader.h"
#include "app/VardaneApp.h"
#include "support/FreeUdpPort.h"

namespace {

// The loader without the application and the GUI: only its game-data sub-steps are run.
class GameDataLoader : public Loader {
public:
    // No application and no GUI manager exist here, so both pointers are null and only steps that
    // need neither may run.
    GameDataLoader() : Loader(nullptr) { guiManager = nullptr; }
    void runAll()
    {
        // Each call does one sub-step and returns true when the loading is finished. The limit of
        // 100 keeps a loader that never finishes from hanging the process.
        for (int guard = 0; guard < 100 && !loadGameDataStep(); ++guard) {
        }
    }
};

} // namespace

E2eEnvironment::E2eEnvironment() = default;

E2eEnvironment::~E2eEnvironment() { tearDown(); }

bool E2eEnvironment::setUp()
{
    if (!enterContentFolder() || !makeProfileFolder())
        return false;
    resetLoggingForTest();
    setupLogFolder("E2E");
    if (writeProfileWithFreePort() == 0) {
        failure = "no free port";
        return false;
    }
    // Drops any globals left in the process, so the load starts from a new instance.
    Globals::destroySingleton();
    if (!Globals::getSingleton()->load("data\\VardaneGlobals.xml")) {
        failure = "data\\VardaneGlobals.xml does not read";
        return false;
    }
    // Must follow the load, so that the file's value does not replace the fixed seed, and precede
    // any galaxy generation.
    Globals::getSingleton()->setNumberForTest("galaxyParameters", "galaxy", "randomSeed", RANDOM_SEED);
    startEngineRoot();
    loadGameData();
    return true;
}

void E2eEnvironment::tearDown()
{
    // Nothing to undo before setUp() or after an earlier call, so the destructor may follow an
    // explicit tearDown(). With a borrowed engine `root` is null, but `home` is set and the rest
    // still runs.
    if (!root && home.empty())
        return;
    releaseGameData();
    Globals::destroySingleton();
    // The root goes before the buffer manager, since its shutdown frees meshes whose buffers need
    // that manager, and the log manager goes last because the shutdown still logs. For a borrowed
    // engine all three are null and the deletes do nothing.
    delete root;
    root = nullptr;
    delete buffers;
    buffers = nullptr;
    delete logManager;
    logManager = nullptr;
    resetLoggingForTest();
    // Tells a variable that was unset from one that was set but empty, so the environment comes
    // back exactly as it was.
    if (hadProfile)
        setenv("USERPROFILE", previousProfile.c_str(), 1);
    else
        unsetenv("USERPROFILE");
    std::error_code ignored;
    if (!home.empty())
        std::filesystem::remove_all(home, ignored);
    home.clear();
    if (!previousFolder.empty() && chdir(previousFolder.c_str()) != 0)
        failure = "cannot return to " + previousFolder;
}

bool E2eEnvironment::enterContentFolder()
{
    std::error_code error;
    previousFolder = std::filesystem::current_path(error).string();
    if (chdir(VR_E2E_CONTENT_DIR) != 0) {
        failure = std::string("cannot enter ") + VR_E2E_CONTENT_DIR;
        return false;
    }
    return true;
}

bool E2eEnvironment::makeProfileFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vr-e2e-XXXXXX").string();
    // mkdtemp writes the unique name over the six X characters, hence the writable buffer;
    // afterwards `pattern` is the real path.
    if (!mkdtemp(&pattern[0])) {
        failure = "no temporary profile folder";
        return false;
    }
    home = pattern;
    const char* old = getenv("USERPROFILE");
    hadProfile = old != nullptr;
    // Copied before setenv, which may invalidate the pointer getenv returned.
    if (old)
        previousProfile = old;
    setenv("USERPROFILE", home.c_str(), 1);
    return true;
}

// Returns the port written, or 0 when none was found, in which case the profile is not written.
uint16_t E2eEnvironment::writeProfileWithFreePort()
{
    PlayerProfile profile;
    profile.serverPort = freeUdpPort();
    if (profile.serverPort != 0)
        writeUserProfile(profile);
    return profile.serverPort;
}

void E2eEnvironment::startEngineRoot()
{
    // The ship models read their meshes' bones; a root without a render system is enough for that. A window
    // test's engine (a root that renders) is used as it is and stays its owner's.
    const bool borrowed = Ogre::Root::getSingletonPtr() != nullptr;
    if (!borrowed) {
        logManager = new Ogre::LogManager();
        // The last argument suppresses file output, so no log file appears in the content folder.
        // The manager is made before the root, which would otherwise create its own.
        logManager->createLog("e2e-engine.log", true, false, true);
        root = new Ogre::Root("", "", "");
        // Without a render system nobody else provides hardware buffers; this manager keeps them
        // in ordinary memory.
        buffers = new Ogre::DefaultHardwareBufferManager();
    }
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    const std::string models = std::string(VR_E2E_CONTENT_DIR) + "/media/models/";
    for (const char* race : {"humans", "xor", "arthrox", "turrets", "starsystem"})
        groups.addResourceLocation(models + race, "FileSystem", "General");
    // Ogre throws when a group is created twice, and a borrowed engine may already have this one.
    if (!groups.resourceGroupExists("MODELS_HUMANS"))
        groups.createResourceGroup("MODELS_HUMANS");
    groups.addResourceLocation(models + "wrecks", "FileSystem", "MODELS_HUMANS");
    // Ogre does this itself once a root opens its first render window, which the headless root
    // never does.
    if (!borrowed)
        Ogre::MaterialManager::getSingleton().initialise();
}

void E2eEnvironment::loadGameData()
{
    GameDataLoader loader;
    loader.runAll();
}

void E2eEnvironment::releaseGameData()
{
    // The application's own release, in its dependency order; the object lives only for that call.
    struct Releaser : VardaneApp {
        void releaseLoadedData()
        {
            // This application object loaded nothing itself, so it is pointed at the shared
            // registry before the release. The call below is the one inherited from VardaneApp,
            // not the method of E2eEnvironment.
            registry = ResourceMananger::getSingleton();
            releaseGameData();
        }
    };
    Releaser releaser;
    releaser.releaseLoadedData();
}
