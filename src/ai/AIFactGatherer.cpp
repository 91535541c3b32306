/*
 * Turns what a faction knows of the galaxy into planner facts about ships, star systems, asteroid
 * fields and planets. One gathering handles own ships first, then foreign ships in sight, then
 * newly explored systems, and last the planets of the explored systems. The steps share one
 * Lookup, which finds or adds facts in the store and must be told of a removal. A star system
 * fact's value marks whether its system was already worked through, so later gatherings expand
 * only systems explored since. The first look at an own planet also hands the economy module a
 * need.
 */
#include "ai/AIFactGatherer.h"

#include <map>
#include <unordered_map>
#include <vector>

#include "ai/AIAgent.h"
#include "ai/modules/AIEconomyModule.h"
#include "ai/planner/AIFactStore.h"
#include "ai/planner/AIFactTable.h"
#include "gamedata/Asteroid.h"
#include "gamedata/AsteroidField.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetBalance.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/PlanetComponentOrder.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starlane.h"
#include "gamedata/Starsystem.h"
#include "ships/Spaceship.h"

namespace {
const ResourceType BORONIUM = 1;

// Copies the place by value, so the fact keeps the last known spot after the unit moves on or is
// gone.
AIFactLocation locationOf(const SpaceUnit& unit)
{
    AIFactLocation location;
    location.type = unit.locationType;
    location.id = unit.locationID;
    location.x = unit.position.x;
    location.y = unit.position.y;
    location.z = unit.position.z;
    return location;
}

// Each write marks the field known and sets changed only when the value differs.
void writeFaction(AIFact& fact, int32_t faction)
{
    // The field test comes first so that a first write counts as a change even when the value
    // equals what the record already held. Nothing in these writers resets changed to 0.
    if (!fact.has(AIFact::FIELD_FACTION) || fact.faction != faction)
        fact.changed = 1;
    fact.flags |= AIFact::FIELD_FACTION;
    fact.faction = faction;
}

void writeValue(AIFact& fact, float value)
{
    if (!fact.has(AIFact::FIELD_VALUE) || fact.value != value)
        fact.changed = 1;
    fact.flags |= AIFact::FIELD_VALUE;
    fact.value = value;
}

void writeClass(AIFact& fact, int32_t value)
{
    if (!fact.has(AIFact::FIELD_CLASS) || fact.factClass != value)
        fact.changed = 1;
    fact.flags |= AIFact::FIELD_CLASS;
    fact.factClass = value;
}

// Null when the slot has no order or its order is of another kind, since dynamic_cast gives null
// for both. Callers must check the slot pointer itself before the call.
const PlanetComponentDefinition* slotComponent(const PlanetBuildingEvent& slot)
{
    const auto* order = dynamic_cast<const PlanetComponentOrder*>(slot.getOrder());
    return order ? order->component : nullptr;
}
} // namespace

// One gathering's lookups by category and id: per category, the position of the first record of each id (the
// one findFirst finds), built at the first lookup and kept up to date with the facts the gathering adds, so
// that a gathering stays linear in the facts. Positions survive a table's growth; pointers do not.
class AIFactGatherer::Lookup {
public:
    explicit Lookup(AIFactStore& facts) : facts(facts) {}

