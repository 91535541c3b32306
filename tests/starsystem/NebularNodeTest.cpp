// Nebulae in the star-system scene on a headless engine root: the billboard count by size and scaling
// (hostile sizes and the cap), the cloud's points and sides, a nebula without template, the factory's
// nebula row and the two nebulae the scene gives each asteroid field.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <OgreBillboard.h>
#include <OgreBillboardSet.h>

#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "gamedata/AsteroidField.h"
#include "gamedata/NebularData.h"
#include "gamedata/NebularTemplate.h"
#include "gamedata/NebularTemplates.h"
#include "starsystem/NebularNode.h"
#include "Scene3DWorld.h"

namespace {

// Builds nebulae of chosen size and scaling and checks the billboards that NebularNode makes of
// them. The constructor registers the templates, nebula() adds a unit that refers to one by name,
// and createNebularNode() turns that unit into a node the test owns. Templates and units have to
// be in place before the nodes that read them, and for the scene's own nebulae before build(). The
// last test leaves node creation to the scene and follows what is deleted along with it.
class NebularNodeTest : public Scene3DWorld {
protected:
    NebularNodeTest()
    {
        for (const char* id : {"Cloud", "AsteroidFieldNebular", "AsteroidFieldDebris"}) {
            auto* look = new NebularTemplate();
            look->id = id;
            look->materialName = std::string("Nebula/") + id;
            look->colour = Ogre::ColourValue(0.2f, 0.4f, 0.6f, 0.8f);
            NebularTemplates::add(look, id);
        }
    }
    ~NebularNodeTest() override
    {
        // The scene goes first, so that its nebula nodes are gone before the templates they were
        // made from are released.
        scene.reset();
        ResourceMananger::getSingleton()->releaseCategory("NebularTemplates", true);
    }
    NebularData* nebula(float size, float scaling = 1.0f, const std::string& look = "Cloud")
    {
        // The scaling is written into the shared template, so it holds for every nebula made from
        // that look afterwards. An unknown look has no template and skips this step.
        if (NebularTemplate* found = ResourceMananger::getSingleton()->getResource<NebularTemplate>(
                "NebularTemplates", look))
            found->billboardScaling = scaling;
        auto* made = new NebularData(1, Ogre::Vector3(size), look, Ogre::Vector3(10.0f, 20.0f, 30.0f));
        data.addSpaceUnit(made, false);
        return made;
    }
};

TEST_F(NebularNodeTest, CountIsTheTruncatedRootOfTheSizeOverTheScaling)
{
    const float inf = std::numeric_limits<float>::infinity();
    // The root is taken first and then divided: size 100 with scaling 2.5 gives 10 / 2.5 = 4. Size
    // 99 gives 9.95, cut to 9. Sizes and scalings that are zero, negative or not a number give 0,
    // and so does an infinite size, while the finite 1e12 would give a million and ends at the
    // cap.
    const struct {
        float size, scaling;
        uint32_t count;
    } cases[] = {{100, 1, 10},   {100, 2.5f, 4}, {99, 1, 9},        {0.5f, 1, 0},    {0, 1, 0},
                 {-25, 1, 0},    {NAN, 1, 0},    {inf, 1, 0},       {100, 0, 0},     {100, -2, 0},
                 {100, NAN, 0},  {1e6f, 1, 1000}, {1e12f, 1, NebularNode::MAX_BILLBOARDS}};
    for (const auto& c : cases)
        EXPECT_EQ(NebularNode::billboardCount(c.size, c.scaling), c.count) << c.size << " / " << c.scaling;
}

TEST_F(NebularNodeTest, EveryPuffLiesOnASphereWithinTheSizeAndItsSideInThePartsRange)
{
    build();
    for (const float factor : {1.0f, 2.0f}) {
        for (const float scaling : {1.0f, 2.5f}) {
            // Puts both loop values into one number: 22.5 in a failure message means factor 2 and
            // scaling 2.5.
            SCOPED_TRACE(factor * 10 + scaling);
            const float s = 400.0f;
            NebularData* unit = nebula(s, scaling);
            std::unique_ptr<NebularNode> node(createNebularNode(unit, scene.get(), factor));
            EXPECT_EQ(node->getNode()->getName(), "Nebular/" + std::to_string(unit->id));
            EXPECT_EQ(node->getNode()->getPosition(), unit->position);
            EXPECT_EQ(node->getNebula(), unit);
            Ogre::BillboardSet* set = node->getBillboardSet();
            ASSERT_NE(set, nullptr);
            EXPECT_EQ(set->getQueryFlags(), 0u);
            // Size 400 has the root 20, so scaling 1 gives 20 puffs and scaling 2.5 gives 8.
            ASSERT_EQ(set->getNumBillboards(), int(NebularNode::billboardCount(s, scaling)));
            for (int i = 0; i < set->getNumBillboards(); ++i) {
                Ogre::Billboard* puff = set->getBillboard(i);
                const float radius = puff->getPosition().length();
                EXPECT_GE(radius, 1.0f - 1e-3f);
                // The size factor does not enter the distance from the centre; it enters only the
                // puff's side below.
                EXPECT_LE(radius, s + 1e-2f);
                EXPECT_EQ(puff->getColour(), Ogre::ColourValue(0.2f, 0.4f, 0.6f, 0.8f));
                EXPECT_FLOAT_EQ(puff->getOwnWidth(), puff->getOwnHeight());
                // For factor 2 and scaling 2.5 the side lies between 800 x 2.5 = 2000 and 1600 x
                // 2.5 = 4000. The truncation comes before the scaling.
                EXPECT_GE(puff->getOwnWidth(), std::trunc(s * factor) * scaling);
                EXPECT_LE(puff->getOwnWidth(), std::trunc(2 * s * factor) * scaling);
                EXPECT_GE(puff->getRotation().valueDegrees(), 0.0f);
                EXPECT_LE(puff->getRotation().valueDegrees(), 360.0f);
            }
            EXPECT_TRUE(node->update(1.0f, &data));
        }
    }
    // The materials named by the fixture do not exist here; that is logged, and the puffs are made
    // all the same.
    EXPECT_TRUE(logHas("material 'Nebula/Cloud' not found"));
}

TEST_F(NebularNodeTest, HostileSizesGiveNoPuffsOrTheCapWithOneLine)
{
    build();
    for (const float size : {0.0f, -100.0f, std::numeric_limits<float>::quiet_NaN()}) {
        std::unique_ptr<NebularNode> node(createNebularNode(nebula(size), scene.get(), 1.0f));
        // A size without puffs still gets a billboard set, an empty one; only a missing template
        // leaves the set null.
        ASSERT_NE(node->getBillboardSet(), nullptr);
        EXPECT_EQ(node->getBillboardSet()->getNumBillboards(), 0) << size;
    }
    std::unique_ptr<NebularNode> huge(createNebularNode(nebula(1e9f), scene.get(), 1.0f));
    EXPECT_EQ(huge->getBillboardSet()->getNumBillboards(), int(NebularNode::MAX_BILLBOARDS));
    // The root of 1e9 is about 31623, far above the cap. One line in all also means that the three
    // sizes before it logged no cap.
    EXPECT_EQ(logCount("capped at 4096 billboards"), 1);
}

TEST_F(NebularNodeTest, ANebulaWithoutTemplateShowsNothing)
{
    build();
    NebularData* unit = nebula(100.0f, 1.0f, "Unknown");
    EXPECT_EQ(unit->nebularTemplate, nullptr);
    std::unique_ptr<NebularNode> node(createNebularNode(unit, scene.get(), 1.0f));
    EXPECT_EQ(node->getBillboardSet(), nullptr);
    EXPECT_EQ(node->getNode()->numAttachedObjects(), 0u);
}

TEST_F(NebularNodeTest, TheFactoryShowsANebulaOfTheSystemAndEachAsteroidFieldGetsTwo)
{
    // The nebula and the field are added before build(), which makes the nodes for both.
    NebularData* unit = nebula(100.0f);
    auto* field = new AsteroidField();
    field->center = Ogre::Vector3(500.0f, 0.0f, -500.0f);
    field->radius = 50.0f;
    system->addAsteroidField(field);
    build();
    auto* shown = dynamic_cast<NebularNode*>(scene->findObject(unit->id));
    ASSERT_NE(shown, nullptr);
    // A nebula of the system is drawn at the scene's scale, whereas the two made for an asteroid
    // field use the factor 1.
    EXPECT_FLOAT_EQ(shown->getSizeFactor(), scene->getSceneScale());

    ASSERT_EQ(scene->getAsteroidFieldNebulae().size(), 1u);
    const Scene3D::AsteroidFieldNebulae& entry = scene->getAsteroidFieldNebulae()[0];
    EXPECT_EQ(entry.nebular->templateName, "AsteroidFieldNebular");
    EXPECT_EQ(entry.debris->templateName, "AsteroidFieldDebris");
    for (NebularData* made : {entry.nebular, entry.debris}) {
        // Three times the field's radius: 3 x 50 = 150 on each axis.
        EXPECT_EQ(made->size, Ogre::Vector3(150.0f));
        EXPECT_EQ(made->position, field->center);
        EXPECT_EQ(made->locationID, 1);
    }
    EXPECT_EQ(scene->findObject(entry.nebular->id), entry.nebularNode);
    EXPECT_EQ(scene->findObject(entry.debris->id), entry.debrisNode);
    EXPECT_FLOAT_EQ(entry.nebularNode->getSizeFactor(), 1.0f);
    // Names and ids are copied out now, because the nodes and their data no longer exist once the
    // scene is reset.
    const std::string nodes[] = {entry.nebularNode->getNode()->getName(), entry.debrisNode->getNode()->getName()};
    const int32_t ids[] = {entry.nebular->id, entry.debris->id};

    // The deletions can be seen only in the log output, so standard output is captured around the
    // reset alone.
    testing::internal::CaptureStdout();
    scene.reset();
    const std::string said = testing::internal::GetCapturedStdout();
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(said.find("NebularNode deleted: " + nodes[i]), std::string::npos) << said;
        EXPECT_NE(said.find("NebularData deleted: " + std::to_string(ids[i])), std::string::npos) << said;
    }
}

} // namespace
