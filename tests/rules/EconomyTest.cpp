// The economy: starting treasury, the round's booking, the pool ratio and the players' sliders.
#include <gtest/gtest.h>

#include <limits>

#include "RulesWorld.h"
#include "statistics/LayoutStatistics.h"
#include "gamedata/GameSettings.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/PlanetComponentOrder.h"
#include "gamedata/PlanetSliderChangeMessage.h"

namespace {

// Only the keys these tests lean on. The fractions matter: the booking counts 10.9 command points
// as 10 per planet, so two planets give 20, where truncating the sum would give 21.
const char* const kGlobals =
    "<economy><resourceFactors><planetBaseCommandPoints value=\"10.9\"/><defaultGlobalTaxRate value=\"0.2\"/>"
    "</resourceFactors>"
    "<resourceStartValuesWealthy><ore value=\"2000\"/><boronium value=\"800\"/><choxid value=\"400\"/>"
    "<race1 value=\"200\"/><race2 value=\"150\"/></resourceStartValuesWealthy></economy>"
    "<planetManagement><planetFactors><baseIncomePerPerson value=\"0.01\"/></planetFactors></planetManagement>";

const ResourceType ORE = 0, BORONIUM = 1, CHOXID = 2, RACE1 = 3, RACE2 = 4;

// Each test gets its own world: faction 3 owns two planets, faction 4 one. Tests alter the economy
// or the planets directly, drive the manager, then read stocks and statistics back. Faction 4 is
// there so that a booking or slider change that spills over to a stranger shows up.
class EconomyTest : public ::testing::Test {
protected:
    EconomyTest() : world(kGlobals)
    {
        system = world.addSystem(500, Ogre::Vector3::ZERO);
        faction = world.addFaction(3);
        other = world.addFaction(4);
        economy = faction->resources;
        // The economy from addFaction is built without settings, so the rate is set by hand. The
        // booking tests rest on it: 10000 x 0.01 x 0.2 = 20 per planet, 40 for the faction.
        economy->globalTaxRate = 0.2f;
        // The production points of the two planets, 40 and 60, add up to the usage of 100 that the
        // pool ratio tests divide by.
        first = world.addPlanet(system, 20000, 3, 10000, 40);
        second = world.addPlanet(system, 20001, 3, 10000, 60);
        foreign = world.addPlanet(system, 20002, 4, 10000, 0);
        manager = EconomyManager::getSingleton();
        // The manager is a singleton, so it has to be pointed at this world's game data before any
        // test uses it; RulesWorld destroys it again at the end.
        manager->setGameData(&world.gameData);
    }

    // Hands one slider change straight to the manager. Faction-wide channels leave the planet at
    // -1; the shift channels name the planet they move.
    void slide(int32_t channel, int32_t factionId, float value, int32_t planetId = -1)
    {
        PlanetSliderChangeMessage message(2, value, planetId);
        message.firstId = factionId;
        message.channel = channel;
        manager->handleMessage(message);
    }

    // Every slider figure of the faction's economy and of its two planets.
    std::vector<float> figures() const
    {
        // The order is fixed, as tests index into it: 0 to 5 are the economy's figures, then five
        // per planet, 6 to 10 for first, 11 to 15 for second, 16 to 20 for foreign. The foreign
        // planet is included so that a change to it is noticed as well.
        std::vector<float> out = {economy->globalTaxRate, economy->globalTradeDuty, economy->militaryBudget,
                                  economy->researchBudget, economy->cultureBudget, economy->industryBudget};
        for (const Planet* planet : {first, second, foreign}) {
            const PlanetDynamics* d = planet->getDynamics();
            for (float v : {d->researchBudgetShift, d->industryBudgetShift, d->cultureBudgetShift,
                            d->militaryBudgetShift, d->taxrateShift})
                out.push_back(v);
        }
        return out;
    }

    // Declared first, so it is built before the constructor body fills the pointers below and
    // destroyed after them.
    RulesWorld world;
    Starsystem* system;
    Faction* faction;
    Faction* other;
    Economy* economy;
    Planet* first;
    Planet* second;
    Planet* foreign;
    EconomyManager* manager;
};

} // namespace

// Level 2 picks the wealthy block of kGlobals; level -1 matches no block and leaves each of the
// five stocks at 0.
TEST_F(EconomyTest, TreasuryLevelChoosesTheStartValues)
{
    GameSettings settings;
    settings.initialTreasury = 2;
    Economy wealthy(faction, &settings);
    EXPECT_EQ(2000.0f, wealthy.resources.get(ORE));
    EXPECT_EQ(800.0f, wealthy.resources.get(1));
    EXPECT_EQ(400.0f, wealthy.resources.get(2));
    EXPECT_EQ(200.0f, wealthy.resources.get(RACE1));
    EXPECT_EQ(150.0f, wealthy.resources.get(RACE2));
    settings.initialTreasury = -1;
    Economy none(faction, &settings);
    for (ResourceType type = 0; type <= 4; ++type)
        EXPECT_EQ(0.0f, none.resources.get(type)) << type;
}

