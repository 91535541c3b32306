// Asteroids and asteroid fields: sizes, generation and re-generation, bounds, moves, the mining lookups, the
// forms, and that a field works on the game data of its own system.
#include <memory>

#include "StarsystemWorld.h"
#include "core/XmlExchange.h"
#include "gamedata/AsteroidField.h"
#include "gamedata/SpaceUnitVisualView.h"
#include "support/BitStreamCuts.h"

namespace {

// These numbers are positions in the resource table of the test's globals. Ore is the odd one out:
// asteroids drop it whenever they are read or written.
const ResourceType ORE = 0;
const ResourceType BORONIUM = 1;
const ResourceType CHOXID = 2;

class RecordingVisual : public SpaceUnitVisualView {
public:
    // Only the position of each pose is kept, in the order of the calls, so a test can check both
    // where a visual was sent and how often.
    void setTargetPose(const UnitPose& pose) override { poses.push_back(pose.position); }
    std::vector<Ogre::Vector3> poses;
};

class AsteroidFieldTest : public StarsystemTest {
protected:
    AsteroidFieldTest()
    {
        // The galaxy has to be installed before a system can be added to it. The system's id is 3,
        // and the hand-built network form further down starts with that number.
        installGalaxy(data);
        system = addSystem(data, 3);
    }

    // A field of the system with asteroids at the given points, each 10 boronium and 5 choxid.
    AsteroidField* fieldAt(const std::vector<Ogre::Vector3>& points, GameData& in, Starsystem& owner,
                           int32_t firstID = 500)
    {
        // The game data and the owner must belong together: the asteroids are registered in the
        // first, and the field looks them up through its system. Two fields in one game data need
        // different first ids, since both would otherwise start at 500.
        auto* field = new AsteroidField();
        field->starsystemID = owner.id;
        owner.addAsteroidField(field);
        int32_t id = firstID;
        for (const Ogre::Vector3& point : points) {
            ResourceSet resources;
            resources.set(BORONIUM, 10.0f);
            resources.set(CHOXID, 5.0f);
            auto* asteroid = new Asteroid(id++, owner.id, resources);
            asteroid->setPosition(point);
            in.addSpaceUnit(asteroid, false);
            // The id is taken from the asteroid, because the local counter has already moved on to
            // the next one.
            field->asteroidIDs.push_back(asteroid->id);
        }
        // The bounds are worked out from the positions of registered asteroids, so this comes
        // after the loop.
        field->updateBounds(&in);
        return field;
    }

