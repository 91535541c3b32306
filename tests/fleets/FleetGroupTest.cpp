// Fleets and groups: position numbers, the flagship and leader searches, formation geometry, call-sign
// numbering, default names, the id counters, both XML forms with their bad input, and who lets go of ships.
#include "FleetWorld.h"

#include <tinyxml.h>

#include "ships/FormationTemplate.h"

namespace {
// The caller owns the fleet returned. A failed load is reported by the expectation but does not
// end the function, as a fatal assertion cannot be used where a value is returned.
std::unique_ptr<SpaceshipFleet> readFleet(const std::string& path, const SpaceshipGroup::ShipLookup& ships)
{
    TiXmlDocument document(path);
    EXPECT_TRUE(document.LoadFile()) << path;
    return std::unique_ptr<SpaceshipFleet>(SpaceshipFleet::create(document.RootElement(), ships));
}

// Gives -100 for an id that is not in the map, a value no test here uses as a position, so a
// missing member cannot pass for one numbered 0 or -1.
int posOf(const std::map<int, int>& positions, int id)
{
    auto found = positions.find(id);
    return found != positions.end() ? found->second : -100;
}
} // namespace

using FleetGroupTest = FleetWorld;

TEST_F(FleetGroupTest, AddedMembersTakeTheLowestFreeNumberFromOne)
{
    SpaceshipFleet fleet(L"", nullptr);
    SpaceshipGroup* a = fleet.createGroup(L"a", nullptr);
    SpaceshipGroup* b = fleet.createGroup(L"b", nullptr);
    SpaceshipGroup* c = fleet.createGroup(L"c", nullptr);
    EXPECT_EQ(1, posOf(fleet.positions, a->id));
    EXPECT_EQ(2, posOf(fleet.positions, b->id));
    EXPECT_EQ(3, posOf(fleet.positions, c->id));
    // Removing a member leaves a gap instead of moving the others down: c keeps 3, and the next
    // group added fills the free 2.
    fleet.removeGroup(b->id);
    EXPECT_EQ(1, posOf(fleet.positions, a->id));
    EXPECT_EQ(3, posOf(fleet.positions, c->id));
    SpaceshipGroup* d = fleet.createGroup(L"d", nullptr);
    EXPECT_EQ(2, posOf(fleet.positions, d->id));

    SpaceshipGroup group(L"", nullptr);
    // Ships follow the same rule. 10, 11 and 12 take 1, 2 and 3; taking out 11 frees 2, which goes
    // to 13.
    for (int id : {10, 11, 12})
        group.addShip(ship(id));
    group.removeShip(11);
    group.addShip(ship(13));
    EXPECT_EQ((std::map<int, int>{{10, 1}, {12, 3}, {13, 2}}), group.positions);
}

TEST_F(FleetGroupTest, AddGroupRefusesATakenIdOrName)
{
    SpaceshipFleet fleet(L"", nullptr);
    SpaceshipGroup* a = fleet.createGroup(L"a", nullptr);
    // createGroup hands back the new group even when the fleet refuses it, so the return value
    // does not tell whether it was added.
    SpaceshipGroup* twin = fleet.createGroup(L"a", nullptr);
    EXPECT_EQ(&fleet, twin->fleet) << "refused, yet its fleet is set";
    EXPECT_EQ(1u, fleet.groups.size());
    EXPECT_FALSE(fleet.addGroup(a));
    EXPECT_EQ(a, fleet.findGroupByName(L"a"));
    // Names are compared with upper and lower case kept apart.
    EXPECT_EQ(nullptr, fleet.findGroupByName(L"A"));
    // The refused group is not in the fleet's map, so the test has to delete it.
    delete twin;
}

TEST_F(FleetGroupTest, DefaultNamesAndIdsFromTheCounters)
{
    // Fleets and groups count separately: the group made between the two fleets gets 0 from its
    // own counter, and the second fleet still gets 1. A given name uses up an id as well, but
    // replaces the default built from it.
    SpaceshipFleet first(L"", nullptr);
    SpaceshipGroup group(L"", nullptr);
    SpaceshipFleet named(L"Home", nullptr);
    EXPECT_EQ(0, first.id);
    EXPECT_EQ(L"fleet0", first.name);
    EXPECT_EQ(0, group.id);
    EXPECT_EQ(L"group0", group.name);
    EXPECT_EQ(1, named.id);
    EXPECT_EQ(L"Home", named.name);
    ASSERT_TRUE(first.formation);
    EXPECT_EQ(7u, first.formation->positions.size()) << "a copy of the default fleet template";
    EXPECT_NE(1, first.formation->id);
    EXPECT_EQ(6u, group.formation->positions.size());
}

