// Building the ship data from its sources: the models with their meshes and skeletons, the templates, the
// components, the hull data file and the four hull graph files with their bone scans. This is the work the
// hull cache saves on later starts.
#include <benchmark/benchmark.h>

#include <string>

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSkeletonManager.h>

#include "core/DefinitionGroup.h"
#include "core/Globals.h"
#include "core/ResourceMananger.h"
#include "scene/ShipModels.h"
#include "ships/ExplosionTemplates.h"
#include "ships/ShipComponentLoader.h"
#include "ships/ShipHullDataLoader.h"
#include "ships/ShipHullLoaderYed.h"
#include "ships/WeaponTemplates.h"

namespace {

std::string content(const std::string& name)
{
    return std::string(VR_CONTENT_DIR) + "/" + name;
}

// One engine root for the program, with the content's model folders.
void setUpEngine()
{
    static bool ready = false;
    if (ready)
        return;
    Ogre::LogManager* logs = new Ogre::LogManager();
    logs->createLog("ship-data-bench.log", true, false, true);
    new Ogre::Root("", "", "");
    new Ogre::DefaultHardwareBufferManager();
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    for (const char* race : {"humans", "xor", "arthrox", "turrets"})
        groups.addResourceLocation(content("media/models/") + race, "FileSystem", "General");
    groups.createResourceGroup("MODELS_HUMANS");
    groups.addResourceLocation(content("media/models/wrecks"), "FileSystem", "MODELS_HUMANS");
    Ogre::MaterialManager::getSingleton().initialise();
    Globals::getSingleton()->load(content("data/VardaneGlobals.xml"));
    ready = true;
}

void releaseShipData()
{
    ResourceMananger* registry = ResourceMananger::getSingleton();
    registry->releaseCategory("ShipComponentsByNumberID", false);
    for (const char* category : {"ExplosionTemplates", "WeaponTemplates", "RocketTemplates", "ShipHulls",
                                 "ShipHullGroups", "ShipComponents", "ShipComponentGroups", "ShipModels"})
        registry->releaseCategory(category, true);
    ResourceMananger::destroySingleton();
    // The meshes and skeletons are read again from their files on the next run.
    Ogre::MeshManager::getSingleton().removeAll();
    Ogre::SkeletonManager::getSingleton().removeAll();
}

void BM_ShipDataLoad(benchmark::State& state)
{
    setUpEngine();
    for (auto _ : state) {
        ShipModels::loadXml(content("data/ShipModels.xml"));
        loadExplosionTemplates(content("data/explosiontemplates.xml"));
        loadWeaponTemplates(content("data/weapontemplates.xml"));
        ShipComponentLoader::loadFile(content("data/shipcomponents.xml"));
        ShipHullDataLoader::load(content("data/shiphulldata.xml"));
        for (const char* graph : {"Xor", "Arthrox", "Humans", "General"})
            ShipHullLoaderYed loader(content(std::string("data/shiphulls") + graph + ".graphml"));
        state.PauseTiming();
        releaseShipData();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_ShipDataLoad)->Unit(benchmark::kMillisecond);
