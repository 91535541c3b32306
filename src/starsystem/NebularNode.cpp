/*
 * Builds a nebula's cloud from billboards with random place, rotation and size. The node is made
 * while the base class is being constructed and the cloud directly after it; nothing changes
 * later, so update has no work. Without a scene manager or nebula no node is made, and without a
 * template the node stays empty.
 */
#include "starsystem/NebularNode.h"

#include <cmath>
#include <iostream>

#include <OgreBillboard.h>
#include <OgreBillboardSet.h>
#include <OgreMaterialManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "core/Logging.h"
#include "core/Utilities.h"
#include "gamedata/NebularData.h"
#include "gamedata/NebularTemplate.h"
#include "gamedata/SpaceUnitType.h"

namespace {

// Runs in the base class initialiser, before the members of NebularNode are set up, so it depends
// on its arguments alone. The constructor tests the node before it builds the cloud.
Ogre::SceneNode* nebulaNode(NebularData* nebula, Scene* scene)
{
    Ogre::SceneManager* manager = scene ? scene->getSceneManager() : nullptr;
    if (!manager || !nebula)
        return nullptr;
    return manager->getRootSceneNode()->createChildSceneNode("Nebular/" + std::to_string(nebula->id),
                                                              nebula->position, Ogre::Quaternion::IDENTITY);
}

// +value or -value with even chance.
float randomSign(float value) { return roundToInt(randomFloat(0.0f, 1.0f)) == 1 ? -value : value; }

} // namespace

NebularNode* createNebularNode(NebularData* nebula, Scene* scene, float sizeFactor)
{
    return new NebularNode(nebula, scene, sizeFactor);
}

NebularNode::NebularNode(NebularData* nebula, Scene* scene, float sizeFactor)
    : SpaceUnitVisual(nebula, scene, nebulaNode(nebula, scene), nullptr), sizeFactor(sizeFactor)
{
    if (node && nebula)
        buildCloud(nebula);
    std::cout << "NebularNode created: " << (node ? node->getName() : std::string()) << "\n";
}

NebularNode::~NebularNode()
{
    std::cout << "NebularNode deleted: " << (node ? node->getName() : std::string()) << "\n";
    // The set is null when no cloud was built. It is detached before it is destroyed, so that the
    // node keeps no pointer to it.
    if (billboardSet && sceneManager) {
        billboardSet->clear();
        if (billboardSet->getParentSceneNode())
            billboardSet->getParentSceneNode()->detachObject(billboardSet);
        sceneManager->destroyBillboardSet(billboardSet);
    }
    billboardSet = nullptr;
}

uint32_t NebularNode::billboardCount(float size, float scaling)
{
    if (!std::isfinite(size) || !std::isfinite(scaling) || size <= 0.0f || scaling <= 0.0f)
        return 0;
    // The inner quotient is the square root of the size: size 50 with scaling 2 gives 7.07, cut to
    // 7, then 3.5, cut to 3.
    const float count = std::trunc(std::trunc(size / std::sqrt(size)) / scaling);
    // Compared as a float before the cast, since converting a float too large for uint32_t is
    // undefined.
    return count >= float(MAX_BILLBOARDS) ? MAX_BILLBOARDS : uint32_t(count);
}

void NebularNode::buildCloud(NebularData* nebula)
{
    const NebularTemplate* look = nebula->nebularTemplate;
    node->setPosition(nebula->position);
    if (!look)
        return; // the registry reported the missing template when the nebula was made
    const float s = nebula->size.x;
    const float k = look->getBillboardScaling();
    const uint32_t n = billboardCount(s, k);
    // A count of exactly MAX_BILLBOARDS can also be the natural result, so the uncapped value is
    // worked out again and only a real cut is logged.
    if (n == MAX_BILLBOARDS && std::trunc(std::trunc(s / std::sqrt(s)) / k) > float(MAX_BILLBOARDS))
        writeLog("NebularNode: nebula " + std::to_string(nebula->id) + " of size " + std::to_string(s) +
                     " capped at " + std::to_string(MAX_BILLBOARDS) + " billboards",
                 "log.txt");
    billboardSet = sceneManager->createBillboardSet(n);
    if (Ogre::MaterialManager::getSingleton().resourceExists(
            look->materialName, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME))
        billboardSet->setMaterialName(look->materialName, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    else
        writeLog("NebularNode: material '" + look->materialName + "' not found", "log.txt");
    billboardSet->setQueryFlags(0);
    for (uint32_t i = 0; i < n; ++i) {
        // The loop runs only for sizes of about 1 and up, as smaller ones give a count of 0, so
        // the range is not reversed.
        const float radius = randomFloat(1.0f, s);
        // With radius 5 and y 3, rest is 16; if w is 7, the coordinates are 3, the root of 7 and
        // 3, and their squares add up to 25.
        const float y = randomFloat(0.0f, radius);
        const float rest = radius * radius - y * y;
        const float w = randomFloat(0.0f, rest);
        // On the sphere of that radius: y² + w + (rest - w) = radius².
        const float px = randomSign(y);
        const float py = randomSign(std::sqrt(w));
        // Rounding could push the difference just below zero, and its root would then be NaN.
        const float pz = randomSign(std::sqrt(std::max(0.0f, rest - w)));
        Ogre::Billboard* puff = billboardSet->createBillboard(Ogre::Vector3(px, py, pz), look->colour);
        const float angle = randomFloat(0.0f, 360.0f);
        // Before scaling, the side lies between one and two sizes: size 100, a draw of 30, factor
        // 1 and scaling 0.5 give 65. A larger scaling therefore means fewer but bigger billboards.
        const float side = std::trunc((randomFloat(0.0f, s) + s) * sizeFactor) * k;
        // createBillboard returns null when the set's pool is used up and may not grow.
        if (!puff)
            continue;
        puff->setRotation(Ogre::Degree(angle));
        puff->setDimensions(side, side);
    }
    node->attachObject(billboardSet);
}

bool NebularNode::update(float, GameData*) { return true; }

NebularData* NebularNode::getNebula() const
{
    // The unit kind is checked first because static_cast does not check the type itself.
    return unit && unit->unitType == SPACEUNIT_NEBULAR ? static_cast<NebularData*>(unit) : nullptr;
}
