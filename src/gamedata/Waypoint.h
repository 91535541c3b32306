#pragma once
// One waypoint of a mission waypoint list: a circle in one star system that units are steered through, with
// its XML and network forms. Owned by its waypoint list.
#include <cstddef>
#include <cstdint>

#include <OgreVector.h>

class BitStream;
class TiXmlElement;

struct Waypoint {
    // The bits of one waypoint in a stream: the active bit, then five 32-bit fields.
    static constexpr size_t STREAM_BITS = 1 + 5 * 32;

    // Children "active", "starsystemID" and "radius", then the element's attributes "x", "y" and "z"; a read
    // takes false, 0 or 0.0 for whatever is missing (so a waypoint without "radius" has radius 0).
    void exchange(TiXmlElement* element, bool write);
    // active (one bit), starsystemID, radius, x, y, z.
    void write(BitStream& stream) const;
    // False at the first field the stream lacks; the fields read before it keep their values.
    bool read(BitStream& stream);

    bool active = false;
    int32_t starsystemID = -1;
    float radius = 100.0f;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
};
