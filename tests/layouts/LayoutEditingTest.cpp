// Layout ids, the board, costs, module queries, copies and the components made for layouts.
#include "LayoutWorld.h"

#include "gamedata/PlanetComponentDefinition.h"
#include "ships/LayoutConstructionItem.h"

using LayoutEditing = LayoutWorld;

// Raising only ever moves the counter up. After 41 the next id is 42, and raising to 7 changes
// nothing, so 43 follows. At INT32_MAX the counter stays put and hands out the same id again.
TEST_F(LayoutEditing, IdsComeFromOneCounterThatReadsRaise)
{
    EXPECT_EQ(0, nextSpaceshipLayoutId());
    EXPECT_EQ(1, nextSpaceshipLayoutId());
    raiseSpaceshipLayoutIds(41);
    EXPECT_EQ(42, nextSpaceshipLayoutId());
    raiseSpaceshipLayoutIds(7);
    EXPECT_EQ(43, nextSpaceshipLayoutId());
    resetSpaceshipLayoutIds();
    EXPECT_EQ(0, nextSpaceshipLayoutId());
    raiseSpaceshipLayoutIds(INT32_MAX);
    EXPECT_EQ(INT32_MAX, nextSpaceshipLayoutId());
    EXPECT_EQ(INT32_MAX, nextSpaceshipLayoutId()) << "the counter never wraps";
}

// A covered cell takes a negative mark that depends on its kind: -1 for an ordinary cell, -2 for a
// special one. A cell of kind 0 has nothing to mark and stays 0, and the uncovered cell (1, 0)
// keeps its 1.
TEST_F(LayoutEditing, BoardMarksOccupiedCellsByKindAndKeepsEmptyOnes)
{
    SpaceshipLayout layout = frigateLayout();
    layout.addComponent(0, 0, engine, 0);  // cells (0,0) and (0,1): ordinary
    layout.addComponent(4, 0, special, 0); // special cell
    layout.addComponent(5, 0, laser, 0);   // a hull cell of kind 0 stays 0
    const SlotBoard& board = layout.getBoard();
    EXPECT_EQ(-1, board.getCell(0, 0));
    EXPECT_EQ(-1, board.getCell(0, 1));
    EXPECT_EQ(-2, board.getCell(4, 0));
    EXPECT_EQ(0, board.getCell(5, 0));
    EXPECT_EQ(1, board.getCell(1, 0));
}

TEST_F(LayoutEditing, PlacementsPastTheBoardMarkOnlyCellsInside)
{
    // With 12 rows the last row is 11, so the engine at (3, 11) covers one cell inside and one
    // below the board. Filling the board with ordinary cells makes a stray mark countable as -1.
    fillBoard(*frigate, COLS, 12, 1);
    SpaceshipLayout layout = frigateLayout();
    layout.addComponent(3, 11, engine, 0);      // the second row runs past the last row
    // Far outside on both sides: neither the large nor the negative position may reach a cell of
    // the board.
    layout.addComponent(1000000, 1000000, laser, 0);
    layout.addComponent(-5, -7, laser, 0);
    int marked = 0;
    for (int32_t cell : layout.getBoard().getCells())
        marked += cell == -1;
    EXPECT_EQ(1, marked);
    EXPECT_EQ(-1, layout.getBoard().getCell(3, 11));
}

// getCost leaves modules out, while addTotalCostsTo walks into them. For resource 0 the frigate
// costs 100, the laser 10 and the shield 5, which makes 115; the pod's hull adds 20 and the laser
// on it 10, for a total of 145. Removing the gun takes its 10 off again and leaves 105.
TEST_F(LayoutEditing, CostsAreHullAndComponentsWithoutModules)
{
    SpaceshipLayout empty = frigateLayout();
    EXPECT_FLOAT_EQ(100.0f, empty.getCost(0));
    EXPECT_FLOAT_EQ(50.0f, empty.getCost(6));
    EXPECT_FLOAT_EQ(50.0f, empty.getRemainingProductionPoints());

    SpaceshipLayout layout = frigateLayout();
    ComponentPlacement* gun = layout.addComponent(0, 0, laser, 0);
    layout.addComponent(1, 1, shield, 0);
    layout.addModule(pod, frigate->getModuleMount(0, 1))->subLayout->addComponent(0, 0, laser, 0);
    EXPECT_FLOAT_EQ(115.0f, layout.getCost(0));
    ResourceSet total;
    layout.addTotalCostsTo(total);
    EXPECT_FLOAT_EQ(115.0f + 20.0f + 10.0f, total.get(0));
    EXPECT_FLOAT_EQ(55.0f, total.get(6));
    layout.removeComponent(gun);
    EXPECT_FLOAT_EQ(105.0f, layout.getCost(0));
    EXPECT_EQ(1u, layout.getComponents().size());
}

