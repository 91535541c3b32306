// The asteroid visual on a headless engine root: node name and place, scale, mesh and the radius query.
#include <memory>

#include <gtest/gtest.h>

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreEntity.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "starsystems/StarsystemWorld.h"
#include "gamedata/AsteroidField.h"
#include "core/ResourceMananger.h"
#include "scene/ShipModel.h"
#include "starsystem/AsteroidVisual.h"

namespace {

// Runs an asteroid's scene object on a bare Ogre root, with no window or render system. The
// constructor builds the engine services by hand; each test then registers a cube model under an
// id, makes an asteroid that names a model id and attaches a visual to it. The visual is made with
// a plain new and belongs to its asteroid, so the asteroid has to go while the scene manager still
// exists. Tests meet this by holding asteroids in locals or in a local GameData, which end before
// the fixture does.
class AsteroidVisualTest : public StarsystemTest {
protected:
    AsteroidVisualTest()
    {
        logs = std::make_unique<Ogre::LogManager>();
        logs->createLog("", true, false, true); // quiet and never written
        root = std::make_unique<Ogre::Root>("", "", "");
        // With no render system to supply one, this keeps mesh buffers in ordinary memory. It is
        // created after the root but declared before it, so that it outlives the root.
        buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        Ogre::MaterialManager::getSingleton().initialise();
        // Creates Ogre's prefab meshes, among them the cube that registerModel asks for. Normally
        // this happens when the first window is made.
        Ogre::MeshManager::getSingleton()._initialise();
        scene = root->createSceneManager();
    }
    ~AsteroidVisualTest() override
    {
        // The destructor body runs before any member is destroyed, so the registered models go
        // while the root and the buffer manager are still alive.
        ResourceMananger::getSingleton()->releaseCategory("StarsystemModels", true);
        root->destroySceneManager(scene);
    }

    // A model of the prefab cube (100 units wide) registered as the star-system models are.
    ShipModel* registerModel(const std::string& id, float scaling)
    {
        auto* model = new ShipModel();
        model->name = id;
        model->scaling = scaling;
        model->setMesh("Prefab_Cube");
        ResourceMananger::getSingleton()->addResource<ShipModelView>("StarsystemModels", id, model);
        return model;
    }

    // The asteroid comes without a visual. Its modelID need not match a registered model, which
    // the missing-model test relies on.
    std::unique_ptr<Asteroid> asteroidWith(const std::string& modelID)
    {
        ResourceSet resources;
        resources.set(1, 300.0f);
        resources.set(2, 100.0f); // size 4 with the factor 0.01
        auto asteroid = std::make_unique<Asteroid>(SpaceUnitIDManager::nextID(), 3, resources);
        asteroid->modelID = modelID;
        asteroid->setPosition(Ogre::Vector3(10, -2, 30));
        return asteroid;
    }

    // Destroyed in reverse: the root's meshes still need the buffer manager, and everything the log.
    std::unique_ptr<Ogre::LogManager> logs;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers;
    std::unique_ptr<Ogre::Root> root;
    Ogre::SceneManager* scene = nullptr;
};

TEST_F(AsteroidVisualTest, NodeSitsAtTheScaledPositionWithTheModelsMesh)
{
    ShipModel* model = registerModel("Asteroid/m", 0.5f);
    ASSERT_TRUE(model->getMesh());
    std::unique_ptr<Asteroid> asteroid = asteroidWith("Asteroid/m");
    // The last argument scales the place only: (10, -2, 30) times 2 gives (20, -4, 60), while the
    // node's scale comes from asteroid size and model scaling.
    auto* visual = new AsteroidVisual(asteroid.get(), scene, 2.0f);
    EXPECT_EQ(visual, asteroid->getVisual());

    Ogre::SceneNode* node = visual->getNode();
    EXPECT_EQ(0u, node->getName().find("Asteroid"));
    // "Asteroid" has 8 letters, so the rest must start with a number; stoul throws if it does not.
    EXPECT_NO_THROW(std::stoul(node->getName().substr(8)));
    EXPECT_EQ(Ogre::Vector3(20, -4, 60), node->getPosition());
    EXPECT_EQ(Ogre::Quaternion::IDENTITY, node->getOrientation());
    EXPECT_EQ(Ogre::Vector3(2.0f), node->getScale()) << "size 4 x model scale 0.5";
    ASSERT_NE(nullptr, visual->getEntity());
    EXPECT_EQ(model->getMesh(), visual->getEntity()->getMesh());

    // The mesh's own (padded) bounds, not the node's scaled ones.
    const float base = 1.5f * model->getMesh()->getBounds().getMaximum().length();
    // The cube's corner lies at (50, 50, 50), about 86.6 from the centre, so the base is at least
    // about 129.9; padding may make it larger.
    EXPECT_GT(base, 1.5f * Ogre::Vector3(50, 50, 50).length() - 1e-3f);
    EXPECT_NEAR(base, visual->getBoundingRadius(), 1e-3f);
    EXPECT_NEAR(4.0f * base, visual->getRadius(), 1e-3f);

    std::unique_ptr<Asteroid> other = asteroidWith("Asteroid/m");
    auto* second = new AsteroidVisual(other.get(), scene, 1.0f);
    EXPECT_NE(node->getName(), second->getNode()->getName()) << "every node name is unique";
}

TEST_F(AsteroidVisualTest, AMissingModelLeavesTheNodeWithoutMesh)
{
    registerModel("Asteroid/s", 1.0f);
    // Only "Asteroid/s" is registered, so looking up this id fails.
    std::unique_ptr<Asteroid> asteroid = asteroidWith("Asteroid/xl");
    auto* visual = new AsteroidVisual(asteroid.get(), scene, 1.0f);
    EXPECT_EQ(nullptr, visual->getEntity());
    EXPECT_EQ(0u, visual->getNode()->numAttachedObjects());
    EXPECT_EQ(0.0f, visual->getRadius());
    EXPECT_TRUE(TempProfile::readFile(getLogFolder() + "logResources.txt").find("Asteroid/xl") != std::string::npos);
}

TEST_F(AsteroidVisualTest, MovingTheFieldMovesTheNodeAtOnce)
{
    registerModel("Asteroid/l", 1.0f);
    GameData data;
    installGalaxy(data);
    Starsystem* system = addSystem(data, 3);
    auto* field = new AsteroidField();
    system->addAsteroidField(field);
    // Ownership passes to the game data with addSpaceUnit; the plain pointer stays valid until
    // setGalaxy(nullptr) below.
    Asteroid* asteroid = asteroidWith("Asteroid/l").release();
    data.addSpaceUnit(asteroid, false);
    field->asteroidIDs.push_back(asteroid->id);
    // The field holds only ids, so it needs the game data to find its asteroids and work out its
    // centre.
    field->updateBounds(&data);
    auto* visual = new AsteroidVisual(asteroid, scene, 3.0f);
    // Shifting the centre by 1 takes the asteroid from (10, -2, 30) to (11, -2, 30), which times 3
    // is (33, -6, 90).
    field->setPosition(field->center + Ogre::Vector3(1, 0, 0));
    EXPECT_EQ(Ogre::Vector3(33, -6, 90), visual->getNode()->getPosition());
    // Copied now, because the node is gone by the time the name is looked up.
    const std::string name = visual->getNode()->getName();
    data.setGalaxy(nullptr); // deleting the asteroid deletes its visual and node
    EXPECT_FALSE(scene->hasSceneNode(name));
}

} // namespace
