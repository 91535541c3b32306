// Effect holders borrowing pooled particle effects: the level order, a "low"-only pool, a stopped system
// going back the next frame, a dead effect revived, and the exact "MeshSurface" emitter type.
#include "SceneWorld.h"

#include <OgreParticleEmitter.h>
#include <OgreParticleSystem.h>
#include <OgreParticleSystemManager.h>

#include <limits>

#include "audio/SoundMessage.h"
#include "scene/EffectHolder.h"
#include "scene/EffectPool.h"
#include "scene/EffectSpawn.h"
#include "scene/MeshSurfaceEmitter.h"
#include "scene/ParticleEffect.h"
#include "scene/ParticleLayerSystem.h"

namespace {

// Pools by key, as the battle effect manager keeps them.
class TestPool : public EffectPool {
public:
    // Holders are built from a scene node alone, so publishing the pool here is what lets them
    // find it.
    TestPool() { publish(this); }
    // Deletes just the effects lying in the lists. One that is lent out has left its list and is
    // not reached from here.
    ~TestPool() override
    {
        for (auto& pool : pools)
            for (ParticleEffect* effect : pool.second)
                delete effect;
    }
    // Lends out the effect pushed last and takes it off its list, so the same effect cannot be
    // lent twice. A key never seen before gets an empty list from operator[] and yields null, like
    // a pool that has run dry.
    ParticleEffect* popEffect(const std::string& key) override
    {
        auto& pool = pools[key];
        if (pool.empty())
            return nullptr;
        ParticleEffect* effect = pool.back();
        pool.pop_back();
        return effect;
    }
    // The effect names its own list, for example "Boom/high", so whoever gives it back needs no
    // key.
    void pushEffect(ParticleEffect* effect) override { pools[effect->getPoolKey()].push_back(effect); }
    std::map<std::string, std::vector<ParticleEffect*>> pools;
};

// The pool is a member, so it and the effects in it are destroyed before the base class. Holders
// are locals of the test bodies and are gone earlier still.
class EffectHolderTest : public SceneWorld {
protected:
    // Stocks the pool with count new effects of one level. The levels 0, 1 and 2 end up under the
    // keys ending in /high, /medium and /low.
    void fill(const ExplosionTemplate& source, int lod, int count)
    {
        for (int i = 0; i < count; ++i)
            pool.pushEffect(new ParticleEffect(source, lod, scene, i));
    }
    size_t pooled(const std::string& key) { return pool.pools[key].size(); }

