#pragma once
// Told about the life of a particle system of the particle layer; the only event so far is 7, "stopped":
// emission has ended and the last particle is gone. Implemented by the particle effects.
class ParticleLayerSystem;

class ParticleSystemListener {
public:
    static constexpr int EVENT_STOPPED = 7;

    virtual ~ParticleSystemListener() = default;
    virtual void onSystemEvent(ParticleLayerSystem* system, int event) = 0;
};
