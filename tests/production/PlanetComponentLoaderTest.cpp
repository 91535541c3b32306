// Reading the planet component file, the name tables and the random pick.
#include <gtest/gtest.h>

#include <vector>

#include "core/DefinitionGroup.h"
#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "core/xml/TempProfile.h"
#include "gamedata/OrbitComponentDefinition.h"
#include "gamedata/OrbitalStructureComponentDefinition.h"
#include "gamedata/PassiveBonusType.h"
#include "gamedata/PlanetComponentLoader.h"
#include "gamedata/SpecialComponentDefinition.h"
#include "gamedata/Technology.h"

namespace {

using ComponentGroup = DefinitionGroup<PlanetComponentDefinition>;

// Compares whole log lines, so a message that differs by one word does not count.
bool logHas(const std::string& text)
{
    for (const std::string& line : TempProfile::logLines("log.txt"))
        if (line == text)
            return true;
    return false;
}

class PlanetComponentLoaderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(loadPlanetComponents("production\\PlanetComponents.xml")); }
    void TearDown() override
    {
        // The resource manager outlives each test, so both categories are emptied before the next
        // SetUp loads the file again. Groups go first because they point to the same definition
        // objects as the component table.
        ResourceMananger::getSingleton()->releaseCategory("PlanetComponentGroups", true);
        ResourceMananger::getSingleton()->releaseCategory("PlanetComponents", true);
    }
    static PlanetComponentDefinition* find(const std::string& id)
    {
        return ResourceMananger::getSingleton()->getResource<PlanetComponentDefinition>("PlanetComponents", id);
    }

    // As a fixture member it is built before SetUp loads the file and destroyed after TearDown, so
    // the tests can read the log lines written while loading.
    TempProfile profile{true};
};

TEST_F(PlanetComponentLoaderTest, ReadsEachKindWithItsFields)
{
    PlanetComponentDefinition* mine = find("T/Mine1");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->componentType, STRUCTURE_PLANETCOMPONENT);
    EXPECT_EQ(mine->specialComponentType, STRUCTURE_PLANETCOMPONENT);
    EXPECT_EQ(mine->category, COMPONENT_CLASS_INDUSTRIAL);
    // Only the first "upkeep" counts; "buildCosts" read twice stays single.
    EXPECT_FLOAT_EQ(mine->upkeep.get(3), 2.0f);
    EXPECT_FLOAT_EQ(mine->output.get(6), 15.0f);
    // Index 6 is the production cost, which is why the remaining production points start at the
    // same 100.
    EXPECT_FLOAT_EQ(mine->getCost(6), 100.0f);
    EXPECT_FLOAT_EQ(mine->getRemainingProductionPoints(), 100.0f);
    EXPECT_FLOAT_EQ(mine->getCost(0), 30.0f);

    EXPECT_EQ(find("T/Colony")->specialComponentType, STRUCTURE_COLONY);
    EXPECT_FLOAT_EQ(find("T/Colony")->onetime.get(11), 1000.0f);

    auto* ruin = dynamic_cast<SpecialComponentDefinition*>(find("General/Internal/XenoRuin2"));
    ASSERT_NE(ruin, nullptr);
    EXPECT_EQ(ruin->componentType, STRUCTURE_XENORUIN);
    EXPECT_EQ(ruin->level, 2);

    auto* dock = dynamic_cast<OrbitalStructureComponentDefinition*>(find("T/Dock"));
    ASSERT_NE(dock, nullptr);
    // A repair dock has the general orbital type in componentType and its precise one in
    // specialComponentType, whereas T/Yard below has the shipyard type in componentType itself.
    EXPECT_EQ(dock->componentType, STRUCTURE_ORBITAL_STRUCTURE);
    EXPECT_EQ(dock->specialComponentType, STRUCTURE_REPAIRDOCK);
    EXPECT_EQ(dock->layoutId, L"_Dock");

    EXPECT_EQ(find("T/Yard")->componentType, STRUCTURE_SHIPYARD);
    auto* table = ResourceMananger::getSingleton()->getTable<PlanetComponentDefinition>("PlanetComponents");
    // The seven are T/Mine1, T/Mine1b, T/Colony, T/Dock, T/Yard, T/Odd and
    // General/Internal/XenoRuin2. Neither the bad type of T/Odd nor the group place lost by
    // T/Mine1 removes a definition from the table.
    EXPECT_EQ(table->size(), 7u);
}

TEST_F(PlanetComponentLoaderTest, BadBonusesAndTypesAreLoggedAndSkipped)
{
    PlanetComponentDefinition* mine = find("T/Mine1");
    EXPECT_TRUE(logHas("Invalide bonus name 'increased_nonsense' in planetcomponent 'T/Mine1'"));
    EXPECT_TRUE(logHas("Bonus 'increased_research_points' in planetcomponent 'T/Mine1' has value 0"));
    // An unknown name stores nothing, but a value of 0 is logged and still stored: the two entries
    // are the production bonus of 0.1 and the research bonus of 0.
    EXPECT_EQ(mine->bonuses.size(), 2u);
    EXPECT_FLOAT_EQ(mine->getBonus(passiveBonusTypeFromString("increased_production_points")), 0.1f);
    EXPECT_TRUE(mine->hasBonus(passiveBonusTypeFromString("increased_research_points")));

    PlanetComponentDefinition* odd = find("T/Odd");
    EXPECT_EQ(odd->category, -1);
    EXPECT_EQ(odd->specialComponentType, STRUCTURE_PLANETCOMPONENT);
    // One bad type gives two lines: the first has the form structureTypeFromString logs by itself,
    // the second adds the definition's id.
    EXPECT_TRUE(logHas("unknown PlanetComponentType: 'Shipyard'."));
    EXPECT_TRUE(logHas("unknown PlanetComponentType: 'Shipyard' for PlanetComponent: 'T/Odd'."));
}

