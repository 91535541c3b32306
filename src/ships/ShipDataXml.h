#pragma once
// The child-value readers every ship data loader shares: the text, number or wide text of a record
// element's first child of a name (empty or 0 when missing). Stateless inline helpers.
#include <string>

#include <tinyxml.h>

#include "core/XmlExchange.h"
#include "gamedata/ComponentDefinition.h"
#include "gamedata/ElementWideText.h"

inline std::string childText(const TiXmlElement& element, const char* name)
{
    return getElementText(element.FirstChildElement(name));
}

inline float childFloat(const TiXmlElement& element, const char* name)
{
    return xmlElementFloat(element.FirstChildElement(name));
}

inline int childInt(const TiXmlElement& element, const char* name)
{
    return getXmlElementInt(element.FirstChildElement(name));
}

inline std::wstring childWideText(const TiXmlElement& element, const char* name)
{
    return getElementWideText(element.FirstChildElement(name));
}
