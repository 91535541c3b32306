#pragma once
// Test helpers of the ship data tests: one headless engine root for the whole program (skeleton and mesh
// managers, no window), a temporary profile with logging, the globals replaced by given groups, a registry
// emptied (records deleted) after each test, and a model view over a hand-built skeleton.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <OgreBone.h>
#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSkeleton.h>
#include <OgreSkeletonManager.h>

#include "core/DefinitionGroup.h"
#include "core/Globals.h"
#include "core/ResourceMananger.h"
#include "core/Shape.h"
#include "core/xml/TempProfile.h"
#include "gamedata/Technology.h"
#include "ships/ExplosionTemplate.h"
#include "ships/NamedTemplate.h"
#include "ships/ShipComponent.h"
#include "ships/ShipHull.h"
#include "ships/ShipModelView.h"

// Created before the first test and deleted after the last: the engine's managers live as long as the root.
class HeadlessOgreEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!Ogre::LogManager::getSingletonPtr()) {
            logManager = new Ogre::LogManager();
            logManager->createLog("ships-tests.log", true, false, true);
        }
        root = new Ogre::Root("", "", "");
        Ogre::ResourceGroupManager::getSingleton().createResourceGroup("MODELS_HUMANS");
    }
    void TearDown() override
    {
        delete root;
        delete logManager;
    }

private:
    Ogre::Root* root = nullptr;
    Ogre::LogManager* logManager = nullptr;
};

// Empties every ship data category, deleting the records once.
inline void releaseShipRegistries()
{
    ResourceMananger* registry = ResourceMananger::getSingleton();
    for (const char* category : {"ShipComponentsByNumberID"})
        registry->releaseCategory(category, false);
    for (const char* category : {"ExplosionTemplates", "WeaponTemplates", "RocketTemplates", "ShipHulls",
                                 "ShipHullGroups", "ShipComponents", "ShipComponentGroups", "ShipModels",
                                 "Technologies"})
        registry->releaseCategory(category, true);
    ResourceMananger::destroySingleton();
}

// A temporary profile with logging, globals from the given groups, and clean registries before and after.
class ShipDataTest : public ::testing::Test {
protected:
    static std::string boardGlobals(int layoutCols = 20, int layoutRows = 12)
    {
        return "<shipdesigner><layoutBoard><cols value=\"" + std::to_string(layoutCols) + "\"/><rows value=\"" +
               std::to_string(layoutRows) +
               "\"/></layoutBoard><componentBoard><cols value=\"6\"/><rows value=\"3\"/></componentBoard>"
               "</shipdesigner><research><technologies><maxLevel value=\"5\"/></technologies></research>";
    }

    void SetUp() override
    {
        releaseShipRegistries();
        useGlobals(boardGlobals());
    }
    void TearDown() override
    {
        releaseShipRegistries();
        Globals::destroySingleton();
    }

    void useGlobals(const std::string& groups)
    {
        Globals::destroySingleton();
        Globals::getSingleton()->load(
            profile.writeFile("globals.xml", "<?xml version=\"1.0\"?>\n<unused/>\n" + groups));
    }
    std::string writeFile(const std::string& name, const std::string& content)
    {
        return profile.writeFile(name, content);
    }
    std::vector<std::string> logLines() const { return TempProfile::logLines("log.txt"); }
    std::vector<std::string> resourceLogLines() const { return TempProfile::logLines("logResources.txt"); }
    // True when some line of log.txt equals the text.
    bool logged(const std::string& line) const
    {
        for (const std::string& entry : logLines())
            if (entry == line)
                return true;
        return false;
    }
    // Registered technology at that level, for unlocking records in a test.
    Technology* technology(const std::string& id, int level, int techCore = 2)
    {
        Technology* tech = new Technology(id, static_cast<int32_t>(++technologyNumber));
        tech->level = level;
        tech->techCore = techCore;
        ResourceMananger::getSingleton()->addResource<Technology>("Technologies", id, tech);
        return tech;
    }

    TempProfile profile{true};
    int technologyNumber = 0;
};

// A model view over a skeleton built by hand in the skeleton manager (flat under "__dummy__").
class FakeShipModel : public ShipModelView {
public:
    struct BoneSpec {
        std::string name;
        Ogre::Vector3 position;
        Ogre::Quaternion orientation;
    };

    FakeShipModel(const std::string& name, float scaling, const std::vector<BoneSpec>& bones,
                  const std::string& group = Ogre::RGN_DEFAULT)
        : name(name), scaling(scaling)
    {
        if (bones.empty())
            return;
        skeletonName = name + ".skeleton";
        Ogre::SkeletonManager& manager = Ogre::SkeletonManager::getSingleton();
        if (manager.resourceExists(skeletonName, group))
            manager.remove(skeletonName, group);
        Ogre::SkeletonPtr skeleton = manager.create(skeletonName, group, true);
        // Loaded (there is no loader) before the bones are made, so unloading deletes them again.
        skeleton->load();
        for (const BoneSpec& spec : bones) {
            Ogre::Bone* bone = skeleton->createBone(spec.name);
            bone->setPosition(spec.position);
            bone->setOrientation(spec.orientation);
        }
    }

    const std::string& getName() const override { return name; }
    float getScaling() const override { return scaling; }
    size_t getCollisionShapeCount() const override { return 0; }
    const Shape* getCollisionShape(size_t) const override { return nullptr; }
    Ogre::Vector3 getMeshHalfSize() const override { return Ogre::Vector3(1.0f, 1.0f, 1.0f); }
    std::string getSkeletonName() const override { return skeletonName; }

    static BoneSpec bone(const std::string& name, float x, float y, float z)
    {
        return BoneSpec{name, Ogre::Vector3(x, y, z), Ogre::Quaternion::IDENTITY};
    }

private:
    std::string name;
    float scaling;
    std::string skeletonName;
};

// Registers a fake model under its name; the registry owns it.
inline FakeShipModel* registerFakeModel(const std::string& name, float scaling,
                                        const std::vector<FakeShipModel::BoneSpec>& bones)
{
    FakeShipModel* model = new FakeShipModel(name, scaling, bones);
    ResourceMananger::getSingleton()->addResource<ShipModelView>("ShipModels", name, model);
    return model;
}
