// The client's effect pools on a headless engine root: preload counts from the globals, the fall-through of
// the detail levels, returning effects, mesh explosions with their ten-name rule, billboard sets, shield
// and rocket pools, and the process-wide pointer.
#include <OgreBillboardSet.h>
#include <OgreParticleSystem.h>
#include <OgreSceneNode.h>

#include "EffectsWorld.h"
#include "scene/EffectSpawn.h"
#include "scene/ParticleEffect.h"
#include "ships/ShipModelView.h"
#include "scene/ShipModel.h"
#include "gamedata/SpaceUnitMotion.h"
#include "ships/ShipHull.h"
#include "scene/ParticleLayerSystem.h"
#include "starsystem/BulletManager.h"
#include "starsystem/MeshExplosionSFXObject.h"
#include "ships/RocketTemplate.h"
#include "core/ResourceMananger.h"

namespace {

// Fixture for the pool tests. It owns the hulls and models the tests hand to BulletManager, while
// the base supplies the scene, the globals, the templates and the log. Each test sets the globals
// before it preloads, because preloading reads its counts from them.
class BulletManagerTest : public EffectsWorld {
protected:
    // A hull whose models name the meshes (no mesh is loaded: the names are all the pools need).
    ShipHull& hull(const std::string& id, const std::string& meshName, const std::string& collisionMesh)
    {
        // The hull gets plain pointers to models kept in the fixture. Both vectors hold
        // unique_ptr, so the references returned for earlier hulls stay valid when a vector grows.
        auto made = std::make_unique<ShipHull>(id);
        models.push_back(std::make_unique<ShipModel>());
        models.back()->meshName = meshName;
        made->model = models.back().get();
        // An empty name leaves the hull without a collision model, which is how a test reaches the
        // fall-back to the standard mesh.
        if (!collisionMesh.empty()) {
            models.push_back(std::make_unique<ShipModel>());
            models.back()->meshName = collisionMesh;
            made->collisionModel = models.back().get();
        }
        hulls.push_back(std::move(made));
        return *hulls.back();
    }

