/*
 * Builds the galaxy of a new match: systems are placed first, then joined by lanes, and
 * finishGalaxy registers the lanes and adds the stargates. generateFor clears the candidate list
 * and leads through the virtual generateGalaxy to the free function, which seeds the generator and
 * picks a shape. The spiral works arm by arm and ring by ring, while cluster and disc share
 * placePoints and generatePlacedGalaxy. Adding, dropping or reordering a random draw changes the
 * galaxy a fixed seed yields.
 */
#include "gamedata/GalaxyGenerator.h"

#include <algorithm>
#include <cmath>

#include "core/GeometryHelpers.h"
#include "core/Globals.h"
#include "core/Logging.h"
#include "core/Utilities.h"
#include "gamedata/GalaxyCreationParameters.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/SaturatingTruncate.h"
#include "gamedata/SpaceUnitIDManager.h"
#include "gamedata/Starlane.h"
#include "gamedata/Starsystem.h"
#include "gamedata/StarsystemGroup.h"
#include "platform/Clock.h"

namespace {
void logGenerator(const std::string& message) { writeLog(message, "log.txt"); }

float uniform() { return randomFloat(0.0f, 1.0f); }

// Rings per arm and systems per ring step of the five spiral sizes.
struct SpiralSize {
    int rings;
    float factor;
};
const SpiralSize SPIRAL_SIZES[] = {{4, 0.1f}, {6, 0.15f}, {8, 0.25f}, {10, 0.5f}, {12, 0.75f}};
const char* const ARM_NAMES[] = {"Alpha", "Sigma", "Gamma", "Delta", "Epsilon", "Zeta", "Lambda"};
const int MAX_ARMS = 7;
const int MAX_SIZE = 4;

const char* const SYLLABLES[] = {"fu",  "ku",  "shi", "ma",  "ta",   "ro",  "ko",  "an",  "dro", "me",
                                 "aca", "mar", "nar", "bens", "age", "nau", "far", "al",  "ham", "be",
                                 "bot", "bun", "da",  "cur", "sa",   "en",  "if",  "rud", "ga",  "gru",
                                 "mi",  "um",  "ha",  "dar", "he",   "ze",  "ja",  "ok",  "ul",  "su"};

// The home candidates of a star cluster and a disc: their first systems.
const size_t PLACED_HOME_SYSTEMS = 4;
// Points lie within the unit sphere (or disc) and the galaxy is this much bigger.
const float PLACEMENT_SCALE = 200.0f;

// Unknown sizes get the 25 systems of size 2, so cluster and disc need no clamping. The smallest
// disc has only two systems and thus just two home candidates.
int systemCountOf(int size, bool disc)
{
    switch (size) {
    case 0:
        return disc ? 2 : 10;
    case 1:
        return 15;
    case 2:
        return 25;
    case 3:
        return 40;
    case 4:
        return 60;
    default:
        return 25;
    }
}

int clampSetting(int value, int low, int high, const char* what)
{
    const int used = std::min(std::max(value, low), high);
    if (used != value)
        logGenerator(std::string("Galaxy generation: spiral ") + what + " " + std::to_string(value) +
                     " is out of range, " + std::to_string(used) + " used");
    return used;
}

Starlane* addLane(std::map<int32_t, Starlane*>& lanes, int32_t from, int32_t to)
{
    auto* lane = new Starlane(GalaxyData::nextStarlaneId++, from, to);
    lanes[lane->id] = lane;
    return lane;
}

bool hasLane(const std::map<int32_t, Starlane*>& lanes, int32_t a, int32_t b)
{
    for (const auto& entry : lanes) {
        const Starlane* lane = entry.second;
        if ((lane->from == a && lane->to == b) || (lane->from == b && lane->to == a))
            return true;
    }
    return false;
}

std::set<int32_t> systemsWithLanes(const std::map<int32_t, Starlane*>& lanes)
{
    std::set<int32_t> ends;
    for (const auto& entry : lanes) {
        ends.insert(entry.second->from);
        ends.insert(entry.second->to);
    }
    return ends;
}

// Index 0 without a draw for a single entry, else roundToInt ((count - 1) x u).
Starsystem* pickFirstRingSystem(const std::vector<Starsystem*>& list)
{
    if (list.size() == 1)
        return list.front();
    // With three systems, draws of 0.2, 0.5 and 0.9 give 0.4, 1.0 and 1.8 and thus indexes 0, 1
    // and 2. The list must not be empty; generateRing puts at least one system in each first ring.
    return list[static_cast<size_t>(roundToInt(static_cast<float>(list.size() - 1) * uniform()))];
}

// A new generated system at the position, stored in the galaxy.
Starsystem* placeSystem(GameData* gameData, GalaxyData& galaxy, const std::wstring& name, const Ogre::Vector3& at)
{
    const int32_t id = SpaceUnitIDManager::nextID();
    Starsystem* system = Starsystem::generate(gameData, id, name);
    system->position = at;
    galaxy.addStarsystem(system);
    return system;
}

// 0 without a draw when span is 0, else roundToInt (span x u).
int drawOffset(int span) { return span == 0 ? 0 : roundToInt(static_cast<float>(span) * uniform()); }

// One ring of one spiral arm: its group and its systems, which join the arm's table.
void generateRing(GameData* gameData, GalaxyData& galaxy, int arm, int ring, const SpiralSize& size, float step,
                  std::map<int32_t, Starsystem*>& armTable, std::vector<Starsystem*>& firstRing,
                  std::vector<int32_t>& homeSystems)
{
    const int n = size.rings;
    // The centre lies 48 to 192 from the origin for n = 4. Each ring lags 5 degrees behind the one
    // inside it, which bends the arm: with four arms, ring 2 of arm 1 sits at 90 - 10 = 80
    // degrees.
    const Ogre::Vector3 centre = rotateAroundY(Ogre::Vector3(0.0f, 0.0f, static_cast<float>((ring + 1) * n * 12)),
                                               static_cast<float>(arm) * step - 5.0f * static_cast<float>(ring));
    const std::string groupName = std::string(ARM_NAMES[arm]) + " " + std::to_string(ring);
    auto* group = new StarsystemGroup(utf8ToWide(groupName));
    galaxy.addStarsystemGroup(group);
    // c falls from n + 1 at the innermost ring to 2 at the outermost, so outer rings hold no more
    // systems than inner ones and scatter less. For n = 4, ring 0 has c = 5 and e = 70: offsets
    // reach 69 along x and z and 3 x 4 = 12 in height.
    const int c = n - ring + 1;
    const float count = static_cast<float>(c) * size.factor;
    const int e = c * (n + 10);
    // Comparing as floats rounds the count up, so even a count below 1 gives a ring one system.
    // Size 2 has c = 9 at ring 0 and 9 x 0.25 = 2.25, which makes three.
    for (int k = 0; static_cast<float>(k) < count; ++k) {
        // Separate statements fix the order of the draws. As arguments of one call they could be
        // evaluated in any order, and a seed might give different galaxies on different platforms.
        const int dz = drawOffset(e - 1);
        const int dy = drawOffset(c - 1);
        const int dx = drawOffset(e - 1);
        const Ogre::Vector3 at(centre.x + static_cast<float>(dx), centre.y + 3.0f * static_cast<float>(dy),
                               centre.z + static_cast<float>(dz));
        Starsystem* system = placeSystem(gameData, galaxy, utf8ToWide(groupName + " - " + std::to_string(k)), at);
        armTable[system->id] = system;
        group->addStarsystem(system);
        if (ring == 0)
            firstRing.push_back(system);
        if (k == 0)
            homeSystems.push_back(system->id);
    }
    group->updateCenter(galaxy.getStarsystemMap());
}

// The lane builder's last steps, shared by every shape.
void finishGalaxy(GalaxyData& galaxy, int size)
{
    // Call this after the last lane is in the table: registration has to cover all lanes before
    // the stargates are made.
    galaxy.registerStarlanes();
    galaxy.createStargates(SpaceUnitIDManager::nextID());
    galaxy.galaxySize = size;
}

// Squared distance of the candidate to the nearest placed point is above the threshold.
bool isFreeOf(const std::vector<Ogre::Vector3>& placed, const Ogre::Vector3& candidate, float threshold)
{
    // The threshold is a squared distance: 2.0 asks for a gap of more than about 1.41. With
    // nothing placed yet any candidate passes.
    for (const Ogre::Vector3& point : placed)
        if (point.squaredDistance(candidate) <= threshold)
            return false;
    return true;
}

Ogre::Vector3 drawSpherePoint(float)
{
    const float z = randomFloat(-1.0f, 1.0f);
    const float y = randomFloat(-1.0f, 1.0f);
    const float x = randomFloat(-1.0f, 1.0f);
    Ogre::Vector3 point(x, y, z);
    const float squared = point.squaredLength();
    // A point outside the unit sphere is pulled onto its surface instead of being drawn again, so
    // (1, 1, 0) becomes about (0.71, 0.71, 0) and a point always costs three draws.
    if (squared > 1.0f)
        point /= std::sqrt(squared);
    return point;
}

Ogre::Vector3 drawDiscPoint(float p)
{
    const float x = randomFloat(-1.0f, 1.0f);
    // w is half the width of the disc at x: with p = 1 and x = 0.6 it is 0.8, and at x = 1 it is
    // 0. A smaller p flattens the disc into an ellipse.
    const float w = std::sqrt(std::fabs((1.0f - x * x) * p));
    const float z = randomFloat(-w, w);
    return Ogre::Vector3(x, 0.0f, z);
}

// n points, each drawn until one keeps clear of the others; the last attempt of a round is always discarded,
// and after it the clearance shrinks and the point starts over.
std::vector<Ogre::Vector3> placePoints(int n, int attempts, Ogre::Vector3 (*draw)(float), float shape)
{
    std::vector<Ogre::Vector3> placed;
    float threshold = 2.0f;
    while (static_cast<int>(placed.size()) < n) {
        bool found = false;
        // attempts has to be at least 2, since the last draw is never accepted and a single one
        // would loop forever. That draw still moves the random sequence on, so leaving it out
        // would change a seed's galaxy.
        for (int attempt = 1; attempt <= attempts && !found; ++attempt) {
            const Ogre::Vector3 candidate = draw(shape);
            if (attempt < attempts && isFreeOf(placed, candidate, threshold)) {
                placed.push_back(candidate);
                found = true;
            }
        }
        // The smaller clearance, 2.0, then 1.5, then 1.125, stays for all later points. Without it
        // the loop could not end once the space is full.
        if (!found)
            threshold *= 0.75f;
    }
    return placed;
}

GalaxyData* generatePlacedGalaxy(GameData* gameData, const GalaxyCreationParameters& parameters,
                                 std::vector<int32_t>& homeSystems, const std::vector<Ogre::Vector3>& points)
{
    auto* galaxy = new GalaxyData(gameData);
    for (const Ogre::Vector3& point : points) {
        const std::wstring name = randomStarName();
        Starsystem* system = placeSystem(gameData, *galaxy, name, point * PLACEMENT_SCALE);
        // The clearance only shrinks while points are placed, so these first four kept at least as
        // wide a gap as later ones. The list must come in empty, or fewer than four are added.
        if (homeSystems.size() < PLACED_HOME_SYSTEMS)
            homeSystems.push_back(system->id);
    }
    connectStarsystems(galaxy->getStarsystemMap(), galaxy->getStarlaneTable());
    finishGalaxy(*galaxy, parameters.size);
    return galaxy;
}
} // namespace

