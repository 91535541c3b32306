#pragma once
// The wreck of a hull: the wreck skeleton's name and the wreck parts, each placed at the skeleton's bone
// "sfx-damage_<behaviour>_<id>". Held by value in its hull; the part models belong to "ShipModels".
#include <cstdint>
#include <string>
#include <vector>

#include <OgreVector.h>

class ShipModelView;

struct WreckPart {
    int32_t id = 0;
    // 0 stay, 1 explode, 2 anything else.
    int32_t behaviour = 2;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    const ShipModelView* model = nullptr;
};

class WreckInfo {
public:
    // The parts take the local positions of their skeleton bones (group "MODELS_HUMANS"). Nothing for an
    // empty skeleton name; a skeleton that cannot be loaded is logged and the parts stay at the origin.
    void load();

    std::string skeletonName;
    std::vector<WreckPart> parts;

private:
    void placePart(const std::string& boneName, const Ogre::Vector3& position);
};

// "stay" 0, "exp" or "explode" 1, anything else 2.
int32_t wreckPartBehaviourFromString(const std::string& text);
