// The automatic layout of a hull class for a faction: the race table, largest components first, the energy
// check of one-cell components with small reactors, modules added for weapons, the weapon fill and its
// strength goal, and the parts a faction lacks. Components come from a fixture file, hulls are built here.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "core/DefinitionGroup.h"
#include "core/Globals.h"
#include "core/RaceTypes.h"
#include "core/ResourceMananger.h"
#include "core/xml/TempProfile.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/Technology.h"
#include "ships/ComponentPlacement.h"
#include "ships/DefaultRaceLayouts.h"
#include "ships/EnergyComponent.h"
#include "ships/LayoutHullBinding.h"
#include "ships/ModuleMount.h"
#include "ships/ShipComponent.h"
#include "ships/ShipComponentLoader.h"
#include "ships/ShipComponentType.h"
#include "ships/ShipHull.h"
#include "ships/ShipHullDataLoader.h"
#include "ships/SpaceshipLayout.h"

namespace {

void releaseRaceLayoutRegistries()
{
    ResourceMananger* registry = ResourceMananger::getSingleton();
    registry->releaseCategory("ShipComponentsByNumberID", false);
    for (const char* category :
         {"ShipHulls", "ShipHullGroups", "ShipComponents", "ShipComponentGroups", "Technologies"})
        registry->releaseCategory(category, true);
    ResourceMananger::destroySingleton();
}

// Hull classes of the table.
constexpr int32_t HUMAN_CORVETTE = 2;
constexpr int32_t HUMAN_FRIGATE = 3;
constexpr int32_t HUMAN_CRUISER = 5;
constexpr int32_t HUMAN_MILITARY_STATION_LIGHT = 66;
constexpr int32_t HUMAN_WEAPON_PLATFORM_LIGHT = 72;
constexpr int32_t ARTHROX_LIGHT = 12;

constexpr uint32_t COMMAND_SCAN = 1u << 10;
constexpr uint32_t COMMAND_REPAIR = 1u << 11;

const char* const FRIGATE = "Humans/ShipHull/Frigate_1";
const char* const GUN_MODULE = "Humans/Module/Gun_1";
const char* const CARGO_MODULE = "Humans/Module/Cargo_1";
const char* const SMALL_ENGINE = "Humans/Engine/SmallEngine_1";
const char* const LARGE_ENGINE = "Humans/Engine/LargeEngine_1";
const char* const LARGE_REACTOR = "Humans/Energy/LargeReactor_1";
const char* const SMALL_REACTOR = "Humans/Energy/SmallReactor_1";
const char* const SMALL_REACTOR_2 = "Humans/Energy/SmallReactor_2";
const char* const DEAD_REACTOR = "Humans/Energy/DeadReactor_1";
const char* const LIGHT_WEAPON = "Humans/Weapon/Light_1";
const char* const HEAVY_WEAPON = "Humans/Weapon/Heavy_1";
const char* const SHAPELESS_WEAPON = "Humans/Weapon/Shapeless_1";
const char* const SCANNER = "Humans/Electronics/Scanner_1";

class DefaultRaceLayoutsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        releaseRaceLayoutRegistries();
        Globals::destroySingleton();
        Globals::getSingleton()->load(profile.writeFile(
            "globals.xml", "<?xml version=\"1.0\"?>\n<unused/>\n"
                           "<shipdesigner><layoutBoard><cols value=\"20\"/><rows value=\"12\"/></layoutBoard>"
                           "<componentBoard><cols value=\"6\"/><rows value=\"3\"/></componentBoard></shipdesigner>"
                           "<research><technologies><maxLevel value=\"5\"/></technologies></research>"));
        resetSpaceshipLayoutIds();
        loadComponents();
        buildHulls();
        faction.race = RACE_HUMANS;
    }
    void TearDown() override
    {
        releaseRaceLayoutRegistries();
        Globals::destroySingleton();
        resetSpaceshipLayoutIds();
    }

    void loadComponents()
    {
        TiXmlDocument document;
        ASSERT_TRUE(document.LoadFile(std::string(VR_FIXTURES_DIR) + "/weapons/racelayouts_components.xml"));
        ShipComponentLoader loader(document);
        ResourceTable<ShipComponent>* table = ResourceMananger::getSingleton()->getTable<ShipComponent>("ShipComponents");
        ASSERT_NE(table, nullptr);
        std::vector<ShipComponent*> loaded;
        for (ShipComponent* component = table->first(); component; component = table->next())
            loaded.push_back(component);
        for (ShipComponent* component : loaded)
            component->setTechnology(technology("tech_" + component->id, 1));
    }

    Technology* technology(const std::string& id, int32_t level)
    {
        auto* made = new Technology(id, ++technologyNumber);
        made->level = level;
        ResourceMananger::getSingleton()->addResource<Technology>("Technologies", id, made);
        return made;
    }

    // A registered hull of rows x cols ordinary cells, grouped and unlocked by "tech_" + id.
    ShipHull* hull(const std::string& id, const std::string& group, int32_t race, int32_t cols, int32_t rows,
                   int32_t generation = 1)
    {
        auto* made = new ShipHull(id);
        made->groupid = group;
        made->generation = generation;
        made->race = race;
        made->layoutBoard.resize(20, 12);
        for (int32_t row = 0; row < rows; ++row)
            for (int32_t col = 0; col < cols; ++col)
                made->layoutBoard.setCell(col, row, 1);
        made->setTechnology(technology("tech_" + id, 1));
        EXPECT_TRUE(ResourceMananger::getSingleton()->addResource<ShipHull>("ShipHulls", id, made));
        ShipHullDataLoader::readHullGroups(made);
        return made;
    }
    ShipHull* module(const std::string& id, const std::string& group, int32_t race, int32_t purpose)
    {
        ShipHull* made = hull(id, group, race, 2, 1);
        made->modulesize = 0;
        made->moduletype = purpose;
        return made;
    }

    void buildHulls()
    {
        // The frigate: 4 x 2 cells and one light module mount.
        ShipHull* frigate = hull(FRIGATE, "Humans/ShipHull/Frigate", RACE_HUMANS, 4, 2);
        frigate->addModuleMount(new ModuleMount(0, 0, 0));
        // A later generation above the research maximum level: never the best member.
        hull("Humans/ShipHull/Frigate_2", "Humans/ShipHull/Frigate", RACE_HUMANS, 10, 10, 2)->getTechnology()->level = 9;
        hull("Humans/ShipHull/Cruiser_1", "Humans/ShipHull/Cruiser", RACE_HUMANS, 6, 2);
        hull("Humans/Structure/WeaponPlatform1", "Humans/Structure/WeaponPlatform", RACE_HUMANS, 2, 1);
        hull("Arthrox/ShipHull/Light_Head_1", "Arthrox/ShipHull/Light_Head", RACE_ARTHROX, 4, 2);
        module(GUN_MODULE, "Humans/Module/Gun", RACE_HUMANS, 2);
        module(CARGO_MODULE, "Humans/Module/Cargo", RACE_HUMANS, 0);
    }

    void researchAllBut(const std::set<std::string>& withheld = {})
    {
        ResourceTable<Technology>* table = ResourceMananger::getSingleton()->getTable<Technology>("Technologies");
        for (Technology* tech = table->first(); tech; tech = table->next())
            if (!withheld.count(tech->id.substr(5)))
                faction.addTechnology(tech);
    }

    static ShipComponent* component(const std::string& id)
    {
        return ResourceMananger::getSingleton()->getResource<ShipComponent>("ShipComponents", id);
    }
    static ShipHull* hullNamed(const std::string& id)
    {
        return ResourceMananger::getSingleton()->getResource<ShipHull>("ShipHulls", id);
    }

    // The ids of the layout's own placements in placing order.
    static std::vector<std::string> placedIds(const SpaceshipLayout& layout)
    {
        std::vector<std::string> ids;
        for (const auto& placement : layout.getComponents())
            ids.push_back(placement->component->id);
        return ids;
    }
    static size_t countInTree(const SpaceshipLayout& layout, int32_t type)
    {
        std::vector<ComponentPlacement*> found;
        layout.collectComponents(found, type);
        return found.size();
    }

    TempProfile profile{true};
    int32_t technologyNumber = 0;
    GameData game{"racelayouts"};
    Faction faction{&game};
};

