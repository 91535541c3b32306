#pragma once
// The engine side of the GUI window tests: a GL3+ window with one viewport on a camera of its own scene
// manager, the GUI shaders and the window-test fixtures as resources, and the read-back of what was drawn.
// With startGui, also the game's GUI on it: the input manager driven by xdotool and the GUI manager.
// Owned by one test fixture, opened in its SetUp and closed last in its TearDown.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <OgreCamera.h>
#include <OgreColourValue.h>
#include <OgreImage.h>
#include <OgreLogManager.h>
#include <Overlay/OgreOverlaySystem.h>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreViewport.h>

#include "core/MouseEventListener.h"
#include "core/ResourceMananger.h"
#include "core/ScreenSize.h"
#include "app/InputManager.h"
#include "gui/GuiAnimator.h"
#include "gui/GuiFont.h"
#include "gui/GuiFontBuilder.h"
#include "gui/GuiLoader.h"
#include "gui/GuiManager.h"
#include "gui/GuiRenderHook.h"
#include "gui/GuiRect.h"
#include "gui/RenderWindowSize.h"

class GuiWindowRig {
public:
    // Records the channels of every mouse event the input manager sends, ahead of the GUI.
    struct MouseProbe : MouseEventListener {
        bool handleMessage(GameMessage& message) override
        {
            channels.push_back(message.channel);
            return false;
        }
        bool saw(int channel) const { return std::find(channels.begin(), channels.end(), channel) != channels.end(); }
        std::vector<int> channels;
    };

    struct Options {
        std::string name;    // window title; the camera is named after it
        std::string logFile; // engine log, in the build folder
        int width = 0;
        int height = 0;
        bool withOverlaySystem = false; // needed where fonts are built
        // startGui builds the game's fonts and reads the shipped text-area models before the GUI files.
        bool gameFonts = false;
        Ogre::ColourValue background = Ogre::ColourValue::Black;
        // Further (folder, group) locations beside the shaders and the window-test fixtures.
        std::vector<std::pair<std::string, std::string>> locations;
    };

    static constexpr int REFERENCE_WIDTH = 1280;
    static constexpr int REFERENCE_HEIGHT = 720;

    // The reference size on grey, with the shipped GUI images (content/gui/initial) as resources.
    static Options shippedLook(const std::string& name, const std::string& logFile)
    {
        Options options;
        options.name = name;
        options.logFile = logFile;
        options.width = REFERENCE_WIDTH;
        options.height = REFERENCE_HEIGHT;
        options.background = Ogre::ColourValue(0.25f, 0.25f, 0.25f);
        options.withOverlaySystem = true;
        options.gameFonts = true;
        options.locations = {{std::string(VR_CONTENT_DIR) + "/gui/initial", "TEXTURES_INITIAL_GUI"},
                             {std::string(VR_CONTENT_DIR) + "/gui/general", "TEXTURES_GUI_GENERAL"},
                             {std::string(VR_CONTENT_DIR) + "/media/fonts", "FONTS"},
                             {"/usr/share/fonts/truetype/dejavu", "FONTS"}};
        return options;
    }

    // Loads the GUI file index in place of the initial overlay's file.
    static GuiManager::FileLoader indexLoader(const std::string& index)
    {
        return [index](const std::string& file, GuiLoader::ElementRegistry& elements,
                       GuiLoader::OverlayRegistry& overlays, ChangeListener* listener, float scale) {
            return file == "gui\\Gui_InitOverlay.xml" &&
                   GuiLoader::loadIndex(index, elements, overlays, listener, scale);
        };
    }

