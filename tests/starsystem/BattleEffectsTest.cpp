// The battle events of the star-system scene on the shipped ship data: shield hits reach the hit ship's
// visual as flashes of their kind, and the flashes go once finished; rockets fly with their pooled trails;
// bullets get their visuals and the shooter's fire cue; a beam starts at its weapon's mount.
#include <OgreBillboardChain.h>
#include <OgreControllerManager.h>
#include <OgreParticleSystem.h>
#include <OgreParticleSystemManager.h>
#include <OgreSceneNode.h>

#include "ShipVisualWorld.h"
#include "core/ObjectEventMessage.h"
#include "core/ResourceMananger.h"
#include "gamedata/HullFacts.h"
#include "gamedata/Rocket.h"
#include "gamedata/ShipWreck.h"
#include "ships/BeamProjectile.h"
#include "ships/BulletProjectile.h"
#include "ships/RocketTemplate.h"
#include "ships/WeaponComponent.h"
#include "ships/WeaponInstance.h"
#include "starsystem/BeamChainVisual.h"
#include "starsystem/BeamVisual.h"
#include "starsystem/BulletManager.h"
#include "starsystem/RocketVisual.h"
#include "starsystem/WreckVisual.h"
#include "scene/EffectSpawn.h"
#include "ships/ExplosionTemplate.h"
#include "starsystem/WeaponModel.h"
#include "ships/ShieldHitEvent.h"
#include "starsystem/BattleHitEffect.h"
#include "starsystem/ShieldEffectOne.h"

