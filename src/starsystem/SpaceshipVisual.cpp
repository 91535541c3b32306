/*
 * Shows one ship in a scene: hull entity, weapon turrets, modules, engine glow, health display,
 * rings, warp and hit effects, and its sounds. createSpaceshipVisual() makes the scene node, and
 * the constructor reads the settings that setupEntity() needs before calling it to build the
 * parts. update() drives them frame by frame after the base class has stepped, sends position and
 * engine messages under soundObjectId, and counts a destroyed unit down to explode(). Turrets are
 * shown or hidden by camera messages instead. The destructor takes the parts down before it calls
 * removeAll().
 */
#include "starsystem/SpaceshipVisual.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubMesh.h>

#include "audio/AudioManagers.h"
#include "audio/ComplexSoundMessage.h"
#include "audio/SoundMessage.h"
#include "audio/SpeechMessage.h"
#include "audio/SpeechPersonas.h"
#include "core/CameraMessage.h"
#include "core/Globals.h"
#include "core/Logging.h"
#include "core/StartupOptions.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/LocalFaction.h"
#include "gamedata/SpaceUnitType.h"
#include "scene/EngineGlow.h"
#include "scene/HealthIndicator.h"
#include "scene/ParticleEffect.h"
#include "scene/SceneCounters.h"
#include "scene/ShipModel.h"
#include "ships/BeamProjectile.h"
#include "ships/ExplosionTemplate.h"
#include "ships/LayoutHullBinding.h"
#include "ships/ShipHull.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"
#include "ships/UnitAliasAssigner.h"
#include "ships/WeaponComponent.h"
#include "ships/WeaponInstance.h"
#include "ships/WeaponMount.h"
#include "starsystem/BulletManager.h"
#include "starsystem/Scene3D.h"
#include "starsystem/SelectionCircle.h"
#include "starsystem/ShipModuleVisual.h"
#include "starsystem/WeaponModel.h"
#include "starsystem/DestructionSequence.h"
#include "starsystem/MeshExplosionSFXObject.h"
#include "starsystem/ShieldEffectOne.h"
#include "starsystem/SilentHitEffect.h"

const char* const SpaceshipVisual::FRAME_VARIANT = "constrFrame";
const char* const SpaceshipVisual::HULL_VARIANT = "alpha";

namespace {

// The speech manager's command that silences one speaker.
constexpr int32_t SPEECH_STOP_OBJECT = 6;
// The diplomacy status of a faction towards its own units.
constexpr int32_t STATUS_OWN = 1;

float randomEngineTimerStart()
{
    // One generator serves the ships together, so ships created at the same moment start with
    // different timers and their engine sound updates spread over several frames.
    static std::mt19937 engine(std::random_device{}());
    std::uniform_real_distribution<float> spread(SpaceshipVisual::ENGINE_TIMER_START_MIN,
                                                 SpaceshipVisual::ENGINE_INTERVAL);
    return spread(engine);
}

float turretDistance(const char* key) { return Globals::getSingleton()->getNumberOrZero("sceneVariables", "starsystem", key); }

int32_t weightClassOf(const WeaponModel& model)
{
    // The mount decides the class; the weapon's own mount type is the fallback, and a model
    // without an instance gives -1.
    if (model.weaponInstance && model.weaponInstance->mount)
        return model.weaponInstance->mount->type;
    const WeaponComponent* weapon = model.weaponInstance ? model.weaponInstance->getWeapon() : nullptr;
    return weapon ? weapon->mountType : -1;
}

Ogre::Quaternion orientationOrIdentity(const Ogre::Quaternion& value)
{
    return value.Norm() < 1e-6f ? Ogre::Quaternion::IDENTITY : value;
}

bool finite(const Ogre::Vector3& value) { return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z); }

} // namespace