    // False when the window is not open, and the caller's SetUp returns at once: without a display the test
    // is skipped (the engine's GL window would crash on it), and when the engine offers no GL3+ renderer it
    // has failed.
    bool open(const Options& options)
    {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) {
            [] { GTEST_SKIP() << "no display: run under xvfb-run"; }();
            return false;
        }
        gameFonts = options.gameFonts;
        width = options.width;
        height = options.height;
        logs = new Ogre::LogManager();
        logs->createLog(std::string(VR_BINARY_DIR) + "/" + options.logFile, true, false, false);
        root = new Ogre::Root(std::string(VR_CONTENT_DIR) + "/plugins.cfg", "", "");
        if (options.withOverlaySystem)
            overlaySystem = new Ogre::OverlaySystem();
        Ogre::RenderSystem* system = root->getRenderSystemByName("OpenGL 3+ Rendering Subsystem");
        if (!system) {
            [] { FAIL() << "the engine offers no OpenGL 3+ renderer"; }();
            return false;
        }
        root->setRenderSystem(system);
        root->initialise(false);
        window = root->createRenderWindow(options.name, width, height, false);
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.addResourceLocation(std::string(VR_CONTENT_DIR) + "/media/shaders", "FileSystem", "SHADERS");
        for (const auto& location : options.locations)
            groups.addResourceLocation(location.first, "FileSystem", location.second);
        groups.addResourceLocation(std::string(VR_FIXTURES_DIR) + "/gui/window", "FileSystem", "GUI_WINDOW_TEST");
        groups.initialiseAllResourceGroups();
        sceneManager = root->createSceneManager();
        if (overlaySystem)
            sceneManager->addRenderQueueListener(overlaySystem);
        Ogre::Camera* camera = sceneManager->createCamera(options.name + "Camera");
        sceneManager->getRootSceneNode()->attachObject(camera);
        viewport = window->addViewport(camera);
        viewport->setBackgroundColour(options.background);
        return true;
    }

    void close()
    {
        stopGui();
        if (!root)
            return;
        if (window)
            window->removeAllViewports();
        if (sceneManager)
            root->destroySceneManager(sceneManager);
        delete overlaySystem;
        delete root;
        delete logs;
        overlaySystem = nullptr;
        root = nullptr;
        logs = nullptr;
        window = nullptr;
        sceneManager = nullptr;
        viewport = nullptr;
    }

    bool isOpen() const { return root != nullptr; }

    // The screen size of the window, the input manager on it with the probe ahead of the GUI, a fresh
    // animator and the GUI manager reading its files through the loader, drawn on the viewport.
    void startGui(GuiManager::FileLoader loader)
    {
        ScreenSize::getSingleton()->width = width;
        ScreenSize::getSingleton()->height = height;
        setGuiRenderWindow(window);
        window->getCustomAttribute("WINDOW", &windowId);
        input = std::make_unique<InputManager>();
        input->attachToWindow(windowId, width, height);
        input->addMouseListener(&probe, true);
        GuiAnimator::replaceSingleton(new GuiAnimator());
        if (gameFonts)
            loadGameFonts();
        manager = new GuiManager(input.get());
        GuiManager::replaceSingleton(manager);
        manager->setFileLoader(std::move(loader));
        manager->initOverlay();
        manager->getRenderListener()->attach(sceneManager, viewport);
    }

    // Ends what startGui began; before close.
    void stopGui()
    {
        if (!manager)
            return;
        manager->processRemovals();
        GuiManager::destroySingleton();
        GuiAnimator::destroySingleton();
        manager = nullptr;
        input.reset();
        // The fonts hold engine textures: they go while the engine still runs.
        ResourceMananger::getSingleton()->releaseCategory("fonts", true);
        ResourceMananger::destroySingleton();
        ScreenSize::destroySingleton();
        setGuiRenderWindow(nullptr);
    }

    static bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

    // The fonts as the game builds them, and the shipped text-area models on them, read from the install
    // root as the game reads them (the tests themselves run in the fixtures folder).
    void loadGameFonts()
    {
        for (const char* name : {"Humans/Font1", "Humans/Font2"}) {
            GuiFont* font = GuiFontBuilder::build(name);
            ASSERT_NE(font, nullptr) << name;
            ResourceMananger::getSingleton()->addResource<GuiFont>("fonts", name, font);
        }
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        ASSERT_EQ(chdir(VR_CONTENT_DIR), 0);
        GuiLoader::loadTextAreaModelFile("gui\\init\\Gui_InitTextareaModels.xml");
        ASSERT_EQ(chdir(here), 0);
    }

    // Pixels in the rectangle that stand clearly off the given colour: the ink of a caption on a plain look.
    int inkIn(const GuiRect& rect, const std::vector<int>& plain, int tolerance = 40) const
    {
        int inked = 0;
        for (int y = std::max(0, rect.y); y < std::min(height, rect.y + rect.h); ++y) {
            for (int x = std::max(0, rect.x); x < std::min(width, rect.x + rect.w); ++x) {
                const std::vector<int> p = at(x, y);
                if (std::abs(p[0] - plain[0]) > tolerance || std::abs(p[1] - plain[1]) > tolerance ||
                    std::abs(p[2] - plain[2]) > tolerance)
                    ++inked;
            }
        }
        return inked;
    }

    // Lets the input manager read the X server's queue until the condition holds; bounded.
    bool captureUntil(const std::function<bool()>& done)
    {
        for (int attempt = 0; attempt < 300 && !done(); ++attempt) {
            input->update();
            usleep(10 * 1000);
        }
        return done();
    }
    bool pointerAt(int x, int y) const { return input->mouseState.x == x && input->mouseState.y == y; }
    // OIS reports relative motion: pushing the pointer to the far corner and back to the origin pins the
    // input manager's position to the window's, after which window points map one to one.
    void calibrateMouse()
    {
        probe.channels.clear();
        ASSERT_TRUE(run("xdotool mousemove --window " + std::to_string(windowId) + " " + std::to_string(width - 1) +
                        " " + std::to_string(height - 1)));
        ASSERT_TRUE(captureUntil([&] { return !probe.channels.empty(); }));
        moveMouse(0, 0);
    }
    void moveMouse(int x, int y)
    {
        ASSERT_TRUE(run("xdotool mousemove --window " + std::to_string(windowId) + " " + std::to_string(x) + " " +
                        std::to_string(y)));
        ASSERT_TRUE(captureUntil([&] { return pointerAt(x, y); }))
            << input->mouseState.x << "," << input->mouseState.y;
    }
    // A button action of xdotool ("click", "mousedown", "mouseup") on the left button, awaited until the
    // input manager sends an event on the channel, then one GUI update.
    void mouseButton(const std::string& action, int channel)
    {
        probe.channels.clear();
        ASSERT_TRUE(run("xdotool " + action + " 1"));
        ASSERT_TRUE(captureUntil([&] { return probe.saw(channel); }));
        manager->update(0.0f);
    }
    void clickMouse() { mouseButton("click", 3); }

    // Renders the viewport without swapping and reads the back buffer; saved under the name, in the build
    // folder, when one is given.
    void renderAndRead(const std::string& savedAs = std::string())
    {
        pixels.assign(static_cast<size_t>(width) * height * 4, 0);
        window->update(false);
        const Ogre::PixelBox box(width, height, 1, Ogre::PF_BYTE_RGBA, pixels.data());
        window->copyContentsToMemory(box, box, Ogre::RenderTarget::FB_BACK);
        if (savedAs.empty())
            return;
        Ogre::Image picture;
        picture.loadDynamicImage(pixels.data(), width, height, Ogre::PF_BYTE_RGBA);
        picture.save(std::string(VR_BINARY_DIR) + "/" + savedAs);
    }

    // Red, green and blue of the pixel last read.
    std::vector<int> at(int x, int y) const
    {
        const size_t i = (static_cast<size_t>(y) * width + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    Ogre::LogManager* logs = nullptr;
    Ogre::Root* root = nullptr;
    Ogre::OverlaySystem* overlaySystem = nullptr;
    Ogre::RenderWindow* window = nullptr;
    Ogre::SceneManager* sceneManager = nullptr;
    Ogre::Viewport* viewport = nullptr;
    std::vector<unsigned char> pixels;

    // Set by startGui.
    size_t windowId = 0;
    std::unique_ptr<InputManager> input;
    MouseProbe probe;
    GuiManager* manager = nullptr;

private:
    bool gameFonts = false;
    int width = 0;
    int height = 0;
};
