#pragma once
// A headless engine for the tests and the view benchmarks: a silent log, a root without plugins, software
// hardware buffers, the material manager and one scene manager.
#include <memory>

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>

struct HeadlessEngine {
    HeadlessEngine()
    {
        logs.createLog("", true, false, true);
        root = std::make_unique<Ogre::Root>("", "", "");
        buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        Ogre::MaterialManager::getSingleton().initialise();
        scene = root->createSceneManager();
    }
    // Destroyed in reverse: the root's meshes still need the buffer manager, and everything the log.
    Ogre::LogManager logs;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers;
    std::unique_ptr<Ogre::Root> root;
    Ogre::SceneManager* scene = nullptr;
};
