#pragma once
// The engine side of the GUI window tests: a GL3+ window with one viewport on a camera of its own scene
// manager, the GUI shaders and the window-test fixtures as resources, and the read-back of what was drawn.
// Owned by one test fixture, opened in its SetUp and closed last in its TearDown.
#include <gtest/gtest.h>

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

class GuiWindowRig {
public:
    struct Options {
        std::string name;    // window title; the camera is named after it
        std::string logFile; // engine log, in the build folder
        int width = 0;
        int height = 0;
        bool withOverlaySystem = false; // needed where fonts are built
        Ogre::ColourValue background = Ogre::ColourValue::Black;
        // Further (folder, group) locations beside the shaders and the window-test fixtures.
        std::vector<std::pair<std::string, std::string>> locations;
    };

    // Fails the test (and returns false) when the engine offers no GL3+ renderer.
    bool open(const Options& options)
    {
        width = options.width;
        height = options.height;
        logs = new Ogre::LogManager();
        logs->createLog(std::string(VR_BINARY_DIR) + "/" + options.logFile, true, false, false);
        root = new Ogre::Root(std::string(VR_CONTENT_DIR) + "/plugins.cfg", "", "");
        if (options.withOverlaySystem)
            overlaySystem = new Ogre::OverlaySystem();
        Ogre::RenderSystem* system = root->getRenderSystemByName("OpenGL 3+ Rendering Subsystem");
        EXPECT_NE(system, nullptr);
        if (!system)
            return false;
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

private:
    int width = 0;
    int height = 0;
};
