#pragma once
// Messages that hand a faction its copy of the match and keep its units current: the game-data begin notice
// (137), the compressed game data (138), one space unit (139), a unit's removal (140), the faction's
// technologies and research (170) and its known star systems (171). Stateless; each writer puts the id byte
// first, each reader expects it and fills its outputs only when the whole message could be read.
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

class BitStream;
class Faction;
class GameData;
class SpaceUnit;

class GameStatePayloads {
public:
    // More explored systems than a galaxy holds come only from a broken or hostile stream.
    static const int32_t MAX_KNOWN_STARSYSTEMS = 4096;

    static void writeGameDataBegin(BitStream& stream);
    static bool readGameDataBegin(BitStream& stream);

    // One stream blob of the match's network form for the faction. False (nothing written) when the form is
    // too large to compress.
    static bool writeGameData(BitStream& stream, const GameData& match, int32_t factionId);
    // The decompressed network form, positioned at its start; null on a bad or cut blob.
    static std::unique_ptr<BitStream> readGameData(BitStream& stream);

    // The unit's kind, then its own stream form.
    static void writeSpaceUnit(BitStream& stream, const SpaceUnit& unit);
    // The kind only; the stream is left at the unit's own form for the unit factory.
    static bool readSpaceUnitKind(BitStream& stream, int32_t& unitKind);

    static void writeRemoveSpaceUnit(BitStream& stream, int32_t unitId, bool destroyed);
    static bool readRemoveSpaceUnit(BitStream& stream, int32_t& unitId, bool& destroyed);

    // The faction id, then the faction's technology and research form.
    static void writeFactionTech(BitStream& stream, const Faction& faction);
    // The faction id only; the stream is left at the technology form for the receiving faction.
    static bool readFactionTechHeader(BitStream& stream, int32_t& factionId);

    static void writeKnownStarsystems(BitStream& stream, const Faction& faction);
    static bool readKnownStarsystems(BitStream& stream, int32_t& factionId, std::vector<int32_t>& starsystemIds);
};
