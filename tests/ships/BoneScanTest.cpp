// The bone scan on hand-built skeletons: turret names with symmetry copies, sized turrets, module bones of
// two and four words, engines, the dock position and the names that are skipped.
#include "ShipTestSupport.h"

#include <OgreMath.h>

#include "ships/HullTables.h"

namespace {

// Feeds lists of invented bones to the hull's scan and compares the mounts, exhaust points, dock
// positions and log lines that come out. Each call of scan() makes a new model and a new hull and
// frees the ones before, so references and mount pointers from an earlier call must not be used
// afterwards. Weapon mounts are looked up by type (2 light, 3 medium, 4 heavy) and id, module
// mounts by size (0 light, 1 medium, 2 heavy) and id. The hull only points to its model; both
// belong to the fixture.
class BoneScanTest : public ShipDataTest {
protected:
    // The default scaling of 2 makes scaled and unscaled positions differ, so a test can tell
    // which of the two a bone got.
    ShipHull& scan(const std::vector<FakeShipModel::BoneSpec>& bones,
                   const std::vector<ShipHull::DeclaredModule>& declared = {}, float scaling = 2.0f)
    {
        // The counter gives each model a name of its own within a test, and the expected log lines
        // are built from that name.
        model.reset(new FakeShipModel("scan_model_" + std::to_string(++counter), scaling, bones));
        hull.reset(new ShipHull("scanned"));
        hull->race = 0;
        // The scan reads its bones from the model, so the model and the race are set first.
        hull->model = model.get();
        hull->scanModelBones(declared);
        return *hull;
    }
    static FakeShipModel::BoneSpec bone(const std::string& name, float x, float y, float z)
    {
        return FakeShipModel::bone(name, x, y, z);
    }

    std::unique_ptr<FakeShipModel> model;
    std::unique_ptr<ShipHull> hull;
    int counter = 0;
};

} // namespace

TEST_F(BoneScanTest, ASymBoneAddsAMirroredCopyWithAFreshId)
{
    // The dummy bone is passed over without a log line, as the empty log further down confirms.
    ShipHull& scanned = scan({bone("__dummy__", 0, 0, 0), bone("turret-light_3_sym", 1, 2, 3)});
    const WeaponMount* mount = scanned.getWeaponMount(2, 3);
    ASSERT_NE(nullptr, mount);
    EXPECT_EQ(Ogre::Vector3(2, 4, 6), mount->position); // scaled by the model's scaling
    ASSERT_EQ(1u, mount->symmetryCopies.size());
    // Kept by value, because the second scan() below frees this hull and its mounts.
    const int32_t copyId = *mount->symmetryCopies.begin();
    // Copies are numbered from 1000 upwards, away from small ids such as the 3 in the bone's name.
    EXPECT_GE(copyId, 1000);
    const WeaponMount* copy = scanned.getWeaponMount(2, copyId);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(Ogre::Vector3(2, 4, -6), copy->position);
    // Mirrored in z = 0 and kept a turn: the copy faces back along z.
    EXPECT_TRUE((copy->orientation * Ogre::Vector3::UNIT_Z).positionEquals(Ogre::Vector3(0, 0, -1), 1e-4f));
    EXPECT_TRUE(logLines().empty());

    // With "sym2" the copy stays at the position of its source instead of being mirrored.
    ShipHull& again = scan({bone("turret-medium_2_sym2", 1, 2, 3)});
    const WeaponMount* source = again.getWeaponMount(3, 2);
    ASSERT_NE(nullptr, source);
    const WeaponMount* inPlace = again.getWeaponMount(3, *source->symmetryCopies.begin());
    ASSERT_NE(nullptr, inPlace);
    EXPECT_GT(inPlace->mountId, copyId); // the counter is never reset
    EXPECT_EQ(source->position, inPlace->position);
}

TEST_F(BoneScanTest, MirroringKeepsATurnedMountATurn)
{
    const Ogre::Quaternion turn(Ogre::Degree(30), Ogre::Vector3::UNIT_Y);
    WeaponMount mount(1, 2);
    mount.position = Ogre::Vector3(1, 2, 3);
    mount.orientation = turn;
    std::unique_ptr<WeaponMount> copy(mount.createSymmetryMount(0));
    // A pure mirror cannot be written as a quaternion, so the copy's own x axis is reversed as
    // well. For 30 degrees x is (0.866, 0, -0.5); mirrored in z it is (0.866, 0, 0.5), and
    // reversed (-0.866, 0, -0.5), which is the expected vector.
    const Ogre::Vector3 x = turn * Ogre::Vector3::UNIT_X;
    EXPECT_TRUE((copy->orientation * Ogre::Vector3::UNIT_X).positionEquals(Ogre::Vector3(-x.x, -x.y, x.z), 1e-4f));
    EXPECT_NEAR(1.0f, copy->orientation.Norm(), 1e-4f);
}

