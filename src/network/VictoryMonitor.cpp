/*
 * Decides a running match: start takes the server's match and remembers its playable factions,
 * enable switches conditions on, and tick runs the enabled checks until as many factions are
 * decided as were playable at the start. The checks share mDecided, which declareWon and
 * declareLost fill while passing the verdict to the server, so a faction decided by one check is
 * skipped when the next one looks for candidates. enable has to follow start, because start clears
 * the condition flags.
 */
#include "network/VictoryMonitor.h"

#include <ctime>

#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/Starsystem.h"
#include "network/ServerBase.h"
#include "network/ServerClock.h"

namespace {
bool isPlayableRace(int race) { return race < VictoryMonitor::FIRST_UNPLAYABLE_RACE; }
} // namespace

// The clock member is declared before mStartTime and so is set first; now() in this list depends
// on that.
VictoryMonitor::VictoryMonitor(ServerClock* clock) : clock(clock), mStartTime(now()) {}

VictoryMonitor::~VictoryMonitor()
{
    // Drops the pointers; the factions themselves are not deleted here.
    mDecided.clear();
    mPlayableFactions.clear();
}

int64_t VictoryMonitor::now() const
{
    return clock ? clock->getSeconds() : static_cast<int64_t>(std::time(nullptr));
}

bool VictoryMonitor::start(ServerBase* server)
{
    if (!server)
        return false;
    mDelay = START_DELAY_SECONDS;
    mStartTime = now();
    mServer = server;
    mGameData = server->getGameData();
    // Without this a second start would keep factions of the earlier match.
    mPlayableFactions.clear();
    // A server without game data still makes start return true; tick then returns at once and
    // nothing is decided.
    if (mGameData)
        for (const auto& entry : mGameData->getFactions())
            if (entry.second && isPlayableRace(entry.second->race))
                mPlayableFactions[entry.first] = entry.second;
    mPlayableCount = static_cast<int>(mPlayableFactions.size());
    mTotalAnnihilation = false;
    mGalacticConqueror = false;
    mHomeworldDefender = false;
    return true;
}

void VictoryMonitor::enable(int condition)
{
    switch (condition) {
    case CONDITION_TOTAL_ANNIHILATION: mTotalAnnihilation = true; break;
    case CONDITION_HOMEWORLD_DEFENDER: mHomeworldDefender = true; break;
    case CONDITION_GALACTIC_CONQUEROR: mGalacticConqueror = true; break;
    default: break;
    }
}

void VictoryMonitor::tick()
{
    if (!mServer || !mGameData)
        return;
    // With the delay of 5, a start at second 100 gives the first checks at second 105.
    if (now() - mStartTime < mDelay)
        return;
    // Also ends the tick for a match without playable factions, where both sides are 0.
    if (static_cast<int>(mDecided.size()) == mPlayableCount)
        return;
    if (mTotalAnnihilation)
        checkTotalAnnihilation();
    if (mHomeworldDefender)
        checkHomeworldDefender();
    if (mGalacticConqueror)
        checkGalacticConqueror();
}

// Has to be asked again for each faction, because a verdict given earlier in the same loop changes
// the answer: with three playable factions, two of them decided, 3 - 2 = 1.
bool VictoryMonitor::oneLeft() const
{
    int playable = 0;
    for (const auto& entry : mGameData->getFactions())
        if (entry.second && isPlayableRace(entry.second->race))
            ++playable;
    return playable - static_cast<int>(mDecided.size()) == 1;
}

void VictoryMonitor::declareWon(int32_t factionId)
{
    mDecided.insert(factionId);
    mServer->notifyFactionWon(factionId);
}

void VictoryMonitor::declareLost(int32_t factionId)
{
    mDecided.insert(factionId);
    mServer->notifyFactionLost(factionId);
}

// The last undecided faction wins before its planets are looked at. With three factions of which
// the first two own nothing, one pass declares two losses and then the win; if the survivor comes
// first in the loop, its win follows on the next tick.
void VictoryMonitor::checkTotalAnnihilation()
{
    for (const auto& entry : mGameData->getFactions()) {
        const Faction* faction = entry.second;
        if (!faction || !isPlayableRace(faction->race) || isDecided(faction->id))
            continue;
        // A faction declared won is not also declared lost in the same pass.
        if (oneLeft())
            declareWon(faction->id);
        else if (!ownsPlanet(faction->id))
            declareLost(faction->id);
    }
}

void VictoryMonitor::checkHomeworldDefender()
{
    for (const auto& entry : mPlayableFactions) {
        // Looked up by id because the pointer stored at the start may belong to a faction that has
        // since left the match.
        const Faction* faction = playableFaction(entry.first);
        if (!faction || isDecided(faction->id))
            continue;
        if (oneLeft()) {
            declareWon(faction->id);
            continue;
        }
        // Other planets do not help: a faction whose home planet is taken, or no longer found in a
        // star system, has lost.
        const Planet* home = findPlanet(faction->homePlanetID);
        if (!home || home->factionID != faction->id)
            declareLost(faction->id);
    }
}

void VictoryMonitor::checkGalacticConqueror()
{
    const GalaxyData* galaxy = mGameData->getGalaxy();
    const int starsystems = galaxy ? static_cast<int>(galaxy->getStarsystems().size()) : 0;
    // Integer division first: 10 systems need 7, 9 need 7, 12 need 9.
    const int needed = (starsystems / 3) * 2;
    for (const auto& entry : mPlayableFactions) {
        const Faction* faction = playableFaction(entry.first);
        if (!faction || isDecided(faction->id))
            continue;
        // With one or two star systems needed is 0, so a single controlled system wins; with none
        // nobody can.
        if (countControlledStarsystems(faction->id) <= needed)
            continue;
        declareWon(faction->id);
        for (const auto& other : mPlayableFactions)
            if (other.first != faction->id)
                declareLost(other.first);
        mGalacticConqueror = false;
        return;
    }
}

bool VictoryMonitor::ownsPlanet(int32_t factionId) const
{
    const GalaxyData* galaxy = mGameData->getGalaxy();
    if (!galaxy)
        return false;
    for (const Starsystem* starsystem : galaxy->getStarsystems())
        if (starsystem && starsystem->hasPlanetOfFaction(factionId))
            return true;
    return false;
}

const Planet* VictoryMonitor::findPlanet(int32_t planetId) const
{
    const GalaxyData* galaxy = mGameData->getGalaxy();
    if (!galaxy)
        return nullptr;
    for (const Starsystem* starsystem : galaxy->getStarsystems())
        if (const Planet* planet = starsystem ? starsystem->findPlanet(planetId) : nullptr)
            return planet;
    return nullptr;
}

int VictoryMonitor::countControlledStarsystems(int32_t factionId) const
{
    const GalaxyData* galaxy = mGameData->getGalaxy();
    if (!galaxy)
        return 0;
    int controlled = 0;
    // Both tests have to hold: a system that isDominatedBy accepts is not counted unless the
    // faction has a planet there.
    for (const Starsystem* starsystem : galaxy->getStarsystems())
        if (starsystem && starsystem->hasPlanetOfFaction(factionId) &&
            starsystem->isDominatedBy(factionId, *mGameData))
            ++controlled;
    return controlled;
}

Faction* VictoryMonitor::playableFaction(int32_t factionId) const
{
    Faction* faction = mGameData->getFaction(factionId);
    return faction && isPlayableRace(faction->race) ? faction : nullptr;
}
