// A miner's round end: its rates spread over the asteroids of the field in range, in the field's order, one
// asteroid update per asteroid visited, the farmed amounts recorded; nothing out of range or off a system.
#include "LayoutWorld.h"

#include "gamedata/Asteroid.h"
#include "gamedata/AsteroidField.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starsystem.h"
#include "ships/MinerInstance.h"
#include "ships/MiningServices.h"

namespace {
// Stands in for the server side and keeps the calls in the order they come. An entry in farmed is
// {faction id, resource type, amount}, so tests can compare the full sequence and not just the
// totals.
class RecordingServices : public MiningServices {
public:
    explicit RecordingServices(GameData* data) : data(data) {}
    GameData* getServerGameData() override { return data; }
    void sendAsteroidUpdate(Asteroid& asteroid) override { updates.push_back(asteroid.id); }
    void recordFarmed(int32_t factionId, ResourceType type, int32_t amount) override
    {
        farmed.push_back({factionId, type, amount});
    }
    GameData* data;
    std::vector<int32_t> updates;
    std::vector<std::vector<int32_t>> farmed;
};
} // namespace

class MinerRoundEnd : public LayoutWorld {
protected:
    void SetUp() override
    {
        LayoutWorld::SetUp();
        auto* faction = new Faction(&data);
        faction->id = 0;
        faction->resources = new Economy(faction, nullptr);
        data.addFaction(faction);
        auto* galaxy = new GalaxyData(&data);
        auto* system = new Starsystem(&data, 5, L"Rock");
        auto* field = new AsteroidField();
        field->setGameData(&data);
        field->starsystemID = 5;
        field->center = Ogre::Vector3(100.0f, 0.0f, 0.0f);
        // Asteroid 900 holds 2 boronium and no choxid, 901 holds 5 of each, 902 is never reached.
        addAsteroid(*field, 900, 2.0f, 0.0f);
        addAsteroid(*field, 901, 5.0f, 5.0f);
        addAsteroid(*field, 902, 5.0f, 5.0f);
        system->asteroidFields.push_back(field);
        galaxy->addStarsystem(system);
        data.setGalaxy(galaxy);
        // The services are installed globally and point into this fixture, which is why TearDown
        // has to take them out again before the fixture is destroyed.
        MiningServices::install(&services);
        layout = std::make_unique<SpaceshipLayout>(L"Miner", 1, frigate);
        layout->addComponent(0, 0, miner, 0);
        owner.locationType = 0;
        owner.locationID = 5;
        owner.factionID = 0;
        // 20 units from the field's centre at x 100, well within the miningRange of 400. Location
        // id 5 is that of the system, the field and its asteroids.
        owner.position = Ogre::Vector3(120.0f, 0.0f, 0.0f);
    }
    void TearDown() override
    {
        MiningServices::install(nullptr);
        LayoutWorld::TearDown();
    }
    // The unit itself goes into the game data and the field gets just its id. The order of calls
    // therefore sets the order in which the asteroids are mined.
    void addAsteroid(AsteroidField& field, int32_t id, float boronium, float choxid)
    {
        auto* asteroid = new Asteroid();
        asteroid->id = id;
        asteroid->unitType = 10;
        asteroid->locationID = 5;
        asteroid->resources.set(1, boronium);
        asteroid->resources.set(2, choxid);
        data.addSpaceUnit(asteroid, false);
        field.asteroidIDs.push_back(id);
    }
    float stock(ResourceType type) { return data.getFaction(0)->resources->resources.get(type); }
    float left(int32_t id, ResourceType type)
    {
        // The id must belong to an asteroid added in SetUp, since the result of the cast is used
        // directly.
        return dynamic_cast<Asteroid*>(data.getSpaceUnit(id))->getResource(type);
    }
    void endRound()
    {
        // A new instance for each round, with the counter back at -1: what carries over between
        // rounds is the game data, the layout and the owner.
        int32_t counter = -1;
        MinerInstance instance(Ogre::Vector3::ZERO, counter, layout->getComponents()[0].get(), &owner);
        instance.onRoundEnd();
    }

    GameData data;
    // Declared after data because it takes its address.
    RecordingServices services{&data};
    std::unique_ptr<SpaceshipLayout> layout;
    SpaceUnit owner{SPACEUNIT_SPACESHIP};
};

// The rate is 3 per resource, which is the miner's value 2.0 times the rareResourcesFactor 1.5.
// For boronium, 900 gives its 2 and 901 the missing 1, going from 5 to 4. For choxid, 900 gives 0
// but is still updated and recorded, and 901 gives 3, going from 5 to 2. The rate is then used up,
// so 902 keeps its 5.
TEST_F(MinerRoundEnd, TakesTheRateOfEachResourceAsteroidByAsteroid)
{
    endRound();
    EXPECT_FLOAT_EQ(3.0f, stock(1));
    EXPECT_FLOAT_EQ(3.0f, stock(2));
    EXPECT_FLOAT_EQ(0.0f, left(900, 1));
    EXPECT_FLOAT_EQ(4.0f, left(901, 1));
    EXPECT_FLOAT_EQ(2.0f, left(901, 2));
    EXPECT_FLOAT_EQ(5.0f, left(902, 1));
    // Boronium visits 900 and 901; choxid visits 900 (empty of it) and 901.
    EXPECT_EQ((std::vector<int32_t>{900, 901, 900, 901}), services.updates);
    EXPECT_EQ((std::vector<std::vector<int32_t>>{{0, 1, 2}, {0, 1, 1}, {0, 2, 0}, {0, 2, 3}}), services.farmed);
}

// Breaks one condition at a time. At x 600 the owner is 500 from the centre, beyond 400; back at x
// 120 it has another location type; and at last both are right but no services are installed. The
// stock adds up over the rounds, so a zero after the second covers the first as well.
TEST_F(MinerRoundEnd, OutOfRangeOrOffASystemMinesNothing)
{
    owner.position = Ogre::Vector3(600.0f, 0.0f, 0.0f);
    endRound();
    owner.position = Ogre::Vector3(120.0f, 0.0f, 0.0f);
    owner.locationType = 1;
    endRound();
    EXPECT_FLOAT_EQ(0.0f, stock(1));
    EXPECT_TRUE(services.updates.empty());
    MiningServices::install(nullptr);
    owner.locationType = 0;
    endRound();
    EXPECT_FLOAT_EQ(0.0f, stock(1)) << "no server match, no mining";
}