TEST_F(FleetGroupTest, FlagshipSearchRunsToGroupsInFleetIncluded)
{
    // Each case lists the position numbers of the groups, and the one whose leader should be the
    // flagship.
    struct Case { std::vector<int> positions; int expectedPos; };  // -1: no flagship
    // Numbers 0 to 4 are searched from the lowest up. So {2, 3} gives 2 and {4} is just within
    // reach, while {5, 6} finds nothing although both groups have ships.
    const Case cases[] = {{{2, 3}, 2}, {{5, 6}, -1}, {{4}, 4}, {{0, 1}, 0}, {{}, -1}};
    for (const Case& c : cases) {
        SpaceshipFleet fleet(L"", nullptr);
        std::map<int, Spaceship*> leaderAt;
        int shipId = 100;
        for (int pos : c.positions) {
            // One ship for each group makes it the group's leader without doubt.
            SpaceshipGroup* group = fleet.createGroup(L"", nullptr);
            Spaceship* leader = ship(shipId++);
            group->addShip(leader);
            // createGroup has already given the lowest free number; this overwrites it with the
            // one the case asks for.
            fleet.positions[group->id] = pos;
            leaderAt[pos] = leader;
        }
        Spaceship* expected = c.expectedPos < 0 ? nullptr : leaderAt[c.expectedPos];
        EXPECT_EQ(expected, fleet.getFlagship()) << "first position " << (c.positions.empty() ? -1 : c.positions[0]);
    }
}

TEST_F(FleetGroupTest, LeaderIsTheFirstShipAddedAndNoneWhenShipsInGroupIsZero)
{
    SpaceshipGroup group(L"", nullptr);
    // Ship 5 joins first and takes position 1. The lower id 3 comes first in a map ordered by id,
    // so this shows that the position decides and not the id.
    Spaceship* first = ship(5);
    group.addShip(first);
    group.addShip(ship(3));
    EXPECT_EQ(5, group.getLeaderID());
    EXPECT_EQ(first, group.getLeader());

    // With zero ships in a group, the leader search ends at position 0. Ship 5 at position 1 is no
    // longer reached, but a ship set to 0 is.
    setFleetGlobals(4, 0);
    EXPECT_EQ(-1, group.getLeaderID());
    EXPECT_EQ(nullptr, group.getLeader());
    group.positions[3] = 0;  // as a file may give it
    EXPECT_EQ(3, group.getLeaderID());
}

TEST_F(FleetGroupTest, FormationOffsetsAreScaledAndNotTurned)
{
    SpaceshipFleet fleet(L"", nullptr);
    SpaceshipGroup* group = fleet.createGroup(L"", nullptr);
    Spaceship* front = ship(1);
    Spaceship* beyond = ship(2);
    Spaceship* stranger = ship(3);
    // A starting place away from the expected result, so the check on the ship's position proves
    // that the fleet moved it.
    front->setPosition(Ogre::Vector3(9, 9, 9));
    group->addShip(front);
    group->addShip(beyond);
    // Position 7 has no entry among the template's six, so this ship gets no offset and ends up at
    // the group position itself.
    group->positions[beyond->id] = 7;  // six positions in the group template
    fleet.positions[group->id] = 2;

    // Moving the fleet also places its ships, so the position numbers have to be set before this
    // call.
    fleet.setPosition(Ogre::Vector3(1000, 0, 0));
    const Ogre::Vector3 groupPosition(1200, 0, 0);  // fleet offset 2 * 100 along x
    EXPECT_EQ(groupPosition, fleet.getGroupPosition(group->id));
    // The ship stands at position 1, whose offset adds 10 along z to the group's 1200 along x.
    EXPECT_EQ(groupPosition + Ogre::Vector3(0, 0, 10), fleet.getShipFormationPosition(front));
    EXPECT_EQ(groupPosition + Ogre::Vector3(0, 0, 10), front->position);
    EXPECT_EQ(groupPosition, fleet.getShipFormationPosition(beyond));
    EXPECT_EQ(groupPosition, beyond->position);
    // A ship in none of the fleet's groups gets the zero vector and not the fleet's position, so
    // the result alone does not tell a stranger from a real place.
    EXPECT_EQ(Ogre::Vector3::ZERO, fleet.getShipFormationPosition(stranger));

    fleet.positions[group->id] = 9;  // beyond the fleet template: at the fleet position
    EXPECT_EQ(Ogre::Vector3(1000, 0, 0), fleet.getGroupPosition(group->id));
}

