// Ship models: the XML form with scaled collision shapes, placements from the skeleton's bones, the cache
// record round trip and damaged records.
#include "SceneShipTestSupport.h"

#include <cstdio>
#include <memory>
#include <vector>

#include <tinyxml.h>

#include "core/BinaryFile.h"
#include "core/Box.h"
#include "core/Sphere.h"
#include "scene/ShipModel.h"
#include "scene/ShipModelRecord.h"
#include "scene/ShipModels.h"
#include "ships/CacheIO.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

const char* const kTwoTurretModel = R"(<model>
  <id>hull_a</id><mesh>humans_corvette.mesh</mesh><material>Ships/Humans</material><scaling>2</scaling>
  <scale x="1" y="2" z="3"/><position x="4" y="5" z="6"/>
  <collisionShapes>
    <sphere><center x="1" y="2" z="3"/><radius r="3"/></sphere>
    <box><size length="10" height="4" width="6"/><position x="1" y="0" z="0"/>
      <quaternionOrientation w="1" x="0" y="0" z="0"/></box>
    <cylinder/>
  </collisionShapes>
  <subModels>
    <model><id>turret_a</id><mesh>humans_wreck_part_a.mesh</mesh></model>
    <model><id>turret_b</id><mesh></mesh></model>
  </subModels>
</model>)";

class ShipModelTest : public ShipDataTest {
protected:
    std::unique_ptr<ShipModel> parse(const std::string& text)
    {
        TiXmlDocument document;
        document.Parse(text.c_str());
        std::unique_ptr<ShipModel> model(new ShipModel());
        model->parseXml(*document.RootElement());
        return model;
    }
    static std::vector<unsigned char> bytesOf(const ShipModel& model)
    {
        File file(std::tmpfile());
        EXPECT_TRUE(saveShipModelRecord(file.get(), model));
        std::rewind(file.get());
        std::vector<unsigned char> bytes;
        for (int c = std::fgetc(file.get()); c != EOF; c = std::fgetc(file.get()))
            bytes.push_back(static_cast<unsigned char>(c));
        return bytes;
    }
    static std::unique_ptr<ShipModel> readBytes(const std::vector<unsigned char>& bytes)
    {
        File file(std::tmpfile());
        std::fwrite(bytes.data(), 1, bytes.size(), file.get());
        std::rewind(file.get());
        return loadShipModelRecord(file.get());
    }
};

} // namespace

TEST_F(ShipModelTest, ShapesAreScaledOnceAndPlacementsComeFromTheBones)
{
    auto model = parse(kTwoTurretModel);
    EXPECT_EQ("hull_a", model->getName());
    EXPECT_EQ(2.0f, model->getScaling());
    EXPECT_EQ(Ogre::Vector3(1, 2, 3), model->scale);
    ASSERT_EQ(2u, model->getCollisionShapeCount());
    const auto* sphere = dynamic_cast<const Sphere*>(model->getCollisionShape(0));
    ASSERT_NE(nullptr, sphere);
    EXPECT_EQ(6.0f, sphere->radius);
    EXPECT_EQ(Ogre::Vector3(1, 2, 3), sphere->center);
    const auto* box = dynamic_cast<const Box*>(model->getCollisionShape(1));
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(20.0f, box->length);
    EXPECT_EQ(Ogre::Vector3(1, 0, 0), box->position);
    // The corvette's skeleton: "__dummy__", then four bones; sub-model i sits at entry i.
    ASSERT_EQ(5u, model->placementPositions.size());
    EXPECT_EQ(Ogre::Vector3::ZERO, model->placementPositions[0]);
    EXPECT_EQ(Ogre::Vector3(5, 4, 4), model->placementPositions[1]);
    ASSERT_EQ(2u, model->getSubModels().size());
    EXPECT_EQ("humans_corvette.skeleton", model->getSkeletonName());
    // The box of 40 x 8 x 14 with its turret markers, padded by the engine.
    const Ogre::Vector3 half = model->getMeshHalfSize();
    EXPECT_GT(half.x, 20.0f);
    EXPECT_LT(half.x, 21.0f);
    EXPECT_GT(half.z, 7.0f);
    // A sub-model without a mesh loads none and has no placements.
    const ShipModel& bare = *model->getSubModels()[1];
    EXPECT_FALSE(bare.getMesh());
    EXPECT_TRUE(bare.placementPositions.empty());
    EXPECT_EQ("", bare.getSkeletonName());
}