// Returns null without a unit, a scene or its manager, or when the node name is taken; the caller
// owns the new visual.
SpaceshipVisual* createSpaceshipVisual(const std::string& name, SpaceUnit* unit, Scene* scene, int displayMode)
{
    if (!unit || !scene || !scene->getSceneManager())
        return nullptr;
    // An empty name becomes "spaceship/42" for unit 42. Ogre throws when a node name is used
    // twice, so the test below has to come before the creation.
    const std::string nodeName = name.empty() ? "spaceship/" + std::to_string(unit->id) : name;
    Ogre::SceneManager* manager = scene->getSceneManager();
    if (manager->hasSceneNode(nodeName)) {
        // Unit ids are unique in a scene; a second visual of one unit must not take the first one's node.
        writeLog("SpaceshipVisual: node '" + nodeName + "' exists, no second visual for unit " +
                     std::to_string(unit->id),
                 "log.txt");
        return nullptr;
    }
    Ogre::SceneNode* node =
        manager->getRootSceneNode()->createChildSceneNode(nodeName, unit->position * 1.0f, Ogre::Quaternion::IDENTITY);
    return new SpaceshipVisual(unit, scene, node, nodeName, displayMode);
}

SpaceshipVisual::SpaceshipVisual(SpaceUnit* unit, Scene* scene, Ogre::SceneNode* node, const std::string& name,
                                 int displayMode)
    : SpaceUnitVisual(unit, scene, node, nullptr), name(name), displayMode(displayMode),
      engineTimer(randomEngineTimerStart()), soundObjectId(nextEmitterNumber()),
      destructionCountdown(unit ? unit->destroyCountdown : 0.0f)
{
    // quiet and hullSlotValue must be set before setupEntity(): the first decides whether glow,
    // health display and sounds are made, the second is handed to the modules, whose placement
    // depends on it.
    quiet = unit && unit->locationType == LOCATION_SHIPDESIGNER;
    if (const ShipHull* hull = getHull())
        hullSlotValue = hull->hulltype;
    hideSmallDistance = turretDistance("hideSmallWeaponTurrets");
    hideMediumDistance = turretDistance("hideMediumWeaponTurrets");
    hideHeavyDistance = turretDistance("hideHeavyWeaponTurrets");
    if (MessageReceiver* speech = getSpeechManagerReceiver()) {
        // Taking the receiver out first keeps it from being registered twice.
        speechDispatcher.removeReceiver(speech);
        speechDispatcher.addReceiver(speech, true);
    }
    setupEntity();
}

ShipHull* SpaceshipVisual::getHull() const
{
    // dynamic_cast gives null for a null unit and for a unit that is not a Spaceship, so both
    // count as having no hull.
    const auto* ship = dynamic_cast<const Spaceship*>(unit);
    return ship ? ship->getShipHull() : nullptr;
}

void SpaceshipVisual::setupEntity()
{
    ShipHull* hull = getHull();
    const auto* model = hull ? dynamic_cast<const ShipModel*>(hull->model) : nullptr;
    if (!model || !sceneManager) {
        if (unit)
            writeLog("SpaceshipVisual: unit " + std::to_string(unitId) + " has no hull model, nothing is shown",
                     "log.txt");
        return;
    }
    // The model's scaling sits on a child node of its own, so it acts on the hull and the grid;
    // weapon and module nodes hang from node and are not scaled by it.
    Ogre::SceneNode* entityNode = node->createChildSceneNode(name + "/entity");
    entityNode->setScale(Ogre::Vector3(model->scaling));
    setSecondNode(entityNode);
    factor = hull->getVisualFactor();
    alignToUnit();
    Ogre::MeshPtr mesh = loadModelMesh(*model);
    adoptModelMaterial(mesh, *model);
    if (mesh) {
        // On an exception the entity stays null and the setup goes on, so the ship still gets its
        // weapons and modules.
        try {
            entity = sceneManager->createEntity(name, mesh);
        } catch (const Ogre::Exception& error) {
            writeLog("SpaceshipVisual: hull '" + hull->id + "' cannot be shown: " + error.getDescription(), "log.txt");
            entity = nullptr;
        }
    } else {
        writeLog("SpaceshipVisual: model '" + model->name + "' of hull '" + hull->id + "' has no mesh", "log.txt");
    }
    if (entity) {
        if (!model->materialName.empty())
            entity->setMaterialName(model->materialName, Ogre::RGN_AUTODETECT);
        entity->setVisibilityFlags(1);
        entityNode->attachObject(entity);
        // unit cannot be null here, since the hull came from it. An unfinished ship shows the same
        // mesh twice on one node, as hull and as construction grid.
        if (unit->getCompletion() < 1.0f) {
            gridEntity = sceneManager->createEntity(name + "/Grid", mesh);
            gridEntity->setVisibilityFlags(1);
            entityNode->attachObject(gridEntity);
            applyConstructionMaterials();
            updateConstructionParameters();
        }
        // Taken from the model or the mesh and not from the entity, which may be showing
        // construction materials by now.
        baseMaterialName = !model->materialName.empty() ? model->materialName : mesh->getSubMesh(0)->getMaterialName();
    }
    // Modules must exist before playAnimation() at the end, or the idle animation would not reach
    // them.
    createWeaponModels();
    createModuleVisuals();
    if (!quiet) {
        if (hull->getExhaustSet())
            engineGlow = std::make_unique<EngineGlow>(hull->getExhaustSet(), this, entityNode, sceneManager);
        healthIndicator = std::make_unique<HealthIndicator>(this, sceneManager);
        healthIndicator->create();
        if (!StartupOptions::getSingleton()->editor)
            setupSounds();
    }
    playAnimation("idle");
    applyTeamColours();
}