TEST_F(FleetGroupTest, AddingRenumbersRemovingLeavesTheOthersCallSignsAlone)
{
    SpaceshipFleet fleet(L"", nullptr);
    SpaceshipGroup* first = fleet.createGroup(L"first", nullptr);
    SpaceshipGroup* second = fleet.createGroup(L"second", nullptr);
    EXPECT_EQ("g:group numbers:1", first->communicationID);
    EXPECT_EQ("g:group numbers:2", second->communicationID);

    Spaceship* a = ship(1);
    Spaceship* b = ship(2);
    Spaceship* c = ship(3);
    for (Spaceship* s : {a, b, c})
        first->addShip(s);
    EXPECT_EQ("u:unit numbers:1", a->communicationID);
    EXPECT_EQ("u:unit numbers:3", c->communicationID);

    // addShip takes the ship out of the group it was in and returns that group.
    EXPECT_EQ(first, second->addShip(b));
    EXPECT_EQ(second, b->group);
    EXPECT_EQ(0u, first->ships.count(2));
    // The old group is left with call signs 1 and 3 and the matching position numbers; the gap at
    // 2 is not closed.
    EXPECT_EQ("u:unit numbers:1", a->communicationID);
    EXPECT_EQ("u:unit numbers:3", c->communicationID);
    EXPECT_EQ(3, posOf(first->positions, 3));
    EXPECT_EQ("u:unit numbers:1", b->communicationID) << "numbered in its new group";
}

TEST_F(FleetGroupTest, SingleShipCallSignsFollowGroupMembership)
{
    SpaceshipGroup group(L"", nullptr);
    Spaceship* shown = ship(1, OWN, true);
    Spaceship* second = ship(2, OWN, true);
    UnitAliasAssigner* assigner = UnitAliasAssigner::getSingleton();
    // These two calls use up the own numbers 1 and 2, which is why the ship gets 3 when it leaves
    // the group further down.
    assigner->assignAlias(shown->getVisual());
    assigner->assignAlias(second->getVisual());
    ASSERT_EQ(2u, assigner->getOwnShips().size());

    group.addShip(shown);
    EXPECT_EQ(1u, assigner->getOwnShips().size()) << "released on joining";
    // Leaving a group makes it a single ship again, so it is assigned anew and goes back into the
    // assigner's list.
    group.removeShip(shown->id);
    EXPECT_EQ(nullptr, shown->group);
    EXPECT_EQ("own:ship numbers:3", shown->communicationID) << "a new, higher number";

    group.addShip(shown);
    group.addShip(second);
    {
        SpaceshipFleet fleet(L"", nullptr);
        fleet.addGroup(new SpaceshipGroup(L"", nullptr));
    }
    // Set before the group is deleted, because the deletion gives single-ship call signs back to
    // those members that are still alive.
    shown->destroyed = true;
    // On the heap, so that the test decides when it goes. Adding the ships moves them over from
    // the first group, which is empty afterwards.
    SpaceshipGroup* gone = new SpaceshipGroup(L"", nullptr);
    gone->addShip(shown);
    gone->addShip(second);
    delete gone;
    EXPECT_EQ(nullptr, shown->group);
    EXPECT_EQ(nullptr, second->group);
    const auto& own = assigner->getOwnShips();
    // The ship has joined two groups and been let go by one; it must be listed exactly once,
    // without a leftover entry from the start.
    EXPECT_EQ(1, std::count(own.begin(), own.end(), second->getVisual()));
    EXPECT_EQ(0, std::count(own.begin(), own.end(), shown->getVisual())) << "a destroyed ship gets none";
    EXPECT_TRUE(group.ships.empty()) << "the moves took them out";
}

