// The stargate visual: its node, entity, scale and idle effect at the model's effect bone; a gate hidden
// from the local faction; one locked for it; a model without the bone (destroyed without a throw); the
// editor's gate.
#include "SceneWorld.h"

#include <OgreBone.h>
#include <OgreParticleSystem.h>
#include <OgreSkeleton.h>
#include <OgreSkeletonManager.h>

#include "core/StartupOptions.h"
#include "gamedata/LocalFaction.h"
#include "gamedata/Stargate.h"
#include "scene/MeshSurfaceEmitter.h"
#include "scene/ParticleLayerSystem.h"
#include "scene/ShipModel.h"
#include "scene/StargateVisual.h"

namespace {

// Each test registers a made-up model, builds a Stargate record that names it, and lets
// createStargateVisual assemble node, entity and effect, which are then looked up in the scene by
// name or through the visual. The model has to be registered and the local faction and editor flag
// set before the visual is created, since the outcome depends on them. Those settings are global,
// so the fixture sets them up and puts them back. Scenes and visuals are local to a test and go
// before the gate records held by the fixture.
class StargateVisualTest : public SceneWorld {
protected:
    StargateVisualTest()
    {
        // One emitter, so emission shows in the system's state.
        MeshSurfaceEmitterFactory::registerDefault();
        // The emitter factory has to be registered first, because addEmitter looks the type up by
        // its name. The template in turn must exist before any gate asks for its idle effect.
        Ogre::ParticleSystemManager::getSingleton()
            .createTemplate(StargateVisual::IDLE_TEMPLATE, Ogre::RGN_DEFAULT)
            ->addEmitter("MeshSurface");
        // The local player is faction 0 in every test here, so a gate's list applies when it
        // contains 0.
        LocalFaction::setSource([] { return 0; });
        registry()->releaseCategory("StarsystemModels", true);
    }
    // Runs even when an ASSERT ends a test early, so the editor flag and the faction source cannot
    // leak into the next test.
    ~StargateVisualTest() override
    {
        registry()->releaseCategory("StarsystemModels", true);
        LocalFaction::setSource({});
        StartupOptions::getSingleton()->editor = false;
        Ogre::ParticleSystemManager::getSingleton().removeTemplate(StargateVisual::IDLE_TEMPLATE);
    }
    static ResourceMananger* registry() { return ResourceMananger::getSingleton(); }

    // A model "name" whose mesh's skeleton has the given bones (each 10 apart on y), scaled by scaling.
    void model(const std::string& name, const std::vector<std::string>& bones, float scaling = 2.0f)
    {
        // The counter keeps the skeleton and mesh names of several models within a test apart.
        const std::string file = "gate" + std::to_string(++made);
        // Created as a manual resource, so Ogre builds it from the code below and looks for no
        // file.
        Ogre::SkeletonPtr skeleton =
            Ogre::SkeletonManager::getSingleton().create(file + ".skeleton", Ogre::RGN_DEFAULT, true);
        skeleton->load();
        float y = 0.0f;
        for (const std::string& bone : bones) {
            // This made is the bone and hides the fixture's counter of the same name inside the
            // loop.
            Ogre::Bone* made = skeleton->createBone(bone);
            // The bones have no parent, so the offsets do not add up: the first stands at y 10,
            // the second at 20.
            made->setPosition(0.0f, y += 10.0f, 0.0f);
        }
        // Records the current bone positions as the rest pose, so it has to come after all bones
        // are placed.
        skeleton->setBindingPose();
        Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(file + ".mesh", Ogre::RGN_DEFAULT);
        // The skeleton is found by name, which is why it was made before the mesh.
        mesh->setSkeletonName(file + ".skeleton");
        // The mesh has no geometry from which bounds could be worked out, so they are given by
        // hand.
        mesh->_setBounds(Ogre::AxisAlignedBox(-1, -1, -1, 1, 1, 1));
        auto* shipModel = new ShipModel();
        shipModel->name = name;
        shipModel->setMesh(file + ".mesh");
        shipModel->scaling = scaling;
        registry()->addResource<ShipModelView>("StarsystemModels", name, shipModel);
    }
    // The record stays owned by the fixture. Because the vector holds unique_ptrs, the returned
    // pointer remains valid when a later call makes the vector grow.
    Stargate* gate(int32_t id, const std::string& modelID)
    {
        gates.push_back(std::make_unique<Stargate>());
        Stargate* made = gates.back().get();
        made->id = id;
        made->modelID = modelID;
        made->position = Ogre::Vector3(10.0f, 0.0f, -5.0f);
        return made;
    }

