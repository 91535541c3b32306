/*
 * Gives technologies to factions in two ways: research, which gathers points each round towards a
 * chosen target, and grants, which take effect at once. The handlers look up the faction, and the
 * technology where one is named, and do nothing if either is missing. selectResearch only stores
 * the target; processResearch later adds the round's output and completes the target once its cost
 * is reached. Both ways end in announce, which broadcasts the technology with the faction's id.
 * The game data must be set first, since without it no faction is found and no research runs.
 */
#include "gamedata/TEchnologyManager.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "core/Logging.h"
#include "core/MessageDispatcher.h"
#include "core/RaceTypes.h"
#include "core/ResourceMananger.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/TechCores.h"
#include "gamedata/Technology.h"
#include "statistics/StatisticsTracker.h"

namespace {
// Trees a request may name; the faction's own tree list keeps only those it accepts.
const int32_t TREE_REQUEST_LIMIT = 15;
// Technologies of this level are never handed out by a grant of everything.
const int32_t UNGRANTED_LEVEL = 50;

// The tree of the race's own technologies; -1 for races without one.
int32_t ownCoreOfRace(int race)
{
    // For a race that yields -1, recordCompletion counts only the overall total.
    switch (race) {
    case RACE_HUMANS: return TechCores::HUMANS;
    case RACE_XOR: return TechCores::XOR;
    case RACE_ARTHROX: return TechCores::ARTHROX;
    default: return -1;
    }
}

// Every technology the predicate takes, in number id order, so grants announce in a fixed order.
template <class Predicate>
std::vector<Technology*> collectTechnologies(Predicate take)
{
    std::vector<Technology*> found;
    ResourceTable<Technology>* table = ResourceMananger::getSingleton()->getTable<Technology>("Technologies");
    if (!table)
        return found;
    // The table itself keeps the place of this walk, so matches are gathered here and granted by
    // the caller afterwards.
    for (Technology* technology = table->first(); technology; technology = table->next())
        if (take(*technology))
            found.push_back(technology);
    std::sort(found.begin(), found.end(),
              [](const Technology* a, const Technology* b) { return a->numberId < b->numberId; });
    return found;
}
} // namespace

TEchnologyManager::TEchnologyManager() = default;

TEchnologyManager::~TEchnologyManager() = default;

// ---- handlers -----------------------------------------------------------------------------------

void TEchnologyManager::selectResearch(TechnologyMessage& message)
{
    // A xeno-archaeology find is granted at once. It skips the mayResearch checks and leaves the
    // current target alone unless it is that very technology.
    if (message.xenoArchaeology) {
        grantTechnology(message);
        return;
    }
    Faction* faction = findFaction(message, "selectResearch");
    Technology* technology = faction ? findTechnology(message.value, "selectResearch") : nullptr;
    if (!technology || !mayResearch(*faction, *technology))
        return;
    // Points are kept per technology in researchProgress, so changing the target does not discard
    // what the previous one has gathered.
    faction->actualResearch = technology;
}

void TEchnologyManager::addTechTree(TechnologyMessage& message)
{
    if (message.value < 0 || message.value >= TREE_REQUEST_LIMIT)
        return;
    Faction* faction = findFaction(message, "addTechTree");
    if (!faction)
        return;
    faction->addTechTree(message.value);
    // Level 0 means that joining a tree brings its technologies of level 0 or below; higher ones
    // need research or another grant.
    grantTree(*faction, message.value, 0);
}

void TEchnologyManager::grantTechnology(TechnologyMessage& message)
{
    Faction* faction = findFaction(message, "grantTechnology");
    Technology* technology = faction ? findTechnology(message.value, "grantTechnology") : nullptr;
    if (!technology)
        return;
    grant(*faction, *technology);
    if (message.xenoArchaeology)
        writeLog("TEchnologyManager:: Granted Tech through Xeno-Archology: " + technology->name, "log.txt");
}

void TEchnologyManager::grantAllTechnologies(TechnologyMessage& message)
{
    Faction* faction = findFaction(message, "grantAllTechnologies");
    if (!faction)
        return;
    // Technologies without a tree (-1), those of the ungranted level and those already owned are
    // left out, so nothing owned is announced again.
    const auto granted = collectTechnologies([&](const Technology& t) {
        return t.techCore != -1 && t.level != UNGRANTED_LEVEL && !faction->hasTechnology(&t);
    });
    for (Technology* technology : granted)
        grant(*faction, *technology);
}

void TEchnologyManager::grantTreesUpToLevel(TechnologyMessage& message)
{
    Faction* faction = findFaction(message, "grantTreesUpToLevel");
    if (!faction)
        return;
    const std::vector<int> trees = faction->techTrees; // a grant must not change the list being walked
    for (int tree : trees)
        grantTree(*faction, tree, message.value);
}

void TEchnologyManager::grantTreeUpToLevel(TechnologyMessage& message)
{
    // Here techCore names the tree and value is the highest level, whereas addTechTree takes the
    // tree from value.
    if (Faction* faction = findFaction(message, "grantTreeUpToLevel"))
        grantTree(*faction, message.techCore, message.value);
}

bool TEchnologyManager::sendTechnologyTo(MessageDispatcher& dispatcher, MessageReceiver* receiver,
                                         GameMessage& message, int32_t channel)
{
    return dispatcher.sendTo(message, channel, receiver);
}

// ---- research -----------------------------------------------------------------------------------

void TEchnologyManager::processResearch()
{
    if (!gameData)
        return;
    // The technology is passed by reference, so it stays usable after completeResearch sets
    // actualResearch to null.
    for (const auto& entry : gameData->getFactions())
        if (entry.second && entry.second->actualResearch)
            researchRound(*entry.second, *entry.second->actualResearch);
}