TEST_F(FleetGroupTest, FindSpeakerIsTheLowestOtherMemberAliveAndShown)
{
    SpaceshipGroup group(L"", nullptr);
    Spaceship* hidden = ship(1);
    Spaceship* dead = ship(2, OWN, true);
    Spaceship* hit = ship(3, OWN, true);
    Spaceship* speaker = ship(4, OWN, true);
    Spaceship* later = ship(5, OWN, true);
    // Added in this order they take positions 1 to 5. The hidden and the destroyed ship hold low
    // numbers on purpose, so that the search has to pass over them.
    for (Spaceship* s : {hidden, dead, hit, speaker, later})
        group.addShip(s);
    dead->destroyed = true;
    // After these changes the order is hit at 0, speaker at 4 and later at 9. Asked for hit, the
    // search leaves out 0 and takes 4; asked for speaker, it takes 0.
    group.positions[later->id] = 9;
    group.positions[hit->id] = 0;
    EXPECT_EQ(speaker, group.findSpeaker(hit->id));
    EXPECT_EQ(hit, group.findSpeaker(speaker->id));
    group.removeShip(speaker->id);
    group.removeShip(later->id);
    // Only the hidden and the destroyed ship are left besides the one asking.
    EXPECT_EQ(nullptr, group.findSpeaker(hit->id));
}

TEST_F(FleetGroupTest, ReadsBothFormsAndReportsEachMissingShipOnce)
{
    // The ships have to exist before the file is read, since members are found through the lookup.
    // 98 and 99 are not made, which gives the two log lines checked below.
    for (int id : {1, 2, 3, 4})
        ship(id);
    std::unique_ptr<SpaceshipFleet> fleet = readFleet(fixture("fleet-both-forms.xml"), lookup());
    EXPECT_EQ(41, fleet->id);
    EXPECT_EQ(L"Home Guard", fleet->name);
    EXPECT_EQ(7, fleet->locationID);
    EXPECT_EQ(Ogre::Vector3(100, 0, -50), fleet->position);
    EXPECT_EQ("f:fleet", fleet->communicationID);
    EXPECT_EQ(7u, fleet->formation->positions.size()) << "no formation: the default fleet template";
    ASSERT_EQ(2u, fleet->groups.size());

    SpaceshipGroup* alpha = fleet->groups.at(12);
    EXPECT_EQ(0, posOf(fleet->positions, 12)) << "a read posID 0 stays";
    EXPECT_EQ(fleet.get(), alpha->fleet);
    EXPECT_EQ("g:group numbers:1", alpha->communicationID);
    EXPECT_EQ(6u, alpha->formation->positions.size()) << "an empty formation: the default group template";
    EXPECT_EQ((std::map<int, int>{{1, 0}, {2, 3}}), alpha->positions);

    SpaceshipGroup* beta = fleet->groups.at(13);
    // Position 0 is held by the other group, but the search for a free number begins at one.
    EXPECT_EQ(1, posOf(fleet->positions, 13)) << "the older form takes the lowest free";
    EXPECT_EQ(L"Beta", beta->name);
    EXPECT_EQ((std::map<int, int>{{3, 1}, {4, 2}}), beta->positions);
    EXPECT_EQ(beta, ships[3]->group);

    EXPECT_EQ(1, countLog("could not find spaceship '98' in SpaceshipGroup::exchange while reading"));
    EXPECT_EQ(1, countLog("could not find spaceship '99' in SpaceshipGroup::exchange while reading"));

    // Reading id 41 raises the counter, so the next new fleet gets 42. The groups' counter follows
    // their highest id read, 13, in the same way.
    EXPECT_EQ(42, SpaceshipFleet(L"", nullptr).id);
    EXPECT_EQ(14, SpaceshipGroup(L"", nullptr).id);
    // The counter holds the last id used. The fleet being read is first made with 51 and then
    // takes 41 from the file, so the next new one gets 52.
    SpaceshipFleet::setIdCounter(50);
    std::unique_ptr<SpaceshipFleet> again = readFleet(fixture("fleet-both-forms.xml"), lookup());
    EXPECT_EQ(41, again->id);
    EXPECT_EQ(52, SpaceshipFleet(L"", nullptr).id) << "a lower id read leaves the counter";
}