using Made = std::unique_ptr<SpaceshipLayout>;

} // namespace

TEST_F(DefaultRaceLayoutsTest, EachRowOfTheTableGivesItsHullAndStartingParts)
{
    researchAllBut();
    struct Row {
        int32_t race;
        int32_t hullType;
        const char* hull; // null: no layout
        size_t engines;
        size_t largeReactors;
    };
    const Row rows[] = {
        {RACE_HUMANS, HUMAN_FRIGATE, FRIGATE, 2, 0},
        {RACE_HUMANS, HUMAN_CRUISER, "Humans/ShipHull/Cruiser_1", 2, 1},
        {RACE_HUMANS, HUMAN_WEAPON_PLATFORM_LIGHT, "Humans/Structure/WeaponPlatform1", 0, 0},
        {RACE_ARTHROX, ARTHROX_LIGHT, "Arthrox/ShipHull/Light_Head_1", 1, 0},
        // A class of the other race, a class without a row, a hull the data lacks.
        {RACE_ARTHROX, HUMAN_FRIGATE, nullptr, 0, 0},
        {RACE_HUMANS, ARTHROX_LIGHT, nullptr, 0, 0},
        {RACE_HUMANS, 7, nullptr, 0, 0},
        {RACE_HUMANS, -1, nullptr, 0, 0},
        {RACE_HUMANS, HUMAN_CORVETTE, nullptr, 0, 0},
        {RACE_HUMANS, HUMAN_MILITARY_STATION_LIGHT, nullptr, 0, 0},
        // Xor and the other races never get one, whatever the class.
        {RACE_XOR, HUMAN_FRIGATE, nullptr, 0, 0},
        {RACE_XOR, ARTHROX_LIGHT, nullptr, 0, 0},
        {RACE_GUILD_MEKMERAN, HUMAN_FRIGATE, nullptr, 0, 0},
        {RACE_UNKNOWN, HUMAN_FRIGATE, nullptr, 0, 0},
    };
    for (const Row& row : rows) {
        faction.race = row.race;
        Made layout(defaultRaceLayouts(0, &faction, row.hullType, 0));
        if (!row.hull) {
            EXPECT_EQ(layout, nullptr) << row.race << "/" << row.hullType;
            continue;
        }
        ASSERT_NE(layout, nullptr) << row.hullType;
        EXPECT_EQ(layout->hull, hullNamed(row.hull)) << row.hullType;
        EXPECT_EQ(countInTree(*layout, SHIP_COMPONENT_ENGINE), row.engines) << row.hullType;
        size_t large = 0;
        for (const auto& placement : layout->getComponents())
            large += placement->component->id == LARGE_REACTOR;
        EXPECT_EQ(large, row.largeReactors) << row.hullType;
        EXPECT_EQ(layout->name, std::to_wstring(layout->id));
        EXPECT_EQ(countInTree(*layout, SHIP_COMPONENT_WEAPON), 0u) << "minimum strength 0 adds no weapons";
    }
}

