#pragma once
// The ship data the game loads, read from the content folder as the game does (globals, explosion and weapon
// templates, components, ship models, hull data and the four hull graphs, mounts bound from the models' bones
// on the headless engine root), optionally with the research tree. Tests of the shipped content derive from it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "core/Globals.h"
#include "core/ResourceMananger.h"
#include "scene/ShipModels.h"
#include "ships/ExplosionTemplates.h"
#include "ships/ShipComponentLoader.h"
#include "ships/ShipHullDataLoader.h"
#include "ships/ShipHullLoaderYed.h"
#include "ships/SpaceshipLayout.h"
#include "ships/Techloader.h"
#include "ships/WeaponTemplates.h"

inline void releaseShippedShipData()
{
    ResourceMananger* registry = ResourceMananger::getSingleton();
    registry->releaseCategory("ShipComponentsByNumberID", false);
    registry->releaseCategory("TechnologiesNumberId", false);
    for (const char* category : {"ExplosionTemplates", "WeaponTemplates", "RocketTemplates", "ShipHulls",
                                 "ShipHullGroups", "ShipComponents", "ShipComponentGroups", "ShipModels",
                                 "Technologies"})
        registry->releaseCategory(category, true);
    ResourceMananger::destroySingleton();
}

class ShippedShipDataTest : public ::testing::Test {
protected:
    explicit ShippedShipDataTest(bool withResearch = false) : withResearch(withResearch) {}

    void SetUp() override
    {
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof(here)), nullptr);
        previousFolder = here;
        ASSERT_EQ(chdir(VR_CONTENT_DIR), 0);
        releaseShippedShipData();
        Globals::destroySingleton();
        ASSERT_TRUE(Globals::getSingleton()->load("data/VardaneGlobals.xml"));
        resetSpaceshipLayoutIds();
        loadExplosionTemplates("data/explosiontemplates.xml");
        loadWeaponTemplates("data/weapontemplates.xml");
        ASSERT_TRUE(ShipComponentLoader::loadFile("data/shipcomponents.xml"));
        testing::internal::CaptureStdout();
        ShipModels::loadXml("data/ShipModels.xml");
        ShipHullDataLoader::load("data/shiphulldata.xml");
        for (const char* graph : {"Xor", "Arthrox", "Humans", "General"})
            ShipHullLoaderYed loader(std::string("data/shiphulls") + graph + ".graphml");
        // The research tree unlocks the components and hulls loaded above.
        if (withResearch)
            Techloader::load();
        testing::internal::GetCapturedStdout();
    }
    void TearDown() override
    {
        releaseShippedShipData();
        Globals::destroySingleton();
        resetSpaceshipLayoutIds();
        ASSERT_EQ(chdir(previousFolder.c_str()), 0);
    }

private:
    bool withResearch;
    std::string previousFolder;
};