    GameData data{"Server"};
    Starsystem* system = nullptr;
};

TEST_F(AsteroidFieldTest, SizeFollowsTheResources)
{
    ResourceSet resources;
    resources.set(BORONIUM, 300.0f);
    resources.set(CHOXID, 100.0f);
    Asteroid asteroid(1, 3, resources);
    // The size is one unit per 100 of resources: 300 + 100 gives 4. After the read below, 100 +
    // 100 gives 2, which shows that reading resources also recomputes the size.
    EXPECT_FLOAT_EQ(4.0f, asteroid.size);
    EXPECT_EQ(L"Asteroide", asteroid.getDisplayName());
    EXPECT_EQ(0.0f, asteroid.getResource(ORE));

    BitStream stream;
    resources.set(BORONIUM, 100.0f);
    resources.writeToBitStream(stream);
    ASSERT_TRUE(asteroid.readResources(stream));
    EXPECT_FLOAT_EQ(2.0f, asteroid.size);
}

TEST_F(AsteroidFieldTest, OreIsErasedOnReadAndOnWrite)
{
    ResourceSet withOre;
    withOre.set(ORE, 70.0f);
    withOre.set(BORONIUM, 20.0f);
    TiXmlElement element("asteroid");
    // The resources are written through ResourceSet and not through an asteroid, because an
    // asteroid's own write would already drop the ore and leave the read path untested.
    ResourceSet::exchange(xmlExchangeChild(&element, "resources", true), withOre, true);
    Asteroid read;
    read.exchange(&data, &element, false);
    EXPECT_FALSE(read.resources.has(ORE));
    EXPECT_FLOAT_EQ(20.0f, read.getResource(BORONIUM));

    Asteroid holder(2, 3, withOre);
    TiXmlElement written("asteroid");
    holder.exchange(&data, &written, true);
    // Writing changes the asteroid itself and not just its output: the ore is gone from the holder
    // as well.
    EXPECT_FALSE(holder.resources.has(ORE));
    Asteroid back;
    back.exchange(&data, &written, false);
    EXPECT_FALSE(back.resources.has(ORE));
}

TEST_F(AsteroidFieldTest, BoundsSpanTheAsteroids)
{
    AsteroidField* two = fieldAt({{0, 0, 0}, {10, 4, 2}}, data, *system);
    EXPECT_EQ(Ogre::Vector3(5, 2, 1), two->center);
    // The centre is the middle of the bounding box. The radius equals half the longest side, 10 /
    // 2 = 5, and not half the diagonal, which would be about 5.48.
    EXPECT_FLOAT_EQ(5.0f, two->radius);
    AsteroidField* one = fieldAt({{7, 8, 9}}, data, *system, 600);
    EXPECT_EQ(Ogre::Vector3(7, 8, 9), one->center);
    // A single point has no extent, so the radius falls back to 1 and never becomes zero.
    EXPECT_FLOAT_EQ(1.0f, one->radius);
}

TEST_F(AsteroidFieldTest, GenerationDrawsOffsetsThenResourcesThenTheModel)
{
    const Ogre::Vector3 origin(100, 0, -50);
    seedRandom(77);
    // This field is not added to any system, so the test owns it and frees it through the
    // unique_ptr.
    std::unique_ptr<AsteroidField> field(AsteroidField::generate(&data, system->id, origin));
    ASSERT_EQ(3u, field->asteroidIDs.size());
    // Seeding again replays the same random sequence, so each draw below must match one in
    // generate() in order and range. An added or swapped draw there shifts every later value and
    // fails this test.
    seedRandom(77);
    randomInt(3, 3); // the count
    for (int32_t id : field->asteroidIDs) {
        // The three initialisers of one declaration run from left to right, so x is drawn first
        // and z last. As arguments of a single constructor call their order would not be fixed.
        const float x = randomFloat(-150, 150), y = randomFloat(-150, 150), z = randomFloat(-150, 150);
        const float boronium = randomFloat(200, 300);
        const float choxid = randomFloat(50, 100);
        // Both ends are included, so the draw picks one of the four model names below by index.
        const int model = randomInt(0, 3);
        auto* asteroid = dynamic_cast<Asteroid*>(data.getSpaceUnit(id));
        ASSERT_NE(nullptr, asteroid);
        EXPECT_EQ(origin + Ogre::Vector3(x, y, z), asteroid->position);
        EXPECT_FLOAT_EQ(boronium, asteroid->getResource(BORONIUM));
        EXPECT_FLOAT_EQ(choxid, asteroid->getResource(CHOXID));
        const char* models[] = {"Asteroid/s", "Asteroid/m", "Asteroid/l", "Asteroid/xl"};
        EXPECT_EQ(models[model], asteroid->modelID);
        EXPECT_EQ(system->id, asteroid->locationID);
    }
}

TEST_F(AsteroidFieldTest, RegenerateWithNothingLeavesAnEmptyField)
{
    AsteroidField* field = fieldAt({{0, 0, 0}, {10, 4, 2}}, data, *system);
    ResourceSet nothing;
    nothing.set(BORONIUM, 0.0f);
    nothing.set(CHOXID, 0.0f);
    // Regenerating first takes the old asteroids out of the game data. With zero totals no new
    // ones follow, and the radius goes to its minimum of 1.
    field->regenerate(nothing);
    EXPECT_TRUE(field->asteroidIDs.empty());
    EXPECT_FLOAT_EQ(1.0f, field->radius);
    EXPECT_EQ(nullptr, data.getSpaceUnit(500)) << "the old asteroids are gone";
}

TEST_F(AsteroidFieldTest, RegenerateSharesTheTotalsOut)
{
    AsteroidField* field = fieldAt({{0, 0, 0}}, data, *system);
    // The field lives across the seeds, so each pass after the first starts from the asteroids of
    // the pass before and must still come out at exactly 500.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        seedRandom(seed);
        field->setResourceTotal(BORONIUM, 500.0f);
        field->setResourceTotal(CHOXID, 0.0f);
        // The pointers are fetched after both totals are set, since a regeneration replaces the
        // asteroids and older pointers would dangle.
        const std::vector<Asteroid*> asteroids = field->getAsteroids();
        // One asteroid holds at most 300, so 500 needs at least two. A first share of 260 leaves
        // 240; a second share of 210 then leaves 30 for a third.
        ASSERT_GE(asteroids.size(), 2u);
        ASSERT_LE(asteroids.size(), 3u);
        // Only the first asteroid is held to the minimum of 200, because the last one takes
        // whatever remains and may hold less.
        EXPECT_GE(asteroids[0]->getResource(BORONIUM), 200.0f);
        float sum = 0.0f;
        for (const Asteroid* asteroid : asteroids) {
            EXPECT_LE(asteroid->getResource(BORONIUM), 300.0f);
            EXPECT_EQ(0.0f, asteroid->getResource(CHOXID));
            sum += asteroid->getResource(BORONIUM);
        }
        EXPECT_FLOAT_EQ(500.0f, sum) << seed;
        EXPECT_FLOAT_EQ(500.0f, field->sumResources().get(BORONIUM));
    }
}

