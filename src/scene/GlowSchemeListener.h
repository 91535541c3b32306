#pragma once
// Lets the star-system scene's glow passes draw every material in one scheme ("Glow" by default, the glow
// source pass's "GlowSource" too): asked for that scheme, it answers the first technique of its one black
// material; any other scheme is left to the other material-manager listeners (the shader generator's
// resolver answers only its own). Made and registered by the scene; holds the material until it goes.
#include <string>

#include <OgreMaterial.h>
#include <OgreMaterialManager.h>

class GlowSchemeListener : public Ogre::MaterialManager::Listener {
public:
    static const char* const SCHEME;

    explicit GlowSchemeListener(const Ogre::MaterialPtr& glowMaterial, const std::string& scheme = SCHEME);
    ~GlowSchemeListener() override;
    GlowSchemeListener(const GlowSchemeListener&) = delete;
    GlowSchemeListener& operator=(const GlowSchemeListener&) = delete;

    Ogre::Technique* handleSchemeNotFound(unsigned short schemeIndex, const Ogre::String& schemeName,
                                          Ogre::Material* originalMaterial, unsigned short lodIndex,
                                          const Ogre::Renderable* renderable) override;

    const Ogre::MaterialPtr& getGlowMaterial() const { return glowMaterial; }
    const std::string& getScheme() const { return scheme; }

private:
    Ogre::MaterialPtr glowMaterial;
    std::string scheme;
};
