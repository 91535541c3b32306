/*
 * Links technologies to one another, tests whether a faction meets the requirements of one, and
 * turns them into cache records and back. Pointers cannot be stored, so records name other objects
 * by id: readBinary and readLinksBinary only collect those ids, and the caller turns them into
 * pointers later. Each read method must take the fields in exactly the order its write method puts
 * them out. The number id functions at the end share one process-wide counter.
 */
#include "gamedata/Technology.h"

#include <algorithm>
#include <limits>

#include "core/Logging.h"
#include "gamedata/ComponentDefinition.h"
#include "gamedata/Faction.h"
#include "gamedata/PassiveBonus.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/TechCacheReader.h"
#include "gamedata/TechCacheWriter.h"

namespace {
// Keeps the list free of duplicates and in order of first insertion, by a linear search.
void appendOnce(std::vector<Technology*>& list, Technology* technology)
{
    if (std::find(list.begin(), list.end(), technology) == list.end())
        list.push_back(technology);
}

// Returns a reference, so the functions below read and change the same counter. It holds the last
// id handed out, not the next one.
int32_t& numberIdCounter()
{
    static int32_t counter = -1;
    return counter;
}

// The fewest bytes one list entry takes: a kind and an empty id; an empty id.
const size_t MIN_COMPONENT_BYTES = 8;
const size_t MIN_ID_BYTES = 4;
} // namespace

Technology::Technology(const std::string& id, int32_t numberId) : id(id), numberId(numberId) {}

// Both lists are updated together, so that requiredTechnologies and followTechnologies mirror each
// other. Code that fills one list directly has to keep the other in step.
void Technology::linkRequirement(Technology* technology, Technology* required)
{
    if (!technology || !required)
        return;
    appendOnce(technology->requiredTechnologies, required);
    appendOnce(required->followTechnologies, technology);
}

bool Technology::isAvailable(const Faction& faction) const
{
    auto owned = [&](const Technology* t) { return faction.hasTechnology(t); };
    if (diamond)
        return std::any_of(requiredTechnologies.begin(), requiredTechnologies.end(), owned);
    // all_of is true for an empty list, so an ordinary technology without requirements is
    // available at once, while any_of above makes a junction without any unavailable.
    return std::all_of(requiredTechnologies.begin(), requiredTechnologies.end(), owned);
}

std::set<Technology*> Technology::diamondFollowers() const
{
    // Looks one step ahead only: a junction that follows another junction is not included.
    std::set<Technology*> followers;
    for (Technology* follower : followTechnologies)
        if (follower->diamond)
            followers.insert(follower);
    return followers;
}

std::vector<PlanetComponentDefinition*> Technology::planetComponents() const
{
    std::vector<PlanetComponentDefinition*> planet;
    for (ComponentDefinition* component : components)
        if (component->getKind() == ComponentDefinition::KIND_PLANET_COMPONENT)
            if (auto* definition = dynamic_cast<PlanetComponentDefinition*>(component))
                planet.push_back(definition);
    return planet;
}

void Technology::addComponent(ComponentDefinition* component)
{
    if (component)
        components.push_back(component);
}

void Technology::addHull(ShipHull* hull)
{
    if (hull)
        hulls.push_back(hull);
}

void Technology::addPassiveBonus(PassiveBonus* bonus)
{
    if (bonus)
        passiveBonuses.push_back(bonus);
}

// ---- cache records ------------------------------------------------------------------------------

