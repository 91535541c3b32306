// The instructions that change listed units in place: which copy each looks its units up in, the kinds it
// acts on, the faction change through the server's copy (refused for a faction the match lacks), the
// mission's battle fight times, and their validation lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "gamedata/FleetSpawnObject.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/Marker.h"
#include "gamedata/Planet.h"
#include "gamedata/SpaceUnitVisualView.h"
#include "missions/Instruction.h"
#include "missions/InstructionFactory.h"
#include "missions/Mission.h"
#include "missions/MissionServerServices.h"
#include "ships/FleetSpawnManager.h"
#include "ships/FleetSpawnServices.h"
#include "MissionMatchFixture.h"

namespace {

// Turns a label of the form Name(key:value key:a,b) into its instruction and takes ownership of
// the raw pointers the factory returns. Spaces part the keys and commas part the entries of a
// list. Each label in these tests is expected to yield exactly one instruction.
std::vector<std::unique_ptr<Instruction>> parse(const std::string& label)
{
    std::vector<std::unique_ptr<Instruction>> made;
    for (Instruction* instruction : parseInstructionLabel(label))
        made.emplace_back(instruction);
    EXPECT_EQ(1u, made.size()) << label;
    return made;
}

// Executes without validating first, so unknown aliases and ids reach execute() as well. The tests
// rely on this to show that an instruction copes with bad entries by itself.
void run(const std::string& label)
{
    for (auto& instruction : parse(label))
        instruction->execute();
}

// The server side the instructions reach, as lines: "kill <unit>", "pause <0|1>", "lock <gate> <faction>
// <locked> <visible>".
class RecordingServices : public MissionServerServices {
public:
    MessageDispatcher* getUnitVisibilitySource() override { return nullptr; }
    void killUnit(int32_t unitId) override { calls.push_back("kill " + std::to_string(unitId)); }
    // std::to_string has no form for bool, so the flag becomes an int and is written as 1 or 0,
    // here as in the lock line.
    void pauseAllBattles(bool pause) override { calls.push_back("pause " + std::to_string(pause)); }
    void sendLockStargateForFaction(int32_t gate, int32_t faction, bool locked, bool visible) override
    {
        calls.push_back("lock " + std::to_string(gate) + " " + std::to_string(faction) + " " +
                        std::to_string(locked) + " " + std::to_string(visible));
    }
    std::vector<std::string> calls;
};

using Lines = std::vector<std::string>;

// The match exists twice, as server and client. addShip and addPlanet fill the server's copy and
// addClientUnit fills the client's, so one id can stand for two separate objects. Comparing the
// two shows which copy an instruction works on.
class UnitInstructions : public MissionMatchTest {
protected:
    // Installed in the constructor body, when the member services already exists, and removed in
    // the destructor body, before that member is destroyed. The global pointer is thus never left
    // pointing at a dead recorder.
    UnitInstructions() { MissionServerServices::install(&services); }
    ~UnitInstructions() override { MissionServerServices::install(nullptr); }

