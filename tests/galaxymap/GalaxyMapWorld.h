#pragma once
// The galaxy map tests' world: the galaxy tests' globals and counters, a headless engine root, a match with
// a local faction 0 (and a second faction 1), small builders of systems, lanes, gates and ships, and the map
// scene made and built on request.
#include <memory>

#include <OgreBillboardSet.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>

#include "GalaxyMapMaterials.h"
#include "galaxy/GalaxyWorld.h"
#include "gamedata/Faction.h"
#include "gamedata/FactionDefinition.h"
#include "gamedata/LocalFaction.h"
#include "gamedata/Stargate.h"
#include "scene/galaxymap/GalaxyMapScene.h"
#include "scene/galaxymap/GalaxyMapSelection.h"
#include "scene/galaxymap/StarsystemMarker.h"
#include "ships/MovableSpaceUnit.h"
#include "starsystem/MovementLine.h"

inline GlobalKeys galaxyMapKeys(const std::string& sceneScale = "1")
{
    GlobalKeys keys = generationKeys();
    keys["sceneVariables/galaxyMap/sceneScale"] = sceneScale;
    keys["sceneVariables/galaxyMap/starlaneThickness"] = "2";
    keys["sceneVariables/galaxyMap/dummyStarsSizeMin"] = "2";
    keys["sceneVariables/galaxyMap/dummyStarsSizeMax"] = "4";
    keys["sceneVariables/galaxyMap/starsystemsScale"] = "10";
    return keys;
}

class FixedSelection : public GalaxyMapSelection {
public:
    std::set<int32_t> getSelectedShipIds() const override { return ids; }
    std::set<int32_t> ids;
};

class GalaxyMapWorld : public GalaxyTest {
protected:
    explicit GalaxyMapWorld(const GlobalKeys& keys = galaxyMapKeys()) : GalaxyTest(keys)
    {
        logs = std::make_unique<Ogre::LogManager>();
        logs->createLog("", true, false, true);
        root = std::make_unique<Ogre::Root>("", "", "");
        buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        Ogre::MaterialManager::getSingleton().initialise();
        createGalaxyMapMaterials();
        galaxy = new GalaxyData(&data);
        data.setGalaxy(galaxy);
        for (int id : {0, 1}) {
            FactionDefinition definition;
            definition.id = id;
            data.createFaction(definition, true);
        }
        local = data.getFaction(0);
        LocalFaction::setSource([] { return 0; });
    }
    ~GalaxyMapWorld() override
    {
        scene.reset();
        LocalFaction::setSource({});
    }

    GalaxyMapScene& build()
    {
        scene = std::make_unique<GalaxyMapScene>(root.get(), &data);
        scene->build();
        return *scene;
    }
    // A spiral mesh to find, so the background can be made.
    static void provideSpiralMesh()
    {
        Ogre::MeshManager::getSingleton().createManual("general_environment_galaxy_spiral_x2.mesh",
                                                       Ogre::RGN_DEFAULT);
    }
    Ogre::SceneManager* manager() const { return scene->getSceneManager(); }

    // Systems 1..n on the x axis, 100 apart, joined in a chain by lanes 0..n-2 with a gate at each end.
    void chain(int n)
    {
        for (int32_t id = 1; id <= n; ++id)
            addSystem(data, id, Ogre::Vector3(100.0f * static_cast<float>(id), 0.0f, 0.0f));
        for (int32_t id = 1; id < n; ++id)
            addLane(*galaxy, id, id + 1);
        galaxy->registerStarlanes();
        galaxy->createStargates(SpaceUnitIDManager::nextID());
    }
    Stargate* gateOf(int32_t system, int32_t lane) const
    {
        return galaxy->getStarsystem(system)->findStargateByStarlane(lane);
    }
    MovableSpaceUnit* ship(int32_t id, int32_t location, int32_t locationType, int32_t faction = 0)
    {
        auto* made = new MovableSpaceUnit(id, SPACEUNIT_SPACESHIP, faction, location, locationType,
                                          Ogre::Vector3::ZERO);
        made->commandMask = 1u << UNITCOMMAND_JUMP;
        data.addSpaceUnit(made, false);
        return made;
    }
    // A ship on the lane heading to the system.
    MovableSpaceUnit* travelling(int32_t id, int32_t lane, int32_t towards)
    {
        MovableSpaceUnit* made = ship(id, lane, LOCATION_STARLANE);
        made->destinationStarsystem = towards;
        return made;
    }

    std::unique_ptr<Ogre::LogManager> logs;
    std::unique_ptr<Ogre::Root> root;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers;
    GameData data;
    GalaxyData* galaxy = nullptr;
    Faction* local = nullptr;
    std::unique_ptr<GalaxyMapScene> scene;
};