TEST_F(AsteroidFieldTest, MovingAFieldKeepsItsShapeAndMovesTheVisuals)
{
    AsteroidField* field = fieldAt({{0, 0, 0}, {10, 4, 2}}, data, *system);
    auto* visual = new RecordingVisual();
    data.getSpaceUnit(501)->setVisual(visual);
    // The new position is that of the centre. It moves from (5, 2, 1) to (105, 2, 1), so each
    // asteroid is shifted by (100, 0, 0).
    field->setPosition(Ogre::Vector3(105, 2, 1));
    EXPECT_EQ(Ogre::Vector3(100, 0, 0), data.getSpaceUnit(500)->position);
    EXPECT_EQ(Ogre::Vector3(110, 4, 2), data.getSpaceUnit(501)->position);
    // The comparison is with a list of one pose, so a second update of the visual during the same
    // move would fail here too.
    EXPECT_EQ(std::vector<Ogre::Vector3>{Ogre::Vector3(110, 4, 2)}, visual->poses);
}

TEST_F(AsteroidFieldTest, MiningRangeIsStrictlyBelowTheRange)
{
    EXPECT_EQ(nullptr, system->findAsteroidFieldInRange(Ogre::Vector3::ZERO));
    AsteroidField* exact = fieldAt({{100, 0, 0}}, data, *system, 500);
    AsteroidField* near = fieldAt({{0, 0, 99.9f}}, data, *system, 600);
    // The range is 100 and must be undercut: the field at 99.9 is found, the one at exactly 100 is
    // not. Once the near field is removed, the lookup has nothing left to return.
    EXPECT_EQ(near, system->findAsteroidFieldInRange(Ogre::Vector3::ZERO));
    system->removeAsteroidField(near);
    EXPECT_EQ(nullptr, system->findAsteroidFieldInRange(Ogre::Vector3::ZERO));
    EXPECT_TRUE(system->getAsteroidsInMiningRange(Ogre::Vector3::ZERO).empty());
    // From here the remaining asteroid is 1 unit away, well inside the range.
    const std::vector<Asteroid*> mined = system->getAsteroidsInMiningRange(Ogre::Vector3(100, 0, 1));
    ASSERT_EQ(1u, mined.size());
    EXPECT_EQ(exact->asteroidIDs[0], mined[0]->id);
    EXPECT_EQ(nullptr, data.getSpaceUnit(600)) << "a removed field takes its asteroids";
}

// The client's copy of a system holds asteroids of the same ids as the server's: whatever the client's field
// does stays in the client's copy.
TEST_F(AsteroidFieldTest, AFieldWorksOnTheGameDataOfItsSystem)
{
    fieldAt({{0, 0, 0}, {10, 0, 0}}, data, *system);
    GameData client("Client");
    installGalaxy(client);
    Starsystem* copy = addSystem(client, 3);
    // The default first id gives the client's asteroids the same ids, 500 and 501, as the
    // server's. A lookup in the wrong game data would still find an asteroid, so the positions
    // have to tell the two copies apart.
    AsteroidField* clientField = fieldAt({{50, 0, 0}, {70, 0, 0}}, client, *copy);
    EXPECT_EQ(Ogre::Vector3(60, 0, 0), clientField->center);
    EXPECT_FLOAT_EQ(20.0f, clientField->sumResources().get(BORONIUM));
    // The centre goes from x 60 to 0, so the client's first asteroid goes from 50 to -10 while the
    // server's stays at 0.
    clientField->setPosition(Ogre::Vector3(0, 0, 0));
    EXPECT_EQ(Ogre::Vector3(0, 0, 0), data.getSpaceUnit(500)->position) << "the server's asteroid stays";
    EXPECT_EQ(Ogre::Vector3(-10, 0, 0), client.getSpaceUnit(500)->position);

    TiXmlElement element("asteroidField");
    clientField->exchange(&client, &element, true);
    float x = 0.0f;
    xmlExchangeFloatAttribute(element.FirstChildElement("asteroid")->FirstChildElement("position"), "x", x, false, 0);
    EXPECT_FLOAT_EQ(-10.0f, x) << "the client's field writes the client's asteroids";

    // Replacing the galaxy drops the old one with its systems, fields and asteroids. The same ids
    // in the server's game data must survive that.
    client.setGalaxy(new GalaxyData()); // dropping the client's copy
    EXPECT_NE(nullptr, data.getSpaceUnit(500));
    EXPECT_NE(nullptr, data.getSpaceUnit(501));
    EXPECT_EQ(nullptr, client.getSpaceUnit(500));
}

