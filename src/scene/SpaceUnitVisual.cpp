/*
 * Ties a unit of the game data to what the scene shows of it. Unit and visual are linked at
 * construction, and the link is cut by setDead, release or the destructor, whichever comes first.
 * Each frame, update advances animations, effects and the smoothed pose and then writes the result
 * to the node. Derived visuals may name a second node for their parts, which then serves as the
 * key in the scene's node map and as the source of orientation and bounding radius; until then it
 * is the main node.
 */
#include "scene/SpaceUnitVisual.h"

#include <OgreAnimationState.h>
#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreSubMesh.h>

#include "audio/AudioManagers.h"
#include "audio/SpeechMessage.h"
#include "audio/SpeechPersonas.h"
#include "core/RaceTypes.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpeechCommandTable.h"
#include "gamedata/UnitAliasRegistry.h"
#include "ships/UnitAliasAssigner.h"
#include "scene/SceneCounters.h"

namespace {

// The static lives inside the function, so it is built on first use and can be set from start-up
// code in whatever order that runs.
SpaceUnitVisual::TacticalIconFactory& tacticalIconFactory()
{
    static SpaceUnitVisual::TacticalIconFactory factory;
    return factory;
}

// The rotation whose x axis is the forward vector, y axis the up vector and z axis their cross product.
Ogre::Quaternion orientationOf(const Ogre::Vector3& forward, const Ogre::Vector3& up)
{
    // Expects both vectors to have length 1 and to be perpendicular, as only the cross product is
    // normalised. Forward (1, 0, 0) and up (0, 1, 0) give z (0, 0, 1), the identity.
    return Ogre::Quaternion(forward, up, forward.crossProduct(up).normalisedCopy());
}

// Called while the base classes are being built, so a null unit has to be dealt with here; it
// gives a default pose.
UnitPose poseOf(const SpaceUnit* unit)
{
    return unit ? unit->getPose() : UnitPose();
}

} // namespace

void SpaceUnitVisual::setTacticalIconFactory(TacticalIconFactory factory) { tacticalIconFactory() = std::move(factory); }

// Id and kind are copied from the unit, so they stay readable after the unit is forgotten.
SpaceUnitVisual::SpaceUnitVisual(SpaceUnit* unit, Scene* scene, Ogre::SceneNode* node, Ogre::Entity* entity)
    : PoseInterpolator(poseOf(unit)), EffectHolder(node), objectId(nextSceneObjectId()),
      unitId(unit ? unit->id : -1), unit(unit), unitKind(unit ? unit->unitType : 0), scene(scene), node(node),
      secondNode(node), entity(entity), sceneManager(scene ? scene->getSceneManager() : nullptr),
      storedPosition(node ? node->getPosition() : Ogre::Vector3::ZERO)
{
    if (unit)
        unit->setVisual(this);
    if (entity)
        playAnimation("idle");
}

SpaceUnitVisual::SpaceUnitVisual(const Ogre::Vector3& position, SpaceUnit* unit, Scene* scene)
    : PoseInterpolator(poseOf(unit)), EffectHolder(nullptr), objectId(nextSceneObjectId()),
      unitId(unit ? unit->id : -1), unit(unit), unitKind(unit ? unit->unitType : 0), scene(scene), node(nullptr),
      secondNode(nullptr), entity(nullptr), sceneManager(scene ? scene->getSceneManager() : nullptr),
      storedPosition(position)
{
    if (unit)
        unit->setVisual(this);
}

SpaceUnitVisual::~SpaceUnitVisual()
{
    shutdown();
    // A dead visual has already parted from its unit through setDead or release; only one deleted
    // alive still has to tell the unit.
    if (!isDead() && unit) {
        unit->destroyVisual(true);
        forgetUnit();
    }
    // Call-sign lists hold visuals of ships; none may keep this one.
    if (UnitAliasAssigner* assigner = UnitAliasAssigner::getSingletonPtr())
        assigner->forgetVisual(this);
    // The entity may hang on either node, so it is taken from whichever holds it and destroyed
    // before the nodes go.
    if (entity && sceneManager) {
        if (entity->getParentSceneNode())
            entity->getParentSceneNode()->detachObject(entity);
        sceneManager->destroyEntity(entity);
    }
    if (node && sceneManager) {
        // A separate second node must be a direct child of the main node, since it is removed as
        // one.
        if (secondNode && secondNode != node)
            node->removeAndDestroyChild(secondNode);
        // Objects still attached are only detached, not destroyed; whoever made them still has to
        // free them.
        node->detachAllObjects();
        node->removeAndDestroyAllChildren();
        if (Ogre::SceneNode* parent = node->getParentSceneNode())
            parent->removeAndDestroyChild(node);
        else
            sceneManager->destroySceneNode(node);
    }
}

