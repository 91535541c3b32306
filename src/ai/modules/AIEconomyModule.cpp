/*
 * Turns the faction's situation into facts once per update. It first refreshes the resource
 * amounts, then either gives a role to an unowned planet, when a colony ship exists, or considers
 * asking for such a ship. After that each own planet with an empty construction queue is judged by
 * its role, its free slots, morale and research time, and gets at most one need. Two lookup tables
 * serve this last pass only and are emptied after it; outside it the same questions go to the fact
 * store.
 */
#include "ai/modules/AIEconomyModule.h"

#include <cmath>
#include <limits>
#include <vector>

#include "ai/AIAgent.h"
#include "ai/modules/AIMapModule.h"
#include "ai/planner/AIBlackboard.h"
#include "ai/planner/AIFact.h"
#include "ai/planner/AIFactStore.h"
#include "ai/planner/AIFactTable.h"
#include "ai/planner/AIGoal.h"
#include "core/Utilities.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/Starsystem.h"
#include "gamedata/Technology.h"

namespace {
const int32_t ORBITAL_SLOT = 32;
const int32_t COMMAND_ATTACK = 4;
const int32_t COMMAND_COLONIZE = 16;
const ResourceType RACE1 = 3;

AIFact planetRolePattern(int32_t role)
{
    AIFact pattern;
    pattern.flags = AIFact::FIELD_CATEGORY | AIFact::FIELD_CLASS;
    pattern.category = WMFC_PLANET;
    pattern.factClass = role;
    return pattern;
}

AIFact colonyShipNeedPattern()
{
    AIFact pattern;
    pattern.flags = AIFact::FIELD_CATEGORY | AIFact::FIELD_COMPONENT_KIND | AIFact::FIELD_UNIT_COMMAND;
    pattern.category = WMFC_NEEDS;
    pattern.componentKind = 1;
    pattern.unitCommand = COMMAND_COLONIZE;
    return pattern;
}

// Counts an orbital slot even when it holds an order, unlike hasFreeSlot.
bool hasOrbitalSlot(const Planet& planet)
{
    for (const auto& entry : planet.getSlots())
        if (entry.second && entry.second->type == ORBITAL_SLOT)
            return true;
    return false;
}

// Weighs one slot for a role; kinds not listed, the orbital kind 32 among them, add nothing. For a
// production planet, slots of kinds 1, 2 and 16 give 1.25 + 1.25 + 1 = 3.5.
float slotSuitability(int32_t slotKind, int32_t role)
{
    switch (slotKind) {
    case 1: return role == AI_ROLE_CIVIL ? 1.0f : 1.25f;
    case 2: return role == AI_ROLE_PRODUCTION ? 1.25f : 1.0f;
    case 4: return role == AI_ROLE_RESEARCH ? 1.25f : 1.0f;
    case 16: return 1.0f;
    default: return 0.0f;
    }
}
} // namespace

AIEconomyModule::AIEconomyModule(const TiXmlElement* worldValues, AIFactStore* facts, int32_t factionId,
                                 GameData* gameData, const AIMapModule* map)
    : AIWorldModule(ECONOMY, facts, factionId, gameData), map(map)
{
    desiredResourceGrowth = readFloatSetting(worldValues, "DesiredResourceGrowth", 0.1f);
    desiredDefenseValue = readFloatSetting(worldValues, "DesiredDefenseValue", 0.1f);
}

void AIEconomyModule::refreshAmounts()
{
    // Without a faction or its resources every amount becomes 0, so no figure from an earlier
    // round stays behind.
    const Faction* faction = getFaction();
    for (int type = 0; type < AMOUNT_COUNT; ++type)
        amounts[type] = faction && faction->resources ? faction->resources->resources.get(type) : 0.0f;
}

