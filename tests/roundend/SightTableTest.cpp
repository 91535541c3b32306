// The round end's sight table against the walk over every pair of units in list order that it replaces, on
// random matches: factions allied or not, unowned units and units of no faction, in star systems and on lanes.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "gamedata/DiplomacyStatus.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "network/SightTable.h"

namespace {

constexpr int FACTIONS = 4;

// The pair walk: for each pair (a < b), a's faction looks at b, then b's at a, unless it sees it already; a
// faction sees its own and allied units anywhere and others in a system it shares, and records (the seen
// unit's faction, the observer) -> the seen unit as it goes.
struct PairWalk {
    std::map<int32_t, std::vector<char>> visible;
    std::map<std::pair<int32_t, int32_t>, int32_t> observers;

    PairWalk(const GameData& match, const std::vector<SpaceUnit*>& units)
    {
        for (const auto& entry : match.getFactions())
            visible[entry.first].assign(units.size(), 0);
        const auto look = [&](size_t o, size_t x) {
            const SpaceUnit& observer = *units[o];
            const SpaceUnit& unit = *units[x];
            auto faction = visible.find(observer.factionID);
            if (faction == visible.end() || faction->second[x])
                return;
            const bool known = match.getFaction(unit.factionID) != nullptr;
            if (known && (unit.factionID == observer.factionID ||
                          match.getDiplomacyStatus(observer.factionID, unit.factionID) == DIPLOMACY_ALLIANCE)) {
                faction->second[x] = 1;
            } else if (observer.locationType == LOCATION_STARSYSTEM && unit.locationType == LOCATION_STARSYSTEM &&
                       observer.locationID == unit.locationID) {
                faction->second[x] = 1;
                observers[{unit.factionID, observer.id}] = unit.id;
            }
        };
        for (size_t a = 0; a < units.size(); ++a)
            for (size_t b = a + 1; b < units.size(); ++b) {
                if (units[a]->factionID == -1 && units[b]->factionID == -1)
                    continue;
                look(a, b);
                look(b, a);
            }
    }
};

TEST(SightTableTest, SeesAndRecordsWhatTheWalkOverEveryPairDoesOnRandomMatches)
{
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        GameData match("Server");
        for (int32_t id = 0; id < FACTIONS; ++id) {
            auto* faction = new Faction(&match);
            faction->id = id;
            match.addFaction(faction);
        }
        for (int32_t a = 0; a < FACTIONS; ++a)
            for (int32_t b = a + 1; b < FACTIONS; ++b)
                match.setDiplomacyStatus(a, b, random() % 3 == 0 ? DIPLOMACY_ALLIANCE : DIPLOMACY_WAR);
        std::vector<std::unique_ptr<SpaceUnit>> owned;
        std::vector<SpaceUnit*> units;
        const int count = static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i) {
            // Factions -1 (unowned) to 3, and 7, which the match does not know.
            const int32_t pick = static_cast<int32_t>(random() % 6);
            const int32_t faction = pick == 5 ? 7 : pick - 1;
            const int32_t location = random() % 5 == 0 ? LOCATION_STARLANE : LOCATION_STARSYSTEM;
            owned.push_back(std::make_unique<SpaceUnit>(100 + i, SPACEUNIT_SPACESHIP, faction,
                                                        static_cast<int32_t>(random() % 3), location,
                                                        Ogre::Vector3::ZERO));
            units.push_back(owned.back().get());
        }
        const SightTable table(match, units);
        const PairWalk walk(match, units);
        EXPECT_EQ(walk.observers, table.getObservers());
        for (const auto& faction : walk.visible) {
            std::vector<size_t> seen;
            for (size_t i = 0; i < units.size(); ++i)
                if (faction.second[i])
                    seen.push_back(i);
            EXPECT_EQ(seen, table.seenBy(faction.first)) << "faction " << faction.first;
        }
        for (size_t a = 0; a < units.size(); ++a)
            for (size_t b = 0; b < units.size(); ++b) {
                const auto faction = walk.visible.find(units[a]->factionID);
                const bool expected = faction != walk.visible.end() && faction->second[b];
                EXPECT_EQ(expected, table.sees(a, b)) << a << " sees " << b;
            }
    }
}

} // namespace
