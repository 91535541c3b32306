/*
 * Draws one billboard per exhaust point of a hull and scales it with the ship's speed. The
 * constructor builds the set on the ship's node, pairs each billboard with its exhaust point and
 * runs the first update; later updates recompute the dimensions from speedRatio and the point's
 * size class. The node and the scene manager must outlive the glow, because the destructor uses
 * both. The exhaust points are borrowed too and are read at every update.
 */
#include "scene/EngineGlow.h"

#include <cmath>

#include <OgreBillboard.h>
#include <OgreBillboardSet.h>
#include <OgreMaterialManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "core/Logging.h"
#include "scene/SpaceUnitVisual.h"
#include "ships/Spaceship.h"

float engineGlowLength(int32_t sizeClass)
{
    switch (sizeClass) {
    case 0: return 0.15f;
    case 1: return 0.3f;
    case 2: return 0.6f;
    case 3: return 1.2f;
    case 4: return 2.5f;
    default: return 1.0f;
    }
}

EngineGlow::EngineGlow(const DefinitionGroup<ExhaustPoint>* description, SpaceUnitVisual* visual,
                       Ogre::SceneNode* node, Ogre::SceneManager* sceneManager)
    : node(node), sceneManager(sceneManager), description(description), visual(visual)
{
    billboardSet = sceneManager->createBillboardSet(node->getName() + "/EngineGlow", POOL_SIZE);
    // A race without its glow material keeps the engine's default one rather than stopping the view.
    if (description) {
        const Ogre::String& material = description->getName();
        if (Ogre::MaterialManager::getSingleton().getByName(material, Ogre::RGN_AUTODETECT))
            billboardSet->setMaterialName(material);
        else
            writeLog("EngineGlow: material '" + material + "' not found", "log.txt");
    }
    // Zero size hides a new billboard until update gives it dimensions of its own.
    billboardSet->setDefaultDimensions(0.0f, 0.0f);
    billboardSet->setCommonUpVector(Ogre::Vector3::UNIT_Z);
    billboardSet->setCommonDirection(Ogre::Vector3::UNIT_X);
    // This type uses the common direction as every billboard's Y axis, so the height runs along
    // the ship's x axis while the billboard turns about it to face the camera.
    billboardSet->setBillboardType(Ogre::BBT_ORIENTED_COMMON);
    node->attachObject(billboardSet);
    if (description) {
        for (const auto& entry : description->getItems()) {
            const ExhaustPoint* point = entry.second;
            if (!point)
                continue;
            Ogre::Billboard* billboard =
                billboardSet->createBillboard(Ogre::Vector3(point->x, point->y, point->z), Ogre::ColourValue::White);
            if (billboard)
                billboards.emplace_back(billboard, point);
        }
    }
    update();
}

EngineGlow::~EngineGlow()
{
    // Detached first, so the node is not left holding a destroyed object.
    node->detachObject(billboardSet);
    sceneManager->destroyBillboardSet(billboardSet);
}

float EngineGlow::speedRatio() const
{
    // A unit that is not a Spaceship casts to null and gets ratio 0, which shrinks its glow to
    // nothing.
    const auto* ship = visual ? dynamic_cast<const Spaceship*>(visual->getSpaceUnit()) : nullptr;
    if (!ship)
        return 0.0f;
    // Speeds come from the server: a value that is not a number would leave the glow undefined.
    const float speed = ship->velocity;
    const float maximum = ship->topSpeed;
    if (!std::isfinite(speed) || !std::isfinite(maximum) || maximum == 0.0f)
        return 0.0f;
    if (speed > maximum)
        return 1.0f;
    return speed / maximum;
}

bool EngineGlow::update()
{
    const float ratio = speedRatio();
    // At half speed a point of size class 2 is 0.5 wide and 0.6 x 0.5 x 10 = 3 high.
    for (const auto& entry : billboards)
        entry.first->setDimensions(ratio, engineGlowLength(entry.second->size) * ratio * HEIGHT_SCALE);
    return true;
}