    int made = 0;
    std::vector<std::unique_ptr<Stargate>> gates;
};

TEST_F(StargateVisualTest, TheGateShowsItsModelWithTheIdleEffectAtTheEffectBone)
{
    // The effect bone is put second, so that its height of 20 shows it was chosen by name and not
    // taken as the first bone.
    model("Stargate/01", {"ring", StargateVisual::EFFECT_BONE});
    TestScene shown(root.get());
    // The caller owns the returned visual. It is declared after the scene, so it is destroyed
    // while the scene still exists.
    std::unique_ptr<StargateVisual> visual(createStargateVisual(&shown, 3.0f, gate(7, "Stargate/01")));
    ASSERT_NE(visual, nullptr);
    Ogre::SceneNode* node = visual->getNode();
    EXPECT_EQ(node->getName(), "nodes/Stargate/7");
    EXPECT_EQ(node->getParentSceneNode(), shown.getSceneManager()->getRootSceneNode());
    // The distance factor 3 applies to the position, (10, 0, -5) * 3; the model's scaling of 2
    // goes to the node's scale instead.
    EXPECT_EQ(node->getPosition(), Ogre::Vector3(30.0f, 0.0f, -15.0f));
    EXPECT_EQ(node->getScale(), Ogre::Vector3(2.0f));
    ASSERT_NE(visual->getGateEntity(), nullptr);
    EXPECT_EQ(visual->getGateEntity()->getName(), "entities/Stargate/7");
    EXPECT_EQ(visual->getGateEntity()->getParentSceneNode(), node);
    ParticleLayerSystem* effect = visual->getParticleSystem();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getInstanceName(), "stargateStandby7");
    EXPECT_TRUE(effect->isStarted());
    EXPECT_EQ(effect->getSystem()->getQueryFlags(), 0u);
    ASSERT_NE(visual->getSoundNode(), nullptr);
    EXPECT_EQ(visual->getSoundNode()->getName(), "Node/sfx-stargate0/sgID7");
    EXPECT_EQ(visual->getSoundNode()->getParentSceneNode(), node);
    // The bone's own position, not multiplied by 2: the scale comes from the parent node.
    EXPECT_EQ(visual->getSoundNode()->getPosition(), Ogre::Vector3(0.0f, 20.0f, 0.0f)); // the second bone
    EXPECT_EQ(effect->getSystem()->getParentSceneNode(), visual->getSoundNode());
    EXPECT_TRUE(visual->isVisible());
    // Compared as a difference, so systems alive elsewhere do not matter.
    const size_t live = ParticleLayerSystem::liveCount();
    visual.reset();
    EXPECT_EQ(ParticleLayerSystem::liveCount(), live - 1);
    EXPECT_FALSE(shown.getSceneManager()->hasSceneNode("nodes/Stargate/7"));
    EXPECT_FALSE(shown.getSceneManager()->hasEntity("entities/Stargate/7"));
}

TEST_F(StargateVisualTest, AGateWithoutTheEffectBoneRunsItsEffectOnNoNodeAndGoesWithoutAThrow)
{
    // Bone names are matched exactly.
    model("Stargate/01", {"ring", "sfx-stargate2", "SFX-STARGATE"});
    TestScene shown(root.get());
    std::unique_ptr<StargateVisual> visual(createStargateVisual(&shown, 1.0f, gate(8, "Stargate/01")));
    ASSERT_NE(visual, nullptr);
    EXPECT_EQ(visual->getSoundNode(), nullptr);
    EXPECT_FALSE(shown.getSceneManager()->hasSceneNode("Node/sfx-stargate0/sgID8"));
    ASSERT_NE(visual->getParticleSystem(), nullptr);
    EXPECT_TRUE(visual->getParticleSystem()->isStarted());
    // The effect was created and started but hangs on no node, so its destruction must not expect
    // one.
    EXPECT_FALSE(visual->getParticleSystem()->getSystem()->isAttached());
    EXPECT_NO_THROW(visual.reset());
}

