// A faction's home colony at the match's start: the colony module stands on a building slot of the home
// planet (orbit slots house nobody), so the founders find room and the planet starts with its people.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ServerTestSupport.h"
#include "core/Utilities.h"
#include "core/xml/TempProfile.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/PlanetRules.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/Starsystem.h"
#include "network/MatchFounder.h"
#include "planets/PlanetTestWorld.h"

namespace {

struct HomeCase {
    const char* name;
    const char* maxSizeSolid;     // the home planet takes 0.8 of it; a surface slot per 150
    const char* specialChance;    // of each surface slot
    bool special;                 // the colony on a special slot rather than a plain one
};

class MatchFounderTest : public ::testing::TestWithParam<HomeCase> {
protected:
    void SetUp() override
    {
        seedRandom(7);
        globals = std::make_unique<PlanetGlobals>(profile, PlanetGlobals::Keys{
            {"planetManagement/planetFactors/maxPopPerSlot", "1000"},
            {"planetManagement/planetFactors/basePopulationPerSlotFactor", "0.5"},
            {"galaxyParameters/planet/maxSizeSolid", GetParam().maxSizeSolid},
            {"galaxyParameters/planet/minSizeSolid", "100"},
            {"galaxyParameters/planetCharacteristicsDistribution/orbitSlotsMin", "1"},
            {"galaxyParameters/planetCharacteristicsDistribution/orbitSlotsMax", "3"},
            {"galaxyParameters/planetCharacteristicsDistribution/maxSlotsPerPlanet", "10"},
            {"galaxyParameters/planetCharacteristicsDistribution/slotChanceToBeSpecial", GetParam().specialChance},
        });
        colony = components.add(MatchFounder::colonyModuleId(0), COMPONENT_CLASS_SPECIAL, 2, 1,
                                STRUCTURE_ORBITAL_MODULE);
        colony->onetime.set(MatchFounder::POPULATION_PROPERTY, 1000.0f);

        match.reset(makeMatch({{0, 0, 2, 0}}));
        auto* home = new Starsystem(match.get(), 5, L"home");
        match->getGalaxy()->addStarsystem(home);
        match->getFaction(0)->homeSystemID = home->id;
    }

    const Planet* homePlanet() const
    {
        return dynamic_cast<const Planet*>(match->getSpaceUnit(match->getFaction(0)->homePlanetID));
    }

    TempProfile profile{true};
    std::unique_ptr<PlanetGlobals> globals;
    ComponentRegistry components;
    PlanetComponentDefinition* colony = nullptr;
    std::unique_ptr<GameData> match;
};

TEST_P(MatchFounderTest, TheColonyStandsOnABuildingSlotAndTheHomePlanetHousesItsFounders)
{
    MatchFounder(*match).foundColonies();

    const Planet* planet = homePlanet();
    ASSERT_NE(nullptr, planet);
    const PlanetBuildingEvent* colonySlot = nullptr;
    for (const auto& entry : planet->getSlots())
        if (PlanetRules::definitionOf(*entry.second) == colony)
            colonySlot = entry.second;
    ASSERT_NE(nullptr, colonySlot) << "the colony module is built";
    EXPECT_TRUE(colonySlot->buildingFinished);
    EXPECT_NE(SLOT_ORBIT, colonySlot->type);
    EXPECT_EQ(GetParam().special, colonySlot->type != SLOT_SURFACE) << "slot type " << colonySlot->type;

    const PlanetDynamics* dynamics = planet->getDynamics();
    ASSERT_NE(nullptr, dynamics);
    // One housing slot: 1000 x 0.5 people of its own, room for 1000; the founders fill the rest.
    EXPECT_EQ(500u, dynamics->getBasePopulation());
    EXPECT_EQ(1000u, dynamics->getPopulation());
}

INSTANTIATE_TEST_SUITE_P(
    HomePlanets, MatchFounderTest,
    ::testing::Values(HomeCase{"PlainSurfaceSlots", "1000", "0", false},
                      // Every surface slot special: the colony takes one of them rather than an orbit slot.
                      HomeCase{"OnlySpecialSlots", "1000", "1.5", true},
                      // Too small for a surface slot: one is made for the colony.
                      HomeCase{"NoBuildingSlot", "150", "0", false}),
    [](const ::testing::TestParamInfo<HomeCase>& info) { return std::string(info.param.name); });

} // namespace
