/*
 * Checks the figures a planet's PlanetDynamics works out each round, from population, morale and
 * production to pollution and invasion, and the XML and stream forms that carry them. The fixture
 * sets up two factions, a star system and two planets with known components, so each expected
 * number can be worked out by hand from the settings in dynamicsKeys. Several figures build on
 * fields left by earlier calls, so the order of calls within a test matters. Where the economy
 * argument is null, the owner's own economy supplies the budgets and the tax rate.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include <tinyxml.h>

#include "core/Utilities.h"
#include "core/xml/TempProfile.h"
#include "gamedata/Economy.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetBonusKinds.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetComponentOrder.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/PlanetModelSolid.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/Starsystem.h"
#include "planets/PlanetTestWorld.h"
#include "transport/BitStream.h"

namespace {

const ResourceType RACE1 = 3, RACE2 = 4, PRODUCTION = 6, RESEARCH = 7, DEFENSE = 8, CULTURE = 9, CULTURE_PP = 10;

// Returns a fresh map on each call, so a test can change one value and build a second
// PlanetGlobals from it without touching the others.
PlanetGlobals::Keys dynamicsKeys()
{
    return {
        {"planetManagement/planetFactors/maxPopPerSlot", "1000"},
        {"planetManagement/planetFactors/basePopulationPerSlotFactor", "0.5"},
        {"planetManagement/planetFactors/populationBaseGrowth", "0.02"},
        {"planetManagement/planetFactors/baseProductivity", "0.2"},
        {"planetManagement/planetFactors/defaultCultureUpkeepPerPerson", "0.001"},
        {"planetManagement/planetFactors/roundsForMoralMinToMax", "4"},
        {"planetManagement/planetFactors/roundsForMoralMaxToMin", "2"},
        {"planetManagement/planetFactors/pollutionSelfCleaning", "0.01"},
        {"planetManagement/planetFactors/pollutionMaxFactor", "0.1"},
        {"planetManagement/planetFactors/baseIncomePerPerson", "0.5"},
        {"economy/resourceFactors/defaultGlobalTaxRate", "0.2"},
        {"combat/ground/baseTroopStrength", "1"},
        {"galaxyParameters/planet/defaultSensorRadius", "600"},
    };
}

// Three built slots (culture on a social slot, industry on an industrial slot with its bonus, research on a
// research slot), a completed component on a slot not yet finished, and a free orbit slot; the planet lies in
// star system 5 with a neighbour whose finished lab adds to the system's research.
class PlanetDynamicsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        theatre = components.add("Humans/Theatre", COMPONENT_CLASS_CULTURE, 2);
        theatre->output.set(CULTURE, 2.0f);
        theatre->output.set(DEFENSE, 20.0f);
        // The fractions of 1.5 here and 2.5 on the forge show that command points are truncated
        // per slot: 1 + 2 = 3, where adding first would give 4.
        theatre->output.set(RACE2, 1.5f);
        theatre->upkeep.set(RACE1, 3.7f);
        theatre->upkeep.set(CULTURE_PP, 0.002f);
        theatre->bonuses = {{BONUS_INCREASED_CULTURE_POINTS, 0.5f}, {BONUS_POPULATION_ON_SLOT_FACTOR, 1.5f},
                            {BONUS_INCREASED_PRODUCTIONPOOL_INPUT, 0.125f}};
        theatre->pollution = 4;
        forge = components.add("Xor/Forge", COMPONENT_CLASS_INDUSTRIAL, 0);
        forge->output.set(PRODUCTION, 100.0f);
        forge->output.set(DEFENSE, 10.0f);
        forge->output.set(RACE2, 2.5f);
        forge->upkeep.set(RACE1, 2.5f);
        forge->bonuses = {{BONUS_INCREASED_PRODUCTION_POINTS, 0.25f},
                          {BONUS_INCREASED_PRODUCTIONPOOL_MAX_USAGE, 0.5f},
                          {BONUS_INCREASED_PRODUCTIONPOOL_INPUT, 0.25f}};
        forge->pollution = 6;
        lab = components.add("Arthrox/Lab", COMPONENT_CLASS_RESEARCH, 1);
        lab->output.set(RESEARCH, 80.0f);
        lab->upkeep.set(RACE1, 7.9f);
        lab->bonuses = {{BONUS_INCREASED_RESEARCH_POINTS, 0.25f}, {BONUS_INCREASED_PRODUCTIONPOOL_MAX_USAGE, 0.25f}};
        lab->pollution = 5;
        // The barracks stand on the unfinished slot. Their large output, upkeep and pollution
        // would upset the expected figures if they were counted too early, while several of their
        // bonuses do count because the order is complete.
        barracks = components.add("General/Barracks", COMPONENT_CLASS_SPECIAL);
        barracks->output.set(DEFENSE, 100.0f);
        barracks->upkeep.set(RACE1, 9.0f);
        barracks->pollution = 50;
        barracks->bonuses = {{BONUS_INCREASED_GROUND_TROOP_STRENGTH, 2.0f},
                             {BONUS_INCREASED_POPULATION_GROWTH, 0.05f},
                             {BONUS_INCREASED_RESEARCH_POINTS, 0.5f},
                             {BONUS_POPULATION_ON_SLOT_FACTOR, 3.0f}};

        owner = makeFaction(&gameData, 1, 0,
                            {{BONUS_INCREASED_CULTURE_POINTS, 0.125f}, {BONUS_INCREASED_PRODUCTION_POINTS, 0.1f},
                             {BONUS_INCREASED_TROOPCOUNT, 0.5f}, {BONUS_INCREASED_GROUND_TROOP_STRENGTH, 0.5f},
                             {BONUS_INCREASED_POPULATION_GROWTH, 0.01f}});
        Economy& economy = *owner->resources;
        // Each budget is a quarter, to which a planet adds its own shift: a shift of 0.05 makes
        // the effective share 0.3.
        economy.cultureBudget = economy.industryBudget = economy.researchBudget = economy.militaryBudget = 0.25f;
        economy.globalTaxRate = 0.25f;
        economy.productionPoolRatio = 0.5f;
        invader = makeFaction(&gameData, 2, 1,
                              {{BONUS_INCREASED_GROUND_TROOP_STRENGTH, 0.25f},
                               {BONUS_INCREASED_INVASION_TROOP_COUNT, 0.5f}});
        gameData.addFaction(owner);
        gameData.addFaction(invader);

        auto* galaxy = new GalaxyData();
        gameData.setGalaxy(galaxy);
        // The system has to exist before the first makeSolidPlanet call, which reads its id and
        // adds the planet to its list.
        system = new Starsystem(&gameData, 5, L"Sol");
        galaxy->addStarsystem(system);

        planet = makeSolidPlanet(10500, 1000);
        planet->factionID = owner->id;
        for (int i = 0; i < 4; ++i)
            planet->addSurfaceSlot();
        // Added last, after the four surface slots that the build calls address as 1 to 4, and
        // left without a component.
        planet->addOrbitSlot();
        // The queue id -1 goes to the three built slots; the barracks get 6 and count as
        // unfinished until a test sets buildingFinished.
        build(*planet, 1, SLOT_SOCIAL, theatre, -1)->socialBonus = 0.25f;
        build(*planet, 2, SLOT_INDUSTRIAL, forge, -1)->industrialBonus = 0.5f;
        build(*planet, 3, SLOT_RESEARCH, lab, -1)->researchBonus = 0.5f;
        build(*planet, 4, SLOT_SURFACE, barracks, 6);
        dynamics = planet->getDynamics();

        // Its lab has a research bonus of 0.25, which reaches the first planet only through the
        // star system.
        Planet* neighbour = makeSolidPlanet(10501, 600);
        neighbour->addSurfaceSlot();
        build(*neighbour, 1, SLOT_SURFACE, lab, -1);
    }

    // Registers the planet twice, in the system's list and in the game data, because the system
    // bonus is gathered over the planets of a system. The consistency is set by hand since the
    // planet is constructed as PLANET_UNKNOWN, and the maximum population depends on it.
    Planet* makeSolidPlanet(int32_t id, int32_t size)
    {
        auto* made = new Planet(Ogre::Vector3(100, 0, 0), id, PLANET_UNKNOWN, nullptr, 0, 0, L"Fixture", nullptr);
        made->consistency = PLANET_SOLID;
        auto* model = new PlanetModelSolid();
        model->size = size;
        made->setModel(model);
        made->locationID = system->id;
        system->planets.push_back(made);
        gameData.addSpaceUnit(made, false);
        return made;
    }

    // The definitions cost no production, so their orders are complete at once.
    static PlanetBuildingEvent* build(Planet& on, int32_t slotId, int32_t type, PlanetComponentDefinition* definition,
                                      int32_t queueId)
    {
        // The slot is used without a check, so it must have been added to the planet before.
        PlanetBuildingEvent* slot = on.getSlot(slotId);
        slot->type = type;
        slot->link(queueId, definition->createOrder(on.id, slotId));
        return slot;
    }

    TempProfile profile{true};
    // Built from the profile, so it has to be declared after it. Destruction runs in reverse:
    // gameData goes first, while the component definitions and the settings still exist.
    PlanetGlobals globals{profile, dynamicsKeys()};
    ComponentRegistry components;
    GameData gameData{"Server"};
    Faction* owner = nullptr;
    Faction* invader = nullptr;
    Starsystem* system = nullptr;
    Planet* planet = nullptr;
    PlanetDynamics* dynamics = nullptr;
    PlanetComponentDefinition* theatre = nullptr;
    PlanetComponentDefinition* forge = nullptr;
    PlanetComponentDefinition* lab = nullptr;
    PlanetComponentDefinition* barracks = nullptr;
};

} // namespace

TEST_F(PlanetDynamicsTest, PopulationComesFromTheBuiltNonOrbitSlots)
{
    EXPECT_EQ(1750u, dynamics->computePopulationParts());
    EXPECT_EQ(750u, dynamics->humanPart);  // 1000 x 0.5 x the theatre's slot factor 1.5
    EXPECT_EQ(500u, dynamics->xorPart);
    EXPECT_EQ(500u, dynamics->arthroxPart);
    EXPECT_EQ(0u, dynamics->computePopulationCapacity(false));
    // Twice the 1750 people, because a slot starts with half of what it can hold: 1500 for the
    // theatre and 1000 each for the forge and the lab.
    EXPECT_EQ(3500u, dynamics->computePopulationCapacity(true));
    // One unfinished surface slot adds a slot's people; the free orbit slot does not.
    EXPECT_EQ(4500u, dynamics->getMaxPopulation());
    // On a gas planet the unfinished surface slot no longer adds its 1000.
    planet->consistency = PLANET_GAS;
    EXPECT_EQ(3500u, dynamics->getMaxPopulation());
    // The share matches one of three built slots; going by people, 750 / 1750 or 500 / 1750 would
    // give another value. An unknown race or a missing planet gives 0 instead of an error.
    EXPECT_FLOAT_EQ(1.0f / 3.0f, dynamics->getRaceShare(0));
    EXPECT_FLOAT_EQ(0.0f, dynamics->getRaceShare(99));
    EXPECT_FLOAT_EQ(0.0f, PlanetDynamics(nullptr).getRaceShare(0));
}

TEST_F(PlanetDynamicsTest, ALoadedPlanetHousesThePeopleItWasSavedWith)
{
    // As saved mid-round: parts the round end has not recomputed yet are what the next income is paid on.
    dynamics->humanPart = 70;
    dynamics->xorPart = 80;
    dynamics->arthroxPart = 90;
    TiXmlElement saved("planet");
    planet->exchange(&gameData, &saved, true);
    Planet current;
    current.exchange(&gameData, &saved, false);
    ASSERT_NE(current.getDynamics(), nullptr);
    EXPECT_EQ(70u, current.getDynamics()->humanPart);
    EXPECT_EQ(80u, current.getDynamics()->xorPart);
    EXPECT_EQ(90u, current.getDynamics()->arthroxPart);

    // A savegame of an earlier version has no parts: they follow from the built slots read with it.
    TiXmlElement* form = saved.FirstChildElement("dynamics");
    // With all three elements gone the load has to fall back on the slots, which therefore must be
    // available by the time the parts are worked out.
    for (const char* name : {"humanPart", "xorPart", "arthroxPart"})
        form->RemoveChild(form->FirstChildElement(name));
    Planet older;
    older.exchange(&gameData, &saved, false);
    ASSERT_NE(older.getDynamics(), nullptr);
    EXPECT_EQ(750u, older.getDynamics()->humanPart);
    EXPECT_EQ(500u, older.getDynamics()->xorPart);
    EXPECT_EQ(500u, older.getDynamics()->arthroxPart);
}

TEST_F(PlanetDynamicsTest, AddedPopulationIsCappedByTheFreeCapacity)
{
    dynamics->computePopulationParts();
    // Both calls are needed before people are added: 1750 housed out of 3500 leave room for 1750,
    // and the 5000 are cut to that.
    dynamics->computePopulationCapacity(true);
    dynamics->addPopulation(5000);
    EXPECT_EQ(1750u, dynamics->additionalPopulation);
    dynamics->setAddedPopulation(100);
    EXPECT_EQ(100u, dynamics->additionalPopulation);
    EXPECT_EQ(1850u, dynamics->getPopulation());

    // A capacity below the base population leaves no room instead of wrapping around.
    dynamics->maxPopulationActual = 1000;
    EXPECT_EQ(0u, dynamics->getFreeCapacity());
    // The 100 people added earlier are dropped too, since the total of added people is cut to the
    // free capacity of 0.
    dynamics->addPopulation(10);
    EXPECT_EQ(0u, dynamics->additionalPopulation);

    PlanetGlobals::Keys keys = dynamicsKeys();
    keys["planetManagement/planetFactors/basePopulationPerSlotFactor"] = "0";
    // Takes effect while it exists. A slot factor of 0 must give a capacity of 0 and not a
    // division by zero.
    PlanetGlobals zeroFactor(profile, keys);
    EXPECT_EQ(0u, dynamics->computePopulationCapacity(true));
}

TEST_F(PlanetDynamicsTest, GrowthCountsCompletedComponentsAndTheFaction)
{
    dynamics->moral = 0.5f;
    // The sum is 0.03 + 0.05 + 0.01 = 0.09. The 0.05 comes from the barracks, which count here
    // although their slot is not finished.
    EXPECT_FLOAT_EQ(0.02f * 1.5f + 0.05f + 0.01f, dynamics->computePopulationGrowth(owner));
}

TEST_F(PlanetDynamicsTest, CultureAndTargetMorale)
{
    dynamics->urbanDensity = 0.5f;
    dynamics->cultureBudgetShift = 0.05f;
    // 1000 x 2 x (1 + 0.25) x (1 + 0.5) x (1 + 0.125) x 0.5 x (0.25 + 0.05)
    EXPECT_EQ(632u, dynamics->computeCulturePoints(nullptr, owner));
    // 1000 x 0.5 x (0.002 x 1.5 + 0.001 + 0.001)
    EXPECT_EQ(2u, dynamics->computeCultureNeed());
    // Default tax rate minus actual tax rate plus points over need. The last term is 632 / 2 = 316
    // and relies on the fields filled by the two calls above.
    EXPECT_FLOAT_EQ(0.2f - 0.25f + 316.0f, dynamics->computeTargetMorale(nullptr, owner));
    EXPECT_EQ(1, dynamics->compareMorale());

    // With a need of 0 the ratio counts as 1 instead of dividing 7 by 0.
    dynamics->cultureNeed = 0;
    dynamics->culturePoints = 7;
    EXPECT_FLOAT_EQ(0.2f - 0.25f + 1.0f, dynamics->computeTargetMorale(nullptr, owner));
}

TEST_F(PlanetDynamicsTest, MoraleStepsTowardsItsTargetWithinZeroAndOne)
{
    // Without built slots the target is 1 - the planet's tax shift.
    Economy economy(nullptr, nullptr);
    // Equal to the default tax rate, so the two cancel and only the planet's own shift moves the
    // target.
    economy.globalTaxRate = 0.2f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The round counts set the largest step per round: 4 rounds up allow 1/4, 2 rounds down allow
    // 1/2. From 0.5 with shift -0.5 the target is 1.5, so morale reaches 0.75; with shift 0.4 the
    // target 0.6 is closer than a full step and is met exactly. From 0.9 with shift 0.8 it drops
    // by 0.5 to 0.4. A count of 0 jumps straight to the target, still kept within 0 and 1, and a
    // target that is not a number leaves morale as it was.
    struct Case {
        float moral, taxShift;
        const char* upRounds;
        const char* downRounds;
        float expected;
    };
    const Case cases[] = {
        {1.0f, -0.5f, "4", "2", 1.0f},  {0.5f, -0.5f, "4", "2", 0.75f}, {0.5f, 0.4f, "4", "2", 0.6f},
        {0.9f, 0.8f, "4", "2", 0.4f},   {0.5f, 0.8f, "4", "2", 0.2f},   {0.1f, -0.5f, "0", "2", 1.0f},
        {0.9f, 1.3f, "4", "0", 0.0f},   {0.0f, 1.3f, "4", "2", 0.0f},   {0.5f, nan, "4", "2", 0.5f},
    };
    for (const Case& c : cases) {
        PlanetGlobals::Keys keys = dynamicsKeys();
        keys["planetManagement/planetFactors/roundsForMoralMinToMax"] = c.upRounds;
        keys["planetManagement/planetFactors/roundsForMoralMaxToMin"] = c.downRounds;
        // Created anew for each case, because the round counts are read from the settings and not
        // passed in.
        PlanetGlobals rounds(profile, keys);
        Planet bare(Ogre::Vector3::ZERO, 10900, PLANET_UNKNOWN, nullptr, 0, 0, L"Bare", nullptr);
        PlanetDynamics& d = *bare.getDynamics();
        d.moral = c.moral;
        d.taxrateShift = c.taxShift;
        SCOPED_TRACE(c.moral);
        SCOPED_TRACE(c.taxShift);
        EXPECT_FLOAT_EQ(c.expected, d.updateMorale(&economy, nullptr, true));
        // Without apply only the target is refreshed.
        EXPECT_FLOAT_EQ(c.expected, d.updateMorale(&economy, nullptr, false));
    }
}

TEST_F(PlanetDynamicsTest, ProductionAndThePoolTakeTheLargestComponentBonus)
{
    // Below the base productivity of 0.2, so the base value is the one that counts.
    dynamics->productivity = 0.1f;
    dynamics->industryBudgetShift = 0.05f;
    // trunc(100 x 1.5 x 0.3 x max(0.1, 0.2) x 1.1) = 9, plus trunc(9 x 0.25) = 2.
    EXPECT_EQ(11u, dynamics->computeProductionPoints(nullptr, owner));
    // The largest usage bonus (0.5) counts, not the sum (0.75).
    EXPECT_EQ(16u, dynamics->computeProductionPoolUsage(owner));
    // trunc(11 x 0.25) = 2. Adding the theatre's 0.125 to the forge's 0.25 would give 4, so here
    // too the largest bonus counts alone.
    EXPECT_EQ(2u, dynamics->computeProductionPoolInput(owner));
    // Half of the 16 usable points, following the owner's productionPoolRatio of 0.5.
    EXPECT_EQ(8u, dynamics->computeProductionBoost(owner));
}

TEST_F(PlanetDynamicsTest, ResearchWithTheSystemBonusOfEveryPlanetInTheSystem)
{
    dynamics->productivity = 0.1f;
    dynamics->researchBudgetShift = 0.25f;
    // This planet's lab and completed barracks (0.25 + 0.5) and the neighbour's lab (0.25).
    EXPECT_FLOAT_EQ(1.0f, dynamics->computeSystemBonus(&gameData));
    EXPECT_FLOAT_EQ(0.75f, planet->getSystemResearchBonus());
    // trunc(80 x 1.5 x 0.5 x 0.2) = 12, plus trunc(12 x 0.25) = 3, plus the system's 15.
    EXPECT_EQ(30u, dynamics->computeResearchPoints(nullptr, owner, 1.0f));
    // A system bonus of -5 would take 75 away from 15. The result stops at 0, since an unsigned
    // count would wrap around.
    EXPECT_EQ(0u, dynamics->computeResearchPoints(nullptr, owner, -5.0f));
    // No system has this id, so the planet's own labs do not contribute to the system bonus
    // either.
    planet->locationID = 99;
    EXPECT_FLOAT_EQ(0.0f, dynamics->computeSystemBonus(&gameData));
}

TEST_F(PlanetDynamicsTest, IncomeSpendingUpkeepAndCommandPoints)
{
    // Income is paid on the race parts plus the added people, so the parts have to be computed
    // first: 1750 + 250 = 2000.
    dynamics->computePopulationParts();
    dynamics->additionalPopulation = 250;
    dynamics->urbanDensity = 1.0f;
    dynamics->taxrateShift = 0.25f;
    dynamics->cultureBudgetShift = dynamics->researchBudgetShift = dynamics->industryBudgetShift = 0.25f;
    EXPECT_EQ(500, dynamics->getIncome(nullptr, owner));  // 2000 x 0.5 x (0.25 + 0.25)
    EXPECT_EQ(1, dynamics->getCultureSpending(nullptr, owner));   // 0.5 x trunc(3.7)
    EXPECT_EQ(3, dynamics->getResearchSpending(nullptr, owner));  // 0.5 x trunc(7.9)
    EXPECT_EQ(1, dynamics->getIndustrySpending(nullptr, owner));  // 0.5 x trunc(2.5)
    EXPECT_EQ(0, dynamics->getMilitarySpending(nullptr, owner));
    EXPECT_EQ(3, dynamics->getCommandPointOutput());  // trunc(1.5) + trunc(2.5)

    Economy broken(nullptr, nullptr);
    // A budget that is not a number, or one that is still negative after the planet's shift of
    // 0.25, must spend nothing.
    broken.cultureBudget = std::numeric_limits<float>::quiet_NaN();
    broken.researchBudget = -3.0f;
    broken.globalTaxRate = -1.0f;
    EXPECT_EQ(0, dynamics->getCultureSpending(&broken, owner));
    EXPECT_EQ(0, dynamics->getResearchSpending(&broken, owner));
    // 2000 x 0.5 x (-1 + 0.25) = -750, with the planet's shift still added to the negative rate.
    EXPECT_EQ(-750, dynamics->getIncome(&broken, owner));  // a negative rate taxes negatively, it never wraps

    // Only built components of no budget category count as upkeep.
    EXPECT_EQ(0, dynamics->getUpkeep());
    // Finishing the slot makes the barracks count. They are of the special class, which no budget
    // pays for, so their 9 becomes upkeep.
    planet->getSlot(4)->buildingFinished = true;
    EXPECT_EQ(9, dynamics->getUpkeep());

    // A planet without an owner earns nothing, even when a faction is passed in.
    planet->factionID = -1;
    EXPECT_EQ(0, dynamics->getIncome(nullptr, owner));
}

TEST_F(PlanetDynamicsTest, PollutionRisesToItsLimitAndFallsToZero)
{
    // The trend is -1 while pollution rises, 1 while it falls and 0 once it is steady or has
    // reached a bound. The 15 produced are 4 + 6 + 5 from the built slots. From 48 the step of 5
    // stops at the limit of 50, while 60 is already above the limit and stays there with trend -1.
    // Size 1500 cleans exactly what is produced.
    struct Case {
        int32_t size, start, value, trend;
    };
    // Size 1000: self-cleaning 10 against 15 produced, limit trunc(0.1 x 1000 x 0.5) = 50. Size 2000: falling by 5.
    for (const Case& c : {Case{1000, 0, 5, -1}, Case{1000, 48, 50, 0}, Case{1000, 50, 50, 0}, Case{1000, 60, 60, -1},
                          Case{2000, 30, 25, 1}, Case{2000, 3, 0, 0}, Case{1500, 7, 7, 0}}) {
        planet->getModel()->size = c.size;
        dynamics->pollutionValue = c.start;
        dynamics->updatePollution();
        SCOPED_TRACE(c.size);
        SCOPED_TRACE(c.start);
        EXPECT_EQ(c.value, dynamics->pollutionValue);
        EXPECT_EQ(c.trend, dynamics->pollutionTrend);
    }
    planet->getModel()->size = 1000;
    dynamics->pollutionValue = 5;
    // The level equals 5 / (0.1 x 1000), so it depends on the planet's size; a size of 0 gives 0
    // instead of dividing by it.
    EXPECT_FLOAT_EQ(0.05f, dynamics->getPollutionLevel());
    planet->getModel()->size = 0;
    EXPECT_FLOAT_EQ(0.0f, dynamics->getPollutionLevel());
}

TEST_F(PlanetDynamicsTest, DefenceAndTroops)
{
    dynamics->militaryBudgetShift = 0.25f;
    // (0.25 + 0.25) x (20 + 10) x 1.5; the completed barracks are not built.
    EXPECT_EQ(22u, dynamics->computeDefencePoints(owner));
    dynamics->updateDefence(owner);
    EXPECT_EQ(22, dynamics->droppedTroops);
    // With an invader on the planet the defenders are not refilled, so the 3 remaining troops stay
    // 3.
    dynamics->invasionEnemyFactionId = invader->id;
    dynamics->droppedTroops = 3;
    dynamics->updateDefence(owner);
    EXPECT_EQ(3, dynamics->droppedTroops);

    // The 2.0 comes from the barracks, whose strength bonus counts before the slot is finished,
    // unlike their defence output.
    EXPECT_FLOAT_EQ(1.0f + 1.0f + 0.5f + 2.0f, dynamics->getTroopStrength(owner));
    EXPECT_FLOAT_EQ(1.0f + 1.0f + 0.25f, dynamics->getInvaderTroopStrength(invader));
    dynamics->droppedTroops = 10;
    // Ten troops at a strength of 4.5 each.
    EXPECT_EQ(45, dynamics->getDefenceStrength(owner));
    dynamics->addInvadingTroops(invader, 10);
    // The invader's troop count bonus of 0.5 turns the 10 landed troops into 15.
    EXPECT_EQ(15, dynamics->droppedEnemyTroops);
}

TEST_F(PlanetDynamicsTest, InvasionStepDrawsDefendersFirst)
{
    dynamics->droppedTroops = 100;
    dynamics->droppedEnemyTroops = 80;
    dynamics->invasionEnemyFactionId = invader->id;
    // Seeding twice with the same number lets the test make the two draws itself first. They must
    // come in the same order as in the step: a first draw of 9 takes trunc(9 x 4.5) = 40 off the
    // 100 defenders.
    seedRandom(7);
    const int defenderRoll = randomInt(8, 10);
    const int invaderRoll = randomInt(8, 11);
    seedRandom(7);
    dynamics->calculateInvasionStep(&gameData);
    EXPECT_EQ(100 - static_cast<int>(defenderRoll * 4.5f), dynamics->droppedTroops);
    EXPECT_EQ(80 - static_cast<int>(invaderRoll * 2.25f), dynamics->droppedEnemyTroops);
}

TEST_F(PlanetDynamicsTest, InvasionStepWithoutOwnerOrInvaderChangesNothing)
{
    dynamics->droppedTroops = 100;
    dynamics->droppedEnemyTroops = 80;
    // Faction 9 is unknown in the first pass, and invader 12 is unknown in the second while owner
    // 1 exists. Either gap alone stops the step and logs one line, which gives the two lines
    // counted below.
    for (int32_t ownerID : {9, 1}) {
        planet->factionID = ownerID;
        dynamics->invasionEnemyFactionId = ownerID == 9 ? invader->id : 12;
        dynamics->calculateInvasionStep(&gameData);
        EXPECT_EQ(100, dynamics->droppedTroops);
        EXPECT_EQ(80, dynamics->droppedEnemyTroops);
    }
    const std::vector<std::string> lines = TempProfile::logLines("log.txt");
    EXPECT_EQ(2, std::count(lines.begin(), lines.end(),
                            "ERROR: PlanetDynamics, calculateInvasionStep(), FactionData == NULL"));
}

TEST_F(PlanetDynamicsTest, RecalculateRefreshesTheRoundFiguresWithoutMovingMorale)
{
    dynamics->moral = 0.5f;
    dynamics->additionalPopulation = 250;
    dynamics->recalculate(owner);
    EXPECT_EQ(3500u, dynamics->maxPopulationActual);
    EXPECT_FLOAT_EQ(2000.0f / 3500.0f, dynamics->urbanDensity);
    // Productivity is morale times urban density, so the density of 2000 / 3500 has to be
    // refreshed before it.
    EXPECT_FLOAT_EQ(0.5f * 2000.0f / 3500.0f, dynamics->productivity);
    EXPECT_FLOAT_EQ(0.5f, dynamics->moral);
    EXPECT_GT(dynamics->culturePoints, 0u);
    EXPECT_GT(dynamics->researchPoints, 0u);

    dynamics->updateRound(owner);
    // Only the round update takes the morale step of 1/4 and adds the round's net pollution of 15
    // - 10.
    EXPECT_FLOAT_EQ(0.75f, dynamics->moral);
    EXPECT_EQ(5, dynamics->pollutionValue);
}

TEST_F(PlanetDynamicsTest, XmlFormOrderAndDefaults)
{
    dynamics->industryBudgetShift = 0.5f;
    dynamics->researchBudgetShift = 0.25f;
    dynamics->humanPart = 40;
    dynamics->targetMoral = 0.7f;
    TiXmlElement element("dynamics");
    dynamics->exchange(&element, true);
    const TiXmlElement* research = element.FirstChildElement("researchBudgetShift");
    ASSERT_NE(nullptr, research);
    // In XML the research shift comes directly before the industry shift, the reverse of the
    // stream order.
    EXPECT_EQ(std::string("industryBudgetShift"), research->NextSiblingElement()->Value());
    // The race parts close the form: the income of the first round after a load is paid on them.
    const TiXmlElement* human = element.FirstChildElement("humanPart");
    ASSERT_NE(nullptr, human);
    EXPECT_EQ(std::string("invasionEnemyFactionId"), human->PreviousSibling()->Value());
    EXPECT_EQ(std::string("arthroxPart"), element.LastChild()->Value());

    PlanetDynamics read(planet);
    EXPECT_TRUE(read.exchange(&element, false));
    EXPECT_FLOAT_EQ(0.5f, read.industryBudgetShift);
    EXPECT_FLOAT_EQ(0.7f, read.targetMoral);
    EXPECT_EQ(40u, read.humanPart);

    TiXmlElement bare("dynamics");
    PlanetDynamics defaults(planet);
    // The constructor's values are asserted first to show that reading replaces them: an element
    // missing from the form is read as 0 and does not keep the earlier value.
    ASSERT_FLOAT_EQ(1.0f, defaults.targetMoral);
    ASSERT_EQ(-1, defaults.invasionEnemyFactionId);
    EXPECT_FALSE(defaults.exchange(&bare, false)) << "an older form without the race parts";
    EXPECT_FLOAT_EQ(0.0f, defaults.targetMoral);
    EXPECT_EQ(0, defaults.invasionEnemyFactionId);
    // The sensor radius of a new object is taken from the settings.
    EXPECT_EQ(600, PlanetDynamics(planet).sensorRadius);
}

TEST_F(PlanetDynamicsTest, StreamFormSendsIndustryBeforeResearchAndTheRaceParts)
{
    dynamics->industryBudgetShift = 0.5f;
    dynamics->researchBudgetShift = 0.25f;
    dynamics->xorPart = 321;
    // Written as a single bit, so the fields after it do not start on byte boundaries.
    dynamics->mainPlanet = true;
    dynamics->invasionEnemyFactionId = 2;
    BitStream stream;
    dynamics->writeToBitStream(stream);

    // Eight 32-bit fields and the main-planet bit, then nine more before the industry shift.
    BitStream raw(stream.getData(), stream.getNumberOfBytesUsed());
    // The offset is 256 + 1 + 288 = 545 bits; adding a field before the shifts or changing its
    // width moves it.
    ASSERT_TRUE(raw.setReadOffset(8 * 32 + 1 + 9 * 32));
    float first = 0.0f, second = 0.0f;
    ASSERT_TRUE(raw.readFloat(first) && raw.readFloat(second));
    EXPECT_FLOAT_EQ(0.5f, first);
    EXPECT_FLOAT_EQ(0.25f, second);

    PlanetDynamics read(planet);
    ASSERT_TRUE(read.readFromBitStream(stream));
    EXPECT_EQ(0u, stream.getNumberOfUnreadBits());
    EXPECT_EQ(321u, read.xorPart);
    EXPECT_TRUE(read.mainPlanet);
    EXPECT_EQ(2, read.invasionEnemyFactionId);
    EXPECT_FLOAT_EQ(0.25f, read.researchBudgetShift);

    BitStream cut(stream.getData(), stream.getNumberOfBytesUsed());
    // One missing bit makes the last field incomplete. The read reports failure and must not hand
    // over the fields it has already decoded, so xorPart stays 0 although the stream holds 321.
    cut.setWriteOffset(stream.getNumberOfBitsUsed() - 1);
    PlanetDynamics untouched(planet);
    EXPECT_FALSE(untouched.readFromBitStream(cut));
    EXPECT_EQ(0u, untouched.xorPart);
}
