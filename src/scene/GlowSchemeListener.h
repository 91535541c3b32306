#pragma once
// Lets the star-system scene's glow compositor draw every material in its "Glow" scheme: asked for that
// scheme, it answers the first technique of its one glow material; any other scheme is left to the other
// material-manager listeners (the shader generator's resolver answers only its own). Made and registered by
// the scene's glow set-up; holds the glow material until it goes.
#include <OgreMaterial.h>
#include <OgreMaterialManager.h>

class GlowSchemeListener : public Ogre::MaterialManager::Listener {
public:
    static const char* const SCHEME;

    explicit GlowSchemeListener(const Ogre::MaterialPtr& glowMaterial);
    ~GlowSchemeListener() override;
    GlowSchemeListener(const GlowSchemeListener&) = delete;
    GlowSchemeListener& operator=(const GlowSchemeListener&) = delete;

    Ogre::Technique* handleSchemeNotFound(unsigned short schemeIndex, const Ogre::String& schemeName,
                                          Ogre::Material* originalMaterial, unsigned short lodIndex,
                                          const Ogre::Renderable* renderable) override;

    const Ogre::MaterialPtr& getGlowMaterial() const { return glowMaterial; }

private:
    Ogre::MaterialPtr glowMaterial;
};
