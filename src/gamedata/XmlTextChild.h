#pragma once
// XML helper of the records that list numbers as repeated children (star-system groups, factions, layouts):
// appends a child whose text is a decimal number. A free function with no owner; the caller owns the nodes.
#include <cstdint>
#include <string>

class TiXmlElement;

// Appends <name>value</name> ("%d") to the element and returns the child; null for a null element.
TiXmlElement* appendIntTextChild(TiXmlElement* element, const std::string& name, int32_t value);