    // Declared before hulls, so it is destroyed after them: no hull outlives the models it points
    // to.
    std::vector<std::unique_ptr<ShipModel>> models;
    std::vector<std::unique_ptr<ShipHull>> hulls;
};

TEST_F(BulletManagerTest, PreloadBuildsTheCountsOfTheGroupHiddenAndScaled)
{
    // Counts are stored under the group and then the particle system's name, with one entry for
    // each detail level. Medium is given only in the other group.
    useGlobals("<particleSystems><shared_battle><Boom.High value=\"2\"/><Boom.Low value=\"1\"/></shared_battle>"
               "<xor_battle><Boom.Medium value=\"5\"/></xor_battle></particleSystems>");
    explosion("Humans/Boom", "Boom", 1.5f);
    BulletManager manager(scene);
    manager.preloadExplosions("shared_battle");

    // A pool's key is the template's id and the level name, so the id Humans/Boom gives
    // Humans/Boom/high even though its particle system is called Boom.High.
    ASSERT_EQ(2u, manager.getSFXPool("Humans/Boom/high").size());
    EXPECT_EQ(1u, manager.getSFXPool("Humans/Boom/low").size());
    EXPECT_FALSE(manager.hasSFXPool("Humans/Boom/medium")); // the other group's count is not read
    for (ParticleEffect* effect : manager.getSFXPool("Humans/Boom/high")) {
        ASSERT_NE(nullptr, effect->getSystem());
        EXPECT_FALSE(effect->isVisible());
        EXPECT_EQ(Ogre::Vector3(1.5f), effect->getNode()->getScale());
        // A preloaded effect has a node of its own that hangs nowhere; it joins the scene only
        // when attached.
        EXPECT_EQ(nullptr, effect->getNode()->getParentSceneNode());
    }
}

TEST_F(BulletManagerTest, PopTakesTheLastEffectAndFallsToTheNextLevelWhenOneHasNoCount)
{
    // No count for the high system: its pool stays empty and medium is tried.
    useGlobals("<particleSystems><shared_battle><Boom.Medium value=\"2\"/><Boom.Low value=\"1\"/></shared_battle>"
               "</particleSystems>");
    explosion("Boom", "Boom");
    BulletManager manager(scene);
    manager.preloadExplosions("shared_battle");

    std::vector<std::pair<std::string, int>> popped;
    // A popped effect belongs to the caller, hence the delete. The loop ends when the last level
    // is empty too and null comes back.
    while (ParticleEffect* effect = manager.popExplosion("Boom")) {
        popped.emplace_back(effect->getPoolKey(), effect->getNumber());
        delete effect;
    }
    // Medium holds numbers 0 and 1 and gives the last one first. Only when it is empty does the
    // search go on to low.
    const std::vector<std::pair<std::string, int>> expected{{"Boom/medium", 1}, {"Boom/medium", 0}, {"Boom/low", 0}};
    EXPECT_EQ(expected, popped);
    EXPECT_EQ(nullptr, manager.popExplosion("Unknown"));
}

TEST_F(BulletManagerTest, PushedEffectGoesBackHiddenToItsPoolAndAForeignOneIsDeleted)
{
    useGlobals("<particleSystems><g><Boom.High value=\"1\"/></g></particleSystems>");
    const ExplosionTemplate* boom = explosion("Boom", "Boom");
    const ExplosionTemplate* other = explosion("Other", "Other");
    BulletManager manager(scene);
    manager.preloadExplosions("g");

    ParticleEffect* effect = manager.popExplosion("Boom");
    ASSERT_NE(nullptr, effect);
    ASSERT_EQ(boom, &effect->getTemplate());
    // Attached and shown first, so that the push has both a parent and the visibility to undo.
    effect->attachTo(scene->getRootSceneNode(), Ogre::Vector3(1, 2, 3));
    effect->show();
    // Ownership goes back to the manager here. The pointer stays usable below only because the
    // effect's pool exists and keeps it.
    manager.pushExplosionSFXObject(effect);
    ASSERT_EQ(1u, manager.getSFXPool("Boom/high").size());
    EXPECT_FALSE(effect->isVisible());
    EXPECT_EQ(nullptr, effect->getNode()->getParentSceneNode());

    // An effect of a key without a pool is deleted (the sanitizer build sees a leak otherwise).
    manager.pushExplosionSFXObject(new ParticleEffect(*other, ParticleEffect::LOD_HIGH, scene, 0));
    // The push must not create a pool for the unknown key as a side effect.
    EXPECT_FALSE(manager.hasSFXPool("Other/high"));
}

TEST_F(BulletManagerTest, BadCountsAndUnknownSystemsBuildNothingOrABoundedNumber)
{
    // Three kinds of bad entry: a negative count, a count far beyond the limit, and a good count
    // for a system the engine cannot create.
    useGlobals("<particleSystems><g><Boom.High value=\"-3\"/><Boom.Medium value=\"1e9\"/>"
               "<Ghost.High value=\"4\"/></g></particleSystems>");
    explosion("Boom", "Boom");
    // Registered by hand, so that the template is known to the manager while its particle system
    // is not.
    auto* ghost = new ExplosionTemplate(); // its particle systems exist nowhere in the engine
    ghost->id = "Ghost";
    ghost->particleSystemNameHigh = "Ghost.High";
    ResourceMananger::getSingleton()->addResource<ExplosionTemplate>("ExplosionTemplates", "Ghost", ghost);
    BulletManager manager(scene);
    manager.preloadExplosions("g");

    EXPECT_FALSE(manager.hasSFXPool("Boom/high"));
    // The count 1e9 is cut to MAX_PRELOAD_COUNT, which is 256 as the log line says, so a wrong
    // global cannot fill the scene.
    EXPECT_EQ(size_t(BulletManager::MAX_PRELOAD_COUNT), manager.getSFXPool("Boom/medium").size());
    EXPECT_TRUE(logged("BulletManager::preloadExplosions: count of particle system 'Boom.Medium' in group 'g' is "
                       "above 256, using 256"));
    // The count of 4 is valid, but no effect could be built, and then no pool is left behind
    // either.
    EXPECT_FALSE(manager.hasSFXPool("Ghost/high"));
    EXPECT_TRUE(logged("ParticleEffect: particle system 'Ghost.High' of explosion template 'Ghost' could not be "
                       "created"));
}

TEST_F(BulletManagerTest, EffectLevelNames)
{
    // Levels 0 to 3 have names; a number on either side of that range gives unknown and no
    // failure.
    const std::vector<std::pair<int, std::string>> cases{
        {0, "high"}, {1, "medium"}, {2, "low"}, {3, "none"}, {4, "unknown"}, {-1, "unknown"}};
    for (const auto& entry : cases)
        EXPECT_EQ(entry.second, effectLodName(entry.first)) << entry.first;
}

TEST_F(BulletManagerTest, SecondBillboardRequestGetsTheFirstSet)
{
    for (const char* material : {"Shot/Red", "Shot/Blue"})
        Ogre::MaterialManager::getSingleton().create(material, Ogre::RGN_DEFAULT);
    BulletManager manager(scene);
    // No size is given, so the default pool size of 20 applies.
    Ogre::BillboardSet* first = manager.getBillboardSet("Shot/Red", Ogre::BBT_ORIENTED_COMMON);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(20u, first->getPoolSize());
    EXPECT_EQ(Ogre::BBT_ORIENTED_COMMON, first->getBillboardType());
    EXPECT_EQ(Ogre::Vector3::UNIT_Y, first->getCommonUpVector());
    EXPECT_EQ(scene->getRootSceneNode(), first->getParentSceneNode());
    // An infinite box keeps the set from being culled, wherever its billboards move.
    EXPECT_TRUE(first->getBoundingBox().isInfinite());

    // The material name alone identifies a set. The type and the size 200 of this second request
    // are ignored, so the first caller decides both.
    Ogre::BillboardSet* again = manager.getBillboardSet("Shot/Red", Ogre::BBT_POINT, 200);
    EXPECT_EQ(first, again);
    EXPECT_EQ(20u, again->getPoolSize());
    EXPECT_EQ(Ogre::BBT_ORIENTED_COMMON, again->getBillboardType());

    Ogre::BillboardSet* other = manager.getBillboardSet("Shot/Blue", Ogre::BBT_POINT, 7);
    EXPECT_NE(first, other);
    EXPECT_EQ(7u, other->getPoolSize());
    EXPECT_EQ("Shot/Blue", other->getMaterialName());
    // Both materials were created above, so neither request may report a missing one.
    EXPECT_TRUE(logLines().empty());
}

TEST_F(BulletManagerTest, BillboardSetOfAnUnknownMaterialIsLoggedAndStillMade)
{
    BulletManager manager(scene);
    Ogre::BillboardSet* set = manager.getBillboardSet("Shot/Missing", Ogre::BBT_POINT);
    ASSERT_NE(nullptr, set);
    // A missing material does not leave the set without one, so a caller can use the set without
    // checking for it.
    EXPECT_TRUE(set->getMaterial());
    // The set is kept under the name that was asked for, so a repeated request does not build
    // another.
    EXPECT_EQ(set, manager.getBillboardSet("Shot/Missing", Ogre::BBT_POINT));
    EXPECT_TRUE(logged("BulletManager::getBillboardSet: material 'Shot/Missing' not found"));
}

TEST_F(BulletManagerTest, MeshExplosionUsesTheCollisionMeshOrTheStandardMeshWithALogLine)
{
    // Two effects are preloaded because the cruiser's explosion is still alive, holding one, when
    // the scout's is started.
    useGlobals("<particleSystems><g><Breakup.High value=\"2\"/></g></particleSystems>");
    ExplosionTemplate* breakup = explosion("Breakup", "Breakup");
    ShipHull& withCollision = hull("Cruiser", "cruiser.mesh", "cruiser_col.mesh");
    withCollision.setExplosionTemplate(BulletManager::MESH_EXPLOSION_TEMPLATE_TYPE, breakup);
    ShipHull& plain = hull("Scout", "scout.mesh", "");
    plain.setExplosionTemplate(BulletManager::MESH_EXPLOSION_TEMPLATE_TYPE, breakup);
    // The explosion takes its place from this node, so the position expected below is (5, 0, 0).
    Ogre::SceneNode* node = scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(5, 0, 0));
    BulletManager manager(scene);
    manager.preloadExplosions("g");
    SpaceUnitMotion motion;

