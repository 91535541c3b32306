#pragma once
// Messages that carry a player's orders and their answers: construction commands (131), self-destruction
// (144), technology events (152), ship layouts (153, 154), planet sliders (182) and a faction's immunity
// flag (187). Stateless; each writer puts the id byte first, each reader expects it and fills its outputs
// only when the whole message could be read.
#include <cstdint>
#include <functional>
#include <string>

class BitStream;
class NetworkCommand;

class CommandPayloads {
public:
    // Stream forms owned elsewhere (the planet after a command, a ship layout) are passed in as these.
    using FormWriter = std::function<void(BitStream&)>;
    using FormReader = std::function<bool(BitStream&)>;

    // 152: the fields of a technology event; value travels from server to client only.
    struct Technology {
        int32_t firstId = -1;  // the sender's client id (to the server), the faction (to a client)
        int32_t channel = -1;
        int32_t technology = -1;
        int32_t value = 0;
    };

    // 182: a tax or budget slider of a planet.
    struct PlanetSlider {
        int32_t firstId = -1;  // the sender's client id (to the server), the faction (to a client)
        int32_t channel = -1;
        float value = 0.0f;
        int32_t planetId = -1;
    };

    // 153 around the layout's own stream form.
    struct ShipLayoutHeader {
        int32_t factionId = -1;
        std::string category;
        std::string replacedLayoutId;  // empty for none
    };

    // 131 from a client: the command's stream form; the reader gives second id 5.
    static void writeCommandToServer(BitStream& stream, const NetworkCommand& command);
    static bool readCommandOnServer(BitStream& stream, NetworkCommand& command);
    // 131 from the server: the command, then the stream form of its planet mPlanetId, which writePlanet
    // appends and readPlanet reads (a null reader leaves the planet's bits unread). Second id 3.
    static void writeCommandToClient(BitStream& stream, const NetworkCommand& command, const FormWriter& writePlanet);
    static bool readCommandOnClient(BitStream& stream, NetworkCommand& command, const FormReader& readPlanet);

    static void writeSelfDestruct(BitStream& stream, int32_t unitId);
    static bool readSelfDestruct(BitStream& stream, int32_t& unitId);

    // To the server: first id, channel, technology; to a client the value follows.
    static void writeTechnologyToServer(BitStream& stream, const Technology& technology);
    static bool readTechnologyOnServer(BitStream& stream, Technology& technology);
    static void writeTechnologyToClient(BitStream& stream, const Technology& technology);
    static bool readTechnologyOnClient(BitStream& stream, Technology& technology);

    // Faction id, category, the layout's form (writeLayout / readLayout, both required), replaced id.
    static void writeAddShipLayout(BitStream& stream, const ShipLayoutHeader& header, const FormWriter& writeLayout);
    static bool readAddShipLayout(BitStream& stream, ShipLayoutHeader& header, const FormReader& readLayout);

    static void writeRemoveShipLayout(BitStream& stream, int32_t layoutId, int32_t factionId);
    static bool readRemoveShipLayout(BitStream& stream, int32_t& layoutId, int32_t& factionId);

    static void writePlanetSlider(BitStream& stream, const PlanetSlider& slider);
    static bool readPlanetSlider(BitStream& stream, PlanetSlider& slider);

    static void writeFactionFlag(BitStream& stream, int32_t factionId, bool immune);
    static bool readFactionFlag(BitStream& stream, int32_t& factionId, bool& immune);

private:
    static bool readTechnology(BitStream& stream, Technology& technology, bool withValue);
};
