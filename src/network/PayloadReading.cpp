/*
 * Gives the payload codecs reads that change their output after the last field has arrived.
 * readFramedId also rewinds the stream on failure, while readVector3 leaves that to its caller.
 */
#include "network/PayloadReading.h"

#include <cmath>

#include "network/ProtocolFrame.h"
#include "transport/BitStream.h"

void PayloadReading::writeVector3(BitStream& stream, const Ogre::Vector3& value)
{
    stream.writeFloat(value.x);
    stream.writeFloat(value.y);
    stream.writeFloat(value.z);
}

bool PayloadReading::readVector3(BitStream& stream, Ogre::Vector3& value)
{
    Ogre::Vector3 read;
    // A stream that ends after x has already consumed x, so the caller rewinds to its own start.
    if (!stream.readFloat(read.x) || !stream.readFloat(read.y) || !stream.readFloat(read.z))
        return false;
    value = read;
    return true;
}

bool PayloadReading::isFinite(const Ogre::Vector3& value)
{
    // One NaN or infinite component fails the vector; readVector3 does not make this test itself.
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
}

bool PayloadReading::isFinite(const Ogre::Quaternion& value)
{
    return std::isfinite(value.w) && std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
}

void PayloadReading::writeFramedId(BitStream& stream, uint8_t messageId, int32_t id)
{
    ProtocolFrame::begin(stream, messageId);
    stream.writeInt32(id);
}

bool PayloadReading::readFramedId(BitStream& stream, uint8_t messageId, int32_t& id)
{
    const size_t start = stream.getReadOffset();
    int32_t read = 0;
    if (!ProtocolFrame::open(stream, messageId) || !stream.readInt32(read))
        return ProtocolFrame::fail(stream, start);
    id = read;
    return true;
}