TEST_F(DefaultRaceLayoutsTest, LayoutsTakeConsecutiveIds)
{
    researchAllBut();
    Made first(defaultRaceLayouts(0, &faction, HUMAN_FRIGATE, 0));
    Made second(defaultRaceLayouts(0, &faction, HUMAN_FRIGATE, 0));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->id, first->id + 1);
}

TEST_F(DefaultRaceLayoutsTest, AFrigateGetsItsEnginesFirstThenAOneCellReactorForTheirDrain)
{
    researchAllBut({SMALL_REACTOR_2});
    Made layout(defaultRaceLayouts(0, &faction, HUMAN_FRIGATE, 0));
    ASSERT_NE(layout, nullptr);
    // Two engines draw 6 and nothing puts out energy: one small reactor (10) covers them.
    EXPECT_EQ(placedIds(*layout), (std::vector<std::string>{SMALL_ENGINE, SMALL_ENGINE, SMALL_REACTOR}));
    EXPECT_TRUE(layout->getModules().empty());
    EXPECT_GE(layout->getTotalReactorOutput(), layout->getTotalEnergyDrain());
}

TEST_F(DefaultRaceLayoutsTest, LargerComponentsArePlacedFirstWithoutAnEnergyCheck)
{
    researchAllBut();
    Made layout(defaultRaceLayouts(0, &faction, HUMAN_CRUISER, 0));
    ASSERT_NE(layout, nullptr);
    // Areas 4, 3, 2; the large reactor's 20 covers the engines' 7, so no small reactor.
    EXPECT_EQ(placedIds(*layout), (std::vector<std::string>{LARGE_REACTOR, LARGE_ENGINE, SMALL_ENGINE}));
    const auto& placed = layout->getComponents();
    EXPECT_EQ(placed[0]->x, 0);
    EXPECT_EQ(placed[0]->y, 0);
    EXPECT_EQ(placed[1]->x, 2);
    EXPECT_EQ(placed[1]->y, 0);
    EXPECT_EQ(placed[2]->x, 2);
    EXPECT_EQ(placed[2]->y, 1);
}

