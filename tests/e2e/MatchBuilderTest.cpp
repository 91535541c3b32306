// The benchmarks' match builder: founded factions (home planet, initial ships), the extra ships of the
// default race layouts at home, and the spiral that more than four factions need.
#include <gtest/gtest.h>

#include "e2e/E2eMatchTest.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "e2e/support/E2eEnvironment.h"
#include "e2e/support/MatchBuilder.h"
#include "gamedata/Faction.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnitType.h"
#include "missions/MissionManager.h"
#include "ships/DefaultRaceLayouts.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"
#include "statistics/StatisticsManager.h"

namespace {

// Builds matches through MatchBuilder's chained setters and checks the GameData that build() hands
// back. One test takes the ships of a plain three-faction match as a baseline per race, then
// expects larger matches to hold that baseline plus the requested extras, all in the home system.
// Another matches ships against the default race layouts, and the last pins the faction count at
// which the galaxy type must change. A failed build is a null match with the reason in error(), so
// the tests check the pointer before reading the match.
class MatchBuilderTest : public E2eMatchTest {
protected:
};

// atHome and elsewhere split the ships between them, while withoutHull overlaps both: a ship at
// home with no hull raises atHome and withoutHull.
struct ShipCount {
    int atHome = 0;
    int elsewhere = 0;
    int withoutHull = 0;
};

// A faction without ships gets no entry in the result, so a caller must check for the key before
// using at().
std::map<int32_t, ShipCount> shipsByFaction(const GameData& match)
{
    std::map<int32_t, ShipCount> counts;
    for (const auto& entry : match.getSpaceUnits()) {
        // The map of space units also holds planets, and the cast leaves those out.
        const auto* ship = dynamic_cast<const Spaceship*>(entry.second);
        if (!ship)
            continue;
        ShipCount& count = counts[ship->factionID];
        const Faction* owner = match.getFaction(ship->factionID);
        // The location id is compared with the home system only when the location is a star
        // system. A ship whose faction is not found counts as elsewhere.
        const bool home = owner && ship->locationType == LOCATION_STARSYSTEM && ship->locationID == owner->homeSystemID;
        ++(home ? count.atHome : count.elsewhere);
        if (!ship->getLayout() || !ship->getLayout()->hull)
            ++count.withoutHull;
    }
    return counts;
}

TEST_F(MatchBuilderTest, FoundsEveryFactionAndAddsItsExtraShipsAtHome)
{
    struct Case {
        int factions;
        int size;
        int extra;
        int galaxyType;
    };
    // No galaxy type is set on the builder, so the last column is what it must choose from the
    // faction count. The extras add up to 0, 20 and 24 ships.
    const Case cases[] = {
        {2, 1, 0, MatchBuilder::GALAXY_DISC},
        {4, 1, 5, MatchBuilder::GALAXY_DISC},
        {8, 2, 3, MatchBuilder::GALAXY_SPIRAL},
    };
    // The initial ships alone, as the founding gives them: the extra ships come on top.
    std::map<int32_t, int> founded;
    {
        // Keyed by race rather than faction id, so that the counts of three factions can serve the
        // eight-faction case.
        MatchBuilder plain;
        std::unique_ptr<GameData> match = plain.factions(3).galaxySize(1).build();
        ASSERT_NE(match, nullptr) << plain.error();
        for (const auto& entry : shipsByFaction(*match))
            founded[MatchBuilder::raceOf(entry.first)] = entry.second.atHome;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.factions << " factions, size " << c.size);
        MatchBuilder builder;
        std::unique_ptr<GameData> match = builder.factions(c.factions).galaxySize(c.size).extraShipsEach(c.extra).build();
        ASSERT_NE(match, nullptr) << builder.error();
        EXPECT_TRUE(builder.error().empty()) << builder.error();
        EXPECT_EQ(match->getCreationParameters()->galaxyCreationParameters.type, c.galaxyType);
        ASSERT_EQ(match->getFactions().size(), static_cast<size_t>(c.factions));
        const std::map<int32_t, ShipCount> ships = shipsByFaction(*match);
        for (const auto& entry : match->getFactions()) {
            const Faction& faction = *entry.second;
            const SpaceUnit* planet = match->getSpaceUnit(faction.homePlanetID);
            ASSERT_NE(planet, nullptr) << "faction " << faction.id;
            EXPECT_EQ(planet->factionID, faction.id);
            EXPECT_EQ(planet->locationID, faction.homeSystemID);
            const int race = MatchBuilder::raceOf(faction.id);
            EXPECT_EQ(faction.race, race);
            // A faction without ships becomes all zeros here and fails the count below, instead of
            // at() throwing.
            const ShipCount count = ships.count(faction.id) ? ships.at(faction.id) : ShipCount();
            // founded[race] inserts 0 for a race the baseline match did not have, so this check
            // also catches a race without a baseline.
            EXPECT_GT(founded[race], 0) << "race " << race << " founds initial ships";
            // With a baseline of 3 ships and 5 extras, 8 must be at home.
            EXPECT_EQ(count.atHome, founded[race] + c.extra) << "faction " << faction.id;
            EXPECT_EQ(count.elsewhere, 0) << "faction " << faction.id;
            EXPECT_EQ(count.withoutHull, 0) << "faction " << faction.id;
        }
        EXPECT_EQ(builder.extraShipsBuilt(), c.factions * c.extra);
    }
}