    TestPool pool;
};

// Each case leaves out one more of the upper levels. With 1 and 2 filled, the list for "Boom/high"
// is empty and the holder has to fall back to "Boom/medium".
TEST_F(EffectHolderTest, LevelsAreTriedHighMediumLow)
{
    const ExplosionTemplate* boom = explosion("Boom", "Boom");
    struct Case {
        std::vector<int> filled;
        std::string used;
    };
    for (const Case& c : {Case{{0, 1, 2}, "Boom/high"}, Case{{1, 2}, "Boom/medium"}, Case{{2}, "Boom/low"}}) {
        for (int lod : c.filled)
            fill(*boom, lod, 1);
        EffectHolder holder(scene->getRootSceneNode());
        // The spawn is handed to the holder and not deleted here. Its address is also the key
        // under which the holder lists the borrowed effect.
        auto* spawn = new EffectSpawn(Ogre::Vector3::UNIT_Z, Ogre::Vector3::ZERO, boom);
        holder.addEffect(spawn, true);
        ParticleEffect* effect = holder.getEffects().at(spawn);
        ASSERT_NE(effect, nullptr) << c.used;
        EXPECT_EQ(effect->getPoolKey(), c.used);
        EXPECT_TRUE(spawn->playing);
        EXPECT_EQ(effect->getNode()->getParentSceneNode(), scene->getRootSceneNode());
        // Shutting down first brings the borrowed effect back into the pool, so the loop below
        // deletes it with the rest while the holder no longer uses it.
        holder.shutdown();
        EXPECT_EQ(pooled(c.used), 1u) << "given back";
        for (auto& entry : pool.pools)
            for (ParticleEffect* left : entry.second)
                delete left;
        // Dropping the lists keeps the pool's destructor from deleting the same effects again. It
        // also starts the next case empty: a leftover "Boom/high" would be chosen before the
        // medium one.
        pool.pools.clear();
    }
}

TEST_F(EffectHolderTest, NoFreeEffectLeavesTheSpawnWithoutOne)
{
    const ExplosionTemplate* boom = explosion("Boom", "Boom");
    EffectHolder holder(scene->getRootSceneNode());
    auto* spawn = new EffectSpawn(Ogre::Vector3::UNIT_Z, Ogre::Vector3::ZERO, boom);
    holder.addEffect(spawn, true);
    // The entry must exist although its effect is null: the spawn stays listed without an effect.
    // The count is asserted first because at() throws for a missing key.
    ASSERT_EQ(holder.getEffects().count(spawn), 1u);
    EXPECT_EQ(holder.getEffects().at(spawn), nullptr);
    EXPECT_FALSE(spawn->playing);
}

TEST_F(EffectHolderTest, AStoppedSystemGoesBackToItsPoolTheNextFrame)
{
    const ExplosionTemplate* boom = explosion("Boom", "Boom");
    fill(*boom, ParticleEffect::LOD_HIGH, 1);
    EffectHolder holder(scene->getRootSceneNode());
    auto* spawn = new EffectSpawn(Ogre::Vector3::UNIT_Z, Ogre::Vector3::ZERO, boom);
    holder.addEffect(spawn, true);
    ParticleEffect* effect = holder.getEffects().at(spawn);
    // Nothing has checked the systems yet, so the effect still counts as playing and this call
    // must leave it alone.
    holder.removeFinishedEffects();
    EXPECT_EQ(holder.getEffects().size(), 1u) << "still playing";

    // These systems have no emitters: emission is over and no particle is left, so it has stopped.
    ParticleLayerSystem::checkAll();
    // The check alone marks the effect dead. It is still with the holder until the next
    // removeFinishedEffects gives it back.
    EXPECT_TRUE(effect->isDead());
    holder.removeFinishedEffects();
    EXPECT_TRUE(holder.getEffects().empty());
    EXPECT_EQ(pooled("Boom/high"), 1u);
    EXPECT_EQ(effect->getNode()->getParentSceneNode(), nullptr);
}

TEST_F(EffectHolderTest, ADeadPooledEffectIsRevivedWhenItIsAttachedAgain)
{
    const ExplosionTemplate* boom = explosion("Boom", "Boom");
    fill(*boom, ParticleEffect::LOD_LOW, 1);
    // The effect is reached while it still lies in the pool, so that it can be stopped before a
    // holder borrows it.
    ParticleEffect* effect = pool.pools["Boom/low"].back();
    effect->stop(true);
    ASSERT_TRUE(effect->isDead());
    EffectHolder holder(scene->getRootSceneNode());
    // The high and medium lists are empty, so this borrows the dead low effect. If attaching left
    // it dead, the next removeFinishedEffects would take it away at once.
    holder.addEffect(new EffectSpawn(Ogre::Vector3::UNIT_Z, Ogre::Vector3::ZERO, boom), false);
    EXPECT_FALSE(effect->isDead());
    holder.removeFinishedEffects();
    EXPECT_EQ(holder.getEffects().size(), 1u) << "revived, so not taken for finished";
}

TEST_F(EffectHolderTest, FinishedSpawnsGoAndTheOthersStay)
{
    const ExplosionTemplate* boom = explosion("Boom", "Boom");
    fill(*boom, ParticleEffect::LOD_HIGH, 2);
    EffectHolder holder(scene->getRootSceneNode());
    auto* done = new EffectSpawn(Ogre::Vector3::UNIT_Z, Ogre::Vector3::ZERO, boom);
    auto* going = new EffectSpawn(Ogre::Vector3::UNIT_Z, Ogre::Vector3::ZERO, boom);
    holder.addEffect(done, false);
    holder.addEffect(going, false);
    // Only the spawn is marked. Its effect was neither stopped nor checked, so the flag on its own
    // is enough to end the entry.
    done->finished = true;
    holder.removeFinishedEffects();
    EXPECT_EQ(holder.getEffects().size(), 1u);
    EXPECT_EQ(holder.getEffects().count(going), 1u);
    // Two effects were lent and one came back; the other is still with the spawn that goes on.
    EXPECT_EQ(pooled("Boom/high"), 1u);
}

TEST_F(EffectHolderTest, PauseAndResumeReachTheSystems)
{
    const ExplosionTemplate* boom = explosion("Boom", "Boom");
    fill(*boom, ParticleEffect::LOD_HIGH, 1);
    EffectHolder holder(scene->getRootSceneNode());
    auto* spawn = new EffectSpawn(Ogre::Vector3::UNIT_Z, Ogre::Vector3::ZERO, boom);
    holder.addEffect(spawn, true);
    ParticleEffect* effect = holder.getEffects().at(spawn);
    // Pausing has to show in two places, the spawn's playing flag and the particle system itself,
    // and resuming has to undo both.
    holder.pauseAll();
    EXPECT_FALSE(spawn->playing);
    EXPECT_TRUE(effect->getSystem()->isPausedSystem());
    holder.resumeAll();
    EXPECT_TRUE(spawn->playing);
    EXPECT_FALSE(effect->getSystem()->isPausedSystem());
}

TEST_F(EffectHolderTest, SpawnIdsCountUpAndADirectionOfNoLengthFacesPlusZ)
{
    const ExplosionTemplate* boom = explosion("Boom", "Boom");
    EffectSpawn first(Ogre::Vector3::ZERO, Ogre::Vector3(1, 2, 3), boom);
    EffectSpawn second(Ogre::Vector3::ZERO, Ogre::Vector3(1, 2, 3), boom);
    // The ids are compared with each other and not with fixed numbers, as spawns made earlier have
    // already moved the count.
    EXPECT_EQ(second.id, first.id + 1);
    EXPECT_EQ(first.lifeTime, boom->lifeTime);

    ParticleEffect effect(*boom, ParticleEffect::LOD_HIGH, scene);
    effect.attach(first);
    EXPECT_EQ(effect.getNode()->getPosition(), Ogre::Vector3(1, 2, 3));
    // A zero vector cannot be normalised into a facing. A rotation keeps the length of 1, so a z
    // part near 1 leaves almost nothing for x and y.
    const Ogre::Vector3 z = effect.getNode()->getOrientation() * Ogre::Vector3::UNIT_Z;
    EXPECT_NEAR(z.z, 1.0f, 1e-5f);
}

TEST_F(EffectHolderTest, AnAttachedEffectFacesAlongTheSpawnsDirection)
{
    const ExplosionTemplate* boom = explosion("Boom", "Boom");
    ParticleEffect effect(*boom, ParticleEffect::LOD_HIGH, scene);
    // One effect is attached three times, so each new facing must replace the last one and not add
    // to it. The lengths differ on purpose: (1, 2, -2) has length 3 and must give (1/3, 2/3,
    // -2/3).
    for (const Ogre::Vector3& direction : {Ogre::Vector3(1, 0, 0), Ogre::Vector3(0, -3, 0), Ogre::Vector3(1, 2, -2)}) {
        effect.attach(EffectSpawn(direction, Ogre::Vector3::ZERO, boom));
        const Ogre::Quaternion turn = effect.getNode()->getOrientation();
        EXPECT_NEAR(turn.Norm(), 1.0f, 1e-4f) << "a rotation";
        const Ogre::Vector3 z = turn * Ogre::Vector3::UNIT_Z;
        EXPECT_LT(z.distance(direction.normalisedCopy()), 1e-4f) << direction;
    }
}

class MeshSurfaceTest : public EffectHolderTest {
protected:
    // The factories are registered before the template is filled, because addEmitter looks each
    // type up by its name.
    MeshSurfaceTest()
    {
        MeshSurfaceEmitterFactory::registerDefault();
        auto& manager = Ogre::ParticleSystemManager::getSingleton();
        for (auto* factory : {&otherCase, &longer})
            manager.addEmitterFactory(factory);
        // The order of the types matters: "MeshSurface" is added first, and the tests fetch it as
        // emitter 0.
        Ogre::ParticleSystem* system = manager.createTemplate("Hull.High", Ogre::RGN_DEFAULT);
        for (const char* type : {"MeshSurface", "MeshSurfaceX", "meshsurface"})
            system->addEmitter(type);
    }
    ~MeshSurfaceTest() override
    {
        // The template's emitters go back through their factories while those still live.
        Ogre::ParticleSystemManager::getSingleton().removeTemplate("Hull.High");
    }
    // Emitters of look-alike type names: they must not get the spawn's mesh.
    MeshSurfaceEmitterFactory otherCase{"meshsurface"};
    // This name begins with the real one and would catch a comparison by prefix, while the
    // lower-case one would catch a comparison that ignores case.
    MeshSurfaceEmitterFactory longer{"MeshSurfaceX"};
};

TEST_F(MeshSurfaceTest, OnlyEmittersOfTypeExactlyMeshSurfaceGetTheSpawnsMesh)
{
    auto* hull = new ExplosionTemplate();
    hull->id = "Hull";
    hull->particleSystemNameHigh = "Hull.High";
    ResourceMananger::getSingleton()->addResource<ExplosionTemplate>("ExplosionTemplates", "Hull", hull);
    ParticleEffect effect(*hull, ParticleEffect::LOD_HIGH, scene);
    ASSERT_NE(effect.getSystem(), nullptr);
    effect.attach(EffectSpawn(Ogre::Vector3::UNIT_Z, Ogre::Vector3::ZERO, hull, "Prefab_Cube"));

    Ogre::ParticleSystem* system = effect.getSystem()->getSystem();
    std::map<std::string, std::string> meshes;
    for (unsigned short i = 0; i < system->getNumEmitters(); ++i) {
        // All three emitters come from the same factory class, so the cast succeeds for each of
        // them and cannot tell them apart. Only the type name does.
        auto* emitter = dynamic_cast<MeshSurfaceEmitter*>(system->getEmitter(i));
        ASSERT_NE(emitter, nullptr);
        meshes[emitter->getType()] = emitter->getMeshName();
    }
    EXPECT_EQ(meshes, (std::map<std::string, std::string>{
                          {"MeshSurface", "Prefab_Cube"}, {"MeshSurfaceX", ""}, {"meshsurface", ""}}));
    auto* surface = dynamic_cast<MeshSurfaceEmitter*>(system->getEmitter(0));
    EXPECT_GT(surface->getPointCount(), 0u) << "the cube's vertices";
}

TEST_F(MeshSurfaceTest, AnUnknownMeshIsLoggedAndEmitsFromTheOrigin)
{
    // The system is made straight from the template, with no ParticleEffect around it, so the test
    // has to destroy it itself at the end.
    Ogre::ParticleSystem* system = scene->createParticleSystem("probe", "Hull.High");
    auto* surface = dynamic_cast<MeshSurfaceEmitter*>(system->getEmitter(0));
    ASSERT_NE(surface, nullptr);
    surface->setMeshName("NoSuchMesh.mesh");
    EXPECT_EQ(surface->getPointCount(), 0u);
    EXPECT_TRUE(logged("MeshSurfaceEmitter: mesh 'NoSuchMesh.mesh' not found, emitting from the origin"));
    scene->destroyParticleSystem(system);
}

// Adds nothing to the fixture and only gives these tests a name of their own. They build their
// effects directly and borrow none from the pool.
class ParticleEffectTest : public EffectHolderTest {};

TEST_F(ParticleEffectTest, InstanceNamesAreConsecutiveNumbers)
{
    const ExplosionTemplate* boom = explosion("Boom", "Boom");
    ParticleEffect first(*boom, ParticleEffect::LOD_HIGH, scene);
    ParticleEffect second(*boom, ParticleEffect::LOD_HIGH, scene);
    // The names are compared by their difference, since the numbering does not start afresh for
    // this test. std::stoi throws if a name does not begin with a number.
    EXPECT_EQ(std::stoi(second.getSystem()->getInstanceName()), std::stoi(first.getSystem()->getInstanceName()) + 1);
    // A scene query ANDs its mask with these flags, so with 0 no mask can match the system.
    EXPECT_EQ(first.getSystem()->getSystem()->getQueryFlags(), 0u);
    EXPECT_EQ(first.getPoolKey(), "Boom/high");
}

TEST_F(ParticleEffectTest, ABadScaleIsReadAsOne)
{
    // NaN needs its own case because every ordering comparison with it is false, so a test for
    // "zero or less" would let it through.
    for (float bad : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        // The log length makes the id unique. Each pass logs a line about the scale, so a pass at
        // 4 lines uses "Boom4" and the next one a higher number.
        ExplosionTemplate* boom = explosion("Boom" + std::to_string(int(logLines().size())), "Boom", bad);
        ParticleEffect effect(*boom, ParticleEffect::LOD_HIGH, scene);
        EXPECT_EQ(effect.getNode()->getScale(), Ogre::Vector3(1.0f)) << bad;
        ASSERT_FALSE(logLines().empty());
        EXPECT_NE(logLines().back().find("has scale"), std::string::npos) << logLines().back();
    }
}

TEST_F(ParticleEffectTest, ASystemTheLayerCannotMakeIsLoggedOnceAndCountsAsStopped)
{
    ExplosionTemplate ghost;
    ghost.id = "Ghost";
    ghost.particleSystemNameHigh = "Ghost.High";
    const size_t before = logLines().size();
    ParticleEffect effect(ghost, ParticleEffect::LOD_HIGH, scene);
    EXPECT_EQ(effect.getSystem(), nullptr);
    EXPECT_TRUE(effect.isDead());
    EXPECT_FALSE(effect.update(0.1f, nullptr));
    // Exactly one new line after the constructor, isDead and update shows that the failure is not
    // reported again on use.
    ASSERT_EQ(logLines().size(), before + 1);
    EXPECT_EQ(logLines().back(), "ParticleEffect: particle system 'Ghost.High' of explosion template 'Ghost' could "
                                 "not be created");
    effect.start(); // nothing to start: it stays dead
    EXPECT_TRUE(effect.isDead());
}

TEST_F(ParticleEffectTest, StartPlaysTheFireSoundAtTheParentsPlace)
{
    ExplosionTemplate* loud = explosion("Loud", "Loud");
    loud->sounds.addSound("fire", "battle", "boom");
    loud->sounds.setCategory("default", 12);
    ExplosionTemplate* quiet = explosion("Quiet", "Quiet");
    quiet->sounds.addSound("fire", "battle", "bang");
    struct Case {
        ExplosionTemplate* source;
        std::string cue;
        int category;
    };
    // The parent hangs directly under the root, so its own position (4, 5, 6) is also its place in
    // the world, which the sound must carry.
    Ogre::SceneNode* parent = scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(4, 5, 6));
    // The loud template sets its "default" category to 12. The quiet one sets none, and its sound
    // is expected in category 46.
    for (const Case& c : {Case{loud, "boom", 12}, Case{quiet, "bang", 46}}) {
        ParticleEffect effect(*c.source, ParticleEffect::LOD_HIGH, scene);
        KeepingReceiver sounds;
        effect.addReceiver(&sounds, false);
        // Attached before the start, because the sound goes out during start() and takes its
        // position from the parent.
        effect.attachToNode(parent);
        effect.start();
        ASSERT_EQ(sounds.messages.size(), 1u);
        const auto& sound = sounds.at<SoundMessage>(0);
        EXPECT_EQ(sound.channel, 0);
        EXPECT_EQ(sound.objectId, effect.getId());
        EXPECT_EQ(sound.soundBank, "battle");
        EXPECT_EQ(sound.cue, c.cue);
        EXPECT_EQ(sound.category, c.category);
        EXPECT_EQ(sound.position, Ogre::Vector3(4, 5, 6));
        EXPECT_FALSE(effect.isDead());
        // Both cases share the parent, so the effect leaves it before it is destroyed at the end
        // of the pass.
        effect.detach();
    }
}

TEST_F(ParticleEffectTest, WithoutAFireSoundItStartsSilently)
{
    const ExplosionTemplate* boom = explosion("Boom", "Boom");
    ParticleEffect effect(*boom, ParticleEffect::LOD_HIGH, scene);
    KeepingReceiver sounds;
    effect.addReceiver(&sounds, false);
    effect.start();
    // Both ways of starting are tried on the same effect, and neither may send a message when the
    // template has no "fire" sound.
    effect.startFastForward(0.5f, 0.1f);
    EXPECT_TRUE(sounds.messages.empty());
    EXPECT_TRUE(effect.getSystem()->isStarted());
}

} // namespace
