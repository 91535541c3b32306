// The star system's XML and network forms: the full round trips, the read-only steps of the XML reader, and
// the units whose id is taken.
#include <cstring>
#include <memory>

#include "StarsystemWorld.h"
#include "gamedata/AsteroidField.h"
#include "gamedata/Faction.h"
#include "gamedata/Starlane.h"
#include "gamedata/SunColorType.h"
#include "core/XmlExchange.h"
#include "support/BitStreamCuts.h"

namespace {

const std::set<std::string> CONTENTS = {"planet", "asteroidField", "stargate", "fleetSpawnObject"};

// System 7 holds two planets, a field of three asteroids, two gates and two spawn points; system 8
// is only the far end of the lanes. Tests write system 7 from source and read it into game data of
// their own.
class StarsystemFormsTest : public StarsystemTest {
protected:
    // The order matters: a planet whose faction is missing is refused by the game data, addSystem
    // calls through the galaxy, and both systems are in place before gates are made for the lanes
    // between them.
    StarsystemFormsTest()
    {
        addFactions(source, {0, 2, 3, 5});
        installGalaxy(source);
        system = addSystem(source, 7, Ogre::Vector3(10, 0, 20));
        other = addSystem(source, 8, Ogre::Vector3(500, 0, 20));
        system->skyboxId = "Skybox/Test";
        system->sunColorType = SUNCOLOR_RED;
        system->sunColor = Ogre::ColourValue(0.5f, 0.25f, 0.125f, 1.0f);
        system->primaryColor = Ogre::ColourValue(0.1f, 0.2f, 0.3f, 0.4f);
        system->scale = 7;
        system->stargateOrbit = 4;
        addPlanet(*system, 100, 2, Ogre::Vector3(300, 0, 0));
        addPlanet(*system, 101, -1, Ogre::Vector3(0, 0, 600));
        buildField();
        buildGates();
        buildSpawnPoints();
    }

    // Asteroids 200 to 202 lie at x 1000, 1010 and 1020 and hold 100, 101 and 102 of resource 1,
    // so no two are alike. The field is given only their ids, which is why each is registered in
    // source before updateBounds.
    void buildField()
    {
        auto* field = new AsteroidField();
        system->addAsteroidField(field);
        for (int i = 0; i < 3; ++i) {
            ResourceSet resources;
            resources.set(1, 100.0f + i);
            resources.set(2, 50.0f);
            auto* asteroid = new Asteroid(200 + i, system->id, resources);
            asteroid->setPosition(Ogre::Vector3(1000.0f + 10 * i, 0, 0));
            source.addSpaceUnit(asteroid, false);
            field->asteroidIDs.push_back(asteroid->id);
        }
        field->updateBounds(&source);
    }

    // The lanes join the same two systems in opposite directions, and system 7 gets a gate for
    // each. A third argument of false puts the faction into hiddenFactions: on the first gate 5 is
    // locked and hidden, 2 only locked. A failed ASSERT_TRUE leaves just this function; the
    // constructor goes on.
    void buildGates()
    {
        lanes.emplace_back(new Starlane(1, 7, 8));
        lanes.emplace_back(new Starlane(2, 8, 7));
        Stargate* first = system->createStargate(lanes[0].get(), &source);
        Stargate* second = system->createStargate(lanes[1].get(), &source);
        ASSERT_TRUE(first && second);
        first->setLockedForFaction(2, true, true);
        first->setLockedForFaction(5, true, false);
        second->setLockedForFaction(3, false, false);
    }

    void buildSpawnPoints()
    {
        for (int32_t id : {3, 9}) {
            auto* spawn = new FleetSpawnObject(id, 2);
            spawn->alias = L"spawn" + std::to_wstring(id);
            spawn->starsystemID = system->id;
            spawn->position = Ogre::Vector3(static_cast<float>(id), 0, 0);
            system->addFleetSpawnObject(spawn);
        }
    }

    static TiXmlElement written(const Starsystem& from)
    {
        TiXmlElement element("starsystem");
        const_cast<Starsystem&>(from).exchange(from.getGameData(), &element, true);
        return element;
    }

    // A new system of the target game data read from the element.
    static Starsystem* readInto(GameData& target, TiXmlElement& element)
    {
        // The system's id comes out of the element, so the read runs before the galaxy takes the
        // system. The returned pointer is good only while that galaxy stays installed.
        auto* read = new Starsystem(&target);
        read->exchange(&target, &element, false);
        target.getGalaxy()->addStarsystem(read);
        return read;
    }

