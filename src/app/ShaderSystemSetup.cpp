/*
 * Connects the engine's run-time shader generator to material lookup. When a material has no
 * technique for the generator's scheme, the engine asks the listener, which has one generated and
 * returns it. The listener lives from initialise to shutdown and holds a reference to the
 * generator.
 */
#include "app/ShaderSystemSetup.h"

#include <OgreMaterialManager.h>
#include <OgreTechnique.h>
#include <RTShaderSystem/OgreShaderGenerator.h>

#include "core/Logging.h"

namespace {

// Builds the shader-based technique of a material the first time the generator's scheme asks for it.
class ShaderSchemeResolver : public Ogre::MaterialManager::Listener {
public:
    explicit ShaderSchemeResolver(Ogre::RTShader::ShaderGenerator& generator) : generator(generator) {}

    Ogre::Technique* handleSchemeNotFound(unsigned short, const Ogre::String& schemeName,
                                          Ogre::Material* material, unsigned short,
                                          const Ogre::Renderable*) override
    {
        // Null tells the engine that this listener has no answer; requests for other schemes are
        // left alone.
        if (schemeName != Ogre::RTShader::ShaderGenerator::DEFAULT_SCHEME_NAME || !material)
            return nullptr;
        if (!generator.createShaderBasedTechnique(*material, Ogre::MaterialManager::DEFAULT_SCHEME_NAME,
                                                  schemeName))
            return nullptr;
        // Creating the technique only registers it with the generator; validating builds its
        // shaders and adds it to the material, where the loop then finds it by scheme name.
        generator.validateMaterial(schemeName, material->getName(), material->getGroup());
        for (Ogre::Technique* technique : material->getTechniques()) {
            if (technique->getSchemeName() == schemeName)
                return technique;
        }
        return nullptr;
    }

private:
    Ogre::RTShader::ShaderGenerator& generator;
};

ShaderSchemeResolver* resolver = nullptr;

} // namespace

bool ShaderSystemSetup::initialise()
{
    if (!Ogre::RTShader::ShaderGenerator::initialize()) {
        writeLog("ShaderSystemSetup: the shader generator did not start", "log.txt");
        return false;
    }
    resolver = new ShaderSchemeResolver(Ogre::RTShader::ShaderGenerator::getSingleton());
    Ogre::MaterialManager::getSingleton().addListener(resolver);
    return true;
}

void ShaderSystemSetup::shutdown()
{
    if (resolver) {
        // The listener goes before the generator is destroyed, since a material lookup in between
        // would use its reference. It is null when initialise has failed or never ran.
        Ogre::MaterialManager::getSingleton().removeListener(resolver);
        delete resolver;
        resolver = nullptr;
    }
    Ogre::RTShader::ShaderGenerator::destroy();
}