void AIEconomyModule::update(AIAgent* agent)
{
    refreshAmounts();
    const Faction* faction = getFaction();
    AIFactStore* store = getFactStore();
    if (!faction || !store || !map)
        return;
    bool colonyShipWanted = false;
    // A colony ship at hand calls for a target. Without one, a ship is wanted only if the map
    // module can supply the component and no such need stands, and a need already marked used
    // still counts as standing.
    if (map->findColonyShip() != -1)
        assignPlanetRole(agent);
    else if (map->canGetComponentForCommand(COMMAND_COLONIZE) && !store->findFirst(colonyShipNeedPattern(), false))
        colonyShipWanted = true;
    // Built after the roles are assigned and before the first need is added, so evaluateNeeds sees
    // this update's roles and addNeed finds the needs of earlier rounds.
    buildIndex();
    indexed = true;
    // A planet with anything in its queue is left alone, so needs go only to planets that can
    // start on them.
    for (const Planet* planet : faction->getPlanets())
        if (planet && planet->getConstructionQueue().size() == 0)
            evaluateNeeds(*planet, colonyShipWanted);
    // The planet index holds pointers into the fact table, which may change after this update, so
    // it must not outlive the pass. With the flag off, lookups go through the store again.
    indexed = false;
    planetFactIndex.clear();
    needIndex.clear();
}

void AIEconomyModule::planFinished(AIAgent*, int goalIndex, AIBlackboard& blackboard, bool success)
{
    // Runs outside update, so addNeed searches the store here instead of the index.
    if (success && goalIndex == AI_GOAL_COLONIZE_PLANET && blackboard.has(AIBlackboard::PLANET))
        addNeed(AI_NEED_INDUSTRIAL, blackboard.planet);
}

// ---- planet roles ---------------------------------------------------------------------------------

int64_t AIEconomyModule::researchRounds(int64_t fallback) const
{
    const Faction* faction = getFaction();
    if (!faction || !faction->actualResearch || !faction->resources)
        return fallback;
    const int64_t perRound = faction->resources->getResearchPointsPerRound();
    if (perRound == 0)
        return fallback;
    // Whole rounds, cut off: 950 points at 100 per round give 9. The zero test above also keeps
    // this division valid.
    return static_cast<int64_t>(faction->actualResearch->researchPoints) / perRound;
}

bool AIEconomyModule::anyPlanetFactWithRole(int32_t role) const
{
    return getFactStore()->findFirst(planetRolePattern(role), false) != nullptr;
}

// The planet facts of the role, or of Mix when there are none (count stays 0 then); true when one of the
// faction's own planets among them has a free non-orbital slot.
bool AIEconomyModule::ownPlanetWithFreeSlotAmong(int32_t role, bool& collectedAny, int32_t& count) const
{
    AIFactStore* store = getFactStore();
    std::vector<AIFact*> facts;
    store->collect(planetRolePattern(role), facts, false);
    // Counted before the fallback to Mix, so the caller's limit on planets of the role does not
    // count Mix planets.
    count = static_cast<int32_t>(facts.size());
    if (facts.empty())
        store->collect(planetRolePattern(AI_ROLE_MIX), facts, false);
    collectedAny = !facts.empty();
    const Faction* faction = getFaction();
    for (const AIFact* fact : facts) {
        // Facts also describe planets of other owners or of none; only an own planet with room
        // makes the answer true.
        const Planet* planet = faction->findPlanet(fact->id);
        if (planet && planet->factionID == faction->id && hasFreeSlot(*planet, false))
            return true;
    }
    return false;
}

