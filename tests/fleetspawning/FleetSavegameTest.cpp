// A match with fleets, free groups and active spawn entries through a savegame file and back.
#include <tinyxml.h>

#include "fleetspawning/SpawnWorld.h"

#include "core/Utilities.h"
#include "gamedata/FleetSpawnObject.h"
#include "gamedata/SaveGameFile.h"
#include "ships/FormationTemplate.h"

namespace {

// One text per fleet, group and member, so two matches compare as two lists.
void describeGroup(const SpaceshipGroup& group, const std::string& prefix, std::vector<std::string>& out)
{
    // A missing formation is written as -1, so a formation lost on loading shows up as a
    // difference.
    out.push_back(prefix + "group " + std::to_string(group.id) + " '" + wideToUtf8(group.name) + "' formation " +
                  std::to_string(group.formation ? group.formation->id : -1) + " sign '" + group.communicationID +
                  "'");
    // Copying into a std::map sorts the members by id, so the text doesn't depend on the iteration
    // order of group.ships. The trailing "in 1" says that the ship points back to this very group,
    // "in 0" that it doesn't.
    for (const auto& member : std::map<int, Spaceship*>(group.ships.begin(), group.ships.end()))
        out.push_back(prefix + "  ship " + std::to_string(member.first) + " pos " +
                      std::to_string(group.positions.count(member.first) ? group.positions.at(member.first) : -1) +
                      " sign '" + member.second->communicationID + "' in " +
                      std::to_string(member.second->group == &group));
}

// Writes ids, names, formations, signs and positions but no addresses, so the lists of two
// separate matches can be equal. A group at position 1 of its fleet starts with "  pos 1 group".
std::vector<std::string> describe(const Faction& faction)
{
    std::vector<std::string> out;
    for (const auto& entry : faction.fleets) {
        const SpaceshipFleet& fleet = *entry.second;
        out.push_back("fleet " + std::to_string(fleet.id) + " '" + wideToUtf8(fleet.name) + "' formation " +
                      std::to_string(fleet.formation ? fleet.formation->id : -1) + " sign '" +
                      fleet.communicationID + "'");
        // Sorted by group id for the same reason as the members. The at() throws for a group
        // without a position, which fails the test.
        for (const auto& group : std::map<int, SpaceshipGroup*>(fleet.groups.begin(), fleet.groups.end()))
            describeGroup(*group.second, "  pos " + std::to_string(fleet.positions.at(group.first)) + " ",
                          out);
    }
    for (const auto& entry : faction.freeGroups)
        describeGroup(*entry.second, "free ", out);
    return out;
}

}  // namespace

class FleetSavegameTest : public SpawnWorld {
protected:
    void SetUp() override
    {
        // Has to run first, because the match read below for its race is created there.
        SpawnWorld::SetUp();
        LocalFaction::setSource([] { return HUMAN_FACTION; });
        UnitAliasRegistry& registry = getUnitAliasRegistry();
        registry.alphabets["numbers"] = {"numbers:0", "numbers:1", "numbers:2", "numbers:3", "numbers:4",
                                         "numbers:5", "numbers:6", "numbers:7", "numbers:8", "numbers:9"};
        auto* record = new RaceCallSigns();
        // Taken from the human faction, which the line above made the local one, so that the
        // patterns belong to the local race.
        record->race = match->getFaction(HUMAN_FACTION)->race;
        record->patterns[0] = {"f:fleet", "numbers"};
        record->patterns[1] = {"g:group", "numbers"};
        record->patterns[2] = {"u:unit", "numbers"};
        registry.setRaceCallSigns(record);
    }

    FleetSpawnObject* addSpawnPoint(int32_t id, int32_t system)
    {
        auto* point = new FleetSpawnObject(id, COMPUTER_FACTION);
        point->alias = L"point" + std::to_wstring(id);
        point->starsystemID = system;
        point->layoutCategoryName = "raiders";
        // System ids count from 1 and the vector from 0: system 3 is systems[2]. An id of 0 isn't
        // allowed here.
        systems[static_cast<size_t>(system - 1)]->addFleetSpawnObject(point);
        return point;
    }
};

