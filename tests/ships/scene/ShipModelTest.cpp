// Ship models: the XML form with scaled collision shapes, placements from the skeleton's bones, the cache
// record round trip and damaged records.
#include "SceneShipTestSupport.h"

#include <cstdio>
#include <memory>
#include <vector>

#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <tinyxml.h>

#include "core/BinaryFile.h"
#include "core/Box.h"
#include "core/Sphere.h"
#include "scene/ShipModel.h"
#include "scene/ShipModelRecord.h"
#include "scene/ShipModels.h"
#include "scene/StarsystemModels.h"
#include "gamedata/FactionDefinition.h"
#include "gamedata/LocalFaction.h"
#include "ships/CacheIO.h"

namespace {

// Deleter for the FILE handles the helpers open. unique_ptr skips its deleter on a null pointer,
// so fclose is never handed null, and closing a std::tmpfile stream also removes its file, which
// is why no test deletes one by hand.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The values are chosen so that a mix-up shows: the uniform scaling (2) differs from the per-axis
// scale (1, 2, 3), and the sizes change visibly when doubled, a radius of 3 to 6 and a length of
// 10 to 20. The empty cylinder must yield no shape, and the second sub-model has an empty mesh
// name to exercise the path without a mesh.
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

// Takes a model through its forms: parse turns XML into an object, bytesOf turns the object into a
// cache record, and readBytes turns a record back into an object. The record tests compare or
// damage the bytes between the last two steps.
class ShipModelTest : public ShipDataTest {
protected:
    // The document lives only until this returns, so a parsed model must not keep pointers into
    // the XML tree. The text needs a root element, because the result of RootElement is
    // dereferenced unchecked.
    std::unique_ptr<ShipModel> parse(const std::string& text)
    {
        TiXmlDocument document;
        document.Parse(text.c_str());
        std::unique_ptr<ShipModel> model(new ShipModel());
        model->parseXml(*document.RootElement());
        return model;
    }
    // Saves into a temporary file and reads the whole file back, so that records can be compared
    // and altered in memory. A failed save is reported through EXPECT_TRUE, and whatever was
    // written is still returned.
    static std::vector<unsigned char> bytesOf(const ShipModel& model)
    {
        File file(std::tmpfile());
        EXPECT_TRUE(saveShipModelRecord(file.get(), model));
        // The stream stands at its end after the save, and C also demands a repositioning between
        // writing and reading the same stream.
        std::rewind(file.get());
        std::vector<unsigned char> bytes;
        // The character stays an int until it has been compared, otherwise a 0xFF byte in the
        // record could be taken for EOF and cut the result short.
        for (int c = std::fgetc(file.get()); c != EOF; c = std::fgetc(file.get()))
            bytes.push_back(static_cast<unsigned char>(c));
        return bytes;
    }
    // The way back from bytesOf. The loader's result is passed on untouched, so a refused record
    // arrives as null, which is what the damage tests look for.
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
    // Three elements stand under collisionShapes but only two shapes come out: the cylinder is
    // passed over, and the sphere and box keep their order in the file.
    ASSERT_EQ(2u, model->getCollisionShapeCount());
    const auto* sphere = dynamic_cast<const Sphere*>(model->getCollisionShape(0));
    ASSERT_NE(nullptr, sphere);
    // The radius is multiplied by the scaling, 3 * 2 = 6, while the centre below keeps its XML
    // value. The box behaves alike: its length becomes 10 * 2 = 20 and its position stays (1, 0,
    // 0).
    EXPECT_EQ(6.0f, sphere->radius);
    EXPECT_EQ(Ogre::Vector3(1, 2, 3), sphere->center);
    const auto* box = dynamic_cast<const Box*>(model->getCollisionShape(1));
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(20.0f, box->length);
    EXPECT_EQ(Ogre::Vector3(1, 0, 0), box->position);
    // The corvette's skeleton: "__dummy__", then four bones; sub-model i sits at entry i.
    ASSERT_EQ(5u, model->placementPositions.size());
    // Entry 0 belongs to the dummy bone at the origin, so the first real bone is entry 1. Code
    // that pairs sub-models with placements has to count the dummy too.
    EXPECT_EQ(Ogre::Vector3::ZERO, model->placementPositions[0]);
    EXPECT_TRUE(Ogre::Vector3(0.5f, 0.4f, 0.4f).positionEquals(model->placementPositions[1], 1e-5f));
    ASSERT_EQ(2u, model->getSubModels().size());
    EXPECT_EQ("humans_corvette.skeleton", model->getSkeletonName());
    // The hull in its envelope of 4 x 0.8 x 1.4, the nacelles' nozzles past the stern, the wings out wide.
    const Ogre::Vector3 half = model->getMeshHalfSize();
    // Half of the 4-long envelope is 2.0, and the nozzles push the value slightly past it. Staying
    // below 2.2 also shows that the half size is the mesh's own, because the model's scaling of 2
    // would bring it above 4.
    EXPECT_GT(half.x, 2.0f);
    EXPECT_LT(half.x, 2.2f);
    EXPECT_GT(half.z, 0.8f);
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
    // Saving the model that was read must give the same bytes, which covers each field the record
    // holds in one comparison. The single checks below add what equal bytes can't show, such as
    // the mesh being loaded again.
    EXPECT_EQ(bytes, bytesOf(*read));
    EXPECT_EQ("Ships/Humans", read->materialName);
    EXPECT_EQ(Ogre::Vector3(4, 5, 6), read->position);
    const auto* sphere = dynamic_cast<const Sphere*>(read->getCollisionShape(0));
    ASSERT_NE(nullptr, sphere);
    EXPECT_EQ(6.0f, sphere->radius); // not scaled a second time
    // The placements of the sub-models come from the file, one per sub-model.
    ASSERT_EQ(2u, read->placementPositions.size());
    // The parsed model has five placements, one per bone, but the record brings back two, one per
    // sub-model. Entry 1 must therefore still be the first turret bone and not a renumbered one.
    EXPECT_EQ(model->placementPositions[1], read->placementPositions[1]);
    EXPECT_TRUE(read->getMesh());
    EXPECT_EQ("turret_b", read->getSubModels()[1]->getName());
}

TEST_F(ShipModelTest, DamagedRecordsAreRefused)
{
    auto model = parse(kTwoTurretModel);
    // The intact record from which the cuts are taken. They run 0, 7, 14 and so on and stay below
    // the full size, so an empty file is among them and the complete record is not.
    const std::vector<unsigned char> bytes = bytesOf(*model);
    // Each field boundary and a sample of cuts: every shortened record fails.
    for (size_t cut = 0; cut < bytes.size(); cut += 7)
        EXPECT_EQ(nullptr, readBytes(std::vector<unsigned char>(bytes.begin(), bytes.begin() + cut))) << cut;
    // A name of 2,048 bytes, and a sub-model count the bytes left cannot hold.
    File longName(std::tmpfile());
    // The name is preceded by its length. 3,000 characters follow a stated length of 2,048, so the
    // name's own bytes are all there and the refusal can't come from running out of them.
    writeUInt32LE(longName.get(), 2048);
    std::fwrite(std::string(3000, 'x').data(), 1, 3000, longName.get());
    std::rewind(longName.get());
    EXPECT_EQ(nullptr, loadShipModelRecord(longName.get()));
    // A default model has no sub-models, so its record ends in a short fixed tail and the count
    // can be reached by its distance from the end.
    ShipModel empty;
    std::vector<unsigned char> counted = bytesOf(empty);
    // The count lies eight bytes before the end. A field added after it in the record format moves
    // it, and this offset has to follow. Changing one byte turns the zero into a count that the
    // few bytes left can't supply.
    counted[counted.size() - 8] = 0xFF; // the sub-model count
    EXPECT_EQ(nullptr, readBytes(counted));
}

TEST_F(ShipModelTest, ModelsRegisterAsViewsAndAMissingMeshIsLogged)
{
    // Three cases in one file: a complete model, one whose mesh doesn't exist, and a second
    // description under an id already taken.
    const std::string path = writeFile("models.xml", std::string("<shipModels>") + kTwoTurretModel +
                                                         "<model><id>ghost</id><mesh>no_such.mesh</mesh></model>"
                                                         "<model><id>ghost</id></model></shipModels>");
    // Neither the missing mesh nor the duplicate id makes the load fail. Both are only logged, and
    // the remaining models are still registered.
    ASSERT_TRUE(ShipModels::loadXml(path));
    ResourceMananger* registry = ResourceMananger::getSingleton();
    const ShipModelView* view = registry->getResource<ShipModelView>("ShipModels", "hull_a");
    ASSERT_NE(nullptr, view);
    // The registry is asked for the view type, but the object behind it is the full ShipModel, so
    // code holding a view can get back to the model by a cast.
    EXPECT_NE(nullptr, dynamic_cast<const ShipModel*>(view));
    const ShipModelView* ghost = registry->getResource<ShipModelView>("ShipModels", "ghost");
    ASSERT_NE(nullptr, ghost);
    // The model is registered even though its mesh could not be loaded, and its half size is then
    // zero, a value that callers have to expect.
    EXPECT_EQ(Ogre::Vector3::ZERO, ghost->getMeshHalfSize());
    ASSERT_FALSE(logLines().empty());
    // A find result of 0 means that the line starts with this text, leaving open whatever follows
    // it. Being the first line also shows that the complete hull_a logged nothing before it.
    EXPECT_EQ(0u, logLines()[0].find("ShipModel: mesh 'no_such.mesh' of model 'ghost' could not be loaded"));
    EXPECT_TRUE(logged("ShipModels: model 'ghost' described twice, the later one dropped"));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(ShipModels::loadXml("data\\no_such_models.xml"));
    // A file that can't be opened is reported on standard output and not in the log, hence the
    // capture. The message names a fixed file, not the path that was passed in.
    EXPECT_EQ("\n\nCould not load XML-File 'ShipModels.xml'\n", testing::internal::GetCapturedStdout());
}

TEST_F(ShipModelTest, TheBonesMeshIsShownWhenOneIsNamed)
{
    auto plain = parse("<model><id>p</id><mesh>humans_frigate.mesh</mesh></model>");
    // Without a bonesMesh element the shown mesh is the very one the model already holds. With
    // one, as below, the named mesh is returned in place of the model's own.
    EXPECT_EQ(plain->getMesh(), loadModelMesh(*plain));
    auto boned = parse("<model><id>b</id><mesh>humans_frigate.mesh</mesh><bonesMesh>humans_corvette.mesh</bonesMesh>"
                       "</model>");
    const Ogre::MeshPtr shown = loadModelMesh(*boned);
    ASSERT_TRUE(shown);
    EXPECT_EQ("humans_corvette.mesh", shown->getName());
}

namespace {

// Adds what instantiating a model needs: a scene manager, globals with team and tech core colours,
// and the hull's material. The tests then inspect the nodes and entities that instantiate leaves
// under a fresh child of the root node.
class ShipModelInstanceTest : public ShipModelTest {
protected:
    void SetUp() override
    {
        ShipModelTest::SetUp();
        // The default primary colour has no alpha, which must read as 1, while the secondary
        // states 0.5. Laser is the only tech core given a colour, so another core has to take the
        // fallback.
        useGlobals("<teamColors><defaultPrimary><r value=\"0.1\"/><g value=\"0.2\"/><b value=\"0.3\"/></defaultPrimary>"
                   "<defaultSecondary><r value=\"0.4\"/><g value=\"0.5\"/><b value=\"0.6\"/><a value=\"0.5\"/>"
                   "</defaultSecondary></teamColors><techCoreColors><Laser><r value=\"1\"/><g value=\"0.25\"/>"
                   "<b value=\"0\"/></Laser></techCoreColors>" +
                   ShipDataTest::boardGlobals());
        manager = Ogre::Root::getSingleton().createSceneManager();
        // Ogre throws when a second resource of the same name is created in a group, so the
        // material is made only if an earlier test hasn't left it behind.
        if (!Ogre::MaterialManager::getSingleton().resourceExists("Ships/Humans", Ogre::RGN_DEFAULT))
            Ogre::MaterialManager::getSingleton().create("Ships/Humans", Ogre::RGN_DEFAULT);
    }
    // The definition source goes first: a test may have installed a lambda that refers to its own
    // local variables, and those no longer exist here. Destroying the scene manager then takes the
    // entities and nodes with it.
    void TearDown() override
    {
        LocalFaction::setDefinitionSource({});
        Ogre::Root::getSingleton().destroySceneManager(manager);
        ShipModelTest::TearDown();
    }
    // Reads the colour slots from the first sub-entity. Ogre throws for an index that was never
    // set, so a slot that instantiate forgot fails the test instead of reading as zero.
    static Ogre::Vector4 parameter(const Ogre::Entity* entity, size_t index)
    {
        return entity->getSubEntity(0)->getCustomParameter(index);
    }
    Ogre::SceneNode* rootNode() const { return manager->getRootSceneNode(); }