// Builds a chain of three layouts, frigate, pod and tip, with components on each. The plain
// queries look at one layout, and those with Total in their name or that collect go down the whole
// chain.
TEST_F(LayoutEditing, QueriesWalkModulesOfModules)
{
    SpaceshipLayout layout = frigateLayout();
    layout.addComponent(0, 0, reactor, 0);
    layout.addComponent(1, 0, laser, 0);
    LayoutHullBinding* first = layout.addModule(pod, frigate->getModuleMount(0, 1));
    first->subLayout->addComponent(0, 0, engine, 0);
    LayoutHullBinding* second = first->subLayout->addModule(tip, pod->getModuleMount(1, 1));
    second->subLayout->addComponent(0, 0, laser, 0);
    second->subLayout->addComponent(0, 0, reactor, 0);

    EXPECT_FLOAT_EQ(2.0f, layout.getBattleStrength());
    EXPECT_FLOAT_EQ(10.0f, layout.getReactorOutput());
    // 10 from the reactor on the frigate and 10 from the one on the tip, two levels down.
    EXPECT_FLOAT_EQ(20.0f, layout.getTotalReactorOutput());
    EXPECT_FLOAT_EQ(0.0f, layout.getEnergyDrain());
    // The frigate carries a reactor and a laser and drains 0, and the tip carries the same pair,
    // so the 3 comes from the engine on the pod.
    EXPECT_FLOAT_EQ(3.0f, layout.getTotalEnergyDrain());
    Ogre::Vector3 balance = Ogre::Vector3::ZERO;
    layout.addTotalEnergyBalance(balance);
    EXPECT_EQ(Ogre::Vector3(20.0f, 3.0f, 8.0f), balance);
    EXPECT_EQ(300, layout.getTotalHullHitpoints());
    EXPECT_FLOAT_EQ(30.0f, layout.getTotalHullMass());
    uint32_t flags = 0;
    layout.collectComponentFlags(flags);
    EXPECT_EQ(1u << 3, flags);
    std::vector<ComponentPlacement*> weapons;
    layout.collectComponents(weapons, 0);
    ASSERT_EQ(2u, weapons.size());
    // The outer layout's components come before those of its modules. Each placement points to the
    // layout that holds it, which tells the two lasers apart.
    EXPECT_EQ(&layout, weapons[0]->layout);
    EXPECT_EQ(second->subLayout.get(), weapons[1]->layout);
    std::vector<LayoutHullBinding*> bindings;
    layout.collectModules(bindings);
    // A module is listed before the modules mounted on it.
    EXPECT_EQ((std::vector<LayoutHullBinding*>{first, second}), bindings);
    EXPECT_EQ(L"module/light/1", first->subLayout->name);
    EXPECT_TRUE(layout.hasModuleAtMount(frigate->getModuleMount(0, 1)));
    EXPECT_FALSE(layout.hasEmptyModuleMount());
}

// The id and version are carried over but the internal flag is not. The back pointers of
// placements and modules must name the copy, since pointers left on the source would dangle once
// it is gone. Module layouts get fresh ids even when the outer id is kept.
TEST_F(LayoutEditing, ACopyKeepsTheIdUnlessGivenOneAndRenumbersModules)
{
    SpaceshipLayout source = frigateLayout();
    source.internal = true;
    source.version = 3;
    source.addComponent(2, 1, laser, 1);
    source.addModule(pod, frigate->getModuleMount(0, 1));
    const int32_t moduleId = source.getModules()[0]->subLayout->id;

    SpaceshipLayout same(source);
    EXPECT_EQ(source.id, same.id);
    EXPECT_FALSE(same.internal);
    EXPECT_EQ(3, same.version);
    ASSERT_EQ(1u, same.getComponents().size());
    EXPECT_EQ(2, same.getComponents()[0]->x);
    EXPECT_EQ(1, same.getComponents()[0]->orientation);
    EXPECT_EQ(&same, same.getComponents()[0]->layout);
    ASSERT_EQ(1u, same.getModules().size());
    EXPECT_NE(moduleId, same.getModules()[0]->subLayout->id);
    EXPECT_EQ(&same, same.getModules()[0]->parentLayout);
    EXPECT_EQ(source.getModules()[0]->mount, same.getModules()[0]->mount);
    EXPECT_EQ(source.getBoard(), same.getBoard());

    SpaceshipLayout renamed(source, 77);
    EXPECT_EQ(77, renamed.id);
}