void SpaceshipVisual::createWeaponModels()
{
    const auto* ship = dynamic_cast<const Spaceship*>(unit);
    if (!ship)
        return;
    for (const auto& entry : ship->getInstances()) {
        auto* weapon = dynamic_cast<WeaponInstance*>(entry.second);
        if (!weapon || !weapon->mount || !weapon->getWeapon())
            continue;
        // Node names must be unique within a scene manager, hence the generated ending for a
        // ship's several weapons.
        Ogre::SceneNode* mountNode = node->createChildSceneNode(node->getName() + "/Weapon/" + makeUniqueName(),
                                                                weapon->position,
                                                                orientationOrIdentity(weapon->mount->orientation));
        weaponModels.push_back(std::make_unique<WeaponModel>(weapon, mountNode, sceneManager, this));
    }
}

void SpaceshipVisual::createModuleVisuals()
{
    const auto* ship = dynamic_cast<const Spaceship*>(unit);
    const SpaceshipLayout* layout = ship ? ship->getLayout() : nullptr;
    if (!layout)
        return;
    for (const auto& binding : layout->getModules()) {
        auto module = std::make_unique<ShipModuleVisual>(std::make_unique<ModuleDescription>(binding.get(), unit), node,
                                                         sceneManager, hullSlotValue, scene ? scene->getGameData() : nullptr);
        // A module made while animations are running has to join them, since playAnimation()
        // reaches just the modules that exist when it is called.
        for (const std::string& animation : playingAnimations)
            module->enableAnimation(animation);
        moduleVisuals.push_back(std::move(module));
    }
}

void SpaceshipVisual::setupSounds()
{
    soundsOn = true;
    // The receivers are added before the first broadcast; otherwise the position and the engine
    // start below would not reach them.
    if (MessageReceiver* music = getMusicManagerReceiver())
        musicDispatcher.addReceiver(music, false);
    if (MessageReceiver* sound = getSoundManagerReceiver())
        firstDispatcher.addReceiver(sound, false);
    if (MessageReceiver* complex = getComplexSoundManagerReceiver())
        secondDispatcher.addReceiver(complex, false);
    lastSoundPosition = getPosition();
    SoundMessage move(soundObjectId, lastSoundPosition, soundVelocity());
    firstDispatcher.broadcast(move, SoundMessage::MOVE_INSTANCE);
    if (const ShipHull* hull = getHull())
        if (const SoundSet::Sound* engine = hull->getSounds().getActiveSound("engine")) {
            engineSoundbank = engine->first;
            engineCue = engine->second;
        }
    // Bank and cue are both needed; if either is empty, no engine sound is sent here or in
    // updateSounds().
    if (!engineSoundbank.empty() && !engineCue.empty()) {
        lastSpeedRatio = speedRatio(unit);
        sendEngineSound(ComplexSoundMessage::PLAY_ATTACHED, lastSpeedRatio);
    }
    const GameData* data = scene ? scene->getGameData() : nullptr;
    // Ships talk with the voices of their race's pilots.
    if (unit && unit->unitType == SPACEUNIT_SPACESHIP)
        personaName = nextPersonaName(voiceRaceOf(unit, data), 0);
    const auto* ship = dynamic_cast<const Spaceship*>(unit);
    const Faction* local = data && LocalFaction::getId() >= 0 ? data->getFaction(LocalFaction::getId()) : nullptr;
    const bool own = local && unit && local->getDiplomacyStatusTo(unit->factionID) == STATUS_OWN;
    // An own ship that belongs to a group gets no alias here. Without a local faction own is
    // false, so the ship is treated like a foreign one and gets an alias.
    if (!own || !ship || !ship->group)
        UnitAliasAssigner::getSingleton()->assignAlias(this);
}