TEST_F(DefaultRaceLayoutsTest, AOneCellComponentFirstGetsTheReactorsItsDrainNeeds)
{
    researchAllBut({SMALL_REACTOR_2});
    // The reactor puts out 4 here: the engines' 6 and the scanner's 1 need two of them.
    auto* reactor = dynamic_cast<EnergyComponent*>(component(SMALL_REACTOR));
    ASSERT_NE(reactor, nullptr);
    reactor->output = 4.0f;
    Made layout(defaultRaceLayouts(COMMAND_SCAN, &faction, HUMAN_FRIGATE, 0));
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(placedIds(*layout),
              (std::vector<std::string>{SMALL_ENGINE, SMALL_ENGINE, SMALL_REACTOR, SMALL_REACTOR, SCANNER}));
}

TEST_F(DefaultRaceLayoutsTest, TheFillTakesAMilitaryModuleWhenTheBoardIsFullAndStopsWhenNothingFits)
{
    researchAllBut({SMALL_REACTOR_2, HEAVY_WEAPON, SHAPELESS_WEAPON});
    Made layout(defaultRaceLayouts(0, &faction, HUMAN_FRIGATE, -1));
    ASSERT_NE(layout, nullptr);
    // Frigate: engines, reactor, three weapons. The fourth goes on a gun module (not the cargo one); the
    // fifth needs a reactor, which takes the module's last cell, and then nothing fits any more.
    EXPECT_EQ(placedIds(*layout), (std::vector<std::string>{SMALL_ENGINE, SMALL_ENGINE, SMALL_REACTOR, LIGHT_WEAPON,
                                                            LIGHT_WEAPON, LIGHT_WEAPON}));
    ASSERT_EQ(layout->getModules().size(), 1u);
    const SpaceshipLayout* gun = layout->getModules()[0]->getSubLayout();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->hull, hullNamed(GUN_MODULE));
    EXPECT_EQ(placedIds(*gun), (std::vector<std::string>{LIGHT_WEAPON, SMALL_REACTOR}));
    EXPECT_EQ(layout->getBattleStrength(), 4.0f);
}

TEST_F(DefaultRaceLayoutsTest, HeavyTurretsFillBeforeLightOnes)
{
    researchAllBut({SMALL_REACTOR_2, SHAPELESS_WEAPON, GUN_MODULE, CARGO_MODULE});
    Made layout(defaultRaceLayouts(0, &faction, HUMAN_FRIGATE, -1));
    ASSERT_NE(layout, nullptr);
    // Free after engines and reactor: (2,1), (3,0), (3,1). The two-cell heavy turret takes (2,1)-(3,1)
    // before a light one could split the pair; the light turret gets (3,0).
    EXPECT_EQ(placedIds(*layout),
              (std::vector<std::string>{SMALL_ENGINE, SMALL_ENGINE, SMALL_REACTOR, HEAVY_WEAPON, LIGHT_WEAPON}));
    EXPECT_EQ(layout->getComponents()[3]->x, 2);
    EXPECT_EQ(layout->getComponents()[3]->y, 1);
    EXPECT_TRUE(layout->getModules().empty()) << "no module is researched";

    // On the cruiser's free row the heavy turret goes first.
    Made cruiser(defaultRaceLayouts(0, &faction, HUMAN_CRUISER, -1));
    ASSERT_NE(cruiser, nullptr);
    ASSERT_GT(cruiser->getComponents().size(), 3u);
    EXPECT_EQ(cruiser->getComponents()[3]->component->id, HEAVY_WEAPON);
}

TEST_F(DefaultRaceLayoutsTest, TheStrengthGoalDecidesTheFillAndTheResult)
{
    researchAllBut({SMALL_REACTOR_2, HEAVY_WEAPON, SHAPELESS_WEAPON});
    struct Case {
        int32_t minStrength;
        bool made;
        float strength;
    };
    // The frigate with its gun module reaches 4.
    for (const Case& c : {Case{-1, true, 4.0f}, Case{0, true, 0.0f}, Case{1, true, 4.0f}, Case{4, true, 4.0f},
                          Case{5, false, 0.0f}}) {
        Made layout(defaultRaceLayouts(0, &faction, HUMAN_FRIGATE, c.minStrength));
        ASSERT_EQ(layout != nullptr, c.made) << c.minStrength;
        if (layout) {
            EXPECT_EQ(layout->getBattleStrength(), c.strength) << c.minStrength;
        }
    }
}

