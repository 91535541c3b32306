/*
 * Supplies particles whose start points are picked at random from the vertices of a mesh. The
 * emitter takes its mesh through the script parameter "mesh_name" or a direct call; either way
 * setMeshName copies the vertex positions into memory once, and _initParticle then draws from that
 * list without touching the mesh again. With an empty list the particles start at the emitter's
 * own position. The factory must be registered before a particle system that uses this emitter
 * type is built.
 */
#include "scene/MeshSurfaceEmitter.h"

#include <OgreRoot.h> // first: the particle system manager needs its prerequisites
#include <OgreException.h>
#include <OgreHardwareBuffer.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreParticle.h>
#include <OgreParticleSystemManager.h>
#include <OgreSubMesh.h>
#include <OgreVertexIndexData.h>

#include "core/Logging.h"

const char* const MeshSurfaceEmitter::TYPE_NAME = "MeshSurface";

namespace {

// Ogre's script parser knows a parameter only as text on an untyped target, so this bridges to the
// typed getter and setter. The object keeps no state of its own, so one instance serves all
// emitters.
class MeshNameCommand : public Ogre::ParamCommand {
public:
    Ogre::String doGet(const void* target) const override
    {
        return static_cast<const MeshSurfaceEmitter*>(target)->getMeshName();
    }
    void doSet(void* target, const Ogre::String& value) override
    {
        static_cast<MeshSurfaceEmitter*>(target)->setMeshName(value);
    }
};

MeshNameCommand meshNameCommand;

void appendPositions(const Ogre::VertexData* data, std::vector<Ogre::Vector3>& into)
{
    if (!data)
        return;
    const Ogre::VertexElement* element = data->vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION);
    // Only positions of three floats are read, because the loop below takes three floats per
    // vertex; other layouts add no points.
    if (!element || element->getType() != Ogre::VET_FLOAT3)
        return;
    Ogre::HardwareVertexBufferSharedPtr buffer = data->vertexBufferBinding->getBuffer(element->getSource());
    const auto* base = static_cast<const unsigned char*>(buffer->lock(Ogre::HardwareBuffer::HBL_READ_ONLY));
    // A submesh may use just a slice of its buffer: with vertexStart 100 and vertexCount 50,
    // vertices 100 to 149 are read.
    for (size_t i = data->vertexStart; i < data->vertexStart + data->vertexCount; ++i) {
        const float* xyz = nullptr;
        element->baseVertexPointerToElement(const_cast<unsigned char*>(base + i * buffer->getVertexSize()), &xyz);
        into.emplace_back(xyz[0], xyz[1], xyz[2]);
    }
    buffer->unlock();
}

} // namespace

MeshSurfaceEmitter::MeshSurfaceEmitter(Ogre::ParticleSystem* system, const std::string& typeName)
    : Ogre::ParticleEmitter(system)
{
    mType = typeName;
    // True only for the first emitter of this class; the dictionary is shared by class name, so
    // its parameters are added once.
    if (createParamDictionary("MeshSurfaceEmitter")) {
        addBaseParameters();
        getParamDictionary()->addParameter(
            Ogre::ParameterDef("mesh_name", "The mesh whose vertices the particles start on.", Ogre::PT_STRING),
            &meshNameCommand);
    }
}

void MeshSurfaceEmitter::setMeshName(const std::string& name)
{
    meshName = name;
    points.clear();
    if (name.empty())
        return;
    try {
        Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().load(name, Ogre::RGN_AUTODETECT);
        appendPositions(mesh->sharedVertexData, points);
        // Submeshes on shared vertices are skipped, since those were read just above; adding them
        // again would make their points more likely to be drawn.
        for (unsigned short i = 0; i < mesh->getNumSubMeshes(); ++i)
            if (!mesh->getSubMesh(i)->useSharedVertices)
                appendPositions(mesh->getSubMesh(i)->vertexData, points);
    } catch (const Ogre::Exception&) {
        writeLog("MeshSurfaceEmitter: mesh '" + name + "' not found, emitting from the origin", "log.txt");
        // The load or a buffer lock can throw midway, so points gathered so far are dropped.
        points.clear();
    }
}

unsigned short MeshSurfaceEmitter::_getEmissionCount(Ogre::Real timeElapsed)
{
    return genConstantEmissionCount(timeElapsed);
}

void MeshSurfaceEmitter::_initParticle(Ogre::Particle* particle)
{
    Ogre::ParticleEmitter::_initParticle(particle);
    particle->mPosition = mPosition;
    // UnitRandom can return exactly 1: with 8 points that gives index 8, which the remainder wraps
    // to 0 instead of reading past the end.
    if (!points.empty())
        particle->mPosition += points[static_cast<size_t>(Ogre::Math::UnitRandom() * points.size()) % points.size()];
    genEmissionDirection(particle->mPosition, particle->mDirection);
    // Scales the direction just generated by a speed, so it must follow genEmissionDirection.
    genEmissionVelocity(particle->mDirection);
    particle->mTimeToLive = particle->mTotalTimeToLive = genEmissionTTL();
    genEmissionColour(particle->mColour);
}

Ogre::ParticleEmitter* MeshSurfaceEmitterFactory::createEmitter(Ogre::ParticleSystem* system)
{
    auto* emitter = new MeshSurfaceEmitter(system, typeName);
    // The base factory destroys the emitters in this list, so the returned pointer is not the
    // caller's to delete.
    mEmitters.push_back(emitter);
    return emitter;
}

void MeshSurfaceEmitterFactory::registerDefault()
{
    // One factory for the whole process; a new engine root (tests make several) gets it again.
    static MeshSurfaceEmitterFactory factory;
    Ogre::ParticleSystemManager* manager = Ogre::ParticleSystemManager::getSingletonPtr();
    if (!manager)
        return;
    // Compares addresses, not names, so repeated calls with the same manager leave the one
    // registration alone.
    auto factories = manager->getEmitterFactoryIterator();
    while (factories.hasMoreElements())
        if (factories.getNext() == &factory)
            return;
    manager->addEmitterFactory(&factory);
}
