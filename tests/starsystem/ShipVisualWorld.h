#pragma once
// The ship visual tests' world: the star-system scene's world with the shipped ship data (globals, templates,
// components, models with their meshes, hulls) read from content/ on the headless root, the hull materials
// made in code (no render system reads the content's scripts here), the home fleets of the initial-ship files,
// and recorders on the sound, complex-sound and music receivers.
#include <unistd.h>

#include <memory>
#include <type_traits>
#include <string>
#include <vector>

#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreSubEntity.h>
#include <OgreTextureManager.h>
#include <tinyxml.h>

#include "audio/AudioManagers.h"
#include "audio/SoundMessage.h"
#include "core/Globals.h"
#include "core/SceneType.h"
#include "core/MessageReceiver.h"
#include "ships/ShipComponentLoader.h"
#include "ships/ShipHull.h"
#include "ships/ShipHullDataLoader.h"
#include "ships/ShipHullLoaderYed.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipFactory.h"
#include "ships/SpaceshipLayout.h"
#include "ships/UnitAliasAssigner.h"
#include "ships/WeaponTemplates.h"
#include "ships/ExplosionTemplates.h"
#include "scene/ShipModels.h"
#include "starsystem/SpaceshipVisual.h"
#include "starsystem/TeamColours.h"
#include "Scene3DWorld.h"

// Keeps a copy of every message it hears, with its channel.
class MessageLog : public MessageReceiver {
public:
    bool handleMessage(GameMessage& message) override
    {
        messages.push_back(message.clone());
        messages.back()->channel = message.channel;
        return false;
    }
    // The messages of the kind on the channel; with an id, only those of that sound object or instance.
    template <class T>
    std::vector<const T*> on(int32_t channel, int32_t id = -1) const
    {
        std::vector<const T*> found;
        for (const auto& message : messages)
            if (message->channel == channel)
                if (auto* typed = dynamic_cast<const T*>(message.get()))
                    if (id == -1 || objectOf(*typed) == id)
                        found.push_back(typed);
        return found;
    }
    template <class T>
    static int32_t objectOf(const T& message)
    {
        if constexpr (std::is_same_v<T, SoundMessage>)
            return message.instanceId != -1 ? message.instanceId : message.objectId;
        else
            return message.objectId;
    }
    std::vector<std::unique_ptr<GameMessage>> messages;
};

class ShipVisualWorld : public Scene3DWorld {
protected:
    ShipVisualWorld()
    {
        char here[4096];
        previousFolder = getcwd(here, sizeof(here)) ? here : ".";
        EXPECT_EQ(chdir(VR_CONTENT_DIR), 0);
        Globals::destroySingleton();
        EXPECT_TRUE(Globals::getSingleton()->load("data/VardaneGlobals.xml"));
        Globals::getSingleton()->setNumberForTest("sceneVariables", "starsystem", "sceneScale", 1.0f);
        Globals::getSingleton()->setNumberForTest("galaxyParameters", "system", "spaceshipHideDistance", 100000.0f);
        textures = std::make_unique<Ogre::DefaultTextureManager>();
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        for (const char* race : {"humans", "xor", "arthrox", "turrets"})
            groups.addResourceLocation(std::string("media/models/") + race, "FileSystem", "General");
        groups.initialiseResourceGroup("General");
        for (const char* race : {"humans", "xor", "arthrox"})
            for (const std::string& variant :
                 {std::string(), std::string("/alpha"), std::string("/constrFrame"), std::string("/holo"),
                  std::string("/stripes"), std::string("/chevron"), std::string("/plates"), std::string("/weathered")})
                Ogre::MaterialManager::getSingleton().create(std::string(race) + "/Hull" + variant, "General");
        resetSpaceshipLayoutIds();
        testing::internal::CaptureStdout();
        loadExplosionTemplates("data/explosiontemplates.xml");
        loadWeaponTemplates("data/weapontemplates.xml");
        ShipComponentLoader::loadFile("data/shipcomponents.xml");
        ShipModels::loadXml("data/ShipModels.xml");
        ShipHullDataLoader::load("data/shiphulldata.xml");
        for (const char* graph : {"Xor", "Arthrox", "Humans", "General"})
            ShipHullLoaderYed loader(std::string("data/shiphulls") + graph + ".graphml");
        testing::internal::GetCapturedStdout();
        publishSoundManagerReceivers(&sounds, &complexSounds);
        publishMusicManagerReceiver(&music);
        UnitAliasAssigner::getSingleton()->setGameData(&data);
        StartupOptions::getSingleton()->editor = false;
    }
    ~ShipVisualWorld() override
    {
        scene.reset();
        // The ships go before the hulls their layouts point at.
        for (int32_t id : madeIds)
            data.removeAndDestroySpaceUnit(id, false);
        publishSoundManagerReceivers(nullptr, nullptr);
        publishMusicManagerReceiver(nullptr);
        UnitAliasAssigner::destroySingleton();
        ResourceMananger* registry = ResourceMananger::getSingleton();
        registry->releaseCategory("ShipComponentsByNumberID", false);
        for (const char* category : {"ExplosionTemplates", "WeaponTemplates", "RocketTemplates", "ShipHulls",
                                     "ShipHullGroups", "ShipComponents", "ShipComponentGroups", "ShipModels"})
            registry->releaseCategory(category, true);
        resetSpaceshipLayoutIds();
        // The meshes go while the hardware buffer manager still lives (it goes before the root).
        Ogre::MeshManager::getSingleton().removeAll();
        Ogre::MaterialManager::getSingleton().removeAll();
        textures.reset();
        EXPECT_EQ(chdir(previousFolder.c_str()), 0);
    }