TEST_F(DefaultRaceLayoutsTest, AMissingPartGivesNoLayout)
{
    struct Case {
        const char* withheld;
        uint32_t commands;
        int32_t hullType;
    };
    const Case cases[] = {
        {SMALL_ENGINE, 0, HUMAN_FRIGATE},
        {LARGE_REACTOR, 0, HUMAN_CRUISER},
        {FRIGATE, 0, HUMAN_FRIGATE},
        {SCANNER, COMMAND_SCAN, HUMAN_FRIGATE},
        {"", COMMAND_REPAIR, HUMAN_FRIGATE}, // no component grants it at all
    };
    for (const Case& c : cases) {
        Faction fresh(&game);
        fresh.race = RACE_HUMANS;
        ResourceTable<Technology>* table = ResourceMananger::getSingleton()->getTable<Technology>("Technologies");
        for (Technology* tech = table->first(); tech; tech = table->next())
            if (tech->id != std::string("tech_") + c.withheld)
                fresh.addTechnology(tech);
        Made layout(defaultRaceLayouts(c.commands, &fresh, c.hullType, 0));
        EXPECT_EQ(layout, nullptr) << c.withheld << " " << c.commands;
    }
    // Engines drawing energy with no small reactor researched (the only other one-cell reactor puts out 0).
    researchAllBut({SMALL_REACTOR, SMALL_REACTOR_2});
    EXPECT_EQ(Made(defaultRaceLayouts(0, &faction, HUMAN_FRIGATE, 0)), nullptr);
    EXPECT_EQ(defaultRaceLayouts(0, nullptr, HUMAN_FRIGATE, 0), nullptr);
}

TEST_F(DefaultRaceLayoutsTest, AShapelessWeaponIsNeverPlacedSoTheFillEnds)
{
    researchAllBut({SMALL_REACTOR_2, HEAVY_WEAPON, LIGHT_WEAPON});
    Made layout(defaultRaceLayouts(0, &faction, HUMAN_FRIGATE, -1));
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(countInTree(*layout, SHIP_COMPONENT_WEAPON), 0u);
    EXPECT_FALSE(layout->placeWithModules(&faction, component(SHAPELESS_WEAPON)));
    EXPECT_TRUE(layout->getModules().empty()) << "no module is added for a component that can never fit";
}

TEST_F(DefaultRaceLayoutsTest, TheSmallReactorIsTheBestOfTheFirstQualifyingGroup)
{
    struct Case {
        std::set<std::string> withheld;
        const char* expected; // null: none
    };
    const Case cases[] = {
        {{}, SMALL_REACTOR_2},
        {{SMALL_REACTOR_2}, SMALL_REACTOR},
        // Found through the researched later member, the group gives its best.
        {{SMALL_REACTOR}, SMALL_REACTOR_2},
        // Four cells, or no output: not small reactors.
        {{SMALL_REACTOR, SMALL_REACTOR_2}, nullptr},
    };
    for (const Case& c : cases) {
        Faction fresh(&game);
        ResourceTable<Technology>* table = ResourceMananger::getSingleton()->getTable<Technology>("Technologies");
        for (Technology* tech = table->first(); tech; tech = table->next())
            if (!c.withheld.count(tech->id.substr(5)))
                fresh.addTechnology(tech);
        const ShipComponent* found = findSmallestComponentOfClass3(&fresh);
        EXPECT_EQ(found, c.expected ? component(c.expected) : nullptr) << (c.expected ? c.expected : "none");
    }
    // The only small reactor above the research maximum level: its group gives none.
    researchAllBut({SMALL_REACTOR_2});
    component(SMALL_REACTOR)->getTechnology()->level = 9;
    EXPECT_EQ(findSmallestComponentOfClass3(&faction), nullptr);
    EXPECT_EQ(findSmallestComponentOfClass3(nullptr), nullptr);
    EXPECT_EQ(component(DEAD_REACTOR)->getBoardArea(), 1);
}