// Picks the role in steps where a later one may overrule an earlier one: research, then civil on
// poor income, then production as the filler, and Mix above all while no planet fact has it. The
// role is then written on the best unowned planet.
int32_t AIEconomyModule::assignPlanetRole(AIAgent* agent)
{
    const Faction* faction = getFaction();
    if (!faction || !getFactStore() || !map)
        return -1;
    int32_t wanted = -1;
    bool collected = false;
    int32_t count = 0;
    if (faction->actualResearch) {
        const int64_t perRound = faction->resources ? faction->resources->getResearchPointsPerRound() : 0;
        // Research counts as slow from 4 whole rounds on: 399 points at 100 per round give 3 and
        // do not, 400 do. No research points per round counts as slow too, and is tested first so
        // that nothing is divided by zero.
        if (perRound == 0 || static_cast<int64_t>(faction->actualResearch->researchPoints) / perRound >= 4) {
            // Another research planet is wanted only while no own research planet has a free
            // surface slot and fewer than three facts carry the role. If no fact has it, the Mix
            // planets are asked for room instead.
            if (!ownPlanetWithFreeSlotAmong(AI_ROLE_RESEARCH, collected, count) && count < 3)
                wanted = AI_ROLE_RESEARCH;
        }
    }
    float meanIncome = 0.0f;
    float meanExpenses = 0.0f;
    if (agent) {
        float deviation = 0.0f;
        agent->getSampleWindows().getStatistics(0, meanIncome, deviation);
        agent->getSampleWindows().getStatistics(1, meanExpenses, deviation);
    }
    // Without an agent both means stay 0, so the test holds and the civil check still runs.
    if (meanIncome - meanExpenses <= 0.0f) {
        const bool civilHasRoom = ownPlanetWithFreeSlotAmong(AI_ROLE_CIVIL, collected, count);
        if (!collected || !civilHasRoom)
            wanted = AI_ROLE_CIVIL;
    }
    if (anyPlanetFactWithRole(AI_ROLE_MIX)) {
        if (wanted == -1)
            wanted = AI_ROLE_PRODUCTION;
    } else {
        // Replaces even a research or civil choice made above.
        wanted = AI_ROLE_MIX;
    }

    AIFact* target = findTargetPlanet(wanted);
    // When no planet suits the wanted role, the others are tried in this order, just to find a
    // planet to colonise.
    for (int32_t role : {AI_ROLE_CIVIL, AI_ROLE_PRODUCTION, AI_ROLE_RESEARCH, AI_ROLE_MIX}) {
        if (target)
            break;
        target = findTargetPlanet(role);
    }
    if (!target)
        return -1;
    // The wanted role, even when another role found the planet.
    target->changed = !target->has(AIFact::FIELD_CLASS) || target->factClass != wanted ? 1 : 0;
    target->flags |= AIFact::FIELD_CLASS;
    target->factClass = wanted;
    return wanted;
}

AIFact* AIEconomyModule::findTargetPlanet(int32_t role) const
{
    AIFact pattern;
    pattern.flags = AIFact::FIELD_CATEGORY | AIFact::FIELD_FACTION;
    pattern.category = WMFC_PLANET;
    pattern.faction = -1;
    std::vector<AIFact*> facts;
    // Takes only facts not marked used, and only planets without an owner (faction -1).
    getFactStore()->collect(pattern, facts, true);
    AIFact* best = nullptr;
    float bestScore = 0.0f;
    for (AIFact* fact : facts) {
        if (!fact->has(AIFact::FIELD_ID | AIFact::FIELD_LOCATION) || fact->location.type != 0)
            continue;
        const float suited = suitability(fact->id, role);
        if (!(suited > 0.0f))
            continue;
        int32_t jumps = 0;
        const float cost = nearestOwnStarsystem(fact->location.id, jumps);
        // Distance counts from two jumps on: a planet of 4.5 at three jumps scores 1.5 and loses
        // to one of 2 at one jump.
        const float score = cost >= 0.0f && jumps >= 2 ? suited / static_cast<float>(jumps) : suited;
        // Strictly greater, so of equal scores the first fact in the store's order wins.
        if (score > bestScore) {
            best = fact;
            bestScore = score;
        }
    }
    return best;
}

float AIEconomyModule::suitability(int32_t planetId, int32_t role) const
{
    const Planet* planet = map ? map->findPlanet(planetId) : nullptr;
    if (!planet)
        return 0.0f;
    // Mix and production planets are where evaluateNeeds asks for shipyards, and a shipyard needs
    // an orbital slot.
    if ((role == AI_ROLE_MIX || role == AI_ROLE_PRODUCTION) && !hasOrbitalSlot(*planet))
        return 0.0f;
    float sum = 0.0f;
    // All slots count, filled or not. Slots of kinds 4, 1 and 32 give 1.25 + 1.25 + 0 = 2.5 for
    // the research role.
    for (const auto& entry : planet->getSlots())
        if (entry.second)
            sum += slotSuitability(entry.second->type, role);
    return sum;
}

