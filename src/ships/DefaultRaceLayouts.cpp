/*
 * Designs a ship or station without a player. defaultRaceLayouts looks up the row for race and
 * hull type, collects the best researched parts sorted by board area, creates the layout on the
 * hull, places the parts from large to small and finally adds weapons if the requested strength
 * calls for them. A required part that is missing or does not fit makes the whole design fail with
 * null; a missing weapon does not.
 */
#include "ships/DefaultRaceLayouts.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/DefinitionGroup.h"
#include "core/RaceTypes.h"
#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "gamedata/Faction.h"
#include "ships/BestTechnology.h"
#include "ships/ComponentSelection.h"
#include "ships/EnergyComponent.h"
#include "ships/ShipComponent.h"
#include "ships/ShipHull.h"
#include "ships/SpaceshipLayout.h"
#include "ships/WeaponInstance.h"
#include "ships/WeaponMountType.h"

namespace {

constexpr int32_t COMPONENT_CLASS_ENERGY = 3;
// The last bit read from the command mask; bits 27 to 31 are ignored.
constexpr int32_t HIGHEST_COMMAND = 26;

// One row of the starting parts: the hull (a group of "ShipHullGroups", or a hull of "ShipHulls") and the
// component groups of the engines and reactors, each entry once per copy.
struct StartingParts {
    int32_t race;
    int32_t hullType;
    const char* hull;
    // Selects the look-up in startingHull: a group yields its best researched hull, while a single
    // hull is taken by name with no technology check there.
    bool hullIsGroup;
    std::vector<const char*> engines;
    std::vector<const char*> reactors;
};

const char* const HUMAN_SMALL_ENGINE = "Humans/Engine/SmallEngine";
const char* const HUMAN_LARGE_ENGINE = "Humans/Engine/LargeEngine";
const char* const HUMAN_REACTOR = "Humans/Energy/LargeReactor";
const char* const ARTHROX_SMALL_ENGINE = "Arthrox/Engine/SmallEngine";
const char* const ARTHROX_LARGE_ENGINE = "Arthrox/Engine/LargeEngine";
const char* const ARTHROX_REACTOR = "Arthrox/Energy/LargeReactor";

// Built on the first call and never changed afterwards, so findStartingParts may return pointers
// into it.
const std::vector<StartingParts>& startingPartsTable()
{
    // Race and hull type together select a row. A human hull type 5 gets one large engine, one
    // small engine and one reactor; the station and platform rows list no engines.
    static const std::vector<StartingParts> table = {
        {RACE_HUMANS, 2, "Humans/ShipHull/Corvette", true, {HUMAN_SMALL_ENGINE}, {}},
        {RACE_HUMANS, 3, "Humans/ShipHull/Frigate", true, {HUMAN_SMALL_ENGINE, HUMAN_SMALL_ENGINE}, {}},
        {RACE_HUMANS, 4, "Humans/ShipHull/Destroyer", true, {HUMAN_SMALL_ENGINE, HUMAN_SMALL_ENGINE, HUMAN_SMALL_ENGINE}, {}},
        {RACE_HUMANS, 5, "Humans/ShipHull/Cruiser", true, {HUMAN_LARGE_ENGINE, HUMAN_SMALL_ENGINE}, {HUMAN_REACTOR}},
        {RACE_HUMANS, 6, "Humans/ShipHull/Battleship", true, {HUMAN_LARGE_ENGINE, HUMAN_LARGE_ENGINE},
         {HUMAN_REACTOR, HUMAN_REACTOR}},
        {RACE_HUMANS, 66, "Humans/Structure/MilitaryStation1", false, {}, {HUMAN_REACTOR}},
        {RACE_HUMANS, 67, "Humans/Structure/MilitaryStation2", false, {}, {HUMAN_REACTOR, HUMAN_REACTOR}},
        {RACE_HUMANS, 68, "Humans/Structure/MilitaryStation3", false, {},
         {HUMAN_REACTOR, HUMAN_REACTOR, HUMAN_REACTOR, HUMAN_REACTOR}},
        {RACE_HUMANS, 72, "Humans/Structure/WeaponPlatform1", false, {}, {}},
        {RACE_HUMANS, 73, "Humans/Structure/WeaponPlatform2", false, {}, {HUMAN_REACTOR}},
        {RACE_HUMANS, 74, "Humans/Structure/WeaponPlatform3", false, {}, {HUMAN_REACTOR, HUMAN_REACTOR}},
        {RACE_ARTHROX, 12, "Arthrox/ShipHull/Light_Head", true, {ARTHROX_SMALL_ENGINE}, {}},
        {RACE_ARTHROX, 13, "Arthrox/ShipHull/Medium_Head", true, {ARTHROX_SMALL_ENGINE, ARTHROX_SMALL_ENGINE}, {}},
        {RACE_ARTHROX, 14, "Arthrox/ShipHull/Heavy_Head", true, {ARTHROX_SMALL_ENGINE, ARTHROX_SMALL_ENGINE},
         {ARTHROX_REACTOR}},
        {RACE_ARTHROX, 15, "Arthrox/ShipHull/Giant_Head", true,
         {ARTHROX_LARGE_ENGINE, ARTHROX_SMALL_ENGINE, ARTHROX_SMALL_ENGINE}, {ARTHROX_REACTOR, ARTHROX_REACTOR}},
        {RACE_ARTHROX, 96, "Arthrox/Structure/MilitaryStation1", false, {}, {ARTHROX_REACTOR}},
        {RACE_ARTHROX, 97, "Arthrox/Structure/MilitaryStation2", false, {}, {ARTHROX_REACTOR, ARTHROX_REACTOR}},
        {RACE_ARTHROX, 98, "Arthrox/Structure/MilitaryStation3", false, {},
         {ARTHROX_REACTOR, ARTHROX_REACTOR, ARTHROX_REACTOR, ARTHROX_REACTOR}},
    };
    return table;
}

const StartingParts* findStartingParts(int32_t race, int32_t hullType)
{
    for (const StartingParts& row : startingPartsTable())
        if (row.race == race && row.hullType == hullType)
            return &row;
    return nullptr;
}

// Null covers both an unknown group and a group in which the faction has researched nothing;
// callers cannot tell the two apart.
ShipComponent* bestOfComponentGroup(const std::string& groupName, const Faction& faction)
{
    auto* group =
        ResourceMananger::getSingleton()->getResource<DefinitionGroup<ShipComponent>>("ShipComponentGroups", groupName);
    return group ? findBestTechnologyUpToMaxLevel(*group, faction) : nullptr;
}

ShipHull* startingHull(const StartingParts& row, const Faction& faction)
{
    ResourceMananger* registry = ResourceMananger::getSingleton();
    if (!row.hullIsGroup)
        return registry->getResource<ShipHull>("ShipHulls", row.hull);
    auto* group = registry->getResource<DefinitionGroup<ShipHull>>("ShipHullGroups", row.hull);
    return group ? findBestTechnologyUpToMaxLevel(*group, faction) : nullptr;
}

// Gives 0 for a component that is not a reactor, so callers can compare or add the result without
// checking the type first.
float reactorOutputOf(const ShipComponent& component)
{
    const auto* reactor = dynamic_cast<const EnergyComponent*>(&component);
    return reactor ? reactor->output : 0.0f;
}

using AreaLists = std::map<int32_t, std::vector<ShipComponent*>>;

// Steps 1 and 2: the starting engines and reactors, then one component per asked command.
bool collectParts(const StartingParts& row, uint32_t commands, const Faction& faction, AreaLists& lists)
{
    // Engines, then reactors, then command components: parts of equal area are later placed in
    // this order.
    std::vector<const char*> groups = row.engines;
    groups.insert(groups.end(), row.reactors.begin(), row.reactors.end());
    for (const char* groupName : groups) {
        ShipComponent* part = bestOfComponentGroup(groupName, faction);
        if (!part)
            return false;
        // The map sorts by area, which placeParts relies on; the list for a new area is created on
        // first use.
        lists[part->getBoardArea()].push_back(part);
    }
    // Each set bit is served separately: mask 5 asks for commands 0 and 2, and a component that is
    // the best choice for both is listed twice.
    for (int32_t command = 0; command <= HIGHEST_COMMAND; ++command) {
        if ((commands & (1u << static_cast<uint32_t>(command))) == 0)
            continue;
        ShipComponent* part = findBestComponentForCommand(command, faction);
        if (!part)
            return false;
        lists[part->getBoardArea()].push_back(part);
    }
    return true;
}

// Step 5: largest areas first; only one-cell components get the energy check.
bool placeParts(SpaceshipLayout& layout, AreaLists& lists, const Faction& faction)
{
    // Walking the map backwards places areas 6, 4 and 1 in that order, so big parts get their
    // space before small ones break it up.
    for (auto entry = lists.rbegin(); entry != lists.rend(); ++entry) {
        const int32_t area = entry->first;
        std::vector<ShipComponent*>& list = entry->second;
        // Reached only once the larger parts are placed. With no one-cell part waiting and a drain
        // of 40 against an output of 40, a reactor is added, because the output has to exceed the
        // drain.
        if (area == 1 && list.empty() && !(layout.getEnergyDrain() < layout.getReactorOutput())) {
            auto* reactor = const_cast<ShipComponent*>(findSmallestComponentOfClass3(&faction));
            if (!reactor)
                return false;
            list.push_back(reactor);
        }
        for (ShipComponent* component : list) {
            if (area == 1) {
                // The net effect of the part on the energy balance: a consumer draining 5 counts
                // as -5, a reactor draining 5 with an output of 30 as +25.
                float delta = -component->energyDrain;
                if (component->type == SHIP_COMPONENT_REACTOR)
                    delta += reactorOutputOf(*component);
                if (!layout.ensureEnergy(&faction, delta))
                    return false;
            }
            if (!layout.placeWithModules(&faction, component))
                return false;
        }
    }
    return true;
}

// Step 6: heavy, medium, then light turrets, each as long as one more fits.
void fillWithWeapons(SpaceshipLayout& layout, const Faction& faction)
{
    // Heavy turrets go first and use up the space; the lighter ones fill what remains.
    for (int32_t mountType : {WEAPON_MOUNT_TURRET_HEAVY, WEAPON_MOUNT_TURRET_MEDIUM, WEAPON_MOUNT_TURRET_LIGHT}) {
        auto* weapon = const_cast<ShipComponent*>(findDefaultWeapon(mountType, &faction));
        // A mount type without a weapon is skipped, since weapons are optional here, unlike the
        // parts in collectParts.
        if (!weapon)
            continue;
        // Every placement takes a cell of the tree; the count bounds the fill whatever the data says.
        bool placed = true;
        // The first failed placement ends the fill for this mount type. The comparison includes
        // the count itself, so a steady count of 3 allows at most four tries.
        for (int32_t placements = 0; placed && placements <= layout.countTreeCells(); ++placements) {
            // The result is not used: only a failed placement stops the loop, not a lack of
            // energy.
            layout.ensureEnergy(&faction, -weapon->energyDrain);
            placed = layout.placeWithModules(&faction, weapon);
        }
    }
}

} // namespace

