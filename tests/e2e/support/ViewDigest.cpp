/*
 * Turns a faction's view of a match into text and finds where two such texts part. viewDigest()
 * writes a header and then units, planets, resources and research in that fixed order, each
 * section through its own append function. Planets and research are sorted by id first, because
 * the order in which they are stored need not agree between two copies of the same match.
 * describeDigestDifference() works on the finished texts alone and needs no game data.
 */
#include "e2e/support/ViewDigest.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <vector>

#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starsystem.h"
#include "gamedata/Technology.h"
#include "ships/ShipShield.h"
#include "ships/Spaceship.h"

namespace {

// A float as its bit pattern: two views are equal only when the bytes are.
std::string bits(float value)
{
    // 1.0f becomes 3f800000. Values that compare equal can still differ here: 0.0f gives 00000000
    // and -0.0f gives 80000000. memcpy reads the pattern without breaking the aliasing rules.
    uint32_t pattern = 0;
    std::memcpy(&pattern, &value, sizeof(pattern));
    char text[16];
    std::snprintf(text, sizeof(text), "%08" PRIx32, pattern);
    return text;
}

// The kinds the visibility update reports, the only ones a client's copy follows unit by unit.
bool isReportedKind(int32_t kind)
{
    return kind == SPACEUNIT_SPACESHIP || kind == SPACEUNIT_STRUCTURE || kind == SPACEUNIT_DEEPSPACESTRUCTURE;
}

std::string unitLine(const SpaceUnit& unit)
{
    std::ostringstream line;
    line << "unit " << unit.id << " kind " << unit.unitType << " owner " << unit.factionID << " location "
         << unit.locationType << ":" << unit.locationID << " position " << bits(unit.position.x) << " "
         << bits(unit.position.y) << " " << bits(unit.position.z) << " hp " << unit.hitpoints << " shield ";
    // Units that are not ships, and ships without a shield, print "none", which stays distinct
    // from a shield whose energy is zero.
    const auto* ship = dynamic_cast<const Spaceship*>(&unit);
    const ShipShield* shield = ship ? ship->getShield() : nullptr;
    line << (shield ? bits(shield->energy) : std::string("none"));
    return line.str();
}

void appendUnits(const GameData& data, const Faction& faction, std::ostringstream& out)
{
    // The unit map is ordered by id.
    for (const auto& entry : data.getSpaceUnits()) {
        const SpaceUnit* unit = entry.second;
        if (!unit || !isReportedKind(unit->unitType))
            continue;
        // The faction's own units are listed without asking for a known mark; foreign ones need
        // it.
        if (unit->factionID == faction.id || faction.knowsSpaceUnit(unit->id))
            out << unitLine(*unit) << "\n";
    }
}

void appendPlanets(const GameData& data, std::ostringstream& out)
{
    const GalaxyData* galaxy = data.getGalaxy();
    if (!galaxy)
        return;
    // The map sorts by planet id, so the order of systems and of planets within them has no effect
    // on the text.
    std::map<int32_t, int32_t> owners;
    for (const Starsystem* system : galaxy->getStarsystems())
        for (const Planet* planet : system->planets)
            if (planet)
                owners[planet->id] = planet->factionID;
    for (const auto& entry : owners)
        out << "planet " << entry.first << " owner " << entry.second << "\n";
}

void appendResources(const Faction& faction, std::ostringstream& out)
{
    // Without a resource object the section is simply empty.
    if (!faction.resources)
        return;
    for (const auto& entry : faction.resources->resources.entries())
        out << "resource " << entry.first << " " << bits(entry.second) << "\n";
}

// By technology number id, the form the round-end message carries.
void appendResearch(const Faction& faction, std::ostringstream& out)
{
    // Progress is stored per technology pointer, and pointer order says nothing across two copies;
    // the number id gives both the same order.
    std::map<int32_t, int32_t> progress;
    for (const auto& entry : faction.researchProgress)
        if (entry.first)
            progress[entry.first->numberId] = entry.second;
    for (const auto& entry : progress)
        out << "research " << entry.first << " progress " << entry.second << "\n";
    std::vector<int32_t> owned;
    for (const Technology* technology : faction.technologies)
        if (technology)
            owned.push_back(technology->numberId);
    // Sorting keeps duplicates, so a technology held twice shows as two lines.
    std::sort(owned.begin(), owned.end());
    for (int32_t numberId : owned)
        out << "technology " << numberId << "\n";
    // Written even when nothing is being researched, as -1, so that starting or ending research
    // changes this line.
    out << "researching " << (faction.actualResearch ? faction.actualResearch->numberId : -1) << "\n";
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final line without a newline is still returned, and a closing newline adds no empty line:
    // "a" and "a\n" both give one line.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

std::string viewDigest(const GameData& data, int32_t factionId)
{
    std::ostringstream out;
    // Views of different rounds or factions already differ in the first line.
    out << "faction " << factionId << " round " << data.round << "\n";
    const Faction* faction = data.getFaction(factionId);
    if (!faction) {
        // An unknown faction gives a two-line digest, not an empty one, so it cannot equal that of
        // an existing faction.
        out << "missing\n";
        return out.str();
    }
    appendUnits(data, *faction, out);
    appendPlanets(data, out);
    appendResources(*faction, out);
    appendResearch(*faction, out);
    return out.str();
}

std::string describeDigestDifference(const std::string& expected, const std::string& actual)
{
    if (expected == actual)
        return {};
    const std::vector<std::string> left = splitLines(expected);
    const std::vector<std::string> right = splitLines(actual);
    size_t at = 0;
    while (at < left.size() && at < right.size() && left[at] == right[at])
        ++at;
    std::ostringstream text;
    text << "line " << at + 1 << ": expected \"" << (at < left.size() ? left[at] : std::string("(end)"))
         << "\", actual \"" << (at < right.size() ? right[at] : std::string("(end)")) << "\"";
    // Reached when the lines all match although the strings do not, as with a closing newline on
    // one side only.
    if (at == left.size() && at == right.size())
        text << " (the texts differ only in line endings)";
    return text.str();
}
