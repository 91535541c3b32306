// Two races' initial fleets on the shipped content, put at war in one star system and fought out by the
// server's battle physics: the shipped weapons, shields, armour and globals must let one side win in a
// bounded time, or a new match's first battle would never end.
#include "scene/SceneShipTestSupport.h"
#include "FleetPlacement.h"
#include "ShippedShipData.h"

#include <unistd.h>

#include <map>
#include <memory>
#include <string>

#include "core/Globals.h"
#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "core/xml/TempProfile.h"
#include "gamedata/DiplomacyStatus.h"
#include "gamedata/Faction.h"
#include "gamedata/FactionDefinition.h"
#include "gamedata/GameData.h"
#include "network/MatchFounder.h"
#include "scene/ShipModels.h"
#include "ships/BattleOutlet.h"
#include "ships/BattleRecord.h"
#include "ships/BulletDatas.h"
#include "ships/ExplosionTemplates.h"
#include "ships/ShipComponentLoader.h"
#include "ships/ShipHullDataLoader.h"
#include "ships/ShipHullLoaderYed.h"
#include "ships/Spaceship.h"
#include "ships/WeaponTemplates.h"
#include "transport/BitStream.h"

namespace {

constexpr int32_t SYSTEM = 1;

// The headless engine root with the models' bones is registered once for this binary, by the initial ships'
// test beside this one (a second root would throw).

// Counts the battle messages by their first byte, so the test sees which weapon kinds fired.
class CountingOutlet : public BattleOutlet {
public:
    void sendToClient(int, const BitStream& stream) override { count(stream); }
    void broadcast(const BitStream& stream) override { count(stream); }
    std::map<uint8_t, int> byId;

private:
    void count(const BitStream& stream)
    {
        if (stream.getNumberOfBytesUsed() > 0)
            ++byId[stream.getData()[0]];
    }
};

class DefaultFleetsFightTest : public ShippedShipDataTest {
protected:
    void SetUp() override
    {
        ShippedShipDataTest::SetUp();
        seedRandom(5);
    }
    void TearDown() override
    {
        physics.reset();
        record.reset();
        match.reset();
        ShippedShipDataTest::TearDown();
    }

    void addFaction(int32_t id, int race)
    {
        FactionDefinition definition(id, id, L"Faction", race, 0, 1, -1, Ogre::Vector3::ZERO, Ogre::Vector3::ZERO);
        ASSERT_TRUE(match->addFaction(new Faction(definition, match.get())));
    }

    void deploy(int32_t faction, float x) { FleetPlacement::deploy(*match, faction, SYSTEM, x); }
    int shipsOf(int32_t faction) const { return FleetPlacement::shipsOf(*match, faction, SYSTEM); }

    TempProfile profile{true};
    std::unique_ptr<GameData> match = std::make_unique<GameData>("Server");
    std::unique_ptr<BattleRecord> record;
    std::unique_ptr<BulletDatas> physics;
    CountingOutlet outlet;
};

} // namespace

TEST_F(DefaultFleetsFightTest, HumansAndXorFightUntilOneSideIsGone)
{
    addFaction(0, 0);
    addFaction(1, 1);
    MatchFounder(*match).loadInitialSpaceships();
    match->setDiplomacyStatus(0, 1, DIPLOMACY_WAR);
    deploy(0, -250.0f);
    deploy(1, 250.0f);
    ASSERT_GE(shipsOf(0), 2);
    ASSERT_GE(shipsOf(1), 2);

    record = std::make_unique<BattleRecord>(3, SYSTEM, std::set<int32_t>{0, 1}, false, 1.0f, -1.0f, false);
    physics = std::make_unique<BulletDatas>(match.get(), record.get(), &outlet);
    physics->started = true;
    record->state = BattleRecord::STATE_RUNNING;

    int stepsTaken = 0;
    constexpr int LIMIT = 3000;
    while (!physics->finished && stepsTaken < LIMIT) {
        physics->stepBattle(0.1f);
        ++stepsTaken;
    }
    EXPECT_TRUE(physics->finished) << "humans left " << shipsOf(0) << ", xor left " << shipsOf(1);
    EXPECT_TRUE(shipsOf(0) == 0 || shipsOf(1) == 0) << shipsOf(0) << " against " << shipsOf(1);
    EXPECT_GT(shipsOf(0) + shipsOf(1), 0);
    // Both kinds of the shipped weapons took part: bullets and beams.
    EXPECT_GT(outlet.byId[BulletDatas::ID_BULLET_FIRED_MSG], 0);
    EXPECT_GT(outlet.byId[BulletDatas::ID_BEAM_MSG], 0);
}
