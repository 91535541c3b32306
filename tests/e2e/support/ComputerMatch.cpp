/*
 * Hosts a match with one human slot and a number of computer slots, and drives it frame by frame.
 * start() opens the lobby, attaches a PlayerScript to the host's client and runs frames until
 * strategy_main; later waits go through the same runUntil(). The remaining methods read or
 * rearrange the server's match directly, not the client's copy, so they need a successful start()
 * first.
 */
#include "e2e/support/ComputerMatch.h"

#include <algorithm>
#include <cmath>

#include "client/Client.h"
#include "e2e/support/PlayerScript.h"
#include "gamedata/DiplomacyStatus.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnitType.h"
#include "network/GamePhase.h"
#include "network/PlayerRegistry.h"
#include "network/Server.h"
#include "network/SessionPlayer.h"
#include "ships/Spaceship.h"

namespace {
const char* const PASSWORD = "computer-match";
const int GALAXY_STAR_CLUSTER = 0;
const int GALAXY_TINY = 0;

bool isLivingShip(const SpaceUnit* unit, int32_t factionId)
{
    return unit && unit->unitType == SPACEUNIT_SPACESHIP && unit->factionID == factionId && !unit->destroyed &&
           !unit->isDead();
}
} // namespace

ComputerMatch::ComputerMatch(E2eEnvironment& environment) : hosting(std::make_unique<E2eHost>(environment)) {}

// The script goes before the host that owns its client.
ComputerMatch::~ComputerMatch() { player.reset(); }

bool ComputerMatch::start(int computers)
{
    E2eLobbySetup setup;
    setup.humanSlots = 1;
    setup.computerSlots = computers;
    setup.galaxyType = GALAXY_STAR_CLUSTER;
    setup.galaxySize = GALAXY_TINY;
    if (!hosting->host(PASSWORD, setup)) {
        failure = hosting->error();
        return false;
    }
    // The script holds on to the host's client, so it can only be made once hosting has succeeded.
    player = std::make_unique<PlayerScript>(*hosting->getClient());
    if (!runUntil([&] { return hosting->getClient()->mPhase == PHASE_STRATEGY_MAIN; })) {
        failure = "the match never reached strategy_main; phases: " + hosting->describePhases();
        return false;
    }
    return true;
}

std::vector<int32_t> ComputerMatch::computerFactions() const
{
    std::vector<int32_t> factions;
    Server* server = hosting->getServer();
    if (!server)
        return factions;
    for (const SessionPlayer* participant : server->getPlayers())
        if (participant && participant->mIsAI != 0) {
            // A negative id means the participant has no faction, and it is skipped.
            const int32_t factionId = server->getFactionOfClient(participant->mClientId);
            if (factionId >= 0)
                factions.push_back(factionId);
        }
    std::sort(factions.begin(), factions.end());
    // Removes repeats, which unique() finds only because the list is sorted: 3, 2, 3 becomes 2, 3.
    factions.erase(std::unique(factions.begin(), factions.end()), factions.end());
    return factions;
}

bool ComputerMatch::bringTogether(int32_t staying, int32_t moved, float spacing)
{
    return bringFleetsTogether(serverMatch(), staying, moved, spacing);
}

// Collects both fleets first and changes the match only afterwards, so a false return leaves it
// untouched. The anchor must already be in a star system; the other ships are moved there from
// wherever they are.
bool bringFleetsTogether(GameData& match, int32_t staying, int32_t moved, float spacing)
{
    const SpaceUnit* anchor = nullptr;
    std::vector<SpaceUnit*> stayers;
    std::vector<SpaceUnit*> movers;
    for (const auto& entry : match.getSpaceUnits()) {
        SpaceUnit* unit = entry.second;
        if (!anchor && isLivingShip(unit, staying) && unit->locationType == LOCATION_STARSYSTEM)
            anchor = unit;
        if (isLivingShip(unit, staying))
            stayers.push_back(unit);
        if (isLivingShip(unit, moved))
            movers.push_back(unit);
    }
    if (!anchor || movers.empty())
        return false;
    match.setDiplomacyStatus(staying, moved, DIPLOMACY_WAR);
    const int32_t system = anchor->locationID;
    // A copy, because the anchor is itself one of the stayers and is moved below; a reference
    // would shift the centre in the middle of the placement.
    const Ogre::Vector3 centre = anchor->position;
    // Every ship within reach of every enemy: the staying fleet on an inner ring, the other on an outer one.
    const auto place = [&](const std::vector<SpaceUnit*>& ships, float radius, int32_t owner) {
        for (size_t i = 0; i < ships.size(); ++i) {
            // Spreads the ships evenly over a full circle: four ships stand at 0, 90, 180 and 270
            // degrees. With a spacing of 30 the rings have radii 15 and 30, so ships of opposing
            // fleets are between 15 and 45 units apart.
            const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(ships.size());
            SpaceUnit* unit = ships[i];
            unit->locationType = LOCATION_STARSYSTEM;
            unit->locationID = system;
            unit->setPosition(centre + Ogre::Vector3(std::cos(angle) * radius, 0.0f, std::sin(angle) * radius));
            // Drops orders given for the old place, which would otherwise still apply at the new
            // one.
            unit->clearCommands();
        }
        if (Faction* faction = match.getFaction(owner))
            faction->exploredStarsystems.insert(system);
    };
    place(stayers, spacing * 0.5f, staying);
    place(movers, spacing, moved);
    return true;
}

// Counts spaceships wherever they are, in a star system or not; structures are left out.
int ComputerMatch::shipsOf(int32_t factionId) const
{
    int count = 0;
    for (const auto& entry : serverMatch().getSpaceUnits())
        count += isLivingShip(entry.second, factionId) ? 1 : 0;
    return count;
}

// The host goes first, so the script answers the phase this frame has just reached. Before start()
// has made the script, only the host runs.
void ComputerMatch::frame()
{
    hosting->frame();
    if (player)
        player->act(E2eHost::FRAME_SECONDS);
}

// The budget limits frames without a new phase, not the total: with 400, a phase change in frame
// 399 sets the count back to 0 and allows another 400. The condition is tested before each frame,
// so one that already holds runs none, and one fulfilled in the last allowed frame still counts.
bool ComputerMatch::runUntil(const std::function<bool()>& done, int budget)
{
    int unchanged = 0;
    size_t known = hosting->phasesSeen().size();
    while (!done()) {
        if (!hosting->getClient() || unchanged >= budget)
            return false;
        frame();
        unchanged = hosting->phasesSeen().size() == known ? unchanged + 1 : 0;
        known = hosting->phasesSeen().size();
    }
    return true;
}

// Precondition: the host has a server and that server holds a match.
GameData& ComputerMatch::serverMatch() const { return *hosting->getServer()->getGameData(); }
