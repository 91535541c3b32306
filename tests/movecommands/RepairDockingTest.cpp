// A repair module that mends other units at the end of each round: it docks the first damaged friend in
// its radius at the carrier's "dockpos" (or mends it in place without one), adds its value each later round
// (172), releases it to a free position once whole (173), and keeps to its own faction, kinds and radius.
#include "MoveWorld.h"

#include <OgreMath.h>

#include "ships/RepairModuleComponent.h"
#include "ships/RepairModuleInstance.h"
#include "ships/RepairServices.h"

namespace {
// The server side as the module sees it: the match, and every update sent, in order.
class RecordingRepairServices : public RepairServices {
public:
    // A copy of the values at the moment of sending, so the entries still show each round's hit
    // points after the unit has changed again.
    struct Sent {
        int32_t message;
        int32_t unitId;
        int32_t hitpoints;
        Ogre::Vector3 position;
        Ogre::Quaternion orientation;
    };
    explicit RecordingRepairServices(GameData* match) : match(match) {}
    GameData* getServerGameData() override { return match; }
    void sendHitpointUpdate(const SpaceUnit& unit) override
    {
        // A hit point update carries no pose of its own, so the unit's current one is noted.
        sent.push_back({172, unit.id, unit.hitpoints, unit.position, unit.getOrientation()});
    }
    void sendDockingUpdate(const SpaceUnit& unit, const Ogre::Vector3& position,
                           const Ogre::Quaternion& orientation) override
    {
        // Here the pose is the one the caller passes, which lets a test compare what was sent with
        // where the unit really stands.
        sent.push_back({173, unit.id, unit.hitpoints, position, orientation});
    }
    std::vector<int32_t> messages() const
    {
        std::vector<int32_t> ids;
        for (const Sent& entry : sent)
            ids.push_back(entry.message);
        return ids;
    }
    // Not owned. It is taken from the fixture during SetUp, so a test calling newMatch()
    // afterwards would leave it pointing at a destroyed match.
    GameData* match;
    std::vector<Sent> sent;
};

// Turns +z into +x: the dock offset (0, 0, 50) becomes (50, 0, 0) on a carrier turned this way.
const Ogre::Quaternion kQuarterTurn(Ogre::Degree(90), Ogre::Vector3::UNIT_Y);
} // namespace

class RepairDockingTest : public MoveWorld {
protected:
    void SetUp() override
    {
        // Has to run first, since the services below are built on the match it creates.
        MoveWorld::SetUp();
        repair = shaped(new RepairModuleComponent("T/Repair"));
        // A ship at 50 of 100 therefore needs two mending rounds: 50, 75, 100.
        repair->value = 25.0f;
        // Kind 1 mends ships; the table of repairable units further down switches to 2 for
        // structures.
        repair->repairModuleType = 1;
        repair->radius = 400.0f;
        dockHull = hullOf("T/Hull/Dock");
        dockHull->addDockPosition("dockpos", {Ogre::Vector3(0, 0, 50), kQuarterTurn});
        services = std::make_unique<RecordingRepairServices>(data.get());
        RepairServices::install(services.get());
    }
    void TearDown() override
    {
        // The installed pointer is global while the services belong to this fixture, so it is
        // withdrawn before they are destroyed and before the match goes.
        RepairServices::install(nullptr);
        MoveWorld::TearDown();
    }

    Spaceship* addCarrier(int32_t id, ShipHull* of, const Ogre::Vector3& at)
    {
        const SpaceshipLayout layout = layoutWith({repair}, of);
        auto* carrier = new Spaceship(id, SPACEUNIT_SPACESHIP, 0, SYSTEM, at, &layout);
        // With the carrier turned, a dock offset that was added without rotating it would end up
        // in the wrong place.
        carrier->setOrientation(kQuarterTurn);
        admit(carrier);
        return carrier;
    }
    static RepairModuleInstance* moduleOf(const Spaceship& carrier)
    {
        // Takes the first repair module among the ship's components and gives null if there is
        // none. The module stays owned by the ship, so the pointer is good only as long as that
        // ship lives.
        for (const auto& entry : carrier.getInstances())
            if (auto* module = dynamic_cast<RepairModuleInstance*>(entry.second))
                return module;
        return nullptr;
    }
    Spaceship* damaged(int32_t id, const Ogre::Vector3& at, int32_t hitpoints, int32_t faction = 0)
    {
        Spaceship* ship = addShip(id, at, faction);
        // Set after construction, so the maximum is a round 100 whatever the hull would give.
        ship->hitpointsmax = 100;
        ship->hitpoints = hitpoints;
        return ship;
    }

    RepairModuleComponent* repair = nullptr;
    ShipHull* dockHull = nullptr;
    std::unique_ptr<RecordingRepairServices> services;
};

