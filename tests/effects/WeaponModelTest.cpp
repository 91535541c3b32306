// The client's turret of a weapon on a headless engine root: muzzles from a hand-built skeleton, the
// missing-model fallback, the yaw-only turn, the sound, complex-sound and music requests, muzzle effects
// and what destruction leaves behind.
#include <OgreBillboardChain.h>
#include <OgreBone.h>
#include <OgreEntity.h>
#include <OgreSceneNode.h>
#include <OgreSkeleton.h>
#include <OgreSkeletonManager.h>

#include "EffectsWorld.h"
#include "audio/ComplexSoundMessage.h"
#include "audio/MusicMessage.h"
#include "audio/SoundMessage.h"
#include "core/RaceTypes.h"
#include "gamedata/SpaceUnitType.h"
#include "scene/ShipModel.h"
#include "ships/ComponentPlacement.h"
#include "ships/ShipHull.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"
#include "ships/BeamProjectile.h"
#include "ships/BeamTemplate.h"
#include "ships/WeaponComponent.h"
#include "starsystem/BeamChainVisual.h"
#include "ships/WeaponInstance.h"
#include "ships/WeaponMount.h"
#include "scene/ParticleEffect.h"
#include "scene/ParticleLayerSystem.h"
#include "starsystem/WeaponModel.h"

namespace {

// A weapon model record whose skeleton is built in code: the bones in the order given.
class SkeletonModel : public ShipModelView {
public:
    // Registers the skeleton with the engine under name + ".skeleton", where a second one of the
    // same name would throw. Bones get their handles in creation order, so the list order is the
    // order a walk over the skeleton sees.
    SkeletonModel(const std::string& name, const std::vector<std::pair<std::string, Ogre::Vector3>>& bones)
        : name(name), skeletonName(name + ".skeleton")
    {
        Ogre::SkeletonPtr skeleton =
            Ogre::SkeletonManager::getSingleton().create(skeletonName, Ogre::RGN_DEFAULT, true);
        skeleton->load(); // manual: loaded before the bones are made, so unloading deletes them again
        for (const auto& bone : bones)
            skeleton->createBone(bone.first)->setPosition(bone.second);
    }
    const std::string& getName() const override { return name; }
    // A scale of 1 lets tests compare muzzles directly with the bone positions they passed in.
    float getScaling() const override { return 1.0f; }
    size_t getCollisionShapeCount() const override { return 0; }
    const Shape* getCollisionShape(size_t) const override { return nullptr; }
    Ogre::Vector3 getMeshHalfSize() const override { return Ogre::Vector3::ZERO; }
    std::string getSkeletonName() const override { return skeletonName; }

private:
    std::string name;
    std::string skeletonName;
};

class WeaponModelTest : public EffectsWorld {
protected:
    // Builds the chain the model reads from: the component with its sounds, the placement and
    // mount that point to it, the ship, then the instance. The model itself is left to makeModel,
    // so a test can still change the cannon or register a model record first.
    WeaponModelTest()
    {
        hull.race = RACE_HUMANS;
        cannon.model = "TwinGun";
        // Type 0 behaves as a bullet weapon in these tests; the beam tests switch it to 1 before
        // they make a model.
        cannon.weaponType = 0;
        cannon.mountType = WEAPON_MOUNT_TURRET_LIGHT;
        SoundSet& sounds = cannon.ensureSounds();
        sounds.addSound("fire", "Weapons", "gun_fire");
        sounds.addSound("charge", "Weapons", "gun_charge");
        sounds.addSound("shutdown", "Weapons", "gun_off");
        // Two different numbers, so a test can tell which category a message took: the fire cue
        // goes out with 16, the charge and shutdown cues with 44.
        sounds.setCategory("default", 16);
        sounds.setCategory("special", 44);
        mount.position = Ogre::Vector3(3, 0, 1);
        SpaceshipLayout layout(L"Layout", 1, &hull);
        ship = std::make_unique<Spaceship>(1, SPACEUNIT_SPACESHIP, 0, 1, Ogre::Vector3(100, 0, 0), &layout);
        // With the ship facing +x the mount offset is added unturned, which keeps the expected
        // emitter position easy to read: (100, 0, 0) + (3, 0, 1).
        ship->face = Ogre::Vector3::UNIT_X;
        int32_t counter = -1;
        // The instance keeps using the test's own mount: a mount type changed later shows up at
        // the next shot.
        instance = std::make_unique<WeaponInstance>(ship.get(), counter, &placement, &mount, Ogre::Vector3::ZERO, 0);
        // The node stands where the ship record stands, so world positions from the scene and from
        // the record agree.
        shipNode = scene->getRootSceneNode()->createChildSceneNode("Ship", Ogre::Vector3(100, 0, 0));
    }