    // Returns the first fact of that category and id, adding one with just these two fields when
    // there is none, and null for a category out of range or a failed add. The pointer holds only
    // until facts are next added, as that may move the records.
    AIFact* findOrCreate(int32_t category, int32_t id, bool& created)
    {
        created = false;
        if (category < 0 || category >= WMFC_COUNT)
            return nullptr;
        AIFactTable& table = facts.table(category);
        std::unordered_map<int32_t, int>& byId = index(category);
        const auto found = byId.find(id);
        // The remembered position is only a hint: it is used when it still lies in the table and
        // the record there still has this category and id. Otherwise the store is searched and the
        // position noted anew.
        if (found != byId.end() && found->second < table.getCount()) {
            AIFact& record = table.record(found->second);
            if (record.flags != 0 && record.has(AIFact::FIELD_CATEGORY | AIFact::FIELD_ID) &&
                record.category == category && record.id == id)
                return &record;
        }
        AIFact pattern;
        pattern.flags = AIFact::FIELD_CATEGORY | AIFact::FIELD_ID;
        pattern.category = category;
        pattern.id = id;
        AIFact* fact = facts.findFirst(pattern, false);
        created = fact == nullptr;
        if (!fact)
            fact = facts.addCopy(pattern);
        // The position is a pointer difference, which is valid only inside the table's own array,
        // hence the ownership test. record(0) is read after the add because adding may have moved
        // that array.
        if (fact && table.owns(fact))
            byId[id] = static_cast<int>(fact - &table.record(0));
        return fact;
    }
    // A removed fact's id is looked up afresh next time.
    void forget(int32_t category, int32_t id) { index(category).erase(id); }

private:
    std::unordered_map<int32_t, int>& index(int32_t category)
    {
        auto built = indexes.find(category);
        if (built != indexes.end())
            return built->second;
        std::unordered_map<int32_t, int>& byId = indexes[category];
        AIFactTable& table = facts.table(category);
        for (int i = 0; i < table.getCount(); ++i) {
            const AIFact& record = table.record(i);
            // Records with no flags set are skipped as empty. emplace leaves an existing entry
            // alone, so with ids 5, 8, 5 at positions 0, 1, 2 the index holds 5 at 0 and 8 at 1.
            if (record.flags != 0 && record.has(AIFact::FIELD_CATEGORY | AIFact::FIELD_ID) &&
                record.category == category)
                byId.emplace(record.id, i);
        }
        return byId;
    }

    AIFactStore& facts;
    std::map<int32_t, std::unordered_map<int32_t, int>> indexes;
};

// Does nothing without a faction or galaxy. Without an agent it still runs, but foreign ships are
// passed over and no needs are raised. Own ships must go before foreign ones, so that a ship taken
// over by this faction already carries its id when remembered foreign ships are checked.
void AIFactGatherer::gatherFacts(AIFactStore& facts, AIAgent* agent, const Faction* faction, const GalaxyData* galaxy)
{
    if (!faction || !galaxy)
        return;
    Lookup lookup(facts);
    gatherShips(lookup, *faction);
    gatherSeenShips(facts, lookup, *faction, agent ? agent->getGameData() : nullptr);
    gatherStarsystems(facts, lookup, agent, *faction, *galaxy);
    // Runs on every gathering, as planet owners and values change. A system expanded just before
    // is passed twice; the class written the first time keeps its own planets from raising a
    // second need.
    for (int32_t systemId : faction->exploredStarsystems)
        if (const Starsystem* system = galaxy->getStarsystem(systemId))
            planetPass(lookup, agent, *faction, *system);
}

void AIFactGatherer::gatherShips(Lookup& lookup, const Faction& faction)
{
    for (const auto& entry : faction.getRegisteredUnits()) {
        const SpaceUnit* unit = entry.second;
        if (!unit || unit->unitType != SPACEUNIT_SPACESHIP)
            continue;
        bool created = false;
        AIFact* fact = lookup.findOrCreate(WMFC_SHIP, unit->id, created);
        if (!fact)
            continue;
        writeFaction(*fact, unit->factionID);
        fact->setLocation(locationOf(*unit));
    }
}

