/*
 * Reads and writes a starlane as XML and as a bit stream, refusing ids above MAX_ID in both.
 * Reading from XML also moves the galaxy's id counter, so lanes made later get ids above the ones
 * in the file; the stream form leaves that counter alone.
 */
#include "gamedata/Starlane.h"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <string>

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/XmlExchange.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/StarlaneType.h"
#include "transport/BitStream.h"

const Ogre::ColourValue Starlane::DEFAULT_COLOUR(0.168f, 0.282f, 0.058f, 1.0f);

namespace {

// True means the id is refused. The limit leaves room above it, so the id + 1 taken for the
// counter in exchange cannot overflow.
bool refuseId(int32_t id, const char* source)
{
    if (id <= Starlane::MAX_ID)
        return false;
    writeLog(std::string("Starlane: id ") + std::to_string(id) + " in " + source +
                 " is out of range, the lane is left out",
             "log.txt");
    return true;
}
} // namespace

Starlane::Starlane(int32_t id, int32_t from, int32_t to) : id(id), from(from), to(to), colour(DEFAULT_COLOUR) {}

bool Starlane::exchange(TiXmlElement* element, bool write)
{
    if (!element)
        return false;
    if (write) {
        element->SetAttribute("id", id);
        element->SetAttribute("from", from);
        element->SetAttribute("to", to);
    } else {
        id = getXmlAttributeInt(element, "id");
        from = getXmlAttributeInt(element, "from");
        to = getXmlAttributeInt(element, "to");
        // On a refusal the id and both ends already hold the values read, while colour and type
        // are untouched.
        if (refuseId(id, "a file"))
            return false;
        // With the counter at 5, reading lane 7 moves it to 8; reading lane 3 leaves it at 5.
        if (id >= GalaxyData::nextStarlaneId)
            GalaxyData::nextStarlaneId = id + 1;
    }
    xmlExchangeColour(element, "color", colour, write);
    exchangeStarlaneType(element, type, write);
    return true;
}

void Starlane::write(BitStream& stream) const
{
    // The type comes second, ahead of the two ends; read relies on exactly this order.
    stream.writeInt32(id);
    stream.writeInt32(type);
    stream.writeInt32(from);
    stream.writeInt32(to);
    stream.writeFloat(colour.r);
    stream.writeFloat(colour.g);
    stream.writeFloat(colour.b);
    stream.writeFloat(colour.a);
}

bool Starlane::read(BitStream& stream)
{
    // Reads into a temporary, so a short stream or a refused id leaves this lane unchanged.
    Starlane read;
    const bool ok = stream.readInt32(read.id) && stream.readInt32(read.type) && stream.readInt32(read.from) &&
                    stream.readInt32(read.to) && stream.readFloat(read.colour.r) &&
                    stream.readFloat(read.colour.g) && stream.readFloat(read.colour.b) &&
                    stream.readFloat(read.colour.a);
    if (!ok) {
        writeLog("Starlane: stream ended inside a lane", "log.txt");
        return false;
    }
    if (refuseId(read.id, "a stream"))
        return false;
    // The chain index is not in the stream; without this line the assignment would reset it to -1.
    read.chainIndex = chainIndex;
    *this = read;
    return true;
}