    // The caller owns a popped explosion. The pointer is declared after the manager, so the
    // explosion is destroyed while the manager still lives.
    std::unique_ptr<MeshExplosionSFXObject> cruiser(manager.popMeshExplosionSFXObject(withCollision, motion, node));
    ASSERT_NE(nullptr, cruiser);
    EXPECT_EQ("cruiser_col.mesh", cruiser->getMeshName());
    EXPECT_EQ(breakup, &cruiser->getTemplate());
    EXPECT_FALSE(cruiser->isDead());
    EXPECT_TRUE(cruiser->isAttached());
    EXPECT_EQ(Ogre::Vector3(5, 0, 0), cruiser->getPosition());
    ASSERT_EQ(1u, cruiser->getHolder().getEffects().size());
    EXPECT_EQ("cruiser_col.mesh", cruiser->getHolder().getEffects().begin()->first->meshName);
    // Checked before the scout's explosion, so that the log line expected below can only come from
    // the hull without a collision mesh.
    EXPECT_TRUE(logLines().empty());

    std::unique_ptr<MeshExplosionSFXObject> scout(manager.popMeshExplosionSFXObject(plain, motion, node));
    ASSERT_NE(nullptr, scout);
    EXPECT_EQ("scout.mesh", scout->getMeshName());
    EXPECT_TRUE(logged("BulletManager::popMeshExplosionSFXObject: no collision mesh found for hull 'Scout', using "
                       "standard mesh instead"));
}