// The old state is tested before the base class stores the new one, so a second call with true
// does not tell the unit again.
void SpaceUnitVisual::setDead(bool value)
{
    if (value && !isDead() && unit) {
        unit->destroyVisual(true);
        forgetUnit();
    }
    Killable::setDead(value);
}

// Does not call destroyVisual, since the unit is the side letting go. Going straight to Killable
// also passes over any setDead of a derived class.
void SpaceUnitVisual::release()
{
    forgetUnit();
    Killable::setDead(true);
}

// With a node this is the world position, parents included, while setPosition sets the one
// relative to the parent. update moves only the node, so the stored position counts just for
// visuals without one.
Ogre::Vector3 SpaceUnitVisual::getPosition() const
{
    return node ? node->_getDerivedPosition() : storedPosition;
}

void SpaceUnitVisual::attach(Scene::ObjectsByNode& objectsByNode)
{
    Ogre::SceneNode* key = secondNode ? secondNode : node;
    // Without a node nothing can pick the visual: it takes no entry (and cannot hide another's).
    if (key)
        objectsByNode[key] = this;
}

void SpaceUnitVisual::detach(Scene::ObjectsByNode& objectsByNode)
{
    // This must be the key that attach used, so a second node has to be set before attaching. An
    // entry that another visual has taken over since is left alone.
    Ogre::SceneNode* key = secondNode ? secondNode : node;
    auto found = objectsByNode.find(key);
    if (found != objectsByNode.end() && found->second == this)
        objectsByNode.erase(found);
}

void SpaceUnitVisual::setMaterials(Ogre::Entity* target, const std::string& variant)
{
    if (!target)
        return;
    auto apply = [&variant](Ogre::Entity* one) {
        for (unsigned int i = 0; i < one->getNumSubEntities(); ++i) {
            Ogre::SubEntity* part = one->getSubEntity(i);
            // The base name comes from the sub-mesh, which keeps its original material. Going from
            // variant "a" to "b" on "hull" therefore gives "hull/b" and not "hull/a/b".
            part->setMaterialName(part->getSubMesh()->getMaterialName() + "/" + variant, Ogre::RGN_AUTODETECT);
        }
    };
    apply(target);
    for (size_t level = 0; level < target->getNumManualLodLevels(); ++level)
        apply(target->getManualLodLevel(level));
}

void SpaceUnitVisual::setMaterialVariant(const std::string& variant)
{
    if (entity)
        setMaterials(entity, variant);
}

void SpaceUnitVisual::setPosition(const Ogre::Vector3& position)
{
    if (node)
        node->setPosition(position);
    storedPosition = position;
}

Ogre::Quaternion SpaceUnitVisual::getOrientation() const
{
    return secondNode ? secondNode->getOrientation() : Ogre::Quaternion::IDENTITY;
}

void SpaceUnitVisual::setVisible(bool value)
{
    visible = value;
    // Ogre passes the flag to the objects attached at this moment; one attached later keeps its
    // own visibility until the next call.
    if (node)
        node->setVisible(value, true);
    if (secondNode && secondNode != node)
        secondNode->setVisible(value, true);
}

void SpaceUnitVisual::playVoice(int command, bool play)
{
    if (!play)
        return;
    const GameData* data = scene ? scene->getGameData() : nullptr;
    // The race is the one localRace finds in the game data, not one read from the unit; without
    // game data it is empty.
    const std::string race = data ? raceTypeToString(UnitAliasRegistry::localRace(*data)) : std::string();
    SpeechMessage speech(nextPersonaName(race, 1), SpeechCommandTable::getSingleton()->find(command, 0, false, false),
                         race);
    speech.objectId = unitId;
    // Looked up under the type the persona was chosen for.
    speech.personaType = 1;
    speech.sender = race;
    speech.receiver = race;
    speech.priority = 50;
    speech.timeoutMs = 5000;
    speech.position = Ogre::Vector3::ZERO;
    // Without a speech manager the message is still broadcast, to whatever receivers the
    // dispatcher already has.
    if (MessageReceiver* speechManager = getSpeechManagerReceiver())
        speechDispatcher.addReceiver(speechManager, true);
    speechDispatcher.broadcast(speech, 2);
}

