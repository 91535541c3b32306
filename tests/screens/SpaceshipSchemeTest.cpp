// The ship status scheme without a window: the scheme picture of a shipped hull found by its name, a hull
// without one refused, the eight status values of a ship lacking some component classes and a shield, and
// units that are not ships or are gone leaving the values alone.
#include "ScreensFixture.h"

#include <memory>
#include <vector>

#include "core/ResourceMananger.h"
#include "gamedata/SpaceUnitType.h"
#include "gui/GuiTextureInfo.h"
#include "screens/SpaceshipScheme.h"
#include "ships/ComponentPlacement.h"
#include "ships/ShipComponent.h"
#include "ships/ShipComponentInstance.h"
#include "ships/ShipHull.h"
#include "ships/ShipShield.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"

namespace {

// Ships are put into the fixture's game data, given components, and shown to a SpaceshipScheme,
// whose array of eight ratios is then read back. build() ties the scheme to a unit id and picks
// the picture; updateSystemStatus() recomputes the ratios from the unit as it is at that moment.
// Tests therefore change the ship first and call the update afterwards, since a changed ship alone
// does not alter the array.
class SpaceshipSchemeTest : public ScreensFixture {
protected:
    void SetUp() override
    {
        ScreensFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the lines below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        addFaction(1, L"Us", 0);
        shipped = std::make_unique<ShipHull>("Humans/ShipHull/Corvette");
        unknown = std::make_unique<ShipHull>("Test/ShipHull/WithoutScheme");
        scheme = std::make_unique<SpaceshipScheme>("StrategyStarsystem/MFD/SpaceshipStatus", "SpaceshipStatus");
    }

    Spaceship* addShip(int32_t id, ShipHull* hull, int32_t hitpoints, int32_t maximum)
    {
        SpaceshipLayout layout(L"test", 1, hull);
        auto* ship = new Spaceship(id, SPACEUNIT_SPACESHIP, 1, 7, Ogre::Vector3::ZERO, &layout);
        ship->hitpoints = hitpoints;
        ship->hitpointsmax = maximum;
        // The ship is registered with the game data and the returned pointer is only for access;
        // the tests never delete it themselves.
        EXPECT_TRUE(data.addSpaceUnit(ship, false));
        return ship;
    }

    // A mounted instance of a component of that class with its health.
    void mount(Spaceship* ship, int32_t componentClass, int32_t hitpoints, int32_t maximum)
    {
        // The component is held through a pointer, so the address given to the placement stays
        // valid when the vector grows.
        components.push_back(std::make_unique<ShipComponent>("Test/Class" + std::to_string(componentClass), 1));
        components.back()->componentClass = componentClass;
        placements.push_back(std::make_unique<ComponentPlacement>(components.back().get(), 0, 0, 0, nullptr));
        auto* instance = new ShipComponentInstance(Ogre::Vector3::ZERO, counter, placements.back().get(), ship);
        instance->hitpoints = hitpoints;
        instance->maxHitpoints = maximum;
        // The key is the instance's own number; two instances with the same number would replace
        // each other in the map.
        ship->instances[instance->instanceNumber] = instance;
    }

    std::unique_ptr<ShipHull> shipped;
    std::unique_ptr<ShipHull> unknown;
    std::vector<std::unique_ptr<ShipComponent>> components;
    std::vector<std::unique_ptr<ComponentPlacement>> placements;
    int32_t counter = 100;
    std::unique_ptr<SpaceshipScheme> scheme;
};

TEST_F(SpaceshipSchemeTest, AShippedHullHasASchemePictureAndAnUnknownOneIsRefused)
{
    EXPECT_FALSE(scheme->isVisible()) << "hidden until the screen shows a unit";
    Spaceship* corvette = addShip(10, shipped.get(), 400, 400);
    ASSERT_TRUE(scheme->build(corvette));
    ASSERT_NE(scheme->getTextureInfo(), nullptr);
    EXPECT_EQ(scheme->getTextureInfo()->id, "SpaceshipScheme/Humans/ShipHull/Corvette");

    Spaceship* odd = addShip(11, unknown.get(), 400, 400);
    // A refused build still takes over the unit id but keeps the previous picture, so the id and
    // the texture belong to different ships until the next successful build or clear().
    EXPECT_FALSE(scheme->build(odd));
    EXPECT_EQ(scheme->getUnitId(), 11);
    EXPECT_EQ(scheme->getTextureInfo()->id, "SpaceshipScheme/Humans/ShipHull/Corvette") << "the texture stays";
    scheme->clear();
    EXPECT_EQ(scheme->getUnitId(), -1);
}

TEST_F(SpaceshipSchemeTest, MissingClassesAndAMissingShieldShowZeroAndTheLastInstanceWins)
{
    Spaceship* ship = addShip(10, shipped.get(), 300, 400);
    mount(ship, 0, 5, 10);
    mount(ship, 3, 10, 10);
    mount(ship, 3, 2, 8);
    mount(ship, 4, 0, 0);
    mount(ship, 7, 9, 9);
    ASSERT_TRUE(scheme->build(ship));
    // Index 0 is 5/10, index 2 is 2/8 from the later of the two class 3 instances, index 5 is the
    // hull at 300/400 and index 7 is 9/9. The class 4 instance with 0 of 0 must not bring in a
    // NaN, which would never compare equal. The ratios used are exact in binary, so plain equality
    // works.
    const std::array<float, 8> expected{0.5f, 0.0f, 0.25f, 0.0f, 0.0f, 0.75f, 0.0f, 1.0f};
    EXPECT_EQ(scheme->getStatus(), expected);

    // The shield is added after build(), so the update has to pick it up without a rebuild: 40 of
    // 100 gives 0.4, which is not exact in binary and needs the tolerant comparison.
    ship->shield = new ShipShield(ship);
    ship->shield->capacity = 100;
    ship->shield->energy = 40.0f;
    ship->hitpointsmax = 0;
    scheme->updateSystemStatus();
    EXPECT_FLOAT_EQ(scheme->getStatus()[6], 0.4f);
    EXPECT_EQ(scheme->getStatus()[5], 0.0f) << "a maximum of 0 hit points gives an empty hull, not NaN";
}

TEST_F(SpaceshipSchemeTest, OtherUnitKindsAndUnitsThatAreGoneLeaveTheValues)
{
    Spaceship* ship = addShip(10, shipped.get(), 200, 400);
    mount(ship, 0, 5, 10);
    ASSERT_TRUE(scheme->build(ship));
    const std::array<float, 8> shown = scheme->getStatus();
    // Makes a wrongly performed update visible: the hull was shown as 200/400 = 0.5 and would now
    // become 0.25.
    ship->hitpoints = 100;
    for (int32_t kind : {static_cast<int32_t>(SPACEUNIT_PLANET), 0}) {
        ship->unitType = kind;
        scheme->updateSystemStatus();
        EXPECT_EQ(scheme->getStatus(), shown) << kind;
    }
    // With an accepted kind the pending change comes through, which shows that the kind alone had
    // held it back.
    ship->unitType = SPACEUNIT_DEEPSPACESTRUCTURE;
    scheme->updateSystemStatus();
    EXPECT_FLOAT_EQ(scheme->getStatus()[5], 0.25f) << "stations are shown";
    const std::array<float, 8> last = scheme->getStatus();
    // The ship pointer dangles from here on, so the test compares against a copy of the values and
    // no longer touches the ship.
    data.removeAndDestroySpaceUnit(10, false);
    scheme->updateSystemStatus();
    EXPECT_EQ(scheme->getStatus(), last);
}

} // namespace