TEST_F(BulletManagerTest, MeshExplosionWithoutTemplateIsLoggedAndNull)
{
    // Both meshes are present, so the missing explosion template is the only reason for the null
    // result.
    ShipHull& bare = hull("Bare", "bare.mesh", "bare_col.mesh");
    BulletManager manager(scene);
    EXPECT_EQ(nullptr, manager.popExplosionForUnit(bare, SpaceUnitMotion(), Ogre::Vector3::ZERO));
    EXPECT_TRUE(logged("no explosion template found for hull 'Bare'"));
}

TEST_F(BulletManagerTest, PushedMeshExplosionIsDetachedAndReusedBeforeANewOneIsMade)
{
    useGlobals("<particleSystems><g><Breakup.High value=\"2\"/></g></particleSystems>");
    ExplosionTemplate* breakup = explosion("Breakup", "Breakup");
    ShipHull& cruiser = hull("Cruiser", "cruiser.mesh", "cruiser_col.mesh");
    cruiser.setExplosionTemplate(BulletManager::MESH_EXPLOSION_TEMPLATE_TYPE, breakup);
    BulletManager manager(scene);
    manager.preloadExplosions("g");

    MeshExplosionSFXObject* first = manager.popExplosionForUnit(cruiser, SpaceUnitMotion(), Ogre::Vector3::ZERO);
    ASSERT_NE(nullptr, first);
    // The pool is keyed by the mesh the explosion was made for, which is the collision mesh and
    // not the hull's standard one.
    manager.pushSFXObject(first);
    ASSERT_EQ(1u, manager.getMeshExplosionPool("cruiser_col.mesh").size());
    EXPECT_FALSE(first->isAttached());
    EXPECT_EQ(nullptr, first->getNode()->getParentSceneNode());

    // Once pooled, the hull no longer needs its template.
    cruiser.setExplosionTemplate(BulletManager::MESH_EXPLOSION_TEMPLATE_TYPE, nullptr);
    // With no template a new explosion could not be made, so getting an object at all proves that
    // the pool is asked first. The reused one must take the new position and not keep the old.
    MeshExplosionSFXObject* again = manager.popExplosionForUnit(cruiser, SpaceUnitMotion(), Ogre::Vector3(0, 9, 0));
    EXPECT_EQ(first, again);
    EXPECT_TRUE(again->isAttached());
    EXPECT_EQ(Ogre::Vector3(0, 9, 0), again->getPosition());
    // Handed back so that the manager owns it again and destroys it at the end of the test.
    manager.pushSFXObject(again);
}

