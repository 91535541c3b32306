/*
 * Holds a character's ancestry: race, icon, skill points and special abilities, with point costing
 * and network serialisation. Each constructed object draws its own id and starts with every skill
 * at zero. Costs and the point budget come from the game parameters at call time, and the same
 * budget bounds skill values arriving from a stream. Writing and reading share one fixed field
 * order, so a change to either side needs the matching change in the other.
 */
#include "core/Ancestry.h"

#include <algorithm>
#include <cstdint>

#include "core/Globals.h"
#include "core/RaceTypes.h"
#include "core/SkillTypes.h"
#include "transport/BitStream.h"

std::string Ancestry::nextId()
{
    static int counter = 0;
    ++counter;
    return std::to_string(counter);
}

Ancestry::Ancestry() : id(nextId())
{
    // Gives every index below SKILL_COUNT an entry, so loops over skills also see those with no
    // points.
    for (int skill = 0; skill < SKILL_COUNT; ++skill)
        skills[skill] = 0;
}

Ancestry::Ancestry(const std::wstring& name) : Ancestry()
{
    this->name = name;
}

Ancestry* Ancestry::createCopy(const Ancestry& source)
{
    // The constructor draws a new id, so the copy never shares the source's. The caller owns the
    // returned object.
    Ancestry* copy = new Ancestry(source.name);
    copy->race = source.race;
    copy->iconId = source.iconId;
    copy->specialAbilities = source.specialAbilities;
    for (const auto& entry : source.skills)
        copy->skills[entry.first] = entry.second;
    return copy;
}

void Ancestry::setRaceType(int raceType)
{
    race = raceType;
    switch (raceType) {
    case RACE_HUMANS:
        iconId = "Icon/Portraits/RaceSelection/Humans";
        break;
    case RACE_XOR:
        iconId = "Icon/Portraits/RaceSelection/Xor";
        break;
    case RACE_ARTHROX:
        iconId = "Icon/Portraits/RaceSelection/Arthrox";
        break;
    // An unlisted race is still stored, but iconId keeps its previous value.
    default:
        break;
    }
}

bool Ancestry::hasSpecialAbility(const std::string& ability) const
{
    return std::find(specialAbilities.begin(), specialAbilities.end(), ability) != specialAbilities.end();
}

int Ancestry::maximumPoints()
{
    return static_cast<int>(getGameParameterFloat("ancestryCreation", "ancestryPoints", "maximumPoints"));
}

// Adds all skill values to the cost of the first three abilities; a fourth or later one adds
// nothing. Each cost is truncated before adding, so two costs of 1.5 add 2, not 3.
int Ancestry::usedPoints() const
{
    static const char* const costKeys[] = {"skillOne", "skillTwo", "skillThree"};
    // Summed in 64 bits so that large skill values can be clamped to the int range below instead
    // of overflowing.
    long long points = 0;
    for (const auto& entry : skills)
        points += entry.second;
    const size_t priced = std::min<size_t>(specialAbilities.size(), 3);
    for (size_t i = 0; i < priced; ++i)
        points += static_cast<long long>(getGameParameterFloat("ancestryCreation", "specialSkillCosts", costKeys[i]));
    if (points > INT32_MAX)
        return INT32_MAX;
    return points < INT32_MIN ? INT32_MIN : static_cast<int>(points);
}

void Ancestry::writeToBitStream(BitStream& stream) const
{
    stream.writeCompressedString(id);
    stream.writeCompressedString(iconId);
    stream.writeCompressedWideString(name);
    stream.writeBit(isCustom != 0);
    stream.writeInt32(race);
    stream.writeInt32(static_cast<int32_t>(specialAbilities.size()));
    for (const std::string& ability : specialAbilities)
        stream.writeCompressedString(ability);
    stream.writeInt32(static_cast<int32_t>(skills.size()));
    for (const auto& entry : skills) {
        stream.writeInt32(entry.first);
        stream.writeInt32(entry.second);
    }
}

bool Ancestry::readFromBitStream(BitStream& stream)
{
    bool custom = false;
    if (!stream.readCompressedString(id) || !stream.readCompressedString(iconId) ||
        !stream.readCompressedWideString(name) || !stream.readBit(custom))
        return false;
    isCustom = custom ? 1 : 0;
    int32_t raceRead = 0;
    if (!stream.readInt32(raceRead))
        return false;
    race = raceRead;
    return readSpecialAbilities(stream) && readSkills(stream);
}

bool Ancestry::readSpecialAbilities(BitStream& stream)
{
    specialAbilities.clear();
    // Each id takes at least its 8-bit length.
    std::vector<std::string> abilities;
    const bool ok = stream.readCountedList(abilities, MAX_STREAM_ABILITIES, 8,
                                           [](BitStream& in, std::string& ability) {
                                               return in.readCompressedString(ability);
                                           });
    if (ok)
        specialAbilities = std::move(abilities);
    return ok;
}

bool Ancestry::readSkills(BitStream& stream)
{
    const int budget = maximumPoints();
    // Caps each skill separately, not their sum. A budget of zero or less leaves only the int32
    // limit.
    const int32_t most = budget > 0 ? budget : INT32_MAX;
    std::vector<std::pair<int32_t, int32_t>> entries;
    // An entry is two 32-bit integers, hence 64 bits. One index or value out of range fails the
    // whole list.
    const bool ok = stream.readCountedList(entries, SKILL_COUNT, 64,
                                           [most](BitStream& in, std::pair<int32_t, int32_t>& entry) {
                                               return in.readInt32(entry.first) && in.readInt32(entry.second) &&
                                                      entry.first >= 0 && entry.first < SKILL_COUNT &&
                                                      entry.second >= 0 && entry.second <= most;
                                           });
    if (!ok)
        return false;
    // Reached only once the full list has passed, so a rejected list leaves skills unchanged. For
    // a repeated index the last value wins.
    for (const auto& entry : entries)
        skills[entry.first] = entry.second;
    return true;
}