TEST_F(EconomyTest, SubtractTouchesOnlyHeldTypesAndMayGoNegative)
{
    economy->resources.set(ORE, 30.0f);
    ResourceSet costs;
    costs.set(ORE, 40.0f);
    // The stock holds no type 6, so this cost must be passed over, not entered as -50.
    costs.set(6, 50.0f);
    economy->subtractResources(costs);
    EXPECT_EQ(-10.0f, economy->resources.get(ORE));
    EXPECT_FALSE(economy->resources.has(6));
}

TEST_F(EconomyTest, RoundBookingOfTwoPlanets)
{
    // Income: 10000 people x 0.01 x 0.2 on each planet; no buildings, so no spending.
    economy->resources.set(RACE1, 5.0f);
    // The ship costs 25 command points against a capacity of 20, which drives the stock below
    // zero.
    world.addShip(30000, 3, 25);
    world.addShip(30001, 4, 7); // another faction's ship costs this one nothing
    manager->endRoundEconomy();
    EXPECT_EQ(45.0f, economy->resources.get(RACE1));
    // Capacity: 2 x trunc(10.9); minus the ship: negative, and kept so.
    EXPECT_EQ(20.0f - 25.0f, economy->resources.get(RACE2));
    // The statistic records the capacity of 20, not the -5 left after the ship.
    EXPECT_EQ(20, faction->getStatistics()->maxOfficers);
    // One income, no spending: the difference is the income.
    for (FactionStatistics* record : {static_cast<FactionStatistics*>(&world.own(3)), &world.managed(3)}) {
        // 40, not 45: the 5 already in stock before the booking are no income of this round.
        EXPECT_EQ(40, record->maxTaxDifference);
        EXPECT_EQ(40, record->farmedTax);
        EXPECT_EQ(0, record->usedTax);
    }
}

// The raw materials the finished components yield go into their owner's stock at the round's end: each
// component's output truncated, a slot still under construction yields nothing, another faction's mine
// fills only its own stock.
TEST_F(EconomyTest, FinishedComponentsYieldTheirRawMaterialsIntoTheOwnersStock)
{
    PlanetComponentDefinition mine("Mine", STRUCTURE_PLANETCOMPONENT);
    mine.output.set(ORE, 12.9f);
    mine.output.set(BORONIUM, 3.0f);
    mine.output.set(6, 40.0f); // production points are no stock
    // A queue id of -1 makes the component count as finished; any other id here leaves it under
    // construction. The slot is fetched as nextSlotId() - 1, so that must follow addSurfaceSlot
    // directly.
    const auto build = [&](Planet* planet, int32_t queueId) {
        planet->addSurfaceSlot();
        PlanetBuildingEvent* slot = planet->getSlot(planet->nextSlotId() - 1);
        slot->link(queueId, new PlanetComponentOrder(&mine, planet->id, slot->id));
    };
    build(first, -1);
    build(second, -1);
    build(second, 7); // still being built
    build(foreign, -1);
    economy->resources.set(ORE, 100.0f);
    other->resources->resources.set(ORE, 0.0f);

    manager->endRoundEconomy();
    // Each mine is truncated by itself: 100 + 12 + 12 = 124. Truncating the sum of 25.8 would give
    // 125, and counting the unfinished slot would give 136.
    EXPECT_EQ(124.0f, economy->resources.get(ORE));
    EXPECT_EQ(6.0f, economy->resources.get(BORONIUM));
    EXPECT_FALSE(economy->resources.has(CHOXID)) << "nothing yields choxid";
    EXPECT_FALSE(economy->resources.has(6));
    EXPECT_EQ(12.0f, other->resources->resources.get(ORE));
    EXPECT_EQ(40.0f, economy->resources.get(RACE1)) << "the tax income as before";
}

TEST_F(EconomyTest, PaidCostsCountTheHeldResourcesTruncatedAsUsedTax)
{
    economy->resources.set(ORE, 100.0f);
    ResourceSet costs;
    costs.set(ORE, 40.7f);
    costs.set(6, 50.0f); // not a resource of the stock
    // Payment succeeds although the stock has no type 6. Only the ore enters the used tax, 40.7
    // cut to 40; the 50 of type 6 are left out.
    ASSERT_TRUE(manager->payConstructionCosts(3, costs));
    EXPECT_EQ(40, world.own(3).usedTax);
    EXPECT_EQ(40, world.managed(3).usedTax);
    EXPECT_EQ(0, world.own(4).usedTax);
}

