// Turning a layout into component instances and weapon mount poses, and the poses of its collision shapes.
#include "LayoutWorld.h"

#include "core/Shape.h"
#include "ships/MinerInstance.h"
#include "ships/RepairModuleInstance.h"
#include "ships/ShieldComponentInstance.h"
#include "ships/ShipModelView.h"
#include "ships/WeaponEventListener.h"
#include "ships/WeaponInstance.h"

namespace {
// Holds what createShpComponentInstances fills in and owns the instances in the map. Calling of()
// again on the same object adds to the same map and goes on counting.
class Instances {
public:
    ~Instances()
    {
        for (auto& entry : map)
            delete entry.second;
    }
    void of(const SpaceshipLayout& layout)
    {
        // The layout is treated as the root of its tree: no owner, base position at the origin and
        // no rotation. Positions expected in these tests are therefore in the hull's own space.
        layout.createShpComponentInstances(counter, map, poses, nullptr, Ogre::Vector3::ZERO,
                                           Ogre::Quaternion::IDENTITY, 0);
    }
    // A number that is not in the map throws, while an instance of another class gives null. A
    // null result thus means the wrong kind, not a missing entry.
    const WeaponInstance* weapon(int32_t number) const { return dynamic_cast<const WeaponInstance*>(map.at(number)); }

    // Holds the last number given out, so it starts at -1 for the first instance to be number 0.
    int32_t counter = -1;
    SpaceshipLayout::InstanceMap map;
    std::vector<WeaponMountPose> poses;
};

// Has no geometry: the pose tests use only a shape's address, as a key.
class FakeShape : public Shape {
public:
    FakeShape() : Shape(0) {}
    bool read(std::FILE*) override { return true; }
};

class ShapeModel : public ShipModelView {
public:
    explicit ShapeModel(size_t count) : shapes(count) {}
    const std::string& getName() const override { return name; }
    float getScaling() const override { return 1.0f; }
    size_t getCollisionShapeCount() const override { return shapes.size(); }
    // An index past the end gives null, so a caller may probe without checking the count first.
    const Shape* getCollisionShape(size_t index) const override
    {
        return index < shapes.size() ? &shapes[index] : nullptr;
    }
    Ogre::Vector3 getMeshHalfSize() const override { return Ogre::Vector3::UNIT_SCALE; }
    std::string getSkeletonName() const override { return std::string(); }

    std::string name = "shapes";
    // Sized once in the constructor and not changed after that, because growing it would move the
    // shapes and break the addresses used as keys.
    std::vector<FakeShape> shapes;
};

// Rotations leave small rounding errors, so positions are compared within a tolerance.
bool near(const Ogre::Vector3& a, const Ogre::Vector3& b) { return a.positionEquals(b, 1e-4f); }
} // namespace

using LayoutInstances = LayoutWorld;

TEST_F(LayoutInstances, ThreeWeaponsWithOneSymmetryCopyGiveFourConsecutiveInstances)
{
    mountOn(*frigate, 2, WEAPON_MOUNT_TURRET_LIGHT, Ogre::Vector3(0, 1, 0));
    // Ties the new mount to cell (2, 1), where the third laser is placed. Without it that laser
    // would have no mount and would yield no instance.
    frigate->bindMountToCell(WEAPON_MOUNT_TURRET_LIGHT, 2, 2, 1);
    SpaceshipLayout layout = frigateLayout();
    layout.addComponent(0, 0, laser, 0);
    layout.addComponent(1, 0, laser, 0);
    layout.addComponent(2, 1, laser, 0);
    Instances made;
    made.of(layout);
    ASSERT_EQ(4u, made.map.size());
    EXPECT_EQ(3, made.counter);
    struct Row {
        int32_t number;
        size_t placement;
        Ogre::Vector3 position;
    };
    // The first laser's cell leads to two mounts, mirrored in z. It takes numbers 0 and 1 with the
    // same placement, and the other two lasers follow with 2 and 3.
    for (const Row& row : {Row{0, 0, {1, 0, 2}}, Row{1, 0, {1, 0, -2}}, Row{2, 1, {-1, 0, 2}}, Row{3, 2, {0, 1, 0}}}) {
        const WeaponInstance* weapon = made.weapon(row.number);
        ASSERT_NE(nullptr, weapon) << row.number;
        EXPECT_EQ(row.number, weapon->instanceNumber);
        EXPECT_EQ(layout.getComponents()[row.placement].get(), weapon->placement) << row.number;
        EXPECT_TRUE(near(row.position, weapon->position)) << row.number;
        EXPECT_TRUE(near(Ogre::Vector3::ZERO, weapon->basePosition));
    }
    EXPECT_EQ(4u, made.poses.size()) << "one pose per weapon mount of the hull";
}

