#pragma once
// The engine glow of a ship in the star-system and battle view: one white billboard per exhaust point of
// the hull, oriented along the ship's x axis, whose length follows the ship's speed. Made and updated by
// the ship's scene object; owns its billboard set "<node name>/EngineGlow" on the ship's node.
#include <cstdint>
#include <utility>
#include <vector>

#include "core/DefinitionGroup.h"
#include "ships/ExhaustPoint.h"

class SpaceUnitVisual;

namespace Ogre {
class Billboard;
class BillboardSet;
class SceneManager;
class SceneNode;
}

// The glow length of an exhaust size class: 0.15, 0.3, 0.6, 1.2, 2.5 for 0 to 4, 1.0 for any other.
float engineGlowLength(int32_t sizeClass);

class EngineGlow {
public:
    static constexpr unsigned int POOL_SIZE = 20;
    static constexpr float HEIGHT_SCALE = 10.0f;

    // The description is the hull's exhaust set: its name is the glow material, its items the points
    // (none gives an empty set). Updated once at the end.
    EngineGlow(const DefinitionGroup<ExhaustPoint>* description, SpaceUnitVisual* visual, Ogre::SceneNode* node,
               Ogre::SceneManager* sceneManager);
    virtual ~EngineGlow();
    EngineGlow(const EngineGlow&) = delete;
    EngineGlow& operator=(const EngineGlow&) = delete;

    // Width = speed ratio, height = length factor x ratio x 10 on every billboard. Always true.
    virtual bool update();
    // Current / maximum speed of the ship shown: 0 without a ship, for a maximum of 0 or a speed that is
    // not finite; 1 above the maximum.
    float speedRatio() const;

    Ogre::BillboardSet* getBillboardSet() const { return billboardSet; }
    const std::vector<std::pair<Ogre::Billboard*, const ExhaustPoint*>>& getBillboards() const { return billboards; }

private:
    Ogre::SceneNode* node;
    Ogre::SceneManager* sceneManager;
    const DefinitionGroup<ExhaustPoint>* description;
    SpaceUnitVisual* visual;
    Ogre::BillboardSet* billboardSet = nullptr;
    std::vector<std::pair<Ogre::Billboard*, const ExhaustPoint*>> billboards;
};
