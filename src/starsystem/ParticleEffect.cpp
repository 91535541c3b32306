/*
 * Keeps one engine particle system on a scene node of its own, so that it can be shown, aged and
 * used again. The constructor makes both; attachTo() and show() bring the effect into view,
 * update() adds up its age, and reset() returns it to the detached, hidden start for another run.
 * Without a scene manager there is neither node nor system, and a failed creation leaves only the
 * node, so the methods test each pointer before using it.
 */
#include "starsystem/ParticleEffect.h"

#include <OgreException.h>
#include <OgreParticleSystem.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "core/Logging.h"
#include "ships/ExplosionTemplate.h"

namespace {

const std::string& systemNameOf(const ExplosionTemplate& source, int lod)
{
    if (lod == ParticleEffect::LOD_MEDIUM)
        return source.particleSystemNameMedium;
    if (lod == ParticleEffect::LOD_LOW)
        return source.particleSystemNameLow;
    // Any other level lands here, so 3 ("none") also gets the high system's name.
    return source.particleSystemNameHigh;
}

int nextEffectId()
{
    static int counter = 0;
    return ++counter;
}

} // namespace

std::string effectLodName(int lod)
{
    switch (lod) {
    case 0:
        return "high";
    case 1:
        return "medium";
    case 2:
        return "low";
    case 3:
        return "none";
    default:
        return "unknown";
    }
}

// The template is held by reference and must outlive the effect. A template id "blast" at level 1
// gives the pool key "blast/medium".
ParticleEffect::ParticleEffect(const ExplosionTemplate& source, int lod, Ogre::SceneManager* sceneManager, int number)
    : source(source), lod(lod), number(number), id(nextEffectId()), poolKey(source.id + "/" + effectLodName(lod)),
      sceneManager(sceneManager)
{
    if (!sceneManager)
        return;
    const std::string& systemName = systemNameOf(source, lod);
    // Engine names are unique per scene manager: the running id keeps equal numbers of two pools apart.
    const std::string name = "ParticleEffect_" + systemName + "_" + std::to_string(number) + "_" + std::to_string(id);
    try {
        system = sceneManager->createParticleSystem(name, systemName);
    } catch (const Ogre::Exception&) {
        writeLog("ParticleEffect: particle system '" + systemName + "' of explosion template '" + source.id +
                     "' could not be created",
                 "log.txt");
        system = nullptr;
    }
    // The node is made even when the system failed, so attaching and scaling still work on an
    // effect that draws nothing.
    node = sceneManager->createSceneNode();
    if (system)
        node->attachObject(system);
}

ParticleEffect::~ParticleEffect()
{
    if (!sceneManager)
        return;
    detach();
    if (system)
        sceneManager->destroyParticleSystem(system);
    sceneManager->destroySceneNode(node);
}

void ParticleEffect::prepare()
{
    if (system)
        system->clear();
    hide();
}

void ParticleEffect::show()
{
    visible = true;
    if (node)
        node->setVisible(true);
}

void ParticleEffect::hide()
{
    visible = false;
    if (node)
        node->setVisible(false);
}

void ParticleEffect::setScale(float value)
{
    if (node)
        node->setScale(value, value, value);
}

void ParticleEffect::attachTo(Ogre::SceneNode* parent, const Ogre::Vector3& position)
{
    if (!node)
        return;
    detach();
    if (parent)
        parent->addChild(node);
    node->setPosition(position);
}

void ParticleEffect::detach()
{
    if (node && node->getParentSceneNode())
        node->getParentSceneNode()->removeChild(node);
}

void ParticleEffect::update(float dt)
{
    if (isDead())
        return;
    age += dt;
    // With a lifetime of 2 and steps of 0.5, the fourth call reaches 2.0, hides the effect and
    // marks it dead.
    if (age >= source.lifeTime) {
        hide();
        setDead(true);
    }
}

void ParticleEffect::reset()
{
    detach();
    prepare();
    age = 0.0f;
    setDead(false);
}