    // Call it before makeModel, because the model looks its record up while it is constructed. Two
    // of the five bones count as muzzles; "muzzleflash" and "turret-light_1" are near misses with
    // positions that would stand out in a result. The record goes to the registry, whose category
    // the base class empties.
    void registerTwoMuzzleModel()
    {
        ResourceMananger::getSingleton()->addResource<ShipModelView>(
            "ShipModels", "TwinGun",
            new SkeletonModel("TwinGun", {{"base", Ogre::Vector3(0, 0, 0)},
                                          {"muzzle-left", Ogre::Vector3(1, 0.5f, 2)},
                                          {"muzzleflash", Ogre::Vector3(9, 9, 9)},
                                          {"turret-light_1", Ogre::Vector3(5, 5, 5)},
                                          {"muzzle-right", Ogre::Vector3(-1, 0.5f, 2)}}));
    }

    // The model, with the receivers recording its three dispatchers.
    std::unique_ptr<WeaponModel> makeModel()
    {
        // The receivers join after the constructor has run, so the recorded lists start with what
        // the model sends later.
        auto model = std::make_unique<WeaponModel>(instance.get(), shipNode, scene, nullptr);
        model->soundSource.addReceiver(&sounds, false);
        model->complexSoundSource.addReceiver(&complexSounds, false);
        model->musicSource.addReceiver(&music, false);
        return model;
    }