bool Technology::writeBinary(TechCacheWriter& out, const HullIdOf& hullId) const
{
    bool ok = out.writeString(id);
    out.writeInt32(numberId);
    out.writeByte(diamond);
    out.writeInt32(researchPoints);
    out.writeInt32(techCore);
    // The write stands before "&& ok" so that an earlier failure cannot short-circuit it away. A
    // refused text still leaves its field out, so after a false result the bytes no longer match
    // the layout and must not be used as a record.
    ok = out.writeString(coreType) && ok;
    out.writeInt32(level);
    for (const std::string* text : {&name, &iconTextureId, &description, &techClass})
        ok = out.writeString(*text) && ok;
    out.writeInt32(static_cast<int32_t>(components.size()));
    for (const ComponentDefinition* component : components) {
        out.writeInt32(component->getKind());
        ok = out.writeString(component->id) && ok;
    }
    out.writeInt32(static_cast<int32_t>(hulls.size()));
    // hullId is called only when there is a hull; an empty function would then throw
    // std::bad_function_call.
    for (const ShipHull* hull : hulls)
        ok = out.writeString(hullId(hull)) && ok;
    out.writeInt32(static_cast<int32_t>(passiveBonuses.size()));
    for (const PassiveBonus* bonus : passiveBonuses)
        ok = out.writeString(bonus->id) && ok;
    return ok;
}

bool Technology::writeLinksBinary(TechCacheWriter& out) const
{
    bool ok = true;
    out.writeInt32(numberId);
    out.writeInt32(static_cast<int32_t>(requiredTechnologies.size()));
    for (const Technology* required : requiredTechnologies)
        ok = out.writeString(required->id) && ok;
    return ok;
}

// The collected ids are appended to references without clearing it, so pass an empty one for each
// record. After a failure it may hold part of the lists.
bool Technology::readBinary(TechCacheReader& in, CacheReferences& references)
{
    if (!in.readString(id) || !in.readInt32(numberId) || !in.readByte(diamond) || !in.readInt32(researchPoints) ||
        !in.readInt32(techCore) || !in.readString(coreType) || !in.readInt32(level))
        return false;
    for (std::string* text : {&name, &iconTextureId, &description, &techClass})
        if (!in.readString(*text))
            return false;
    int32_t count = 0;
    // The minimum size bounds the loop before it starts: with 400 bytes left, a count above 400 /
    // 8 = 50 is refused here.
    if (!in.readCount(count, MIN_COMPONENT_BYTES))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        std::pair<int32_t, std::string> component;
        if (!in.readInt32(component.first) || !in.readString(component.second))
            return false;
        references.components.push_back(std::move(component));
    }
    // Hulls and bonuses are stored alike, a count and then ids, and hulls must come first as in
    // writeBinary.
    for (std::vector<std::string>* list : {&references.hulls, &references.passiveBonuses}) {
        if (!in.readCount(count, MIN_ID_BYTES))
            return false;
        for (int32_t i = 0; i < count; ++i) {
            std::string referenced;
            if (!in.readString(referenced))
                return false;
            list->push_back(std::move(referenced));
        }
    }
    return true;
}

// Static, because the technology is not known until its number id has been read; the caller looks
// it up and links it. Ids are appended to requiredIds, which may be partly filled on failure.
bool Technology::readLinksBinary(TechCacheReader& in, int32_t& numberId, std::vector<std::string>& requiredIds)
{
    int32_t count = 0;
    if (!in.readInt32(numberId) || !in.readCount(count, MIN_ID_BYTES))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        std::string required;
        if (!in.readString(required))
            return false;
        requiredIds.push_back(std::move(required));
    }
    return true;
}

// ---- number ids ---------------------------------------------------------------------------------

int32_t nextTechnologyNumberId()
{
    int32_t& counter = numberIdCounter();
    // Tested before the increment, since going past the largest int32_t would be signed overflow.
    // The counter stays at the maximum, so later calls fail too.
    if (counter == std::numeric_limits<int32_t>::max()) {
        logTechnology("## ERROR - Technology ## no technology number id left");
        return -1;
    }
    return ++counter;
}

// Keeps new ids clear of ids that were assigned elsewhere: after raising a counter of 4 to 10, the
// next id is 11. It never lowers the counter.
void raiseTechnologyNumberId(int32_t n)
{
    if (numberIdCounter() < n)
        numberIdCounter() = n;
}

int32_t currentTechnologyNumberId() { return numberIdCounter(); }

void resetTechnologyNumberId() { numberIdCounter() = -1; }
