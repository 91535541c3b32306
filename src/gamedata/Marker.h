#pragma once
// A named point in a star system that missions and fleet spawn points refer to by its alias, with its XML
// form. Owned by the galaxy, which keys its markers by alias; markers are not part of the network form.
#include <cstdint>
#include <string>

class TiXmlElement;

struct Marker {
    // Children "alias" (UTF-8) and "starsystemID" (0 when missing), then the element's float attributes "x",
    // "y" and "z" (0 when missing).
    void exchange(TiXmlElement* element, bool write);

    std::wstring alias;
    int32_t starsystemID = -1;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