Ogre::Vector3 SpaceshipVisual::soundVelocity() const
{
    const auto* moving = dynamic_cast<const Spaceship*>(unit);
    if (!moving)
        return Ogre::Vector3::ZERO;
    // Checking the product covers its parts as well: an infinite speed along (1, 0, 0) gives
    // infinity in x and not-a-number in y and z, and zero is returned instead.
    const Ogre::Vector3 velocity = moving->movementDirection * moving->velocity * SOUND_VELOCITY_FACTOR;
    // Speeds come from the server: no sound message carries a value that is not a number.
    return finite(velocity) ? velocity : Ogre::Vector3::ZERO;
}

void SpaceshipVisual::sendEngineSound(int32_t command, float ratio)
{
    const ShipHull* hull = getHull();
    const int32_t category = hull ? hull->getSounds().getCategory("default") : SOUND_CATEGORY_NONE;
    ComplexSoundMessage message(soundObjectId, engineSoundbank, engineCue, category);
    // The engine follows the ship's own sound instance; an attached cue of an unknown instance never starts.
    message.instanceId = soundObjectId;
    // Two layers are mixed by the speed ratio. At 0.25 the first plays at volume 0.75 and pitch
    // 1.1, the second at volume 0.25 and pitch 1; at full speed the second alone is heard.
    message.layerVolumes = {1.0f - ratio, ratio};
    message.layerPitches = {0.4f * ratio + 1.0f, 1.0f};
    secondDispatcher.broadcast(message, command);
}

float SpaceshipVisual::speedRatio(const SpaceUnit* unit)
{
    const auto* ship = dynamic_cast<const Spaceship*>(unit);
    if (!ship)
        return 0.0f;
    const float speed = ship->velocity;
    const float top = ship->topSpeed;
    if (!std::isfinite(speed) || !std::isfinite(top) || top == 0.0f)
        return 0.0f;
    // A speed above the top is capped, so the layer volumes do not pass their ends: 150 of 100
    // gives 1, 50 of 100 gives 0.5.
    return speed > top ? 1.0f : speed / top;
}

SpaceshipVisual::~SpaceshipVisual()
{
    // The camera listener goes first, because onCameraChanged() walks the weapon models that are
    // about to be destroyed.
    if (scene)
        scene->removeReceiver(asCameraListener());
    if (gridEntity) {
        if (gridEntity->getParentSceneNode())
            gridEntity->getParentSceneNode()->detachObject(gridEntity);
        sceneManager->destroyEntity(gridEntity);
        gridEntity = nullptr;
    }
    hitEffects.clear();
    weaponModels.clear();
    // Module visuals take their nodes off node in their destructors, so they must go while it
    // still exists.
    moduleVisuals.clear();
    holoModules.clear();
    if (soundsOn) {
        // The receivers are removed after these messages, or the release and the stop would not
        // reach them.
        SoundMessage release(soundObjectId, 1.0f);
        firstDispatcher.broadcast(release, SoundMessage::RELEASE_INSTANCE);
        SoundMessage stop(soundObjectId, 1.0f);
        firstDispatcher.broadcast(stop, SoundMessage::STOP_OBJECT_SOUNDS);
        if (MessageReceiver* sound = getSoundManagerReceiver())
            firstDispatcher.removeReceiver(sound);
        if (MessageReceiver* complex = getComplexSoundManagerReceiver())
            secondDispatcher.removeReceiver(complex);
        if (MessageReceiver* music = getMusicManagerReceiver())
            musicDispatcher.removeReceiver(music);
    }
    // Sent outside the soundsOn branch, because the constructor registers the speech receiver for
    // quiet ships as well. Speech is addressed by the unit id, the sounds above by soundObjectId.
    SpeechMessage silence("");
    silence.objectId = unitId;
    speechDispatcher.broadcast(silence, SPEECH_STOP_OBJECT);
    if (MessageReceiver* speech = getSpeechManagerReceiver())
        speechDispatcher.removeReceiver(speech);
    // These two point at rings owned by circles, so they are cleared before the rings are
    // destroyed.
    selectionCircle = nullptr;
    speakingCircle = nullptr;
    circles.clear();
    removeWarpEffect();
    engineGlow.reset();
    if (healthIndicator)
        healthIndicator->destroy();
    healthIndicator.reset();
    removeAll(false);
}