namespace {

// Sends battle events straight to the scene's receiver, without a running match, and then looks at
// the visuals that appear. The channel decides how the object is read: 1 for bullets, 3 for
// rockets, 8 for shield hits. The event carries a bare pointer, so the object passed must fit the
// channel.
class BattleEffectsTest : public ShipVisualWorld {
protected:
    BattleEffectsTest()
    {
        // Particle systems need what only a window's root makes.
        if (!Ogre::ControllerManager::getSingletonPtr())
            controllers = std::make_unique<Ogre::ControllerManager>();
        Ogre::ParticleSystemManager::getSingleton()._initialise();
    }
    // The scene is a member of the base class and would outlive this class's own members.
    // Resetting it here makes sure its particle systems go while the controller manager still
    // exists.
    ~BattleEffectsTest() override { scene.reset(); }
    // Stays empty when a controller manager already exists, so this fixture destroys only one that
    // it made itself.
    std::unique_ptr<Ogre::ControllerManager> controllers;
    // The event on the scene's battle effect listener, on the channel.
    void send(Scene3D& view, void* object, int32_t channel)
    {
        // The event lives on the stack and handleMessage runs at once, so the effect can be
        // checked as soon as send returns.
        ObjectEventMessage event(object);
        event.channel = channel;
        view.getBattleReceiver(1)->handleMessage(event);
    }
};

TEST_F(BattleEffectsTest, ShieldHitsOnChannelEightStartTheFlashOfTheirKindOnTheHitShip)
{
    Scene3D& view = buildView(true);
    Spaceship* ship = homeFleet("humans", 0, 10).front();
    view.syncSpaceshipVisuals();
    SpaceshipVisual* visual = visualOf(ship);
    ASSERT_NE(nullptr, visual);
    // effectsAfter is a running total, not a count per row: kind 0 adds a flash (1), kind 1 adds
    // an effect that isn't a flash (2), and kinds 2 and -1 add nothing, so the total stays at 2.
    const struct {
        int32_t kind;
        size_t effectsAfter;
        bool flash;
    } cases[] = {{0, 1, true}, {1, 2, false}, {2, 2, false}, {-1, 2, false}};
    for (const auto& row : cases) {
        ShieldHitEvent hit;
        hit.unitId = ship->id;
        hit.kind = row.kind;
        hit.position = Ogre::Vector3(0, 0, 5);
        send(view, &hit, 8);
        ASSERT_EQ(row.effectsAfter, visual->getHitEffects().size()) << row.kind;
        if (row.flash) {
            auto* flash = dynamic_cast<ShieldEffectOne*>(visual->getHitEffects().back().get());
            ASSERT_NE(nullptr, flash);
            // The flash hangs under the ship's node and keeps the event's position unchanged. The
            // hit position is therefore read in the ship's own frame, and the flash moves with the
            // ship.
            EXPECT_EQ(visual->getNode(), flash->getNode()->getParentSceneNode());
            EXPECT_EQ(Ogre::Vector3(0, 0, 5), flash->getNode()->getPosition());
        }
    }
    ShieldHitEvent elsewhere;
    elsewhere.unitId = 9999; // no such visual: nothing
    send(view, &elsewhere, 8);
    // An event without an object must be ignored, just like a hit on an unknown unit.
    send(view, nullptr, 8);
    EXPECT_EQ(2u, visual->getHitEffects().size());

    // The flash finishes after 1.5 s and goes in the frame after; the silent kind stays.
    visual->update(1.0f, &data);
    // 1.0 + 0.6 = 1.6 s is past the flash's duration, yet two effects are still counted. An effect
    // that finishes during an update is only removed by the next one.
    visual->update(0.6f, &data);
    EXPECT_EQ(2u, visual->getHitEffects().size());
    visual->update(0.1f, &data);
    ASSERT_EQ(1u, visual->getHitEffects().size());
    EXPECT_EQ(nullptr, dynamic_cast<ShieldEffectOne*>(visual->getHitEffects().front().get()));
}

TEST_F(BattleEffectsTest, RocketsFlyWithAPooledTrailAndGiveItBackWhenTheyGo)
{
    Scene3D& view = buildView(true);
    std::vector<Spaceship*> ships = homeFleet("humans", 0, 10);
    view.syncSpaceshipVisuals();
    const auto* look = dynamic_cast<const RocketTemplate*>(
        ResourceMananger::getSingleton()->getResource<NamedTemplate>("RocketTemplates", "Humans/WeaponTemplate/Rocket"));
    ASSERT_NE(nullptr, look);
    // The particle template is created empty under the rocket's name, since a particle system can
    // only be made from a template that exists.
    Ogre::ParticleSystemManager::getSingleton().createTemplate(look->name, Ogre::RGN_DEFAULT);
    // Nothing hands this object to the view, and still the rocket below takes its trail from it.
    // Constructing it is enough for the scene to find the pools.
    BulletManager pools(view.getSceneManager());
    Ogre::ParticleSystem* trail = view.getSceneManager()->createParticleSystem("trail", look->name);
    // Exactly one trail goes into the pool, so that the first rocket empties it and the second
    // meets the case without one.
    pools.pushRocketTrail(look->name, trail);

    RocketLaunchData launch;
    launch.rocketTemplate = static_cast<const NamedTemplate*>(look);
    launch.weaponVelocity = 50.0f;
    launch.weaponRange = 1000.0f;
    launch.shooterID = ships[0]->id;
    launch.targetID = ships[1]->id;
    launch.position = Ogre::Vector3(0, 0, 100);
    auto first = std::make_unique<Rocket>(launch, nullptr, 1);
    first->id = 900;
    send(view, first.get(), 3);
    ASSERT_EQ(1u, view.getRockets().size());
    auto* shown = dynamic_cast<RocketVisual*>(view.getRockets()[0]);
    ASSERT_NE(nullptr, shown);
    // The node's name is built from the rocket's id, so the id has to be set before the event is
    // sent.
    EXPECT_EQ("Rocket/900", shown->getNode()->getName());
    EXPECT_EQ(trail, shown->getTrail());
    EXPECT_EQ(shown->getNode(), trail->getParentSceneNode());
    EXPECT_TRUE(trail->getEmitting());

    // The pool is empty now: the next rocket flies without particles.
    auto second = std::make_unique<Rocket>(launch, nullptr, 1);
    second->id = 901;
    send(view, second.get(), 3);
    ASSERT_EQ(2u, view.getRockets().size());
    // An empty pool is no error: the visual is still made, only its trail is null, and code that
    // uses the trail has to allow for that.
    EXPECT_EQ(nullptr, dynamic_cast<RocketVisual*>(view.getRockets()[1])->getTrail());

    // Nothing else moves the rocket in this test, so its new position comes from the visual, which
    // writes to the rocket and then places its own node there.
    view.update(0.5f, &data);
    EXPECT_NE(Ogre::Vector3(0, 0, 100), first->position) << "the visual flies the rocket";
    EXPECT_EQ(first->position, shown->getNode()->getPosition());

    // The rocket goes: its visual with it, and the trail back into the pool.
    first.reset();
    // The rocket is already destroyed when this update runs, and the visual only learns of it
    // here. It gives back its trail, detached from the node, so the pool holds one again.
    view.update(0.1f, &data);
    EXPECT_EQ(1u, view.getRockets().size());
    ASSERT_EQ(1u, pools.getRocketPool(look->name).size());
    EXPECT_EQ(nullptr, trail->getParentSceneNode());
    second.reset();
    view.update(0.1f, &data);
    EXPECT_TRUE(view.getRockets().empty());
}

TEST_F(BattleEffectsTest, ABulletGetsItsVisualAndTheShootersWeaponItsFireCue)
{
    Scene3D& view = buildView(true);
    Spaceship* ship = homeFleet("humans", 0, 10).front();
    view.syncSpaceshipVisuals();
    SpaceshipVisual* visual = visualOf(ship);
    ASSERT_NE(nullptr, visual);
    ASSERT_FALSE(visual->getWeaponModels().empty());
    WeaponModel* weapon = visual->getWeaponModels().front().get();
    ASSERT_NE(nullptr, weapon->weaponInstance);
    auto* gun = dynamic_cast<WeaponComponent*>(weapon->weaponInstance->getComponent());
    ASSERT_NE(nullptr, gun);
    // The cue is added to the component itself, so the test doesn't depend on whether the shipped
    // weapon has a fire sound.
    gun->ensureSounds().addSound("fire", "Weapons", "test_fire");
    BulletProjectile shot(weapon->weaponInstance->getComponent(), weapon->weaponIndex, ship->position,
                          Ogre::Vector3::UNIT_X, ship->id, 77, 0, 0);
    // Building the visuals may already have sent sound messages. Clearing them means that whatever
    // is found afterwards comes from this shot.
    sounds.messages.clear();
    send(view, &shot, 1);
    ASSERT_EQ(1u, view.getBeams().size());
    // The bullet's visual pointer is cast back to BeamVisual before it is compared as a
    // ToggleableEffect, the type the scene's list holds. Both must be the same object.
    EXPECT_EQ(view.getBeams()[0], dynamic_cast<ToggleableEffect*>(static_cast<BeamVisual*>(shot.visual)));
    EXPECT_FALSE(sounds.on<SoundMessage>(WeaponModel::SOUND_PLAY, weapon->emitterId).empty()) << "the fire cue";

    // A bullet of a shooter the match does not hold still flies, without a cue.
    BulletProjectile stray(nullptr, 0, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X, 4242, 78, 0, 0);
    send(view, &stray, 1);
    EXPECT_EQ(2u, view.getBeams().size());
    // Both bullets are local variables. Marking them dead and updating once makes the scene drop
    // their visuals before the bullets go out of scope.
    shot.setDead(true);
    stray.setDead(true);
    view.update(0.1f, &data);
    EXPECT_TRUE(view.getBeams().empty());
}

TEST_F(BattleEffectsTest, ABeamRunsFromItsWeaponsMountToItsTargetPoint)
{
    Scene3D& view = buildView(true);
    Spaceship* ship = homeFleet("humans", 0, 10).front();
    // Turned, so a mount's offset and the ship's orientation both show in where the beam starts.
    ship->face = Ogre::Vector3(1, 0, 1).normalisedCopy();
    view.syncSpaceshipVisuals();
    SpaceshipVisual* visual = visualOf(ship);
    ASSERT_NE(nullptr, visual);
    // One update before the shot lets the visual take over the ship's position and its turned
    // orientation.
    visual->update(0.05f, &data);
    // Looks for a weapon more than one unit from the ship's centre. With a mount at the centre the
    // beam would start at the same point whether or not the ship's rotation was applied.
    WeaponModel* weapon = nullptr;
    for (const auto& model : visual->getWeaponModels())
        if (model->weaponInstance && model->weaponInstance->position.length() > 1.0f)
            weapon = model.get();
    ASSERT_NE(nullptr, weapon) << "a weapon off the ship's centre";
    BeamProjectile beam;
    beam.shooterId = ship->id;
    beam.weaponIndex = weapon->weaponIndex;
    beam.endPoint = ship->position + Ogre::Vector3(0, 0, 300);
    ASSERT_TRUE(visual->fireWeapon(beam));
    ASSERT_NE(nullptr, weapon->beamVisual);
    // The beam is measured after a further update, so the check covers where it lies in a running
    // frame.
    visual->update(0.05f, &data);

    // Where the ship's node puts the mount, and the record's end.
    const Ogre::Vector3 mount = visual->getNode()->_getFullTransform() * weapon->weaponInstance->position;
    const Ogre::SceneNode* node = weapon->beamVisual->getBeamNode();
    const Ogre::BillboardChain* chain = weapon->beamVisual->getChain();
    // Chain elements are stored in the beam node's own space. They need that node's full transform
    // before they can be compared with the mount and the end point, which are in world space.
    const Ogre::Vector3 from = node->_getFullTransform() * chain->getChainElement(0, 0).position;
    const Ogre::Vector3 to = node->_getFullTransform() * chain->getChainElement(0, 1).position;
    EXPECT_TRUE(from.positionEquals(mount, 1e-3f)) << from << " against the mount at " << mount;
    EXPECT_TRUE(to.positionEquals(beam.endPoint, 1e-2f)) << to;
    // The beam record is a local variable, so the weapon gives up its visual before the record
    // goes out of scope.
    weapon->dropBeam();
}

TEST_F(BattleEffectsTest, WrecksBurnWhenFreshLieInTheirDebrisOtherwiseAndExplodeOnce)
{
    Scene3D& view = buildView(false);
    HullFacts facts;
    facts.id = "Test/WreckHull";
    // One part of each type, in order, so that a part's index and its type are the same number in
    // the tables below.
    for (int32_t type : {0, 1, 2})
        facts.wreckParts.push_back(HullWreckPart{type, Ogre::Vector3::ZERO, nullptr});
    std::vector<std::unique_ptr<ShipWreck>> wrecks;
    // Builds wrecks with rising ids from 700, taken from the vector's size before the push. The
    // hull and part index must be set before resolvePart, which looks the part up from them. The
    // vector owns the wreck and the caller gets a plain pointer.
    auto wreckOf = [&](int32_t part) {
        auto wreck = std::make_unique<ShipWreck>();
        wreck->id = 700 + int32_t(wrecks.size());
        wreck->locationID = 1;
        wreck->hull = &facts;
        wreck->wreckPartID = part;
        wreck->resolvePart();
        wrecks.push_back(std::move(wreck));
        return wrecks.back().get();
    };
    // Only part type 0 has an effect at all, and freshness decides which: expanding debris for a
    // new wreck, resting debris for an old one. Types 1 and 2 start nothing either way.
    const struct {
        int32_t part;
        bool fresh;
        const char* effect;
    } table[] = {{0, true, WreckVisual::DEBRIS_EXPANDING}, {0, false, WreckVisual::DEBRIS},
                 {1, true, nullptr}, {1, false, nullptr}, {2, true, nullptr}, {2, false, nullptr}};
    for (const auto& row : table) {
        WreckVisual visual(wreckOf(row.part), &view);
        EXPECT_EQ(0u, visual.getNode()->getName().rfind("Wreck", 0));
        visual.startEffects(row.fresh);
        ASSERT_EQ(row.effect ? 1u : 0u, visual.getEffects().size()) << row.part << row.fresh;
        if (row.effect)
            EXPECT_EQ(row.effect, visual.getEffects().begin()->first->source->id);
    }

    // The scene's factory makes a wreck's visual; once destroyed its countdown ends in one explosion.
    BulletManager pools(view.getSceneManager());
    ShipWreck* wreck = wreckOf(1);
    // release takes the wreck out of the vector's ownership, so it isn't deleted a second time
    // when the vector goes. The pointer returned above stays valid.
    data.addSpaceUnit(wrecks.back().release(), false);
    madeIds.push_back(wreck->id);
    auto* shown = static_cast<WreckVisual*>(view.createUnitVisual(wreck));
    ASSERT_NE(nullptr, shown);
    EXPECT_EQ(shown, view.findObject(wreck->id));
    wreck->destroyed = true;
    wreck->destroyCountdown = 0.2f;
    // Effects may already be running in the scene, so the explosion is counted as a difference
    // from this value.
    const size_t running = view.getPooledEffects().size();
    shown->update(0.1f, &data);
    EXPECT_FALSE(shown->hasExploded());
    // The countdown of 0.2 s has 0.1 s left after the first step. This step of 0.15 s overshoots,
    // so the wreck explodes and the countdown stops at 0 instead of -0.05.
    shown->update(0.15f, &data);
    EXPECT_TRUE(shown->hasExploded());
    EXPECT_EQ(0.0f, shown->getDestructionCountdown());
    // The shipped final-explosion hull gives the scene one mesh explosion, and only one.
    EXPECT_EQ(running + 1, view.getPooledEffects().size());
    shown->update(0.1f, &data);
    EXPECT_EQ(running + 1, view.getPooledEffects().size());
    // Taken away after its explosion: no second one.
    view.removeUnitVisual(wreck->id);
    // Removal can itself set off an explosion, as the next test shows. The visual's record of
    // having exploded must prevent a second one here.
    EXPECT_EQ(running + 1, view.getPooledEffects().size());
}

TEST_F(BattleEffectsTest, ADestroyedWreckTakenAwayBeforeItsCountdownEndsStillExplodes)
{
    Scene3D& view = buildView(true);
    BulletManager pools(view.getSceneManager());
    HullFacts facts;
    facts.id = "Test/WreckHull";
    for (int32_t type : {0, 1})
        facts.wreckParts.push_back(HullWreckPart{type, Ogre::Vector3::ZERO, nullptr});
    // The two rows differ in the destroyed flag: a destroyed part must explode on removal, and an
    // intact one has to vanish without an effect.
    const struct {
        int32_t part;
        bool destroyed;
        size_t explosions;
    } table[] = {{1, true, 1}, {0, false, 0}};
    for (const auto& row : table) {
        auto* wreck = new ShipWreck();
        wreck->id = 800 + row.part;
        wreck->locationID = 1;
        wreck->hull = &facts;
        wreck->wreckPartID = row.part;
        wreck->resolvePart();
        wreck->destroyed = row.destroyed;
        // 4 s against a single step of 0.1 s leaves most of the countdown, so an explosion can
        // only come from the removal.
        wreck->destroyCountdown = 4.0f;
        data.addSpaceUnit(wreck, false);
        madeIds.push_back(wreck->id);
        ASSERT_NE(nullptr, view.createUnitVisual(wreck));
        view.update(0.1f, &data);
        // Taken after the update, so that effects started by the wreck's first frame aren't
        // counted as part of the explosion.
        const size_t running = view.getPooledEffects().size();
        // The server takes a burning-out part away a step after it appears, long before its countdown's end.
        view.removeUnitVisual(wreck->id);
        EXPECT_EQ(nullptr, view.findObject(wreck->id));
        EXPECT_EQ(running + row.explosions, view.getPooledEffects().size()) << row.part;
    }
}

} // namespace