TEST_F(BoneScanTest, SizedTurretsTakeOneWordAndMalformedNamesAreLogged)
{
    // Two spellings are valid: "turret_medium-4" has the size before the dash and the id after it,
    // while "turret-heavy_5" has both after the dash. The "sfx" and "muzzle" bones give neither a
    // mount nor a log line.
    ShipHull& scanned = scan({bone("turret_medium-4", 1, 0, 0), bone("turret_medium-4_x", 1, 0, 0),
                              bone("turret-light", 0, 0, 0), bone("turret-light_1_mirror", 0, 0, 0),
                              bone("turret-heavy_5", 0, 0, 0), bone("laser-1", 0, 0, 0), bone("a-b-c", 0, 0, 0),
                              bone("sfx-damage_stay_1", 0, 0, 0), bone("muzzle-1", 0, 0, 0)});
    EXPECT_NE(nullptr, scanned.getWeaponMount(3, 4));
    EXPECT_NE(nullptr, scanned.getWeaponMount(4, 5));
    const std::string model = this->model->getName();
    // The lines come in bone order. Only names that start with "turret-" and then fail get the "!
    // ! !" in front.
    const std::vector<std::string> expected = {
        "Bone 'turret_medium-4_x' of model '" + model + "' skipped",
        "! ! ! Bone 'turret-light' of model '" + model + "' skipped",
        "! ! ! Bone 'turret-light_1_mirror' of model '" + model + "' skipped",
        "Bone 'laser-1' of model '" + model + "' skipped",
        "Bone 'a-b-c' of model '" + model + "' skipped",
    };
    EXPECT_EQ(expected, logLines());
}

TEST_F(BoneScanTest, ModuleBonesOfTwoAndFourWordsOnlyWhenDeclared)
{
    // Four words stand for size, purpose letter, id and side. The "m" and "c" bones name the same
    // medium mount 1 and fill different purposes of it. "module-light_9" is well formed but not
    // declared, so it is left out without a log line.
    ShipHull& scanned = scan({bone("module-heavy_2", 1, 1, 1), bone("module-medium_m_1_l", 2, 0, 1),
                              bone("module-medium_c_1_r", 2, 0, -1), bone("module-light_9", 5, 5, 5),
                              bone("module-medium_m_1", 0, 0, 0)},
                             {{2, 2}, {1, 1}});
    const ModuleMount* heavy = scanned.getModuleMount(2, 2);
    ASSERT_NE(nullptr, heavy);
    EXPECT_EQ(MOUNT_SIDE_NONE, heavy->side);
    EXPECT_EQ(Ogre::Vector3(2, 2, 2), heavy->getPosition(1)); // purpose 3 stands in for any purpose
    const ModuleMount* medium = scanned.getModuleMount(1, 1);
    ASSERT_NE(nullptr, medium);
    EXPECT_EQ(0, medium->side); // the first bone made it; the second keeps its side
    // The "m" bone fills purpose 2 and the "c" bone purpose 0, both doubled by the scaling: (2, 0,
    // 1) becomes (4, 0, 2). Purpose 1 had no bone and stays at zero.
    EXPECT_EQ(Ogre::Vector3(4, 0, 2), medium->getPosition(2));
    EXPECT_EQ(Ogre::Vector3(4, 0, -2), medium->getPosition(0));
    EXPECT_EQ(Ogre::Vector3::ZERO, medium->getPosition(1));
    EXPECT_EQ(nullptr, scanned.getModuleMount(0, 9));
    EXPECT_EQ(2u, scanned.collectModuleMounts().size());
    EXPECT_EQ(std::vector<std::string>{"Bone 'module-medium_m_1' of model '" + model->getName() + "' skipped"},
              logLines());
}

TEST_F(BoneScanTest, EnginesAndTheDockPositionAreNotScaled)
{
    // The second bone repeats engine id 1, so it is logged and the first one stays, which is why z
    // is 1 and not -1 below. "huge" is no known size and the bone is skipped.
    ShipHull& scanned = scan({bone("engine-1_medium", -4, 0, 1), bone("engine-1_heavy", -4, 0, -1),
                              bone("engine-2_huge", 0, 0, 0), bone("dockpos-0", 0, 3, 0), bone("dockpos-1", 0, 5, 0)});
    ASSERT_NE(nullptr, scanned.getExhaustSet());
    EXPECT_EQ("humans/EngineGlow", scanned.getExhaustSet()->getName());
    const ExhaustPoint* point = scanned.getExhaustSet()->getItem(1);
    ASSERT_NE(nullptr, point);
    EXPECT_EQ(-4.0f, point->x);
    EXPECT_EQ(1.0f, point->z);
    EXPECT_EQ(1, point->size);
    EXPECT_EQ(1u, scanned.getExhaustSet()->size());
    // Both dock bones share one entry and the later one wins: y is 5, not 3, and not 10 as scaling
    // would make it.
    EXPECT_EQ(Ogre::Vector3(0, 5, 0), scanned.getDockPositions().at("dockpos").position);
    EXPECT_TRUE(logged("Exhaustdata for id '1' already exists on hull 'scanned'"));
    EXPECT_TRUE(logged("Bone 'engine-2_huge' of model '" + model->getName() + "' skipped"));
}

TEST_F(BoneScanTest, ASecondScanReportsEveryMountAgainAndKeepsTheFirst)
{
    ShipHull& scanned = scan({bone("turret-light_1", 1, 0, 0)});
    const WeaponMount* first = scanned.getWeaponMount(2, 1);
    // Called on the hull directly, because scan() would start again with an empty one. The same
    // pointer afterwards shows that the first mount was neither replaced nor moved.
    scanned.scanModelBones({});
    EXPECT_EQ(first, scanned.getWeaponMount(2, 1));
    EXPECT_TRUE(logged("WeaponMount 'turret_light' with id '1' already exists on shiphull 'scanned'"));
}

TEST_F(BoneScanTest, NoModelOrNoSkeletonGivesNoMounts)
{
    ShipHull bare("bare");
    // Without a model the scan returns quietly; a missing model or skeleton is not worth a log
    // line.
    bare.scanModelBones({});
    FakeShipModel boneless("boneless", 1.0f, {});
    bare.model = &boneless;
    bare.scanModelBones({});
    EXPECT_TRUE(bare.getWeaponMounts().empty());
    EXPECT_TRUE(logLines().empty());
}
