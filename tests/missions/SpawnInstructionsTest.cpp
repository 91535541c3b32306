// The spawning instructions on the two-copy match: the files are read from the loaded mission's folder
// (tests/fixtures/missions/spawn, under a mission id that names another folder), units enter the server's
// copy with their announcement, a refused unit is deleted and handed to no battle, and file names from labels,
// oversized files and files with too many units are refused before anything is added.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/Globals.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/Marker.h"
#include "missions/Instruction.h"
#include "missions/InstructionFactory.h"
#include "missions/Mission.h"
#include "missions/MissionServerServices.h"
#include "missions/MissionSpawn.h"
#include "missions/instructions/InstructionSpawnSpaceUnits.h"
#include "ships/Fleetmanager.h"
#include "ships/FormationTemplate.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipFleet.h"
#include "ships/SpaceshipGroup.h"
#include "MissionMatchFixture.h"

namespace {

using Lines = std::vector<std::string>;

// The units handed to the running battles, by id.
class BattleJoins : public MissionServerServices {
public:
    MessageDispatcher* getUnitVisibilitySource() override { return nullptr; }
    // Records the calls in order; a null unit would show up as -1 in the list rather than crash
    // the test.
    void addToRunningBattles(SpaceUnit* unit) override { joined.push_back(unit ? unit->id : -1); }
    std::vector<int32_t> joined;
};

// Runs spawn instructions against a mission that exists just as an id and a directory. The marker
// "Dock" in system 1 and the local home in system 2 differ on purpose in the tests: a unit's
// location then tells which of the two placed it.
class SpawnInstructions : public MissionMatchTest {
protected:
    SpawnInstructions()
    {
        auto* mission = new Mission();
        // Neither a campaign id nor this id names the folder: the files come from where the mission was loaded.
        mission->id = "some-other-id";
        // The trailing slash matters, because file names are appended to the directory directly,
        // as the fleet test does with folder() + "spaceships.xml".
        mission->directory = folder();
        MissionManager::getSingleton()->setMission(mission);
        auto* dock = new Marker();
        dock->alias = L"Dock";
        dock->starsystemID = 1;
        dock->x = 100.0f;
        dock->z = -50.0f;
        server->getGalaxy()->addMarker(dock);
        // Both copies get the same home system, since the units are announced from the server's
        // copy to the client's and the two should agree on it.
        server->getFaction(LOCAL)->homeSystemID = 2;
        client->getFaction(LOCAL)->homeSystemID = 2;
        MissionServerServices::install(&services);
    }
    // The services object is a member and dies right after this body, so the global pointer to it
    // has to be taken back here.
    ~SpawnInstructions() override { MissionServerServices::install(nullptr); }

    static std::string folder() { return std::string(VR_FIXTURES_DIR) + "/missions/spawn/"; }

    // The label must yield exactly one instruction. For an empty result a null pointer comes back
    // after the failed expectation, and run() uses the pointer unchecked, so run() is for labels
    // known to parse.
    std::unique_ptr<Instruction> parse(const std::string& label)
    {
        std::vector<Instruction*> made = parseInstructionLabel(label);
        EXPECT_EQ(1u, made.size()) << label;
        return std::unique_ptr<Instruction>(made.empty() ? nullptr : made.front());
    }
    void run(const std::string& label) { parse(label)->execute(); }
    // Compares whole lines, so the expected text has to include the "ERROR: " prefix.
    bool logged(const std::string& line) const
    {
        const Lines all = logs.lines();
        return std::find(all.begin(), all.end(), line) != all.end();
    }