TEST_F(FleetGroupTest, WriteAndReadBackAreEqual)
{
    SpaceshipFleet fleet(L"Far Wing", nullptr);
    // The three coordinates differ, so a swapped axis would show. The fractions used here are
    // exact in binary, which lets the values read back be compared for equality.
    fleet.formation->positions = {{0, 0, 0}, {1.5f, 2, -3}, {4, 5, 6}};
    fleet.unitLocation = 0;
    fleet.locationID = 12;
    fleet.position = Ogre::Vector3(-7.25f, 3, 8);
    fleet.communicationID = "f:one";
    // A letter outside ASCII checks that the name survives the conversion to the file's encoding
    // and back.
    SpaceshipGroup* a = fleet.createGroup(L"Ärger", nullptr);
    SpaceshipGroup* b = fleet.createGroup(L"b", nullptr);
    for (int id : {1, 2, 3})
        a->addShip(ship(id));
    b->addShip(ship(4));
    // Automatic numbering never gives 0, so this value, and the one set for the group below, can
    // only come back if the numbers are really written and read.
    a->positions[2] = 0;
    fleet.positions[b->id] = 0;

    TiXmlElement element("fleet");
    // The flag true selects writing. The lookup is left empty here because ships are looked up
    // only when reading.
    fleet.exchange(&element, true, {});
    // A snapshot of the groups, taken before reading back: that moves the ships out of the
    // original groups and so empties the position maps the copy is to be compared with.
    struct Written { std::wstring name; std::string communicationID; std::map<int, int> positions;
                     std::vector<Ogre::Vector3> formation; };
    std::map<int, Written> written;
    for (const auto& entry : fleet.groups)
        written[entry.first] = {entry.second->name, entry.second->communicationID, entry.second->positions,
                                entry.second->formation->positions};
    // The members move over to the groups read: a ship is in one group at most.
    std::unique_ptr<SpaceshipFleet> copy(SpaceshipFleet::create(&element, lookup()));
    EXPECT_TRUE(a->ships.empty());

    EXPECT_EQ(fleet.id, copy->id);
    EXPECT_EQ(fleet.name, copy->name);
    EXPECT_EQ(fleet.formation->name, copy->formation->name);
    EXPECT_EQ(fleet.formation->positions, copy->formation->positions);
    EXPECT_EQ(fleet.locationID, copy->locationID);
    EXPECT_EQ(fleet.position, copy->position);
    EXPECT_EQ(fleet.communicationID, copy->communicationID);
    // The fleet's own map can be compared directly, as it numbers groups, and these stay where
    // they are when their ships move.
    EXPECT_EQ(fleet.positions, copy->positions);
    ASSERT_EQ(written.size(), copy->groups.size());
    for (const auto& entry : written) {
        SpaceshipGroup* read = copy->groups.at(entry.first);
        EXPECT_EQ(entry.second.name, read->name);
        EXPECT_EQ(entry.second.communicationID, read->communicationID);
        EXPECT_EQ(entry.second.positions, read->positions);
        EXPECT_EQ(entry.second.formation, read->formation->positions);
        // The group's map and the ship's pointer back to it have to agree after the move.
        for (const auto& member : read->ships)
            EXPECT_EQ(read, member.second->group);
    }
    // The ships' layouts may log their own board settings; the fleet's reading logs nothing.
    for (const std::string& line : TempProfile::logLines("log.txt"))
        for (const char* word : {"SpaceshipFleet", "SpaceshipGroup", "formation", "posID"})
            EXPECT_EQ(line.find(word), std::string::npos) << line;
}

TEST_F(FleetGroupTest, OutOfRangeIdsAndBadPositionsAreReplacedWithLogLines)
{
    for (int id : {1, 2, 3})
        ship(id);
    std::unique_ptr<SpaceshipFleet> fleet = readFleet(fixture("fleet-bad-numbers.xml"), lookup());
    EXPECT_EQ(0, fleet->id) << "the fresh id it was made with";
    EXPECT_EQ(1, countLog("SpaceshipFleet: id 2000000000 is out of range, using 0"));
    EXPECT_EQ(1, countLog("SpaceshipGroup: id -4 is out of range"));
    // The refused id must not raise the counter, or each fleet made later would start from the
    // huge number.
    EXPECT_EQ(0, SpaceshipFleet::getIdCounter());
    ASSERT_EQ(3u, fleet->groups.size());

    // The group whose id was refused got a new one from the counter, so it is found as the entry
    // that is neither 8 nor 9.
    SpaceshipGroup* fresh = nullptr;
    for (const auto& entry : fleet->groups)
        if (entry.first != 8 && entry.first != 9)
            fresh = entry.second;
    ASSERT_NE(nullptr, fresh);
    EXPECT_EQ(1, posOf(fleet->positions, fresh->id)) << "a negative posID takes the lowest free";
    EXPECT_EQ(5, posOf(fleet->positions, 8));
    // Positions 1 and 5 are taken by the other two groups, which leaves 2 as the lowest free.
    EXPECT_EQ(2, posOf(fleet->positions, 9)) << "a held posID takes the lowest free";
    EXPECT_EQ((std::map<int, int>{{1, 1}, {2, 2}, {3, 3}}), fresh->positions);
    // Two of these lines come from the groups' position numbers checked above, the others from the
    // ships' numbers.
    EXPECT_EQ(4, countLog("is negative or already held"));
}

