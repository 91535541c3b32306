// The shipped initial layouts on the shipped ship data (headless engine root): every file loads without a
// log line, every layout instantiates with an instance for every weapon placement, a non-negative energy
// balance and the price of its hull and components, and each race has the layouts the game names.
#include "scene/SceneShipTestSupport.h"

#include "core/Utilities.h"
#include "gamedata/UnitCommandType.h"
#include "gamedata/ShipLayoutCategories.h"
#include "gamedata/ShipLayoutCategory.h"
#include "scene/ShipModels.h"
#include "ships/DeepSpaceStructureComponent.h"
#include "ships/ExplosionTemplates.h"
#include "ships/ShipComponentLoader.h"
#include "ships/ShipComponentType.h"
#include "ships/ShipHullDataLoader.h"
#include "ships/ShipHullLoaderYed.h"
#include "ships/SpaceshipLayout.h"
#include "ships/WeaponInstance.h"
#include "ships/WeaponTemplates.h"

namespace {
// The flag exists to run the lambda during static initialization, which is before the tests start,
// so the environment is set up ahead of the first of them. GoogleTest takes ownership of the
// environment object.
const bool environmentRegistered = [] {
    ::testing::AddGlobalTestEnvironment(new HeadlessModelEnvironment());
    return true;
}();

// Hull and component prices over the whole tree.
void addPartsPrice(const SpaceshipLayout& layout, ResourceSet& price)
{
    // A layout without a hull still counts with its components and modules.
    if (layout.hull)
        layout.hull->addCostsTo(price);
    for (const auto& placement : layout.getComponents())
        placement->component->addCostsTo(price);
    // A module carries a complete layout of its own, whose hull, components and further modules go
    // into the same sum. The recursion ends at a layout without modules.
    for (const auto& module : layout.getModules())
        addPartsPrice(*module->subLayout, price);
}

// Loads the shipped ship data anew for each test; the parameter is the race whose layout file the
// test then reads.
class ShippedLayoutsTest : public ShipDataTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        ShipDataTest::SetUp();
        Globals::destroySingleton();
        // A failed load ends SetUp here, and GoogleTest then skips the test body, so no test runs
        // on half the data.
        ASSERT_TRUE(Globals::getSingleton()->load(contentFile("data/VardaneGlobals.xml")));
        // Holds back what is printed to stdout during loading. The capture has to be closed by the
        // GetCapturedStdout call below, whose text is dropped.
        testing::internal::CaptureStdout();
        ShipModels::loadXml(contentFile("data/ShipModels.xml"));
        loadExplosionTemplates(contentFile("data/explosiontemplates.xml"));
        loadWeaponTemplates(contentFile("data/weapontemplates.xml"));
        ShipComponentLoader::loadFile(contentFile("data/shipcomponents.xml"));
        ShipHullDataLoader::load(contentFile("data/shiphulldata.xml"));
        // The loader does its work in the constructor, so the object can go at the end of each
        // turn. "General" is loaded too, although it isn't one of the tested races.
        for (const char* graph : {"Xor", "Arthrox", "Humans", "General"})
            ShipHullLoaderYed loader(contentFile(std::string("data/shiphulls") + graph + ".graphml"));
        testing::internal::GetCapturedStdout();
        // From here on the log belongs to the layouts: a line written while the ship data loaded
        // would otherwise fail the empty-log checks.
        clearLogFiles();
        resetSpaceshipLayoutIds();
    }

    // Flattens the categories into one list. The pointers refer to layouts held by the member
    // below and stay good while it is left unchanged.
    std::vector<const SpaceshipLayout*> all() const
    {
        std::vector<const SpaceshipLayout*> out;
        for (const auto& category : categories.getCategories())
            for (const auto& entry : category.second->layouts)
                out.push_back(entry.second);
        return out;
    }

    ShipLayoutCategories categories;
};
} // namespace

