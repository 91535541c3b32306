/*
 * Represents one mounted weapon in the scene: its turret mesh, muzzle flashes, beam and sounds.
 * The constructor resolves the model for the owner's race, collects the muzzles and links itself
 * into the weapon instance; forgetInstance or the destructor undoes that link. Firing code calls
 * in through onFire, playCharge, fireBeam and spawnMuzzleEffect, while update advances whatever
 * these started. Sounds and music go out as broadcasts, with emitterId naming this weapon as their
 * source. The instance pointer may be null at any time, so methods that use it test it or go
 * through getWeapon.
 */
#include "starsystem/WeaponModel.h"

#include <OgreBone.h>
#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSkeleton.h>
#include <OgreSkeletonManager.h>

#include "audio/AudioManagers.h"
#include "audio/ComplexSoundMessage.h"
#include "audio/MusicMessage.h"
#include "audio/SoundMessage.h"
#include "core/Logging.h"
#include "core/RaceTypes.h"
#include "scene/ShipModel.h"
#include "ships/BeamProjectile.h"
#include "ships/ExplosionTemplate.h"
#include "ships/HullBoneScan.h"
#include "ships/ShipHull.h"
#include "ships/Spaceship.h"
#include "ships/WeaponComponent.h"
#include "ships/WeaponInstance.h"
#include "ships/WeaponMount.h"
#include "scene/ParticleEffect.h"
#include "starsystem/BeamChainVisual.h"

namespace {

// Compares the part before the first hyphen: "muzzle-01" and plain "muzzle" match, "muzzle2" does
// not. Without a hyphen the whole name is compared.
bool isMuzzleBone(const std::string& name) { return name.substr(0, name.find('-')) == "muzzle"; }

// 99 stands in when the owner is no Spaceship or has no hull, and is then used as the race in the
// model lookup.
int raceOfOwner(const WeaponInstance& instance)
{
    const auto* ship = dynamic_cast<const Spaceship*>(instance.owner);
    const ShipHull* hull = ship ? ship->getShipHull() : nullptr;
    return hull ? hull->race : 99;
}

} // namespace

WeaponModel::WeaponModel(WeaponInstance* weaponInstance, Ogre::SceneNode* shipNode, Ogre::SceneManager* sceneManager,
                         SpaceshipVisualView* shipVisual)
    : emitterId(nextEmitterNumber()), weaponIndex(weaponInstance ? weaponInstance->getWeaponIndex() : -1),
      weaponInstance(weaponInstance), shipVisual(shipVisual), sceneManager(sceneManager), shipNode(shipNode)
{
    const WeaponComponent* weapon = getWeapon();
    const int race = weaponInstance ? raceOfOwner(*weaponInstance) : 99;
    if (weapon)
        modelData = weapon->findModel<ShipModelView>(race);
    if (modelData) {
        findMuzzles();
        createTurret();
    } else {
        writeLog("WeaponModel for weapon '" + (weapon ? weapon->id : std::string()) + "' and race '" +
                     raceTypeToString(race) + "' not found",
                 "log.txt");
        // A weapon without a model still gets one muzzle at the origin, because spawnMuzzleEffect
        // indexes the list and divides by its size.
        muzzles.push_back(Ogre::Vector3::ZERO);
    }
    // The link goes both ways. If another model takes over the instance later, the pointer no
    // longer names this one, which is why the link is compared before it is cleared.
    if (weaponInstance)
        weaponInstance->model = this;
    soundSource.addReceiver(getSoundManagerReceiver(), false);
    complexSoundSource.addReceiver(getComplexSoundManagerReceiver(), false);
    musicSource.addReceiver(getMusicManagerReceiver(), false);
}

