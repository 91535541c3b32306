/*
 * Answers Ogre's request for a scheme a material lacks with the first technique of one glow
 * material.
 */
#include "scene/GlowSchemeListener.h"

#include <OgreTechnique.h>

const char* const GlowSchemeListener::SCHEME = "Glow";

GlowSchemeListener::GlowSchemeListener(const Ogre::MaterialPtr& glowMaterial, const std::string& scheme)
    : glowMaterial(glowMaterial), scheme(scheme)
{
}

GlowSchemeListener::~GlowSchemeListener() { glowMaterial.reset(); }

Ogre::Technique* GlowSchemeListener::handleSchemeNotFound(unsigned short, const Ogre::String& schemeName,
                                                          Ogre::Material*, unsigned short, const Ogre::Renderable*)
{
    // Null leaves the request to the other listeners; the count is checked because getTechnique(0)
    // needs a technique to exist.
    if (schemeName != scheme || !glowMaterial || glowMaterial->getNumTechniques() == 0)
        return nullptr;
    return glowMaterial->getTechnique(0);
}
