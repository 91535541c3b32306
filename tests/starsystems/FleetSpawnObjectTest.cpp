// Fleet spawn points: the XML defaults, the id counter and the destination through a galaxy marker.
#include "StarsystemWorld.h"
#include "core/XmlExchange.h"
#include "gamedata/Marker.h"

namespace {

class FleetSpawnObjectTest : public StarsystemTest {};

TEST_F(FleetSpawnObjectTest, MissingIntegersReadZeroButTheStrengthFactionReadsMinusOne)
{
    // The constructor's values, id 8, faction 3, interval 60 and strength 10 per ship, are there
    // to be overwritten: reading an element without children does not keep them but sets zeros.
    FleetSpawnObject spawn(8, 3);
    EXPECT_EQ(60, spawn.spawnIntervall);
    EXPECT_EQ(10, spawn.maxStrengthPerShip);
    TiXmlElement element("fleetSpawnObject");
    ASSERT_TRUE(spawn.exchange(&element, false));
    EXPECT_EQ(0, spawn.id);
    EXPECT_EQ(0, spawn.factionID);
    EXPECT_EQ(0, spawn.spawnIntervall);
    EXPECT_EQ(0, spawn.strength);
    EXPECT_EQ(0, spawn.maxStrengthPerShip);
    // The exception to the zeros: a missing strength faction reads as -1, because 0 would be a
    // faction id like any other.
    EXPECT_EQ(-1, spawn.strengthFactionID);
}

TEST_F(FleetSpawnObjectTest, XmlRoundTripKeepsEveryField)
{
    FleetSpawnObject spawn(4, 2);
    spawn.alias = L"Nord\u00e9";
    spawn.starsystemID = 7;
    spawn.position = Ogre::Vector3(1, 2, 3);
    spawn.destination = Ogre::Vector3(-4, 5, 6);
    spawn.destinationAlias = L"gate";
    spawn.spawnIntervallRounds = true;
    spawn.spawnIntervall = 3;
    spawn.strength = 40;
    spawn.maxStrengthPerShip = 12;
    spawn.layoutCategoryName = "raiders";
    spawn.strengthType = 2;
    spawn.strengthFactionID = 5;
    TiXmlElement element("fleetSpawnObject");
    spawn.exchange(&element, true);
    // The target starts with another id and faction, so equal values afterwards must come from the
    // element.
    FleetSpawnObject read(0, 0);
    read.exchange(&element, false);
    TiXmlElement again("fleetSpawnObject");
    read.exchange(&again, true);
    // Comparing the text of both writes covers every written field at once; a field that is
    // written but not read back would differ here.
    EXPECT_EQ(xmlText(element), xmlText(again));
    EXPECT_EQ(L"Nord\u00e9", read.alias);
    EXPECT_EQ(Ogre::Vector3(-4, 5, 6), read.destination);
    EXPECT_EQ(5, read.strengthFactionID);
}

TEST_F(FleetSpawnObjectTest, ReadingRaisesTheCounterAndTheEditorTakesTheNextId)
{
    // The higher id comes first on purpose: 4 raises the counter to 5, and the following 2 must
    // not lower it.
    for (int id : {4, 2}) {
        TiXmlElement element("fleetSpawnObject");
        xmlExchangeInt(&element, "id", id, true, 0);
        // The object is a temporary and gone after this line; the counter belongs to the class and
        // stays.
        FleetSpawnObject(0, 0).exchange(&element, false);
    }
    EXPECT_EQ(5, FleetSpawnObject::getIdCounter());
    // The counter is raised first and then returned: from 5 it goes to 6, and 6 is the id handed
    // out.
    EXPECT_EQ(6, FleetSpawnObject::takeEditorId());
    EXPECT_EQ(6, FleetSpawnObject::getIdCounter());
}

TEST_F(FleetSpawnObjectTest, IdsAboveTheBoundAreLeftOut)
{
    TiXmlElement element("fleetSpawnObject");
    // One above 2 to the power of 30, that is 1073741825.
    int id = (1 << 30) + 1;
    xmlExchangeInt(&element, "id", id, true, 0);
    GameData data;
    installGalaxy(data);
    Starsystem* system = addSystem(data, 1);
    TiXmlElement systemElement("starsystem");
    system->exchange(&data, &systemElement, true);
    // InsertEndChild puts a copy of the element into the system, so the local one stays the test's
    // own. The bad point is added after the system has written its form.
    systemElement.InsertEndChild(element);
    Starsystem read(&data);
    read.exchange(&data, &systemElement, false);
    EXPECT_TRUE(read.getFleetSpawnObjects().empty());
    // The refused id must not raise the counter either, or the next id handed out would lie above
    // the bound.
    EXPECT_EQ(0, FleetSpawnObject::getIdCounter());
    EXPECT_TRUE(logHas("is out of range, the spawn point is left out"));
}

TEST_F(FleetSpawnObjectTest, TheDestinationComesFromAMarkerOfTheSystemsOwnGameData)
{
    GameData server("Server");
    GameData editor("Editor");
    for (GameData* data : {&server, &editor})
        installGalaxy(*data);
    auto* marker = new Marker();
    marker->alias = L"gate";
    marker->starsystemID = 12;
    marker->x = 7;
    marker->z = -3;
    // Only the editor's galaxy gets the marker. A lookup through the server's game data would miss
    // it and return the spawn point's own destination.
    ASSERT_TRUE(editor.getGalaxy()->addMarker(marker));

    Starsystem* system = addSystem(editor, 1);
    auto* spawn = new FleetSpawnObject(1, 0);
    spawn->destination = Ogre::Vector3(1, 1, 1);
    spawn->destinationAlias = L"gate";
    system->addFleetSpawnObject(spawn);
    // The marker's x and z replace the stored destination, and its system id comes with it. An
    // alias that matches no marker, as below, gives back the stored point and -1.
    EXPECT_EQ(Ogre::Vector3(7, 0, -3), spawn->getDestination());
    EXPECT_EQ(12, spawn->getDestinationStarsystemId());

    spawn->destinationAlias = L"nowhere";
    EXPECT_EQ(Ogre::Vector3(1, 1, 1), spawn->getDestination());
    EXPECT_EQ(-1, spawn->getDestinationStarsystemId());
}

TEST_F(FleetSpawnObjectTest, ASecondPointOfAnIdReplacesTheFirst)
{
    GameData data;
    installGalaxy(data);
    Starsystem* system = addSystem(data, 1);
    system->addFleetSpawnObject(new FleetSpawnObject(3, 0));
    auto* second = new FleetSpawnObject(3, 1);
    // The points are kept in a map by id, so the second one takes the place of the first.
    system->addFleetSpawnObject(second);
    EXPECT_EQ(second, system->getFleetSpawnObjects().at(3));
    system->removeFleetSpawnObject(second);
    EXPECT_TRUE(system->getFleetSpawnObjects().empty());
    // Removing a point only takes it out of the system; it stays alive, and the caller has to
    // delete it.
    delete second;
}

} // namespace
