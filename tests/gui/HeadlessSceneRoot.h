#pragma once
// A headless engine root with one scene manager, opened once per test suite: render-queue listeners such as
// the GUI hook attach to it; nothing is rendered. The log manager is made only when none exists yet.
#include <OgreLogManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>

struct HeadlessSceneRoot {
    void open()
    {
        if (!Ogre::LogManager::getSingletonPtr()) {
            logs = new Ogre::LogManager();
            logs->createLog("", true, false, true);
        }
        root = new Ogre::Root("", "", "");
        sceneManager = root->createSceneManager();
    }
    void close()
    {
        root->destroySceneManager(sceneManager);
        delete root;
        delete logs;
        logs = nullptr;
        root = nullptr;
        sceneManager = nullptr;
    }

    Ogre::LogManager* logs = nullptr;
    Ogre::Root* root = nullptr;
    Ogre::SceneManager* sceneManager = nullptr;
};
