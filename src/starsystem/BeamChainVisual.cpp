#include "starsystem/BeamChainVisual.h"

#include <algorithm>

#include <OgreBillboardChain.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "scene/SceneCounters.h"
#include "scene/SpaceUnitVisual.h"
#include "ships/BeamProjectile.h"
#include "ships/BeamTemplate.h"
#include "ships/WeaponComponent.h"
#include "ships/WeaponInstance.h"
#include "starsystem/WeaponModel.h"

namespace {

int32_t chainCounter = 0;

} // namespace

int32_t BeamChainVisual::peekNextChainNumber()
{
    return chainCounter + 1;
}

BeamChainVisual::BeamChainVisual(WeaponModel* weaponModel, Ogre::SceneNode* parentNode, const Ogre::Vector3& mountOffset,
                                 Ogre::SceneManager* sceneManager)
    : weaponModel(weaponModel), sceneManager(sceneManager), parentNode(parentNode), mountOffset(mountOffset)
{
    if (weaponModel) {
        weaponModel->beamVisual = this;
        const WeaponComponent* weapon =
            weaponModel->weaponInstance ? weaponModel->weaponInstance->getWeapon() : nullptr;
        source = weapon ? dynamic_cast<const BeamTemplate*>(weapon->weaponTemplate) : nullptr;
    }
    const std::string name = "BBChain" + std::to_string(++chainCounter);
    if (!sceneManager || !parentNode)
        return;
    chain = sceneManager->createBillboardChain(name);
    chain->setMaxChainElements(MAX_ELEMENTS);
    chain->setNumberOfChains(1);
    if (source && !source->material.empty())
        chain->setMaterialName(source->material);
    chain->setQueryFlags(0);
    const Ogre::Vector3 start = weaponModel && weaponModel->weaponInstance
                                    ? weaponModel->weaponInstance->getWorldPosition()
                                    : parentNode->_getDerivedPosition();
    endPoint = weaponModel ? weaponModel->targetPoint : start;
    if (weaponModel)
        weaponModel->newShot = false;
    for (int i = 0; i < ELEMENT_COUNT; ++i)
        chain->addChainElement(0, Ogre::BillboardChain::Element());
    beamNode = parentNode->createChildSceneNode(parentNode->getName() + "/Beam/" + makeUniqueName(), mountOffset);
    beamNode->attachObject(chain);
    // The elements live in the beam node's space: the mount is its origin.
    const Ogre::Vector3 offset = endPoint - start;
    setElements(beamNode->_getDerivedOrientation().Inverse() * offset);
}

BeamChainVisual::~BeamChainVisual()
{
    if (record && record->visual == this)
        record->visual = nullptr;
    if (beamNode) {
        if (beamNode->getParentSceneNode())
            beamNode->getParentSceneNode()->removeChild(beamNode);
        beamNode->detachAllObjects();
    }
    if (chain)
        sceneManager->destroyBillboardChain(chain);
    if (beamNode)
        sceneManager->destroySceneNode(beamNode);
    if (weaponModel) {
        weaponModel->onStopFire();
        if (weaponModel->beamVisual == this)
            weaponModel->beamVisual = nullptr;
    }
}

void BeamChainVisual::bind(BeamProjectile* next)
{
    if (record && record != next && record->visual == this)
        record->visual = nullptr;
    record = next;
    if (record)
        record->visual = this;
}

void BeamChainVisual::kill(bool value)
{
    if (!value)
        return;
    setDead(true);
    // The record may be deleted after this visual is gone: it must not point here any more.
    if (record && record->visual == this)
        record->visual = nullptr;
    record = nullptr;
}

Ogre::Vector3 BeamChainVisual::targetEnd(GameData* gameData, float k) const
{
    SpaceUnit* target = gameData && weaponModel->targetUnitId >= 0 ? gameData->getSpaceUnit(weaponModel->targetUnitId)
                                                                    : nullptr;
    auto* visual = target ? dynamic_cast<SpaceUnitVisual*>(target->getVisual()) : nullptr;
    if (visual && !visual->isDead())
        return visual->getPosition();
    if (sweeping)
        return sweepStart + (weaponModel->targetPoint - sweepStart) * k;
    return weaponModel->targetPoint;
}

bool BeamChainVisual::update(float dt, GameData* gameData)
{
    if (isDead() || !weaponModel || weaponModel->isDead() || paused)
        return false;
    if (record)
        weaponModel->targetPoint = record->endPoint;
    sweepTime += dt;
    const float k = std::min(sweepTime * SWEEP_RATE, SWEEP_LIMIT);
    endPoint = targetEnd(gameData, k);
    if (weaponModel->newShot) {
        sweepStart = endPoint;
        weaponModel->newShot = false;
        sweepTime = 0.0f;
        sweeping = true;
    }
    if (!beamNode || !chain)
        return true;
    const Ogre::Vector3 local =
        beamNode->_getDerivedOrientation().Inverse() * (endPoint - beamNode->_getDerivedPosition());
    setElements(local);
    return true;
}

void BeamChainVisual::setElements(const Ogre::Vector3& localEnd)
{
    const float width = source ? source->scale : 1.0f;
    const Ogre::ColourValue colour = source ? source->startColor : Ogre::ColourValue::White;
    for (int i = 0; i < ELEMENT_COUNT; ++i)
        chain->updateChainElement(0, size_t(i),
                                  Ogre::BillboardChain::Element(localEnd * (float(i) / float(ELEMENT_COUNT - 1)), width,
                                                                float(i), colour, Ogre::Quaternion::IDENTITY));
}