TEST_F(BulletManagerTest, APooledMeshExplosionsEffectsGoWithTheManager)
{
    useGlobals("<particleSystems><g><Breakup.High value=\"2\"/></g></particleSystems>");
    ExplosionTemplate* breakup = explosion("Breakup", "Breakup");
    ShipHull& cruiser = hull("Cruiser", "cruiser.mesh", "cruiser_col.mesh");
    cruiser.setExplosionTemplate(BulletManager::MESH_EXPLOSION_TEMPLATE_TYPE, breakup);
    // Systems are counted for the whole process, so the test compares with the count at its start
    // and not with zero.
    const size_t before = ParticleLayerSystem::liveCount();
    {
        // The scope ends the manager's life before the count is read again; the pooled explosion
        // and its effects must go with it.
        BulletManager manager(scene);
        manager.preloadExplosions("g");
        manager.pushSFXObject(manager.popExplosionForUnit(cruiser, SpaceUnitMotion(), Ogre::Vector3::ZERO));
    }
    // A system left behind would outlive its scene manager and be checked on the next frame.
    EXPECT_EQ(before, ParticleLayerSystem::liveCount());
}

TEST_F(BulletManagerTest, MeshExplosionsAreNamedByTheirCountAndDeadWhenNoEffectWasBound)
{
    ExplosionTemplate* breakup = explosion("Breakup", "Breakup"); // no preload count: no effect to bind
    // The numbering runs on through the process and depends on the explosions made before, so the
    // names are checked relative to the next number.
    const int32_t first = MeshExplosionSFXObject::peekNextNumber();
    MeshExplosionSFXObject a(*breakup, "a.mesh", scene);
    MeshExplosionSFXObject b(*breakup, "b.mesh", scene);
    EXPECT_EQ("MeshExplosionSFXObject/" + std::to_string(first), a.getNode()->getName());
    EXPECT_EQ("MeshExplosionSFXObject/" + std::to_string(first + 1), b.getNode()->getName());
    EXPECT_EQ(nullptr, a.getNode()->getParentSceneNode());
    BulletManager manager(scene);
    // With no effect preloaded there is nothing to bind. The explosion counts as dead at once,
    // stays out of the scene, and its first update reports the end.
    a.createMeshExplosion(SpaceUnitMotion(), Ogre::Vector3::ZERO);
    EXPECT_TRUE(a.isDead());
    EXPECT_FALSE(a.isAttached());
    EXPECT_FALSE(a.update(0.1f, nullptr));
}

TEST_F(BulletManagerTest, AMeshExplosionDriftsOnWithTheUnitsLastMotion)
{
    useGlobals("<particleSystems><g><Breakup.High value=\"1\"/></g></particleSystems>");
    ExplosionTemplate* breakup = explosion("Breakup", "Breakup", 1.0f, 30.0f);
    ShipHull& cruiser = hull("Cruiser", "cruiser.mesh", "cruiser_col.mesh");
    cruiser.setExplosionTemplate(BulletManager::MESH_EXPLOSION_TEMPLATE_TYPE, breakup);
    BulletManager manager(scene);
    manager.preloadExplosions("g");
    SpaceUnitMotion last = SpaceUnitMotion::SpaceUnitMotionAt(Ogre::Vector3::UNIT_X, Ogre::Vector3::UNIT_Y,
                                                              Ogre::Vector3(10, 0, 0));
    // At 20 units a second along x, the 20 frames of 0.05 seconds below make one second, or up to
    // 20 units from the start at x = 10.
    last.velocity = 20.0f;
    last.movementDirection = Ogre::Vector3::UNIT_X;
    std::unique_ptr<MeshExplosionSFXObject> boom(manager.popExplosionForUnit(cruiser, last, last.position));
    ASSERT_NE(nullptr, boom);
    ASSERT_FALSE(boom->isDead());
    // Each update must return true: an explosion that ended early would stop drifting, and the
    // positions below would mean nothing.
    for (int frame = 0; frame < 20; ++frame)
        ASSERT_TRUE(boom->update(0.05f, nullptr)) << frame;
    // Undamped motion would reach about x = 30. The bound of 15 leaves room for slowing down but
    // still demands real movement.
    EXPECT_GT(boom->getMotion().position.x, 15.0f) << "the motion moved on";
    EXPECT_GT(boom->getPosition().x, 10.5f) << "and the node follows";
    // Released from the unique_ptr, because the push passes ownership to the manager and a second
    // owner would delete it twice.
    manager.pushSFXObject(boom.release());
}

