#pragma once
// The key of the "hudColors" globals that tells how a unit's faction stands to the local player: "own",
// "alliance", "neutral", "war", or "space" for a unit of no faction the match knows. The ship info panels
// and the tactical icons colour themselves by it. Free functions, no state.
#include <cstdint>
#include <string>

#include <OgreColourValue.h>

class GameData;

// spaceWithoutFaction: a faction the game data does not hold gives "space" (else "war").
std::string hudRelationKey(const GameData* data, int32_t factionId, bool spaceWithoutFaction);
// The colour of that key (white when the key is missing).
Ogre::ColourValue hudRelationColour(const std::string& key);