TEST_F(FleetGroupTest, AGroupReadTwiceLeavesTheLaterGroupsShipsAlone)
{
    for (int id : {1, 2, 3})
        ship(id);
    std::unique_ptr<SpaceshipFleet> fleet = readFleet(fixture("fleet-group-twice.xml"), lookup());
    ASSERT_EQ(1u, fleet->groups.size());
    // The second entry with id 3 replaces the first, and the group read earlier is deleted.
    SpaceshipGroup* later = fleet->groups.at(3);
    EXPECT_EQ(L"later", later->name);
    EXPECT_EQ(nullptr, ships[0]->group) << "only in the deleted group";
    // Deleting the earlier group must clear the pointer only of ships still in it. Those that have
    // moved to the later group keep theirs.
    EXPECT_EQ(later, ships[1]->group);
    EXPECT_EQ(later, ships[2]->group);
    EXPECT_EQ((std::map<int, int>{{2, 1}, {3, 2}}), later->positions);
    EXPECT_EQ(1, posOf(fleet->positions, 3));
    EXPECT_EQ(1, countLog("group 3 is listed twice"));
}

TEST_F(FleetGroupTest, ADeletedShipLeavesItsGroupWithoutACallSign)
{
    SpaceshipGroup group(L"", nullptr);
    Spaceship* going = ship(1, OWN, true);
    Spaceship* staying = ship(2, OWN, true);
    group.addShip(going);
    group.addShip(staying);
    {
        // The copy carries the same id and group pointer as the member. Its destructor must tell
        // the two apart, or the real ship would be taken out of the group.
        Spaceship copy(*going);
        EXPECT_EQ(&group, copy.group);
    }
    EXPECT_EQ(1u, group.ships.count(1)) << "a copy going leaves the member alone";
    // The fixture owns the ships, so erasing the first entry destroys ship 1, and its pointer must
    // not be used from here on.
    ships.erase(ships.begin());
    // The destructor has taken the ship out of the group, and the one that stays keeps position 2.
    EXPECT_EQ((std::map<int, int>{{2, 2}}), group.positions);
    // Unlike a ship removed from its group, one being destroyed is not assigned again; an entry
    // here would point to a visual whose ship is gone.
    EXPECT_TRUE(UnitAliasAssigner::getSingleton()->getOwnShips().empty());
    std::vector<Spaceship*> members;
    group.collectShips(members);
    EXPECT_EQ(std::vector<Spaceship*>{staying}, members);
}

TEST_F(FleetGroupTest, FleetSettersReachEveryShip)
{
    SpaceshipFleet fleet(L"", nullptr);
    // A value other than 0, so that the change made by setLocationTypeStarsystem can be seen.
    fleet.unitLocation = 3;
    SpaceshipGroup* a = fleet.createGroup(L"", nullptr);
    SpaceshipGroup* b = fleet.createGroup(L"", nullptr);
    a->addShip(ship(1));
    b->addShip(ship(2));
    fleet.setLocationID(44);
    fleet.setLocationTypeStarsystem();
    fleet.setFaction(ENEMY);
    EXPECT_EQ(0, fleet.unitLocation);
    EXPECT_EQ(44, fleet.locationID);
    // The fixture holds just the two ships added above, one in each group, so this loop checks
    // that the setters go through all groups and not only the first.
    for (const auto& owned : ships) {
        EXPECT_EQ(44, owned->locationID);
        EXPECT_EQ(0, owned->locationType);
        EXPECT_EQ(ENEMY, owned->factionID);
    }
    std::vector<Spaceship*> all;
    fleet.collectShips(all);
    EXPECT_EQ(2u, all.size());
    std::map<std::wstring, SpaceshipGroup*> byName;
    // The map is keyed by name. Both groups were made without one, so their default names, built
    // from different ids, keep them apart.
    fleet.getGroups(byName);
    EXPECT_EQ(a, byName.at(a->name));
}