    // A ship (or another kind) of the client's copy in star system 1.
    SpaceUnit* addClientUnit(int32_t id, int32_t faction, const std::wstring& alias = L"",
                             int32_t type = SPACEUNIT_SPACESHIP)
    {
        // The object is a Spaceship whatever kind is asked for; only the type argument tells the
        // instructions what it is. The client's copy takes the unit over, so the returned pointer
        // must not be deleted.
        auto* ship = new Spaceship(id, type, faction, 1, Ogre::Vector3::ZERO, nullptr);
        ship->locationType = LOCATION_STARSYSTEM;
        ship->aliasName = alias;
        client->addSpaceUnit(ship, false);
        return ship;
    }
    bool logged(const std::string& line) const
    {
        // Held in a local so that begin() and end() belong to the same vector. The whole line has
        // to match, not a part of it.
        const std::vector<std::string> lines = logs.lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    RecordingServices services;
};

TEST_F(UnitInstructions, ValidationOfTheShipAndStructureListsNamesEachBadEntry)
{
    addShip(30, LOCAL, 1, L"Scout");
    addShip(31, LOCAL, 1, L"Yard", false, SPACEUNIT_STRUCTURE);
    addShip(32, LOCAL, 1, L"Outpost", false, SPACEUNIT_DEEPSPACESTRUCTURE);
    addPlanet(40, LOCAL, 1, L"Home");
    for (const std::string type : {"DamageSpaceUnits", "DestroySpaceUnits", "IgnoreEnemies"}) {
        // Each pass compares the complete log, so lines of the pass before must go. There is no
        // second clear between the good and the bad label, which means a valid label that logged
        // something would fail the comparison too.
        logs.clear();
        auto good = parse(type + "(unitAliases:Scout,Yard,Outpost unitIDs:30,31,32)");
        EXPECT_TRUE(good.front()->validate(server.get())) << type;
        // One bad entry does not end the check. Aliases are examined before ids, each list in its
        // own order, so four bad entries give four lines: an unknown one and one of the wrong kind
        // for either list.
        auto bad = parse(type + "(unitAliases:Nobody,Home unitIDs:404,40)");
        EXPECT_FALSE(bad.front()->validate(server.get())) << type;
        const std::string name = "Instruction" + type;
        EXPECT_EQ((std::vector<std::string>{
                      "ERROR: " + name + " uses unknown SpaceUnitAlias 'Nobody'",
                      "ERROR: " + name + " with SpaceUnitAlias 'Home' has wrong UnitType 'planet'",
                      "ERROR: " + name + " uses unknown SpaceUnitID '404'",
                      "ERROR: " + name + " with SpaceUnitID '40' has wrong UnitType 'planet'",
                  }),
                  logs.lines());
    }
}

TEST_F(UnitInstructions, DamageSpaceUnitsOnlyLooksItsUnitsUp)
{
    SpaceUnit* ship = addClientUnit(30, LOCAL, L"Scout");
    ship->hitpoints = 100;
    // The ship is listed twice, by alias and by id, next to an id that does not exist. Its 100 hit
    // points stay as they are and it remains in the client's copy.
    run("DamageSpaceUnits(unitAliases:Scout unitIDs:30,404 damage:50 relative:true)");
    EXPECT_EQ(100, ship->hitpoints);
    EXPECT_TRUE(client->getSpaceUnit(30));
}

TEST_F(UnitInstructions, IgnoreEnemiesMarksShipsAndStructuresOfTheServersCopy)
{
    Spaceship* ship = addShip(30, LOCAL, 1, L"Freighter");
    Spaceship* station = addShip(31, LOCAL, 1, L"", false, SPACEUNIT_DEEPSPACESTRUCTURE);
    Planet* planet = addPlanet(40, LOCAL, 1, L"Home");
    // Same id and alias as the server's freighter, so a lookup in the wrong copy would succeed and
    // show up as a mark on this unit.
    SpaceUnit* clientShip = addClientUnit(30, LOCAL, L"Freighter");
    run("IgnoreEnemies(enabled:true unitAliases:Freighter,Home unitIDs:31,404)");
    EXPECT_TRUE(ship->ignored);
    EXPECT_TRUE(station->ignored);
    EXPECT_FALSE(planet->ignored) << "a planet is no ship or structure";
    EXPECT_FALSE(clientShip->ignored) << "the client's copy is left alone";
    // Only listed units are changed in either direction: the station is not named here and keeps
    // its mark from the run before.
    run("IgnoreEnemies(enabled:false unitAliases:Freighter)");
    EXPECT_FALSE(ship->ignored);
    EXPECT_TRUE(station->ignored);
}

TEST_F(UnitInstructions, InterObjectSelectionEnabledActsOnTheLocalFactionsUnitsOfTheClientsCopy)
{
    SpaceUnit* a = addClientUnit(30, LOCAL, L"A");
    SpaceUnit* b = addClientUnit(31, LOCAL, L"B");
    SpaceUnit* yard = addClientUnit(32, LOCAL, L"", SPACEUNIT_STRUCTURE);
    SpaceUnit* foreign = addClientUnit(33, 1, L"Foreign");
    // Without aliases or ids the instruction covers the whole local faction. The following runs
    // build on the state this one leaves behind.
    run("InterObjectSelectionEnabled(enabled:false)");
    EXPECT_FALSE(a->selectable);
    EXPECT_FALSE(b->selectable);
    EXPECT_FALSE(yard->selectable) << "every kind of the local faction";
    EXPECT_TRUE(foreign->selectable);

    // As soon as a list is given it replaces the whole-faction rule, so the second ship and the
    // yard stay unselectable.
    run("InterObjectSelectionEnabled(enabled:true unitAliases:A)");
    EXPECT_TRUE(a->selectable);
    EXPECT_FALSE(b->selectable) << "only the named unit";
    // Ids count only among the local faction's units; an alias finds any unit.
    run("InterObjectSelectionEnabled(enabled:false unitIDs:31,33)");
    EXPECT_TRUE(foreign->selectable);
    run("InterObjectSelectionEnabled(enabled:false unitAliases:Foreign)");
    EXPECT_FALSE(foreign->selectable);

    auto unknown = parse("InterObjectSelectionEnabled(enabled:true unitAliases:Nobody unitIDs:404)");
    // Cleared after parsing, so the comparison holds only what validate() writes. The label has
    // two bad entries but gives one line, because the unknown id adds none.
    logs.clear();
    EXPECT_FALSE(unknown.front()->validate(client.get()));
    EXPECT_EQ((std::vector<std::string>{"ERROR: InstructionInterObjectSelectionEnabled uses unknown SpaceUnitAlias: Nobody"}),
              logs.lines());
    auto unknownId = parse("InterObjectSelectionEnabled(enabled:true unitIDs:404)");
    EXPECT_FALSE(unknownId.front()->validate(client.get())) << "an unknown id fails without a line";
}

TEST_F(UnitInstructions, SetBattleFightTimeTakesOnlyValuesThatAreNotNegative)
{
    run("SetBattleFightTime(min:30)");  // no mission: nothing to change, nothing breaks
    MissionManager* manager = MissionManager::getSingleton();
    Mission* mission = manager->createEmptyMission();
    manager->setMission(mission);
    run("SetBattleFightTime(min:30)");
    EXPECT_FLOAT_EQ(30.0f, mission->battleFightTimeMin);
    EXPECT_FLOAT_EQ(-1.0f, mission->battleFightTimeMax) << "the maximum stays";
    // Each value is judged on its own: -5 is dropped and the minimum stays 30, while 90 from the
    // same label is taken. A value left out of a label likewise leaves its field alone.
    run("SetBattleFightTime(min:-5 max:90)");
    EXPECT_FLOAT_EQ(30.0f, mission->battleFightTimeMin);
    EXPECT_FLOAT_EQ(90.0f, mission->battleFightTimeMax);
    run("SetBattleFightTime(max:-1)");
    EXPECT_FLOAT_EQ(90.0f, mission->battleFightTimeMax);
}

TEST_F(UnitInstructions, SetUnitFactionIDByAliasOrByFactionsInStarsystems)
{
    Spaceship* named = addShip(30, 2, 1, L"Turncoat");
    Spaceship* other = addShip(31, 2, 1);
    // The yard and the planet stand in the same star system and faction as the two ships, and the
    // last ship stands in system 2. That lets the later runs tell the filter by kind from the
    // filter by place.
    Spaceship* yard = addShip(32, 2, 1, L"", false, SPACEUNIT_STRUCTURE);
    Spaceship* away = addShip(33, 2, 2);
    Planet* planet = addPlanet(40, 2, 1);
    // With aliases the star-system sets are not used.
    run("SetUnitFactionID(newFactionID:1 unitAliases:Turncoat,Nobody factionIDs:2 starsystemIDs:1)");
    EXPECT_EQ(1, named->factionID);
    EXPECT_EQ(2, other->factionID);
    // The same object is still found under its id, and both factions' sets of registered units
    // have followed the change. If only factionID were written, the unit would still be listed
    // under faction 2.
    EXPECT_EQ(named, server->getSpaceUnit(30)) << "the unit is back in the match";
    EXPECT_TRUE(server->getFaction(1)->getRegisteredUnits().count(30));
    EXPECT_FALSE(server->getFaction(2)->getRegisteredUnits().count(30));
    EXPECT_TRUE(logged("changing spaceunit FactionID: 30 spaceship, FactionID: 2 -> 1"));
    EXPECT_TRUE(logged("ERROR: can't set FactionID for missing SpaceUnit: Nobody"));

    // The star system can be given by alias as well as by id, and the key works in the singular
    // here. Kelvar is the system of the first ships, so the remaining ship and the yard change
    // while the planet is passed over.
    run("SetUnitFactionID(newFactionID:1 factionIDs:2 starsystemAlias:Kelvar)");
    EXPECT_EQ(1, other->factionID);
    EXPECT_EQ(1, yard->factionID);
    EXPECT_EQ(2, planet->factionID) << "planets keep their faction";
    EXPECT_EQ(2, away->factionID) << "another star system";
    // Faction 0 is a proper target, not a sign that the value is missing.
    run("SetUnitFactionID(newFactionID:0 factionIDs:2 starsystemIDs:2)");
    EXPECT_EQ(0, away->factionID);
    // Neither aliases nor a faction with star systems: nothing.
    run("SetUnitFactionID(newFactionID:2 factionIDs:1)");
    EXPECT_EQ(1, other->factionID);
}

TEST_F(UnitInstructions, SetUnitFactionIDToAFactionTheMatchLacksChangesNothing)
{
    Spaceship* ship = addShip(30, 2, 1, L"Turncoat");
    logs.clear();
    // The new faction has to be checked before the unit is taken out of the match. Otherwise the
    // unit would be removed from faction 2 and have no faction to return to.
    run("SetUnitFactionID(newFactionID:9 unitAliases:Turncoat)");
    EXPECT_EQ(ship, server->getSpaceUnit(30)) << "the unit stays in the match";
    EXPECT_EQ(2, ship->factionID);
    EXPECT_TRUE(server->getFaction(2)->getRegisteredUnits().count(30));
    EXPECT_EQ((std::vector<std::string>{"ERROR: InstructionSetUnitFactionID has unknown newFactionID: 9"}), logs.lines());
}

TEST_F(UnitInstructions, SetUnitFactionIDValidationLines)
{
    addShip(30, 2, 1, L"Turncoat");
    // Each case pairs a label with the exact lines it must log, and an empty list marks a valid
    // label. In the case with factions 2 and 7, only 7 is reported, and the unknown alias and
    // system id follow it, so checking goes on after the first error.
    const struct {
        const char* label;
        std::vector<std::string> lines;
    } cases[] = {
        {"SetUnitFactionID(newFactionID:1 unitAliases:Turncoat)", {}},
        {"SetUnitFactionID(newFactionID:1 factionIDs:2 starsystemAliases:Kelvar starsystemIDs:2)", {}},
        {"SetUnitFactionID(newFactionID:1 unitAliases:Nobody)",
         {"ERROR: InstructionSetUnitFactionID has unknown SpaceUnitAlias 'Nobody'"}},
        {"SetUnitFactionID(newFactionID:1 starsystemIDs:1)",
         {"ERROR: InstructionSetUnitFactionID needs UnitAliases or FactionID"}},
        {"SetUnitFactionID(newFactionID:1 factionIDs:2)",
         {"ERROR: InstructionSetUnitFactionID needs UnitAliases or StarsystemAliases or StarsystemIDs"}},
        {"SetUnitFactionID(newFactionID:1 factionIDs:2,7 starsystemAliases:Nowhere starsystemIDs:9)",
         {"ERROR: InstructionSetUnitFactionID has unknown FactionID: 7",
          "ERROR: InstructionSetUnitFactionID has unknown StarsystemAlias 'Nowhere'",
          "ERROR: InstructionSetUnitFactionID has unknown StarsystemID: 9"}},
        {"SetUnitFactionID(unitAliases:Turncoat)", {"ERROR: InstructionSetUnitFactionID missing newFactionID"}},
    };
    for (const auto& c : cases) {
        logs.clear();
        auto instruction = parse(c.label);
        // The expected result comes from the table itself: validate() must return true exactly
        // when no line is expected.
        EXPECT_EQ(c.lines.empty(), instruction.front()->validate(server.get())) << c.label;
        EXPECT_EQ(c.lines, logs.lines()) << c.label;
    }
}

TEST_F(UnitInstructions, DestroySpaceUnitsKillsInABattleAndRemovesFromTheServersCopyElsewhere)
{
    for (int32_t id : {30, 31})
        addShip(id, 1, 1, id == 30 ? L"Raider" : L"");
    addPlanet(40, 1, 1, L"Home");
    addClientUnit(30, 1, L"Raider");
    addClientUnit(31, 1);
    // The client's copy needs the same units, planet included, so that an instruction reading
    // either copy finds each listed entry with its kind.
    addClientUnit(40, 1, L"Home", SPACEUNIT_PLANET);

    host.sceneType = 3;  // a battle
    // In a battle the kill is passed to the server services and the server's copy is not touched.
    // The recorder kills nothing, which is why unit 30 can still be found afterwards.
    run("DestroySpaceUnits(unitAliases:Raider,Home unitIDs:31,404)");
    EXPECT_EQ((Lines{"kill 30", "kill 31"}), services.calls) << "the planet and the unknown id are skipped";
    EXPECT_TRUE(server->getSpaceUnit(30)) << "the server's kill takes it away itself";

    services.calls.clear();
    host.sceneType = 2;  // a star system
    // Outside a battle no kill is sent and the unit leaves the server's copy directly. Unit 31 is
    // not listed this time and stays.
    run("DestroySpaceUnits(unitAliases:Raider,Home)");
    EXPECT_TRUE(services.calls.empty());
    EXPECT_EQ(nullptr, server->getSpaceUnit(30)) << "removed from the server's copy";
    EXPECT_TRUE(server->getSpaceUnit(31));
    EXPECT_TRUE(server->getSpaceUnit(40)) << "a planet is never destroyed";
}

TEST_F(UnitInstructions, LockStargateLocksEachGateForEachFactionInTurn)
{
    addShip(50, -1, 1, L"GateA", false, SPACEUNIT_STARGATE);
    addShip(51, -1, 2, L"GateB", false, SPACEUNIT_STARGATE);
    addShip(30, 0, 1, L"Ship");
    // Two gates times two factions give four calls. The gates form the outer loop, aliases before
    // ids, and the factions the inner one. The ship is skipped because it is no gate, and lock and
    // visible count as true when left out.
    run("LockStargate(stargateAliases:GateA,Ship stargateIDs:51 factionIDs:0,2)");
    EXPECT_EQ((Lines{"lock 50 0 1 1", "lock 50 2 1 1", "lock 51 0 1 1", "lock 51 2 1 1"}), services.calls);
    services.calls.clear();
    run("LockStargate(stargateAliases:GateA factionIDs:1 lock:false visible:false)");
    EXPECT_EQ((Lines{"lock 50 1 0 0"}), services.calls);
    services.calls.clear();
    run("LockStargate(stargateAliases:GateA)");
    EXPECT_TRUE(services.calls.empty()) << "no faction, no lock";

    // Entries that execute() passes over silently are reported by validate(): two unknown ones and
    // two of the wrong kind, aliases before ids.
    auto bad = parse("LockStargate(stargateAliases:Nowhere,Ship stargateIDs:404,30 factionIDs:0)");
    logs.clear();
    EXPECT_FALSE(bad.front()->validate(server.get()));
    EXPECT_EQ((Lines{"ERROR: InstructionLockStargate has unknown SpaceUnitAlias 'Nowhere'",
                     "ERROR: InstructionLockStargate with SpaceUnitAlias 'Ship' isn't of type Stargate",
                     "InstructionLockStargate has unknown SpaceUnitID '404'",
                     "InstructionLockStargate with SpaceUnitID '30' isn't of type Stargate"}),
              logs.lines());
    // Validation does not ask for a faction: this label passes, although running one without
    // factions locks nothing.
    EXPECT_TRUE(parse("LockStargate(stargateAliases:GateA stargateIDs:51)").front()->validate(server.get()));
}

TEST_F(UnitInstructions, PauseBattlePausesOrResumesTheServersBattles)
{
    // The enabled value is handed on as the pause flag itself, so true pauses and false resumes.
    run("PauseBattle(enabled:true)");
    run("PauseBattle(enabled:false)");
    EXPECT_EQ((Lines{"pause 1", "pause 0"}), services.calls);
}

// A unit's visual as the client's copy knows it: present or not.
class ShownVisual : public SpaceUnitVisualView {
public:
    void setTargetPose(const UnitPose&) override {}
    // Does nothing on purpose: the visual is a local of the test and must not be deleted by
    // whoever releases it.
    void release() override {}
};

TEST_F(UnitInstructions, ExplosionStartsOnShownUnitsOnlyWithinTheOffsets)
{
    ShownVisual shown;
    SpaceUnit* a = addClientUnit(30, LOCAL, L"A");
    addClientUnit(31, LOCAL, L"Hidden");
    a->setVisual(&shown);
    // Unit 30 is named by alias and by id and explodes once for each, so a duplicate is not
    // merged. The hidden unit and the unknown alias add nothing, which makes 20 runs times 2 = 40.
    // The repetition gives the check of the offsets more than a single sample.
    for (int i = 0; i < 20; ++i)
        run("Explosion(explosionID:Big unitAliases:A,Hidden,Nobody unitIDs:30)");
    // The unit lives in the client's copy until the fixture ends, longer than the local visual, so
    // the pointer has to be taken off it here.
    a->setVisual(nullptr);
    // An assertion that stops the test, because front() on an empty list would be undefined.
    ASSERT_EQ(40u, host.visuals.size()) << "the unit not shown gets nothing";
    EXPECT_EQ("explode 30 Big", host.visuals.front());
    // Each offset lies within 2 units along x and 1 along z to either side, and is never raised
    // along y.
    for (const Ogre::Vector3& offset : host.explosionOffsets) {
        EXPECT_TRUE(offset.x >= -2.0f && offset.x <= 2.0f && offset.z >= -1.0f && offset.z <= 1.0f && offset.y == 0.0f)
            << offset;
    }
    logs.clear();
    EXPECT_FALSE(parse("Explosion(explosionID:Big unitAliases:Nobody unitIDs:404)").front()->validate(client.get()));
    EXPECT_EQ((Lines{"ERROR: InstructionExplosion uses unknown SpaceUnitAlias: Nobody",
                     "ERROR: InstructionExplosion uses unknown SpaceUnitID: 404"}),
              logs.lines());
}

TEST_F(UnitInstructions, SetUnitsPositionPlacesBothCopiesAtTheMarker)
{
    auto* dock = new Marker();
    dock->alias = L"Dock";
    dock->starsystemID = 2;
    dock->x = 10.0f;
    dock->y = 1.0f;
    dock->z = -4.0f;
    ASSERT_TRUE(server->getGalaxy()->addMarker(dock));
    Spaceship* ship = addShip(30, LOCAL, 1, L"Tug");
    // All mask bits are set so that the mask cannot turn the command away. The assertion after it
    // makes sure that an order is really waiting; without one, the later check for an empty list
    // would prove nothing.
    ship->commandMask = ~0u;
    ship->addCommand(1, -1, Ogre::Vector3(500.0f, 0.0f, 0.0f), -1, false);
    ASSERT_FALSE(ship->getCommands().empty());
    Spaceship* lane = addShip(31, LOCAL, 1, L"", true);
    SpaceUnit* clientShip = addClientUnit(30, LOCAL, L"Tug");

    // The marker is looked up before anything is moved, so an unknown one leaves the location as
    // it was and touches no visual.
    run("SetUnitsPosition(targetMarkerAlias:Nowhere unitAliases:Tug)");
    EXPECT_EQ(1, ship->locationID) << "an unknown marker changes nothing";
    EXPECT_TRUE(host.visuals.empty());

    // Ship 30 is in both copies, 31 only in the server's and 404 in neither. That makes three
    // units to move, and one visual to show, since only 30 has a client unit. unitAlias works like
    // unitAliases.
    run("SetUnitsPosition(targetMarkerAlias:Dock unitAlias:Tug unitIDs:31,404)");
    // The casts give the list a single element type; without them the Spaceship and SpaceUnit
    // pointers would not form one list for the loop.
    for (SpaceUnit* unit : {static_cast<SpaceUnit*>(ship), static_cast<SpaceUnit*>(lane), clientShip}) {
        EXPECT_EQ(Ogre::Vector3(10.0f, 1.0f, -4.0f), unit->position) << unit->id;
        EXPECT_EQ(2, unit->locationID);
        EXPECT_EQ(LOCATION_STARSYSTEM, unit->locationType);
    }
    EXPECT_TRUE(ship->getCommands().empty()) << "the old orders are gone";
    // The server's copy first, its visuals taken away; then the client's, a visual made where the system shows.
    EXPECT_EQ((Lines{"remove 30", "remove 31", "show 30"}), host.visuals);

    logs.clear();
    EXPECT_FALSE(parse("SetUnitsPosition(targetMarkerAlias:Nowhere unitAliases:Nobody unitIDs:404)")
                     .front()
                     ->validate(server.get()));
    EXPECT_EQ((Lines{"ERROR: InstructionSetUnitsPosition uses unknown targetAlias: Nowhere",
                     "ERROR: InstructionSetUnitsPosition uses unknown spaceUnitAlias: Nobody"}),
              logs.lines());
    // The id fails validation without a line of its own, which is also why the label above logs
    // only the marker and the alias. Here the marker is known, so the id alone causes the failure.
    EXPECT_FALSE(parse("SetUnitsPosition(targetMarkerAlias:Dock unitIDs:404)").front()->validate(server.get()));
    EXPECT_TRUE(parse("SetUnitsPosition(targetMarkerAlias:Dock unitAlias:Tug)").front()->validate(server.get()));
}

} // namespace

namespace {

// The spawner's view of the match: the server's copy, nothing else.
class SpawnerServices : public FleetSpawnServices {
public:
    // Keeps a plain pointer to the match and does not own it, so the match must outlive the
    // spawner.
    explicit SpawnerServices(GameData* data) : data(data) {}
    GameData* getServerGameData() override { return data; }
    int32_t getClientOfFaction(int32_t) override { return -1; }
    void addToRunningBattles(SpaceUnit*) override {}
    void moveUnits(const MoveUnitsMessage&, int32_t) override {}

private:
    GameData* data;
};

TEST_F(UnitInstructions, FleetSpawnObjectActivationRegistersRemovesOrSpawnsOnce)
{
    // The star system takes the spawn object over, and the manager's table later points at this
    // same object, not at a copy.
    auto* gate = new FleetSpawnObject(70, 1);
    gate->alias = L"RaiderGate";
    server->getGalaxy()->getStarsystem(2)->addFleetSpawnObject(gate);
    SpawnerServices spawner(server.get());
    FleetSpawnServices::install(&spawner);
    FleetSpawnManager* manager = FleetSpawnManager::getSingleton();
    // The manager is a singleton, so its table is emptied first; the checks below count entries
    // and would be wrong with leftovers.
    manager->clear();

    run("FleetSpawnObjectActivation(alias:RaiderGate activate:false)");
    EXPECT_TRUE(manager->getActiveTable().empty()) << "never registered: nothing changes";
    // With once set, the spawn is attempted right away and the table stays empty. The log line is
    // the only trace of it here, as the spawner's other services do nothing.
    run("FleetSpawnObjectActivation(alias:RaiderGate once:true)");
    EXPECT_TRUE(manager->getActiveTable().empty()) << "a spawn once leaves it unregistered";
    EXPECT_TRUE(logged("try spawnSpaceshipsRaiderGate")) << "the spawn was tried";
    // activate counts as true when left out, so this run registers the object, under its id 70.
    run("FleetSpawnObjectActivation(alias:RaiderGate)");
    ASSERT_EQ(1u, manager->getActiveTable().count(70));
    EXPECT_EQ(gate, manager->getActiveTable().at(70).spawnObject);
    // An unknown alias must not remove another object's entry, so the table keeps its one element
    // until the right alias is switched off.
    run("FleetSpawnObjectActivation(alias:Nowhere activate:false)");
    EXPECT_EQ(1u, manager->getActiveTable().size());
    run("FleetSpawnObjectActivation(alias:RaiderGate activate:false)");
    EXPECT_TRUE(manager->getActiveTable().empty());

    logs.clear();
    // The two failures have different lines: no alias given at all, and an alias that matches no
    // spawn object.
    EXPECT_FALSE(parse("FleetSpawnObjectActivation(activate:true)").front()->validate(server.get()));
    EXPECT_FALSE(parse("FleetSpawnObjectActivation(alias:Nowhere)").front()->validate(server.get()));
    EXPECT_TRUE(parse("FleetSpawnObjectActivation(alias:RaiderGate)").front()->validate(server.get()));
    EXPECT_EQ((Lines{"ERROR: InstructionFleetSpawnObjectActivation missing FleetSpawnObjectAlias",
                     "ERROR: InstructionFleetSpawnObjectActivation has unknown FleetSpawnObjectAlias 'Nowhere'"}),
              logs.lines());
    // The spawner is a local, so its pointer is removed before the test ends. The manager is
    // destroyed as well, so no table with pointers into this match is carried into another test.
    FleetSpawnServices::install(nullptr);
    FleetSpawnManager::destroySingleton();
}

} // namespace