// ---- the generator seam ----------------------------------------------------------------------------

GalaxyData* GalaxyGenerator::generateFor(GameData& data, const GalaxyCreationParameters& parameters,
                                         std::vector<int32_t>& homeCandidates)
{
    gameData = &data;
    homeCandidates.clear();
    GalaxyData* galaxy = generateGalaxy(parameters, homeCandidates);
    gameData = nullptr;
    return galaxy;
}

GalaxyData* GalaxyGenerator::generateGalaxy(const GalaxyCreationParameters& parameters,
                                            std::vector<int32_t>& homeCandidates)
{
    // The leading :: picks the free function; without it the name would find this two-argument
    // member and not compile.
    return ::generateGalaxy(gameData, parameters, homeCandidates);
}

// ---- shapes ----------------------------------------------------------------------------------------

GalaxyData* generateGalaxy(GameData* gameData, const GalaxyCreationParameters& parameters,
                           std::vector<int32_t>& homeSystems)
{
    const int32_t seed =
        truncateTo<int32_t>(Globals::getSingleton()->getNumberOrZero("galaxyParameters", "galaxy", "randomSeed"));
    seedRandom(seed == 0 ? getTickCount() : static_cast<uint32_t>(seed));
    if (parameters.type == 1)
        return generateSpiralGalaxy(gameData, parameters, homeSystems);
    if (parameters.type == 2)
        return generateDiscGalaxy(gameData, parameters, homeSystems);
    return generateStarclusterGalaxy(gameData, parameters, homeSystems);
}