    // Declared first, so they outlive the model that sends to them.
    KeepingReceiver sounds;
    KeepingReceiver complexSounds;
    KeepingReceiver music;
    ShipHull hull{"Hull"};
    WeaponComponent cannon{"T/Cannon"};
    // Points at the cannon, so it is declared after it.
    ComponentPlacement placement{&cannon, 0, 0, 0, nullptr};
    WeaponMount mount{0, WEAPON_MOUNT_TURRET_LIGHT};
    // Declared before the instance, which holds a plain pointer to it and is therefore destroyed
    // first.
    std::unique_ptr<Spaceship> ship;
    std::unique_ptr<WeaponInstance> instance;
    Ogre::SceneNode* shipNode = nullptr;
};

TEST_F(WeaponModelTest, MuzzlesAreTheMuzzleBonesInSkeletonOrder)
{
    registerTwoMuzzleModel();
    std::unique_ptr<WeaponModel> model = makeModel();

    // Left before right, because that is the bone order; "base" and the two near misses are
    // skipped.
    const std::vector<Ogre::Vector3> expected{Ogre::Vector3(1, 0.5f, 2), Ogre::Vector3(-1, 0.5f, 2)};
    EXPECT_EQ(expected, model->muzzles);
    // The constructor enters the model in its instance, and the destructor takes it out again.
    EXPECT_EQ(model.get(), instance->model);
    ASSERT_NE(nullptr, model->turretNode);
    // Built from the emitter number, which differs between models, so turret names do not clash
    // within a scene.
    EXPECT_EQ("Turret" + std::to_string(model->emitterId), model->turretNode->getName());
    EXPECT_EQ(shipNode, model->turretNode->getParentSceneNode());
    // The turret node stays at the ship node's origin although the mount is at (3, 0, 1); the
    // mount's place appears in the sound messages instead.
    EXPECT_EQ(Ogre::Vector3::ZERO, model->turretNode->getPosition());
    EXPECT_EQ(Ogre::Quaternion::IDENTITY, model->turretNode->getOrientation());
    for (const std::string& line : logLines()) // the ship's own set-up lines may be there
        EXPECT_EQ(std::string::npos, line.find("WeaponModel")) << line;
}

TEST_F(WeaponModelTest, MuzzleEffectsCycleThroughTheMuzzlesAndGoOnceTheirSystemsStop)
{
    registerTwoMuzzleModel();
    const ExplosionTemplate* flash = explosion("Flash", "Flash", 1.0f, 0.5f);
    std::unique_ptr<WeaponModel> model = makeModel();

    std::vector<Ogre::Vector3> places;
    // Three spawns on two muzzles show the wrap: muzzle 0, muzzle 1, then 0 again.
    for (int i = 0; i < 3; ++i) {
        // The model keeps the effect in its list, so the returned pointer is good only until an
        // update removes it.
        ParticleEffect* effect = model->spawnMuzzleEffect(*flash);
        EXPECT_EQ(model->turretNode, effect->getNode()->getParentSceneNode());
        EXPECT_TRUE(effect->isVisible());
        places.push_back(effect->getNode()->getPosition());
    }
    const std::vector<Ogre::Vector3> expected{Ogre::Vector3(1, 0.5f, 2), Ogre::Vector3(-1, 0.5f, 2),
                                              Ogre::Vector3(1, 0.5f, 2)};
    EXPECT_EQ(expected, places);
    EXPECT_EQ(3u, model->effects.size());

    // 0.3 + 0.3 = 0.6 exceeds the template's lifetime of 0.5, yet nothing may be removed.
    model->update(0.3f);
    model->update(0.3f); // past the template's lifetime: only the system says when an effect is over
    EXPECT_EQ(3u, model->effects.size());
    ParticleLayerSystem::checkAll(); // systems without emitters have stopped as soon as they started
    // checkAll lets the layer systems notice that they stopped; the effects are dropped by the
    // model's next update, so the order of the two calls matters.
    model->update(0.0f);
    EXPECT_TRUE(model->effects.empty());
}

TEST_F(WeaponModelTest, MissingModelRecordIsLoggedWithOneMuzzleAtTheOrigin)
{
    const ExplosionTemplate* flash = explosion("Flash", "Flash");
    std::unique_ptr<WeaponModel> model = makeModel();

    // The text carries the component's name and the race name, not the model name that was looked
    // up.
    EXPECT_TRUE(logged("WeaponModel for weapon 'T/Cannon' and race 'humans' not found"));
    // The one fallback muzzle keeps the list filled, so a muzzle effect can still be spawned.
    EXPECT_EQ(std::vector<Ogre::Vector3>{Ogre::Vector3::ZERO}, model->muzzles);
    EXPECT_EQ(nullptr, model->turretNode);
    EXPECT_EQ(model.get(), instance->model);
    ParticleEffect* effect = model->spawnMuzzleEffect(*flash);
    // With no turret node the effect hangs directly under the ship's node.
    EXPECT_EQ(shipNode, effect->getNode()->getParentSceneNode());
    model->update(0.1f); // no turret to turn
}

TEST_F(WeaponModelTest, ModelWithAMeshButNoMuzzleBonesShowsItsEntityWithOneMuzzle)
{
    auto* cube = new ShipModel();
    cube->name = "TwinGun";
    // A cube the engine builds itself, so no mesh file is needed. It has no skeleton and hence no
    // bones to find.
    cube->setMesh("Prefab_Cube");
    ResourceMananger::getSingleton()->addResource<ShipModelView>("ShipModels", "TwinGun", cube);
    std::unique_ptr<WeaponModel> model = makeModel();

    EXPECT_EQ(std::vector<Ogre::Vector3>{Ogre::Vector3::ZERO}, model->muzzles);
    ASSERT_NE(nullptr, model->turretNode);
    ASSERT_EQ(1u, model->turretNode->numAttachedObjects());
    // Both names are copied now, since the objects that hold them go with the model.
    const std::string entityName = model->turretNode->getAttachedObject(0)->getName();
    const std::string turretName = model->turretNode->getName();
    model.reset();
    EXPECT_FALSE(scene->hasEntity(entityName));
    EXPECT_FALSE(scene->hasSceneNode(turretName));
}

TEST_F(WeaponModelTest, TurretTurnsAboutItsUpAxisOnly)
{
    registerTwoMuzzleModel();
    std::unique_ptr<WeaponModel> model = makeModel();
    // Pairs of aim and expected barrel direction. The y part is dropped and the rest normalised:
    // (0, 0.7, -2) becomes (0, 0, -2) and then (0, 0, -1).
    const std::vector<std::pair<Ogre::Vector3, Ogre::Vector3>> cases{
        {Ogre::Vector3(1, 0, 0), Ogre::Vector3(1, 0, 0)},
        {Ogre::Vector3(0, 0.7f, -2), Ogre::Vector3(0, 0, -1)},
        {Ogre::Vector3(-1, -1, 1), Ogre::Vector3(-1, 0, 1).normalisedCopy()},
    };
    for (const auto& entry : cases) {
        instance->aimDirection = entry.first;
        // Zero seconds are enough: the turn follows the current aim and does not build up over
        // time.
        model->update(0.0f);
        const Ogre::Quaternion turn = model->turretNode->getOrientation();
        // The barrel is the turret's local x axis. Keeping local y upright is what rules out pitch
        // and roll.
        EXPECT_TRUE((turn * Ogre::Vector3::UNIT_X).positionEquals(entry.second, 1e-4f)) << entry.first;
        EXPECT_TRUE((turn * Ogre::Vector3::UNIT_Y).positionEquals(Ogre::Vector3::UNIT_Y, 1e-4f)) << entry.first;
    }
    // Straight up has no yaw: the last turn stays.
    const Ogre::Quaternion before = model->turretNode->getOrientation();
    // Without its y part this aim is the zero vector, which has no direction to normalise. The
    // turn kept is the one from the last case, toward (-1, 0, 1).
    instance->aimDirection = Ogre::Vector3::UNIT_Y;
    model->update(0.0f);
    EXPECT_TRUE(before.equals(model->turretNode->getOrientation(), Ogre::Radian(1e-4f)));
}

TEST_F(WeaponModelTest, FirePlaysTheFireCueAtTheMountAndTheMusicIntensityOfTheMountType)
{
    std::unique_ptr<WeaponModel> model = makeModel();
    model->onFire();
    // The weapon's sound instance goes to the mount, then the cue plays on it (the manager refuses an
    // attached cue of an instance it does not know).
    ASSERT_EQ(2u, sounds.messages.size());
    // The reference stays good while more messages arrive, because the vector holds pointers and
    // the message itself does not move.
    const auto& place = sounds.at<SoundMessage>(0);
    EXPECT_EQ(WeaponModel::SOUND_PLACE_EMITTER, place.channel);
    EXPECT_EQ(model->emitterId, place.instanceId);
    EXPECT_EQ(Ogre::Vector3(103, 0, 1), place.position); // ship at x 100 facing +x, mount at (3, 0, 1)
    const auto& fire = sounds.at<SoundMessage>(1);
    EXPECT_EQ(WeaponModel::SOUND_PLAY, fire.channel);
    EXPECT_EQ("Weapons", fire.soundBank);
    EXPECT_EQ("gun_fire", fire.cue);
    // The emitter number serves twice: as the object that a later stop addresses and as the sound
    // instance the cue is attached to.
    EXPECT_EQ(model->emitterId, fire.objectId);
    EXPECT_EQ(model->emitterId, fire.instanceId);
    EXPECT_EQ(16, fire.category);
    EXPECT_EQ(Ogre::Vector3::ZERO, fire.position) << "no offset from the instance";
    ASSERT_EQ(1u, music.messages.size());
    EXPECT_EQ(WeaponModel::MUSIC_TRIGGER, music.at<MusicMessage>(0).channel);
    EXPECT_EQ(1, music.at<MusicMessage>(0).eventKind);
    EXPECT_EQ(1, music.at<MusicMessage>(0).flag) << "positional";
    // Music is placed at the ship's position, not at the mount as the sound is.
    EXPECT_EQ(Ogre::Vector3(100, 0, 0), music.at<MusicMessage>(0).position);

    // Mount type and expected intensity. The type is changed on the finished mount, so it must be
    // read at each shot; the unknown type -1 gets the lowest intensity, 1.
    const std::vector<std::pair<int32_t, int32_t>> kinds{{0, 1}, {1, 2}, {2, 1}, {3, 2},
                                                             {4, 3}, {5, 2}, {6, 3}, {-1, 1}};
    for (const auto& entry : kinds) {
        mount.type = entry.first;
        model->onFire();
        // Earlier shots stay in the list, so the newest message is the last one.
        EXPECT_EQ(entry.second, music.at<MusicMessage>(music.messages.size() - 1).eventKind) << entry.first;
    }
}

TEST_F(WeaponModelTest, WeaponWithoutSoundsSendsOnlyTheMusic)
{
    // Replaces the cues set up by the fixture. With no cue to play, even the message that places
    // the emitter is left out.
    cannon.ensureSounds() = SoundSet();
    std::unique_ptr<WeaponModel> model = makeModel();
    model->onFire();
    model->onStopFire();
    model->playCharge();
    EXPECT_TRUE(sounds.messages.empty());
    EXPECT_TRUE(complexSounds.messages.empty());
    // The one message comes from onFire; stopping and charging send no music.
    EXPECT_EQ(1u, music.messages.size());
}

TEST_F(WeaponModelTest, StopFireStopsTheFireCueAndPlaysTheShutdown)
{
    std::unique_ptr<WeaponModel> model = makeModel();
    // The stop is sent although nothing was fired before, so the model does not track whether the
    // fire cue is running.
    model->onStopFire();
    ASSERT_EQ(3u, sounds.messages.size());
    EXPECT_EQ(WeaponModel::SOUND_STOP, sounds.at<SoundMessage>(0).channel);
    EXPECT_EQ("gun_fire", sounds.at<SoundMessage>(0).cue);
    EXPECT_EQ(16, sounds.at<SoundMessage>(0).category);
    // The emitter is placed again between the stop and the shutdown cue, because that cue is
    // attached to it.
    EXPECT_EQ(WeaponModel::SOUND_PLACE_EMITTER, sounds.at<SoundMessage>(1).channel);
    EXPECT_EQ(WeaponModel::SOUND_PLAY, sounds.at<SoundMessage>(2).channel);
    EXPECT_EQ("gun_off", sounds.at<SoundMessage>(2).cue);
    EXPECT_EQ(model->emitterId, sounds.at<SoundMessage>(2).instanceId);
    // The shutdown uses the special category, while the stop above must repeat the 16 under which
    // the fire cue was played.
    EXPECT_EQ(44, sounds.at<SoundMessage>(2).category);
}

TEST_F(WeaponModelTest, ChargeStartsThenUpdatesTheComplexCueAndABeamStopsItAfterTheChargeTime)
{
    // Only the beam type has its charge cue stopped by the model; the bullet test after this one
    // shows the other case.
    cannon.weaponType = 1;
    cannon.chargeTime = 1.0f;
    std::unique_ptr<WeaponModel> model = makeModel();
    // One call sends two messages, a start and at once an update. They share cue, category and ids
    // and differ in channel and in pitches: {0, 2}, then {1, 1}.
    model->playCharge();

    ASSERT_EQ(2u, complexSounds.messages.size());
    const auto& start = complexSounds.at<ComplexSoundMessage>(0);
    const auto& change = complexSounds.at<ComplexSoundMessage>(1);
    EXPECT_EQ(WeaponModel::COMPLEX_START, start.channel);
    EXPECT_EQ((std::vector<float>{1, 1}), start.layerVolumes);
    EXPECT_EQ((std::vector<float>{0, 2}), start.layerPitches);
    EXPECT_EQ(WeaponModel::COMPLEX_UPDATE, change.channel);
    EXPECT_EQ((std::vector<float>{1, 1}), change.layerVolumes);
    EXPECT_EQ((std::vector<float>{1, 1}), change.layerPitches);
    for (const ComplexSoundMessage* message : {&start, &change}) {
        EXPECT_EQ("gun_charge", message->cue);
        EXPECT_EQ(44, message->category);
        EXPECT_EQ(model->emitterId, message->objectId);
        EXPECT_EQ(model->emitterId, message->instanceId);
        EXPECT_EQ(Ogre::Vector3::ZERO, message->position) << "no offset from the instance";
        EXPECT_EQ(Ogre::Vector3::ZERO, message->velocity);
    }
    // The weapon's sound instance at the mount, before the start.
    ASSERT_EQ(1u, sounds.messages.size());
    EXPECT_EQ(WeaponModel::SOUND_PLACE_EMITTER, sounds.at<SoundMessage>(0).channel);
    EXPECT_EQ(model->emitterId, sounds.at<SoundMessage>(0).instanceId);
    EXPECT_EQ(Ogre::Vector3(103, 0, 1), sounds.at<SoundMessage>(0).position);
    // Cleared so that the stop is the first message the next checks see.
    sounds.messages.clear();
    EXPECT_TRUE(model->chargeSoundPlaying);

    // 0.6 is short of the charge time of 1.0; the second step brings it to 1.2 and triggers the
    // stop, which also sets the counter back to 0.
    model->update(0.6f);
    EXPECT_TRUE(sounds.messages.empty());
    model->update(0.6f);
    ASSERT_EQ(1u, sounds.messages.size());
    // The charge was started through the complex-sound dispatcher, but its stop goes out through
    // the plain sound one.
    EXPECT_EQ(WeaponModel::SOUND_STOP, sounds.at<SoundMessage>(0).channel);
    EXPECT_EQ("gun_charge", sounds.at<SoundMessage>(0).cue);
    EXPECT_EQ(44, sounds.at<SoundMessage>(0).category);
    EXPECT_FALSE(model->chargeSoundPlaying);
    EXPECT_EQ(0.0f, model->chargeElapsed);
}

TEST_F(WeaponModelTest, ABulletWeaponsChargeCueIsNotStoppedByTheModel)
{
    cannon.chargeTime = 0.5f;
    std::unique_ptr<WeaponModel> model = makeModel();
    model->playCharge();
    sounds.messages.clear();
    // Four times the charge time, and the cue still counts as playing.
    model->update(2.0f);
    EXPECT_TRUE(sounds.messages.empty());
    EXPECT_TRUE(model->chargeSoundPlaying);
}

TEST_F(WeaponModelTest, TurretDetachesAndAttachesAgain)
{
    registerTwoMuzzleModel();
    std::unique_ptr<WeaponModel> model = makeModel();
    model->detachTurret();
    EXPECT_EQ(nullptr, model->turretNode->getParentSceneNode());
    // A second detach changes nothing, and neither does the second attach below. The engine throws
    // when a node that has a parent is added again, so the model has to check first.
    model->detachTurret();
    model->attachTurret();
    EXPECT_EQ(shipNode, model->turretNode->getParentSceneNode());
    model->attachTurret();
    EXPECT_EQ(1u, shipNode->numChildren());
    model->detachTurret(); // destroyed while detached
}

TEST_F(WeaponModelTest, DestructionStopsTheEmittersSoundsAndLetsGoOfTheInstance)
{
    registerTwoMuzzleModel();
    std::unique_ptr<WeaponModel> model = makeModel();
    // Copied before the reset, since the message is compared after the model is gone.
    const int32_t emitter = model->emitterId;
    const std::string turretName = model->turretNode->getName();
    model.reset();

    EXPECT_EQ(nullptr, instance->model);
    EXPECT_FALSE(scene->hasSceneNode(turretName));
    ASSERT_EQ(1u, sounds.messages.size()) << "no sound played, no instance to release";
    EXPECT_EQ(WeaponModel::SOUND_STOP_ALL, sounds.at<SoundMessage>(0).channel);
    EXPECT_EQ(emitter, sounds.at<SoundMessage>(0).objectId);
    EXPECT_EQ(1.0f, sounds.at<SoundMessage>(0).value);

    // Once it has played, the weapon's sound instance is released with the model.
    sounds.messages.clear();
    // This model has a new emitter number, so the release is looked for under that number and not
    // the first model's.
    model = makeModel();
    model->onFire();
    const int32_t played = model->emitterId;
    model.reset();
    // Counts the release messages for this emitter. The channel is tested first, so only messages
    // of that channel are cast; a message of another type there would throw.
    const auto releases = [&] {
        int n = 0;
        for (const auto& message : sounds.messages)
            n += message->channel == WeaponModel::SOUND_RELEASE_EMITTER &&
                         dynamic_cast<const SoundMessage&>(*message).instanceId == played
                     ? 1
                     : 0;
        return n;
    };
    EXPECT_EQ(releases(), 1);
}

TEST_F(WeaponModelTest, DeadModelLeavesTheInstanceAloneAndStopsUpdating)
{
    registerTwoMuzzleModel();
    std::unique_ptr<WeaponModel> model = makeModel();
    model->setDead(true);
    // A live model would turn a quarter about its up axis for this aim; the dead one stays at the
    // identity.
    instance->aimDirection = Ogre::Vector3(0, 0, 1);
    model->update(0.1f);
    EXPECT_TRUE(model->turretNode->getOrientation().equals(Ogre::Quaternion::IDENTITY, Ogre::Radian(1e-4f)));

    int marker = 0;
    // A destructor that cleared the slot as it does for a live model would wipe the foreign
    // pointer, which the last check would show.
    instance->model = &marker; // the instance went and its slot now holds something else
    model.reset();
    EXPECT_EQ(&marker, instance->model);
}

TEST_F(WeaponModelTest, EveryModelTakesItsOwnEmitterNumber)
{
    std::unique_ptr<WeaponModel> first = makeModel();
    std::unique_ptr<WeaponModel> second = makeModel();
    // Compares the two numbers with each other, because the count runs on across models and its
    // start depends on what was made before.
    EXPECT_EQ(first->emitterId + 1, second->emitterId);
}

} // namespace

