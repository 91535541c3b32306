#pragma once
// The hull and shield bars under a ship in the star-system and battle view: two billboards of the
// star-system scene's set "HealthIndicators", each showing the cell of the bar texture for its ratio.
// Made and updated by the ship's scene object; the set owns the billboards, the indicator only points
// at them.
#include <OgreCommon.h>

class SpaceUnitVisual;

namespace Ogre {
class Billboard;
class BillboardSet;
class SceneManager;
}

// The bar texture's cells: five a row of 0.1875 square from v = 0.0625. Level k is the first of the
// thresholds 0.916, 0.833, ... 0.083, 0 that the ratio exceeds; a ratio of 0 or less (or not a number)
// has none (-1) and shows the empty rectangle (0.75, 0.8125)-(1.0, 1.0).
int healthLevel(float ratio);
Ogre::FloatRect healthCell(int cell);
Ogre::FloatRect emptyHealthRect();
// Cell k (hull) and 12 + k (shield) for the ratio's level.
Ogre::FloatRect hullBarCell(float ratio);
Ogre::FloatRect shieldBarCell(float ratio);

class HealthIndicator {
public:
    static const char* const BILLBOARD_SET;
    static constexpr float BAR_SIZE = 4.0f;
    static constexpr float BELOW = 0.15f;

    HealthIndicator(SpaceUnitVisual* owner, Ogre::SceneManager* sceneManager);
    HealthIndicator(const HealthIndicator&) = delete;
    HealthIndicator& operator=(const HealthIndicator&) = delete;

    // Both bars, full, then update; nothing when the scene has no "HealthIndicators" set.
    void create();
    // Shown: fresh bars; hidden: both bars out of the set and forgotten.
    void setShown(bool shown);
    // Position under the node, the node's heading as the rotation, the cells for hull and shield.
    // Nothing while neither bar exists.
    void update();
    // Each bar out of the set.
    void destroy();

    // current / maximum; 0 (the empty rectangle) for a maximum of 0 or less or values that are not finite.
    float hullRatio() const;
    float shieldRatio() const;

    Ogre::Billboard* getHullBar() const { return hullBar; }
    Ogre::Billboard* getShieldBar() const { return shieldBar; }

private:
    Ogre::BillboardSet* findSet() const;

    SpaceUnitVisual* owner;
    Ogre::SceneManager* sceneManager;
    Ogre::Billboard* shieldBar = nullptr;
    Ogre::Billboard* hullBar = nullptr;
};