TEST_F(EconomyTest, MissionAddsCommandPointsAndTheMaximumOnlyRises)
{
    // The installed answer stays in force until ~RulesWorld resets it, so it does not reach the
    // next test.
    MissionQuery::install([] { return true; });
    faction->getStatistics()->maxOfficers = 50;
    EconomyManager::endRoundEconomy(*faction);
    EXPECT_EQ(20.0f + 150.0f, economy->resources.get(RACE2));
    // The command points reached 170, yet the maximum stays at 50: it is compared with the
    // capacity of 20, without the mission's 150.
    EXPECT_EQ(50, faction->getStatistics()->maxOfficers);
    // race1 is inserted at 0 before booking.
    EXPECT_EQ(40.0f, economy->resources.get(RACE1));
}

TEST_F(EconomyTest, PoolRatio)
{
    EXPECT_EQ(0.0f, economy->computeProductionPoolRatio()); // no input bonus: input 0, usage 100
    const struct {
        uint32_t firstPoints, secondPoints;
        float expected;
    } cases[] = {{0, 0, 0.0f}, {40, 60, 0.0f}};
    // With both planets at 0 the usage is 0 as well, and the ratio must come out as 0 instead of
    // an undefined 0/0.
    for (const auto& c : cases) {
        first->getDynamics()->productionPoints = c.firstPoints;
        second->getDynamics()->productionPoints = c.secondPoints;
        EXPECT_EQ(c.expected, economy->computeProductionPoolRatio());
    }
    economy->productionPoolRatio = 0.5f;
    // 7 x 0.5 = 3.5, cut to 3.
    EXPECT_EQ(3, economy->scaleByPoolRatio(7));
}

TEST_F(EconomyTest, PoolRatioFromTheFactionsInputBonusIsCappedAtOne)
{
    auto* race = new PassiveBonus("Humans/RaceBonus", "h", "Race", 1);
    race->bonuses[42] = 0.5f;
    ResourceMananger::getSingleton()->addResource<PassiveBonus>("PassiveBonuses", race->id, race);
    faction->race = 0;
    delete faction->passiveBonuses;
    // The holder is rebuilt after every change to the race or its bonuses, so that the new figures
    // are the ones in effect. The race must be set before this.
    faction->passiveBonuses = new PassiveBonusHolder(faction);
    // The bonus scales the planets' points: 100 x 0.5 = 50 of input against a usage of 100. At 3.0
    // the input would be 300, and the ratio is held at 1.
    EXPECT_FLOAT_EQ(0.5f, economy->computeProductionPoolRatio());
    race->bonuses[42] = 3.0f;
    delete faction->passiveBonuses;
    faction->passiveBonuses = new PassiveBonusHolder(faction);
    EXPECT_EQ(1.0f, economy->computeProductionPoolRatio());
    // A usage bonus of -1 leaves no usage: with input the ratio is 1, without it 0.
    race->bonuses[42] = 0.5f;
    race->bonuses[43] = -1.0f;
    delete faction->passiveBonuses;
    faction->passiveBonuses = new PassiveBonusHolder(faction);
    EXPECT_EQ(1.0f, economy->computeProductionPoolRatio());
    first->getDynamics()->productionPoints = 0;
    second->getDynamics()->productionPoints = 0;
    // Without production points the input bonus has nothing to scale, so input and usage are both
    // 0.
    EXPECT_EQ(0.0f, economy->computeProductionPoolRatio());
}

TEST_F(EconomyTest, PlanetSliderChangesOnlyThatPlanetsShift)
{
    std::vector<float> expected = figures();
    slide(7, 3, 0.15f, first->id);
    // Index 7 is the industry shift of the first planet. The change stays in the expected figures,
    // so the faction-wide step below also proves that it leaves planet shifts alone.
    expected[6 + 1] = 0.15f;
    EXPECT_EQ(expected, figures());
    slide(0, 3, 0.4f);
    expected[0] = 0.4f;
    EXPECT_EQ(expected, figures());
}

TEST_F(EconomyTest, BadSliderMessagesChangeNothing)
{
    // A NaN that slipped into a figure would fail the comparison too, since NaN equals nothing,
    // not even itself.
    const std::vector<float> before = figures();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        int32_t channel, faction;
        float value;
        int32_t planet;
    } cases[] = {
        {0, 9, 0.3f, -1},              // not a faction of the game data
        {7, 3, 0.1f, foreign->id},     // another faction's planet
        {7, 3, 0.1f, 999},             // no such planet
        {2, 3, nan, -1},               // not finite
        {10, 3, std::numeric_limits<float>::infinity(), first->id},
        {3, 3, 1.5f, -1},              // a share above 1
        {4, 3, -0.1f, -1},
        {8, 3, 0.25f, second->id},     // a shift beyond a fifth
        {9, 3, -0.21f, first->id},
    };
    for (const auto& c : cases)
        slide(c.channel, c.faction, c.value, c.planet);
    EXPECT_EQ(before, figures());
    // One log line is expected for each of the nine cases, so a message dropped silently fails the
    // test even though no figure changed.
    int refusals = 0;
    for (const std::string& line : TempProfile::logLines("log.txt"))
        refusals += line.find("EconomyManager: slider change") != std::string::npos;
    EXPECT_EQ(9, refusals);
}