TEST_F(PlanetComponentLoaderTest, LaterDefinitionOfAGenerationTakesTheGroupPlace)
{
    auto* group = ResourceMananger::getSingleton()->getResource<ComponentGroup>("PlanetComponentGroups", "Mines");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getItem(1), find("T/Mine1b"));
    EXPECT_NE(find("T/Mine1"), nullptr);
}

TEST_F(PlanetComponentLoaderTest, RandomPickDrawsOverTheFittingDefinitionsInWalkOrder)
{
    // The definitions get plain pointers to these technologies, so this vector has to own them
    // until the last loop clears the pointers.
    std::vector<std::unique_ptr<Technology>> technologies;
    std::vector<PlanetComponentDefinition*> fitting;
    auto* table = ResourceMananger::getSingleton()->getTable<PlanetComponentDefinition>("PlanetComponents");
    int32_t number = 0;
    // first() and next() keep their position in the table itself, so walks over it must follow one
    // another and not be nested.
    for (PlanetComponentDefinition* definition = table->first(); definition; definition = table->next()) {
        technologies.push_back(std::make_unique<Technology>(definition->id + "/tech", number++));
        technologies.back()->techCore = 2;
        technologies.back()->level = definition->category == COMPONENT_CLASS_INDUSTRIAL ? 2 : 7;
        definition->setTechnology(technologies.back().get());
    }
    for (PlanetComponentDefinition* definition = table->first(); definition; definition = table->next())
        if (definition->category == COMPONENT_CLASS_INDUSTRIAL)
            fitting.push_back(definition);
    ASSERT_EQ(fitting.size(), 2u);
    // Seeding twice with the same number replays the random sequence. randomInt(1, 0) gives index
    // 0 or 1 of the two fitting definitions, so the pick has to make the same draw and count its
    // candidates in the table's order.
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        seedRandom(seed);
        PlanetComponentDefinition* expected = fitting[static_cast<size_t>(randomInt(1, 0))];
        seedRandom(seed);
        EXPECT_EQ(pickRandomPlanetComponent(COMPONENT_CLASS_INDUSTRIAL, 3, 2, 1), expected);
    }
    // With no candidate the result is null, not a fallback: the industrial technologies have level
    // 2 and techCore 2, against a second argument of 1 here and a third argument of 0 in the next
    // call.
    EXPECT_EQ(pickRandomPlanetComponent(COMPONENT_CLASS_INDUSTRIAL, 1, 2, 0), nullptr);
    EXPECT_EQ(pickRandomPlanetComponent(COMPONENT_CLASS_INDUSTRIAL, 3, 0, 1), nullptr);
    for (PlanetComponentDefinition* definition = table->first(); definition; definition = table->next())
        definition->setTechnology(nullptr);
}

TEST(PlanetComponentTablesTest, NamesReadBackAndOthersAreRefused)
{
    TempProfile profile(true);
    // Going there and back over the range also catches two types that share a name, since that
    // name can read back as only one number.
    for (int32_t type = 0; type <= 17; ++type)
        EXPECT_EQ(structureTypeFromString(structureTypeToString(type)), type);
    for (int32_t category = 0; category <= 8; ++category)
        EXPECT_EQ(planetComponentCategoryFromString(planetComponentCategoryToString(category)), category);
    EXPECT_EQ(structureTypeToString(18), "unknown");
    EXPECT_EQ(planetComponentCategoryToString(-1), "unknown");
    EXPECT_EQ(structureTypeFromString(""), -1);
    EXPECT_TRUE(logHas("unknown PlanetComponentType: ''."));
    EXPECT_EQ(passiveBonusTypeToString(146), "increased_ion_bullet_range");
    EXPECT_EQ(passiveBonusTypeFromString("population_on_slot_factor"), 49);
    EXPECT_EQ(passiveBonusTypeToString(147), "unknown");
}

TEST(PlanetComponentTablesTest, OrbitComponentIsACopyUnderItsOwnId)
{
    PlanetComponentDefinition source("T/Module", STRUCTURE_PLANETCOMPONENT);
    source.setCost(6, 40.0f);
    source.category = COMPONENT_CLASS_SHIPMODULE;
    // The source must outlive the orbit component, which keeps its address. Cost and category
    // carry over, while the id gets a prefix and the type becomes STRUCTURE_ORBITAL_MODULE.
    OrbitComponentDefinition orbit(source, 10042, "carried");
    EXPECT_EQ(orbit.id, "orbitcomponent/T/Module");
    EXPECT_EQ(orbit.componentType, STRUCTURE_ORBITAL_MODULE);
    EXPECT_EQ(orbit.category, COMPONENT_CLASS_SHIPMODULE);
    EXPECT_FLOAT_EQ(orbit.getCost(6), 40.0f);
    EXPECT_EQ(orbit.source, &source);
    EXPECT_EQ(orbit.unitId, 10042);
}

} // namespace
