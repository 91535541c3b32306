// Single-ship call signs: the list and counter by relation to the local faction, ships only, factions that
// must exist in the client's match, release, and the other living own ship.
#include "FleetWorld.h"

#include "gamedata/SpaceUnit.h"

using AliasAssignerTest = FleetWorld;

TEST_F(AliasAssignerTest, CountersRunPerRelationFromZero)
{
    // Numbers are given in the order of these calls, and the own and enemy counters run apart, so
    // the enemy ship between the two own ones does not use up a number.
    UnitAliasAssigner* assigner = UnitAliasAssigner::getSingleton();
    Spaceship* own0 = ship(1, OWN, true);
    Spaceship* enemy0 = ship(2, ENEMY, true);
    Spaceship* own1 = ship(3, OWN, true);
    Spaceship* nobody = ship(4, 5, true);  // no faction 5 in the match
    for (Spaceship* s : {own0, enemy0, own1, nobody})
        assigner->assignAlias(s->getVisual());
    EXPECT_EQ("own:ship numbers:1", own0->communicationID);
    EXPECT_EQ("enemy:ship numbers:1", enemy0->communicationID);
    EXPECT_EQ("own:ship numbers:2", own1->communicationID);
    EXPECT_EQ("", nobody->communicationID);
    // Just own0 and own1 are listed here; the enemy ship is numbered but kept out of this list.
    EXPECT_EQ(2u, assigner->getOwnShips().size());

    // The reset puts the numbering back only. The next own ship gets 1 again, the same call sign
    // own0 still holds, while the list grows from two to three.
    assigner->resetCounters();
    Spaceship* afterReset = ship(5, OWN, true);
    assigner->assignAlias(afterReset->getVisual());
    EXPECT_EQ("own:ship numbers:1", afterReset->communicationID);
    EXPECT_EQ(3u, assigner->getOwnShips().size()) << "a reset keeps the lists";
}

TEST_F(AliasAssignerTest, OnlyShipsOfExistingFactionsInAMatchGetOne)
{
    UnitAliasAssigner* assigner = UnitAliasAssigner::getSingleton();
    // The faction is the local one, so the unit type is the sole reason for the refusal.
    SpaceUnit station(9, SPACEUNIT_SPACESHIP + 1, OWN, 7, 0, Ogre::Vector3::ZERO);
    ShownShip stationVisual(&station);
    assigner->assignAlias(&stationVisual);
    EXPECT_EQ("", station.communicationID);
    // A null visual has to be accepted without effect.
    assigner->assignAlias(nullptr);

    Spaceship* mine = ship(1, OWN, true);
    LocalFaction::setSource([] { return 7; });  // the local faction is missing
    assigner->assignAlias(mine->getVisual());
    EXPECT_EQ("", mine->communicationID);
    // The local faction is put back first, so that the second refusal can only come from the
    // missing game data.
    LocalFaction::setSource([] { return OWN; });
    assigner->setGameData(nullptr);
    assigner->assignAlias(mine->getVisual());
    EXPECT_EQ("", mine->communicationID);
    EXPECT_TRUE(assigner->getOwnShips().empty());
}

TEST_F(AliasAssignerTest, ReleaseAndTheOtherLivingShip)
{
    UnitAliasAssigner* assigner = UnitAliasAssigner::getSingleton();
    Spaceship* asking = ship(1, OWN, true);
    Spaceship* dead = ship(2, OWN, true);
    Spaceship* alive = ship(3, OWN, true);
    Spaceship* enemy = ship(4, ENEMY, true);
    // The ships exist but none has been assigned yet, so the search, which goes by the assigner's
    // list, finds nobody.
    EXPECT_EQ(nullptr, findOtherLivingShip(asking->getVisual()));
    for (Spaceship* s : {asking, dead, alive, enemy})
        assigner->assignAlias(s->getVisual());
    // A destroyed ship stays in the list and is skipped by the search, which therefore passes over
    // it to the one added later.
    dead->destroyed = true;
    EXPECT_EQ(alive->getVisual(), findOtherLivingShip(asking->getVisual()));

    assigner->releaseAlias(enemy->getVisual());
    assigner->releaseAlias(enemy->getVisual());  // not in its list any more: nothing changes
    EXPECT_EQ(3u, assigner->getOwnShips().size());
    assigner->releaseAlias(alive->getVisual());
    EXPECT_EQ("own:ship numbers:3", alive->communicationID) << "kept until a group renumbers it";
    // The list still holds the asking ship and the destroyed one, and neither may answer.
    EXPECT_EQ(nullptr, findOtherLivingShip(asking->getVisual()));
    // Two own ships are listed now, yet three numbers were given out, so the next one is 4 and not
    // 3.
    Spaceship* next = ship(5, OWN, true);
    assigner->assignAlias(next->getVisual());
    EXPECT_EQ("own:ship numbers:4", next->communicationID) << "the counter is not lowered";
}