    BattleJoins services;
};

TEST_F(SpawnInstructions, SpawnSpaceUnitsAddsEveryAcceptedUnitAndHandsItToTheBattles)
{
    // The ship takes id 30, which units.xml also uses, so the file's unit 30 has to be refused and
    // this one must keep its name.
    addShip(30, 1, 2, L"Original");
    run("SpawnSpaceUnits(filename:units)");
    // Unit 601 has no location in the file and belongs to faction 1, yet it lands in system 2, the
    // home of the local faction and not a place derived from its own.
    SpaceUnit* homeless = server->getSpaceUnit(601);
    ASSERT_NE(nullptr, homeless);
    EXPECT_EQ(1, homeless->factionID);
    EXPECT_EQ(2, homeless->locationID) << "no location: the local faction's home";
    ASSERT_NE(nullptr, server->getSpaceUnit(602));
    EXPECT_EQ(2, server->getSpaceUnit(602)->locationID);
    EXPECT_EQ(nullptr, server->getSpaceUnit(603)) << "faction 7 is not in the match";
    EXPECT_EQ(L"Original", server->getSpaceUnit(30)->aliasName) << "the taken id keeps its unit";
    EXPECT_EQ((std::vector<int32_t>{601, 602}), services.joined) << "refused units join no battle";
    EXPECT_TRUE(logged("ERROR: InstructionSpawnSpaceUnits refused unit 603"));
    EXPECT_TRUE(logged("ERROR: InstructionSpawnSpaceUnits refused unit 30"));

    // The list is cleared first, so that an empty list after the missing file speaks for this run
    // alone.
    services.joined.clear();
    run("SpawnSpaceUnits(filename:missing)");
    EXPECT_TRUE(services.joined.empty());
}

TEST_F(SpawnInstructions, SpawnSpaceUnitTakesTheFirstUnitOfTheAliasByIdToTheMarker)
{
    // The file holds two units with the alias "Tug", 502 and 503, and others such as 510. The
    // lower id is the one taken.
    run("SpawnSpaceUnit(unitAlias:Tug factionID:0 markerAlias:Dock)");
    SpaceUnit* tug = server->getSpaceUnit(502);
    ASSERT_NE(nullptr, tug);
    EXPECT_EQ(nullptr, server->getSpaceUnit(503)) << "the later one of the alias is discarded";
    EXPECT_EQ(nullptr, server->getSpaceUnit(510)) << "so is the rest of the file";
    EXPECT_EQ(LOCAL, tug->factionID);
    // The system comes from the marker's starsystemID, and the position from its x and z with a
    // height of 0. The location type has to change along with them, or the unit would still count
    // as being on a lane.
    EXPECT_EQ(1, tug->locationID);
    EXPECT_EQ(LOCATION_STARSYSTEM, tug->locationType) << "the file had it on a lane";
    EXPECT_EQ(Ogre::Vector3(100.0f, 0.0f, -50.0f), tug->position);

    // Without a marker the unit keeps the file's place; a second spawn of the same id is refused.
    server->removeAndDestroySpaceUnit(502, false);
    // Removing 502 has freed its id, so this spawn is accepted; the next one finds the id taken
    // and is refused. With no marker given, system 2 and the position (2, 0, 0) are the file's own
    // values.
    run("SpawnSpaceUnit(unitAlias:Tug factionID:1)");
    ASSERT_NE(nullptr, server->getSpaceUnit(502));
    EXPECT_EQ(2, server->getSpaceUnit(502)->locationID);
    EXPECT_EQ(Ogre::Vector3(2.0f, 0.0f, 0.0f), server->getSpaceUnit(502)->position);
    run("SpawnSpaceUnit(unitAlias:Tug factionID:1)");
    EXPECT_TRUE(logged("ERROR: InstructionSpawnSpaceUnit refused unit 502"));

    // The log is cleared so that the comparison below is exact: the unknown marker writes one
    // line, and the two valid labels, with a marker and without, write none.
    logs.clear();
    EXPECT_FALSE(parse("SpawnSpaceUnit(unitAlias:Tug markerAlias:Nowhere)")->validate(server.get()));
    EXPECT_TRUE(parse("SpawnSpaceUnit(unitAlias:Tug markerAlias:Dock)")->validate(server.get()));
    EXPECT_TRUE(parse("SpawnSpaceUnit(unitAlias:Tug)")->validate(server.get()));
    EXPECT_EQ((Lines{"ERROR: InstructionSpawnSpaceUnit uses unknown MarkerAlias: Nowhere"}), logs.lines());
}

TEST_F(SpawnInstructions, SpawnFleetPlacesEachGroupAtItsFormationOffsetFromTheMarker)
{
    // The shipped distances between a fleet's places; where the fleet's own formation puts each ship.
    Globals::destroySingleton();
    // The formation distances come from these globals, so they are loaded before the expected
    // places are measured and stay the same for the spawn itself.
    ASSERT_TRUE(Globals::getSingleton()->load(std::string(VR_CONTENT_DIR) + "/data/VardaneGlobals.xml"));
    Fleetmanager::GroupTable groups;
    Fleetmanager::FleetTable fleets;
    Fleetmanager::UnitTable units;
    // The expected places are not written out as numbers. The same file is read into tables of the
    // test's own, the fleet is put at the marker's position, and the ships' positions are noted as
    // the reference for the spawn below.
    Fleetmanager reader(groups, fleets, units);
    ASSERT_TRUE(reader.readSpaceshipsFile(folder() + "spaceships.xml", server.get()));
    SpaceshipFleet* convoy = reader.findFleetByName(L"convoy");
    ASSERT_NE(nullptr, convoy);
    convoy->setPosition(Ogre::Vector3(100.0f, 0.0f, -50.0f));
    // The positions are copied by value, because the units they come from are deleted a few lines
    // further on.
    const Ogre::Vector3 lead = units.at(510)->position, wing = units.at(511)->position;
    for (auto& entry : fleets)
        delete entry.second;
    for (auto& entry : units)
        delete entry.second;
    // If the two places were equal, the checks below could not tell a formation offset from ships
    // simply dropped on the marker.
    ASSERT_NE(lead, wing);

    // The faction has a fleet of its own under the file's fleet id.
    Faction* owner = server->getFaction(1);
    // This fleet occupies id 7, the id the file gives to the convoy. The spawned fleet therefore
    // needs a new id, and this entry must survive untouched.
    auto* home = new SpaceshipFleet(L"home", nullptr);
    home->id = 7;
    owner->fleets[7] = home;

    run("SpawnFleet(fleetID:convoy factionID:1 markerAlias:Dock)");
    for (const auto& expected : {std::make_pair(510, lead), std::make_pair(511, wing)}) {
        SpaceUnit* ship = server->getSpaceUnit(expected.first);
        ASSERT_NE(nullptr, ship) << expected.first;
        EXPECT_EQ(1, ship->factionID);
        EXPECT_EQ(1, ship->locationID);
        EXPECT_EQ(LOCATION_STARSYSTEM, ship->locationType);
        EXPECT_EQ(expected.second, ship->position) << expected.first;
    }
    EXPECT_EQ(nullptr, server->getSpaceUnit(502)) << "only the fleet's ships";
    // The faction holds the fleet with its two groups, each with its ship, beside its own under a new id.
    ASSERT_EQ(2u, owner->fleets.size());
    EXPECT_EQ(home, owner->fleets.at(7));
    Fleetmanager ownFleets(owner);
    SpaceshipFleet* fleet = ownFleets.findFleetByName(L"convoy");
    ASSERT_NE(nullptr, fleet);
    EXPECT_NE(7, fleet->id);
    // The new id has to match the key under which the faction stores the fleet, or a later lookup
    // by id would miss it.
    EXPECT_EQ(fleet, owner->fleets.at(fleet->id));
    EXPECT_EQ(1, fleet->locationID);
    EXPECT_EQ(Ogre::Vector3(100.0f, 0.0f, -50.0f), fleet->position);
    std::vector<Spaceship*> members;
    fleet->collectShips(members);
    ASSERT_EQ(2u, members.size());
    for (int32_t id : {510, 511}) {
        auto* ship = static_cast<Spaceship*>(server->getSpaceUnit(id));
        // The group is checked before it is followed to the fleet: the ship, its group and the
        // fleet must be linked to each other, not just share a position.
        ASSERT_NE(nullptr, ship->group) << id;
        EXPECT_EQ(fleet, ship->group->fleet) << id;
    }
    EXPECT_NE(static_cast<Spaceship*>(server->getSpaceUnit(510))->group,
              static_cast<Spaceship*>(server->getSpaceUnit(511))->group);

    // Again: every id is taken now, so each ship is refused and deleted, and the fleet with no ship left
    // goes; the first fleet (of the same id in the file) keeps its ships.
    run("SpawnFleet(fleetID:convoy factionID:1 markerAlias:Dock)");
    EXPECT_TRUE(logged("ERROR: InstructionSpawnFleet refused unit 510"));
    EXPECT_TRUE(logged("ERROR: InstructionSpawnFleet refused unit 511"));
    // Still two: a third fleet was read for the second run, but both its ships were refused, so it
    // was removed again. The lookup by name must find the first convoy.
    ASSERT_EQ(2u, owner->fleets.size());
    EXPECT_EQ(fleet, ownFleets.findFleetByName(L"convoy"));
    EXPECT_EQ(home, owner->fleets.at(7));
    // The vector is emptied so that the count of two comes from this call and not from the earlier
    // one.
    members.clear();
    fleet->collectShips(members);
    EXPECT_EQ(2u, members.size());
    EXPECT_EQ(fleet, static_cast<Spaceship*>(server->getSpaceUnit(510))->group->fleet);
    // Drops the shipped values so that tests which run later do not inherit them.
    Globals::destroySingleton();
}

TEST_F(SpawnInstructions, SpawnFleetForAFactionTheMatchLacksAddsNothingAndValidationSaysSo)
{
    // Four runs follow, each with one thing wrong: no faction given, a faction the match lacks, a
    // fleet name not in the file, and an unknown marker. The unit count has to stay the same
    // through them.
    const size_t before = server->getSpaceUnits().size();
    run("SpawnFleet(fleetID:convoy markerAlias:Dock)");
    run("SpawnFleet(fleetID:convoy factionID:9 markerAlias:Dock)");
    run("SpawnFleet(fleetID:nobody factionID:1 markerAlias:Dock)");
    run("SpawnFleet(fleetID:convoy factionID:1 markerAlias:Nowhere)");
    EXPECT_EQ(before, server->getSpaceUnits().size());

    logs.clear();
    // Both the marker and the faction are wrong here, and both are reported: validation goes on
    // after the first error. The line for the left-out faction shows that its default is -1.
    EXPECT_FALSE(parse("SpawnFleet(fleetID:convoy markerAlias:Nowhere)")->validate(server.get()));
    EXPECT_TRUE(parse("SpawnFleet(fleetID:convoy factionID:1 markerAlias:Dock)")->validate(server.get()));
    EXPECT_EQ((Lines{"ERROR: InstructionSpawnFleet uses unknown MarkerAlias: Nowhere",
                     "ERROR: InstructionSpawnFleet uses unknown FactionID: -1"}),
              logs.lines());
}

TEST_F(SpawnInstructions, FileNamesThatLeaveTheFolderAreRefusedWithOneLine)
{
    const size_t before = server->getSpaceUnits().size();
    // "../spawn/units" leads back to the very folder the mission uses, where the file exists. Its
    // refusal therefore has to come from the form of the name and not from a file that cannot be
    // found.
    for (const char* name : {"../spawn/units", "/tmp/units", "sub/units", "sub\\\\units", "C:units"}) {
        logs.clear();
        // The name is set on the instruction directly, so it reaches execute() unchanged by the
        // parsing of labels.
        auto instruction = std::make_unique<InstructionSpawnSpaceUnits>();
        instruction->filename = name;
        instruction->execute();
        EXPECT_EQ(1u, logs.lines().size()) << name;
        EXPECT_NE(std::string::npos, logs.lines().front().find("InstructionSpawnSpaceUnits refuses")) << name;
    }
    EXPECT_EQ(before, server->getSpaceUnits().size());
}

// A mission folder of its own, with a ship file and a unit file written by the test.
class SpawnLimits : public SpawnInstructions {
protected:
    SpawnLimits()
    {
        // The process id keeps the folders of test runs that go on at the same time apart.
        dir = (std::filesystem::temp_directory_path() / ("vr-spawn-limits-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(dir);
        // The base constructor has already set the fixture folder; this replaces it, again with
        // the trailing slash.
        MissionManager::getSingleton()->getMission()->directory = dir + "/";
    }
    ~SpawnLimits() override { std::filesystem::remove_all(dir); }
    void write(const std::string& name, const std::string& text) { std::ofstream(dir + "/" + name) << text; }
    // Writes count units with consecutive ids from first on, in system 2 and with the alias "Tug",
    // so that the same text serves the spawns by file and the spawn by alias.
    static std::string unitsText(int first, int count)
    {
        std::string text;
        for (int id = first; id < first + count; ++id)
            text += "<spaceUnit><id>" + std::to_string(id) + "</id><aliasName>Tug</aliasName>"
                    "<unitType>spaceship</unitType><locationID>2</locationID></spaceUnit>";
        return text;
    }
    std::string dir;
};

TEST_F(SpawnLimits, FilesWithTooManyUnitsOrTooManyBytesAddNothing)
{
    // One more than the limit: with the limit of 4096 named in the log line this makes 4097 units,
    // with the ids 20000 to 24096.
    const int over = static_cast<int>(MAX_MISSION_SPAWN_UNITS) + 1;
    const size_t before = server->getSpaceUnits().size();
    write("crowd.xml", "<faction id=\"1\">" + unitsText(20000, over) + "</faction>");
    write("spaceships.xml", "<spaceships>" + unitsText(20000, over) + "</spaceships>");
    run("SpawnSpaceUnits(filename:crowd)");
    // The very first unit in the file would match the alias, but the limit applies to the file as
    // a whole, so not even that one is added.
    run("SpawnSpaceUnit(unitAlias:Tug factionID:1)");
    EXPECT_EQ(before, server->getSpaceUnits().size());
    EXPECT_TRUE(logged("ERROR: InstructionSpawnSpaceUnits refuses '" + dir + "/crowd.xml': more than 4096 units"));
    EXPECT_TRUE(logged("ERROR: InstructionSpawnSpaceUnit refuses '" + dir + "/spaceships.xml': more than 4096 units"));

    // Exactly at the count the file is taken.
    write("crowd.xml", "<faction id=\"1\">" + unitsText(20000, over - 1) + "</faction>");
    // The file now holds one unit less, the ids 20000 to 24095. They are free because the refused
    // run added none of them, so the server's count grows by exactly the limit.
    run("SpawnSpaceUnits(filename:crowd)");
    EXPECT_EQ(before + MAX_MISSION_SPAWN_UNITS, server->getSpaceUnits().size());

    // A file above the size cap is not even opened.
    std::filesystem::resize_file(dir + "/spaceships.xml", MAX_MISSION_SPAWN_FILE_BYTES + 1);
    logs.clear();
    run("SpawnFleet(fleetID:convoy factionID:1 markerAlias:Dock)");
    // One line and no more: the refusal for size comes before the file's content could raise a
    // second message. Finding the text at position 0 checks the start of the line and leaves the
    // reason after the colon open.
    ASSERT_EQ(1u, logs.lines().size());
    EXPECT_EQ(0u, logs.lines().front().find("ERROR: InstructionSpawnFleet refuses '" + dir + "/spaceships.xml': "));
}

} // namespace