// ---- the frame ----

bool SpaceshipVisual::update(float dt, GameData* gameData)
{
    // The base class steps first. False comes back just for a dead visual; when the base did not
    // step but the visual lives, the parts are left alone for this frame.
    const bool stepped = SpaceUnitVisual::update(dt, gameData);
    if (isDead())
        return false;
    if (!stepped)
        return true;
    if (engineGlow)
        engineGlow->update();
    if (soundsOn)
        updateSounds(dt);
    for (auto& weapon : weaponModels)
        weapon->update(dt, gameData);
    updateHitEffects(dt);
    if (destructionSequence && !destructionSequence->update(dt, gameData))
        destructionSequence.reset();
    if (healthIndicator)
        healthIndicator->update();
    // A circle may end by itself. Its raw pointer is cleared before the erase, so that
    // setSelected() and setSpeaking() can tell it is gone and make a new one.
    for (auto it = circles.begin(); it != circles.end();) {
        if ((*it)->isDead()) {
            if (it->get() == selectionCircle)
                selectionCircle = nullptr;
            if (it->get() == speakingCircle)
                speakingCircle = nullptr;
            it = circles.erase(it);
        } else {
            (*it)->update(dt);
            ++it;
        }
    }
    for (auto& module : moduleVisuals)
        module->update(dt, gameData);
    updateDestruction(dt);
    return true;
}

void SpaceshipVisual::updateSounds(float dt)
{
    soundPositionTimer += dt;
    const Ogre::Vector3 shown = getPosition();
    // The timer restarts on sending, not on a failed test, so a ship that sets off after a long
    // rest reports its first move at once. A position that is not a number would differ from the
    // last one each time, which is why finite() is asked too.
    if (soundPositionTimer > SOUND_INTERVAL && shown != lastSoundPosition && finite(shown)) {
        lastSoundPosition = shown;
        SoundMessage move(soundObjectId, shown, soundVelocity());
        firstDispatcher.broadcast(move, SoundMessage::MOVE_INSTANCE);
        soundPositionTimer = 0.0f;
    }
    engineTimer += dt;
    // A timer of 3.5 periods loses ceil(2.5) = 3 of them and is left at 0.5; one of 1.2 loses 1
    // and is left at 0.2. A timer that is not a number fails this comparison, goes on and is set
    // to zero below.
    if (engineTimer <= ENGINE_INTERVAL)
        return;
    // At least one period off, and as many as bring it back into the period.
    engineTimer = std::isfinite(engineTimer)
                      ? engineTimer - ENGINE_INTERVAL * std::max(1.0f, std::ceil((engineTimer - ENGINE_INTERVAL) / ENGINE_INTERVAL))
                      : 0.0f;
    const float ratio = speedRatio(unit);
    if (ratio != lastSpeedRatio && !engineSoundbank.empty() && !engineCue.empty())
        sendEngineSound(ComplexSoundMessage::UPDATE, ratio);
    lastSpeedRatio = ratio;
}

void SpaceshipVisual::updateHitEffects(float dt)
{
    // The finished ones go before the others step, so a flash lives one frame past its time.
    hitEffects.erase(std::remove_if(hitEffects.begin(), hitEffects.end(),
                                    [](const std::unique_ptr<BattleHitEffect>& effect) { return effect->isFinished(); }),
                     hitEffects.end());
    for (auto& effect : hitEffects)
        effect->update(dt);
}