// The time position is not reset, so an animation stopped and played again goes on where it stood.
// Others already running stay enabled beside it.
bool SpaceUnitVisual::playAnimation(const std::string& name)
{
    if (!entity || !entity->hasAnimationState(name))
        return false;
    Ogre::AnimationState* state = entity->getAnimationState(name);
    state->setLoop(true);
    state->setEnabled(true);
    playingAnimations.insert(name);
    return true;
}

// True only for an animation that playAnimation started; one enabled by other means is switched
// off too, but gives false.
bool SpaceUnitVisual::stopAnimation(const std::string& name)
{
    if (!entity || !entity->hasAnimationState(name))
        return false;
    entity->getAnimationState(name)->setEnabled(false);
    return playingAnimations.erase(name) > 0;
}

void* SpaceUnitVisual::createTacticalIcon()
{
    if (!tacticalIconFactory())
        return nullptr;
    // The factory must cope with a null camera, which it gets when the visual has no scene.
    return tacticalIconFactory()(*this, scene ? scene->getCamera() : nullptr);
}

// A paused visual returns before anything moves. Death is tested after the pose step, so a dead
// visual still has its finished effects removed, but its node stays put.
bool SpaceUnitVisual::update(float dt, GameData* gameData)
{
    if (!updateAnimations(dt))
        return false;
    removeFinishedEffects();
    PoseInterpolator::update(dt, gameData);
    if (isDead())
        return false;
    if (node) {
        // In battle the node follows the smoothed position, elsewhere the unit's own position
        // directly; the orientation below is the smoothed one in both cases.
        if (scene && scene->isBattle())
            node->setPosition(current.position);
        else if (unit)
            node->setPosition(unit->position);
        node->setOrientation(orientationOf(current.face, current.up));
    }
    return true;
}

bool SpaceUnitVisual::updateAnimations(float dt)
{
    if (paused)
        return false;
    // The state list is null for an entity whose mesh has no animations, hence the second test.
    if (entity && entity->getAllAnimationStates()) {
        // Walked in place: a copy of the list cost an allocation per ship and frame.
        for (Ogre::AnimationState* state : entity->getAllAnimationStates()->getEnabledAnimationStates())
            state->addTime(dt);
    }
    return true;
}

void SpaceUnitVisual::pause()
{
    pauseAll();
    ToggleableEffect::pause();
}

void SpaceUnitVisual::resume()
{
    resumeAll();
    ToggleableEffect::resume();
}

int32_t SpaceUnitVisual::getFactionId() const
{
    // Tested first, because setDead and release also clear the unit and a dead visual would
    // otherwise read as -1.
    if (isDead())
        return -2;
    return unit ? unit->factionID : -1;
}

float SpaceUnitVisual::getBoundingRadius() const
{
    Ogre::SceneNode* holder = secondNode ? secondNode : node;
    if (!holder || holder->numAttachedObjects() == 0)
        return 0.0f;
    // A corner at (2, 3, 6) has length 7, which gives a radius of 10.5 and a viewing distance of
    // 42. The scale of the node is not counted.
    return 1.5f * holder->getAttachedObject(0)->getBoundingBox().getMaximum().length();
}

// Lays z along the direction, whereas update lays x along it, so the next update that places the
// node replaces this turn. Up (0, 1, 0) and direction (0, 0, 1) give x (1, 0, 0), the identity.
void SpaceUnitVisual::alignToUnit()
{
    if (!node || !unit)
        return;
    // z along the direction and y along up: x must be up x direction for a rotation (direction x up would
    // make a mirrored frame, which no quaternion holds).
    const Ogre::Vector3 x = unit->up.crossProduct(unit->face).normalisedCopy();
    node->setOrientation(Ogre::Quaternion(x, unit->up, unit->face));
}

bool SpaceUnitVisual::sceneEventChannel5(GameMessage&)
{
    // setSelected does nothing in this class, so a selection shows only on derived visuals that
    // override it.
    setSelected(true);
    return false;
}

bool SpaceUnitVisual::sceneEventChannel6(GameMessage&)
{
    setSelected(false);
    return false;
}
