#pragma once
// The small reads and writes the payload codecs share: a framed message carrying one id, three-float vectors
// and their finiteness. Stateless; the battle and unit payload codecs read and write through it.
#include <cstdint>

#include <OgreQuaternion.h>
#include <OgreVector.h>

class BitStream;

class PayloadReading {
public:
    static void writeVector3(BitStream& stream, const Ogre::Vector3& value);
    // Leaves value as it was when the stream runs short.
    static bool readVector3(BitStream& stream, Ogre::Vector3& value);
    static bool isFinite(const Ogre::Vector3& value);
    static bool isFinite(const Ogre::Quaternion& value);

    // The message's frame and one int32 (a unit's or a battle's id).
    static void writeFramedId(BitStream& stream, uint8_t messageId, int32_t id);
    // Consumes nothing and leaves id as it was when the frame or the id does not read.
    static bool readFramedId(BitStream& stream, uint8_t messageId, int32_t& id);
};