TEST_F(AsteroidFieldTest, ADuplicateAsteroidIdIsRenumberedRegisteredAndListed)
{
    AsteroidField* field = fieldAt({{0, 0, 0}, {10, 4, 2}}, data, *system);
    TiXmlElement element("asteroidField");
    // Both forms are written while asteroids 500 and 501 stay registered, so reading them back
    // into the same game data collides on every id.
    field->exchange(&data, &element, true);
    BitStream stream;
    field->writeToBitStream(stream);
    for (bool xml : {true, false}) {
        auto* copy = new AsteroidField();
        system->addAsteroidField(copy);
        if (xml) {
            copy->exchange(&data, &element, false);
        } else {
            BitStream in(stream.getData(), stream.getNumberOfBytesUsed());
            ASSERT_TRUE(copy->readFromBitStream(&data, in));
        }
        ASSERT_EQ(2u, copy->asteroidIDs.size()) << xml;
        for (int32_t id : copy->asteroidIDs) {
            // The new ids lie above the highest one in use. The list must hold the renumbered id,
            // or the field would point at the first field's asteroids.
            EXPECT_GT(id, 501) << xml;
            EXPECT_NE(nullptr, data.getSpaceUnit(id)) << "registered under the id the list holds";
        }
        EXPECT_EQ(Ogre::Vector3(5, 2, 1), copy->center);
        // Removing the copy also removes its asteroids, so the second pass starts from the same
        // state as the first.
        system->removeAsteroidField(copy);
    }
    EXPECT_NE(nullptr, data.getSpaceUnit(500)) << "the first field keeps its asteroids";
    EXPECT_TRUE(logHas("shy does asteroidID already exist?"));
}

TEST_F(AsteroidFieldTest, NetworkFormSkipsMissingIdsAndRefusesCutsAndHostileCounts)
{
    AsteroidField* field = fieldAt({{0, 0, 0}, {10, 4, 2}}, data, *system);
    // No unit is registered under 9999. Writing has to leave it out of the count as well as the
    // list, or the reader would expect one asteroid too many.
    field->asteroidIDs.insert(field->asteroidIDs.begin(), 9999);
    BitStream stream;
    field->writeToBitStream(stream);
    GameData client;
    AsteroidField read;
    ASSERT_TRUE(read.readFromBitStream(&client, stream));
    EXPECT_EQ((std::vector<int32_t>{500, 501}), read.asteroidIDs);
    EXPECT_EQ(system->id, read.starsystemID);

    // The cut falls at every third bit and not just at byte limits, so partly delivered values are
    // covered too. Each attempt gets fresh game data, which keeps a half-read field from affecting
    // the next.
    for (size_t cut = 0; cut < stream.getNumberOfBitsUsed(); cut += 3) {
        BitStream part = firstBitsOf(stream, cut);
        GameData other;
        AsteroidField partial;
        EXPECT_FALSE(partial.readFromBitStream(&other, part)) << cut;
    }
    // Of these counts 1025 is too large and -1 is negative. 3 is an allowed number, but no
    // asteroids follow it, so the read has to fail at the end of the stream.
    for (int32_t count : {1025, -1, 3}) {
        BitStream hostile;
        hostile.writeInt32(3);
        hostile.writeInt32(count);
        GameData other;
        AsteroidField partial;
        EXPECT_FALSE(partial.readFromBitStream(&other, hostile)) << count;
    }
}

class AsteroidCountBoundTest : public StarsystemTest {
protected:
    // Static because the constructor calls it to build the argument for the base class, at a time
    // when the object does not exist yet.
    static SystemGlobals::Keys keys()
    {
        SystemGlobals::Keys k = defaultSystemKeys();
        k["galaxyParameters/asteroidField/minAsteroids"] = "5000";
        k["galaxyParameters/asteroidField/maxAsteroids"] = "90000";
        return k;
    }
    AsteroidCountBoundTest() : StarsystemTest(keys()) {}
};

TEST_F(AsteroidCountBoundTest, TheGlobalsCannotAskForMoreThanTheBound)
{
    GameData data;
    // Even the lower limit of 5000 is above the bound, so whatever count is drawn is cut to
    // exactly MAX_ASTEROIDS.
    std::unique_ptr<AsteroidField> field(AsteroidField::generate(&data, 1, Ogre::Vector3::ZERO));
    EXPECT_EQ(static_cast<size_t>(AsteroidField::MAX_ASTEROIDS), field->asteroidIDs.size());
}

} // namespace
