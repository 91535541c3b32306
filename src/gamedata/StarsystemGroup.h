#pragma once
// A named set of star systems of one galaxy with its centre point (the regions of a generated galaxy, the
// editor's groups), with its XML and network forms. Owned by the galaxy; it holds the systems' ids only.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <OgreVector.h>

class BitStream;
class Starsystem;
class TiXmlElement;

class StarsystemGroup {
public:
    // More members than this in a stream are refused.
    static constexpr int32_t MAX_STREAM_MEMBERS = 4096;
    // The least one group takes in a stream: the name's length byte, the centre and the member count.
    static constexpr size_t MIN_STREAM_BITS = 8 + 3 * 32 + 32;

    explicit StarsystemGroup(const std::wstring& name = std::wstring()) : name(name) {}

    // Appends the system's id, even when it is held already.
    void addStarsystem(const Starsystem* system);
    bool containsStarsystem(const Starsystem* system) const;
    bool containsStarsystem(int32_t starsystemID) const;
    // Removes the first occurrence of the id; nothing when absent.
    void removeStarsystem(const Starsystem* system);
    // The average position of the members found in the table (an id held twice counts twice); ids the table
    // lacks are skipped, and with none found the centre stays.
    void updateCenter(const std::map<int32_t, Starsystem*>& starsystems);

    // Children "name", one "starsystem" per member (decimal text; a text without digits reads 0), "center"
    // with the attributes "x", "y", "z". A read appends the members.
    void exchange(TiXmlElement* element, bool write);
    // The name (string compressor), the centre, the member count and each id.
    void writeToBitStream(BitStream& stream) const;
    // False (logged) at the first field the stream lacks or a refused count; what was read stays.
    bool readFromBitStream(BitStream& stream);

    std::wstring name;
    std::vector<int32_t> starsystems;
    Ogre::Vector3 center = Ogre::Vector3::ZERO;
};