WeaponModel::~WeaponModel()
{
    // Beam and effects go first, while the nodes they were attached to still exist.
    dropBeam();
    effects.clear();
    // A model marked dead has lost its instance already.
    if (!isDead() && weaponInstance && weaponInstance->model == this)
        weaponInstance->model = nullptr;
    if (turretNode) {
        if (entity) {
            turretNode->detachObject(entity);
            sceneManager->destroyEntity(entity);
        }
        // The turret may be without a parent after detachTurret, so the parent is tested before
        // the node is removed and destroyed.
        if (turretNode->getParentSceneNode())
            turretNode->getParentSceneNode()->removeChild(turretNode);
        sceneManager->destroySceneNode(turretNode);
    }
    // Has to be sent before the receivers are removed below, or the manager would not hear of it
    // and running sounds would go on.
    SoundMessage stopAll(emitterId, 1.0f);
    soundSource.broadcast(stopAll, SOUND_STOP_ALL);
    if (emitterPlaced)
        soundSource.broadcast(stopAll, SOUND_RELEASE_EMITTER);
    soundSource.removeReceiver(getSoundManagerReceiver());
    complexSoundSource.removeReceiver(getComplexSoundManagerReceiver());
    musicSource.removeReceiver(getMusicManagerReceiver());
}

// Cuts the link from both sides. Afterwards getWeapon returns null, so no more sounds are sent and
// the turret keeps its last direction.
void WeaponModel::forgetInstance()
{
    if (weaponInstance && weaponInstance->model == this)
        weaponInstance->model = nullptr;
    weaponInstance = nullptr;
}

const WeaponComponent* WeaponModel::getWeapon() const
{
    return weaponInstance ? weaponInstance->getWeapon() : nullptr;
}

// Muzzles are kept in bone order, which is also the order of firing. In Ogre a bone's position is
// relative to its parent bone, so the values fit the turret only for bones directly at the root.
void WeaponModel::findMuzzles()
{
    Ogre::SkeletonPtr skeleton = findSkeleton(modelData->getSkeletonName());
    if (skeleton) {
        for (unsigned short i = 0; i < skeleton->getNumBones(); ++i) {
            const Ogre::Bone* bone = skeleton->getBone(i);
            if (isMuzzleBone(bone->getName()))
                muzzles.push_back(bone->getPosition());
        }
    }
    if (muzzles.empty())
        muzzles.push_back(Ogre::Vector3::ZERO);
}

void WeaponModel::createTurret()
{
    if (!shipNode || !sceneManager)
        return;
    // Ogre requires unique node names within a scene manager; the emitter number supplies that.
    const std::string name = "Turret" + std::to_string(emitterId);
    // At the node's origin, unturned: the node the ship visual hands in places the weapon.
    turretNode = shipNode->createChildSceneNode(name);
    const auto* model = dynamic_cast<const ShipModel*>(modelData);
    // From here on each failure leaves a turret node without a mesh. It is still useful, as it
    // turns with the aim and carries the muzzle effects.
    if (!model)
        return;
    Ogre::MeshPtr mesh = loadModelMesh(*model);
    if (!mesh)
        return;
    try {
        entity = sceneManager->createEntity(name + "Entity", mesh);
        turretNode->attachObject(entity);
    } catch (const Ogre::Exception& error) {
        writeLog("WeaponModel: model '" + model->name + "' could not be shown: " + error.getDescription(), "log.txt");
        entity = nullptr;
    }
}

void WeaponModel::update(float dt, GameData* gameData)
{
    if (isDead()) {
        dropBeam();
        return;
    }
    updateChargeSound(dt);
    turnTurret();
    updateEffects(dt);
    if (beamVisual) {
        beamVisual->update(dt, gameData);
        if (beamVisual->isDead())
            dropBeam();
    }
}

// A beam still alive is bound to the new projectile instead of being replaced; a dead one is
// dropped first so that a new visual is made.
void WeaponModel::fireBeam(BeamProjectile& beam)
{
    targetUnitId = beam.targetId;
    targetPoint = beam.endPoint;
    newShot = true;
    if (beamVisual && beamVisual->isDead())
        dropBeam();
    // At the node's origin: the node the ship visual hands in already sits at the mount, so the mount's
    // position is not added again.
    if (!beamVisual)
        new BeamChainVisual(this, shipNode, Ogre::Vector3::ZERO, sceneManager); // becomes beamVisual
    beamVisual->bind(&beam);
}

