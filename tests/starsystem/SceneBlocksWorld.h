/*
 * Brings up OGRE's managers and root without a window, then one empty scene manager and a few
 * materials to look up by name. The destructor body gives the scene manager back while the root
 * still lives. Tests read the log through two helpers, one for all lines and one for a count.
 */
#pragma once
// The building-block tests' world: a headless engine root with one scene manager and logging into a
// temporary profile, so refusals can be read back from "log.txt".
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <OgreRoot.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreSceneManager.h>

#include "core/xml/TempProfile.h"

class SceneBlocksWorld : public ::testing::Test {
protected:
    SceneBlocksWorld()
    {
        logs = std::make_unique<Ogre::LogManager>();
        logs->createLog("", true, false, true); // quiet and never written
        root = std::make_unique<Ogre::Root>("", "", "");
        buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        Ogre::MaterialManager::getSingleton().initialise();
        scene = root->createSceneManager();
        for (const char* material : {"WhiteSelectionCircle", "GalaxyLane", "scene/move"})
            Ogre::MaterialManager::getSingleton().create(material, Ogre::RGN_DEFAULT);
    }
    ~SceneBlocksWorld() override { root->destroySceneManager(scene); }

    std::vector<std::string> logLines() const { return TempProfile::logLines("log.txt"); }
    // Counts lines containing the text, so two hits in one line count once.
    size_t countLogged(const std::string& part) const
    {
        size_t found = 0;
        for (const std::string& line : logLines())
            found += line.find(part) != std::string::npos ? 1 : 0;
        return found;
    }

    // Members go in reverse order: the root first, then the buffers and logs it works with, and
    // the profile last.
    TempProfile profile{true};
    std::unique_ptr<Ogre::LogManager> logs;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers;
    std::unique_ptr<Ogre::Root> root;
    Ogre::SceneManager* scene = nullptr;
};