float AIEconomyModule::nearestOwnStarsystem(int32_t fromSystem, int32_t& jumps) const
{
    const Faction* faction = getFaction();
    const GalaxyData* galaxy = getGameData() ? getGameData()->getGalaxy() : nullptr;
    float best = -1.0f;
    jumps = 0;
    if (!faction || !galaxy || !map)
        return best;
    for (int32_t systemId : faction->exploredStarsystems) {
        const Starsystem* system = galaxy->getStarsystem(systemId);
        if (!system || !system->hasPlanetOfFaction(faction->id))
            continue;
        int32_t hops = 0;
        const float cost = map->routeCost(fromSystem, systemId, &hops);
        // Costs of 0 or less are passed over, which keeps -1 free to mean that nothing was found.
        // The jumps handed back belong to the cheapest route, which need not be the one with the
        // fewest jumps.
        if (cost > 0.0f && (best < 0.0f || cost < best)) {
            best = cost;
            jumps = hops;
        }
    }
    return best;
}

// ---- needs ----------------------------------------------------------------------------------------

void AIEconomyModule::evaluateNeeds(const Planet& planet, bool& colonyShipWanted)
{
    // A planet without a fact or without a role gets no need at all.
    const AIFact* fact = findPlanetFact(planet.id);
    if (!fact || !fact->has(AIFact::FIELD_CLASS))
        return;
    // Read before any need is added: an addition may move the fact.
    const int32_t role = fact->factClass;
    const bool freeSurface = hasFreeSlot(planet, false);
    // Comes before every rule about roles: while the stock is under 1000, any planet with a free
    // surface slot asks for a special component. The value 0.9 ranks it below the 1.0 a civil
    // planet gives.
    if (amounts[RACE1] < 1000.0f && freeSurface) {
        addNeed(AI_NEED_SPECIAL, planet.id, 0.9f);
        return;
    }
    if (freeSurface) {
        if (role == AI_ROLE_CIVIL) {
            // A special component that would take 11 rounds or more is put off, and industry is
            // asked for first to raise production.
            if (roundsToBuild(planet, COMPONENT_CLASS_SPECIAL) >= 11)
                addNeed(AI_NEED_INDUSTRIAL, planet.id);
            else
                addNeed(AI_NEED_SPECIAL, planet.id, 1.0f);
            return;
        }
        // Reached by planets of the other roles only, since a civil planet has returned above.
        if (planet.getDynamics() && planet.getDynamics()->moral < 0.9f) {
            addNeed(AI_NEED_CULTURE, planet.id);
            return;
        }
        if (role == AI_ROLE_RESEARCH || role == AI_ROLE_MIX) {
            // The fallback of 1000 exceeds both limits, so a faction without current research or
            // research points still asks for research. At 12 rounds a research planet acts (over
            // 10) while a Mix planet goes on (not over 15).
            const int64_t rounds = researchRounds(1000);
            if (rounds > (role == AI_ROLE_RESEARCH ? 10 : 15)) {
                if (roundsToBuild(planet, COMPONENT_CLASS_RESEARCH) < 11)
                    addNeed(AI_NEED_RESEARCH, planet.id);
                else
                    addNeed(AI_NEED_INDUSTRIAL, planet.id);
                return;
            }
        }
        if (role == AI_ROLE_PRODUCTION || role == AI_ROLE_MIX) {
            // A draw above 0.75 lets a planet with free surface slots go on to the shipyard and
            // ship rules; otherwise those would wait until its surface is full.
            if (!(randomFloat(0.0f, 1.0f) > 0.75f)) {
                addNeed(AI_NEED_INDUSTRIAL, planet.id);
                return;
            }
        }
    }
    // Shipyards and ships are left to production and Mix planets; a research planet with nothing
    // to ask for ends here.
    if (role != AI_ROLE_PRODUCTION && role != AI_ROLE_MIX)
        return;
    // A copy, because findStructure takes the id by reference and may write to it.
    int32_t planetId = planet.id;
    int32_t slotId = -1;
    if (findStructure(planetId, slotId, STRUCTURE_SHIPYARD, nullptr)) {
        if (colonyShipWanted) {
            // The flag is the caller's, so the first planet with a shipyard takes the colony ship
            // and later ones in the same update ask for attack ships.
            colonyShipWanted = false;
            addNeed(AI_NEED_COLONY_SHIP, planet.id);
        } else if (map && map->canGetComponentForCommand(COMMAND_ATTACK)) {
            addNeed(AI_NEED_ATTACK_SHIP, planet.id);
        }
        // Returns even when no ship was asked for, so a planet that has a shipyard never asks for
        // a second one.
        return;
    }
    if (hasFreeSlot(planet, true))
        addNeed(AI_NEED_SHIPYARD, planet.id);
}