// The first live model with the beam's weapon number fires; false tells the caller that the ship
// has none.
bool SpaceshipVisual::fireWeapon(BeamProjectile& beam)
{
    // By the weapon's number: the record's own instance pointer may have outlived the ship.
    for (auto& weapon : weaponModels)
        if (weapon->weaponIndex == beam.weaponIndex && !weapon->isDead()) {
            weapon->fireBeam(beam);
            return true;
        }
    return false;
}

void SpaceshipVisual::startHitEffect(const ShieldHitEvent& event)
{
    // The effect lives on after this call, so it gets a copy of its own instead of the caller's
    // event. An unknown kind just drops the copy.
    auto copy = std::make_unique<ShieldHitEvent>(event);
    switch (event.kind) {
    case ShieldHitEvent::KIND_SHIELD_EFFECT_ONE:
        hitEffects.push_back(std::make_unique<ShieldEffectOne>(std::move(copy), node, sceneManager));
        break;
    case ShieldHitEvent::KIND_SECOND:
        hitEffects.push_back(std::make_unique<SilentHitEffect>(std::move(copy), node, sceneManager));
        break;
    default: break;
    }
}

void SpaceshipVisual::updateDestruction(float dt)
{
    // A countdown at or below zero means there is nothing left to do: explode() sets it to zero,
    // so the ship goes up once.
    if (!unit || !unit->destroyed || destructionCountdown <= 0.0f)
        return;
    // From 0.05 with steps of 0.016 the countdown passes 0.034, 0.018 and 0.002 and the ship
    // explodes in the fourth frame.
    destructionCountdown -= dt;
    if (destructionCountdown > 0.0f)
        return;
    explode();
}

void SpaceshipVisual::finishDestruction()
{
    // Skips the rest of the wait; a ship that has already exploded has a countdown of zero and is
    // left alone.
    if (unit && unit->destroyed && destructionCountdown > 0.0f)
        explode();
}

void SpaceshipVisual::explode()
{
    // Set to zero before anything else, which shuts off both updateDestruction() and
    // finishDestruction(). Both have checked unit, so it is used below without a test.
    destructionCountdown = 0.0f;
    if (scene && scene->isBattle()) {
        // The battle shows the pose the ship went up in: the wreck starts there.
        unit->position = current.position;
        // The pose must be in the unit before the explosion is made from *unit further down. The
        // node's z axis is the facing, its y axis is up.
        const Ogre::Quaternion orientation = node->getOrientation();
        unit->face = orientation.zAxis();
        unit->up = orientation.yAxis();
    }
    // A scene that is not a Scene3D gives a null view; neither the hull nor the modules then add
    // an explosion.
    auto* view = dynamic_cast<Scene3D*>(scene);
    // The hull flies apart with the ship's last motion where it is shown.
    BulletManager* effects = BulletManager::getSingletonPtr();
    if (const ShipHull* hull = getHull(); effects && hull && view)
        if (MeshExplosionSFXObject* explosion = effects->popExplosionForUnit(*hull, *unit, getPosition()))
            view->addPooledEffect(explosion);
    for (auto& module : moduleVisuals)
        module->explode(view);
}

// ---- turrets ----

bool SpaceshipVisual::areTurretsShown(int32_t weightClass) const
{
    switch (weightClass) {
    case SMALL_TURRET: return smallTurretsShown;
    case MEDIUM_TURRET: return mediumTurretsShown;
    case HEAVY_TURRET: return heavyTurretsShown;
    default: return true;
    }
}

bool SpaceshipVisual::onCameraChanged(CameraMessage& message)
{
    const float distance = getPosition().distance(message.position);
    const struct {
        int32_t weightClass;
        float hideDistance;
        bool* shown;
    } classes[] = {{SMALL_TURRET, hideSmallDistance, &smallTurretsShown},
                   {MEDIUM_TURRET, hideMediumDistance, &mediumTurretsShown},
                   {HEAVY_TURRET, hideHeavyDistance, &heavyTurretsShown}};
    for (const auto& entry : classes) {
        // Work is done when the limit is crossed, not on each message. With a limit of 500, going
        // from 499 to 501 detaches the class once; at exactly 500 it is shown.
        if (distance > entry.hideDistance && *entry.shown) {
            *entry.shown = false;
            showTurretClass(entry.weightClass, false);
        } else if (distance <= entry.hideDistance && !*entry.shown) {
            *entry.shown = true;
            showTurretClass(entry.weightClass, true);
        }
    }
    return false;
}