GalaxyData* generateSpiralGalaxy(GameData* gameData, const GalaxyCreationParameters& parameters,
                                 std::vector<int32_t>& homeSystems)
{
    // Sizes and arms outside the tables have no rings, factor or names: map them into the tables.
    const int size = clampSetting(parameters.size, 0, MAX_SIZE, "size");
    const int arms = clampSetting(parameters.arms, 1, MAX_ARMS, "arms");
    const SpiralSize& table = SPIRAL_SIZES[size];
    auto* galaxy = new GalaxyData(gameData);
    galaxy->galaxyRadius = static_cast<float>(table.rings * 18 * (table.rings + 1));
    const float step = 360.0f / static_cast<float>(arms);
    std::vector<std::vector<Starsystem*>> firstRings(static_cast<size_t>(arms));
    for (int arm = 0; arm < arms; ++arm) {
        // Each arm runs on its own sequence, seeded from the state the previous arm left.
        seedRandom(static_cast<uint32_t>(roundToInt(uniform() * 32767.0f)));
        // A fresh table per arm keeps connectStarsystems from linking across arms; the lanes
        // themselves all go into the galaxy's one table.
        std::map<int32_t, Starsystem*> armTable;
        for (int ring = 0; ring < table.rings; ++ring)
            generateRing(gameData, *galaxy, arm, ring, table, step, armTable, firstRings[static_cast<size_t>(arm)],
                         homeSystems);
        connectStarsystems(armTable, galaxy->getStarlaneTable());
    }
    // Each arm has its own network by now, and one lane per pair of arms joins them: three arms
    // give 3 lanes, seven give 21, a single arm none.
    for (int i = 0; i < arms; ++i)
        for (int j = i + 1; j < arms; ++j) {
            const Starsystem* from = pickFirstRingSystem(firstRings[static_cast<size_t>(i)]);
            const Starsystem* to = pickFirstRingSystem(firstRings[static_cast<size_t>(j)]);
            addLane(galaxy->getStarlaneTable(), from->id, to->id);
        }
    finishGalaxy(*galaxy, size);
    return galaxy;
}

