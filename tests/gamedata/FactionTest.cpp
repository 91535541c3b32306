// Faction: guild standing from the global borders, bonus timers, unit registration, economy start values.
#include <gtest/gtest.h>

#include "MatchGlobals.h"
#include "core/xml/TempProfile.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/GameSettings.h"
#include "gamedata/GuildTypes.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"

namespace {
// With base 100 and factor 2 the five borders become 100, 200, 400, 800 and 1600. The start values
// are checked below by resource index, where ore is 0 and race1 is 3. The timer element is named
// after a guild and a level, here level 2.
const char* const kGlobals =
    "<guilds><xp><guildsBaseXp value=\"100\"/><guildsXpFactor value=\"2\"/></xp>"
    "<bonusTimer><Mekmeran2 value=\"3\"/></bonusTimer></guilds>"
    "<economy><resourceFactors><defaultResearchBudget value=\"0.25\"/><defaultGlobalTaxRate value=\"0.5\"/>"
    "</resourceFactors>"
    "<resourceStartValuesNormal><ore value=\"10\"/><boronium value=\"20\"/><choxid value=\"30\"/>"
    "<race1 value=\"400\"/><race2 value=\"50\"/></resourceStartValuesNormal></economy>";

// The globals are loaded before the game data and before any faction a test builds, which matters
// because a faction has its borders as soon as it is constructed.
class FactionTest : public ::testing::Test {
protected:
    TempProfile profile{false};
    MatchGlobals globals{profile, kGlobals};
    GameData data;
};
} // namespace

TEST_F(FactionTest, BordersGrowByTheFactorAndLevelsCountBordersExceeded)
{
    Faction faction(&data);
    EXPECT_EQ(100, faction.guildXPBorders[0]);
    EXPECT_EQ(1600, faction.guildXPBorders[4]);
    struct Case {
        int xp, level;
    };
    // A border must be exceeded, not just met, and a passed border is used up before the next is
    // tried. 350 passes 100 and 200, and the 50 left fail at 400, so the level is 2. 3100 has
    // exactly 1600 left at the last border and stays at 4; 3101 passes it.
    for (const Case& c : {Case{350, 2}, Case{100, 0}, Case{101, 1}, Case{0, 0}, Case{3100, 4}, Case{3101, 5}}) {
        faction.guildsReputation[GUILD_KROGUL] = c.xp;
        EXPECT_EQ(c.level, faction.getGuildLevel(GUILD_KROGUL)) << c.xp;
    }
}

TEST_F(FactionTest, MissingBordersCountAsZeroAndAFailedBorderDoesNotStopTheCount)
{
    Faction faction(&data);
    // With no entries, five borders of 0 are still counted: 1 exceeds 0 each time and nothing is
    // used up, so the level is 5.
    faction.guildXPBorders.clear();
    faction.guildsReputation[GUILD_LLELL] = 1;
    EXPECT_EQ(5, faction.getGuildLevel(GUILD_LLELL));

    // 150 passes 100 and leaves 50. That fails at 5000 without losing anything, then passes the
    // three borders of 10, which makes four levels although the second border was missed.
    faction.guildXPBorders = {{0, 100}, {1, 5000}, {2, 10}, {3, 10}, {4, 10}};
    faction.guildsReputation[GUILD_LLELL] = 150;
    EXPECT_EQ(4, faction.getGuildLevel(GUILD_LLELL));
}

TEST_F(FactionTest, GuildIdsOutsideTheFourGuildsNeverGrowTheMaps)
{
    Faction faction(&data);
    // The maps hold the four guilds from the start. An unchecked index access with one of these
    // ids would quietly insert a new entry, which the size checks below would show.
    for (int guild : {0, 5, -3, 1000}) {
        faction.addGuildXp(guild, 500);
        faction.removeGuildXp(guild, 1);
        EXPECT_EQ(0, faction.getGuildLevel(guild));
        EXPECT_FALSE(faction.isGuildBonusReady(guild, 1));
    }
    EXPECT_EQ(4u, faction.guildsReputation.size());
    EXPECT_EQ(4u, faction.guildsAccessCounter.size());
    faction.addGuildXp(GUILD_XELSHOK, 30);
    // Taking 100 from 30 stops at 0; reputation does not go negative.
    faction.removeGuildXp(GUILD_XELSHOK, 100);
    EXPECT_EQ(0, faction.guildsReputation[GUILD_XELSHOK]);
}

