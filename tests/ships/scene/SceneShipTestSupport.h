#pragma once
// Test helpers of the ship model and content tests: one headless engine root with a hardware buffer manager
// for the whole program, the content's model folders as resource locations, and clean registries.
#include <gtest/gtest.h>

#include <string>

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>

#include "ShipTestSupport.h"

class HeadlessModelEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        logManager = new Ogre::LogManager();
        logManager->createLog("ships-scene-tests.log", true, false, true);
        root = new Ogre::Root("", "", "");
        buffers = new Ogre::DefaultHardwareBufferManager();
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        const std::string models = std::string(VR_CONTENT_DIR) + "/media/models/";
        for (const char* race : {"humans", "xor", "arthrox", "turrets", "starsystem"})
            groups.addResourceLocation(models + race, "FileSystem", "General");
        groups.createResourceGroup("MODELS_HUMANS");
        groups.addResourceLocation(models + "wrecks", "FileSystem", "MODELS_HUMANS");
        Ogre::MaterialManager::getSingleton().initialise();
    }
    void TearDown() override
    {
        delete root;
        delete buffers;
        delete logManager;
    }

private:
    Ogre::LogManager* logManager = nullptr;
    Ogre::Root* root = nullptr;
    Ogre::DefaultHardwareBufferManager* buffers = nullptr;
};

inline std::string contentFile(const std::string& name)
{
    return std::string(VR_CONTENT_DIR) + "/" + name;
}
