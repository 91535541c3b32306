/*
 * Packs players' orders and the server's answers into framed messages and unpacks them. Where the
 * two directions differ, the message to a client is the message to the server with something
 * appended, so both share one id and the receiving side must call the reader for its own role.
 * Forms that belong to other classes, a planet or a ship layout, are streamed by callbacks at a
 * fixed place between or after the plain fields. Messages of one value, or a value and a flag, go
 * through the shared helpers of GameFlowPayloads.
 */
#include "network/CommandPayloads.h"

#include "network/GameFlowPayloads.h"
#include "network/GameMessageIds.h"
#include "network/NetworkCommand.h"
#include "network/ProtocolFrame.h"
#include "transport/BitStream.h"

void CommandPayloads::writeCommandToServer(BitStream& stream, const NetworkCommand& command) {
    ProtocolFrame::begin(stream, ID_NETWORK_COMMAND_MSG);
    command.writeTo(stream);
}

bool CommandPayloads::readCommandOnServer(BitStream& stream, NetworkCommand& command) {
    const size_t start = stream.getReadOffset();
    if (!ProtocolFrame::open(stream, ID_NETWORK_COMMAND_MSG) || !command.readFrom(stream, true)) {
        return ProtocolFrame::fail(stream, start);
    }
    return true;
}

void CommandPayloads::writeCommandToClient(BitStream& stream, const NetworkCommand& command,
                                           const FormWriter& writePlanet) {
    // The frame and the command are the same as in the other direction; the planet's form simply
    // follows them, with no marker to say whether it is there.
    writeCommandToServer(stream, command);
    if (writePlanet) {
        writePlanet(stream);
    }
}

// The planet form comes last, which is why its reader may be left out: no later field depends on
// where it ends. While readPlanet runs, command still holds its old value, so the callback cannot
// take the planet id from there.
bool CommandPayloads::readCommandOnClient(BitStream& stream, NetworkCommand& command, const FormReader& readPlanet) {
    const size_t start = stream.getReadOffset();
    NetworkCommand read(-1, -1, 3);
    if (!ProtocolFrame::open(stream, ID_NETWORK_COMMAND_MSG) || !read.readFrom(stream, false) ||
        (readPlanet && !readPlanet(stream))) {
        return ProtocolFrame::fail(stream, start);
    }
    command = read;
    return true;
}

void CommandPayloads::writeSelfDestruct(BitStream& stream, int32_t unitId) {
    GameFlowPayloads::writeValue(stream, ID_SELF_DESTRUCT_MSG, unitId);
}

bool CommandPayloads::readSelfDestruct(BitStream& stream, int32_t& unitId) {
    return GameFlowPayloads::readValue(stream, ID_SELF_DESTRUCT_MSG, unitId);
}

void CommandPayloads::writeTechnologyToServer(BitStream& stream, const Technology& technology) {
    ProtocolFrame::begin(stream, ID_TECHNOLOGY_MSG);
    stream.writeInt32(technology.firstId);
    stream.writeInt32(technology.channel);
    stream.writeInt32(technology.technology);
}

bool CommandPayloads::readTechnologyOnServer(BitStream& stream, Technology& technology) {
    return readTechnology(stream, technology, false);
}

void CommandPayloads::writeTechnologyToClient(BitStream& stream, const Technology& technology) {
    // Reusing the other writer keeps the first three fields in step with readTechnology, which
    // reads them for both directions.
    writeTechnologyToServer(stream, technology);
    stream.writeInt32(technology.value);
}

bool CommandPayloads::readTechnologyOnClient(BitStream& stream, Technology& technology) {
    return readTechnology(stream, technology, true);
}

// Serves both directions; withValue must be true exactly when the sender used
// writeTechnologyToClient. Without it the value is not read and technology.value ends as the
// default 0, even if the caller's struct held 7 before, because the whole struct is replaced.
bool CommandPayloads::readTechnology(BitStream& stream, Technology& technology, bool withValue) {
    const size_t start = stream.getReadOffset();
    Technology read;
    if (!ProtocolFrame::open(stream, ID_TECHNOLOGY_MSG) || !stream.readInt32(read.firstId) ||
        !stream.readInt32(read.channel) || !stream.readInt32(read.technology) ||
        (withValue && !stream.readInt32(read.value))) {
        return ProtocolFrame::fail(stream, start);
    }
    technology = read;
    return true;
}

