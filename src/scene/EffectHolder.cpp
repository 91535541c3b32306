/*
 * Maps each owned spawn to the pooled effect that plays it, or to null when it has none. addEffect
 * borrows an effect from the published pool, stopping a single effect or removing entries hands it
 * back, and a spawn is deleted only when its entry goes. startAll, pauseAll and resumeAll set the
 * playing flag on every spawn, with or without an effect.
 */
#include "scene/EffectHolder.h"

#include "scene/EffectPool.h"
#include "scene/EffectSpawn.h"
#include "scene/ParticleEffect.h"
#include "ships/ExplosionTemplate.h"

namespace {

// A spawn without an effect is over only by its own flag.
bool isOver(const EffectSpawn* spawn, const ParticleEffect* effect)
{
    return spawn->finished || (effect && effect->isDead());
}

} // namespace

// The qualified call names this class's removeAll, since the derived part of the object is already
// destroyed here.
EffectHolder::~EffectHolder()
{
    // Owners shut the holder down first; whatever is left still goes back and is freed.
    if (!effects.empty())
        EffectHolder::removeAll(false);
}

void EffectHolder::addEffect(EffectSpawn* spawn, bool start)
{
    if (!spawn)
        return;
    // The entry is made before the pool is asked, so the spawn is owned, and later deleted, even
    // when no effect is found.
    ParticleEffect*& entry = effects[spawn];
    entry = nullptr;
    EffectPool* pool = EffectPool::getPublished();
    if (!pool || !spawn->source)
        return;
    // The first level with a free effect wins: with the high pool empty and a medium effect free,
    // the medium one is taken and low is not asked.
    for (int level : {ParticleEffect::LOD_HIGH, ParticleEffect::LOD_MEDIUM, ParticleEffect::LOD_LOW}) {
        ParticleEffect* effect = pool->popEffect(spawn->source->id + "/" + effectLodName(level));
        if (!effect)
            continue;
        effect->attach(*spawn);
        effect->attachToNode(effectNode);
        entry = effect;
        break;
    }
    if (start && entry) {
        spawn->playing = true;
        entry->start();
    }
}

void EffectHolder::stopEffect(EffectSpawn* spawn)
{
    auto found = effects.find(spawn);
    if (found == effects.end() || !found->second)
        return;
    ParticleEffect* effect = found->second;
    // Only the mapped value is cleared; the entry stays, so callers may stop effects while
    // iterating over the map.
    found->second = nullptr;
    effect->stop(true);
    effect->detach();
    if (EffectPool* pool = EffectPool::getPublished())
        pool->pushEffect(effect);
    else
        delete effect; // its pool has gone: nothing else will free it
}

void EffectHolder::removeEffect(EffectSpawn* spawn)
{
    auto found = effects.find(spawn);
    if (found == effects.end())
        return;
    // stopEffect looks the spawn up in the map, so it has to run before the erase.
    stopEffect(spawn);
    effects.erase(spawn);
    delete spawn;
}

void EffectHolder::removeAll(bool onlyFinished)
{
    for (auto& entry : effects)
        if (entry.second && (!onlyFinished || isOver(entry.first, entry.second)))
            EffectHolder::stopEffect(entry.first);
    for (auto& entry : effects) {
        // An unfinished effect left playing (onlyFinished) must not outlive its spawn in our hands.
        if (entry.second)
            EffectHolder::stopEffect(entry.first);
        // The map orders its keys by pointer value and does not look into them, so they may dangle
        // until the clear below.
        delete entry.first;
    }
    effects.clear();
}

void EffectHolder::removeFinishedEffects()
{
    for (auto entry = effects.begin(); entry != effects.end();) {
        if (!isOver(entry->first, entry->second)) {
            ++entry;
            continue;
        }
        if (entry->second)
            stopEffect(entry->first);
        delete entry->first;
        // erase returns the following entry, which is why only the branch that keeps an entry
        // advances the iterator.
        entry = effects.erase(entry);
    }
}

void EffectHolder::startAll()
{
    for (auto& entry : effects) {
        entry.first->playing = true;
        if (entry.second)
            entry.second->start();
    }
}

// The effects stay borrowed and attached to their entries, so startAll can play them again.
void EffectHolder::stopAll()
{
    for (auto& entry : effects) {
        entry.first->reset();
        if (entry.second)
            entry.second->stop(true);
    }
}

void EffectHolder::pauseAll()
{
    for (auto& entry : effects) {
        entry.first->playing = false;
        if (entry.second)
            entry.second->pause();
    }
}

void EffectHolder::resumeAll()
{
    for (auto& entry : effects) {
        entry.first->playing = true;
        if (entry.second)
            entry.second->resume();
    }
}

void EffectHolder::shutdown()
{
    removeAll(false);
    shutDown = true;
}