void AIFactGatherer::gatherSeenShips(AIFactStore& facts, Lookup& lookup, const Faction& faction,
                                     const GameData* gameData)
{
    // Without game data no remembered ship can be checked, so the foreign ship facts stay as they
    // are.
    if (!gameData)
        return;
    // What the faction sees now: the server's known-unit table of the faction.
    std::vector<const SpaceUnit*> seen;
    for (const auto& entry : faction.spaceUnitMembership) {
        const SpaceUnit* unit = entry.second != 0 ? gameData->getSpaceUnit(entry.first) : nullptr;
        if (unit && unit->unitType == SPACEUNIT_SPACESHIP && !unit->destroyed && unit->factionID != -1 &&
            unit->factionID != faction.id)
            seen.push_back(unit);
    }
    std::map<int32_t, int32_t> seenFaction;
    for (const SpaceUnit* unit : seen)
        seenFaction[unit->id] = unit->factionID;
    // Out of sight a foreign ship stays known where it was last seen (gathering removes no fact it made):
    // the fleet at a home an explorer passed is still a target for Attack. It is forgotten once it is gone,
    // destroyed or no longer of that faction, and once an own ship looks at the place it was last seen,
    // within its sensor range, and does not see it there.
    // The own ships that look, by star system (built only when a remembered ship is there to look for).
    std::unordered_map<int32_t, std::vector<const Spaceship*>> lookouts;
    bool lookoutsBuilt = false;
    // True when an own living ship in the same star system has the fact's last location within its
    // sensor radius, the edge included. Squares are compared to avoid a root: radius 10 and
    // distance 8 give 64 <= 100, so the place counts as looked at. Facts located outside a star
    // system never do.
    const auto lookedAt = [&](const AIFact& fact) {
        if (!fact.has(AIFact::FIELD_LOCATION) || fact.location.type != LOCATION_STARSYSTEM)
            return false;
        if (!lookoutsBuilt) {
            lookoutsBuilt = true;
            for (const auto& entry : faction.getRegisteredUnits()) {
                const auto* own = dynamic_cast<const Spaceship*>(entry.second);
                if (own && !own->destroyed && own->locationType == LOCATION_STARSYSTEM && own->sensorRadius > 0.0f)
                    lookouts[own->locationID].push_back(own);
            }
        }
        const auto here = lookouts.find(fact.location.id);
        if (here == lookouts.end())
            return false;
        const Ogre::Vector3 where(fact.location.x, fact.location.y, fact.location.z);
        for (const Spaceship* own : here->second)
            if (own->position.squaredDistance(where) <= own->sensorRadius * own->sensorRadius)
                return true;
        return false;
    };
    AIFact pattern;
    pattern.flags = AIFact::FIELD_CATEGORY;
    pattern.category = WMFC_SHIP;
    std::vector<AIFact*> known;
    facts.collect(pattern, known, false);
    std::vector<int32_t> forgotten;
    for (const AIFact* fact : known) {
        // Own ships are left to gatherShips, and facts lacking a faction or id cannot be judged
        // here.
        if (!fact->has(AIFact::FIELD_FACTION | AIFact::FIELD_ID) || fact->faction == faction.id)
            continue;
        // A ship still in sight is kept unless its faction changed. In that case the old fact is
        // dropped and the last loop below adds a new one under the new faction.
        const auto stillSeen = seenFaction.find(fact->id);
        if (stillSeen != seenFaction.end()) {
            if (stillSeen->second != fact->faction)
                forgotten.push_back(fact->id);
            continue;
        }
        const SpaceUnit* unit = gameData->getSpaceUnit(fact->id);
        if (!unit || unit->destroyed || unit->factionID != fact->faction || lookedAt(*fact))
            forgotten.push_back(fact->id);
    }
    // Removal waits until the walk over the collected pointers is over and goes by id. The Lookup
    // entry must go along with the fact, or it would point at a position that no longer holds it.
    for (int32_t id : forgotten) {
        AIFact byId;
        byId.flags = AIFact::FIELD_CATEGORY | AIFact::FIELD_ID;
        byId.category = WMFC_SHIP;
        byId.id = id;
        if (AIFact* fact = facts.findFirst(byId, false))
            if (fact->faction != faction.id) {
                facts.remove(fact);
                lookup.forget(WMFC_SHIP, id);
            }
    }
    for (const SpaceUnit* unit : seen) {
        bool created = false;
        AIFact* fact = lookup.findOrCreate(WMFC_SHIP, unit->id, created);
        if (!fact)
            continue;
        writeFaction(*fact, unit->factionID);
        fact->setLocation(locationOf(*unit));
    }
}

