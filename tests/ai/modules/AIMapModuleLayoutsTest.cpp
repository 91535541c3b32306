// Layout choice over the faction's own layouts, and the ship-component lookups.
#include "ModuleWorld.h"
#include "ai/modules/AIMapModule.h"
#include "gamedata/ShipLayoutCategory.h"
#include "ships/LayoutHullBinding.h"
#include "ships/OrbitalModuleComponent.h"

// Checks how the map module picks a ship layout and finds components for a unit command, working
// straight on the match with no agent behind it. Layouts come from the faction's own category,
// while components are found through registered groups whose variant the faction has researched.
// Tests therefore register everything first and query afterwards. A query that finds nothing
// answers with -1, null or an empty string.
class AIMapModuleLayoutsTest : public ModuleWorld {
protected:
    AIMapModuleLayoutsTest()
    {
        laser = addShipComponent(new ShipComponent("T/Laser", SHIP_COMPONENT_WEAPON), {4});
        engine = addShipComponent(new ShipComponent("T/Engine", SHIP_COMPONENT_ENGINE));
    }
    // A registered group with one variant unlocked by a technology the faction owns.
    void addGroup(const std::string& name, ShipComponent* variant)
    {
        // The technology is granted here without condition, so a test that needs a locked variant
        // has to build its group by hand.
        variant->setTechnology(addTechnology("Tech/" + name, true));
        auto* group = new DefinitionGroup<ShipComponent>(name);
        group->setItem(1, variant);
        ResourceMananger::getSingleton()->addResource<DefinitionGroup<ShipComponent>>("ShipComponentGroups", name,
                                                                                     group);
    }

    // The facts and the match belong to the base class, which is fully built before this member,
    // so both can be passed on here.
    AIMapModule map{nullptr, &facts, OWN, match.get()};
    ShipComponent* laser = nullptr;
    ShipComponent* engine = nullptr;
};