TEST_F(FactionTest, BonusTimerKeyIsGuildNameAndLevel)
{
    Faction faction(&data);
    // Guild name and level 2 form the key Mekmeran2, whose value in the globals is 3. A counter of
    // 2 is too low, and 3 is enough.
    faction.guildsAccessCounter[GUILD_MEKMERAN] = 2;
    EXPECT_FALSE(faction.isGuildBonusReady(GUILD_MEKMERAN, 2));
    faction.guildsAccessCounter[GUILD_MEKMERAN] = 3;
    EXPECT_TRUE(faction.isGuildBonusReady(GUILD_MEKMERAN, 2));
}

TEST_F(FactionTest, UnitQueriesListOnlyOwnUnitsInTheSystem)
{
    FactionDefinition definition;
    definition.id = 2;
    Faction* faction = data.createFaction(definition, true);
    ASSERT_NE(nullptr, faction);
    // Unit 10 alone meets all conditions of the query. Unit 11 is a structure, 12 is in another
    // system, and 13 is on a star lane although its system id is 5.
    data.addSpaceUnit(new SpaceUnit(10, SPACEUNIT_SPACESHIP, 2, 5, LOCATION_STARSYSTEM, Ogre::Vector3::ZERO), false);
    data.addSpaceUnit(new SpaceUnit(11, SPACEUNIT_STRUCTURE, 2, 5, LOCATION_STARSYSTEM, Ogre::Vector3::ZERO), false);
    data.addSpaceUnit(new SpaceUnit(12, SPACEUNIT_SPACESHIP, 2, 6, LOCATION_STARSYSTEM, Ogre::Vector3::ZERO), false);
    data.addSpaceUnit(new SpaceUnit(13, SPACEUNIT_SPACESHIP, 2, 5, LOCATION_STARLANE, Ogre::Vector3::ZERO), false);
    GameData::UnitMap ships;
    data.getFactionShipsInStarsystem(ships, 2, 5);
    ASSERT_EQ(1u, ships.size());
    EXPECT_EQ(10, ships.begin()->first);
    // Emptied first, so that the result below comes from the query for faction 9, which does not
    // exist.
    ships.clear();
    data.getFactionShipsInStarsystem(ships, 9, 5);
    EXPECT_TRUE(ships.empty());
    data.removeAndDestroySpaceUnit(10, false);
    // Four units were registered and one destroyed. Destroying a unit must also take it out of its
    // faction's registry, or the faction would keep a dangling pointer.
    EXPECT_EQ(3u, faction->getRegisteredUnits().size());
}

TEST_F(FactionTest, EconomyStartsFromTheTreasuryLevel)
{
    GameSettings settings;
    // Level 1 selects the resourceStartValuesNormal group.
    settings.initialTreasury = 1;
    struct Case {
        const char* what;
        bool withFaction;
        const GameSettings* settings;
        bool holdsRace1;
        float ore, race1, taxRate;
    };
    Faction owner(&data);
    // The stock needs both a faction and settings, while the tax rate needs just the faction.
    // Without stock the resource is absent, not present with 0, which is why has() is checked
    // besides get().
    const Case cases[] = {
        {"settings", true, &settings, true, 10.0f, 400.0f, 0.5f},
        {"no settings", true, nullptr, false, 0.0f, 0.0f, 0.5f},
        {"no faction", false, &settings, false, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Economy economy(c.withFaction ? &owner : nullptr, c.settings);
        EXPECT_EQ(c.holdsRace1, economy.resources.has(3));
        EXPECT_EQ(c.ore, economy.resources.get(0));
        EXPECT_EQ(c.race1, economy.resources.get(3));
        EXPECT_EQ(c.taxRate, economy.globalTaxRate);
    }
}

TEST_F(FactionTest, CopyEconomyTakesStockAndSettingsButNotThePoolRatio)
{
    GameSettings settings;
    settings.initialTreasury = 1;
    Faction faction(&data);
    faction.resources = new Economy(&faction, &settings);
    faction.resources->productionPoolRatio = 0.75f;
    faction.copyEconomy();
    ASSERT_NE(nullptr, faction.resources_on_round_start);
    ResourceSet costs;
    // The stock of 10 ore drops to 6. Resource 7 is not held, so its cost is skipped and must not
    // create an entry, let alone a negative one.
    costs.set(0, 4.0f);
    costs.set(7, 99.0f);
    faction.resources->subtractResources(costs);
    EXPECT_EQ(6.0f, faction.resources->resources.get(0));
    EXPECT_FALSE(faction.resources->resources.has(7));
    // Still 10 after the live stock was reduced, so the round-start economy has its own resources
    // and does not share them.
    EXPECT_EQ(10.0f, faction.resources_on_round_start->resources.get(0));
    // The ratio was 0.75 in the source and stays at 0 in the copy, while the research budget of
    // 0.25 arrives.
    EXPECT_EQ(0.0f, faction.resources_on_round_start->productionPoolRatio);
    EXPECT_EQ(0.25f, faction.resources_on_round_start->researchBudget);
}
