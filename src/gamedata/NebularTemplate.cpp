/*
 * Fills a template from the children of one XML node; a null node or missing child gives empty
 * texts and type 0.
 */
#include "gamedata/NebularTemplate.h"

#include <tinyxml.h>

#include "core/Utilities.h"
#include "core/XmlExchange.h"

namespace {
std::string childText(const TiXmlElement* element, const char* name)
{
    const TiXmlElement* child = element ? element->FirstChildElement(name) : nullptr;
    // GetText returns null for an element without text, and a std::string must not be built from
    // null.
    const char* text = child ? child->GetText() : nullptr;
    return text ? std::string(text) : std::string();
}
} // namespace

NebularTemplate::NebularTemplate(const TiXmlElement* element)
{
    id = childText(element, "id");
    materialName = childText(element, "materialname");
    type = childText(element, "type") == "neutral" ? 1 : 0;
    colour = Ogre::ColourValue::White;
    // The reader only reads; it needs a mutable node.
    xmlExchangeColour(const_cast<TiXmlElement*>(element), "color", colour, false);
    // Checked first, so that a missing child keeps the default 1.0 instead of converting an empty
    // text.
    if (element && element->FirstChildElement("billboardScaling"))
        billboardScaling = stringToFloat(childText(element, "billboardScaling"));
}