TEST_F(StargateVisualTest, AGateHiddenFromTheLocalFactionIsInvisibleAndStoppedUntilActivated)
{
    model("Stargate/01", {StargateVisual::EFFECT_BONE});
    TestScene shown(root.get());
    Stargate* hiddenGate = gate(9, "Stargate/01");
    // The local faction stands second, so the whole list has to be searched, not just its first
    // entry.
    hiddenGate->hiddenFactions = {1, 0};
    Stargate* otherFaction = gate(10, "Stargate/01");
    otherFaction->hiddenFactions = {1};
    std::unique_ptr<StargateVisual> hidden(createStargateVisual(&shown, 1.0f, hiddenGate));
    std::unique_ptr<StargateVisual> seen(createStargateVisual(&shown, 1.0f, otherFaction));
    // Hiding covers three things that must agree: the visual's own state, the entity and the
    // emission. show() brings back all three.
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_FALSE(hidden->getGateEntity()->isVisible());
    EXPECT_FALSE(hidden->getParticleSystem()->isEmitting());
    EXPECT_TRUE(seen->isVisible());
    EXPECT_TRUE(seen->getParticleSystem()->isEmitting());
    hidden->show();
    EXPECT_TRUE(hidden->isVisible());
    EXPECT_TRUE(hidden->getGateEntity()->isVisible());
    EXPECT_TRUE(hidden->getParticleSystem()->isEmitting());
}

// The effect runs when the gate is visible and not locked. A lock takes away only the effect,
// while hiding takes the entity as well, and either one alone is enough to stop the emission.
TEST_F(StargateVisualTest, AGateLockedForTheLocalFactionStandsInSightWithItsEffectOff)
{
    model("Stargate/01", {StargateVisual::EFFECT_BONE});
    TestScene shown(root.get());
    Stargate* lockedGate = gate(13, "Stargate/01");
    lockedGate->lockedFactions = {0};
    Stargate* lockedForOthers = gate(14, "Stargate/01");
    lockedForOthers->lockedFactions = {1};
    std::unique_ptr<StargateVisual> locked(createStargateVisual(&shown, 1.0f, lockedGate));
    std::unique_ptr<StargateVisual> open(createStargateVisual(&shown, 1.0f, lockedForOthers));
    EXPECT_TRUE(locked->isVisible());
    EXPECT_TRUE(locked->getGateEntity()->isVisible());
    EXPECT_TRUE(locked->hasLockedLook());
    EXPECT_FALSE(locked->getParticleSystem()->isEmitting());
    EXPECT_FALSE(open->hasLockedLook());
    EXPECT_TRUE(open->getParticleSystem()->isEmitting());

    // Shown again while locked, the effect stays off; unlocked, it runs; hidden, it stops whatever the lock.
    locked->hide();
    locked->show();
    EXPECT_TRUE(locked->isVisible());
    EXPECT_FALSE(locked->getParticleSystem()->isEmitting());
    locked->setLockedLook(false);
    EXPECT_TRUE(locked->getParticleSystem()->isEmitting());
    locked->hide();
    // The lock is already off, so this call would start the effect if it looked at the lock alone
    // and not at the visibility.
    locked->setLockedLook(false);
    EXPECT_FALSE(locked->isVisible());
    EXPECT_FALSE(locked->getParticleSystem()->isEmitting()) << "a hidden gate's effect stays off";
}

TEST_F(StargateVisualTest, AMissingModelShowsNothingAndTheEditorMakesNoEffect)
{
    TestScene shown(root.get());
    // No model has this name. A visual still comes back, without entity and sound node, and has to
    // be destroyed cleanly in that state.
    std::unique_ptr<StargateVisual> missing(createStargateVisual(&shown, 1.0f, gate(11, "Stargate/none")));
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getGateEntity(), nullptr);
    EXPECT_EQ(missing->getSoundNode(), nullptr);
    EXPECT_NO_THROW(missing.reset());

    model("Stargate/01", {StargateVisual::EFFECT_BONE});
    // Set before the visual is made, because the decision to make no effect falls during creation.
    // The fixture's destructor resets it.
    StartupOptions::getSingleton()->editor = true;
    std::unique_ptr<StargateVisual> edited(createStargateVisual(&shown, 1.0f, gate(12, "Stargate/01")));
    EXPECT_NE(edited->getGateEntity(), nullptr);
    EXPECT_EQ(edited->getParticleSystem(), nullptr);
    EXPECT_EQ(edited->getSoundNode(), nullptr);
    // Hiding has to work without an effect to stop.
    edited->hide();
    EXPECT_FALSE(edited->isVisible());
}

} // namespace