void AIFactGatherer::gatherStarsystems(AIFactStore& facts, Lookup& lookup, AIAgent* agent, const Faction& faction,
                                       const GalaxyData& galaxy)
{
    AIFact pattern;
    pattern.flags = AIFact::FIELD_CATEGORY;
    pattern.category = WMFC_STARSYSTEM;
    std::vector<AIFact*> known;
    facts.collect(pattern, known, false);
    if (known.empty()) {
        // The first gathering: every explored system, in ascending id order (the set's order).
        for (int32_t systemId : faction.exploredStarsystems) {
            const Starsystem* system = galaxy.getStarsystem(systemId);
            if (!system)
                continue;
            bool created = false;
            AIFact* fact = lookup.findOrCreate(WMFC_STARSYSTEM, systemId, created);
            if (!fact)
                continue;
            // The fact may already exist here: expanding an earlier system adds facts for the far
            // ends of its lanes, located at that time.
            if (created)
                fact->setLocation(locationOf(*system));
            // The value must be written before the expansion, which adds facts and may leave this
            // pointer dangling. It also marks the system as done, so its asteroid fields are not
            // added again by the next gathering.
            writeValue(*fact, 1.0f);
            newlyExplored(facts, lookup, agent, faction, galaxy, *system);
        }
        return;
    }
    // The later walk: ids first, as the newly-explored step adds facts and may move the records.
    std::vector<int32_t> ids;
    // Candidates are facts without a positive value, such as lane ends not yet explored when they
    // were added. A fact with no id enters as -1 and is skipped below.
    for (auto it = known.rbegin(); it != known.rend(); ++it)
        if (!(*it)->has(AIFact::FIELD_VALUE) || !((*it)->value > 0.0f))
            ids.push_back((*it)->has(AIFact::FIELD_ID) ? (*it)->id : -1);
    for (int32_t systemId : ids) {
        if (systemId == -1 || !faction.hasExplored(systemId))
            continue;
        bool created = false;
        AIFact* fact = lookup.findOrCreate(WMFC_STARSYSTEM, systemId, created);
        if (fact)
            writeValue(*fact, 1.0f);
        if (const Starsystem* system = galaxy.getStarsystem(systemId))
            newlyExplored(facts, lookup, agent, faction, galaxy, *system);
    }
}

// Expands one system once: facts for the far ends of lanes the faction does not know yet, one fact
// for each field holding boronium, then the planets.
void AIFactGatherer::newlyExplored(AIFactStore& facts, Lookup& lookup, AIAgent* agent, const Faction& faction,
                                   const GalaxyData& galaxy, const Starsystem& system)
{
    const int32_t systemId = system.id;
    for (const auto& entry : system.starlanes) {
        const Starlane* lane = entry.second;
        if (!lane || faction.knowsStarlane(*lane))
            continue;
        // Picks the end that is not this system: for a lane from 4 to 9, system 4 gets 9 and
        // system 9 gets 4.
        const int32_t otherId = lane->from != systemId ? lane->from : lane->to;
        bool created = false;
        AIFact* fact = lookup.findOrCreate(WMFC_STARSYSTEM, otherId, created);
        if (fact && created)
            if (const Starsystem* other = galaxy.getStarsystem(otherId))
                fact->setLocation(locationOf(*other));
    }
    for (size_t i = 0; i < system.asteroidFields.size(); ++i) {
        const AsteroidField* field = system.asteroidFields[i];
        const float boronium = field ? fieldBoronium(system.getGameData(), *field) : 0.0f;
        if (!(boronium > 0.0f))
            continue;
        // Added directly instead of through the Lookup, because all fields of a system share the
        // system's id and are told apart by index. That index is the place in asteroidFields, so
        // skipped fields leave gaps.
        AIFact* fact = facts.add(WMFC_ASTEROIDS);
        if (!fact)
            continue;
        fact->flags |= AIFact::FIELD_ID | AIFact::FIELD_INDEX | AIFact::FIELD_FACTION | AIFact::FIELD_VALUE;
        fact->id = systemId;
        fact->index = static_cast<int32_t>(i);
        fact->faction = -1;
        fact->value = boronium;
        AIFactLocation location;
        location.type = 0;
        location.id = systemId;
        location.x = field->center.x;
        location.y = field->center.y;
        location.z = field->center.z;
        fact->setLocation(location);
    }
    planetPass(lookup, agent, faction, system);
}