TEST_F(AIMapModuleLayoutsTest, TheFirstFittingLayoutByNameIsChosenWhateverTheOrderOfRegistration)
{
    // The names are registered in reverse order, so a choice by registration or by lowest id would
    // not give Alpha. Zeta has no laser and fits only requests that a bare engine can meet.
    const SpaceshipLayout* zeta = addLayout(L"Zeta", {engine});
    const SpaceshipLayout* beta = addLayout(L"Beta", {laser, engine});
    const SpaceshipLayout* alpha = addLayout(L"Alpha", {engine, laser});
    struct Case {
        // A layout must satisfy both lists. An empty list asks for nothing, so two empty lists
        // give the first layout by name, while a weapon together with command 16 gives -1 although
        // the weapon alone would fit.
        std::vector<int32_t> types, commands;
        int32_t layout;
    };
    const Case cases[] = {
        {{SHIP_COMPONENT_WEAPON}, {}, alpha->id},
        {{}, {4}, alpha->id},
        {{SHIP_COMPONENT_ENGINE}, {}, alpha->id},
        {{}, {}, alpha->id},
        {{SHIP_COMPONENT_MINER}, {}, -1},
        {{}, {16}, -1},
        {{SHIP_COMPONENT_WEAPON}, {16}, -1},
        {{99}, {}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.layout, map.chooseLayout(c.types, c.commands));
    EXPECT_NE(beta->id, zeta->id);
}

TEST_F(AIMapModuleLayoutsTest, AComponentThatSitsOnlyInAModuleDoesNotCount)
{
    SpaceshipLayout* carrier = addLayout(L"Carrier", {engine});
    LayoutHullBinding* module = carrier->addModule(hull, nullptr);
    // The laser goes into the module's sub-layout, while the engine sits in the carrier's own.
    // Only the latter is searched, both by type and by command.
    module->getSubLayout()->addComponent(0, 0, laser, ORIENTATION_HORIZONTAL);
    EXPECT_EQ(-1, map.chooseLayout({SHIP_COMPONENT_WEAPON}, {}));
    EXPECT_EQ(-1, map.chooseLayout({}, {4}));
    EXPECT_EQ(carrier->id, map.chooseLayout({SHIP_COMPONENT_ENGINE}, {}));
}

TEST_F(AIMapModuleLayoutsTest, AFactionWithoutTheCategoryGetsItEmptyAndNoLayout)
{
    ASSERT_EQ(nullptr, faction->layoutCategories.findCategory("_user_spaceships"));
    // The query has a side effect: it creates the missing category in the faction and then finds
    // no layout in it.
    EXPECT_EQ(-1, map.chooseLayout({}, {}));
    const ShipLayoutCategory* made = faction->layoutCategories.findCategory("_user_spaceships");
    ASSERT_NE(nullptr, made);
    EXPECT_TRUE(made->layouts.empty());
}

TEST_F(AIMapModuleLayoutsTest, ColonizeIsLookedUpOnlyOnOrbitalModulesWithThePlanetComponentTheyBuild)
{
    // This weapon offers command 16 and is researched like the others, so only its class can rule
    // it out.
    ShipComponent* plainColonizer = addShipComponent(new ShipComponent("T/PlainColonizer", SHIP_COMPONENT_WEAPON), {16});
    auto* module = new OrbitalModuleComponent("T/ColonyModule");
    module->planetComponentId = "Colony/Basic";
    addShipComponent(module, {16});
    addGroup("Plain", plainColonizer);
    addGroup("Module", module);
    addGroup("Guns", laser);

    std::string builds;
    EXPECT_EQ(module, map.componentForCommand(16, &builds));
    EXPECT_EQ("Colony/Basic", builds);
    EXPECT_TRUE(map.canGetComponentForCommand(16));
    EXPECT_TRUE(map.canGetComponentForCommand(4));
    EXPECT_FALSE(map.canGetComponentForCommand(5));

    // Without a planet component to build, the same module no longer answers command 16. Command 4
    // has no such condition, as the plain laser showed.
    module->planetComponentId.clear();
    EXPECT_FALSE(map.canGetComponentForCommand(16));
}

TEST_F(AIMapModuleLayoutsTest, AVariantTheFactionHasNotResearchedIsNoAnswer)
{
    // The fixture's laser offers command 4 too, but it is in no group in this test and so cannot
    // answer in the gun's place.
    ShipComponent* gun = addShipComponent(new ShipComponent("T/Gun", SHIP_COMPONENT_WEAPON), {4});
    auto* group = new DefinitionGroup<ShipComponent>("Locked");
    group->setItem(1, gun);
    gun->setTechnology(addTechnology("Tech/Locked", false));
    ResourceMananger::getSingleton()->addResource<DefinitionGroup<ShipComponent>>("ShipComponentGroups", "Locked",
                                                                                 group);
    EXPECT_EQ(nullptr, map.componentForCommand(4));
}

TEST_F(AIMapModuleLayoutsTest, TheOrbitalModulesAShipCarries)
{
    auto* colony = new OrbitalModuleComponent("T/Colony");
    colony->planetComponentId = "Colony/Basic";
    addShipComponent(colony, {16});
    auto* invader = new OrbitalModuleComponent("T/Invader");
    addShipComponent(invader, {30});
    // The invader comes before the colony module and names no planet component, so the search must
    // go on past it.
    addShip(40, 1, Ogre::Vector3::ZERO, {laser, invader, colony});
    addShip(41, 1, Ogre::Vector3::ZERO, {laser});
    EXPECT_EQ("Colony/Basic", map.shipColonyModule(40));
    // This lookup returns the module's own name, while the one above returns the planet component
    // it builds.
    EXPECT_EQ("T/Invader", map.shipModuleComponent(40, 30));
    EXPECT_EQ("T/Colony", map.shipModuleComponent(40, 16));
    // The laser does offer command 4, but only orbital modules are considered. An unknown ship
    // also gives an empty string, so callers cannot tell the two apart.
    EXPECT_EQ("", map.shipModuleComponent(40, 4));
    EXPECT_EQ("", map.shipColonyModule(41));
    EXPECT_EQ("", map.shipColonyModule(99));
}