GalaxyData* generateStarclusterGalaxy(GameData* gameData, const GalaxyCreationParameters& parameters,
                                      std::vector<int32_t>& homeSystems)
{
    const std::vector<Ogre::Vector3> points =
        placePoints(systemCountOf(parameters.size, false), 666, drawSpherePoint, 0.0f);
    return generatePlacedGalaxy(gameData, parameters, homeSystems, points);
}

GalaxyData* generateDiscGalaxy(GameData* gameData, const GalaxyCreationParameters& parameters,
                               std::vector<int32_t>& homeSystems)
{
    const float e = std::isfinite(parameters.eccentricity) ? parameters.eccentricity : 0.0f;
    // An eccentricity of 0.5 gives p = 0.75. From 1 upwards p is held at 0 and the disc becomes a
    // line along x.
    const float p = std::max(0.0f, 1.0f - e * e);
    const std::vector<Ogre::Vector3> points = placePoints(systemCountOf(parameters.size, true), 1000, drawDiscPoint, p);
    return generatePlacedGalaxy(gameData, parameters, homeSystems, points);
}

// ---- lanes -----------------------------------------------------------------------------------------

void connectStarsystems(const std::map<int32_t, Starsystem*>& table, std::map<int32_t, Starlane*>& lanes)
{
    if (table.empty())
        return;
    std::set<int32_t> visited;
    linkNearestStarsystems(table.begin()->second, table, lanes, visited);
    for (const auto& entry : table) {
        Starsystem* system = entry.second;
        if (visited.count(system->id))
            continue;
        // Taken anew each time, because lanes have been added since. An unvisited system has no
        // lane yet, so it cannot find itself in the set, and one lane to the nearest linked system
        // ties it to the existing network.
        const std::set<int32_t> linked = systemsWithLanes(lanes);
        for (const Starsystem* other : GalaxyData::sortStarsystemsByDistance(system, table))
            if (linked.count(other->id)) {
                addLane(lanes, system->id, other->id);
                break;
            }
        linkNearestStarsystems(system, table, lanes, visited);
    }
}

void linkNearestStarsystems(Starsystem* system, const std::map<int32_t, Starsystem*>& table,
                            std::map<int32_t, Starlane*>& lanes, std::set<int32_t>& visited)
{
    // Marked before the recursion, so two systems that are each other's nearest do not call each
    // other without end.
    visited.insert(system->id);
    const std::vector<Starsystem*> nearest = GalaxyData::sortStarsystemsByDistance(system, table);
    const int b = randomInt(0, 100);
    // A b of 85 gives two neighbours, 95 three, and 80 or less one. A neighbour already linked
    // still uses up its turn, so a call may add no lane at all.
    const size_t k = b > 90 ? 3 : b > 80 ? 2 : 1;
    for (size_t i = 0; i < k && i < nearest.size(); ++i) {
        Starsystem* other = nearest[i];
        if (!hasLane(lanes, system->id, other->id))
            addLane(lanes, system->id, other->id);
        if (!visited.count(other->id))
            linkNearestStarsystems(other, table, lanes, visited);
    }
}

std::wstring randomStarName()
{
    const int syllables = randomInt(0, 2) + 2;
    std::string name;
    // Draws of 0.1 and 0.6 give 3.9 and 23.4, thus indexes 4 and 23 and the name "tacur". The
    // factor 39 is the last index of SYLLABLES and has to follow its length.
    for (int i = 0; i < syllables; ++i)
        name += SYLLABLES[roundToInt(uniform() * 39.0f)];
    return utf8ToWide(name);
}
