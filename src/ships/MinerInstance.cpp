/*
 * Takes a set amount of each mined resource from nearby asteroids at round end and books it to the
 * owner's faction. The constructors work out the rates, and onRoundEnd then runs mine() once per
 * type. The match, faction and star system are reached through the one MiningServices pointer kept
 * here, and mining ends quietly when a link in that chain is null.
 */
#include "ships/MinerInstance.h"

#include <algorithm>
#include <cmath>

#include "core/Globals.h"
#include "gamedata/Asteroid.h"
#include "gamedata/AsteroidField.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/Starsystem.h"
#include "ships/MinerComponent.h"
#include "ships/MiningServices.h"

namespace {
// Returns a reference, so install() writes the very pointer that get() reads; it starts out null.
MiningServices*& servicesSlot()
{
    static MiningServices* installed = nullptr;
    return installed;
}

// Boronium and choxid: the rare resources a miner gathers.
constexpr ResourceType MINED_TYPES[] = {1, 2};
} // namespace

void MiningServices::install(MiningServices* services) { servicesSlot() = services; }
MiningServices* MiningServices::get() { return servicesSlot(); }

MinerInstance::MinerInstance(const Ogre::Vector3& position, int32_t& counter, const ComponentPlacement* placement,
                             SpaceUnit* owner)
    : ShipComponentInstance(position, counter, placement, owner)
{
    fillRates();
}

MinerInstance::MinerInstance(const MinerInstance& source, SpaceUnit* owner) : ShipComponentInstance(source, owner)
{
    // The rates are worked out anew from the component, not copied from the source.
    fillRates();
}

ShipComponentInstance* MinerInstance::clone(SpaceUnit* newOwner) const { return new MinerInstance(*this, newOwner); }

void MinerInstance::fillRates()
{
    // Without a miner component the value is 0, so both rates become 0 and mine() takes nothing. A
    // value of 10 with a factor of 0.5 gives 5 per round for each type.
    const auto* miner = dynamic_cast<const MinerComponent*>(getComponent());
    const float value = miner ? miner->value : 0.0f;
    const float rate = value * getGameParameterFloat("economy", "resourceFactors", "rareResourcesFactor");
    for (ResourceType type : MINED_TYPES)
        rates[type] = rate;
}

void MinerInstance::onRoundEnd()
{
    if (!owner || owner->locationType != 0)
        return;
    for (const auto& entry : rates)
        mine(entry.first, entry.second);
}

void MinerInstance::mine(ResourceType type, float rate)
{
    MiningServices* services = MiningServices::get();
    GameData* gameData = services ? services->getServerGameData() : nullptr;
    Faction* faction = gameData ? gameData->getFaction(owner->factionID) : nullptr;
    GalaxyData* galaxy = gameData ? gameData->getGalaxy() : nullptr;
    Starsystem* system = galaxy ? galaxy->getStarsystem(owner->locationID) : nullptr;
    if (!faction || !faction->resources || !system)
        return;
    const float range = getGameParameterFloat("economy", "resourceFactors", "miningRange");
    const AsteroidField* field = nullptr;
    // The first field whose centre is nearer than the range wins, even if a later one is closer.
    for (const AsteroidField* candidate : system->asteroidFields)
        if (candidate && candidate->center.squaredDistance(owner->position) < range * range) {
            field = candidate;
            break;
        }
    if (!field || !(rate > 0.0f))
        return;
    // A rate of 5 on asteroids holding 3, 0 and 4 takes 3, 0 and 2, then stops. What the field
    // cannot supply is not carried over to the next round.
    float remaining = rate;
    for (Asteroid* asteroid : field->getAsteroids()) {
        const float take = std::min(asteroid->getResource(type), remaining);
        asteroid->resources.add(type, -take);
        faction->resources->resources.add(type, take);
        services->recordFarmed(faction->id, type, static_cast<int32_t>(std::lround(take)));
        services->sendAsteroidUpdate(*asteroid);
        remaining -= take;
        if (!(remaining > 0.0f))
            break;
    }
}
