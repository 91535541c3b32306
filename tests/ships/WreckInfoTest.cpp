// Wreck parts placed at the bones of the wreck skeleton, and the names that place nothing.
#include "ShipTestSupport.h"

#include "ships/WreckInfo.h"

namespace {

// Adds nothing to the base fixture; it only gives these tests their own suite name.
class WreckInfoTest : public ShipDataTest {};

} // namespace

// A part's id and behaviour select its bone: id 1 with behaviour 0 takes "sfx-damage_stay_1", and
// behaviour 1 takes "sfx-damage_explode_1". Id 2 has no bone, so its position stays zero.
TEST_F(WreckInfoTest, PartsTakeTheirBonePositionByBehaviourAndId)
{
    FakeShipModel skeleton("wreck_a", 1.0f,
                           {FakeShipModel::bone("__dummy__", 0, 0, 0), FakeShipModel::bone("sfx-damage_stay_1", 1, 2, 3),
                            FakeShipModel::bone("sfx-damage_explode_1", 4, 5, 6),
                            FakeShipModel::bone("sfx-damage_stay", 9, 9, 9), FakeShipModel::bone("sfx-fire_1", 9, 9, 9),
                            FakeShipModel::bone("sfx-damage-stay_1", 9, 9, 9)},
                           "MODELS_HUMANS");
    WreckInfo info;
    info.skeletonName = skeleton.getSkeletonName();
    info.parts = {WreckPart{1, 0, Ogre::Vector3::ZERO, nullptr}, WreckPart{1, 1, Ogre::Vector3::ZERO, nullptr},
                  WreckPart{2, 0, Ogre::Vector3::ZERO, nullptr}};
    info.load();
    EXPECT_EQ(Ogre::Vector3(1, 2, 3), info.parts[0].position);
    EXPECT_EQ(Ogre::Vector3(4, 5, 6), info.parts[1].position);
    EXPECT_EQ(Ogre::Vector3::ZERO, info.parts[2].position);
    const std::string skipped = "' for WreckInfo '" + info.skeletonName + "'";
    // The first name lacks the number and the second has a hyphen in place of the underscore.
    // "sfx-fire_1" and "__dummy__" are passed over without a log line.
    const std::vector<std::string> expected = {"Bone skipped 'sfx-damage_stay" + skipped,
                                               "Bone skipped 'sfx-damage-stay_1" + skipped};
    EXPECT_EQ(expected, logLines());
    EXPECT_EQ(1, wreckPartBehaviourFromString("exp"));
    EXPECT_EQ(2, wreckPartBehaviourFromString("burn"));
}

// The log must hold exactly one line, which also proves that loading with an empty name wrote
// nothing.
TEST_F(WreckInfoTest, AMissingSkeletonIsLoggedAndAnEmptyNameDoesNothing)
{
    WreckInfo none;
    none.load();
    WreckInfo missing;
    missing.skeletonName = "no_such_wreck.skeleton";
    missing.parts.push_back(WreckPart());
    missing.load();
    EXPECT_EQ(std::vector<std::string>{"Skeleton 'no_such_wreck.skeleton' not found for WreckInfo"}, logLines());
    // The part keeps its starting position when there is no skeleton to read.
    EXPECT_EQ(Ogre::Vector3::ZERO, missing.parts[0].position);
}
