// The game-data container: unit registry and its observer, diplomacy tables, faction creation,
// a new match's home systems, spawn-point searches.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MatchGlobals.h"
#include "core/Utilities.h"
#include "core/xml/TempProfile.h"
#include "gamedata/Faction.h"
#include "gamedata/FleetSpawnObject.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GalaxyGenerator.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/GameData.h"
#include "gamedata/GameDataObserver.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starsystem.h"

namespace {
// Searches for a part of a line, so the expected texts can leave out whatever else the logger
// writes.
bool logHas(const std::string& text)
{
    const auto lines = TempProfile::logLines("log.txt");
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// The caller owns the new unit until addSpaceUnit() accepts it. When the unit is refused, the test
// has to delete it.
SpaceUnit* makeUnit(int id, int type, int faction, int system = 5, int locationType = LOCATION_STARSYSTEM)
{
    return new SpaceUnit(id, type, faction, system, locationType, Ogre::Vector3::ZERO);
}

// Forces the creation, so the slot status and player type of the definition do not matter. Returns
// null if the id is already taken.
Faction* addFactionTo(GameData& data, int id, int team = -1)
{
    FactionDefinition definition;
    definition.id = id;
    definition.teamID = team;
    return data.createFaction(definition, true);
}

// Turns each callback into a line of text in order of arrival, so a test can compare the whole
// sequence at once, including calls that should not have come.
class RecordingObserver : public GameDataObserver {
public:
    void onUnitVisibility(const std::map<int32_t, SpaceUnit*>& units) override
    {
        std::string ids;
        // The map is sorted by id, so the text is the same whatever order the units were added in,
        // for example "10,11".
        for (const auto& entry : units)
            ids += (ids.empty() ? "" : ",") + std::to_string(entry.first);
        calls.push_back("visibility " + ids);
    }
    void onSpaceUnitAdded(SpaceUnit* unit) override { calls.push_back("added " + std::to_string(unit->id)); }
    void onSpaceUnitRemoved(int32_t id, bool destroyed) override
    {
        calls.push_back("removed " + std::to_string(id) + (destroyed ? " destroyed" : " kept"));
    }
    std::vector<std::string> calls;
};

// A spawn point of faction 0 with the aliases the marker lookups read.
FleetSpawnObject* spawnPoint(int32_t id, const std::wstring& alias, const std::wstring& destinationAlias)
{
    auto* spawn = new FleetSpawnObject(id, 0);
    spawn->alias = alias;
    spawn->destinationAlias = destinationAlias;
    return spawn;
}

// Three home candidates and a fixed galaxy, standing in for the real generator.
class ThreeHomesGenerator : public GalaxyGenerator {
public:
    GalaxyData* generateGalaxy(const GalaxyCreationParameters&, std::vector<int32_t>& homes) override
    {
        // The ids handed out as homes must also exist as star systems in the galaxy, so both are
        // made from the same list.
        homes = {101, 102, 103};
        GalaxyData* galaxy = new GalaxyData();
        for (int id : homes)
            galaxy->addStarsystem(new Starsystem(nullptr, id, L""));
        return galaxy;
    }
};

// Makes one faction per entry: the position becomes the faction id and the value its team. {7, 7,
// 8} gives factions 0 and 1 on team 7 and faction 2 on team 8.
GameCreationParameters* parametersWith(const std::vector<int>& teams)
{
    auto* parameters = new GameCreationParameters();
    // Starts from an empty list, so the match has exactly the factions given in teams.
    parameters->clearFactionDefinitions();
    for (size_t i = 0; i < teams.size(); ++i)
        parameters->addFactionDefinition(static_cast<int>(i), teams[i], L"P" + std::to_wstring(i), 0, 0, 1, -1,
                                         Ogre::Vector3::ZERO, Ogre::Vector3::ZERO);
    return parameters;
}

// The tests build their own GameData, since they need different names, observers or generators.
class GameDataTest : public ::testing::Test {
protected:
    TempProfile profile{true};
    MatchGlobals globals{profile, "<economy/>"};
};
} // namespace

TEST_F(GameDataTest, AddingUnitsKeepsTheRegistryConsistent)
{
    struct Case {
        const char* what;
        int factionOfUnit;
        bool added;
        const char* logLine;
    };
    // A unit with faction id -1 has no owner and is accepted. An id that names a faction must find
    // it in the game data, or the unit is refused.
    const Case cases[] = {
        {"no faction", -1, true, "Client gameData adding spaceunit: 10 spaceship"},
        {"existing faction", 2, true, "Client gameData adding spaceunit: 10 spaceship"},
        {"missing faction", 7, false,
         "Space unit ignored. The faction in the spaceunit is not available in the gamedata"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first two cases expect the same line, so the log is cleared to keep an earlier case
        // from satisfying a later one.
        clearLogFiles();
        GameData data("Client");
        Faction* faction = addFactionTo(data, 2);
        SpaceUnit* unit = makeUnit(10, SPACEUNIT_SPACESHIP, c.factionOfUnit);
        EXPECT_EQ(c.added, data.addSpaceUnit(unit, true));
        EXPECT_TRUE(logHas(c.logLine));
        EXPECT_EQ(c.added ? unit : nullptr, data.getSpaceUnit(10));
        // Registration with faction 2 is expected just for the unit that belongs to it, not for
        // the one without an owner.
        EXPECT_EQ(c.added && c.factionOfUnit == 2, faction->getRegisteredUnits().count(10) == 1);
        // A refused unit stays with the caller; an accepted one belongs to the game data.
        if (!c.added)
            delete unit;
    }
}

TEST_F(GameDataTest, DoubleIdIsRefusedAndTheFirstUnitStays)
{
    GameData data("Server");
    SpaceUnit* first = makeUnit(10, SPACEUNIT_SPACESHIP, -1);
    SpaceUnit* second = makeUnit(10, SPACEUNIT_PLANET, -1);
    ASSERT_TRUE(data.addSpaceUnit(first, false));
    EXPECT_FALSE(data.addSpaceUnit(second, false));
    EXPECT_TRUE(logHas("Server gamedata: !! Double ID ERROR for new unit 10/planet"));
    EXPECT_EQ(first, data.getSpaceUnit(10));
    // The second unit was refused and so was not taken over. The first must not be deleted here.
    delete second;
}

TEST_F(GameDataTest, OwnerChangeToAMissingFactionKeepsTheIdAndNoRegistration)
{
    GameData data("Client");
    Faction* old = addFactionTo(data, 1);
    SpaceUnit* unit = makeUnit(10, SPACEUNIT_SPACESHIP, 1);
    ASSERT_TRUE(data.addSpaceUnit(unit, false));
    // Faction 9 does not exist. The unit still takes the new id and leaves the registry of faction
    // 1, and from then on it is known to the game data alone.
    data.changeSpaceUnitFaction(10, 9);
    EXPECT_EQ(9, unit->factionID);
    EXPECT_EQ(0u, old->getRegisteredUnits().count(10));
    EXPECT_EQ(unit, data.getSpaceUnit(10));
    EXPECT_TRUE(logHas("Client gameData changing spaceunit: 10 spaceship, FactionID: 1 -> 9"));

    // The unit now has an owner id without a faction behind it. The next change must cope with
    // that and still register the unit with faction 3.
    Faction* next = addFactionTo(data, 3);
    data.changeSpaceUnitFaction(10, 3);
    EXPECT_EQ(1u, next->getRegisteredUnits().count(10));
}

TEST_F(GameDataTest, ObserverSeesVisibilityBeforeTheAddAndTheDestroyedFlag)
{
    GameData data("Server");
    RecordingObserver observer;
    data.setObserver(&observer);
    data.addSpaceUnit(makeUnit(10, SPACEUNIT_PLANET, -1), true);
    data.addSpaceUnit(makeUnit(11, SPACEUNIT_SPACESHIP, -1), true);
    data.addSpaceUnit(makeUnit(12, SPACEUNIT_SPACESHIP, -1, 5, LOCATION_STARLANE), true);
    data.addSpaceUnit(makeUnit(13, SPACEUNIT_SHIPWRECK, -1), false);
    // The pointer is fetched before the removal, because afterwards the game data no longer finds
    // the unit. removeSpaceUnit() takes it out without deleting it, so the test does that.
    SpaceUnit* leaving = data.getSpaceUnit(12);
    data.removeSpaceUnit(12, true);
    delete leaving;
    data.removeAndDestroySpaceUnit(11, true);
    // The spaceship in the star system triggers a visibility call before its own add, and the list
    // already contains it, so it is in the registry by then. The planet and the ship on the star
    // lane cause no such call. Unit 13 was added with notification off and leaves no trace. The
    // flag at the end tells a plain removal from a destruction.
    const std::vector<std::string> expected = {"added 10", "visibility 10,11", "added 11", "added 12",
                                               "removed 12 kept", "removed 11 destroyed"};
    EXPECT_EQ(expected, observer.calls);
    EXPECT_EQ(nullptr, data.getSpaceUnit(11));
    EXPECT_TRUE(logHas("Server gameData removing spaceunit: 12 spaceship"));
}

TEST_F(GameDataTest, WithoutObserverNothingIsNotifiedAndTheCopyCallsItselfClient)
{
    GameData data("Server");
    // Deliberately not attached, so its list has to stay empty even though notification is
    // requested.
    RecordingObserver observer;
    data.addSpaceUnit(makeUnit(10, SPACEUNIT_SPACESHIP, -1), true);
    SpaceUnit* removed = data.getSpaceUnit(10);
    data.removeSpaceUnit(10, true);
    delete removed;
    EXPECT_TRUE(observer.calls.empty());
    // The object was named "Server", yet its removal is logged as Client. In the test above, with
    // an observer set, the same kind of line says Server, so here the name depends on the observer
    // and not on the constructor argument.
    EXPECT_TRUE(logHas("Client gameData removing spaceunit: 10 spaceship"));
}

TEST_F(GameDataTest, DiplomacyTables)
{
    GameData data;
    struct Lookup {
        int a, b, status;
    };
    // A faction has status 1 towards itself and 4 towards others by default. Id 15 is still inside
    // the table; 20 and -1 are outside and give 0.
    for (const Lookup& l : {Lookup{3, 3, 1}, Lookup{3, 4, 4}, Lookup{15, 0, 4}, Lookup{3, 20, 0}, Lookup{-1, 2, 0}})
        EXPECT_EQ(l.status, data.getDiplomacyStatus(l.a, l.b)) << l.a << "->" << l.b;

    // Setting a status applies to both directions, so it can be read back with the ids swapped.
    data.setDiplomacyStatus(1, 2, 3);
    EXPECT_EQ(3, data.getDiplomacyStatus(2, 1));
    // A request goes one way unless the last argument is true, which sets both directions as
    // below.
    data.setDiplomacyRequestStatus(1, 2, 1, false);
    EXPECT_EQ(1, data.getDiplomacyRequestStatus(1, 2));
    EXPECT_EQ(0, data.getDiplomacyRequestStatus(2, 1));
    data.setDiplomacyRequestStatus(4, 5, 2, true);
    EXPECT_EQ(2, data.getDiplomacyRequestStatus(5, 4));

    // The bad id is the second argument here and the first in the next call. Both positions are
    // checked before the table is touched, and the log names the id at fault.
    data.setDiplomacyStatus(3, 20, 2);
    data.setDiplomacyRequestStatus(-4, 1, 1, true);
    EXPECT_EQ(0, data.getDiplomacyStatus(3, 20));
    EXPECT_EQ(0, data.getDiplomacyRequestStatus(1, -4));
    EXPECT_TRUE(logHas("for faction id 20 ignored"));
    EXPECT_TRUE(logHas("for faction id -4 ignored"));
}

TEST_F(GameDataTest, CreateFactionBySlot)
{
    struct Case {
        const char* what;
        int slotStatus, playerType;
        bool force, made;
    };
    // An open slot gives a faction to a human. A closed slot gives one to a computer player but
    // not to a human, and slot status -1 gives none even to a computer player. Forcing overrides
    // all of this.
    const Case cases[] = {
        {"open human", 1, 0, false, true},    {"closed human", 0, 0, false, false},
        {"closed computer", 0, 2, false, true}, {"closed human forced", 0, 0, true, true},
        {"unknown slot", -1, 1, false, false}, {"unknown slot forced", -1, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameData data;
        FactionDefinition definition;
        definition.id = 4;
        definition.slotStatus = c.slotStatus;
        definition.playerType = c.playerType;
        Faction* faction = data.createFaction(definition, c.force);
        EXPECT_EQ(c.made, faction != nullptr);
        // Also covers the refused cases, where both sides must be null.
        EXPECT_EQ(faction, data.getFaction(4));
        if (faction) {
            EXPECT_NE(nullptr, faction->passiveBonuses);
            ASSERT_NE(nullptr, faction->resources);
            // The two economies must be separate objects, or spending during a round would change
            // the round-start state as well.
            EXPECT_NE(faction->resources, faction->resources_on_round_start);
        }
    }
}

TEST_F(GameDataTest, ATakenFactionIdIsRefusedNotReplaced)
{
    GameData data;
    Faction* first = addFactionTo(data, 2);
    // The existing faction has to survive, because other code may hold pointers to it and units
    // may be registered with it.
    EXPECT_EQ(nullptr, addFactionTo(data, 2));
    EXPECT_EQ(first, data.getFaction(2));
    EXPECT_TRUE(logHas("faction 2 refused"));
}

TEST_F(GameDataTest, NewMatchPicksTheSameHomesForTheSameSeedAndAlliesTeamMates)
{
    ThreeHomesGenerator generator;
    std::vector<int> homesOfRun[2];
    for (auto& homes : homesOfRun) {
        // The homes are drawn while GameData is constructed, so the seed has to be set before that
        // in both runs.
        seedRandom(42);
        GameData data(parametersWith({7, 7, 8}), "Server", &generator);
        ASSERT_TRUE(data.isInitialised());
        ASSERT_EQ(3u, data.getFactions().size());
        for (const auto& entry : data.getFactions()) {
            homes.push_back(entry.second->homeSystemID);
            // A faction knows its own home system from the start.
            EXPECT_EQ(1u, entry.second->exploredStarsystems.count(entry.second->homeSystemID));
        }
        // Factions 0 and 1 share team 7 and start with status 2 in both directions. Faction 2 is
        // on another team and keeps the default 4.
        EXPECT_EQ(2, data.getDiplomacyStatus(0, 1));
        EXPECT_EQ(2, data.getDiplomacyStatus(1, 0));
        EXPECT_EQ(4, data.getDiplomacyStatus(0, 2));
        EXPECT_TRUE(logHas("Server GameData init w/o stream: created faction 2"));
    }
    EXPECT_EQ(homesOfRun[0], homesOfRun[1]);
    // Sorted on a copy, because the test does not fix which faction gets which home. It does
    // require that the three homes are given out once each.
    std::vector<int> sorted = homesOfRun[0];
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ((std::vector<int>{101, 102, 103}), sorted);
}

TEST_F(GameDataTest, NewMatchWithMoreFactionsThanHomesIsRefused)
{
    ThreeHomesGenerator generator;
    // Four factions compete for three homes. The match is refused as a whole, and no faction is
    // created for the homes that were there.
    GameData data(parametersWith({1, 2, 3, 4}), "Server", &generator);
    EXPECT_FALSE(data.isInitialised());
    EXPECT_TRUE(data.getFactions().empty());
    EXPECT_TRUE(logHas("not enough home systems for 4 factions"));
}

TEST_F(GameDataTest, SpawnPointsAreSearchedInGalaxyOrder)
{
    GameData data;
    GalaxyData* galaxy = new GalaxyData();
    Starsystem* first = new Starsystem(nullptr, 1, L"");
    first->addFleetSpawnObject(spawnPoint(1, L"alpha", L"gate"));
    Starsystem* second = new Starsystem(nullptr, 2, L"");
    second->addFleetSpawnObject(spawnPoint(2, L"beta", L"gate"));
    // Id 1 appears in both systems on purpose, to show below which of the two a lookup by id
    // returns.
    second->addFleetSpawnObject(spawnPoint(1, L"gamma", L"other"));
    second->addFleetSpawnObject(spawnPoint(7, L"", L"gate"));  // no alias: named by its id
    galaxy->addStarsystem(first);
    galaxy->addStarsystem(second);
    data.setGalaxy(galaxy);

    const std::wstring gate = L"gate";
    EXPECT_EQ((std::vector<std::wstring>{L"FleetSpawner: alpha", L"FleetSpawner: beta", L"FleetSpawner: ID 7"}),
              data.listMarkerReferences(&gate));
    // The single lookup stops at the first match in galaxy order and gives alpha. The collected
    // map is keyed by id and lets later entries replace earlier ones, so it ends with gamma. The
    // two are not interchangeable when ids repeat.
    EXPECT_EQ(L"alpha", data.findFleetSpawnObjectById(1)->alias);
    std::map<int32_t, FleetSpawnObject*> all;
    data.collectFleetSpawnObjects(all);
    EXPECT_EQ(L"gamma", all.at(1)->alias);
    EXPECT_FALSE(data.isMarkerReferenced(nullptr));
    // Affects the destination aliases that equal the old name, so no reference to "gate" is left
    // afterwards.
    data.renameMarkerReferences(L"gate", L"door");
    EXPECT_FALSE(data.isMarkerReferenced(&gate));
    const std::wstring door = L"door";
    data.clearMarkerReferences(&door);
    EXPECT_EQ(L"", data.findFleetSpawnObject(L"beta")->destinationAlias);
}

TEST_F(GameDataTest, AliasLookupIgnoresTheEmptyAlias)
{
    GameData data;
    SpaceUnit* unit = makeUnit(10, SPACEUNIT_SPACESHIP, -1);
    data.addSpaceUnit(unit, false);
    // The unit has no alias yet. Without the special case, a search for an empty text would match
    // the first unnamed unit.
    EXPECT_EQ(nullptr, data.findSpaceUnitByAlias(L""));
    unit->aliasName = L"Hero";
    EXPECT_EQ(unit, data.findSpaceUnitByAlias(L"Hero"));
    // The comparison is case-sensitive.
    EXPECT_EQ(nullptr, data.findSpaceUnitByAlias(L"hero"));
}