    GameData source{"Server"};
    std::vector<std::unique_ptr<Starlane>> lanes;
    Starsystem* system = nullptr;
    Starsystem* other = nullptr;
};

// Two trips are needed. The first element gets an explored child by hand, so its text cannot match
// a fresh write and only the names of the contents are compared. The second is pure writer output,
// so reading it and writing once more must give the same text.
TEST_F(StarsystemFormsTest, XmlWriteReadWriteKeepsContentsInOrderAndDropsExplored)
{
    TiXmlElement first = written(*system);
    EXPECT_EQ((std::vector<std::string>{"planet", "planet", "asteroidField", "stargate", "stargate",
                                        "fleetSpawnObject", "fleetSpawnObject"}),
              childNames(first, CONTENTS));
    EXPECT_EQ(nullptr, first.FirstChildElement("explored"));
    // The writer leaves explored out; adding it as true shows that the reader still acts on it.
    bool explored = true;
    xmlExchangeBool(&first, "explored", explored, true, false);

    GameData copy("Client");
    addFactions(copy, {0, 2, 3, 5});
    installGalaxy(copy);
    Starsystem* read = readInto(copy, first);
    EXPECT_EQ(1u, copy.getFaction(0)->exploredStarsystems.count(7)) << "explored true marks faction 0";
    TiXmlElement second = written(*read);
    EXPECT_EQ(childNames(first, CONTENTS), childNames(second, CONTENTS));
    EXPECT_EQ(nullptr, second.FirstChildElement("explored"));

    GameData third("Editor");
    addFactions(third, {0, 2, 3, 5});
    installGalaxy(third);
    Starsystem* again = readInto(third, second);
    EXPECT_EQ(xmlText(second), xmlText(written(*again)));

    EXPECT_EQ("Skybox/Test", again->skyboxId);
    EXPECT_EQ(SUNCOLOR_RED, again->sunColorType);
    EXPECT_EQ(system->primaryColor, again->primaryColor);
    EXPECT_EQ(7, again->scale);
    EXPECT_EQ(4, again->stargateOrbit);
    EXPECT_TRUE(again->active);
    ASSERT_EQ(2u, again->planets.size());
    EXPECT_EQ(100, again->planets[0]->id);
    EXPECT_EQ(2, again->planets[0]->factionID);
    EXPECT_EQ(again->planets[1], third.getSpaceUnit(101)) << "read planets are registered";
    ASSERT_EQ(1u, again->asteroidFields.size());
    EXPECT_EQ((std::vector<int32_t>{200, 201, 202}), again->asteroidFields[0]->asteroidIDs);
    EXPECT_EQ(&third, again->asteroidFields[0]->getGameData());
    ASSERT_EQ(2u, again->stargates.size());
    EXPECT_EQ((std::set<int32_t>{2, 5}), again->stargates[0]->lockedFactions);
    EXPECT_EQ((std::set<int32_t>{5}), again->stargates[0]->hiddenFactions);
    EXPECT_EQ((std::set<int32_t>{3}), again->stargates[1]->hiddenFactions);
    EXPECT_EQ(L"Gate System 8", again->stargates[1]->name);
    ASSERT_EQ(2u, again->getFleetSpawnObjects().size());
    EXPECT_EQ(L"spawn9", again->getFleetSpawnObjects().at(9)->alias);
    EXPECT_EQ(&third, again->getFleetSpawnObjects().at(9)->gameData);
}

// Faction 0 starts with system 7 in its set, so a count of 0 can only come from the read. Planet
// 100 has no faction here and goes unregistered, which does not stop the read.
TEST_F(StarsystemFormsTest, ExploredFalseTakesTheSystemOutOfFactionZerosSet)
{
    TiXmlElement element = written(*system);
    bool explored = false;
    xmlExchangeBool(&element, "explored", explored, true, false);
    GameData copy;
    addFactions(copy, {0});
    installGalaxy(copy);
    copy.getFaction(0)->exploredStarsystems.insert(7);
    readInto(copy, element);
    EXPECT_EQ(0u, copy.getFaction(0)->exploredStarsystems.count(7));
}

// A missing element gives the reader's default, not the value of a newly made system: scale is 0
// against 6, stargateOrbit 0 against -1, active false against true.
TEST_F(StarsystemFormsTest, ReadingAppliesDefaultsOfMissingElementsAndTheSkyBox)
{
    TiXmlElement element("starsystem");
    GameData copy;
    installGalaxy(copy);
    Starsystem* read = readInto(copy, element);
    EXPECT_FALSE(read->active);
    EXPECT_EQ(0, read->scale);
    EXPECT_EQ(0, read->stargateOrbit);
    EXPECT_EQ(-1, read->sunColorType);
    EXPECT_EQ("Skybox/General/01", read->skyboxId);

    Starsystem fresh(&copy, 1, L"Sol");
    EXPECT_TRUE(fresh.active);
    EXPECT_EQ(6, fresh.scale);
    EXPECT_EQ(-1, fresh.stargateOrbit);
    EXPECT_EQ(Ogre::ColourValue::White, fresh.secondaryColor);
    EXPECT_EQ(LOCATION_GALAXYMAP, fresh.locationType);
}

TEST_F(StarsystemFormsTest, FixPositionShiftsOnlyWhenTheFlagIsSet)
{
    system->position = Ogre::Vector3(2000, 0, 0);
    // The flag belongs to the game data that reads, so it is set before readInto. With it, the
    // position moves by -1900 in x and 765 in z, from 2000, 0, 0 to 100, 0, 765.
    for (bool fix : {true, false}) {
        TiXmlElement element = written(*system);
        GameData copy;
        installGalaxy(copy);
        copy.fixposition = fix;
        Starsystem* read = readInto(copy, element);
        EXPECT_EQ(fix ? Ogre::Vector3(100, 0, 765) : Ogre::Vector3(2000, 0, 0), read->position) << fix;
    }
}

TEST_F(StarsystemFormsTest, NetworkRoundTripIsEqualAndCarriesNoSpawnPoints)
{
    BitStream stream;
    system->writeContentsToBitStream(stream);
    GameData copy("Client");
    addFactions(copy, {0, 2, 3, 5});
    installGalaxy(copy);
    auto* read = new Starsystem(&copy);
    copy.getGalaxy()->addStarsystem(read);
    ASSERT_TRUE(read->readContentsFromBitStream(&copy, stream));
    // Up to seven left-over bits pass, as the integer division drops them: 7 / 8 is 0, but 8 / 8
    // is 1.
    EXPECT_EQ(0u, stream.getNumberOfUnreadBits() / 8);

    BitStream again;
    read->writeContentsToBitStream(again);
    ASSERT_EQ(stream.getNumberOfBitsUsed(), again.getNumberOfBitsUsed());
    EXPECT_EQ(0, std::memcmp(stream.getData(), again.getData(), stream.getNumberOfBytesUsed()));
    EXPECT_TRUE(read->getFleetSpawnObjects().empty());
    EXPECT_EQ(2u, read->planets.size());
    EXPECT_EQ(3u, read->asteroidFields.at(0)->getAsteroids().size());
    EXPECT_EQ(read->stargates.at(0), copy.getSpaceUnit(read->stargates[0]->id));
    EXPECT_EQ((std::set<int32_t>{2, 5}), read->stargates[0]->lockedFactions);
}

TEST_F(StarsystemFormsTest, EveryCutOfThePayloadIsRefusedWithoutLeaks)
{
    BitStream whole;
    system->writeContentsToBitStream(whole);
    const size_t bits = whole.getNumberOfBitsUsed();
    // A stride of 5 bits keeps the run short; being odd, it still cuts inside every field of the system, its
    // planets, fields, asteroids and gates.
    for (size_t cut = 0; cut < bits; cut += 5) {
        // As 5 and 8 share no divisor, the cuts reach every bit offset in a byte within eight
        // steps: 0, 5, 2, 7, 4, 1, 6, 3. The first part is empty and the last is one to five bits
        // short, so even a nearly complete payload must be refused.
        BitStream part = firstBitsOf(whole, cut);
        GameData copy;
        addFactions(copy, {0, 2, 3, 5});
        installGalaxy(copy);
        auto* read = new Starsystem(&copy);
        copy.getGalaxy()->addStarsystem(read);
        ASSERT_FALSE(read->readContentsFromBitStream(&copy, part)) << "cut at bit " << cut;
    }
}

TEST_F(StarsystemFormsTest, HostileCountsAreRefused)
{
    struct Case {
        const char* name;
        int32_t planets, fields, gates;
    };
    // The counts go out in the order planets, fields, gates, and a later one follows only where
    // the earlier ones are 0. Case "fields" writes 0 and 1073741824, while "negative" stops after
    // -1. The stream ends at the tried count, with none of the announced units behind it.
    for (const Case& c : {Case{"planets", 257, 0, 0}, Case{"negative", -1, 0, 0}, Case{"fields", 0, 1 << 30, 0},
                          Case{"gates", 0, 0, 100000}}) {
        Starsystem bare(&source, 50, L"Bare");
        BitStream stream;
        // The qualified call writes only the SpaceUnit part. The rest is laid out by hand and must
        // keep step with the reader: a string, 15 zero integers (1 + 12 + 2) and one bit. One
        // integer more or fewer and the counts would be read from the wrong place.
        bare.SpaceUnit::writeToBitStream(stream);
        stream.writeCompressedString("sky");
        for (int i = 0; i < 1 + 12 + 2; ++i)
            stream.writeInt32(0);
        stream.writeBit(true);
        stream.writeInt32(c.planets);
        if (c.planets == 0)
            stream.writeInt32(c.fields);
        if (c.planets == 0 && c.fields == 0)
            stream.writeInt32(c.gates);
        GameData copy;
        installGalaxy(copy);
        auto* read = new Starsystem(&copy);
        copy.getGalaxy()->addStarsystem(read);
        EXPECT_FALSE(read->readContentsFromBitStream(&copy, stream)) << c.name;
    }
    EXPECT_TRUE(logHas("refused the"));
}

// A planet or gate whose id another unit holds is logged and left out, so destroying the system later cannot
// take the other unit out of the game data; a planet refused only for its missing faction stays.
TEST_F(StarsystemFormsTest, UnitsWithATakenIdAreLeftOutOnBothForms)
{
    TiXmlElement element = written(*system);
    BitStream stream;
    system->writeContentsToBitStream(stream);
    for (bool xml : {true, false}) {
        GameData copy;
        addFactions(copy, {0, 3, 5}); // faction 2 is missing: planet 100 is refused but kept
        installGalaxy(copy);
        // The holders sit in system 99 and share only the id with the units to be read. They are
        // registered before the read, so the ids are already taken.
        SpaceUnit* holder = new SpaceUnit(101, SPACEUNIT_UNIT, -1, 99, LOCATION_STARSYSTEM, Ogre::Vector3::ZERO);
        copy.addSpaceUnit(holder, false);
        const int32_t gateID = system->stargates[0]->id;
        SpaceUnit* gateHolder = new SpaceUnit(gateID, SPACEUNIT_UNIT, -1, 99, LOCATION_STARSYSTEM, Ogre::Vector3::ZERO);
        copy.addSpaceUnit(gateHolder, false);
        auto* read = new Starsystem(&copy);
        copy.getGalaxy()->addStarsystem(read);
        if (xml) {
            read->exchange(&copy, &element, false);
        } else {
            // A new stream over the same bytes starts at the first bit. Leaving a unit out is no
            // failure: the read returns true and still delivers the second gate.
            BitStream in(stream.getData(), stream.getNumberOfBytesUsed());
            EXPECT_TRUE(read->readContentsFromBitStream(&copy, in));
        }
        ASSERT_EQ(1u, read->planets.size()) << xml;
        EXPECT_EQ(100, read->planets[0]->id);
        EXPECT_EQ(nullptr, copy.getSpaceUnit(100)) << "refused for its faction, not registered";
        EXPECT_EQ(1u, read->stargates.size());
        // Replacing the galaxy destroys the read system with its units. Had planet 101 been kept
        // in it, its removal by id would have hit holder instead.
        copy.setGalaxy(new GalaxyData());
        EXPECT_EQ(holder, copy.getSpaceUnit(101)) << "the other unit of the id survives the system";
        EXPECT_EQ(gateHolder, copy.getSpaceUnit(gateID));
    }
    EXPECT_TRUE(logHas("planet 101 left out, the id is already taken"));
}

TEST_F(StarsystemFormsTest, DestructionTakesPlanetsAndGatesOutOfTheGameData)
{
    // Taken before setGalaxy, because system and other dangle once the old galaxy is gone.
    const int32_t gateID = system->stargates[0]->id;
    // Proves that asteroid 200 was registered, so a null after the swap means it was removed.
    ASSERT_NE(nullptr, source.getSpaceUnit(200));
    source.setGalaxy(new GalaxyData());
    EXPECT_EQ(nullptr, source.getSpaceUnit(100));
    EXPECT_EQ(nullptr, source.getSpaceUnit(gateID));
    EXPECT_EQ(nullptr, source.getSpaceUnit(200)) << "the field takes its asteroids with it";
    EXPECT_TRUE(source.getFaction(2)->getRegisteredUnits().empty());
}

} // namespace
