#pragma once
// Where pooled particle effects come from: the battle effect manager of the star-system scene implements
// it and publishes itself while it lives. A popped effect belongs to its user until it is pushed back.
#include <string>

class ParticleEffect;

class EffectPool {
public:
    virtual ~EffectPool();

    // A free effect of the pool "<template>/<level>", or null when that pool is empty or missing.
    virtual ParticleEffect* popEffect(const std::string& key) = 0;
    // Back into the pool of its key (stopped and detached).
    virtual void pushEffect(ParticleEffect* effect) = 0;

    // The pool of the scene shown; null while none lives.
    static EffectPool* getPublished() { return published; }
    static void publish(EffectPool* pool) { published = pool; }
    // Clears the published pool only when it is this one.
    static void withdraw(EffectPool* pool)
    {
        if (published == pool)
            published = nullptr;
    }

private:
    static EffectPool* published;
};
