#pragma once
// A headless engine for the view benchmarks: a silent log, a root without plugins, software hardware buffers,
// the material manager and one scene manager, made once per benchmark program.
#include <memory>

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>

namespace benchengine {

struct Engine {
    Engine()
    {
        logs.createLog("", true, false, true);
        root = std::make_unique<Ogre::Root>("", "", "");
        buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        Ogre::MaterialManager::getSingleton().initialise();
        scene = root->createSceneManager();
    }
    Ogre::LogManager logs;
    std::unique_ptr<Ogre::Root> root;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers;
    Ogre::SceneManager* scene = nullptr;
};

inline Engine& engine()
{
    static Engine made;
    return made;
}

} // namespace benchengine