// Adds up the boronium of the field's asteroids that game data still finds. Ids that are gone or
// name another kind of unit add nothing, and a sum of 0 means the field gets no fact.
float AIFactGatherer::fieldBoronium(const GameData* gameData, const AsteroidField& field)
{
    if (!gameData)
        return 0.0f;
    float sum = 0.0f;
    for (int32_t id : field.asteroidIDs) {
        const SpaceUnit* unit = gameData->getSpaceUnit(id);
        const auto* asteroid = unit && unit->unitType == SPACEUNIT_ASTEROID ? dynamic_cast<const Asteroid*>(unit)
                                                                                  : nullptr;
        if (asteroid)
            sum += asteroid->getResource(BORONIUM);
    }
    return sum;
}

void AIFactGatherer::planetPass(Lookup& lookup, AIAgent* agent, const Faction& faction, const Starsystem& system)
{
    AIEconomyModule* economy = agent ? agent->getEconomyModule() : nullptr;
    for (const Planet* planet : system.planets) {
        if (!planet)
            continue;
        const int32_t planetId = planet->id;
        bool created = false;
        AIFact* fact = lookup.findOrCreate(WMFC_PLANET, planetId, created);
        if (!fact)
            continue;
        if (created)
            fact->setLocation(locationOf(*planet));
        writeFaction(*fact, planet->factionID);
        // The class doubles as a mark that this planet was already taken in as an own one, so the
        // need is raised and the role chosen only once. Later building does not change the role
        // here.
        if (!fact->has(AIFact::FIELD_CLASS) && planet->factionID == faction.id) {
            if (economy) {
                economy->addNeed(AI_NEED_INDUSTRIAL, planetId);
                fact = lookup.findOrCreate(WMFC_PLANET, planetId, created); // the addition may move records
                if (!fact)
                    continue;
            }
            bool orbital = false;
            // Unfinished structures count towards the role too, unlike in planetValue, where only
            // finished ones add to the sum.
            for (const auto& slot : planet->getSlots()) {
                const PlanetComponentDefinition* component = slot.second ? slotComponent(*slot.second) : nullptr;
                // Orbital by its kind: the orbital structures, and the orbital modules ships bring (the home
                // colony's module among them, which stands on a building slot).
                if (component && (component->category == COMPONENT_CLASS_ORBITAL ||
                                  component->category == COMPONENT_CLASS_SHIPMODULE))
                    orbital = true;
            }
            writeClass(*fact, orbital ? AI_ROLE_MIX : AI_ROLE_CIVIL);
        }
        writeValue(*fact, planetValue(*planet, faction));
    }
}

// Finished components, productivity and balance are summed, and a main planet gets half as much
// again. With 3 components, productivity 2 and balance 1 the sum is 6, or 9 for a main planet;
// owned by this faction it becomes 18.
float AIFactGatherer::planetValue(const Planet& planet, const Faction& faction)
{
    float value = 0.0f;
    for (const auto& slot : planet.getSlots())
        if (slot.second && slot.second->buildingFinished && slotComponent(*slot.second))
            value += 1.0f;
    if (const PlanetDynamics* state = planet.getDynamics()) {
        value += state->productivity + static_cast<float>(computePlanetBalance(*state, faction.resources, &faction));
        if (state->mainPlanet)
            value *= 1.5f;
    }
    // An own planet is worth at least 2, even with a zero or negative sum. Other planets keep the
    // plain sum, which a negative balance can push below zero.
    if (planet.factionID == faction.id)
        return 2.0f * (value > 1.0f ? value : 1.0f);
    return value;
}
