/*
 * Builds an element around a number's decimal text and links it into the parent, whose tree then
 * owns it.
 */
#include "gamedata/XmlTextChild.h"

#include <tinyxml.h>

TiXmlElement* appendIntTextChild(TiXmlElement* element, const std::string& name, int32_t value)
{
    if (!element)
        return nullptr;
    auto* child = new TiXmlElement(name);
    child->LinkEndChild(new TiXmlText(std::to_string(value)));
    element->LinkEndChild(child);
    return child;
}