TEST_F(ShipModelTest, TheCacheRecordReadsBackTheSameModel)
{
    auto model = parse(kTwoTurretModel);
    const std::vector<unsigned char> bytes = bytesOf(*model);
    auto read = readBytes(bytes);
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(bytes, bytesOf(*read));
    EXPECT_EQ("Ships/Humans", read->materialName);
    EXPECT_EQ(Ogre::Vector3(4, 5, 6), read->position);
    const auto* sphere = dynamic_cast<const Sphere*>(read->getCollisionShape(0));
    ASSERT_NE(nullptr, sphere);
    EXPECT_EQ(6.0f, sphere->radius); // not scaled a second time
    // The placements of the sub-models come from the file, one per sub-model.
    ASSERT_EQ(2u, read->placementPositions.size());
    EXPECT_EQ(model->placementPositions[1], read->placementPositions[1]);
    EXPECT_TRUE(read->getMesh());
    EXPECT_EQ("turret_b", read->getSubModels()[1]->getName());
}

TEST_F(ShipModelTest, DamagedRecordsAreRefused)
{
    auto model = parse(kTwoTurretModel);
    const std::vector<unsigned char> bytes = bytesOf(*model);
    // Each field boundary and a sample of cuts: every shortened record fails.
    for (size_t cut = 0; cut < bytes.size(); cut += 7)
        EXPECT_EQ(nullptr, readBytes(std::vector<unsigned char>(bytes.begin(), bytes.begin() + cut))) << cut;
    // A name of 2,048 bytes, and a sub-model count the bytes left cannot hold.
    File longName(std::tmpfile());
    writeUInt32LE(longName.get(), 2048);
    std::fwrite(std::string(3000, 'x').data(), 1, 3000, longName.get());
    std::rewind(longName.get());
    EXPECT_EQ(nullptr, loadShipModelRecord(longName.get()));
    ShipModel empty;
    std::vector<unsigned char> counted = bytesOf(empty);
    counted[counted.size() - 8] = 0xFF; // the sub-model count
    EXPECT_EQ(nullptr, readBytes(counted));
}

TEST_F(ShipModelTest, ModelsRegisterAsViewsAndAMissingMeshIsLogged)
{
    const std::string path = writeFile("models.xml", std::string("<shipModels>") + kTwoTurretModel +
                                                         "<model><id>ghost</id><mesh>no_such.mesh</mesh></model>"
                                                         "<model><id>ghost</id></model></shipModels>");
    ASSERT_TRUE(ShipModels::loadXml(path));
    ResourceMananger* registry = ResourceMananger::getSingleton();
    const ShipModelView* view = registry->getResource<ShipModelView>("ShipModels", "hull_a");
    ASSERT_NE(nullptr, view);
    EXPECT_NE(nullptr, dynamic_cast<const ShipModel*>(view));
    const ShipModelView* ghost = registry->getResource<ShipModelView>("ShipModels", "ghost");
    ASSERT_NE(nullptr, ghost);
    EXPECT_EQ(Ogre::Vector3::ZERO, ghost->getMeshHalfSize());
    ASSERT_FALSE(logLines().empty());
    EXPECT_EQ(0u, logLines()[0].find("ShipModel: mesh 'no_such.mesh' of model 'ghost' could not be loaded"));
    EXPECT_TRUE(logged("ShipModels: model 'ghost' described twice, the later one dropped"));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(ShipModels::loadXml("data\\no_such_models.xml"));
    EXPECT_EQ("\n\nCould not load XML-File 'ShipModels.xml'\n", testing::internal::GetCapturedStdout());
}

TEST_F(ShipModelTest, TheBonesMeshIsShownWhenOneIsNamed)
{
    auto plain = parse("<model><id>p</id><mesh>humans_frigate.mesh</mesh></model>");
    EXPECT_EQ(plain->getMesh(), loadModelMesh(*plain));
    auto boned = parse("<model><id>b</id><mesh>humans_frigate.mesh</mesh><bonesMesh>humans_corvette.mesh</bonesMesh>"
                       "</model>");
    const Ogre::MeshPtr shown = loadModelMesh(*boned);
    ASSERT_TRUE(shown);
    EXPECT_EQ("humans_corvette.mesh", shown->getName());
}