TEST_F(LayoutInstances, KindsGetTheirInstanceClassesAndAnUnboundWeaponIsReported)
{
    SpaceshipLayout layout = frigateLayout();
    layout.addComponent(0, 1, shield, 0);
    layout.addComponent(2, 1, repair, 0);
    layout.addComponent(3, 1, miner, 0);
    layout.addComponent(3, 0, engine, 0);
    // Shares cell (3, 1) with the miner, and no turret mount is bound there. The placement is kept
    // in the layout but gives no instance.
    layout.addComponent(3, 1, laser, 0);
    Instances made;
    made.of(layout);
    // Five placements, four instances. The laser without a mount uses up no number, and the others
    // are numbered in the order they were added.
    ASSERT_EQ(4u, made.map.size());
    EXPECT_NE(nullptr, dynamic_cast<ShieldComponentInstance*>(made.map.at(0)));
    EXPECT_EQ(nullptr, made.map.at(0)->owner);
    EXPECT_NE(nullptr, dynamic_cast<RepairModuleInstance*>(made.map.at(1)));
    auto* mining = dynamic_cast<MinerInstance*>(made.map.at(2));
    ASSERT_NE(nullptr, mining);
    EXPECT_EQ((std::map<ResourceType, float>{{1, 3.0f}, {2, 3.0f}}), mining->rates);
    EXPECT_EQ(0, made.map.at(3)->hitpoints);
    EXPECT_TRUE(logged("WeaponMountData for type 'turret_light' at point 'Point: (3,1)' not found on hull "
                       "'T/Hull/Frigate'"));
}

TEST_F(LayoutInstances, ModuleOnSideOneMirrorsItsMountsAndNumberingContinues)
{
    SpaceshipLayout layout = frigateLayout();
    layout.addComponent(0, 1, shield, 0);
    LayoutHullBinding* module = layout.addModule(pod, frigate->getModuleMount(0, 1));
    module->subLayout->addComponent(0, 0, laser, 0);
    module->subLayout->addComponent(1, 0, engine, 0);
    Instances made;
    // On this hull the parent's own shield comes first as number 0, then the module's laser as 1
    // and its engine as 2.
    made.of(layout);
    ASSERT_EQ(3u, made.map.size());
    const WeaponInstance* weapon = made.weapon(1);
    ASSERT_NE(nullptr, weapon);
    // The pod's origin: the frigate's mount (0, 0, 10) less the pod's own mount (0, 0, 1); its mount z mirrored.
    EXPECT_TRUE(near(Ogre::Vector3(0, 0, 9), weapon->basePosition));
    // The mount's mirrored offset from the pod's origin is (0, 1, -3), so z is 9 - 3 = 6.
    EXPECT_TRUE(near(Ogre::Vector3(0, 1, 6), weapon->position));
    // The engine uses no weapon mount and simply sits at the pod's origin.
    EXPECT_TRUE(near(Ogre::Vector3(0, 0, 9), made.map.at(2)->position));
    ASSERT_EQ(4u, made.poses.size());
    EXPECT_TRUE(near(Ogre::Vector3(0, 1, 6), made.poses[0].position)) << "a module's poses come before its parent's";
    // A pose describes the mount only. It has no link to a weapon at this stage, although a laser
    // was made for this very mount.
    EXPECT_EQ(nullptr, made.poses[0].weaponInstance);
}

TEST_F(LayoutInstances, XorWeaponsTakeTheHullMountsInOrderAfterTheModules)
{
    // Three lasers compete for two mounts. Shields are numbered first as 0 and 1, then the hull's
    // two lasers take 2 and 3 even though the second was added after the module. The module's
    // laser is last and gets nothing.
    SpaceshipLayout layout(L"Xor", 1, xorHull);
    layout.addComponent(0, 0, laser, 0);
    layout.addComponent(0, 1, shield, 0);
    LayoutHullBinding* module = layout.addModule(xorModule, xorHull->getModuleMount(0, 1));
    module->subLayout->addComponent(0, 0, laser, 0);
    module->subLayout->addComponent(1, 0, shield, 0);
    layout.addComponent(1, 0, laser, 0);
    Instances made;
    made.of(layout);
    ASSERT_EQ(4u, made.map.size()) << "the third weapon finds no mount and is dropped silently";
    EXPECT_NE(nullptr, dynamic_cast<ShieldComponentInstance*>(made.map.at(0)));
    EXPECT_NE(nullptr, dynamic_cast<ShieldComponentInstance*>(made.map.at(1))) << "the module's instances first";
    EXPECT_EQ(layout.getComponents()[0].get(), made.weapon(2)->placement);
    EXPECT_EQ(layout.getComponents()[2].get(), made.weapon(3)->placement) << "hull weapons before module weapons";
    EXPECT_TRUE(near(Ogre::Vector3(2, 0, 0), made.weapon(2)->position));
    EXPECT_TRUE(near(Ogre::Vector3(-2, 0, 0), made.weapon(3)->position));
    // Running out of mounts here is not logged, in contrast to an unbound weapon on the frigate.
    EXPECT_EQ(0u, logLineCount());
}