    // Owned by the Ogre root, which creates it in SetUp and destroys it in TearDown, hence the
    // plain pointer.
    Ogre::SceneManager* manager = nullptr;
};

} // namespace

TEST_F(ShipModelInstanceTest, TheEntityIsNamedAfterBothNamesAndTheSubModelsSitAtTheirPlacements)
{
    auto model = parse(kTwoTurretModel); // the corvette's five bones
    Ogre::SceneNode* parent = rootNode()->createChildSceneNode();
    Ogre::Entity* entity = model->instantiate(parent, manager, "ship7", -1);
    ASSERT_NE(entity, nullptr);
    // The name is the given entity name, a colon and the model's id. The sub-models use the same
    // prefix, not their parent's full name, so the turret is "ship7:turret_a".
    EXPECT_EQ(entity->getName(), "ship7:hull_a");
    EXPECT_EQ(entity->getParentSceneNode(), parent);
    // Ogre's scene queries test these flags against a mask, so with no bit set no query mask can
    // match the entity.
    EXPECT_EQ(entity->getQueryFlags(), 0u);
    EXPECT_EQ(entity->getSubEntity(0)->getMaterialName(), "Ships/Humans");
    // The node takes the uniform scaling of 2 on all axes. The model's separate scale of (1, 2, 3)
    // doesn't appear here.
    EXPECT_EQ(parent->getScale(), Ogre::Vector3(2.0f));
    // Sub-model i at placement entry i: "__dummy__" (the origin), then the first turret bone.
    ASSERT_EQ(parent->numChildren(), 2u);
    // getChild returns the base Node type. The children of a scene node are scene nodes, so the
    // static cast holds.
    auto* first = static_cast<Ogre::SceneNode*>(parent->getChild(0));
    auto* second = static_cast<Ogre::SceneNode*>(parent->getChild(1));
    EXPECT_EQ(first->getPosition(), model->placementPositions[0]);
    EXPECT_EQ(second->getPosition(), model->placementPositions[1]);
    EXPECT_TRUE(second->getPosition().positionEquals(Ogre::Vector3(0.5f, 0.4f, 0.4f), 1e-5f));
    EXPECT_EQ(second->getOrientation(), model->placementOrientations[1]);
    // The sub-model with a mesh has its own entity; the one without has none.
    ASSERT_EQ(first->numAttachedObjects(), 1u);
    EXPECT_EQ(first->getAttachedObject(0)->getName(), "ship7:turret_a");
    EXPECT_EQ(second->numAttachedObjects(), 0u);
    // No entity name: the engine chooses one.
    Ogre::Entity* unnamed = model->instantiate(rootNode()->createChildSceneNode(), manager, "", -1);
    ASSERT_NE(unnamed, nullptr);
    EXPECT_NE(unnamed->getName(), entity->getName());
    // The turret is built a second time by the unnamed call. An empty name must not lead to a name
    // clash, which would have logged a line.
    EXPECT_TRUE(logLines().empty());
}

TEST_F(ShipModelInstanceTest, ColoursComeFromTheLocalFactionOrTheDefaultsAndFromTheTechCore)
{
    auto model = parse("<model><id>hull_b</id><mesh>humans_frigate.mesh</mesh></model>");
    // Two different colour indexes, so that a swap of primary and secondary would show. The last
    // check of the test makes sure that 2 and 5 really give different colours.
    FactionDefinition local;
    local.primary = 2;
    local.secondary = 5;
    const Ogre::ColourValue defaultPrimary(0.1f, 0.2f, 0.3f, 1.0f);
    const Ogre::ColourValue defaultSecondary(0.4f, 0.5f, 0.6f, 0.5f);
    // Each row sets whether there is a local faction and which core is fitted, and the two choices
    // act independently. Core -1 stands for none and gives white, core 4 picks up the configured
    // Laser colour with alpha 1, and core 7 has no entry.
    const struct {
        bool withLocal;
        int32_t techCore;
        Ogre::ColourValue primary, secondary, core;
    } cases[] = {
        {false, -1, defaultPrimary, defaultSecondary, Ogre::ColourValue::White},
        {false, 4, defaultPrimary, defaultSecondary, Ogre::ColourValue(1.0f, 0.25f, 0.0f, 1.0f)},
        {true, -1, local.getPrimaryTeamColor(), local.getSecondaryTeamColor(), Ogre::ColourValue::White},
        // A core without a configured colour reads the globals' missing-section white.
        {true, 7, local.getPrimaryTeamColor(), local.getSecondaryTeamColor(), Ogre::ColourValue::White},
    };
    int n = 0;
    for (const auto& c : cases) {
        // The lambda refers to this row and to the local faction, so it is replaced in each round
        // before the next model is built, and TearDown removes the last one.
        LocalFaction::setDefinitionSource([&]() -> const FactionDefinition* { return c.withLocal ? &local : nullptr; });
        Ogre::Entity* entity =
            model->instantiate(rootNode()->createChildSceneNode(), manager, "ship" + std::to_string(++n), c.techCore);
        ASSERT_NE(entity, nullptr);
        const auto vector = [](const Ogre::ColourValue& v) { return Ogre::Vector4(v.r, v.g, v.b, v.a); };
        // Slots 1, 2 and 3 hold primary, secondary and core colour, with the alpha in w. Changing
        // the numbering means changing whatever reads these parameters as well.
        EXPECT_EQ(parameter(entity, 1), vector(c.primary)) << n;
        EXPECT_EQ(parameter(entity, 2), vector(c.secondary)) << n;
        EXPECT_EQ(parameter(entity, 3), vector(c.core)) << n;
    }
    EXPECT_NE(local.getPrimaryTeamColor(), local.getSecondaryTeamColor());
}

TEST_F(ShipModelInstanceTest, ExtraSubModelsGoToTheOriginWithOneLineAndNoMeshMakesNoEntity)
{
    // The frigate's five placements, six sub-models of which the last has none; two share a name.
    std::string text = "<model><id>hull_c</id><mesh>humans_frigate.mesh</mesh><subModels>";
    // Indexes 0 and 1 both become "part0" and the rest keep their number, which gives part0,
    // part0, part2, part3, part4, part5.
    for (int i = 0; i < 6; ++i)
        text += "<model><id>part" + std::to_string(i < 2 ? 0 : i) + "</id><mesh>humans_wreck_part_a.mesh</mesh></model>";
    text += "</subModels></model>";
    auto model = parse(text);
    ASSERT_EQ(model->placementPositions.size(), 5u);
    Ogre::SceneNode* parent = rootNode()->createChildSceneNode();
    ASSERT_NE(model->instantiate(parent, manager, "ship9", -1), nullptr);
    ASSERT_EQ(parent->numChildren(), 6u);
    // Sub-model 5 is the first index beyond the five placements and falls back to the origin,
    // while sub-model 4 still gets the last entry. Together the two checks pin the boundary.
    EXPECT_EQ(static_cast<Ogre::SceneNode*>(parent->getChild(5))->getPosition(), Ogre::Vector3::ZERO);
    EXPECT_EQ(static_cast<Ogre::SceneNode*>(parent->getChild(4))->getPosition(), model->placementPositions[4]);
    const std::vector<std::string> lines = logLines();
    // Exactly two lines in the order in which the sub-models are built: the name clash comes at
    // index 1, the lack of a placement at index 5.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "ShipModel: entity 'ship9:part0' exists, the copy gets an engine-chosen name");
    EXPECT_EQ(lines[1], "ShipModel: model 'hull_c' has no placement for sub-model 5, placed at the origin");

    auto bare = parse("<model><id>empty</id><scaling>3</scaling></model>");
    Ogre::SceneNode* node = rootNode()->createChildSceneNode();
    // Without a mesh there is no entity to return, but the node is still scaled to 3, so a null
    // result doesn't mean that nothing was done.
    EXPECT_EQ(bare->instantiate(node, manager, "ship10", -1), nullptr);
    EXPECT_EQ(node->numAttachedObjects(), 0u);
    EXPECT_EQ(node->getScale(), Ogre::Vector3(3.0f));
}

TEST_F(ShipModelTest, AMissingStarsystemModelFileIsReportedOnTheStandardOutput)
{
    testing::internal::CaptureStdout();
    // Adding a suffix to the path of a file just written gives a name in an existing folder under
    // which no file was created.
    EXPECT_FALSE(StarsystemModels::loadXml(writeFile("elsewhere.txt", "") + ".missing"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n\nCould not load XML-File 'StarsystemModels.xml'\n");
    ResourceTable<ShipModelView>* table = ResourceMananger::getSingleton()->getTable<ShipModelView>("StarsystemModels");
    // After a failed load the category may be absent or present and empty. Both count as nothing
    // registered.
    EXPECT_TRUE(!table || table->size() == 0);
    // A file that loads registers its models under their ids.
    ASSERT_TRUE(StarsystemModels::loadXml(writeFile("StarsystemModels.xml",
                                                    "<starsystemModels><model><id>Asteroid/s</id></model>"
                                                    "<model><id>Stargate/01</id><scaling>4</scaling></model>"
                                                    "</starsystemModels>")));
    const ShipModelView* gate =
        ResourceMananger::getSingleton()->getResource<ShipModelView>("StarsystemModels", "Stargate/01");
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->getScaling(), 4.0f);
    // The registry is a singleton and would carry these models into later tests. The gate pointer
    // must not be used after this.
    ResourceMananger::getSingleton()->releaseCategory("StarsystemModels", true);
}