TEST_F(MatchBuilderTest, ExtraShipsOfHumansAndArthroxCarryADefaultRaceLayout)
{
    const int extra = 4;
    MatchBuilder builder;
    std::unique_ptr<GameData> match = builder.factions(2).galaxySize(1).extraShipsEach(extra).build();
    ASSERT_NE(match, nullptr) << builder.error();
    // Faction 0 is human (warship classes 2-6), faction 1 arthrox (12-15).
    const std::pair<int32_t, std::vector<int32_t>> factions[] = {{0, {2, 3, 4, 5, 6}}, {1, {12, 13, 14, 15}}};
    for (const auto& entry : factions) {
        const Faction* faction = match->getFaction(entry.first);
        ASSERT_NE(faction, nullptr);
        std::vector<std::unique_ptr<SpaceshipLayout>> defaults;
        // The returned layouts are owned by the vector and freed with it; a hull type that yields
        // null is skipped.
        for (int32_t hullType : entry.second)
            if (SpaceshipLayout* layout = defaultRaceLayouts(0, faction, hullType, -1))
                defaults.emplace_back(layout);
        ASSERT_FALSE(defaults.empty()) << "race " << faction->race << " builds no default layout at the start";
        int carrying = 0;
        for (const auto& unit : match->getSpaceUnits()) {
            const auto* ship = dynamic_cast<const Spaceship*>(unit.second);
            if (!ship || ship->factionID != faction->id)
                continue;
            // A match means the same hull and the same number of components, not the same
            // components. The break counts a ship once even if several defaults fit it.
            for (const auto& layout : defaults)
                if (ship->getLayout()->hull == layout->hull &&
                    ship->getLayout()->getComponents().size() == layout->getComponents().size()) {
                    ++carrying;
                    break;
                }
        }
        // A lower bound, because initial ships that fit a default layout are counted too.
        EXPECT_GE(carrying, extra) << "race " << faction->race;
    }
}

TEST_F(MatchBuilderTest, MoreThanFourFactionsNeedASpiral)
{
    EXPECT_EQ(MatchBuilder::galaxyTypeFor(4), MatchBuilder::GALAXY_DISC);
    EXPECT_EQ(MatchBuilder::galaxyTypeFor(5), MatchBuilder::GALAXY_SPIRAL);
    // An explicitly set type is not replaced by the spiral that galaxyTypeFor(5) gives: the build
    // must fail and name the home systems.
    for (int type : {MatchBuilder::GALAXY_STARCLUSTER, MatchBuilder::GALAXY_DISC}) {
        MatchBuilder builder;
        EXPECT_EQ(builder.factions(5).galaxySize(4).galaxyType(type).build(), nullptr) << "type " << type;
        EXPECT_NE(builder.error().find("home systems"), std::string::npos) << builder.error();
    }
}

} // namespace
