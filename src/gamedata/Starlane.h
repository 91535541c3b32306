#pragma once
// One starlane of the galaxy: its id, its two end systems, its kind and colour, and the galaxy map's drawing
// state, with its XML and network forms. Owned by the galaxy; the end systems and the map only refer to it.
#include <cstdint>

#include <OgreColourValue.h>

class BitStream;
class TiXmlElement;

class Starlane {
public:
    // Ids above this are refused when read: gates name their lane by id, so such a lane cannot be renumbered.
    static constexpr int32_t MAX_ID = 1 << 30;

    // The colour every new lane takes, kept once for the whole process.
    static const Ogre::ColourValue DEFAULT_COLOUR;

    // The default record: ids -1, type 0, white.
    Starlane() = default;
    // A new lane: type 0 and the default lane colour.
    Starlane(int32_t id, int32_t from, int32_t to);

    // Attributes "id", "from", "to", then the children "color" and "starlaneType". A read raises the next lane
    // id past this one; false (logged) when the id read is out of range: the caller leaves the lane out.
    bool exchange(TiXmlElement* element, bool write);
    // id, type, from, to, then the four colour floats; the chain index stays local.
    void write(BitStream& stream) const;
    // False at the first field the stream lacks, or for an id out of range (logged).
    bool read(BitStream& stream);

    // The end that is not the given system (the "to" end when the lane joins the system to itself).
    int32_t otherEnd(int32_t starsystemID) const { return from == starsystemID ? to : from; }

    int32_t id = -1;
    // The galaxy map's drawing state: -1 not drawn, else the chain the lane is drawn in.
    int32_t chainIndex = -1;
    int32_t type = 0;
    int32_t from = -1;
    int32_t to = -1;
    Ogre::ColourValue colour = Ogre::ColourValue::White;
};