// Builds the fact that both finds a need and serves as its first copy, so search and creation
// agree on the same fields. An unknown need gets category -1, which addNeed turns away.
AIFact AIEconomyModule::needPattern(int32_t need, int32_t planetId)
{
    AIFact pattern;
    pattern.flags = AIFact::FIELD_CATEGORY | AIFact::FIELD_COMPONENT_KIND;
    pattern.category = WMFC_NEEDS;
    pattern.componentKind = 0;
    switch (need) {
    case AI_NEED_RESEARCH: pattern.factClass = COMPONENT_CLASS_RESEARCH; break;
    case AI_NEED_INDUSTRIAL: pattern.factClass = COMPONENT_CLASS_INDUSTRIAL; break;
    case AI_NEED_CULTURE: pattern.factClass = COMPONENT_CLASS_CULTURE; break;
    case AI_NEED_SPECIAL: pattern.factClass = COMPONENT_CLASS_SPECIAL; break;
    case AI_NEED_SHIPYARD:
        pattern.flags |= AIFact::FIELD_TYPE;
        pattern.type = STRUCTURE_SHIPYARD;
        break;
    case AI_NEED_ATTACK_SHIP:
    case AI_NEED_COLONY_SHIP:
        pattern.flags |= AIFact::FIELD_UNIT_COMMAND;
        pattern.componentKind = 1;
        pattern.unitCommand = need == AI_NEED_ATTACK_SHIP ? COMMAND_ATTACK : COMMAND_COLONIZE;
        // Only the attack ship is tied to the planet with the shipyard. The colony ship need names
        // none and has the same fields as colonyShipNeedPattern, by which update recognises it.
        if (need == AI_NEED_ATTACK_SHIP) {
            pattern.flags |= AIFact::FIELD_ID;
            pattern.id = planetId;
        }
        return pattern;
    default: pattern.category = -1; return pattern;
    }
    // A shipyard is told apart by its structure type instead of a component class.
    if (need != AI_NEED_SHIPYARD)
        pattern.flags |= AIFact::FIELD_CLASS;
    // A research need serves whichever planet asks; the others belong to their planet.
    if (need != AI_NEED_RESEARCH) {
        pattern.flags |= AIFact::FIELD_ID;
        pattern.id = planetId;
    }
    return pattern;
}

// Need in the upper 32 bits, planet in the lower: need 1 on planet 7 gives 0x100000007. The planet
// is made unsigned first, since a negative id would otherwise spread its sign over the need.
// Research uses all ones, so every planet shares one key.
int64_t AIEconomyModule::needKey(int32_t need, int32_t planetId)
{
    const uint32_t planet = need == AI_NEED_RESEARCH ? 0xffffffffu : static_cast<uint32_t>(planetId);
    return (static_cast<int64_t>(need) << 32) | planet;
}

void AIEconomyModule::buildIndex()
{
    planetFactIndex.clear();
    needIndex.clear();
    AIFactStore* store = getFactStore();
    AIFactTable& planets = store->table(WMFC_PLANET);
    for (int i = 0; i < planets.getCount(); ++i) {
        AIFact& record = planets.record(i);
        if (record.flags != 0 && record.has(AIFact::FIELD_CATEGORY | AIFact::FIELD_ID))
            planetFactIndex.emplace(record.id, &record);
    }
    AIFactTable& needs = store->table(WMFC_NEEDS);
    for (int i = 0; i < needs.getCount(); ++i) {
        const AIFact& record = needs.record(i);
        // Skips free records and needs already used, since addNeed may rewrite only an unused
        // need.
        if (record.flags == 0 || record.used)
            continue;
        // Ship needs are left out because addNeed always appends them and never looks them up.
        for (int32_t need : {AI_NEED_RESEARCH, AI_NEED_INDUSTRIAL, AI_NEED_CULTURE, AI_NEED_SPECIAL, AI_NEED_SHIPYARD})
            if (AIFact::matches(record, needPattern(need, record.id)))
                needIndex.emplace(needKey(need, record.id), i);
    }
}