TEST_F(LayoutInstances, NoHullOrNoMountMakesNothingThere)
{
    SpaceshipLayout bare;
    bare.addComponent(0, 0, shield, 0);
    Instances made;
    made.of(bare);
    EXPECT_TRUE(made.map.empty());

    SpaceshipLayout layout = frigateLayout();
    // Adds the binding directly with a null mount, the same state that a file with an unknown
    // mount number leads to.
    layout.addModuleRecord(new LayoutHullBinding(new SpaceshipLayout(L"m", 9, pod), nullptr, &layout));
    layout.getModules()[0]->subLayout->addComponent(1, 0, shield, 0);
    // The same collector is used again. It was empty after the first layout, so the check below
    // speaks for this one alone.
    made.of(layout);
    EXPECT_TRUE(made.map.empty());
    SpaceshipLayout::PartPoses poses;
    layout.computePartPoses(poses, nullptr);
    EXPECT_TRUE(poses.empty());
}

TEST_F(LayoutInstances, CopiesKeepNumberPlacementPositionsAndHitpointsButNotListeners)
{
    SpaceshipLayout layout = frigateLayout();
    layout.addComponent(0, 0, laser, 0);
    // The listener outlives the instances: a weapon reports its end to its listeners.
    WeaponEventListener listener;
    Instances made;
    made.of(layout);
    ShipComponentInstance* original = made.map.at(0);
    // Two different values, neither of them zero, show which of the fields a copy takes over.
    original->maxHitpoints = 50;
    original->hitpoints = 40;
    original->addListener(&listener);
    // The clone is a separate object for the caller to delete. As it is declared last, it is
    // destroyed before the original and the listener.
    std::unique_ptr<ShipComponentInstance> copy(original->clone(nullptr));
    EXPECT_NE(nullptr, dynamic_cast<WeaponInstance*>(copy.get()));
    EXPECT_EQ(original->instanceNumber, copy->instanceNumber);
    EXPECT_EQ(original->placement, copy->placement);
    EXPECT_EQ(original->position, copy->position);
    EXPECT_EQ(40, copy->hitpoints);
    // The maximum is not carried over, so a copy has 40 hitpoints with a maximum of 0 until
    // someone sets it.
    EXPECT_EQ(0, copy->maxHitpoints);
    EXPECT_TRUE(copy->getListeners().empty());

    // The return value is the damage asked for, 60, and not the 40 hitpoints that were left. The
    // hitpoints themselves stop at zero.
    EXPECT_EQ(60, original->applyDamage(60));
    EXPECT_EQ(0, original->hitpoints);
    // Returns the amount restored: 50 from zero up to the maximum, then 0 because nothing is
    // missing any more.
    EXPECT_EQ(50, original->repair());
    EXPECT_EQ(0, original->repair());
}

TEST_F(LayoutInstances, PartPosesOfATwoLevelTree)
{
    ShapeModel frigateModel(1), podModel(1), tipModel(1);
    frigate->model = &frigateModel;
    pod->model = &podModel;
    tip->model = &tipModel;
    const Ogre::Quaternion quarter(Ogre::Degree(90.0f), Ogre::Vector3::UNIT_Y);
    // Changes the fixture's hull before the poses are computed, so that the turn of a mount is
    // passed down the tree.
    frigate->getModuleMount(0, 1)->orientations[3] = quarter;
    SpaceshipLayout layout = frigateLayout();
    LayoutHullBinding* first = layout.addModule(pod, frigate->getModuleMount(0, 1));
    first->subLayout->addModule(tip, pod->getModuleMount(1, 1));

    SpaceshipLayout::PartPoses poses;
    layout.computePartPoses(poses, nullptr);
    // The models are locals while the hulls belong to the fixture, so the pointers are cleared
    // before the models go. This comes ahead of the assertions, since a fatal one would leave the
    // function early.
    frigate->model = pod->model = tip->model = nullptr;
    ASSERT_EQ(3u, poses.size());
    const MountPose& own = poses.at(&frigateModel.shapes[0]);
    const MountPose& podPose = poses.at(&podModel.shapes[0]);
    const MountPose& tipPose = poses.at(&tipModel.shapes[0]);
    // Worked by hand: the pod turns a quarter about Y on the frigate's mount at (0, 0, 10) and a half turn about
    // its own mount at (0, 0, 1); the tip sits on the pod's mount (0, 2, 0) with its own mount at (0, 1, 0).
    EXPECT_TRUE(near(Ogre::Vector3::ZERO, own.position));
    // Three quarters about Y take the pod's own mount (0, 0, 1) to (-1, 0, 0). Subtracting that
    // from (0, 0, 10) gives (1, 0, 10).
    EXPECT_TRUE(near(Ogre::Vector3(1, 0, 10), podPose.position));
    EXPECT_TRUE(near(Ogre::Vector3(0, 0, 1), podPose.orientation * Ogre::Vector3::UNIT_X)) << "three quarters about Y";
    // Both mounts lie on the Y axis, so the turns do not move them: (1, 0, 10) plus (0, 2, 0) less
    // (0, 1, 0).
    EXPECT_TRUE(near(Ogre::Vector3(1, 1, 10), tipPose.position));
    // The tip adds another half turn to the pod's three quarters: 270 + 180 = 450 degrees, which
    // is the same as 90.
    EXPECT_TRUE(near(Ogre::Vector3(0, 0, -1), tipPose.orientation * Ogre::Vector3::UNIT_X)) << "a quarter about Y";
}
