// The fleet manager: grouping selected ships, picking layouts for a strength, the spawn plan, spawned ships
// and reading fleets whose ids repeat.
#include <tinyxml.h>

#include "fleetspawning/SpawnWorld.h"

#include "gamedata/SpaceUnitFactory.h"
#include "ships/FormationTemplate.h"

namespace {

using Strengths = std::vector<float>;

// Sorted in ascending order, so a comparison ignores the order of picking; expected lists must be
// ascending too.
Strengths strengthsOf(const std::vector<SpaceshipLayout*>& layouts)
{
    Strengths out;
    for (const SpaceshipLayout* layout : layouts)
        out.push_back(layout->getBattleStrength());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

class FleetmanagerTest : public SpawnWorld {
protected:
    // Add a layout to the category first: the result of the search is dereferenced as it is.
    const ShipLayoutCategory& category(const std::string& name = "spawner_test")
    {
        return *match->getFaction(COMPUTER_FACTION)->layoutCategories.findCategory(name);
    }
};

// Seven ships with three to a group give groups of 3, 3 and 1 at the fleet positions 1, 2 and 3.
TEST_F(FleetmanagerTest, SelectedShipsFillGroupsOfShipsInGroupInFleetPositionOrder)
{
    setFleetGlobals(4, 3);
    const SpaceshipLayout* layout = addLayout(HUMAN_FACTION, "spawner_test", 10.0f);
    std::vector<Spaceship*> ships;
    for (int k = 0; k < 7; ++k)
        ships.push_back(addShip(HUMAN_FACTION, 1, *layout));
    Fleetmanager manager(match->getFaction(HUMAN_FACTION));
    SpaceshipFleet* fleet = manager.assignShipsToGroups(ships);
    ASSERT_NE(nullptr, fleet);
    EXPECT_EQ(fleet, match->getFaction(HUMAN_FACTION)->fleets.at(fleet->id));
    // Keyed by fleet position, because the ids of the new groups are not known here.
    std::map<int, size_t> sizeByPosition;
    for (const auto& entry : fleet->groups) {
        sizeByPosition[fleet->positions.at(entry.first)] = entry.second->ships.size();
        std::set<int> shipPositions;
        for (const auto& member : entry.second->positions)
            shipPositions.insert(member.second);
        std::set<int> expected;
        // Positions in a group start at 1 and have no gaps. Two ships on the same position would
        // collapse in the set and make it smaller than expected.
        for (int p = 1; p <= static_cast<int>(entry.second->ships.size()); ++p)
            expected.insert(p);
        EXPECT_EQ(expected, shipPositions);
    }
    EXPECT_EQ((std::map<int, size_t>{{1, 3}, {2, 3}, {3, 1}}), sizeByPosition);
    // The ships are taken in the order of the selection: 0 to 2 fill the first group and 3 opens
    // the next.
    EXPECT_EQ(ships[0]->group, ships[2]->group);
    EXPECT_NE(ships[2]->group, ships[3]->group);
}

// A group size of 0 can't hold any ship, so it is raised to 1 and two ships end up in two groups.
// The warning appears once for the call, not once per ship.
TEST_F(FleetmanagerTest, ShipsInGroupBelowOneCountsAsOne)
{
    setFleetGlobals(4, 0);
    const SpaceshipLayout* layout = addLayout(HUMAN_FACTION, "spawner_test", 10.0f);
    std::vector<Spaceship*> ships{addShip(HUMAN_FACTION, 1, *layout), addShip(HUMAN_FACTION, 1, *layout)};
    SpaceshipFleet* fleet = Fleetmanager(match->getFaction(HUMAN_FACTION)).assignShipsToGroups(ships);
    ASSERT_NE(nullptr, fleet);
    EXPECT_EQ(2u, fleet->groups.size());
    EXPECT_EQ(1, countLines("log.txt", "Fleetmanager: shipsInGroup 0 is below 1, using 1"));
}

// The layouts are given by their strengths alone. The picked list is compared with sorted
// strengths and so has to be ascending.
struct PickCase {
    const char* name;
    Strengths layouts;
    float maxPerShip;
    float strength;
    Strengths picked;
};

class LayoutPicking : public FleetmanagerTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(LayoutPicking, PicksLayoutsBelowTheShipMaximumUntilTheStrengthIsUsed)
{
    const PickCase& c = GetParam();
    for (float strength : c.layouts)
        addLayout(COMPUTER_FACTION, "spawner_test", strength);
    std::vector<SpaceshipLayout*> picked;
    Fleetmanager(match->getFaction(COMPUTER_FACTION)).pickLayouts(picked, category(), c.strength, c.maxPerShip);
    EXPECT_EQ(c.picked, strengthsOf(picked));
}

// Case 1: only 60 lies between 50 and 100; three make 180, still below 200, so a fourth is taken.
// Case 2: nothing lies in that range, so 40 is used until 120 covers 100. A layout of strength 0
// would never use up the strength and therefore ends the picking. In the last case 24 ships, four
// groups of six, are the limit long before 10000 is reached. Strengths(24, 15) needs its
// parentheses: it is 24 values of 15, while braces would make a list of 24 and 15.
const PickCase PICK_CASES[] = {
    {"OnlyTheCandidateBetweenHalfAndMaximum", {40, 60, 120}, 100, 200, {60, 60, 60, 60}},
    {"TheWeakerFallbackWithoutACandidate", {40, 120}, 100, 100, {40, 40, 40}},
    {"NothingForNoStrength", {40, 60}, 100, 0, {}},
    {"NothingWhenOnlyTooStrongLayoutsExist", {120}, 100, 100, {}},
    {"AStrengthlessLayoutEndsThePicking", {0}, 100, 100, {}},
    {"AtMostGroupsTimesShips", {15}, 20, 10000, Strengths(24, 15)},
};

INSTANTIATE_TEST_SUITE_P(Picks, LayoutPicking, ::testing::ValuesIn(PICK_CASES),
                         [](const ::testing::TestParamInfo<PickCase>& info) { return info.param.name; });

// The group sizes are compared in the order of the plan, without sorting.
struct PlanCase {
    const char* name;
    float groupsInFleet;
    float shipsInGroup;
    std::vector<size_t> groupSizes;
};

class FleetPlans : public FleetmanagerTest, public ::testing::WithParamInterface<PlanCase> {};

// A strength of 10000 would take 1000 layouts of 10, so the strength never runs out and the
// globals alone decide the sizes.
TEST_P(FleetPlans, GroupPlansFollowTheFleetGlobals)
{
    const PlanCase& c = GetParam();
    setFleetGlobals(c.groupsInFleet, c.shipsInGroup);
    addLayout(COMPUTER_FACTION, "spawner_test", 10.0f);
    const auto plan = Fleetmanager(match->getFaction(COMPUTER_FACTION)).buildFleetPlan(category(), 10000.0f, 20.0f);
    ASSERT_NE(nullptr, plan);
    std::vector<size_t> sizes;
    for (const auto& group : *plan)
        sizes.push_back(group.size());
    EXPECT_EQ(c.groupSizes, sizes);
}

// The second case shows a limit of its own: a group takes at most eight ships, even when the
// globals ask for ten.
const PlanCase PLAN_CASES[] = {
    {"TwoGroupsOfThree", 2, 3, {3, 3}},
    {"AGroupKeepsEightOfTen", 1, 10, {8}},
    {"FourGroupsOfSix", 4, 6, {6, 6, 6, 6}},
};

INSTANTIATE_TEST_SUITE_P(Plans, FleetPlans, ::testing::ValuesIn(PLAN_CASES),
                         [](const ::testing::TestParamInfo<PlanCase>& info) { return info.param.name; });

// Strength 120 with layouts of 60 gives two ships.
TEST_F(FleetmanagerTest, SpawnedShipsOwnTheirLayoutAndEnterTheMatch)
{
    SpaceshipLayout* layout = addLayout(COMPUTER_FACTION, "spawner_test", 60.0f);
    Fleetmanager manager(match->getFaction(COMPUTER_FACTION));
    SpaceshipFleet* fleet = manager.spawnFleet("spawner_test", 2, Ogre::Vector3(50, 0, 0), 120.0f, 100.0f);
    ASSERT_NE(nullptr, fleet);
    const std::vector<Spaceship*> ships = shipsOf(*fleet);
    ASSERT_EQ(2u, ships.size());
    for (const Spaceship* ship : ships) {
        EXPECT_EQ(ship, match->getSpaceUnit(ship->id));
        EXPECT_EQ(COMPUTER_FACTION, ship->factionID);
        EXPECT_EQ(2, ship->locationID);
        // Compares pointers: a ship must have a layout object of its own instead of sharing the
        // one in the category, which stays in use for later spawns.
        EXPECT_NE(layout, ship->getLayout());
        // Ships are placed on their formation positions from the start, so they don't have to fly
        // there first.
        EXPECT_EQ(fleet->getShipFormationPosition(ship), ship->position);
    }
    EXPECT_NE(ships[0]->position, ships[1]->position);
    // The category keeps its own layout.
    EXPECT_EQ(layout, category().layouts.begin()->second);
}

// Callers get a fleet and not null even when there is nothing to spawn, so a non-null result
// doesn't mean that ships exist. The unit count shows that the match is unchanged.
TEST_F(FleetmanagerTest, NoStrengthSpawnsAFleetWithoutShips)
{
    addLayout(COMPUTER_FACTION, "spawner_test", 60.0f);
    const size_t units = match->getSpaceUnits().size();
    SpaceshipFleet* fleet =
        Fleetmanager(match->getFaction(COMPUTER_FACTION)).spawnFleet("spawner_test", 2, Ogre::Vector3::ZERO, 0, 100);
    ASSERT_NE(nullptr, fleet);
    EXPECT_TRUE(shipsOf(*fleet).empty());
    EXPECT_EQ(units, match->getSpaceUnits().size());
}

// Two fleets in the file share the id 5. The later one replaces the earlier, and the ships must
// end up in its group.
TEST_F(FleetmanagerTest, AFleetReadTwiceKeepsTheLaterWithItsShips)
{
    const SpaceshipLayout* layout = addLayout(HUMAN_FACTION, "spawner_test", 10.0f);
    Spaceship* first = addShip(HUMAN_FACTION, 1, *layout, 500);
    Spaceship* second = addShip(HUMAN_FACTION, 1, *layout, 501);
    Fleetmanager::GroupTable groups;
    Fleetmanager::FleetTable fleets;
    Fleetmanager::UnitTable units{{first->id, first}, {second->id, second}};
    // Built on local tables instead of a faction, so reading changes these tables and not the
    // fleets of the match.
    Fleetmanager manager(groups, fleets, units);
    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile(std::string(VR_FIXTURES_DIR) + "/fleets/manager-fleets-twice.xml"));
    manager.exchange(document.FirstChildElement("fleets"), false);
    EXPECT_EQ(1, countLines("log.txt", "Fleetmanager::exchange: fleet with id '5' already exists while reading"));
    ASSERT_EQ(1u, fleets.size());
    SpaceshipFleet* kept = fleets.at(5);
    EXPECT_EQ(L"later", kept->name);
    ASSERT_NE(nullptr, first->group);
    // The ships were assigned to the first fleet of that id before it was replaced, so this checks
    // that they point to the kept one.
    EXPECT_EQ(kept, first->group->fleet);
    EXPECT_EQ(first->group, second->group);
    EXPECT_EQ(2u, first->group->ships.size());
    // No faction holds these fleets, so the test has to delete them. The ships were added through
    // the fixture and are left alone.
    for (auto& entry : fleets)
        delete entry.second;
}

// Writes two ships and a fleet into one file and reads it into loose tables. The match serves the
// reading but must not receive the units.
TEST_F(FleetmanagerTest, ASpaceshipsFileFillsTheLooseTablesOnly)
{
    const SpaceshipLayout* layout = addLayout(HUMAN_FACTION, "spawner_test", 10.0f);
    std::map<int32_t, SpaceUnit*> written;
    // Neither ship is entered in the match, so the later search for 600 there can only find
    // something if reading had added it.
    auto first = std::make_unique<Spaceship>(600, SPACEUNIT_SPACESHIP, COMPUTER_FACTION, 2, Ogre::Vector3::ZERO, layout);
    auto second = std::make_unique<Spaceship>(601, SPACEUNIT_SPACESHIP, COMPUTER_FACTION, 2, Ogre::Vector3::ZERO, layout);
    written[600] = first.get();
    written[601] = second.get();
    TiXmlDocument document;
    // InsertEndChild stores a copy and returns a pointer to it, so further children must be added
    // through that pointer.
    TiXmlElement* list = document.InsertEndChild(TiXmlElement("spaceships"))->ToElement();
    // An element of another name in front: the reader has to go on to the first spaceUnit.
    list->InsertEndChild(TiXmlElement("comment"));
    exchangeSpaceUnitElement(match, list, written, true);
    // A sibling after the first unit counts whatever its name.
    list->FirstChildElement("spaceUnit")->NextSiblingElement("spaceUnit")->SetValue("anotherUnit");
    // Fleet 3 has one group, 4, with the ships 600 and 601 at positions 1 and 2. It is parsed
    // separately and then copied behind the list as a second top-level element, which TinyXML
    // accepts.
    TiXmlDocument fleetsPart;
    fleetsPart.Parse("<fleets><fleet><id>3</id><name>pirates</name><groups><group><groupData><id>4</id><spaceships>"
                     "<ship><ID>600</ID><posID>1</posID></ship><ship><ID>601</ID><posID>2</posID></ship>"
                     "</spaceships></groupData><posID>1</posID></group></groups></fleet></fleets>");
    document.InsertEndChild(*fleetsPart.RootElement());
    const std::string path = profile.path() + "/manager-spaceships.xml";
    ASSERT_TRUE(document.SaveFile(path));

    Fleetmanager::GroupTable groups;
    Fleetmanager::FleetTable fleets;
    Fleetmanager::UnitTable units;
    Fleetmanager manager(groups, fleets, units);
    // Tried first, while the tables are empty, to show that a missing file returns false and
    // leaves no units behind.
    EXPECT_FALSE(manager.readSpaceshipsFile(profile.path() + "/missing.xml", match));
    EXPECT_TRUE(units.empty());
    ASSERT_TRUE(manager.readSpaceshipsFile(path, match));
    ASSERT_EQ(2u, units.size());
    // 601 is the second unit, whose element was renamed above, so it was read in spite of its
    // name.
    EXPECT_EQ(COMPUTER_FACTION, units.at(601)->factionID);
    EXPECT_EQ(nullptr, match->getSpaceUnit(600));
    ASSERT_EQ(1u, fleets.size());
    const std::vector<Spaceship*> members = shipsOf(*fleets.at(3));
    EXPECT_EQ(2u, members.size());
    // The units read are new objects, separate from the two ships held by unique_ptr, so fleets
    // and units are both deleted here. The fleets go first, so that none outlives its members.
    for (auto& entry : fleets)
        delete entry.second;
    for (auto& entry : units)
        delete entry.second;
}

// Uses the shipped globals instead of the fixture's, to check that the default formations have
// room for full fleets and groups.
TEST_F(FleetmanagerTest, TheShippedFormationsGiveEveryMemberItsOwnPlace)
{
    Globals::destroySingleton();
    ASSERT_TRUE(Globals::getSingleton()->load(std::string(VR_CONTENT_DIR) + "/data/VardaneGlobals.xml"));
    EXPECT_EQ(4, Fleetmanager::groupsInFleet());
    EXPECT_EQ(6, Fleetmanager::shipsInGroup());
    // Ties each kind to its expected formation id and to the number of members that have to fit in
    // it. The kind also builds the name of the global, such as "fleetDefaultFormationID".
    const struct {
        const char* kind;
        int id;
        int members;
    } kinds[] = {{"fleet", 1, Fleetmanager::groupsInFleet()}, {"group", 2, Fleetmanager::shipsInGroup()}};
    for (const auto& kind : kinds) {
        EXPECT_EQ(kind.id, static_cast<int>(Globals::getSingleton()->getNumberOrZero(
                               "basic", "fleetmanagement", std::string(kind.kind) + "DefaultFormationID")))
            << kind.kind;
        const FormationTemplate* formation = ResourceMananger::getSingleton()->getResource<FormationTemplate>(
            FormationTemplates::CATEGORY, std::to_string(kind.id));
        ASSERT_NE(nullptr, formation) << kind.kind;
        // Members count from position 1, so index 0 is needed in addition: at least 5 positions
        // for a fleet of four groups and 7 for a group of six ships.
        ASSERT_GE(formation->positions.size(), static_cast<size_t>(1 + kind.members)) << kind.kind;
        // Visits each pair once, index 0 included. A distance below 1 would put two members almost
        // on the same spot.
        for (size_t a = 0; a < formation->positions.size(); ++a)
            for (size_t b = a + 1; b < formation->positions.size(); ++b)
                EXPECT_GE(formation->positions[a].distance(formation->positions[b]), 1.0f) << kind.kind << a << b;
    }
}