// A model of a given half size: what the size rule reads of a hull.
class SizedModel : public ShipModelView {
public:
    SizedModel(const Ogre::Vector3& half, float scaling) : half(half), scaling(scaling) {}
    const std::string& getName() const override { return name; }
    float getScaling() const override { return scaling; }
    size_t getCollisionShapeCount() const override { return 0; }
    const Shape* getCollisionShape(size_t) const override { return nullptr; }
    // Half sizes, not full ones: the size rule takes the longest of the three axes and multiplies
    // it by getScaling.
    Ogre::Vector3 getMeshHalfSize() const override { return half; }
    std::string getSkeletonName() const override { return std::string(); }

private:
    std::string name = "sized";
    Ogre::Vector3 half;
    float scaling;
};

// The factor is the longest half axis times the scaling, divided by the frigate's 3, and held
// between 0.25 and 4. For example a half length of 3 with scaling 2 gives 6 / 3 = 2.
TEST_F(BulletManagerTest, AHullsExplosionsGrowWithItsLengthAgainstAFrigatesWithinBounds)
{
    struct Case {
        Ogre::Vector3 half;
        float scaling;
        float factor;
    };
    const Case cases[] = {
        {{0.7f, 0.4f, 2.0f}, 1.0f, 2.0f / 3.0f}, // a corvette: smaller than a frigate
        {{0.9f, 0.5f, 3.0f}, 1.0f, 1.0f},        // the frigate the templates are drawn for
        {{0.5f, 0.3f, 3.0f}, 2.0f, 2.0f},        // the model's scaling counts
        {{6.0f, 1.0f, 1.5f}, 1.0f, 2.0f},        // the longest axis, whichever it is
        {{0.1f, 0.1f, 0.1f}, 1.0f, 0.25f},       // bounded below and above
        {{90.0f, 1.0f, 1.0f}, 1.0f, 4.0f},
        {{0.0f, 0.0f, 0.0f}, 1.0f, 1.0f},        // no mesh: as drawn
    };
    // The rows at the bounds work out as 0.1 / 3 = 0.033, raised to 0.25, and 90 / 3 = 30, cut to
    // 4. A size of zero is a case of its own and gives 1, not the lower bound.
    for (const Case& entry : cases) {
        SizedModel model(entry.half, entry.scaling);
        ShipHull sized("Sized");
        sized.model = &model;
        EXPECT_NEAR(entry.factor, BulletManager::effectSizeFactor(sized), 1e-5f) << entry.half;
    }
    // A hull without a model has no size to read and gets the neutral factor 1.
    ShipHull bare("Bare");
    EXPECT_FLOAT_EQ(1.0f, BulletManager::effectSizeFactor(bare));
}

TEST_F(BulletManagerTest, APooledMeshExplosionTakesTheSizeOfEachHullItIsUsedFor)
{
    useGlobals("<particleSystems><g><Breakup.High value=\"2\"/></g></particleSystems>");
    ExplosionTemplate* breakup = explosion("Breakup", "Breakup", 1.5f);
    // Half lengths of 1.5 and 9 against the frigate's 3 give the factors 0.5 and 3.
    SizedModel small({0.5f, 0.5f, 1.5f}, 1.0f);
    SizedModel large({1.0f, 1.0f, 9.0f}, 1.0f);
    // Both hulls name the same collision mesh, so they share one explosion pool. Only the models
    // set below differ, and with them the size.
    ShipHull& corvette = hull("Corvette", "hull.mesh", "hull_col.mesh");
    ShipHull& cruiser = hull("Cruiser", "hull.mesh", "hull_col.mesh");
    corvette.model = &small;
    cruiser.model = &large;
    corvette.setExplosionTemplate(BulletManager::MESH_EXPLOSION_TEMPLATE_TYPE, breakup);
    cruiser.setExplosionTemplate(BulletManager::MESH_EXPLOSION_TEMPLATE_TYPE, breakup);
    BulletManager manager(scene);
    manager.preloadExplosions("g");

    // The scale of the effect its latest start bound.
    auto effectScale = [](const MeshExplosionSFXObject& object) {
        // Starts below every valid id so that the first bound effect is taken. If none is bound
        // the result stays 0, which fails the checks below.
        int32_t latest = -1;
        float scale = 0.0f;
        // The highest id marks the latest start. Entries without an effect are passed over, since
        // they have no node to read a scale from.
        for (const auto& entry : object.getHolder().getEffects())
            if (entry.second && entry.first->id > latest) {
                latest = entry.first->id;
                scale = entry.second->getNode()->getScale().x;
            }
        return scale;
    };
    MeshExplosionSFXObject* first = manager.popExplosionForUnit(cruiser, SpaceUnitMotion(), Ogre::Vector3::ZERO);
    ASSERT_NE(nullptr, first);
    // The template's scale and the hull's factor multiply: 1.5 * 3 = 4.5.
    EXPECT_FLOAT_EQ(1.5f * 3.0f, effectScale(*first));
    manager.pushSFXObject(first);
    // The same pooled object and effect, now for the small hull: it shrinks.
    MeshExplosionSFXObject* again = manager.popExplosionForUnit(corvette, SpaceUnitMotion(), Ogre::Vector3::ZERO);
    ASSERT_EQ(first, again);
    // The scale is set afresh from the template, 1.5 * 0.5 = 0.75. Multiplying onto the scale left
    // by the cruiser would give 4.5 * 0.5 = 2.25.
    EXPECT_FLOAT_EQ(1.5f * 0.5f, effectScale(*again));
    manager.pushSFXObject(again);
}