// ---- the beam a weapon model shows ----

namespace {

class BeamChainTest : public WeaponModelTest {
protected:
    // Runs after the base constructor, so it turns the finished bullet cannon into a beam weapon.
    // That is early enough, because models are made later, in the tests.
    BeamChainTest()
    {
        beamLook.material = "Weapons/Test/Beam";
        beamLook.scale = 1.5f;
        beamLook.startColor = Ogre::ColourValue(0.3f, 0.6f, 1.0f, 1.0f);
        cannon.weaponType = 1;
        cannon.weaponTemplate = &beamLook;
    }
    // A beam record of the weapon at a point.
    std::unique_ptr<BeamProjectile> beamAt(const Ogre::Vector3& point)
    {
        // Shooter 1 is the id the fixture's ship was given, and the index comes from the same
        // instance, so the record matches the weapon under test. The end point is in world space.
        auto beam = std::make_unique<BeamProjectile>();
        beam->shooterId = 1;
        beam->weaponIndex = instance->getWeaponIndex();
        beam->endPoint = point;
        return beam;
    }
    // The chain's far element in world space.
    static Ogre::Vector3 worldEnd(const BeamChainVisual& chain)
    {
        // Chain elements are stored relative to their node, so the position is turned and moved by
        // the node's world values. The node's scale is not applied. Element 1 is the far end.
        const Ogre::SceneNode* node = chain.getBeamNode();
        return node->_getDerivedPosition() +
               node->_getDerivedOrientation() * chain.getChain()->getChainElement(0, 1).position;
    }
    BeamTemplate beamLook{"Test/Beam"};
};

TEST_F(BeamChainTest, ChainsAreNamedByTheProcessWideCountFromTheirFirst)
{
    // Peeking does not use the number up, so the first chain made afterwards carries it.
    const int32_t first = BeamChainVisual::peekNextChainNumber();
    std::unique_ptr<WeaponModel> model = makeModel();
    auto a = beamAt(Ogre::Vector3(200, 0, 0));
    model->fireBeam(*a);
    ASSERT_NE(nullptr, model->beamVisual);
    EXPECT_EQ("BBChain" + std::to_string(first), model->beamVisual->getChain()->getName());
    // Zero flags keep the chain out of scene queries that filter by mask.
    EXPECT_EQ(0u, model->beamVisual->getChain()->getQueryFlags());
    // The node's name begins with the ship node's name.
    EXPECT_EQ("Ship", model->beamVisual->getBeamNode()->getName().substr(0, 4));
    EXPECT_NE(std::string::npos, model->beamVisual->getBeamNode()->getName().find("/Beam/"));
    model->dropBeam();
    // After a drop the same record gets a new chain with the next number. Firing again without the
    // drop would keep the old chain, as the next test shows.
    model->fireBeam(*a);
    EXPECT_EQ("BBChain" + std::to_string(first + 1), model->beamVisual->getChain()->getName());
    // The record goes first (declared after the model): the chain must not outlive it.
    model->dropBeam();
}

TEST_F(BeamChainTest, TheFirstShotDrawsStraightAndANewShotSweepsPastThePointToTwiceTheDistance)
{
    std::unique_ptr<WeaponModel> model = makeModel();
    // The ship is at (100, 0, 0), so this beam runs 50 units straight along z and the later steps
    // can be read from z alone.
    auto first = beamAt(Ogre::Vector3(100, 0, 50));
    model->fireBeam(*first);
    BeamChainVisual* chain = model->beamVisual;
    model->update(0.05f);
    EXPECT_FALSE(chain->isSweeping());
    EXPECT_TRUE(worldEnd(*chain).positionEquals(Ogre::Vector3(100, 0, 50), 1e-3f));
    // Width and colour are taken from the beam template: its scale of 1.5 is the width of the
    // chain.
    EXPECT_FLOAT_EQ(1.5f, chain->getChain()->getChainElement(0, 1).width);
    EXPECT_EQ(beamLook.startColor, chain->getChain()->getChainElement(0, 1).colour);

    // The next shot: the sweep starts where the beam ends now, and the record's end moves on.
    model->fireBeam(*first);
    EXPECT_EQ(chain, model->beamVisual) << "one chain per weapon";
    // A step of no time starts the sweep and fixes its starting point at z 50, before the record's
    // end is moved.
    model->update(0.0f);
    EXPECT_TRUE(chain->isSweeping());
    first->endPoint = Ogre::Vector3(100, 0, 150);
    // From z 50 to the target at 150 is 100. After 0.1 s the end is halfway at 100, after 0.2 s on
    // the point at 150, after 0.4 s at 50 + 2 x 100 = 250, and there it stays however much time
    // follows.
    const struct {
        float dt;
        Ogre::Vector3 end;
    } sweep[] = {{0.1f, {100, 0, 100}}, {0.1f, {100, 0, 150}}, {0.2f, {100, 0, 250}}, {1.0f, {100, 0, 250}}};
    for (const auto& step : sweep) {
        model->update(step.dt);
        EXPECT_TRUE(worldEnd(*chain).positionEquals(step.end, 1e-2f)) << worldEnd(*chain);
    }
    model->dropBeam();
}

TEST_F(BeamChainTest, TheRecordsEndEndsTheBeamWithTheShutdownAndBothLetGo)
{
    std::unique_ptr<WeaponModel> model = makeModel();
    auto beam = beamAt(Ogre::Vector3(200, 0, 0));
    model->fireBeam(*beam);
    // Model and record point at the same visual, so whichever side ends the beam has to clear both
    // pointers.
    EXPECT_EQ(model->beamVisual, beam->visual);
    const Ogre::String nodeName = model->beamVisual->getBeamNode()->getName();
    // Removes what the shot itself sent, so the count below covers the ending alone.
    sounds.messages.clear();
    // Marking the record dead sends nothing by itself; the model notices it in its next update and
    // ends the beam there.
    beam->setDead(true);
    model->update(0.1f);
    EXPECT_EQ(nullptr, model->beamVisual);
    EXPECT_FALSE(scene->hasSceneNode(nodeName));
    ASSERT_EQ(3u, sounds.messages.size()) << "the fire cue's stop, the emitter placed, the shutdown";
    EXPECT_EQ("gun_off", sounds.at<SoundMessage>(2).cue);
    // No dropBeam is needed in this test, although the record is destroyed before the model,
    // because the link is already cut.
    EXPECT_EQ(nullptr, beam->visual) << "the ended record no longer points at the deleted beam";
}

} // namespace
