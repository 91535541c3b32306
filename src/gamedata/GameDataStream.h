#pragma once
// The network form of a match as one faction may see it, the content of the initial game data message:
// GameData::writeToBitStream for that faction. Kept as a free function for the protocol's payload writer.
// Stateless.
#include <cstdint>

class BitStream;
class GameData;

void writeGameDataStream(const GameData& match, int32_t factionId, BitStream& stream);
