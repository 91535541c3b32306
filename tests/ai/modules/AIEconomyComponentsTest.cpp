// The economy module's construction answers: component kinds and slots, the default and category choices,
// what the faction can pay for, structures, orders and the shipyard that builds a ship.
#include <cmath>

#include "ModuleWorld.h"
#include "ai/modules/AIEconomyModule.h"
#include "ai/modules/AIMapModule.h"
#include "gamedata/OrbitalStructureComponentDefinition.h"

// Asks AIEconomyModule what to build, where to put it and whether it can be paid, against the
// small galaxy of ModuleWorld. Two sets of amounts matter: the faction's stock, here 100 each of
// resources 0 and 1, decides what can be paid, while the module's own amounts scale the cost
// penalty and stay 0 until update() or setAmount(). Tests add planets, definitions and
// technologies and then put their questions. Several of these take planet and slot ids by
// reference: -1 going in leaves the choice open, and the answer is written back.
class AIEconomyComponentsTest : public ModuleWorld {
protected:
    AIEconomyComponentsTest()
    {
        stock().set(0, 100.0f);
        stock().set(1, 100.0f);
        shipyard = addPlanetComponent("Shipyard", COMPONENT_CLASS_ORBITAL, {}, STRUCTURE_ORBITAL_STRUCTURE);
        // The definition is an orbital structure by its type and a shipyard by its special type.
        // The two differ on purpose: slotHoldsOrder is asked with the first and findStructure with
        // the second.
        shipyard->specialComponentType = STRUCTURE_SHIPYARD;
    }
    // Returns a reference to the faction's live stock, so a change made through it affects the
    // next question about what can be paid.
    ResourceSet& stock() { return faction->resources->resources; }
    // A researched component of the category with the yields and an ore cost.
    PlanetComponentDefinition* unlocked(const std::string& id, int32_t category,
                                        const std::vector<std::pair<int, float>>& output, float ore)
    {
        PlanetComponentDefinition* definition = addPlanetComponent(id, category, output);
        // An ore cost of 0 sets no cost at all, which is how a test gets a free component.
        if (ore > 0.0f)
            definition->setCost(0, ore);
        Technology* technology = addTechnology("Tech/" + id, true);
        // Linked in both directions: the technology lists the component, and the component names
        // its technology.
        technology->addComponent(definition);
        definition->setTechnology(technology);
        return definition;
    }

    // Declared before the economy module because members are built in this order and the economy
    // module is given the map's address.
    AIMapModule map{nullptr, &facts, OWN, match.get()};
    AIEconomyModule economy{nullptr, &facts, OWN, match.get(), &map};
    PlanetComponentDefinition* shipyard = nullptr;
};