// Loading and instantiating are checked against the log separately, once before and once after the
// loop, so a failure shows which step wrote the line. The lookups at the end follow a chain: the
// "[scv]" layout has a builder component, the builder names a structure layout, and that name must
// exist among the deep-space layouts.
TEST_P(ShippedLayoutsTest, LoadsAndInstantiatesCleanly)
{
    const std::string race = GetParam();
    ASSERT_TRUE(SpaceshipLayout::loadLayoutFile(contentFile("data/initialLayouts/" + race + "Layouts.xml"), categories));
    EXPECT_EQ(std::vector<std::string>(), logLines());
    const std::vector<const SpaceshipLayout*> layouts = all();
    EXPECT_GE(layouts.size(), 7u);
    for (const SpaceshipLayout* layout : layouts) {
        const std::string name = wideToUtf8(layout->name);
        ASSERT_NE(nullptr, layout->hull) << name;
        int32_t counter = -1;
        SpaceshipLayout::InstanceMap instances;
        std::vector<WeaponMountPose> poses;
        layout->createShpComponentInstances(counter, instances, poses, nullptr, Ogre::Vector3::ZERO,
                                            Ogre::Quaternion::IDENTITY, 0);
        std::vector<ComponentPlacement*> weapons;
        layout->collectComponents(weapons, SHIP_COMPONENT_WEAPON);
        for (const ComponentPlacement* weapon : weapons) {
            bool mounted = false;
            // Matches by the address of the placement, so two equal weapons in one layout each
            // need an instance. The cast also demands the right class: another kind of instance
            // for the placement doesn't count.
            for (const auto& entry : instances)
                mounted |= entry.second->placement == weapon && dynamic_cast<WeaponInstance*>(entry.second);
            EXPECT_TRUE(mounted) << name << ": " << weapon->component->id << " at " << weapon->x << "," << weapon->y;
        }
        // The map holds plain pointers that are the caller's to delete, and this has to wait until
        // the weapon check above has read them.
        for (auto& entry : instances)
            delete entry.second;
        EXPECT_GE(layout->getTotalReactorOutput() - layout->getTotalEnergyDrain(), 0.0f) << name;
        ResourceSet price;
        layout->addTotalCostsTo(price);
        ResourceSet parts;
        // Adds up the price a second way, by walking the tree here, and compares it with the
        // layout's own total. A module left out or counted twice by one of them shows up as a
        // difference.
        addPartsPrice(*layout, parts);
        EXPECT_EQ(parts.entries(), price.entries()) << name;
    }
    EXPECT_EQ(std::vector<std::string>(), logLines()) << "no WeaponMountData line";

    const ShipLayoutCategory* user = categories.findCategory("_user_spaceships");
    ASSERT_NE(nullptr, user);
    const auto scv = user->layouts.find("[scv]");
    ASSERT_NE(user->layouts.end(), scv);
    const DeepSpaceStructureComponent* builder = scv->second->findDeepSpaceStructureComponent();
    ASSERT_NE(nullptr, builder);
    const ShipLayoutCategory* deepspace = categories.findCategory("_initial_deepspace");
    ASSERT_NE(nullptr, deepspace);
    for (const std::string& station : {wideToUtf8(builder->structureLayoutName), std::string("_Shipyard"),
                                       std::string("_RepairDock")})
        EXPECT_EQ(1u, deepspace->layouts.count(station)) << station;
}

// The computer opponents build their ships from these layouts: colony ships, armed ships, and miners that
// gather resources in an asteroid field with a miner component. Each must be offered by one of the race's
// own layouts, or the goal that asks for it can never be planned.
TEST_P(ShippedLayoutsTest, EveryShipTheComputerOpponentsAskForHasALayout)
{
    const std::string race = GetParam();
    ASSERT_TRUE(SpaceshipLayout::loadLayoutFile(contentFile("data/initialLayouts/" + race + "Layouts.xml"), categories));
    const ShipLayoutCategory* user = categories.findCategory("_user_spaceships");
    ASSERT_NE(nullptr, user);
    // One kind of ship to look for; the text is used in the failure message.
    struct Wish {
        const char* what;
        int command;
        int componentType; // -1 for any
    };
    const Wish wishes[] = {{"colony ship", UNITCOMMAND_COLONIZE, -1},
                           {"armed ship", UNITCOMMAND_ATTACK, SHIP_COMPONENT_WEAPON},
                           {"miner", UNITCOMMAND_GATHER_RESOURCES, SHIP_COMPONENT_MINER}};
    for (const Wish& wish : wishes) {
        bool offered = false;
        for (const auto& entry : user->layouts) {
            // With -1 the type counts as found from the start, so the colony ship needs just the
            // command.
            bool command = false, type = wish.componentType == -1;
            for (const auto& placement : entry.second->getComponents()) {
                // Command and type may come from different components, but both from the same
                // layout: an armed ship can get the attack command from one placement and the
                // weapon from another. The search covers the layout's own components and doesn't
                // go into its modules.
                command = command || placement->component->hasUnitCommand(wish.command);
                type = type || placement->component->type == wish.componentType;
            }
            offered = offered || (command && type);
        }
        EXPECT_TRUE(offered) << race << ": no layout for a " << wish.what;
    }
}

// The values are also the start of the file names: "xor" reads data/initialLayouts/xorLayouts.xml.
INSTANTIATE_TEST_SUITE_P(Races, ShippedLayoutsTest, ::testing::Values("humans", "xor", "arthrox"));
