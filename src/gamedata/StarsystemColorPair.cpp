/*
 * Turns each starsystemColor element directly under the document of an XML file into a heap record
 * and hands it to the resource registry, counting those it accepts.
 */
#include "gamedata/StarsystemColorPair.h"

#include <string>

#include <tinyxml.h>

#include "core/ResourceMananger.h"
#include "core/XmlDocumentLoader.h"

namespace {
// Attributes "r", "g", "b" (0 when missing) with an alpha of 1.
Ogre::ColourValue readOpaqueColour(const TiXmlElement* element)
{
    double r = 0.0, g = 0.0, b = 0.0;
    if (element) {
        element->QueryDoubleAttribute("r", &r);
        element->QueryDoubleAttribute("g", &g);
        element->QueryDoubleAttribute("b", &b);
    }
    return Ogre::ColourValue(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), 1.0f);
}
} // namespace

int loadStarsystemColors(const char* path)
{
    TiXmlDocument document;
    if (!XmlDocumentLoader::loadFile(document, path))
        return 0;
    int registered = 0;
    for (TiXmlElement* element = document.FirstChildElement("starsystemColor"); element;
         element = element->NextSiblingElement("starsystemColor")) {
        auto* pair = new StarsystemColorPair();
        // A missing child element gives opaque black, not the struct's white, because the result
        // is assigned either way.
        pair->firstColor = readOpaqueColour(element->FirstChildElement("firstColor"));
        pair->secondColor = readOpaqueColour(element->FirstChildElement("secondColor"));
        const char* id = element->Attribute("id");
        // Ownership passes only when the registry accepts the pair; a refused one still belongs to
        // this loop and would leak without the delete.
        if (ResourceMananger::getSingleton()->addResource("StarsystemColors", id ? id : "", pair))
            ++registered;
        else
            delete pair;
    }
    return registered;
}