void SpaceshipVisual::showTurretClass(int32_t weightClass, bool shown)
{
    for (auto& weapon : weaponModels)
        if (weightClassOf(*weapon) == weightClass)
            shown ? weapon->attachTurret() : weapon->detachTurret();
}

// ---- selection ----

void SpaceshipVisual::setSelected(bool selected)
{
    if (selected) {
        if (selectionCircle || !sceneManager)
            return;
        auto circle = std::make_unique<SelectionCircle>(
            Ogre::ColourValue::Green, this, sceneManager, 0.5f * getBoundingRadius(), 27, "WhiteSelectionCircle",
            Ogre::Vector2(0.4f, 0.4f), SelectionCircle::UNIT_SELECTED_CUE, false, 2.0f, SelectionCircle::RING);
        // circles owns the ring; selectionCircle marks which one it is, so a second call to select
        // finds it and adds nothing.
        selectionCircle = circle.get();
        circles.push_back(std::move(circle));
        return;
    }
    if (!selectionCircle)
        return;
    for (auto it = circles.begin(); it != circles.end(); ++it)
        if (it->get() == selectionCircle) {
            circles.erase(it);
            break;
        }
    selectionCircle = nullptr;
}

const Ogre::ColourValue SpaceshipVisual::SPEAKING_COLOUR(0.45f, 0.8f, 1.0f, 1.0f);

void SpaceshipVisual::setSpeaking(bool speaking)
{
    if (speaking) {
        // The radius, 0.7 of the bounding radius against 0.5, keeps this ring outside the
        // selection ring when both are shown.
        if (speakingCircle || !sceneManager)
            return;
        // Standing still (no cue of its own), so that it reads apart from the turning selection ring.
        auto circle = std::make_unique<SelectionCircle>(SPEAKING_COLOUR, this, sceneManager, 0.7f * getBoundingRadius(),
                                                        36, "WhiteSelectionCircle", Ogre::Vector2(0.5f, 0.5f), "speaking",
                                                        false, 1.0f, SelectionCircle::RING);
        speakingCircle = circle.get();
        circles.push_back(std::move(circle));
        return;
    }
    // Without a speaking ring the pointer is null and matches no entry, so nothing is erased.
    for (auto it = circles.begin(); it != circles.end(); ++it)
        if (it->get() == speakingCircle) {
            circles.erase(it);
            break;
        }
    speakingCircle = nullptr;
}

void SpaceshipVisual::showLevelUp()
{
    if (!unit || unit->factionID != LocalFaction::getId() || !sceneManager)
        return;
    // No pointer to this ring is kept, so it leaves when update() finds it dead, and several may
    // run side by side.
    circles.push_back(std::make_unique<SelectionCircle>(
        Ogre::ColourValue(1.0f, 1.0f, 0.5f, 1.0f), this, sceneManager, 0.5f * getBoundingRadius(), 25,
        "WhiteSelectionCircle", Ogre::Vector2(0.4f, 0.4f), SelectionCircle::LEVEL_UP_CUE, true, 1.0f,
        SelectionCircle::RING));
}

// ---- warp ----

void SpaceshipVisual::applyWarpTemplate()
{
    const ShipHull* hull = getHull();
    // One warp effect at a time: a second call while one is held changes nothing.
    if (!hull || warpEffect)
        return;
    const ExplosionTemplate* warp = hull->getExplosionTemplate(WARP_TEMPLATE);
    if (!warp) {
        writeLog("missing warp template for hull:" + hull->id, "logResources.txt");
        return;
    }
    BulletManager* effects = BulletManager::getSingletonPtr();
    warpEffect = effects ? effects->popExplosion(warp->id) : nullptr;
    if (!warpEffect)
        return;
    warpEffect->attachToNode(node);
    warpEffect->start();
}

