/*
 * Maps a faction id to a colour key by comparing it with the local player's faction, then looks
 * that key up among the global HUD colours.
 */
#include "starsystem/HudRelation.h"

#include "core/Globals.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/LocalFaction.h"

namespace {
const int32_t STATUS_ALLIANCE = 2;
const int32_t STATUS_CEASEFIRE = 3;
}

std::string hudRelationKey(const GameData* data, int32_t factionId, bool spaceWithoutFaction)
{
    const Faction* faction = data && factionId >= 0 ? data->getFaction(factionId) : nullptr;
    // This test comes first, so even the local player's id gets the fallback key when the game
    // data does not hold that faction.
    if (!faction)
        return spaceWithoutFaction ? "space" : "war";
    const int32_t localId = LocalFaction::getId();
    // The own faction is "own" whatever the diplomacy table says of it.
    if (factionId == localId)
        return "own";
    const Faction* local = localId >= 0 ? data->getFaction(localId) : nullptr;
    // The status is read from the local faction towards the other, not back. Without a local
    // faction it is -1, which ends as "war", like every status other than the two named above.
    const int32_t status = local ? local->getDiplomacyStatusTo(factionId) : -1;
    if (status == STATUS_ALLIANCE)
        return "alliance";
    if (status == STATUS_CEASEFIRE)
        return "neutral";
    return "war";
}

Ogre::ColourValue hudRelationColour(const std::string& key)
{
    return Globals::getSingleton()->getColourValue("hudColors", key);
}
