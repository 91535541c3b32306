/*
 * Sets one flag and carries it as an XML value or as a single bit.
 */
#include "gamedata/Killable.h"

#include "core/XmlExchange.h"
#include "transport/BitStream.h"

Killable::~Killable() = default;

void Killable::setDead(bool value)
{
    dead = value;
}

void Killable::serializeDead(TiXmlElement* element, bool write)
{
    xmlExchangeBool(element, "dead", dead, write, false);
}

void Killable::writeDead(BitStream& stream) const
{
    stream.writeBit(dead);
}

void Killable::readDead(BitStream& stream)
{
    // The bit goes into a local first, so whatever a failed read leaves there never reaches the
    // flag.
    bool value = dead;
    if (stream.readBit(value))
        dead = value;
}
