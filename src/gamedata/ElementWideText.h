#pragma once
// Reads an XML element's text as wide text for the data loaders. A free function with no owner.
#include <string>

class TiXmlElement;

// The element's first child as text, from UTF-8; empty when the element, the child or its text is missing.
std::wstring getElementWideText(const TiXmlElement* element);