// The builder in the registry serves as a template: placing it makes a component of the layout's
// own, which copies of the layout share. It lives as long as some placement holds it, and the
// registry's builder stays unchanged throughout.
TEST_F(LayoutEditing, StructureComponentsAreOwnedByTheirLayoutsNeverTheRegistry)
{
    SpaceshipLayout source = frigateLayout();
    ComponentPlacement* placement = source.addComponent(0, 0, builder, 0);
    ASSERT_NE(nullptr, placement);
    EXPECT_NE(builder, placement->component) << "a type-11 placement holds its own component";
    auto* own = dynamic_cast<DeepSpaceStructureComponent*>(placement->component);
    ASSERT_NE(nullptr, own);
    EXPECT_EQ(L"_Station", own->structureLayoutName);
    EXPECT_FLOAT_EQ(4.0f, own->getCost(0));
    EXPECT_EQ(builder->getComponentBoard(), own->getComponentBoard());

    // A weak pointer, because a shared one would itself keep the component alive and spoil the
    // expiry check below.
    std::weak_ptr<ShipComponent> watch = placement->getOwnComponent();
    {
        SpaceshipLayout copy(source);
        EXPECT_EQ(own, copy.findDeepSpaceStructureComponent()) << "copies share it";
        // The placement is gone after this call, but the component behind own is still held by the
        // copy's placement until the block ends.
        source.removeComponent(placement);
        EXPECT_FALSE(watch.expired()) << "the copy keeps a working component";
        EXPECT_EQ(L"_Station", copy.findDeepSpaceStructureComponent()->structureLayoutName);
    }
    EXPECT_TRUE(watch.expired()) << "the last placement frees it";
    EXPECT_EQ(builder, ResourceMananger::getSingleton()->getResource<ShipComponent>("ShipComponents", "T/Builder"));
    EXPECT_EQ(nullptr, builder->structureLayout);
}

// Covers the test for structure hulls, where a layout without a hull counts as no structure, and
// the search for a free place, first on one layout and then across its modules.
TEST_F(LayoutEditing, StructureTestAndPlacementSearch)
{
    SpaceshipLayout base(L"Outpost", 1, station);
    EXPECT_TRUE(base.isStructure());
    EXPECT_FALSE(frigateLayout().isStructure());
    EXPECT_FALSE(SpaceshipLayout().isStructure());

    SpaceshipLayout layout = frigateLayout();
    EXPECT_TRUE(layout.placeComponentAnywhere(shield, true));
    EXPECT_EQ(0, layout.getComponents()[0]->x);
    EXPECT_EQ(-1, layout.getComponents()[0]->orientation);
    layout.addModule(pod, frigate->getModuleMount(0, 1));
    // The shield already sits on the frigate, so its 7 components are the shield and 6 of these
    // lasers. The other 2 go to the pod, after which both are full and a ninth laser is refused.
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(layout.placeComponentAnywhereInTree(laser, true)) << i;
    EXPECT_EQ(7u, layout.getComponents().size());
    EXPECT_EQ(2u, layout.getModules()[0]->subLayout->getComponents().size()) << "the module takes the overflow";
    EXPECT_FALSE(layout.placeComponentAnywhereInTree(laser, true));
}

// The hull decides the category and type of the construction item, and the layout's id, as text,
// becomes the item's id. Unlike the layout's own getCost, the item's cost includes modules: 100
// for the frigate and 20 for the pod give 120, while the station without modules costs 300.
TEST_F(LayoutEditing, ConstructionItemByHullKindWithModuleCosts)
{
    struct Case {
        ShipHull* hull;
        int32_t category;
        int32_t type;
    };
    for (const Case& c : {Case{station, COMPONENT_CLASS_SPACESTRUCTURES, STRUCTURE_DEEPSPACESTRUCTURE},
                          Case{frigate, COMPONENT_CLASS_SPACESHIP, STRUCTURE_SPACESHIP}}) {
        c.hull->icon = "Icon/" + c.hull->id;
        SpaceshipLayout layout(L"Built", 12, c.hull);
        if (c.hull == frigate)
            layout.addModule(pod, frigate->getModuleMount(0, 1));
        PlanetComponentDefinition* item = SpaceshipLayout::getHullData(&layout);
        // A second call for the same layout returns the same item, so pointers to it can be
        // compared.
        EXPECT_EQ(item, SpaceshipLayout::getHullData(&layout)) << "made once";
        EXPECT_EQ(c.category, item->category);
        EXPECT_EQ(c.type, item->specialComponentType);
        EXPECT_EQ("12", item->id);
        EXPECT_EQ(L"Built", item->name);
        EXPECT_EQ(&layout, item->layout);
        EXPECT_EQ("Icon/" + c.hull->id, item->iconTexture);
        EXPECT_FLOAT_EQ(c.hull == frigate ? 120.0f : 300.0f, item->getCost(0));
    }
    // A probe that finds no texture makes the item drop the hull's icon and log it. The frigate's
    // icon was set in the loop above, and the expected log text depends on that.
    LayoutConstructionItem::setTextureProbe([](const std::string&) { return false; });
    SpaceshipLayout missing(L"X", 13, frigate);
    EXPECT_EQ("", SpaceshipLayout::getHullData(&missing)->iconTexture);
    // The probe is set for the whole class, not for one layout, so it has to be taken out again or
    // it would affect later tests.
    LayoutConstructionItem::setTextureProbe(nullptr);
    EXPECT_TRUE(logged("missing texture: 'Icon/T/Hull/Frigate' for hull: 'T/Hull/Frigate"));
}