// writeLayout must hold a function: calling an empty std::function throws, and by then the id,
// faction and category would already be in the stream.
void CommandPayloads::writeAddShipLayout(BitStream& stream, const ShipLayoutHeader& header,
                                         const FormWriter& writeLayout) {
    ProtocolFrame::begin(stream, ID_ADD_SHIPLAYOUT_MSG);
    stream.writeInt32(header.factionId);
    stream.writeCompressedString(header.category);
    writeLayout(stream);
    // Follows the layout, so a reader can reach it only by consuming exactly the bits that
    // writeLayout produced.
    stream.writeCompressedString(header.replacedLayoutId);
}

bool CommandPayloads::readAddShipLayout(BitStream& stream, ShipLayoutHeader& header, const FormReader& readLayout) {
    const size_t start = stream.getReadOffset();
    ShipLayoutHeader read;
    // A missing readLayout is refused before anything is read, since the replaced id behind the
    // layout could not be found without it. The order of the operands is the order of the fields
    // in the stream.
    if (!readLayout || !ProtocolFrame::open(stream, ID_ADD_SHIPLAYOUT_MSG) || !stream.readInt32(read.factionId) ||
        !stream.readCompressedString(read.category) || !readLayout(stream) ||
        !stream.readCompressedString(read.replacedLayoutId)) {
        return ProtocolFrame::fail(stream, start);
    }
    header = read;
    return true;
}

void CommandPayloads::writeRemoveShipLayout(BitStream& stream, int32_t layoutId, int32_t factionId) {
    ProtocolFrame::begin(stream, ID_REMOVE_SHIPLAYOUT_MSG);
    stream.writeInt32(layoutId);
    stream.writeInt32(factionId);
}

bool CommandPayloads::readRemoveShipLayout(BitStream& stream, int32_t& layoutId, int32_t& factionId) {
    const size_t start = stream.getReadOffset();
    // Locals keep both outputs untouched when, for example, the layout id arrives but the faction
    // id is cut off.
    int32_t layout = 0;
    int32_t faction = 0;
    if (!ProtocolFrame::open(stream, ID_REMOVE_SHIPLAYOUT_MSG) || !stream.readInt32(layout) ||
        !stream.readInt32(faction)) {
        return ProtocolFrame::fail(stream, start);
    }
    layoutId = layout;
    factionId = faction;
    return true;
}

void CommandPayloads::writePlanetSlider(BitStream& stream, const PlanetSlider& slider) {
    ProtocolFrame::begin(stream, ID_PLANET_SLIDER_MSG);
    stream.writeInt32(slider.firstId);
    stream.writeInt32(slider.channel);
    // The one float among integers; readPlanetSlider has to read it as the third field, or the
    // planet id after it would be misread.
    stream.writeFloat(slider.value);
    stream.writeInt32(slider.planetId);
}

bool CommandPayloads::readPlanetSlider(BitStream& stream, PlanetSlider& slider) {
    const size_t start = stream.getReadOffset();
    PlanetSlider read;
    if (!ProtocolFrame::open(stream, ID_PLANET_SLIDER_MSG) || !stream.readInt32(read.firstId) ||
        !stream.readInt32(read.channel) || !stream.readFloat(read.value) || !stream.readInt32(read.planetId)) {
        return ProtocolFrame::fail(stream, start);
    }
    slider = read;
    return true;
}

void CommandPayloads::writeFactionFlag(BitStream& stream, int32_t factionId, bool immune) {
    GameFlowPayloads::writeValueAndFlag(stream, ID_FACTION_FLAG_MSG, factionId, immune);
}

bool CommandPayloads::readFactionFlag(BitStream& stream, int32_t& factionId, bool& immune) {
    return GameFlowPayloads::readValueAndFlag(stream, ID_FACTION_FLAG_MSG, factionId, immune);
}
