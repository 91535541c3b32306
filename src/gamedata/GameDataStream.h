#pragma once
// The network form of a match as one faction may see it, the content of the initial game data (138). A
// stand-in until the game-data network form lands: the round, then a has-galaxy bit and the galaxy's own
// stream form. Stateless.
#include <cstdint>

class BitStream;
class GameData;

void writeGameDataStream(const GameData& match, int32_t factionId, BitStream& stream);