void AIEconomyModule::addNeed(int32_t need, int32_t planetId, float value)
{
    AIFactStore* store = getFactStore();
    const AIFact pattern = needPattern(need, planetId);
    if (!store || pattern.category != WMFC_NEEDS)
        return;
    if (need == AI_NEED_ATTACK_SHIP || need == AI_NEED_COLONY_SHIP) {
        store->addCopy(pattern);
        return;
    }
    // Reuses a standing need, so repeated updates do not pile up copies. Both branches look for
    // the first unused match, one through the index and one through the store.
    AIFactTable& needs = store->table(WMFC_NEEDS);
    AIFact* fact = nullptr;
    if (indexed) {
        const auto found = needIndex.find(needKey(need, planetId));
        fact = found == needIndex.end() ? nullptr : &needs.record(found->second);
    } else {
        fact = store->findFirst(pattern, true);
    }
    if (!fact) {
        fact = store->addCopy(pattern);
        if (!fact)
            return;
        // Matters for research, whose pattern has no id: the new fact then names the planet that
        // asked first, though others will match it too.
        fact->flags |= AIFact::FIELD_ID;
        fact->id = planetId;
        // Stores the record's place instead of its address, because a later addition may move the
        // table's records.
        if (indexed)
            needIndex.emplace(needKey(need, planetId), static_cast<int>(fact - &needs.record(0)));
    }
    const float newValue = need == AI_NEED_SPECIAL ? value : 1.0f;
    // Compared before the value is written: a special need going from 0.9 to 1.0 is marked
    // changed, a repeat of the same value is not.
    fact->changed = !fact->has(AIFact::FIELD_VALUE) || fact->value != newValue ? 1 : 0;
    fact->flags |= AIFact::FIELD_VALUE;
    fact->value = newValue;
}

AIFact* AIEconomyModule::findPlanetFact(int32_t planetId) const
{
    AIFactStore* store = getFactStore();
    if (!store)
        return nullptr;
    // During update the index answers; it holds used and unused facts alike, as the search below
    // does.
    if (indexed) {
        const auto found = planetFactIndex.find(planetId);
        return found == planetFactIndex.end() ? nullptr : found->second;
    }
    AIFact pattern;
    pattern.flags = AIFact::FIELD_CATEGORY | AIFact::FIELD_ID;
    pattern.category = WMFC_PLANET;
    pattern.id = planetId;
    return store->findFirst(pattern, false);
}

int32_t AIEconomyModule::roundsToBuild(const Planet& planet, int32_t category) const
{
    const PlanetComponentDefinition* component = chooseComponentForCategory(category);
    if (!component)
        return 0;
    // An unowned planet is reckoned at one point per round, so its rounds equal the component's
    // cost. An owned one uses points plus boost: a cost of 250 at 40 gives 6.25, cut to 6.
    double production = 1.0;
    if (planet.factionID != -1) {
        const PlanetDynamics* dynamics = planet.getDynamics();
        production = dynamics ? static_cast<double>(dynamics->productionPoints) + dynamics->productionBoost : 0.0;
        if (production == 0.0)
            return std::numeric_limits<int32_t>::max();
    }
    const double rounds = std::trunc(static_cast<double>(component->getCost(Producible::PRODUCTION_POINTS)) / production);
    // Written as a negated comparison so that a result that is not a number lands here too and
    // gives 0. Values beyond the int range are clamped, as casting them would be undefined.
    if (!(rounds < static_cast<double>(std::numeric_limits<int32_t>::max())))
        return rounds != rounds ? 0 : std::numeric_limits<int32_t>::max();
    if (rounds < static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounds);
}

bool AIEconomyModule::hasFreeSlot(const Planet& planet, bool orbital)
{
    for (const auto& entry : planet.getSlots()) {
        const PlanetBuildingEvent* slot = entry.second;
        // Comparing the kind test with the flag lets one line serve both questions: false accepts
        // any kind but 32, true only 32. An order of any sort makes the slot taken.
        if (slot && !slot->getOrder() && (slot->type == ORBITAL_SLOT) == orbital)
            return true;
    }
    return false;
}
