#pragma once
// Our particle emitter of type "MeshSurface": particles start on the vertices of a named mesh (in the
// system's frame), so an effect can burst from a ship's hull. An unknown mesh is logged once and the
// emitter emits from its own position. Made by MeshSurfaceEmitterFactory for the particle systems.
#include <string>
#include <vector>

#include <OgreParticleEmitter.h>
#include <OgreParticleEmitterFactory.h>

class MeshSurfaceEmitter : public Ogre::ParticleEmitter {
public:
    static const char* const TYPE_NAME;

    MeshSurfaceEmitter(Ogre::ParticleSystem* system, const std::string& typeName);

    // Reads the mesh's vertex positions; empty or unknown leaves only the emitter's own position.
    void setMeshName(const std::string& name);
    const std::string& getMeshName() const { return meshName; }
    size_t getPointCount() const { return points.size(); }

    unsigned short _getEmissionCount(Ogre::Real timeElapsed) override;
    void _initParticle(Ogre::Particle* particle) override;

private:
    std::string meshName;
    std::vector<Ogre::Vector3> points;
};

// The factory under a type name ("MeshSurface" in the game; other names only in tests).
class MeshSurfaceEmitterFactory : public Ogre::ParticleEmitterFactory {
public:
    explicit MeshSurfaceEmitterFactory(std::string typeName = MeshSurfaceEmitter::TYPE_NAME)
        : typeName(std::move(typeName))
    {
    }
    Ogre::String getName() const override { return typeName; }
    Ogre::ParticleEmitter* createEmitter(Ogre::ParticleSystem* system) override;

    // Registers the "MeshSurface" factory with the particle system manager (once per manager).
    static void registerDefault();

private:
    std::string typeName;
};