void TEchnologyManager::researchRound(Faction& faction, Technology& target)
{
    // A faction without resources adds 0 points but still reaches the cost check, so a target
    // whose progress already covers its cost completes.
    const int32_t output = faction.resources ? faction.resources->getResearchPointsPerRound() : 0;
    if (StatisticsTracker* statistics = gameData ? gameData->getStatistics() : nullptr)
        statistics->updateStatMaxResearchOutput(faction.id, static_cast<float>(output));
    // The first round on a technology creates its entry with 0, and the reference writes the new
    // sum straight back into the map.
    int32_t& progress = faction.researchProgress[&target];
    // The sum is made in 64 bits and then capped: 2147483000 + 1000 becomes 2147483647 instead of
    // overflowing.
    const int64_t sum = static_cast<int64_t>(progress) + output;
    progress = static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
    // With a cost of 100 and 40 points per round, progress goes 40, 80, 120 and completes in the
    // third round. The extra 20 are not passed on to another technology.
    if (progress >= target.researchPoints)
        completeResearch(faction, target);
}

void TEchnologyManager::completeResearch(Faction& faction, Technology& target)
{
    faction.addTechnology(&target);
    // The junctions after it come with it, announced first; followTechnologies keeps their order fixed.
    for (Technology* follower : target.followTechnologies) {
        // Only direct followers marked diamond come along; a junction behind another junction is
        // not reached from here.
        if (!follower->diamond)
            continue;
        faction.addTechnology(follower);
        announce(faction, *follower);
    }
    // The target is cleared before the broadcast, so the faction is already free for a new choice
    // when the completion is announced.
    faction.actualResearch = nullptr;
    // Statistics count the target alone, not the junctions added with it, and grants do not pass
    // through here.
    recordCompletion(faction, target);
    announce(faction, target);
}

void TEchnologyManager::recordCompletion(const Faction& faction, const Technology& technology) const
{
    StatisticsTracker* statistics = gameData ? gameData->getStatistics() : nullptr;
    if (!statistics)
        return;
    const int32_t ownCore = ownCoreOfRace(faction.race);
    // A human faction finishing a technology of the HUMANS tree raises the main and overall
    // counts; one from the ARTHROX tree raises the extra and overall counts.
    if (ownCore != -1) {
        if (technology.techCore == ownCore)
            statistics->updateStatMainTechs(faction.id);
        else
            statistics->updateStatExtraTechs(faction.id);
    }
    statistics->updateStatOverallTechs(faction.id);
}

// ---- grants -------------------------------------------------------------------------------------

void TEchnologyManager::grant(Faction& faction, Technology& technology)
{
    faction.addTechnology(&technology);
    faction.researchProgress[&technology] = technology.researchPoints;
    // Without this, the next round would find the progress already at the cost and complete and
    // announce the technology a second time.
    if (faction.actualResearch == &technology)
        faction.actualResearch = nullptr;
    announce(faction, technology);
}

void TEchnologyManager::grantTree(Faction& faction, int32_t tree, int32_t level)
{
    // The level limit is inclusive. The list is complete before the first grant, so granting
    // cannot affect which technologies are picked.
    const auto granted = collectTechnologies([&](const Technology& t) {
        return t.level <= level && t.techCore == tree && !faction.hasTechnology(&t);
    });
    for (Technology* technology : granted)
        grant(faction, *technology);
}

void TEchnologyManager::announce(const Faction& faction, const Technology& technology)
{
    TechnologyMessage message(TechnologyMessage::FROM_MANAGER, technology.numberId);
    message.firstId = faction.id;
    broadcast(message, 1);
}

// ---- look-ups -----------------------------------------------------------------------------------

Faction* TEchnologyManager::findFaction(const TechnologyMessage& message, const char* handler) const
{
    // Missing game data is treated and logged like an unknown faction id.
    Faction* faction = gameData ? gameData->getFaction(message.firstId) : nullptr;
    if (!faction)
        writeRefusal(std::string("TEchnologyManager::") + handler + " - no faction with id '" +
                      std::to_string(message.firstId) + "'; ignored",
                     "logTechnology.txt");
    return faction;
}

Technology* TEchnologyManager::findTechnology(int32_t numberId, const char* handler)
{
    // This table is keyed by the number id as decimal text, unlike "Technologies", which
    // collectTechnologies walks.
    Technology* technology = ResourceMananger::getSingleton()->getResource<Technology>(
        "TechnologiesNumberId", std::to_string(numberId));
    if (!technology)
        writeRefusal(std::string("TEchnologyManager::") + handler + " - no technology with number id '" +
                      std::to_string(numberId) + "'; ignored",
                     "logTechnology.txt");
    return technology;
}

bool TEchnologyManager::mayResearch(const Faction& faction, const Technology& technology) const
{
    const char* reason = nullptr;
    // The first check that fails supplies the reason, so an owned technology that is also above
    // the level limit is reported as owned. A level equal to maxTechlevel is allowed.
    if (faction.hasTechnology(&technology))
        reason = "is owned already";
    else if (!technology.isAvailable(faction))
        reason = "lacks its required technologies";
    else if (technology.level > faction.maxTechlevel)
        reason = "is above the faction's highest technology level";
    if (reason)
        writeRefusal("TEchnologyManager::selectResearch - technology '" + technology.id + "' " + reason +
                      " for faction '" + std::to_string(faction.id) + "'; refused",
                     "logTechnology.txt");
    return reason == nullptr;
}
