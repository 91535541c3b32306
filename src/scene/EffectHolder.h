#pragma once
// The particle effects of one scene object: each requested effect (an EffectSpawn, owned here) with the
// pooled ParticleEffect that plays it, borrowed from the published effect pool at the first of the levels
// "high", "medium", "low" that has a free one, and given back once it is over. A base of the unit visuals.
#include <map>

class EffectSpawn;
class ParticleEffect;

namespace Ogre {
class SceneNode;
}

class EffectHolder {
public:
    explicit EffectHolder(Ogre::SceneNode* node = nullptr) : effectNode(node) {}
    virtual ~EffectHolder();
    EffectHolder(const EffectHolder&) = delete;
    EffectHolder& operator=(const EffectHolder&) = delete;

    // Takes the spawn; a spawn no level has a free effect for stays without one (never started).
    virtual void addEffect(EffectSpawn* spawn, bool start);
    // Stops the entries (all, or only the finished and dead ones), then deletes every spawn.
    virtual void removeAll(bool onlyFinished);
    // The spawn's effect stopped, dead, detached and back in its pool; the spawn stays.
    virtual void stopEffect(EffectSpawn* spawn);
    virtual void removeEffect(EffectSpawn* spawn);
    virtual void startAll();
    virtual void stopAll();
    void pauseAll();
    void resumeAll();
    // Every finished spawn or dead effect goes; called once per frame by the owner.
    void removeFinishedEffects();
    void shutdown();

    const std::map<EffectSpawn*, ParticleEffect*>& getEffects() const { return effects; }
    Ogre::SceneNode* getEffectNode() const { return effectNode; }
    void setEffectNode(Ogre::SceneNode* node) { effectNode = node; }
    bool isShutDown() const { return shutDown; }

private:
    std::map<EffectSpawn*, ParticleEffect*> effects;
    Ogre::SceneNode* effectNode;
    bool shutDown = false;
};