TEST_F(RepairDockingTest, ADamagedFriendDocksIsMendedEachRoundAndIsReleasedWhenWhole)
{
    Spaceship* carrier = addCarrier(1, dockHull, Ogre::Vector3(1000, 0, 0));
    Spaceship* friendly = damaged(30, Ogre::Vector3(1100, 0, 30), 50);
    ASSERT_NE(nullptr, moduleOf(*carrier));

    // Round 1: docked at the carrier's position + its orientation x (0, 0, 50), turned with it; not mended yet.
    carrier->activate();
    const Ogre::Vector3 dock(1050, 0, 0);
    EXPECT_TRUE(friendly->position.positionEquals(dock, 1e-3f));
    // The destination moves along with the position, so a docked ship has no old goal left to fly
    // to.
    EXPECT_TRUE(friendly->destination.positionEquals(dock, 1e-3f));
    // Turned by the carrier's quarter turn and the dock's: half a turn about the vertical.
    EXPECT_TRUE(friendly->face.positionEquals(Ogre::Vector3(-1, 0, 0), 1e-4f)) << friendly->face;
    EXPECT_TRUE(friendly->up.positionEquals(Ogre::Vector3::UNIT_Y, 1e-4f)) << friendly->up;
    EXPECT_EQ(50, friendly->hitpoints);
    // Only the docking update goes out in this round; mending and its 172 begin with the next one.
    ASSERT_EQ(std::vector<int32_t>{173}, services->messages());
    EXPECT_EQ(30, services->sent[0].unitId);
    EXPECT_TRUE(services->sent[0].position.positionEquals(dock, 1e-3f));

    // Rounds 2 and 3: +25 each, the second one makes it whole and releases it.
    carrier->activate();
    EXPECT_EQ(75, friendly->hitpoints);
    carrier->activate();
    EXPECT_EQ(100, friendly->hitpoints);
    // The third round sends twice: first the hit points that reach 100, then the release.
    EXPECT_EQ((std::vector<int32_t>{173, 172, 172, 173}), services->messages());
    EXPECT_EQ(75, services->sent[1].hitpoints);
    EXPECT_EQ(100, services->sent[2].hitpoints);
    EXPECT_EQ(-1, moduleOf(*carrier)->targetUnitId);
    // Released clear of the carrier's sphere and its own.
    EXPECT_GT(friendly->position.distance(carrier->position), 10.0f);
    // The position sent at release must be the one the match now holds, or the receivers would see
    // the ship elsewhere.
    EXPECT_TRUE(services->sent[3].position.positionEquals(friendly->position, 1e-3f));

    // Nobody left to mend.
    carrier->activate();
    EXPECT_EQ(4u, services->sent.size());
}

TEST_F(RepairDockingTest, WithoutADockPositionTheTargetIsMendedInPlace)
{
    // The default hull has no "dockpos", which is what selects mending in place.
    Spaceship* carrier = addCarrier(1, hull, Ogre::Vector3(1000, 0, 0));
    const Ogre::Vector3 at(1100, 0, 30);
    Spaceship* friendly = damaged(30, at, 90);
    carrier->activate();
    // The module counts as docked although nothing moved; this is what lets the next round start
    // mending.
    EXPECT_TRUE(moduleOf(*carrier)->docked);
    EXPECT_EQ(30, moduleOf(*carrier)->targetUnitId);
    EXPECT_EQ(at, friendly->position);
    // Neither position nor hit points changed in this round, so there is nothing to send.
    EXPECT_TRUE(services->sent.empty());
    carrier->activate();
    // 90 + 25 would be 115; the value is capped at the maximum.
    EXPECT_EQ(100, friendly->hitpoints);
    EXPECT_EQ(172, services->sent.at(0).message);
}

TEST_F(RepairDockingTest, ATargetThatLeavesTheMatchIsDroppedForTheNextOne)
{
    Spaceship* carrier = addCarrier(1, dockHull, Ogre::Vector3(1000, 0, 0));
    damaged(30, Ogre::Vector3(1100, 0, 0), 50);
    // Both ships are 100 away from the carrier and equally damaged, so distance does not decide
    // between them.
    damaged(31, Ogre::Vector3(900, 0, 0), 50);
    carrier->activate();
    EXPECT_EQ(30, moduleOf(*carrier)->targetUnitId);
    // The unit is destroyed outright, so the module can only find out by looking its stored id up
    // in the match.
    data->removeAndDestroySpaceUnit(30, false);
    carrier->activate();
    EXPECT_EQ(31, moduleOf(*carrier)->targetUnitId);
    // Dropping the lost target and docking the next one take a single round, and no release is
    // sent for the unit that is gone.
    EXPECT_EQ((std::vector<int32_t>{173, 173}), services->messages());
    EXPECT_EQ(31, services->sent[1].unitId);
}

TEST_F(RepairDockingTest, OnlyTheServersOwnCarrierDocks)
{
    Spaceship* carrier = addCarrier(1, dockHull, Ogre::Vector3(1000, 0, 0));
    damaged(30, Ogre::Vector3(1100, 0, 0), 50);
    // A copy for another match (a client's) under the same id.
    Spaceship copy(*carrier, nullptr);
    copy.activate();
    // The services are still installed and the match does hold a ship with id 1, yet the copy must
    // not act in its place.
    EXPECT_EQ(-1, moduleOf(copy)->targetUnitId);
    EXPECT_TRUE(services->sent.empty());
    // Without services the genuine carrier finds no server match either and leaves the damaged
    // ship alone.
    RepairServices::install(nullptr);
    carrier->activate();
    EXPECT_EQ(-1, moduleOf(*carrier)->targetUnitId);
}