TEST_F(BulletManagerTest, MeshExplosionPoolsFollowTheTenNameRuleAsItStands)
{
    const ExplosionTemplate* breakup = explosion("Breakup", "Breakup");
    BulletManager manager(scene);
    auto object = [&](const std::string& mesh) { return new MeshExplosionSFXObject(*breakup, mesh, scene); };
    // Makes the pools mesh0 to mesh8 with one object each. Every push hands the new object to the
    // manager, which either keeps or deletes it.
    for (int i = 0; i < 9; ++i)
        manager.pushSFXObject(object("mesh" + std::to_string(i)));
    // Nine names: an existing name is still pooled.
    manager.pushSFXObject(object("mesh0"));
    EXPECT_EQ(2u, manager.getMeshExplosionPool("mesh0").size());
    // The tenth name. From here on the manager treats known and new names the other way round from
    // what one might expect.
    manager.pushSFXObject(object("mesh9"));
    ASSERT_EQ(10u, manager.getMeshExplosionPoolCount());

    // Ten names: a new name still gets a pool, a known name is no longer pooled (the object is deleted).
    manager.pushSFXObject(object("mesh10"));
    // The limit does not cap the number of pools: a new name is still added when ten exist.
    EXPECT_EQ(11u, manager.getMeshExplosionPoolCount());
    EXPECT_EQ(1u, manager.getMeshExplosionPool("mesh10").size());
    // The pool of mesh0 stays at two because this third object is deleted, so a caller must not
    // use an explosion after pushing it.
    manager.pushSFXObject(object("mesh0"));
    EXPECT_EQ(2u, manager.getMeshExplosionPool("mesh0").size());
}

TEST_F(BulletManagerTest, ShieldSystemsAreLentLastInFirstOutAndComeBackDetachedAndQuiet)
{
    particleTemplate("Shield/Humans");
    BulletManager manager(scene);
    // An empty pool gives null and no new system; creating one is left to the caller.
    EXPECT_EQ(nullptr, manager.popShieldEffect("Shield/Humans"));
    Ogre::ParticleSystem* first = scene->createParticleSystem("shieldA", "Shield/Humans");
    Ogre::ParticleSystem* second = scene->createParticleSystem("shieldB", "Shield/Humans");
    // Only the first system is attached, so that the push has a parent to take it from.
    scene->getRootSceneNode()->attachObject(first);
    manager.pushShieldEffect("Shield/Humans", first);
    manager.pushShieldEffect("Shield/Humans", second);
    EXPECT_EQ(nullptr, first->getParentSceneNode());
    EXPECT_FALSE(first->getEmitting());

    // The system pushed last comes out first, so shieldB is lent before shieldA.
    Ogre::ParticleSystem* popped = manager.popShieldEffect("Shield/Humans");
    EXPECT_EQ(second, popped);
    // Pools are separate by name: the system still waiting under Shield/Humans is not lent for
    // another name.
    EXPECT_EQ(nullptr, manager.popShieldEffect("Shield/Xor"));
    manager.pushShieldEffect("Shield/Humans", popped); // both go with the manager
}