// Describes the computer faction, saves and loads the match, and expects the same description
// again. Then it checks that the spawn manager's entries were rebuilt for the loaded match.
TEST_F(FleetSavegameTest, FleetsFreeGroupsAndActiveEntriesSurviveTheRoundTrip)
{
    addLayout(COMPUTER_FACTION, "spawner_raiders", 60.0f);
    const SpaceshipLayout* picket = addLayout(COMPUTER_FACTION, "pickets", 5.0f);
    Faction* faction = match->getFaction(COMPUTER_FACTION);
    Fleetmanager manager(faction);
    ASSERT_NE(nullptr, manager.spawnFleet("spawner_raiders", 1, Ogre::Vector3(10, 0, 0), 300.0f, 100.0f));
    ASSERT_NE(nullptr, manager.spawnFleet("spawner_raiders", 2, Ogre::Vector3(0, 0, 10), 60.0f, 100.0f));
    // Belongs to no fleet, so it has to be entered in freeGroups under its own id to be found by
    // the saving code and by describe().
    auto* free = new SpaceshipGroup(L"pickets", FormationTemplates::createDefaultFormation("group"));
    faction->freeGroups[free->id] = free;
    free->addShip(addShip(COMPUTER_FACTION, 3, *picket));
    free->addShip(addShip(COMPUTER_FACTION, 3, *picket));
    FleetSpawnManager::getSingleton()->registerSpawnObject(addSpawnPoint(1, 1));
    FleetSpawnObject* byRound = addSpawnPoint(2, 3);
    byRound->spawnIntervallRounds = true;
    byRound->spawnIntervall = 1;
    FleetSpawnManager::getSingleton()->registerSpawnObject(byRound);
    // Zero seconds pass and the round stays the same. The description is taken only after these
    // updates, because a spawn in them would add fleets to the faction.
    for (int frame = 0; frame < 3; ++frame)
        FleetSpawnManager::getSingleton()->update(0.0f);
    const std::vector<std::string> before = describe(*faction);
    // Two empty lists would also compare equal, so the match has to hold something worth saving.
    // The free group with its two ships alone gives three lines.
    ASSERT_GE(before.size(), 8u);

    ASSERT_TRUE(writeSaveGame(match, "spawn-roundtrip"));
    // The manager is a singleton and still holds the entries of the first match; emptied here, the
    // two entries found later can only come from the file.
    FleetSpawnManager::getSingleton()->clear();
    std::unique_ptr<GameData> loaded(loadSaveGameFile(saveGamePath("spawn-roundtrip"), false));
    ASSERT_NE(nullptr, loaded);
    ASSERT_NE(nullptr, loaded->getFaction(COMPUTER_FACTION));
    EXPECT_EQ(before, describe(*loaded->getFaction(COMPUTER_FACTION)));
    const FleetSpawnManager::ActiveTable& active = FleetSpawnManager::getSingleton()->getActiveTable();
    ASSERT_EQ(2u, active.size());
    // Both matches have spawn objects with the ids 1 and 2, so only comparing the pointers shows
    // that the entries refer to the loaded match and not to the old one.
    EXPECT_EQ(loaded->findFleetSpawnObjectById(1), active.at(1).spawnObject);
    EXPECT_EQ(loaded->findFleetSpawnObjectById(2), active.at(2).spawnObject);
    EXPECT_EQ(match->round, active.at(2).cur);
    // The entries point to spawn objects of the loaded match, which is freed at the end of this
    // test, so they have to go before it.
    FleetSpawnManager::getSingleton()->clear();
}

// Reads two entries of which only ID 1 has a spawn object in the match, then writes the table
// again to see that ID 99 left no trace.
TEST_F(FleetSavegameTest, AnEntryOfAnUnknownSpawnObjectIsDropped)
{
    addSpawnPoint(1, 1);
    TiXmlElement element("fleetSpawnManager");
    TiXmlElement known("active");
    known.SetAttribute("ID", 1);
    known.SetAttribute("cur", 4);
    element.InsertEndChild(known);
    TiXmlElement unknown("active");
    unknown.SetAttribute("ID", 99);
    unknown.SetAttribute("cur", 2);
    element.InsertEndChild(unknown);
    // The second argument chooses the direction: false reads from the element, true writes to it.
    FleetSpawnManager::getSingleton()->exchange(&element, false, match);
    const FleetSpawnManager::ActiveTable& active = FleetSpawnManager::getSingleton()->getActiveTable();
    ASSERT_EQ(1u, active.size());
    EXPECT_EQ(4, active.at(1).cur);
    // The element has no value for the elapsed time; reading derives it from cur, so 4 becomes
    // 4.0.
    EXPECT_FLOAT_EQ(4.0f, active.at(1).elapsed);

    // A fresh element, so that the missing sibling at the end proves that just one entry was
    // written.
    TiXmlElement written("fleetSpawnManager");
    FleetSpawnManager::getSingleton()->exchange(&written, true, match);
    ASSERT_NE(nullptr, written.FirstChildElement("active"));
    EXPECT_STREQ("1", written.FirstChildElement("active")->Attribute("ID"));
    EXPECT_STREQ("4", written.FirstChildElement("active")->Attribute("cur"));
    EXPECT_EQ(nullptr, written.FirstChildElement("active")->NextSiblingElement());
}