TEST_F(RepairDockingTest, RepairableMeansOwnFactionTheModulesKindsWithinTheRadiusAndDamaged)
{
    Spaceship* carrier = addCarrier(1, dockHull, Ogre::Vector3(1000, 0, 0));
    RepairModuleInstance* module = moduleOf(*carrier);
    const struct {
        const char* name;
        int32_t moduleType;
        int32_t unitType;
        int32_t faction;
        float distance;
        // Damaged means fewer hit points than this maximum, so 0 of 0 counts as whole.
        int32_t hitpoints;
        int32_t maximum;
        int32_t system;
        bool repairable;
    } cases[] = {
        {"damaged ship", 1, SPACEUNIT_SPACESHIP, 0, 399.0f, 99, 100, SYSTEM, true},
        {"whole ship", 1, SPACEUNIT_SPACESHIP, 0, 100.0f, 100, 100, SYSTEM, false},
        {"maximum of 0", 1, SPACEUNIT_SPACESHIP, 0, 100.0f, 0, 0, SYSTEM, false},
        {"another faction", 1, SPACEUNIT_SPACESHIP, 1, 100.0f, 50, 100, SYSTEM, false},
        {"on the radius", 1, SPACEUNIT_SPACESHIP, 0, 400.0f, 50, 100, SYSTEM, false},
        {"another system", 1, SPACEUNIT_SPACESHIP, 0, 100.0f, 50, 100, SYSTEM + 1, false},
        {"structure by a ship module", 1, SPACEUNIT_STRUCTURE, 0, 100.0f, 50, 100, SYSTEM, false},
        {"ship by a structure module", 2, SPACEUNIT_SPACESHIP, 0, 100.0f, 50, 100, SYSTEM, false},
        {"structure by a structure module", 2, SPACEUNIT_STRUCTURE, 0, 100.0f, 50, 100, SYSTEM, true},
        {"deep-space structure", 2, SPACEUNIT_DEEPSPACESTRUCTURE, 0, 100.0f, 50, 100, SYSTEM, true},
        {"planet", 2, SPACEUNIT_PLANET, 0, 100.0f, 50, 100, SYSTEM, false},
    };
    // Each refused row breaks a single condition. The radius is exclusive: 399 is accepted and 400
    // is not.
    for (const auto& c : cases) {
        // Changes the component definition, not the module; the carrier built earlier must follow
        // it, as its module reads the kind from there.
        repair->repairModuleType = c.moduleType;
        // Never added to the match, because isRepairable judges just the unit it is given.
        SpaceUnit unit(40, c.unitType, c.faction, c.system, LOCATION_STARSYSTEM,
                       carrier->position + Ogre::Vector3(0, 0, c.distance));
        unit.hitpoints = c.hitpoints;
        unit.hitpointsmax = c.maximum;
        EXPECT_EQ(c.repairable, module->isRepairable(unit)) << c.name;
    }
}

TEST_F(RepairDockingTest, ACopyKeepsItsTargetButDocksItAgain)
{
    Spaceship* carrier = addCarrier(1, dockHull, Ogre::Vector3(1000, 0, 0));
    RepairModuleInstance* module = moduleOf(*carrier);
    ASSERT_NE(nullptr, module);
    EXPECT_EQ(-1, module->targetUnitId);
    EXPECT_FALSE(module->docked);

    // No unit 17 exists. Cloning carries the id over without looking it up.
    module->targetUnitId = 17;
    module->docked = true;
    // The caller owns the clone, hence the unique_ptr; the cast below only borrows it.
    std::unique_ptr<ShipComponentInstance> copy(module->clone(nullptr));
    auto* copied = dynamic_cast<RepairModuleInstance*>(copy.get());
    ASSERT_NE(nullptr, copied);
    EXPECT_EQ(17, copied->targetUnitId);
    EXPECT_FALSE(copied->docked);

    // A whole ship copied while its target is docked: the copy's module docks it at its next round end.
    Spaceship* friendly = damaged(30, Ogre::Vector3(1100, 0, 30), 50);
    // Clears the made-up target so that the next round searches afresh and finds ship 30.
    module->targetUnitId = -1;
    module->docked = false;
    carrier->activate();
    ASSERT_TRUE(module->docked);
    Spaceship shipCopy(*carrier, nullptr);
    EXPECT_EQ(30, moduleOf(shipCopy)->targetUnitId);
    EXPECT_FALSE(moduleOf(shipCopy)->docked);
    // Docking and copying alone mend nothing; hit points rise only from the round after docking.
    EXPECT_EQ(50, friendly->hitpoints);
}
