#pragma once
// The engine host: sets up OGRE (plug-ins, resource locations, renderer, window), initialises the
// application object and runs the main loop. Lives on the entry point's stack; ends the process.
#include <cstdint>
#include <string>

#include <OgreFrameListener.h>

namespace Ogre {
class OverlaySystem;
class RenderWindow;
class Root;
}

extern const char* const kBuildNumber;
extern const char* const kBuildDate;

class StartupOptions;

class Tarvik : public Ogre::FrameListener {
public:
    Tarvik() = default;
    // Removes the host from the frame listeners and, after a normal run, ends the process with exit code 0.
    ~Tarvik() override;

    void go();
    void setupEngine();
    bool initRenderer();
    void renderLoop();
    void updateStats();
    void openConsole();

    // "VaR Editor" in editor mode, else "VaR 1.0.0." + build number + " " + build date.
    static std::string windowTitle(bool editor);
    // The random seed of the run: fixed while hunting memory leaks, so two such runs draw the same numbers.
    static uint32_t startupSeed(const StartupOptions& options);
    // The settings file the renderer is configured from: the profile's when it opens, else the default.
    static std::string rendererSettingsFile();
    // The engine's own files, as this machine opens them, in the per-user folder (a run leaves the install
    // root as it was): its renderer configuration "ogre.cfg" beside the profile's Application.xml, its log
    // "Ogre.log" beside the game's logs. Empty without a user folder (neither USERPROFILE nor HOME set).
    static std::string engineConfigFile();
    static std::string engineLogFile();
    // The shortest frame in milliseconds that "VARDANE_FRAME_CAP" asks for; 0 for none.
    static unsigned long frameFloorFromEnvironment();

private:
    Ogre::Root* root = nullptr;
    Ogre::RenderWindow* window = nullptr;
    Ogre::OverlaySystem* overlaySystem = nullptr;
};