void SpaceshipVisual::removeWarpEffect()
{
    if (!warpEffect)
        return;
    // Stopped and detached before it goes back, so that the pool gets an effect with no tie to
    // this ship's node. With no manager left to take it, the visual deletes it itself.
    warpEffect->stop(false);
    warpEffect->detach();
    if (BulletManager* effects = BulletManager::getSingletonPtr())
        effects->pushExplosionSFXObject(warpEffect);
    else
        delete warpEffect;
    warpEffect = nullptr;
}

// ---- picking, visibility, animations, bounds ----

void SpaceshipVisual::attach(Scene::ObjectsByNode& objectsByNode)
{
    // The module nodes are entered with this visual, so a hit on a module picks the ship; detach()
    // undoes the steps in reverse order.
    SpaceUnitVisual::attach(objectsByNode);
    for (auto& module : moduleVisuals)
        module->registerPicking(objectsByNode, this);
}

void SpaceshipVisual::detach(Scene::ObjectsByNode& objectsByNode)
{
    // Must run while the modules exist, since their entries are keyed by their nodes.
    for (auto& module : moduleVisuals)
        module->unregisterPicking(objectsByNode);
    SpaceUnitVisual::detach(objectsByNode);
}

void SpaceshipVisual::setVisible(bool value)
{
    // Compared before the base class call, which takes over the new value; afterwards the change
    // could no longer be seen.
    const bool changed = value != visible;
    SpaceUnitVisual::setVisible(value);
    if (healthIndicator && changed)
        healthIndicator->setShown(value);
}

bool SpaceshipVisual::playAnimation(const std::string& animation)
{
    // The result speaks for the hull alone; a module without the animation ignores the call.
    const bool played = SpaceUnitVisual::playAnimation(animation);
    for (auto& module : moduleVisuals)
        module->enableAnimation(animation);
    return played;
}

bool SpaceshipVisual::stopAnimation(const std::string& animation)
{
    const bool stopped = SpaceUnitVisual::stopAnimation(animation);
    for (auto& module : moduleVisuals)
        module->disableAnimation(animation);
    return stopped;
}

void SpaceshipVisual::getBoundingBox(Ogre::AxisAlignedBox& box) const
{
    // The argument true makes Ogre derive the box anew from the node's present transform. merge
    // grows the caller's box, so a fresh measurement starts from a null one.
    if (entity)
        box.merge(entity->getWorldBoundingBox(true));
    for (const auto& module : moduleVisuals)
        module->getBoundingBox(box);
}

void SpaceshipVisual::showHoloModules(bool show, ShipHull* moduleType, std::vector<ShipModuleVisual*>* outList,
                                      int32_t race)
{
    // New ghosts are added to those already shown, so hide the old ones before showing another
    // type. outList receives pointers without ownership, first for the ship's own mounts, then for
    // those of its modules; hiding makes them invalid.
    if (show) {
        if (ShipHull* hull = getHull())
            for (ModuleMount* slot : hull->collectModuleMounts()) {
                if (moduleType && moduleType->modulesize != slot->size)
                    continue;
                std::unique_ptr<ModuleDescription> ghost =
                    ShipModuleVisual::createDesignerModuleDescription(race, slot, moduleType, unit);
                if (!ghost)
                    continue;
                auto visual = std::make_unique<ShipModuleVisual>(std::move(ghost), node, sceneManager, hullSlotValue,
                                                                 scene ? scene->getGameData() : nullptr);
                if (moduleType)
                    visual->setMaterialSuffix("holo");
                if (outList)
                    outList->push_back(visual.get());
                holoModules.push_back(std::move(visual));
            }
    } else {
        holoModules.clear();
    }
    // Runs for hiding too, so the ghosts under modules go as well.
    for (auto& module : moduleVisuals)
        module->showHoloModules(show, moduleType, outList, race);
}

void SpaceshipVisual::forgetComponentInstances()
{
    for (auto& model : weaponModels)
        model->forgetInstance();
}

void SpaceshipVisual::release()
{
    // The weapon instances belong to the ship's components, so the models drop their pointers
    // before the base class release runs.
    forgetComponentInstances();
    SpaceUnitVisual::release();
}