    // The scene without its own visuals' preloads (editor mode while it builds).
    Scene3D& buildView(bool battle = false)
    {
        StartupOptions::getSingleton()->editor = true;
        Scene3D& view = build(battle);
        StartupOptions::getSingleton()->editor = false;
        return view;
    }

    // The race's initial ships as the server makes them, in system 1 at the positions given along x.
    std::vector<Spaceship*> homeFleet(const std::string& race, int32_t faction, int32_t firstId)
    {
        TiXmlDocument document;
        EXPECT_TRUE(document.LoadFile("data/initialSpaceships/" + race + "Spaceships.xml"));
        std::vector<Spaceship*> ships;
        TiXmlElement* list = document.FirstChildElement("spaceships");
        for (TiXmlElement* element = list ? list->FirstChildElement("spaceship") : nullptr; element;
             element = element->NextSiblingElement("spaceship")) {
            Spaceship* ship = createSpaceshipForLoading(faction);
            ship->exchange(&data, element, false);
            ship->id = firstId++;
            ship->factionID = faction;
            ship->locationID = 1;
            ship->locationType = LOCATION_STARSYSTEM;
            ship->setPosition(Ogre::Vector3(200.0f * float(ships.size()), 0.0f, 0.0f));
            data.addSpaceUnit(ship, false);
            madeIds.push_back(ship->id);
            ships.push_back(ship);
        }
        return ships;
    }
    // One ship of the fleet with the hull, made anew.
    Spaceship* shipWithHull(const std::string& race, const std::string& hull, int32_t faction = 0, int32_t id = 50)
    {
        for (Spaceship* ship : homeFleet(race, faction, id))
            if (ship->getShipHull() && ship->getShipHull()->id == hull)
                return ship;
        ADD_FAILURE() << "no initial " << hull;
        return nullptr;
    }
    SpaceshipVisual* visualOf(SpaceUnit* unit) { return dynamic_cast<SpaceshipVisual*>(scene->findObject(unit->id)); }
    static Ogre::Vector4 parameter(Ogre::Entity* entity, size_t index, unsigned sub = 0)
    {
        return entity->getSubEntity(sub)->getCustomParameter(index);
    }
    static Ogre::Vector4 asVector(const Ogre::ColourValue& colour) { return Ogre::Vector4(colour.r, colour.g, colour.b, colour.a); }

    MessageLog sounds;
    MessageLog complexSounds;
    MessageLog music;
    // Every unit a test adds to the match through the world.
    template <class T>
    T* add(T* unit)
    {
        data.addSpaceUnit(unit, false);
        madeIds.push_back(unit->id);
        return unit;
    }
    std::vector<int32_t> madeIds;
    std::unique_ptr<Ogre::DefaultTextureManager> textures;
    std::string previousFolder;
};
