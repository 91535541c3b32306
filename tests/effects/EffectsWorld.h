#pragma once
// The effect tests' world: a headless engine root with one scene manager, particle system templates made
// in code, globals from a temporary profile, explosion templates registered by the test and every registry
// the tests fill emptied again. Messages sent by a weapon model are recorded per dispatcher.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <OgreRoot.h> // first: the particle system manager needs its prerequisites
#include <OgreControllerManager.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreParticleSystemManager.h>
#include <OgreSceneManager.h>

#include "core/Globals.h"
#include "core/MessageReceiver.h"
#include "core/ResourceMananger.h"
#include "core/xml/TempProfile.h"
#include "ships/ExplosionTemplate.h"

// Keeps a copy of every message it is given.
class KeepingReceiver : public MessageReceiver {
public:
    bool handleMessage(GameMessage& message) override
    {
        messages.push_back(message.clone());
        messages.back()->channel = message.channel;
        return false;
    }
    template <class T>
    const T& at(size_t index) const
    {
        return dynamic_cast<const T&>(*messages.at(index));
    }
    std::vector<std::unique_ptr<GameMessage>> messages;
};

class EffectsWorld : public ::testing::Test {
protected:
    EffectsWorld()
    {
        logs = std::make_unique<Ogre::LogManager>();
        logs->createLog("", true, false, true); // quiet and never written
        root = std::make_unique<Ogre::Root>("", "", "");
        if (!Ogre::ControllerManager::getSingletonPtr()) // the root makes one only when it opens a window
            controllers = std::make_unique<Ogre::ControllerManager>();
        buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        Ogre::MaterialManager::getSingleton().initialise();
        Ogre::MeshManager::getSingleton()._initialise();
        Ogre::ParticleSystemManager::getSingleton()._initialise(); // the billboard renderer, without a window
        scene = root->createSceneManager();
        releaseRegistries();
        useGlobals("");
    }
    ~EffectsWorld() override
    {
        releaseRegistries();
        Globals::destroySingleton();
        root->destroySceneManager(scene);
    }

    static void releaseRegistries()
    {
        ResourceMananger* registry = ResourceMananger::getSingleton();
        for (const char* category : {"ExplosionTemplates", "ShipModels"})
            registry->releaseCategory(category, true);
    }

    void useGlobals(const std::string& groups)
    {
        Globals::destroySingleton();
        Globals::getSingleton()->load(profile.writeFile("globals.xml", "<?xml version=\"1.0\"?>\n<unused/>\n" + groups));
    }

    // A particle system template the engine can instantiate (no emitters: nothing is drawn).
    static void particleTemplate(const std::string& name)
    {
        Ogre::ParticleSystemManager::getSingleton().createTemplate(name, Ogre::RGN_DEFAULT);
    }

    // A registered template whose three levels use name + ".High", ".Medium", ".Low"; each level's
    // engine template exists.
    ExplosionTemplate* explosion(const std::string& id, const std::string& systems, float scale = 1.0f,
                                 float lifeTime = 2.0f)
    {
        auto* made = new ExplosionTemplate();
        made->id = id;
        made->particleSystemNameHigh = systems + ".High";
        made->particleSystemNameMedium = systems + ".Medium";
        made->particleSystemNameLow = systems + ".Low";
        made->scale = scale;
        made->lifeTime = lifeTime;
        for (const std::string* name :
             {&made->particleSystemNameHigh, &made->particleSystemNameMedium, &made->particleSystemNameLow})
            if (!Ogre::ParticleSystemManager::getSingleton().getTemplate(*name))
                particleTemplate(*name);
        ResourceMananger::getSingleton()->addResource<ExplosionTemplate>("ExplosionTemplates", id, made);
        return made;
    }

    std::vector<std::string> logLines() const { return TempProfile::logLines("log.txt"); }
    bool logged(const std::string& line) const
    {
        for (const std::string& entry : logLines())
            if (entry == line)
                return true;
        return false;
    }

    TempProfile profile{true};
    // Destroyed in reverse: the root's meshes still need the buffer manager, and everything the log.
    std::unique_ptr<Ogre::LogManager> logs;
    std::unique_ptr<Ogre::ControllerManager> controllers;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers;
    std::unique_ptr<Ogre::Root> root;
    Ogre::SceneManager* scene = nullptr;
};
