#include "e2e/support/MatchBuilder.h"

#include <algorithm>
#include <vector>

#include "core/RaceTypes.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnitIDManager.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starsystem.h"
#include "network/MatchFounder.h"
#include "ships/DefaultRaceLayouts.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"

namespace {

// Every bit clear: no unit command asked for; -1: fill the hull with weapons.
constexpr uint32_t NO_COMMANDS = 0;
constexpr int32_t FILL_WITH_WEAPONS = -1;
// An open human slot, as the lobby leaves one: loopback players may still take it.
constexpr int SLOT_OPEN = 1;
constexpr int PLAYER_TYPE_HUMAN = 0;

// The warship classes of each race's rows of the default layouts, smallest first (humans: corvette to
// battleship, arthrox: light to giant head); at the starting technologies only the smallest hulls are known.
const std::vector<int32_t>& warshipClassesOf(int race)
{
    static const std::vector<int32_t> humans = {2, 3, 4, 5, 6};
    static const std::vector<int32_t> arthrox = {12, 13, 14, 15};
    static const std::vector<int32_t> none;
    return race == RACE_HUMANS ? humans : race == RACE_ARTHROX ? arthrox : none;
}

} // namespace

MatchBuilder& MatchBuilder::factions(int count)
{
    factionCount = std::clamp(count, 1, MAX_FACTIONS);
    return *this;
}

MatchBuilder& MatchBuilder::galaxySize(int value)
{
    size = std::clamp(value, 0, 4);
    return *this;
}

MatchBuilder& MatchBuilder::galaxyType(int value)
{
    type = value;
    return *this;
}

MatchBuilder& MatchBuilder::extraShipsEach(int count)
{
    extraEach = std::max(0, count);
    return *this;
}

int MatchBuilder::galaxyTypeFor(int count) { return count > MAX_FACTIONS_OFF_SPIRAL ? GALAXY_SPIRAL : GALAXY_DISC; }

int MatchBuilder::raceOf(int factionId)
{
    static const int races[] = {RACE_HUMANS, RACE_ARTHROX, RACE_XOR};
    return races[((factionId % 3) + 3) % 3];
}

std::unique_ptr<GameData> MatchBuilder::build()
{
    failure.clear();
    extraShips = 0;
    SpaceUnitIDManager::reset();
    GalaxyData::nextStarlaneId = 0;
    std::unique_ptr<GameData> match = makeMatch();
    if (!match)
        return nullptr;
    if (!foundFactions(*match))
        return nullptr;
    for (const auto& entry : match->getFactions())
        if (entry.second)
            addExtraShips(*match, *entry.second);
    // A match short of its extra ships would measure less than it claims.
    if (!failure.empty())
        return nullptr;
    return match;
}

std::unique_ptr<GameData> MatchBuilder::makeMatch()
{
    auto* parameters = new GameCreationParameters();
    // Multiplayer: its open human slots take the players that join over a front end.
    parameters->multiplayer = true;
    parameters->galaxyCreationParameters.size = size;
    parameters->galaxyCreationParameters.type = type >= 0 ? type : galaxyTypeFor(factionCount);
    parameters->clearFactionDefinitions();
    for (int id = 0; id < factionCount; ++id) {
        // Every faction its own team: all at war, as a free-for-all lobby leaves them.
        auto definition = parameters->addFactionDefinition(id, id, L"Faction " + std::to_wstring(id), raceOf(id),
                                                           id, id, -1, Ogre::Vector3::ZERO, Ogre::Vector3::ZERO);
        definition->setRace(raceOf(id));
        definition->slotStatus = SLOT_OPEN;
        definition->playerType = PLAYER_TYPE_HUMAN;
    }
    // The match owns the parameters.
    auto match = std::make_unique<GameData>(parameters, "Server");
    if (!match->isInitialised() || static_cast<int>(match->getFactions().size()) != factionCount) {
        failure = "a galaxy of type " + std::to_string(parameters->galaxyCreationParameters.type) + ", size " +
                  std::to_string(size) + " has no home systems for " + std::to_string(factionCount) + " factions";
        return nullptr;
    }
    return match;
}

bool MatchBuilder::foundFactions(GameData& match)
{
    // The server's own start of a new match, in its order.
    MatchFounder founder(match);
    founder.grantStartingTechnologies();
    founder.foundColonies();
    founder.loadInitialSpaceships();
    for (const auto& entry : match.getFactions())
        if (!entry.second || !match.getSpaceUnit(entry.second->homePlanetID)) {
            failure = "faction " + std::to_string(entry.first) + " has no home planet";
            return false;
        }
    return true;
}

std::unique_ptr<SpaceshipLayout> MatchBuilder::extraShipLayout(const GameData& match, const Faction& faction) const
{
    for (int32_t hullType : warshipClassesOf(faction.race))
        if (SpaceshipLayout* layout = defaultRaceLayouts(NO_COMMANDS, &faction, hullType, FILL_WITH_WEAPONS))
            return std::unique_ptr<SpaceshipLayout>(layout);
    for (const auto& entry : match.getSpaceUnits()) {
        const auto* ship = dynamic_cast<const Spaceship*>(entry.second);
        if (ship && ship->factionID == faction.id && ship->getLayout() && ship->getLayout()->hull)
            return std::make_unique<SpaceshipLayout>(*ship->getLayout());
    }
    return nullptr;
}

void MatchBuilder::addExtraShips(GameData& match, Faction& faction)
{
    if (extraEach == 0)
        return;
    std::unique_ptr<SpaceshipLayout> layout = extraShipLayout(match, faction);
    Starsystem* home = match.getGalaxy() ? match.getGalaxy()->getStarsystem(faction.homeSystemID) : nullptr;
    const SpaceUnit* planet = match.getSpaceUnit(faction.homePlanetID);
    if (!layout || !home || !planet) {
        failure = "faction " + std::to_string(faction.id) + " has no layout or home for its extra ships";
        return;
    }
    for (int i = 0; i < extraEach; ++i) {
        const SpaceUnit prototype(SpaceUnitIDManager::nextID(), SPACEUNIT_SPACESHIP, faction.id, home->id,
                                  LOCATION_STARSYSTEM, Ogre::Vector3::ZERO);
        // Borrow false: each ship its own copy, as the fleet manager builds them.
        auto* ship = new Spaceship(prototype, &match, layout.get(), false);
        ship->locationType = LOCATION_STARSYSTEM;
        ship->setPosition(home->findFreePosition(planet->position));
        if (match.addSpaceUnit(ship, true))
            ++extraShips;
        else
            delete ship;
    }
}