TEST_F(DefaultRaceLayoutsTest, AModuleForAPurposeIsTheFirstFittingResearchedHullOfTheRace)
{
    // Module hulls that must be passed over: another race, internal, another size.
    module("Xor/Module/Gun_1", "Xor/Module/Gun", RACE_XOR, 2);
    module("Humans/Module/Inner_1", "Humans/Module/Inner", RACE_HUMANS, 2)->internal = true;
    module("Humans/Module/Big_1", "Humans/Module/Big", RACE_HUMANS, 2)->modulesize = 1;
    struct Case {
        int32_t purpose;
        std::set<std::string> withheld;
        const char* expected; // null: none added
    };
    const Case cases[] = {
        {2, {}, GUN_MODULE},
        {0, {}, CARGO_MODULE},
        {3, {GUN_MODULE}, CARGO_MODULE},
        {2, {GUN_MODULE}, nullptr},
        {1, {}, nullptr},
    };
    for (const Case& c : cases) {
        Faction fresh(&game);
        fresh.race = RACE_HUMANS;
        ResourceTable<Technology>* table = ResourceMananger::getSingleton()->getTable<Technology>("Technologies");
        for (Technology* tech = table->first(); tech; tech = table->next())
            if (!c.withheld.count(tech->id.substr(5)))
                fresh.addTechnology(tech);
        SpaceshipLayout layout(L"probe", nextSpaceshipLayoutId(), hullNamed(FRIGATE));
        EXPECT_EQ(layout.addModuleForPurpose(&fresh, c.purpose), c.expected != nullptr) << c.purpose;
        if (!c.expected) {
            EXPECT_TRUE(layout.getModules().empty());
            continue;
        }
        ASSERT_EQ(layout.getModules().size(), 1u);
        EXPECT_EQ(layout.getModules()[0]->getSubLayout()->hull, hullNamed(c.expected)) << c.purpose;
        // The only mount is taken now.
        EXPECT_FALSE(layout.addModuleForPurpose(&fresh, 3));
    }
}

TEST_F(DefaultRaceLayoutsTest, ReactorsKeepComingWhileModulesBringCells)
{
    // One cell of its own and two mounts for two-cell cargo modules: five reactors' room in all.
    ShipHull* beacon = hull("Humans/Structure/Beacon_1", "Humans/Structure/Beacon", RACE_HUMANS, 1, 1);
    beacon->addModuleMount(new ModuleMount(0, 0, 0));
    beacon->addModuleMount(new ModuleMount(1, 0, 1));
    researchAllBut({SMALL_REACTOR_2});
    SpaceshipLayout layout(L"beacon", nextSpaceshipLayoutId(), beacon);
    // A drain of 35 needs four reactors of 10: the hull's own cell, then the cells of the modules added.
    EXPECT_TRUE(layout.ensureEnergy(&faction, -35.0f));
    EXPECT_EQ(countInTree(layout, SHIP_COMPONENT_REACTOR), 4u);
    EXPECT_EQ(layout.getModules().size(), 2u);
    // A sixth reactor has no room left.
    EXPECT_FALSE(layout.ensureEnergy(&faction, -60.0f));
    EXPECT_EQ(countInTree(layout, SHIP_COMPONENT_REACTOR), 5u);
}

TEST_F(DefaultRaceLayoutsTest, ModulesThatMountEachOtherNestNoDeeperThanALayoutCanBeRead)
{
    // Two cell-less military modules, each with a mount of the other's size, under a full frigate.
    ShipHull* odd = hull("Humans/Module/Odd_1", "Humans/Module/Odd", RACE_HUMANS, 0, 0);
    odd->modulesize = 0;
    odd->moduletype = 2;
    odd->addModuleMount(new ModuleMount(0, 1, 0));
    ShipHull* even = hull("Humans/Module/Even_1", "Humans/Module/Even", RACE_HUMANS, 0, 0);
    even->modulesize = 1;
    even->moduletype = 2;
    even->addModuleMount(new ModuleMount(0, 0, 0));
    hullNamed(GUN_MODULE)->modulesize = 4; // out of the way: only the cell-less pair fits
    hullNamed(CARGO_MODULE)->modulesize = 4;
    researchAllBut();
    SpaceshipLayout layout(L"full", nextSpaceshipLayoutId(), hullNamed(FRIGATE));
    for (int32_t col = 0; col < 4; ++col)
        for (int32_t row = 0; row < 2; ++row)
            ASSERT_NE(layout.addComponent(col, row, component(SCANNER), 0), nullptr);
    EXPECT_FALSE(layout.placeWithModules(&faction, component(LIGHT_WEAPON)));
    int32_t depth = 0;
    for (const SpaceshipLayout* at = &layout; !at->getModules().empty(); at = at->getModules()[0]->getSubLayout())
        ++depth;
    EXPECT_EQ(depth, SpaceshipLayout::MAX_DEPTH);
}
