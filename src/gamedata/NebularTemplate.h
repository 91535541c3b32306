#pragma once
// The look of one kind of nebula: the billboard material, its colour and billboard scaling, and whether it
// is a neutral one. Read from "data\nebulartemplate.xml" by NebularTemplates; owned by the registry
// category "NebularTemplates", which nebula units look their template up in.
#include <cstdint>
#include <string>

#include <OgreColourValue.h>

class TiXmlElement;

class NebularTemplate {
public:
    NebularTemplate() = default;
    // The texts "id", "materialname", "type" ("neutral" -> 1, else 0), the colour "color" (white where it
    // does not say) and "billboardScaling" when present.
    explicit NebularTemplate(const TiXmlElement* element);
    virtual ~NebularTemplate() = default;

    float getBillboardScaling() const { return billboardScaling; }

    std::string id;
    std::string materialName;
    int32_t type = 0;
    Ogre::ColourValue colour = Ogre::ColourValue::White;
    float billboardScaling = 1.0f;
};
