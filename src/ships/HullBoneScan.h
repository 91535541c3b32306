#pragma once
// The bone scan of a hull: reads the bones of the hull model's skeleton ("turret-light_1",
// "module-medium_m_1_l", "engine-1_medium", "dockpos-0" ...) into the hull's weapon mounts, module mounts,
// exhaust points and dock position. A short-lived worker made by ShipHull::scanModelBones.
#include <string>
#include <vector>

#include <OgreQuaternion.h>
#include <OgreSkeleton.h>
#include <OgreVector.h>

#include "ships/ShipHull.h"

class HullBoneScan {
public:
    HullBoneScan(ShipHull& hull, const std::vector<ShipHull::DeclaredModule>& declaredModules)
        : hull(hull), declaredModules(declaredModules)
    {
    }

    // Without a model or a skeleton nothing happens.
    void run();

private:
    struct Bone {
        std::string name;
        Ogre::Vector3 position;
        Ogre::Quaternion orientation;
    };

    void scanBone(const Bone& bone);
    void addTurret(const Bone& bone, const std::vector<std::string>& args);
    void addSizedTurret(const Bone& bone, const std::string& kind, const std::string& mountId,
                        const std::vector<std::string>& args);
    void addModule(const Bone& bone, const std::vector<std::string>& args);
    void addExhaust(const Bone& bone, const std::vector<std::string>& args);
    void logSkipped(const Bone& bone) const;
    bool isDeclared(int32_t size, int32_t mountId) const;

    ShipHull& hull;
    const std::vector<ShipHull::DeclaredModule>& declaredModules;
    std::string modelName;
    float scaling = 1.0f;
};

// The skeleton of that name, loaded on first use; null without a skeleton manager, for an empty name or one the
// engine cannot find.
Ogre::SkeletonPtr findSkeleton(const std::string& name);