const ShipComponent* findSmallestComponentOfClass3(const Faction* faction)
{
    if (!faction)
        return nullptr;
    ResourceTable<ShipComponent>* components =
        ResourceMananger::getSingleton()->getTable<ShipComponent>("ShipComponents");
    if (!components)
        return nullptr;
    const ShipComponent* first = nullptr;
    for (ShipComponent* component = components->first(); component; component = components->next()) {
        // These tests pick the group, and the first match ends the walk. The member returned comes
        // from bestOfComponentGroup, which does not repeat them.
        if (component->componentClass == COMPONENT_CLASS_ENERGY && faction->hasTechnology(component->getTechnology()) &&
            reactorOutputOf(*component) > 0.0f && component->getBoardArea() <= 1) {
            first = component;
            break;
        }
    }
    // Looked up after the walk: the group look-up must not run inside the table's walk.
    return first ? bestOfComponentGroup(first->groupid, *faction) : nullptr;
}

SpaceshipLayout* defaultRaceLayouts(uint32_t commands, const Faction* faction, int32_t hullType, int32_t minStrength)
{
    if (!faction)
        return nullptr;
    const StartingParts* row = findStartingParts(faction->race, hullType);
    if (!row)
        return nullptr;
    AreaLists lists;
    // Creates the one-cell list even when no part needs it, because placeParts can add its extra
    // reactor only when it comes across area 1.
    lists[1];
    if (!collectParts(*row, commands, *faction, lists))
        return nullptr;
    ShipHull* hull = startingHull(*row, *faction);
    if (!hull)
        return nullptr;
    // Drawn only after all parts and the hull are found, so a request that fails earlier takes no
    // id.
    const int32_t id = nextSpaceshipLayoutId();
    // The number doubles as the name, so id 42 is called "42". The unique_ptr frees the layout on
    // every failing return below.
    auto layout = std::make_unique<SpaceshipLayout>(utf8ToWide(std::to_string(id)), id, hull);
    if (!placeParts(*layout, lists, *faction))
        return nullptr;
    // With -1 weapons are always added. With 500, a layout of strength 300 is filled, while one of
    // strength 600 stays as it is.
    if (minStrength == -1 || layout->getBattleStrength() < static_cast<float>(minStrength))
        fillWithWeapons(*layout, *faction);
    // Measured again because the fill may have raised the strength; a layout that still falls
    // short is discarded.
    if (minStrength != -1 && layout->getBattleStrength() < static_cast<float>(minStrength))
        return nullptr;
    return layout.release();
}
