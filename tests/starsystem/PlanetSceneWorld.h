#pragma once
// The star-system scene tests with planets: the scene world's match plus the fixture planet atlas, the
// three planet meshes (spheres; the solid one with a manual level of detail) and planets made to order in
// system 1; the globals carry the planets' zoom factors.
#include <memory>

#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreSubEntity.h>

#include "gamedata/Planet.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/PlanetModelGas.h"
#include "gamedata/PlanetModelSolid.h"
#include "gamedata/PlanetTypes.h"
#include "planets/PlanetTestWorld.h"
#include "starsystem/PlanetVisual.h"
#include "Scene3DWorld.h"

inline GlobalKeys planetSceneKeys()
{
    GlobalKeys keys = scene3DKeys();
    keys["galaxyParameters/planet/solidPlanetZoomFactor"] = "3";
    keys["galaxyParameters/planet/gasPlanetZoomFactor"] = "5";
    keys["galaxyParameters/planet/defaultOrbitRadius"] = "150";
    keys["galaxyParameters/planet/defaultSensorRadius"] = "600";
    return keys;
}

class PlanetSceneWorld : public Scene3DWorld {
protected:
    explicit PlanetSceneWorld(const GlobalKeys& keys = planetSceneKeys())
    {
        loadGlobals(profile, keys);
        auto& meshes = Ogre::MeshManager::getSingleton();
        Ogre::MeshPtr sphere = meshes.createManual("test-sphere", Ogre::RGN_DEFAULT);
        sphere->createSubMesh();
        sphere->_setBounds(Ogre::AxisAlignedBox(-1, -1, -1, 1, 1, 1));
        // No geometry: nothing to build edges of.
        sphere->setAutoBuildEdgeLists(false);
        // Marked loaded, so that unloading it frees its sub-mesh.
        sphere->load();
        for (const char* name : {PlanetVisual::GAS_MESH, PlanetVisual::ATMOSPHERE_MESH, "test-lod.mesh"})
            sphere->clone(name)->setAutoBuildEdgeLists(false);
        Ogre::MeshPtr solid = sphere->clone(PlanetVisual::SOLID_MESH);
        solid->setAutoBuildEdgeLists(false);
        solid->_setLodInfo(2);
        Ogre::MeshLodUsage lod;
        lod.userValue = 1000.0f;
        lod.value = 1000.0f * 1000.0f;
        lod.manualName = "test-lod.mesh";
        solid->_setLodUsage(1, lod);
    }
    ~PlanetSceneWorld() override
    {
        // The scene's entities and then the meshes go while the hardware buffer manager still lives.
        scene.reset();
        Ogre::MeshManager::getSingleton().removeAll();
    }

    // A planet of system 1 (owner faction 0 unless told), its surfaces drawn from the fixture atlas.
    Planet* planet(int32_t id, int32_t consistency, int32_t owner = 0, int32_t size = 1000)
    {
        PlanetModel* model = consistency == PLANET_GAS ? static_cast<PlanetModel*>(new PlanetModelGas())
                                                       : static_cast<PlanetModel*>(new PlanetModelSolid());
        model->size = size;
        seedRandom(7);
        auto* made = new Planet(Ogre::Vector3(300.0f, 0.0f, 400.0f), id, consistency, model, 0, 0, L"P", system);
        made->consistency = consistency;
        made->factionID = owner;
        made->locationID = 1;
        made->getDynamics()->orbitRadius = 150;
        made->getDynamics()->sensorRadius = 600;
        data.addSpaceUnit(made, false);
        return made;
    }
    PlanetVisual* visualOf(Planet* planet) { return dynamic_cast<PlanetVisual*>(scene->findObject(planet->id)); }
    static Ogre::Vector4 parameter(Ogre::Entity* entity, size_t index)
    {
        return entity->getSubEntity(0)->getCustomParameter(index);
    }

    ActiveAppearance appearance;
};
