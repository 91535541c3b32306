#pragma once
// Our particle layer, on OGRE's ParticleFX: one particle system made from a named system template in a scene
// manager under an instance name, with prepare, start, stop, pause, resume, fast-forward, scale, query
// flags, its emitters by type name and a listener told once it has stopped. Made and destroyed through
// create/destroy; the layer checks every live system once per frame (checkAll).
#include <string>
#include <vector>

namespace Ogre {
class ParticleEmitter;
class ParticleSystem;
class Root;
class SceneManager;
}

class ParticleSystemListener;

class ParticleLayerSystem {
public:
    // Null when the scene manager cannot make the template (the caller logs it).
    static ParticleLayerSystem* create(Ogre::SceneManager* sceneManager, const std::string& templateName,
                                       const std::string& instanceName);
    static void destroy(ParticleLayerSystem* system);
    // Tells every live system's listener that has stopped since the last check; called once per frame (the
    // layer's frame listener does it in the running game).
    static void checkAll();
    // Puts the per-frame check on the root's frame loop (once); null takes it off.
    static void installFrameCheck(Ogre::Root* root);
    static size_t liveCount();

    ~ParticleLayerSystem();
    ParticleLayerSystem(const ParticleLayerSystem&) = delete;
    ParticleLayerSystem& operator=(const ParticleLayerSystem&) = delete;

    // No particles, no emission: ready to start.
    void prepare();
    // Emitters on from the beginning of their durations.
    void start();
    // Emission ends; the particles in flight live on.
    void stop();
    void pause();
    void resume();
    // Starts if needed and runs time seconds in steps of interval.
    void fastForward(float time, float interval);
    // Particle sizes and speeds times the factor (relative to the template).
    void setScale(float factor);
    void setQueryFlags(unsigned int flags);
    void setListener(ParticleSystemListener* value) { listener = value; }
    // Emitters of every technique whose type name equals the text exactly.
    std::vector<Ogre::ParticleEmitter*> emittersOfType(const std::string& typeName) const;

    bool isEmitting() const;
    bool isStarted() const { return started; }
    bool isPausedSystem() const { return pausedSystem; }
    Ogre::ParticleSystem* getSystem() const { return system; }
    const std::string& getInstanceName() const { return instanceName; }
    // Tells the listener when emission has ended and no particle is left (once per start).
    void check();

private:
    ParticleLayerSystem(Ogre::SceneManager* sceneManager, Ogre::ParticleSystem* system, std::string instanceName);

    Ogre::SceneManager* sceneManager;
    Ogre::ParticleSystem* system;
    std::string instanceName;
    ParticleSystemListener* listener = nullptr;
    // Template values the scale works from.
    float baseWidth;
    float baseHeight;
    std::vector<std::pair<float, float>> baseVelocities;
    bool started = false;
    bool pausedSystem = false;
};
