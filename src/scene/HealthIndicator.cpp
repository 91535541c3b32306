/*
 * Shows a unit's hull and shield as two billboards in a set that the scene provides, each taking
 * its picture from a grid of texture cells. create makes the bars, update places and turns them
 * below the unit and picks their cells, and destroy takes them out. A value passes from ratio to
 * level, to cell number, to texture rectangle. The set is looked up by name at each creation and
 * removal and not kept.
 */
#include "scene/HealthIndicator.h"

#include <cmath>

#include <OgreBillboard.h>
#include <OgreBillboardSet.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "core/Logging.h"
#include "scene/SpaceUnitVisual.h"
#include "ships/ShipShield.h"
#include "ships/Spaceship.h"

namespace {

// In descending order, which the search in healthLevel relies on to find the highest level first.
const float THRESHOLDS[] = {0.916f, 0.833f, 0.75f, 0.666f, 0.583f, 0.5f, 0.416f, 0.333f, 0.25f, 0.166f, 0.083f, 0.0f};
// Must equal the number of thresholds; it is also the number of the first shield cell.
const int LEVELS = 12;
const float CELL = 0.1875f;
const float FIRST_ROW = 0.0625f;

float safeRatio(float current, float maximum)
{
    if (!std::isfinite(current) || !std::isfinite(maximum) || maximum <= 0.0f)
        return 0.0f;
    const float ratio = current / maximum;
    // Two finite numbers can still give an infinite quotient when the maximum is tiny.
    return std::isfinite(ratio) ? ratio : 0.0f;
}

// Hull levels use cells 0 to 11 and shield levels 12 to 23; the empty picture starts where cell 24
// would.
Ogre::FloatRect cellFor(float ratio, int first)
{
    const int level = healthLevel(ratio);
    return level < 0 ? emptyHealthRect() : healthCell(first + level);
}

} // namespace

int healthLevel(float ratio)
{
    // A ratio of 0.8 is not above 0.833 but is above 0.75, so it gives level 2. Anything above 0
    // has a level, and 0 or less gives -1.
    for (int k = 0; k < LEVELS; ++k)
        if (ratio > THRESHOLDS[k])
            return k;
    return -1;
}

// Cells run row by row, five to a row. Cell 12 is column 2 of row 2, so its left is 0.375 and its
// top 0.0625 + 0.375 = 0.4375.
Ogre::FloatRect healthCell(int cell)
{
    const float left = static_cast<float>(cell % 5) * CELL;
    const float top = FIRST_ROW + static_cast<float>(cell / 5) * CELL;
    return Ogre::FloatRect(left, top, left + CELL, top + CELL);
}

// It reaches the texture's right edge, unlike a regular cell in that place.
Ogre::FloatRect emptyHealthRect() { return Ogre::FloatRect(0.75f, 0.8125f, 1.0f, 1.0f); }

Ogre::FloatRect hullBarCell(float ratio) { return cellFor(ratio, 0); }

Ogre::FloatRect shieldBarCell(float ratio) { return cellFor(ratio, LEVELS); }

const char* const HealthIndicator::BILLBOARD_SET = "HealthIndicators";

HealthIndicator::HealthIndicator(SpaceUnitVisual* owner, Ogre::SceneManager* sceneManager)
    : owner(owner), sceneManager(sceneManager)
{
}

Ogre::BillboardSet* HealthIndicator::findSet() const
{
    // Ogre throws when asked for a set that does not exist, so its presence is tested first.
    if (!sceneManager || !sceneManager->hasBillboardSet(BILLBOARD_SET))
        return nullptr;
    return sceneManager->getBillboardSet(BILLBOARD_SET);
}

void HealthIndicator::create()
{
    Ogre::BillboardSet* set = findSet();
    if (!set) {
        writeLog("HealthIndicator: the scene has no billboard set \"HealthIndicators\"", "log.txt");
        return;
    }
    // Shown twice in a row: the old bars go first, so none is left behind in the set.
    destroy();
    hullBar = set->createBillboard(Ogre::Vector3::ZERO, Ogre::ColourValue::White);
    if (hullBar) {
        hullBar->setDimensions(BAR_SIZE, BAR_SIZE);
        // A full bar stands here until the update below, which leaves it so when the owner has no
        // node.
        hullBar->setTexcoordRect(hullBarCell(1.0f));
    }
    shieldBar = set->createBillboard(Ogre::Vector3::ZERO, Ogre::ColourValue::White);
    if (shieldBar) {
        shieldBar->setDimensions(BAR_SIZE, BAR_SIZE);
        shieldBar->setTexcoordRect(shieldBarCell(1.0f));
    }
    update();
}

void HealthIndicator::setShown(bool shown)
{
    if (shown)
        create();
    else
        destroy();
}

float HealthIndicator::hullRatio() const
{
    const SpaceUnit* unit = owner ? owner->getSpaceUnit() : nullptr;
    if (!unit)
        return 0.0f;
    return safeRatio(static_cast<float>(unit->hitpoints), static_cast<float>(unit->hitpointsmax));
}

float HealthIndicator::shieldRatio() const
{
    const auto* ship = owner ? dynamic_cast<const Spaceship*>(owner->getSpaceUnit()) : nullptr;
    const ShipShield* shield = ship ? ship->getShield() : nullptr;
    if (!shield)
        return 0.0f;
    return safeRatio(shield->energy, static_cast<float>(shield->capacity));
}

void HealthIndicator::update()
{
    // With no bars shown, a call costs nothing more than this test.
    if (!hullBar && !shieldBar)
        return;
    Ogre::SceneNode* node = owner ? owner->getNode() : nullptr;
    if (!node)
        return;
    Ogre::Vector3 position = node->getPosition();
    position.y -= BELOW;
    const Ogre::Vector3 heading = node->getOrientation() * Ogre::Vector3::UNIT_X;
    // angleBetween gives 0 to 180 degrees without a sign, so the side is taken from +Z: a heading
    // along +Z gives 90, one along -Z gives -90.
    Ogre::Radian angle = heading.angleBetween(Ogre::Vector3::UNIT_X);
    if (heading.angleBetween(Ogre::Vector3::UNIT_Z) > Ogre::Radian(Ogre::Math::HALF_PI))
        angle = -angle;
    if (hullBar) {
        hullBar->setPosition(position);
        hullBar->setRotation(angle);
        hullBar->setTexcoordRect(hullBarCell(hullRatio()));
    }
    if (shieldBar) {
        shieldBar->setPosition(position);
        shieldBar->setRotation(angle);
        shieldBar->setTexcoordRect(shieldBarCell(shieldRatio()));
    }
}

void HealthIndicator::destroy()
{
    // When the set is gone its billboards went with it, and only the pointers are left to clear.
    Ogre::BillboardSet* set = findSet();
    if (set) {
        if (hullBar)
            set->removeBillboard(hullBar);
        if (shieldBar)
            set->removeBillboard(shieldBar);
    }
    // Cleared so that update does nothing and a second destroy removes no billboard twice.
    hullBar = nullptr;
    shieldBar = nullptr;
}