TEST_F(BulletManagerTest, ShieldAndRocketPoolsAreFilledFromTheGroupsCounts)
{
    // The counts use dots where the rocket names have slashes, so Humans.Rocket is the count for
    // Humans/Rocket.
    useGlobals("<particleSystems><shared_battle><ShieldEffectOne value=\"3\"/>"
               "<Humans.Rocket value=\"2\"/><Missing.Rocket value=\"4\"/></shared_battle></particleSystems>");
    particleTemplate("ShieldEffectOne");
    particleTemplate("Humans/Rocket");
    ResourceMananger* registry = ResourceMananger::getSingleton();
    // Rocket pools are filled for the templates in this registry category, so they must be
    // registered before the preload.
    registry->addResource<NamedTemplate>("RocketTemplates", "Humans/Rocket", new RocketTemplate("Humans/Rocket"));
    // No particle system of that name: logged, the pool stays empty.
    registry->addResource<NamedTemplate>("RocketTemplates", "Missing/Rocket", new RocketTemplate("Missing/Rocket"));
    {
        BulletManager manager(scene);
        manager.preloadParticleSystems("shared_battle");
        // A group without counts must neither add to the pools nor empty those filled by the first
        // call.
        manager.preloadParticleSystems("xor_battle"); // no counts there
        EXPECT_EQ(3u, manager.getShieldPool("ShieldEffectOne").size());
        EXPECT_EQ(2u, manager.getRocketPool("Humans/Rocket").size()); // its count under dots
        EXPECT_EQ(0u, manager.getRocketPool("Missing/Rocket").size());
        // Preloaded systems wait in the same state as returned ones: detached and not emitting.
        for (Ogre::ParticleSystem* system : manager.getShieldPool("ShieldEffectOne")) {
            EXPECT_EQ(nullptr, system->getParentSceneNode());
            EXPECT_FALSE(system->getEmitting());
        }
    }
    EXPECT_TRUE(logged("BulletManager::preloadParticleSystems: particle system template 'Missing/Rocket' not found"));
    // The registry outlives this test, so its rocket templates are removed here; otherwise later
    // preloads would find them.
    registry->releaseCategory("RocketTemplates", true);
}

TEST_F(BulletManagerTest, RocketTrailsArePooledByNameAndDestroyedWithTheManager)
{
    particleTemplate("Trail");
    {
        BulletManager manager(scene);
        EXPECT_EQ(nullptr, manager.popRocketTrail("Trail"));
        Ogre::ParticleSystem* a = scene->createParticleSystem("trailA", "Trail");
        Ogre::ParticleSystem* b = scene->createParticleSystem("trailB", "Trail");
        // One trail is pushed while attached and the other while free, so the pool has to accept
        // both.
        scene->getRootSceneNode()->attachObject(b);
        manager.pushRocketTrail("Trail", a);
        manager.pushRocketTrail("Trail", b);
        EXPECT_EQ(b, manager.popRocketTrail("Trail"));
        // Given back so that both trails are in the pool when the manager ends. The checks after
        // the scope cover pooled trails, not one that is still lent out.
        manager.pushRocketTrail("Trail", b);
    }
    // The scene is asked by name, since the pointers a and b no longer refer to living systems.
    EXPECT_FALSE(scene->hasParticleSystem("trailA"));
    EXPECT_FALSE(scene->hasParticleSystem("trailB"));
}

TEST_F(BulletManagerTest, ThePointerNamesTheLivingManagerOnly)
{
    // Shows that no manager is left over from an earlier test before this one makes its own.
    EXPECT_EQ(nullptr, BulletManager::getSingletonPtr());
    {
        BulletManager manager(scene);
        EXPECT_EQ(&manager, BulletManager::getSingletonPtr());
        // Creates a set in the scene so that the manager's end has something to remove; the last
        // check looks for it by its material name.
        manager.getBillboardSet("Shot/Red", Ogre::BBT_POINT);
    }
    EXPECT_EQ(nullptr, BulletManager::getSingletonPtr());
    EXPECT_FALSE(scene->hasBillboardSet("Shot/Red"));
}

} // namespace