// The member is cleared before the delete, so whatever looks at beamVisual during the destruction
// finds null and not a half-destroyed object.
void WeaponModel::dropBeam()
{
    BeamChainVisual* beam = beamVisual;
    beamVisual = nullptr;
    delete beam;
}

void WeaponModel::updateChargeSound(float dt)
{
    // The weapon is looked up only while a charge sounds: most frames of a large battle have none, and the
    // lookup is a walk through three objects per weapon.
    if (!chargeSoundPlaying)
        return;
    const WeaponComponent* weapon = getWeapon();
    if (!weapon || weapon->weaponType != 1)
        return;
    chargeElapsed += dt;
    // The charge ends on the first frame past chargeTime, not on reaching it: with a time of 2.0
    // and steps of 0.5, the fourth step still plays and the fifth stops it.
    if (chargeElapsed <= weapon->chargeTime)
        return;
    chargeElapsed = 0.0f;
    chargeSoundPlaying = false;
    sendSound("charge", SOUND_STOP, "special");
}

// Turns the turret around the vertical axis only; the height of the aim is dropped.
void WeaponModel::turnTurret()
{
    if (!turretNode || !weaponInstance)
        return;
    Ogre::Vector3 d = weaponInstance->aimDirection;
    d.y = 0.0f;
    if (d.squaredLength() < 1e-12f)
        return; // aiming straight up or down: no yaw to take
    d.normalise();
    // The three vectors are the turned X, Y and Z axes, so the model's front is +X. Aiming along
    // (1, 0, 0) gives Z = (0, 0, 1), which is no turn at all. The direction must have unit length
    // here, hence the normalising above.
    turretNode->setOrientation(Ogre::Quaternion(d, Ogre::Vector3::UNIT_Y, d.crossProduct(Ogre::Vector3::UNIT_Y)));
}

void WeaponModel::updateEffects(float dt)
{
    // A dead effect is erased instead of updated, and erase supplies the next iterator. An effect
    // that dies in this update goes with the next one.
    for (auto effect = effects.begin(); effect != effects.end();) {
        if (effect->second->isDead()) {
            effect = effects.erase(effect);
            continue;
        }
        effect->second->update(dt, nullptr);
        ++effect;
    }
}

Ogre::Vector3 WeaponModel::mountWorldPosition() const
{
    return weaponInstance ? weaponInstance->getWorldPosition() : Ogre::Vector3::ZERO;
}

// Does nothing when the weapon, its sound set or an active sound for the event is missing, so
// callers can name any event without asking first.
void WeaponModel::sendSound(const std::string& event, int32_t command, const std::string& categoryName)
{
    const WeaponComponent* weapon = getWeapon();
    const SoundSet* sounds = weapon ? weapon->getSounds() : nullptr;
    const SoundSet::Sound* sound = sounds ? sounds->getActiveSound(event) : nullptr;
    if (!sound)
        return;
    SoundMessage message(emitterId, sound->first, sound->second, sounds->getCategory(categoryName));
    if (command == SOUND_PLAY) {
        // Played on the weapon's own sound instance, at no offset from it.
        placeEmitter();
        message.instanceId = emitterId;
    } else {
        message.position = mountWorldPosition();
    }
    soundSource.broadcast(message, command);
}

void WeaponModel::placeEmitter()
{
    // The weapon is a sound instance of its own at the mount: the manager refuses an attached cue of an
    // instance it does not know, and a playing cue follows the mount when the next shot moves the instance.
    SoundMessage place(emitterId, mountWorldPosition(), Ogre::Vector3::ZERO);
    soundSource.broadcast(place, SOUND_PLACE_EMITTER);
    // Tells the destructor that there is an emitter to release.
    emitterPlaced = true;
}

