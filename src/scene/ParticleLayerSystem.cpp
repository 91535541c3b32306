/*
 * Wraps one OGRE particle system per object and keeps the live objects in a shared list, which the
 * constructing and destroying paths keep up to date. A frame listener walks that list after each
 * rendered frame and lets each system find out whether it has run dry. A system is built idle,
 * start switches its emitters on, and stop only ends emission, so the stopped event follows later,
 * once the last particle has gone. Sizes and velocities read at construction stay the base for
 * later scaling.
 */
#include "scene/ParticleLayerSystem.h"

#include <algorithm>

#include <OgreException.h>
#include <OgreFrameListener.h>
#include <OgreParticleEmitter.h>
#include <OgreParticleSystem.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>

#include "scene/ParticleSystemListener.h"

namespace {

std::vector<ParticleLayerSystem*>& liveSystems()
{
    // Built on first use, so the list exists whenever it is first asked for, whatever the order of
    // static initialisation.
    static std::vector<ParticleLayerSystem*> systems;
    return systems;
}

// Runs the stopped check after each rendered frame (the systems advance while the frame renders).
class FrameCheck : public Ogre::FrameListener {
public:
    bool frameEnded(const Ogre::FrameEvent&) override
    {
        ParticleLayerSystem::checkAll();
        return true;
    }
};

FrameCheck frameCheck;
// The root frameCheck is registered on, or null; installFrameCheck compares against it so that the
// listener is never added twice to the same root.
Ogre::Root* checkedRoot = nullptr;

} // namespace

ParticleLayerSystem* ParticleLayerSystem::create(Ogre::SceneManager* sceneManager, const std::string& templateName,
                                                 const std::string& instanceName)
{
    if (!sceneManager)
        return nullptr;
    Ogre::ParticleSystem* made = nullptr;
    try {
        made = sceneManager->createParticleSystem(instanceName, templateName);
    } catch (const Ogre::Exception&) {
        return nullptr; // the caller says which effect went without its system
    }
    // The constructor reads sizes and emitters from made at once, so it runs only after creation
    // has succeeded.
    auto* system = new ParticleLayerSystem(sceneManager, made, instanceName);
    liveSystems().push_back(system);
    return system;
}

void ParticleLayerSystem::destroy(ParticleLayerSystem* system)
{
    delete system;
}

void ParticleLayerSystem::checkAll()
{
    // A listener may destroy systems: work on a copy and skip what has gone meanwhile.
    const std::vector<ParticleLayerSystem*> systems = liveSystems();
    for (ParticleLayerSystem* system : systems)
        if (std::find(liveSystems().begin(), liveSystems().end(), system) != liveSystems().end())
            system->check();
}

// Moving to another root takes the listener off the old one first, so the old root must still
// exist at that moment; call this with null before destroying it.
void ParticleLayerSystem::installFrameCheck(Ogre::Root* root)
{
    if (checkedRoot == root)
        return;
    if (checkedRoot)
        checkedRoot->removeFrameListener(&frameCheck);
    checkedRoot = root;
    if (root)
        root->addFrameListener(&frameCheck);
}

size_t ParticleLayerSystem::liveCount() { return liveSystems().size(); }

ParticleLayerSystem::ParticleLayerSystem(Ogre::SceneManager* sceneManager, Ogre::ParticleSystem* system,
                                         std::string instanceName)
    : sceneManager(sceneManager), system(system), instanceName(std::move(instanceName)),
      baseWidth(system->getDefaultWidth()), baseHeight(system->getDefaultHeight())
{
    // Entry i belongs to emitter i, and setScale relies on that pairing.
    for (unsigned short i = 0; i < system->getNumEmitters(); ++i) {
        const Ogre::ParticleEmitter* emitter = system->getEmitter(i);
        baseVelocities.emplace_back(emitter->getMinParticleVelocity(), emitter->getMaxParticleVelocity());
    }
    prepare();
}

ParticleLayerSystem::~ParticleLayerSystem()
{
    auto& systems = liveSystems();
    systems.erase(std::remove(systems.begin(), systems.end(), this), systems.end());
    // The node must not keep a pointer to the particle system that is destroyed next.
    if (system->getParentSceneNode())
        system->getParentSceneNode()->detachObject(system);
    sceneManager->destroyParticleSystem(system);
}

void ParticleLayerSystem::prepare()
{
    for (unsigned short i = 0; i < system->getNumEmitters(); ++i)
        system->getEmitter(i)->setEnabled(false);
    system->clear();
    // With started cleared, the next check stays silent: preparing a running system sends no
    // stopped event.
    started = false;
}

void ParticleLayerSystem::start()
{
    system->clear();
    // Enabling restarts each emitter's duration.
    for (unsigned short i = 0; i < system->getNumEmitters(); ++i)
        system->getEmitter(i)->setEnabled(true);
    started = true;
    // A system paused earlier would otherwise start with speed factor 0 and stand still.
    resume();
}

void ParticleLayerSystem::stop()
{
    // started stays true, so check can still report the end once the remaining particles have
    // expired.
    for (unsigned short i = 0; i < system->getNumEmitters(); ++i)
        system->getEmitter(i)->setEnabled(false);
}

void ParticleLayerSystem::pause()
{
    pausedSystem = true;
    // At speed 0 particles do not age, so a system paused with particles in flight is not reported
    // as stopped.
    system->setSpeedFactor(0.0f);
}

void ParticleLayerSystem::resume()
{
    pausedSystem = false;
    system->setSpeedFactor(1.0f);
}

void ParticleLayerSystem::fastForward(float time, float interval)
{
    if (!started)
        start();
    // The step must be positive, or the time run would never reach its end; 0 or less becomes 0.1
    // s, so 2 s take about 20 steps.
    system->fastForward(time, interval > 0.0f ? interval : 0.1f);
}

// Works from the stored base values, so factors do not pile up: scale 3 followed by scale 2 gives
// twice the template's size, not six times.
void ParticleLayerSystem::setScale(float factor)
{
    system->setDefaultDimensions(baseWidth * factor, baseHeight * factor);
    for (unsigned short i = 0; i < system->getNumEmitters() && i < baseVelocities.size(); ++i)
        system->getEmitter(i)->setParticleVelocity(baseVelocities[i].first * factor,
                                                   baseVelocities[i].second * factor);
}

void ParticleLayerSystem::setQueryFlags(unsigned int flags) { system->setQueryFlags(flags); }

std::vector<Ogre::ParticleEmitter*> ParticleLayerSystem::emittersOfType(const std::string& typeName) const
{
    std::vector<Ogre::ParticleEmitter*> found;
    for (unsigned short i = 0; i < system->getNumEmitters(); ++i)
        if (system->getEmitter(i)->getType() == typeName)
            found.push_back(system->getEmitter(i));
    return found;
}

bool ParticleLayerSystem::isEmitting() const
{
    if (!started)
        return false;
    for (unsigned short i = 0; i < system->getNumEmitters(); ++i)
        if (system->getEmitter(i)->getEnabled())
            return true;
    return false;
}

void ParticleLayerSystem::check()
{
    if (!started || isEmitting() || system->getNumParticles() > 0)
        return;
    // Cleared before the call so that the event comes once per start, and because the listener may
    // destroy this system: no member may be touched after the call.
    started = false;
    if (listener)
        listener->onSystemEvent(this, ParticleSystemListener::EVENT_STOPPED);
}
