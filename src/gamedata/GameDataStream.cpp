#include "gamedata/GameDataStream.h"

#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "transport/BitStream.h"

void writeGameDataStream(const GameData& match, int32_t, BitStream& stream)
{
    stream.writeInt32(match.round);
    const GalaxyData* galaxy = match.getGalaxy();
    stream.writeBit(galaxy != nullptr);
    if (galaxy)
        galaxy->writeToBitStream(stream);
}