// Types 1, 3 and 5 give 2, types 4 and 6 give 3. Everything else gives 1, including the -1 that
// onFire passes when no type is known.
int WeaponModel::musicIntensity(int32_t mountType)
{
    switch (mountType) {
    case 1:
    case 3:
    case 5:
        return 2;
    case 4:
    case 6:
        return 3;
    default:
        return 1;
    }
}

void WeaponModel::onFire()
{
    sendSound("fire", SOUND_PLAY, "default");
    const WeaponComponent* weapon = getWeapon();
    int32_t mountType = weapon ? weapon->mountType : -1;
    // The type of the mount the weapon sits in takes precedence over the type the weapon was made
    // for.
    if (weaponInstance && weaponInstance->mount)
        mountType = weaponInstance->mount->type;
    MusicMessage music(musicIntensity(mountType), shipNode ? shipNode->_getDerivedPosition() : Ogre::Vector3::ZERO);
    musicSource.broadcast(music, MUSIC_TRIGGER);
}

void WeaponModel::onStopFire()
{
    sendSound("fire", SOUND_STOP, "default");
    sendSound("shutdown", SOUND_PLAY, "special");
}

void WeaponModel::playCharge()
{
    const WeaponComponent* weapon = getWeapon();
    const SoundSet* sounds = weapon ? weapon->getSounds() : nullptr;
    const SoundSet::Sound* sound = sounds ? sounds->getActiveSound("charge") : nullptr;
    if (sound) {
        const int32_t category = sounds->getCategory("special");
        // The emitter is placed before the start message, which refers to it through instanceId.
        placeEmitter();
        ComplexSoundMessage start(emitterId, sound->first, sound->second, category);
        start.instanceId = emitterId;
        start.layerVolumes = {1.0f, 1.0f};
        start.layerPitches = {0.0f, 2.0f};
        complexSoundSource.broadcast(start, COMPLEX_START);
        ComplexSoundMessage change(emitterId, sound->first, sound->second, category);
        change.instanceId = emitterId;
        change.layerVolumes = {1.0f, 1.0f};
        change.layerPitches = {1.0f, 1.0f};
        complexSoundSource.broadcast(change, COMPLEX_UPDATE);
    }
    // Set even when there is no charge sound, so the timer in updateChargeSound runs either way.
    chargeSoundPlaying = true;
}

// The effects map owns the effect. The returned pointer is valid until updateEffects finds the
// effect dead and erases it, so it should not be kept for long.
ParticleEffect* WeaponModel::spawnMuzzleEffect(const ExplosionTemplate& source)
{
    auto effect = std::make_unique<ParticleEffect>(source, ParticleEffect::LOD_HIGH, sceneManager, nextMuzzle);
    effect->attachTo(turretNode ? turretNode : shipNode, muzzles[nextMuzzle]);
    // The weapon plays its own firing sound: the flash starts silently.
    effect->startFastForward(0.0f, 0.1f);
    ParticleEffect* shown = effect.get();
    effects[shown->getId()] = std::move(effect);
    // Goes round the muzzles: with three of them the shots leave from 0, 1, 2 and then 0 again.
    nextMuzzle = (nextMuzzle + 1) % static_cast<int>(muzzles.size());
    return shown;
}

// Only takes the node out of the scene graph; node and mesh live on, and attachTurret can put them
// back.
void WeaponModel::detachTurret()
{
    if (turretNode && turretNode->getParentSceneNode() == shipNode)
        shipNode->removeChild(turretNode);
}

void WeaponModel::attachTurret()
{
    // The parent test makes repeated calls harmless: Ogre throws when a node that already has a
    // parent is added again.
    if (turretNode && shipNode && !turretNode->getParentSceneNode())
        shipNode->addChild(turretNode);
}