TEST_F(AIEconomyComponentsTest, TheLargestYieldDecidesTheKindWithProductionFirstOnATie)
{
    struct Case {
        float production, culture, research;
        int32_t category, kind;
    };
    // Ties go to production (kind 2), then culture (3), then research (1): 3/3/3 gives 2 and 0/1/1
    // gives 3. With no yield at all the category itself is the answer, as for categories 3 and 0.
    // Category 4 stays 4 even with yields of 9, so an orbital component is not drawn to the
    // surface by what it produces.
    const Case cases[] = {
        {2, 5, 3, 2, 3}, {3, 3, 3, 1, 2}, {0, 1, 1, 2, 3}, {0, 0, 4, 3, 1},
        {0, 0, 0, 3, 3}, {9, 9, 9, 4, 4}, {0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        PlanetComponentDefinition definition("Probe");
        definition.category = c.category;
        // In the output set, index 6 is production, 9 is culture and 7 is research. The tests
        // below use the same indices in their yield lists.
        definition.output.set(6, c.production);
        definition.output.set(9, c.culture);
        definition.output.set(7, c.research);
        EXPECT_EQ(c.kind, AIEconomyModule::componentKind(definition))
            << c.production << "/" << c.culture << "/" << c.research << " category " << c.category;
    }
}

TEST_F(AIEconomyComponentsTest, EachComponentTakesTheFreeSlotItSuitsBest)
{
    const Planet* planet = addPlanet(1, 10, OWN, {16, 2, 1, 4, 32});
    // Has all three yields, with culture the largest at 5, so it must take the slot of kind 1
    // although the slots that suit production and research are free as well.
    addPlanetComponent("Theatre", COMPONENT_CLASS_INDUSTRIAL, {{6, 2.0f}, {9, 5.0f}, {7, 3.0f}});
    addPlanetComponent("Forge", COMPONENT_CLASS_INDUSTRIAL, {{6, 2.0f}});
    addPlanetComponent("Lab", COMPONENT_CLASS_RESEARCH, {{7, 2.0f}});
    addPlanetComponent("Plain", COMPONENT_CLASS_DEFENSE);
    addPlanetComponent("Dock", COMPONENT_CLASS_ORBITAL, {{6, 9.0f}});
    struct Case {
        const char* component;
        int32_t slot;
    };
    // Slots 0..4 are of kinds 16, 2, 1, 4 and 32.
    for (const Case& c : {Case{"Theatre", 2}, Case{"Forge", 1}, Case{"Lab", 3}, Case{"Plain", 0}, Case{"Dock", 4},
                          Case{"Missing", -1}}) {
        int32_t planetId = 10;
        // The -1 is tested before the cast, since size_t would turn it into a huge index.
        EXPECT_EQ(c.slot == -1 ? -1 : slotAt(planet, static_cast<size_t>(c.slot)),
                  economy.chooseComponentSlot(planetId, c.component))
            << c.component;
        // A planet that was named on the way in is kept; the module chooses one only when it gets
        // -1.
        EXPECT_EQ(10, planetId);
    }
    int32_t unknownPlanet = 77;
    EXPECT_EQ(-1, economy.chooseComponentSlot(unknownPlanet, "Forge"));
}

TEST_F(AIEconomyComponentsTest, AnOrbitalComponentOnlyEverTakesAnOrbitSlot)
{
    addPlanet(1, 10, OWN, {16, 2, 1, 4});
    addPlanetComponent("Dock", COMPONENT_CLASS_ORBITAL);
    int32_t planetId = 10;
    // All four slots are free, but none is of kind 32, so the answer is -1 and not the least
    // unsuitable slot.
    EXPECT_EQ(-1, economy.chooseComponentSlot(planetId, "Dock"));
    // The exclusion holds both ways: the orbital kind scores 0 on the other slot kinds, and the
    // orbit slot scores 0 for the other component kinds.
    for (int32_t slot : {1, 2, 4, 16})
        EXPECT_FLOAT_EQ(0.0f, AIEconomyModule::slotAffinity(slot, 4));
    for (int32_t kind : {0, 1, 2, 3, 5})
        EXPECT_FLOAT_EQ(0.0f, AIEconomyModule::slotAffinity(32, kind));
}

TEST_F(AIEconomyComponentsTest, WithoutAPlanetTheOneWithTheFewestQueuedEntriesWins)
{
    // Planet 10 gets two queued entries and 11 has none, so 11 wins for a surface component.
    // Planet 12 has an empty queue too, but offers just an orbit slot and drops out.
    Planet* busy = addPlanet(1, 10, OWN, {16});
    addPlanet(2, 11, OWN, {16});
    addPlanet(3, 12, OWN, {32});
    PlanetComponentOrder first(shipyard, 10, 0), second(shipyard, 10, 0);
    busy->getConstructionQueue().appendElement(OWN, &first, 1, 0, -1);
    busy->getConstructionQueue().appendElement(OWN, &second, 1, 0, -1);
    addPlanetComponent("Forge", COMPONENT_CLASS_INDUSTRIAL, {{6, 2.0f}});
    int32_t planetId = -1;
    EXPECT_EQ(1, economy.chooseComponentSlot(planetId, "Forge"));
    EXPECT_EQ(11, planetId);

    busy->getConstructionQueue().clear();
    // Must be set back to -1, because the call before wrote 11 into it and would now be held to
    // that planet. With the queue cleared, 10 and 11 tie at 0 entries and the first one, 10, is
    // chosen.
    planetId = -1;
    economy.chooseComponentSlot(planetId, "Forge");
    EXPECT_EQ(10, planetId);

    addPlanetComponent("Hangar", COMPONENT_CLASS_ORBITAL);
    planetId = -1;
    EXPECT_EQ(1, economy.chooseComponentSlot(planetId, "Hangar"));
    EXPECT_EQ(12, planetId);
}

TEST_F(AIEconomyComponentsTest, TheDefaultComponentIsTheHighestLevelTheFactionCanBuild)
{
    struct Spec {
        const char* id;
        int level;
        bool researched;
        float ore;
    };
    // Yard5 has the highest level but is not researched, and Yard4 costs 500 with 100 in stock.
    // Yard2 at a cost of 50 then beats Yard1 by its level, although Yard1 is free.
    for (const Spec& spec : {Spec{"Yard2", 2, true, 50}, Spec{"Yard1", 1, true, 0}, Spec{"Yard5", 5, false, 0},
                             Spec{"Yard4", 4, true, 500}}) {
        PlanetComponentDefinition* definition = addPlanetComponent(spec.id, COMPONENT_CLASS_ORBITAL);
        definition->specialComponentType = STRUCTURE_REPAIRDOCK;
        definition->generation = spec.level;
        definition->setCost(0, spec.ore);
        Technology* technology = addTechnology(std::string("Tech/") + spec.id, spec.researched);
        definition->setTechnology(technology);
    }
    EXPECT_EQ("Yard2", economy.defaultComponentForType(STRUCTURE_REPAIRDOCK));
    EXPECT_EQ("Shipyard", economy.defaultComponentForType(STRUCTURE_SHIPYARD));
    // No component of this type exists, and the answer is an empty name.
    EXPECT_EQ("", economy.defaultComponentForType(STRUCTURE_TERRAFORMING));
}

TEST_F(AIEconomyComponentsTest, TheCategoryChoiceWeighsTheYieldAgainstTheCostOverTheCurrentAmounts)
{
    unlocked("Mine", COMPONENT_CLASS_INDUSTRIAL, {{6, 3.0f}}, 50.0f);
    PlanetComponentDefinition* forge = unlocked("Forge", COMPONENT_CLASS_INDUSTRIAL, {{6, 2.0f}}, 10.0f);
    unlocked("Costly", COMPONENT_CLASS_INDUSTRIAL, {{6, 9.0f}}, 500.0f);
    // Takes the stock of 100 over into the module's amounts, which were 0 until now and would make
    // the penalties infinite.
    economy.update(nullptr);
    // Mine: 3 - 50/100, Forge: 2 - 10/100; Costly cannot be paid.
    EXPECT_EQ("Mine", economy.chooseComponentForCategory(COMPONENT_CLASS_INDUSTRIAL)->id);
    // Lowers just the module's own amount. Mine now scores 3 - 50/20 = 0.5 and Forge 2 - 10/20 =
    // 1.5, so the choice turns from Mine to Forge, while both can still be paid from the faction's
    // stock.
    economy.setAmount(0, 20.0f);
    EXPECT_EQ(forge, economy.chooseComponentForCategory(COMPONENT_CLASS_INDUSTRIAL));
    int32_t type = -1;
    std::string name;
    // The same choice returned as a type and a name. The type is that of an ordinary planet
    // component.
    ASSERT_TRUE(economy.componentForCategory(COMPONENT_CLASS_INDUSTRIAL, type, name));
    EXPECT_EQ(STRUCTURE_PLANETCOMPONENT, type);
    EXPECT_EQ("Forge", name);
    EXPECT_EQ(nullptr, economy.chooseComponentForCategory(COMPONENT_CLASS_ORBITAL));
    EXPECT_FALSE(economy.componentForCategory(COMPONENT_CLASS_CULTURE, type, name));
}

TEST_F(AIEconomyComponentsTest, AnEmptyStockMakesThePenaltyInfiniteNeverNaNAndTheFirstCandidateStays)
{
    unlocked("Mine", COMPONENT_CLASS_INDUSTRIAL, {{6, 3.0f}}, 50.0f);
    unlocked("Forge", COMPONENT_CLASS_INDUSTRIAL, {{6, 2.0f}}, 10.0f);
    // Without a cost it gets no penalty and keeps its score of 0.5, while the other two fall to
    // minus infinity. Its cost term must not be worked out as 0/0, which would be NaN and lose or
    // upset the comparisons.
    PlanetComponentDefinition* free = unlocked("Free", COMPONENT_CLASS_INDUSTRIAL, {{6, 0.5f}}, 0.0f);
    // The module's amounts are still 0 (no update yet): every ore cost divides by 0.
    EXPECT_EQ(free, economy.chooseComponentForCategory(COMPONENT_CLASS_INDUSTRIAL));
    free->setCost(0, 1.0f);
    // A cost of 1 over an amount of 0 is infinite as well, so all three now tie at minus infinity.
    // A later candidate has to be strictly better to replace the current one, so the first, Mine,
    // stays.
    EXPECT_EQ("Mine", economy.chooseComponentForCategory(COMPONENT_CLASS_INDUSTRIAL)->id);
}

TEST_F(AIEconomyComponentsTest, SpecialComponentsGoByTheirPopulationPropertyFirst)
{
    PlanetComponentDefinition* small = unlocked("Small", COMPONENT_CLASS_SPECIAL, {}, 0.0f);
    small->bonuses[49] = 1.5f;
    PlanetComponentDefinition* large = unlocked("Large", COMPONENT_CLASS_SPECIAL, {}, 0.0f);
    large->bonuses[49] = 2.0f;
    PlanetComponentDefinition* hungry = unlocked("Hungry", COMPONENT_CLASS_SPECIAL, {}, 0.0f);
    hungry->bonuses[49] = 3.0f;
    // Gives it the highest property, 3.0, together with an upkeep in resource 3, which this
    // fixture does not stock. It has to lose to Large with 2.0.
    hungry->upkeep.set(3, 1.0f);
    EXPECT_EQ(large, economy.chooseComponentForCategory(COMPONENT_CLASS_SPECIAL));
    // Exactly 1.0 is not above 1, so Small no longer counts by its property. Hungry still has its
    // 3.0 and is still passed over because of its upkeep.
    small->bonuses[49] = 1.0f;
    large->bonuses[49] = 0.5f;
    // No property above 1: scored with no yield, the first candidate whatever its score.
    EXPECT_EQ(small, economy.chooseComponentForCategory(COMPONENT_CLASS_SPECIAL));
}

// An own planet's free slot takes neither a colony nor a xeno researcher, however well they score.
TEST_F(AIEconomyComponentsTest, TheCategoryChoiceLeavesOutColoniesAndXenoResearchers)
{
    PlanetComponentDefinition* colony = unlocked("Colony", COMPONENT_CLASS_SHIPMODULE, {{6, 90.0f}}, 0.0f);
    colony->specialComponentType = STRUCTURE_COLONY;
    PlanetComponentDefinition* xeno = unlocked("Xeno", COMPONENT_CLASS_SPECIAL, {}, 0.0f);
    xeno->specialComponentType = STRUCTURE_XENORESEARCHER;
    xeno->bonuses[49] = 5.0f;
    economy.update(nullptr);
    // Nothing else has been unlocked yet, so null shows that the two are left out by their special
    // type and not merely outscored.
    EXPECT_EQ(nullptr, economy.chooseComponentForCategory(COMPONENT_CLASS_INDUSTRIAL));
    EXPECT_EQ(nullptr, economy.chooseComponentForCategory(COMPONENT_CLASS_SPECIAL));
    PlanetComponentDefinition* mine = unlocked("Mine", COMPONENT_CLASS_INDUSTRIAL, {{6, 3.0f}}, 0.0f);
    PlanetComponentDefinition* house = unlocked("House", COMPONENT_CLASS_SPECIAL, {}, 0.0f);
    // The same questions now find the ordinary components, although the yield of 3 is far below
    // the colony's 90 and House has no property at all.
    EXPECT_EQ(mine, economy.chooseComponentForCategory(COMPONENT_CLASS_INDUSTRIAL));
    EXPECT_EQ(house, economy.chooseComponentForCategory(COMPONENT_CLASS_SPECIAL));
}

TEST_F(AIEconomyComponentsTest, ComponentsAndLayoutsMustBeCoveredByTheStock)
{
    // A cost of 100 against a stock of 100 is covered; Dear fails by a single unit of the other
    // resource.
    addPlanetComponent("Cheap", COMPONENT_CLASS_DEFENSE)->setCost(0, 100.0f);
    addPlanetComponent("Dear", COMPONENT_CLASS_DEFENSE)->setCost(1, 101.0f);
    EXPECT_TRUE(economy.canBuildComponent("Cheap"));
    EXPECT_FALSE(economy.canBuildComponent("Dear"));
    EXPECT_FALSE(economy.canBuildComponent("Missing"));

    SpaceshipLayout* layout = addLayout(L"Hauler", {});
    layout->setCost(0, 60.0f);
    EXPECT_TRUE(economy.canBuildLayout(layout->id));
    // The cost of a built-in module counts along with the layout's own: 60 + 60 = 120 is more than
    // the 100 in stock, though each part alone could be paid.
    layout->addModule(hull, nullptr)->getSubLayout()->setCost(0, 60.0f);
    EXPECT_FALSE(economy.canBuildLayout(layout->id));
    EXPECT_FALSE(economy.canBuildLayout(999));
}

TEST_F(AIEconomyComponentsTest, AnOrbitalStructureNamesTheFactionsLayoutOfItsLayoutName)
{
    auto* station = new OrbitalStructureComponentDefinition("Station", -1, L"StationLayout");
    station->category = COMPONENT_CLASS_ORBITAL;
    // Hands the new object over to the world's list of owned components. Registering it below is
    // what lets the module find it by name.
    ownedPlanetComponents.emplace_back(station);
    ResourceMananger::getSingleton()->addResource<PlanetComponentDefinition>("PlanetComponents", "Station", station);
    const SpaceshipLayout* layout = addLayout(L"StationLayout", {});
    EXPECT_EQ(layout->id, economy.orbitalStructureLayout("Station"));
    // The shipyard is in the orbital category too, but it was not made as a definition that
    // carries a layout name, so there is nothing to look up.
    EXPECT_EQ(-1, economy.orbitalStructureLayout("Shipyard"));
    // The class of the definition is not enough on its own: outside the orbital category the same
    // station gives -1.
    station->category = COMPONENT_CLASS_SPECIAL;
    EXPECT_EQ(-1, economy.orbitalStructureLayout("Station"));
}

TEST_F(AIEconomyComponentsTest, StructuresCountOnlyWhenFinishedAndOrdersOnlyUntilThen)
{
    Planet* planet = addPlanet(2, 10, OWN, {16, 32, 32});
    const int32_t building = slotAt(planet, 1);
    const int32_t finished = slotAt(planet, 2);
    // The last argument leaves the structure unfinished, so for now the slot holds an order and
    // not a structure.
    build(planet, 1, shipyard, false);
    int32_t planetId = -1;
    int32_t slotId = -1;
    EXPECT_FALSE(economy.findStructure(planetId, slotId, STRUCTURE_SHIPYARD, nullptr));
    EXPECT_TRUE(economy.slotHoldsOrder(10, "Shipyard", building, STRUCTURE_ORBITAL_STRUCTURE));
    // An empty name matches whichever component is ordered in that slot.
    EXPECT_TRUE(economy.slotHoldsOrder(10, "", building, STRUCTURE_ORBITAL_STRUCTURE));
    EXPECT_FALSE(economy.slotHoldsOrder(10, "Other", building, STRUCTURE_ORBITAL_STRUCTURE));
    EXPECT_FALSE(economy.slotHoldsOrder(10, "Shipyard", building, STRUCTURE_SHIPYARD));
    EXPECT_FALSE(economy.slotHoldsOrder(10, "Shipyard", finished, STRUCTURE_ORBITAL_STRUCTURE));

    build(planet, 2, shipyard, true);
    // Once the building is finished the slot no longer holds an order, so one slot cannot be both
    // a pending order and a usable structure.
    EXPECT_FALSE(economy.slotHoldsOrder(10, "Shipyard", finished, STRUCTURE_ORBITAL_STRUCTURE));
    ASSERT_TRUE(economy.findStructure(planetId, slotId, STRUCTURE_SHIPYARD, nullptr));
    EXPECT_EQ(10, planetId);
    EXPECT_EQ(finished, slotId);
    const std::string other = "Other";
    // The successful search above wrote its result into both ids. They go back to -1 so that this
    // search covers the whole galaxy and fails by the name alone.
    planetId = -1;
    slotId = -1;
    EXPECT_FALSE(economy.findStructure(planetId, slotId, STRUCTURE_SHIPYARD, &other));
    slotId = building;
    planetId = 10;
    EXPECT_FALSE(economy.findStructure(planetId, slotId, STRUCTURE_ORBITAL_STRUCTURE, nullptr));
}

TEST_F(AIEconomyComponentsTest, OnlyTheFirstShipyardPlanetIsAskedWhetherItCanBeReached)
{
    addSystem(0, 50.0f); // no lane reaches it; galaxy order puts it first
    Planet* reachable = addPlanet(2, 11, OWN, {32});
    build(reachable, 0, shipyard, true);
    // Start values that are no real answer, so the checks below show that both ids are
    // overwritten.
    int32_t planetId = 5;
    int32_t slotId = 5;
    ASSERT_TRUE(economy.findShipyardNear(planetId, slotId, at(1, 0)));
    EXPECT_EQ(11, planetId);
    EXPECT_EQ(slotAt(reachable, 0), slotId);

    Planet* first = addPlanet(0, 10, OWN, {32});
    build(first, 0, shipyard, true);
    // Planet 10 now comes first in galaxy order and cannot be reached from system 1. The search
    // gives up there, although the shipyard on planet 11 could be reached, and sets both ids to
    // -1.
    EXPECT_FALSE(economy.findShipyardNear(planetId, slotId, at(1, 0)));
    EXPECT_EQ(-1, planetId);
    EXPECT_EQ(-1, slotId);
    // Asked from inside system 0 itself, where no lane is needed, the same first shipyard is
    // accepted.
    ASSERT_TRUE(economy.findShipyardNear(planetId, slotId, at(0, 7)));
    EXPECT_EQ(10, planetId);
}
