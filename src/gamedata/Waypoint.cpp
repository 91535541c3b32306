/*
 * Converts one waypoint to and from XML and the network stream. A single method serves both XML
 * directions through its write flag, while the stream form has a separate writer and reader. The
 * stream carries no field tags, so those two must keep the same order and widths.
 */
#include "gamedata/Waypoint.h"

#include "core/XmlExchange.h"
#include "transport/BitStream.h"

void Waypoint::exchange(TiXmlElement* element, bool write)
{
    if (!element)
        return;
    xmlExchangeBool(element, "active", active, write, false);
    xmlExchangeInt(element, "starsystemID", starsystemID, write, 0);
    xmlExchangeFloat(element, "radius", radius, write, 0.0f);
    xmlExchangeVector3(element, position, write, Ogre::Vector3::ZERO, false);
}

void Waypoint::write(BitStream& stream) const
{
    stream.writeBit(active);
    stream.writeInt32(starsystemID);
    stream.writeFloat(radius);
    stream.writeFloat(position.x);
    stream.writeFloat(position.y);
    stream.writeFloat(position.z);
}

bool Waypoint::read(BitStream& stream)
{
    // The chain stops at the first read that fails, so after false the waypoint can be partly
    // filled.
    return stream.readBit(active) && stream.readInt32(starsystemID) && stream.readFloat(radius) &&
           stream.readFloat(position.x) && stream.readFloat(position.y) && stream.readFloat(position.z);
}
