// The spaceship visual on the headless root with the shipped hulls and the initial fleets: what the factory
// makes, the construction frame and its fade, the ship's sounds, team colours and skins, turrets by camera
// distance, selection and level-up rings, the quiet and editor cases, the warp's missing template and the end
// of a destroyed ship.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>

#include "core/SceneType.h"
#include "audio/ComplexSoundMessage.h"
#include "audio/SoundMessage.h"
#include "audio/SpeechMessage.h"
#include "core/CameraMessage.h"
#include "gamedata/DeepSpaceStructure.h"
#include "gamedata/GameCreationParameters.h"
#include "gui/GuiControl.h"
#include "gui/ScreenManager.h"
#include "network/ServerBase.h"
#include "scene/EngineGlow.h"
#include "screens/ScreenHost.h"
#include "ships/ShipHull.h"
#include "ships/WeaponInstance.h"
#include "ships/WeaponMount.h"
#include "starsystem/BulletManager.h"
#include "starsystem/SelectionCircle.h"
#include "starsystem/ShipModuleVisual.h"
#include "starsystem/WeaponModel.h"
#include "ShipVisualWorld.h"

namespace {

// Shows ships and structures in a headless scene and checks what their visuals build, colour, play
// and remove. A test puts a unit into the game data, syncSpaceshipVisuals makes or refreshes its
// visual, and view.update passes time to it. Camera messages, not frames, decide about the
// turrets. Results are read from the visual, from the message logs for sounds, and from the custom
// parameters of the entities: 0 for the construction fade, 1 and 2 for the team colours. Tests
// that touch shared singletons such as the editor flag or the screen host put them back
// themselves.
class SpaceshipVisualTest : public ShipVisualWorld {};

// Goes through a whole home fleet once: the sync makes a visual per ship, named after the ship's
// id, and the names of entity and entity node derive from that name. It ends with a unit leaving
// and its visual going too.
TEST_F(SpaceshipVisualTest, TheFactoryShowsTheHomeFleetWithHullsTurretsModulesGlowAndHealthBars)
{
    Scene3D& view = buildView();
    // The last argument is the first id given out, which is why the first ship is looked up as
    // object 10 further down.
    std::vector<Spaceship*> ships = homeFleet("humans", 0, 10);
    ASSERT_EQ(ships.size(), 3u);
    view.syncSpaceshipVisuals();
    for (Spaceship* ship : ships) {
        SpaceshipVisual* visual = visualOf(ship);
        ASSERT_NE(visual, nullptr) << ship->id;
        EXPECT_EQ(visual->getName(), "spaceship/" + std::to_string(ship->id));
        EXPECT_EQ(visual->getDisplayMode(), STARSYSTEM);
        ASSERT_NE(visual->getEntity(), nullptr);
        EXPECT_EQ(visual->getEntity()->getName(), visual->getName());
        EXPECT_EQ(visual->getSecondNode()->getName(), visual->getName() + "/entity");
        EXPECT_EQ(visual->getBaseMaterialName(), "humans/Hull");
        EXPECT_EQ(visual->getGridEntity(), nullptr) << "a finished ship has no construction frame";
        EXPECT_FALSE(visual->getWeaponModels().empty());
        EXPECT_NE(visual->getEngineGlow(), nullptr);
        EXPECT_NE(visual->getHealthIndicator(), nullptr);
        EXPECT_EQ(view.findObjectByNode(visual->getSecondNode()), visual) << "picked by its entity node";
    }
    // The cruiser carries its module.
    SpaceshipVisual* cruiser = visualOf(ships[2]);
    ASSERT_EQ(cruiser->getModuleVisuals().size(), 1u);
    EXPECT_NE(cruiser->getModuleVisuals()[0]->getEntity(), nullptr);
    // A click on the module must select the ship: the module's node leads to the cruiser's visual,
    // not to an object of its own.
    EXPECT_EQ(view.findObjectByNode(cruiser->getModuleVisuals()[0]->getEntityNode()), cruiser);
    // A unit that leaves the system takes its visual along, receiver and all.
    data.removeAndDestroySpaceUnit(ships[0]->id, false);
    // The unit no longer exists, so its id must also leave the fixture's list of made units; the
    // fleet's first ship is its first entry.
    madeIds.erase(madeIds.begin());
    view.syncSpaceshipVisuals();
    EXPECT_EQ(view.findObject(10), nullptr);
    CameraMessage camera(0, Ogre::Vector3::ZERO);
    // A camera message after the removal would reach a receiver that was left behind; this call
    // shows that the destroyed visual has signed off.
    view.cameraChannel2(camera);
}

TEST_F(SpaceshipVisualTest, AGivenNameNamesEveryNodeAndEntity)
{
    Scene3D& view = buildView();
    Spaceship* ship = shipWithHull("humans", "Humans/ShipHull/Corvette");
    // Made directly and not through the sync, so the test owns the visual and deletes it at the
    // end.
    SpaceshipVisual* visual = createSpaceshipVisual("preview/ship", ship, &view, 4);
    ASSERT_NE(visual, nullptr);
    EXPECT_EQ(visual->getNode()->getName(), "preview/ship");
    EXPECT_EQ(visual->getEntity()->getName(), "preview/ship");
    EXPECT_EQ(visual->getSecondNode()->getName(), "preview/ship/entity");
    // rfind with start 0 can match only at the beginning, so a result of 0 means that the node's
    // name starts with the given prefix.
    for (const auto& weapon : visual->getWeaponModels())
        EXPECT_EQ(weapon->shipNode->getName().rfind("preview/ship/Weapon/", 0), 0u);
    delete visual;
}

// Shows structures at four stages of building, then finishes one of them and adds one that is
// complete from the start. It checks the fade values, the construction materials and the colours
// on the frame.
TEST_F(SpaceshipVisualTest, TheConstructionFrameAndHullFadeFollowTheProgress)
{
    Scene3D& view = buildView();
    // The ship is made just for its layout, which the structures then share.
    const SpaceshipLayout* layout = shipWithHull("humans", "Humans/ShipHull/Corvette")->getLayout();
    // The values fit a frame at twice the progress, held between 0.2 and 1, and a hull at twice
    // the progress minus one, at least 0.1. For 0.75 this gives a frame of 1.5, held to 1, and a
    // hull of 0.5; for 0.05 the frame's 0.1 is raised to 0.2.
    const struct {
        float progress;
        float frame;
        float hull;
    } cases[] = {{0.05f, 0.2f, 0.1f}, {0.5f, 1.0f, 0.1f}, {0.75f, 1.0f, 0.5f}, {0.3f, 0.6f, 0.1f}};
    // The ids run on with the cases, so 200 has progress 0.05 and 201 has progress 0.5; the
    // finishing step below relies on that.
    int32_t id = 200;
    for (const auto& entry : cases) {
        auto* structure = add(new DeepSpaceStructure(id++, 0, 1, Ogre::Vector3::ZERO, layout, entry.progress));
        view.syncSpaceshipVisuals();
        SpaceshipVisual* visual = visualOf(structure);
        ASSERT_NE(visual, nullptr);
        ASSERT_NE(visual->getGridEntity(), nullptr) << entry.progress;
        EXPECT_EQ(visual->getGridEntity()->getName(), visual->getName() + "/Grid");
        EXPECT_TRUE(visual->hasConstructionMaterials());
        EXPECT_EQ(visual->getGridEntity()->getSubEntity(0)->getMaterialName(), "humans/Hull/constrFrame");
        EXPECT_EQ(visual->getEntity()->getSubEntity(0)->getMaterialName(), "humans/Hull/alpha")
            << "the construction look keeps the team-colour material off";
        EXPECT_FLOAT_EQ(parameter(visual->getGridEntity(), 0).x, entry.frame) << entry.progress;
        EXPECT_FLOAT_EQ(parameter(visual->getEntity(), 0).x, entry.hull) << entry.progress;
        // The frame's program draws the faction's primary colour: every part of the frame carries it.
        const FactionDefinition* faction = data.getFaction(0);
        for (unsigned sub = 0; sub < visual->getGridEntity()->getNumSubEntities(); ++sub) {
            Ogre::SubEntity* part = visual->getGridEntity()->getSubEntity(sub);
            // Ogre throws when a custom parameter is read that was never set, so its presence is
            // asserted before the values are compared.
            ASSERT_TRUE(part->hasCustomParameter(1) && part->hasCustomParameter(2)) << entry.progress;
            EXPECT_EQ(part->getCustomParameter(1), asVector(faction->getPrimaryTeamColor()));
            EXPECT_EQ(part->getCustomParameter(2), asVector(faction->getSecondaryTeamColor()));
        }
    }
    // Finished: the hull's own material comes back; the frame stays with its last values.
    auto* structure = dynamic_cast<DeepSpaceStructure*>(data.getSpaceUnit(201));
    structure->progress = 1.0f;
    // The same sync that makes new visuals also brings the changed progress to the existing one.
    view.syncSpaceshipVisuals();
    SpaceshipVisual* finished = visualOf(structure);
    EXPECT_FALSE(finished->hasConstructionMaterials());
    EXPECT_EQ(finished->getEntity()->getSubEntity(0)->getMaterialName(), "humans/Hull");
    // Finishing changes the hull's material but does not destroy the frame, so a frame's presence
    // does not mean that a structure is unfinished.
    EXPECT_NE(finished->getGridEntity(), nullptr);
    // Made at full progress: no frame, no construction look.
    auto* complete = add(new DeepSpaceStructure(id++, 0, 1, Ogre::Vector3::ZERO, layout, 1.0f));
    view.syncSpaceshipVisuals();
    EXPECT_EQ(visualOf(complete)->getGridEntity(), nullptr);
    EXPECT_FALSE(visualOf(complete)->hasConstructionMaterials());
}

// Follows one ship's sounds from its creation through standing, moving and a changed speed to its
// removal. Position messages need both a change and an elapsed interval; engine updates need a
// changed speed ratio.
TEST_F(SpaceshipVisualTest, SoundsMoveAfterTheIntervalOnAChangeAndTheEngineOnAChangedRatio)
{
    Scene3D& view = buildView();
    Spaceship* ship = shipWithHull("humans", "Humans/ShipHull/Corvette");
    ship->topSpeed = 10.0f;
    // A velocity of 5 at a top speed of 10 is a ratio of 0.5, which gives the two engine layers
    // equal volumes of 0.5.
    ship->velocity = 5.0f;
    view.syncSpaceshipVisuals();
    SpaceshipVisual* visual = visualOf(ship);
    // Kept in a variable because the messages of the removal are looked up with it after the
    // visual is gone.
    const int32_t id = visual->getSoundObjectId();
    ASSERT_EQ(sounds.on<SoundMessage>(SoundMessage::MOVE_INSTANCE, id).size(), 1u) << "the instance on creation";
    EXPECT_EQ(sounds.on<SoundMessage>(SoundMessage::MOVE_INSTANCE, id)[0]->instanceId, id);
    const auto starts = complexSounds.on<ComplexSoundMessage>(ComplexSoundMessage::PLAY_ATTACHED, id);
    ASSERT_EQ(starts.size(), 1u) << "the hull's engine sound starts";
    EXPECT_EQ(starts[0]->objectId, id);
    EXPECT_EQ(starts[0]->instanceId, id) << "attached to the ship's own sound instance";
    EXPECT_EQ(starts[0]->layerVolumes, (std::vector<float>{0.5f, 0.5f}));
    EXPECT_EQ(starts[0]->layerPitches, (std::vector<float>{1.2f, 1.0f}));

    // Still: no move however long; moved: one after the interval.
    for (int i = 0; i < 5; ++i)
        view.update(0.05f, &data);
    EXPECT_EQ(sounds.on<SoundMessage>(SoundMessage::MOVE_INSTANCE, id).size(), 1u);
    ship->position = Ogre::Vector3(30.0f, 0.0f, 0.0f);
    // The timer went on running while the ship stood still, so the first frame after the move
    // reports it at once.
    view.update(0.05f, &data);
    ASSERT_EQ(sounds.on<SoundMessage>(SoundMessage::MOVE_INSTANCE, id).size(), 2u) << "the timer ran past the interval";
    EXPECT_EQ(sounds.on<SoundMessage>(SoundMessage::MOVE_INSTANCE, id)[1]->position, Ogre::Vector3(30.0f, 0.0f, 0.0f));
    ship->position = Ogre::Vector3(40.0f, 0.0f, 0.0f);
    view.update(0.05f, &data);
    EXPECT_EQ(sounds.on<SoundMessage>(SoundMessage::MOVE_INSTANCE, id).size(), 2u) << "not before the next interval";
    // The last move message restarted the timer: 0.05 was too short, and together with this 0.06
    // it reaches 0.11, which is enough.
    view.update(0.06f, &data);
    EXPECT_EQ(sounds.on<SoundMessage>(SoundMessage::MOVE_INSTANCE, id).size(), 3u);

    // The engine: no update while the ratio stays; one when it changed, with the lists of the new ratio.
    for (int i = 0; i < 40; ++i)
        view.update(0.05f, &data);
    EXPECT_TRUE(complexSounds.on<ComplexSoundMessage>(ComplexSoundMessage::UPDATE, id).empty());
    // NaN never equals itself: a ratio left as NaN would look changed at every check. Treated as 0
    // it is sent once and then stays equal.
    ship->velocity = std::nanf("");
    for (int i = 0; i < 40; ++i)
        view.update(0.05f, &data);
    const auto updates = complexSounds.on<ComplexSoundMessage>(ComplexSoundMessage::UPDATE, id);
    ASSERT_EQ(updates.size(), 1u) << "a speed that is no number is ratio 0, sent once";
    // At ratio 0 the first layer has the full volume and the second none, in contrast to the even
    // split at the start.
    EXPECT_EQ(updates[0]->layerVolumes, (std::vector<float>{1.0f, 0.0f}));
    EXPECT_EQ(updates[0]->layerPitches, (std::vector<float>{1.0f, 1.0f}));
    // The speed that is no number must not reach the sound positions either, so the velocities of
    // all move messages so far are checked.
    for (const auto* move : sounds.on<SoundMessage>(SoundMessage::MOVE_INSTANCE, id))
        EXPECT_TRUE(std::isfinite(move->velocity.x) && std::isfinite(move->velocity.z));

    // Going: the instance released and the object's sounds stopped, its speech silenced.
    MessageLog speech;
    // Joined just before the removal, so the log holds nothing but what the removal says.
    visual->getSpeechDispatcher().addReceiver(&speech, false);
    view.removeObject(visual);
    ASSERT_EQ(sounds.on<SoundMessage>(SoundMessage::RELEASE_INSTANCE, id).size(), 1u);
    EXPECT_EQ(sounds.on<SoundMessage>(SoundMessage::RELEASE_INSTANCE, id)[0]->objectId, id);
    ASSERT_EQ(sounds.on<SoundMessage>(SoundMessage::STOP_OBJECT_SOUNDS, id).size(), 1u);
    EXPECT_EQ(sounds.on<SoundMessage>(SoundMessage::STOP_OBJECT_SOUNDS, id)[0]->value, 1.0f);
    ASSERT_EQ(speech.on<SpeechMessage>(6).size(), 1u);
    EXPECT_EQ(speech.on<SpeechMessage>(6)[0]->objectId, ship->id);
}

TEST_F(SpaceshipVisualTest, TheEngineTimerStartsAtRandomWithinItsPeriod)
{
    Scene3D& view = buildView();
    // Each ship gives one random start. The check is for the bounds alone, so two ships starting
    // alike would not fail it.
    for (Spaceship* ship : homeFleet("xor", 0, 10)) {
        view.syncSpaceshipVisuals();
        const float start = visualOf(ship)->getEngineTimer();
        EXPECT_GE(start, 1.0f);
        EXPECT_LE(start, 1.5f);
    }
}

// ---- team colours ----

struct LobbyServer : ServerBase {
    // The base class keeps a pointer to a member of this object, so the server must outlive
    // whoever reads its parameters. The member is already constructed when this body runs.
    LobbyServer() { mGameCreationParameters = &lobby; }
    int getRoundTimeLeft() override { return 0; }
    GameCreationParameters lobby;
    void update(float) override {}
};

// The smallest host that can lead the colour code to a lobby: getServerInterface returns the
// server set by the test, and the other methods do nothing or give a fixed answer.
struct LobbyHost : ScreenHost {
    bool createServer(const std::string&, bool, uint16_t, bool, const std::string&, const std::string&,
                      const std::string&) override
    {
        return true;
    }
    void destroyServer() override {}
    void loadGame(const std::string&) override {}
    void quit() override {}
    PlayerProfile* getPlayerProfile() const override { return nullptr; }
    void saveUserProfile() override {}
    void changeScene(const ValueMessage&) override {}
    Faction* getLocalFaction() const override { return nullptr; }
    GameData* getClientGameData() const override { return nullptr; }
    ServerBase* getServerInterface() const override { return server; }
    void saveGame(const std::string&) override {}
    void startPendingMission() override {}
    // Not owned; the test stores the address of a local server here and removes the host before
    // that server goes.
    ServerBase* server = nullptr;
};

// Checks three sources for a hull's colours: the match's faction, the lobby's definition while the
// colour chooser is active, and the defaults for a faction that does not exist. Modules are
// followed alongside, as they do not take part in the lobby preview.
TEST_F(SpaceshipVisualTest, TeamColoursComeFromTheMatchTheLobbyWhileTheChooserIsOpenOrTheDefaults)
{
    Scene3D& view = buildView();
    data.getFaction(0)->primary = 2;
    data.getFaction(0)->secondary = 5;
    Spaceship* own = shipWithHull("humans", "Humans/ShipHull/Corvette", 0, 10);
    Spaceship* stranger = shipWithHull("humans", "Humans/ShipHull/Corvette", 1, 20);
    view.syncSpaceshipVisuals();
    // Set after the visual exists, so the refresh has to handle an owner for whom the game data
    // has no faction.
    stranger->factionID = 7;
    visualOf(stranger)->refreshTeamColours();
    const FactionDefinition* faction = data.getFaction(0);
    // A hull can consist of several parts with parameters of their own, so a part left out would
    // keep wrong colours unnoticed if just the first were read.
    for (unsigned sub = 0; sub < visualOf(own)->getEntity()->getNumSubEntities(); ++sub) {
        EXPECT_EQ(parameter(visualOf(own)->getEntity(), 1, sub), asVector(faction->getPrimaryTeamColor()));
        EXPECT_EQ(parameter(visualOf(own)->getEntity(), 2, sub), asVector(faction->getSecondaryTeamColor()));
    }
    const TeamColours::Choice defaults = TeamColours::defaults();
    EXPECT_EQ(parameter(visualOf(stranger)->getEntity(), 1), asVector(defaults.primary)) << "no such faction";
    EXPECT_EQ(parameter(visualOf(stranger)->getEntity(), 2), asVector(defaults.secondary));
    EXPECT_EQ(visualOf(stranger)->getEntity()->getSubEntity(0)->getMaterialName(), "humans/Hull");
    // The module of a cruiser has its owner's colours too.
    Spaceship* cruiser = shipWithHull("humans", "Humans/ShipHull/Cruiser_1", 0, 30);
    view.syncSpaceshipVisuals();
    ASSERT_FALSE(visualOf(cruiser)->getModuleVisuals().empty());
    EXPECT_EQ(parameter(visualOf(cruiser)->getModuleVisuals()[0]->getEntity(), 1),
              asVector(faction->getPrimaryTeamColor()));

    // The colour chooser previews the lobby's definition of the faction.
    LobbyServer server;
    // Defines faction 0 a second time, in the lobby, with other colour numbers than the 2 and 5 it
    // has in the match.
    server.getGameCreationParameters()->addFactionDefinition(0, 0, L"Lobby", 0, 7, 8, -1, Ogre::Vector3::ZERO,
                                                             Ogre::Vector3::ZERO);
    LobbyHost host;
    host.server = &server;
    // The host is reached through a global pointer while it is a local here, so it has to be taken
    // back before the test returns.
    ScreenHost::set(&host);
    auto* chooser = new GuiControl(nullptr, nullptr);
    ScreenManager::getSingleton()->registerScreen(TeamColours::COLOUR_CHOOSER_SCREEN, chooser);
    // Being registered is not enough; the preview depends on the chooser being active, as the
    // switch back below shows.
    chooser->setActive(true);
    visualOf(own)->refreshTeamColours();
    const FactionDefinition* lobby = server.getGameCreationParameters()->getFactionDefinition(0).get();
    EXPECT_EQ(parameter(visualOf(own)->getEntity(), 1), asVector(lobby->getPrimaryTeamColor()));
    // Without this difference the preview check would also pass if the visual had taken the
    // match's colours.
    EXPECT_NE(lobby->getPrimaryTeamColor(), faction->getPrimaryTeamColor());
    // Modules always take the match's faction.
    visualOf(cruiser)->refreshTeamColours();
    EXPECT_EQ(parameter(visualOf(cruiser)->getModuleVisuals()[0]->getEntity(), 1),
              asVector(faction->getPrimaryTeamColor()));
    chooser->setActive(false);
    // Host and server are still in place, so the return to the match's colours is due to the
    // closed chooser alone.
    visualOf(own)->refreshTeamColours();
    EXPECT_EQ(parameter(visualOf(own)->getEntity(), 1), asVector(faction->getPrimaryTeamColor()));
    ScreenHost::set(nullptr);
    // Drops the registered chooser with its manager, so a later test does not find a screen under
    // that name.
    ScreenManager::destroySingleton();
}

// Runs through the skin numbers: 1 finds a finished variant, 2 has to clone the base and redirect
// its colour mask, 3 clones a base without such a mask, and numbers without a skin fall back to
// the base.
TEST_F(SpaceshipVisualTest, SkinsUseTheirVariantOrACloneMadeOnceWithTheSkinsColourMask)
{
    Scene3D& view = buildView();
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    // A shipped variant.
    data.getFaction(0)->teamColorPatternId = 1;
    Spaceship* ship = shipWithHull("humans", "Humans/ShipHull/Corvette", 0, 10);
    view.syncSpaceshipVisuals();
    EXPECT_EQ(visualOf(ship)->getEntity()->getSubEntity(0)->getMaterialName(), "humans/Hull/chevron");

    // Without one: a clone of the base whose colour-mask unit looks into the skin's folder, made once.
    materials.remove("humans/Hull/plates", "General");
    Ogre::MaterialPtr base = materials.getByName("humans/Hull", "General");
    // The base gets the named unit here, because the clone finds the colour mask by the unit's
    // name.
    base->getTechnique(0)->getPass(0)->createTextureUnitState()->setName(TeamColours::SKIN_TEXTURE_UNIT);
    // Index 0 means the unit just created, which holds as long as the pass had none before.
    base->getTechnique(0)->getPass(0)->getTextureUnitState(0)->setTextureName("HumansColorAlpha.png");
    data.getFaction(0)->teamColorPatternId = 2;
    visualOf(ship)->refreshTeamColours();
    Ogre::MaterialPtr clone = materials.getByName("humans/Hull/plates", "General");
    ASSERT_TRUE(clone);
    // Compares the material objects and not their names, which would be equal for a second clone
    // too.
    EXPECT_EQ(visualOf(ship)->getEntity()->getSubEntity(0)->getMaterial(), clone);
    // The skin's folder is put before the base's texture name: HumansColorAlpha.png becomes
    // plates/HumansColorAlpha.png.
    EXPECT_EQ(clone->getTechnique(0)->getPass(0)->getTextureUnitState(TeamColours::SKIN_TEXTURE_UNIT)->getTextureName(),
              "plates/HumansColorAlpha.png");
    Spaceship* second = shipWithHull("humans", "Humans/ShipHull/Corvette", 0, 20);
    view.syncSpaceshipVisuals();
    EXPECT_EQ(visualOf(second)->getEntity()->getSubEntity(0)->getMaterial(), clone) << "cloned once";
    // Read again after the second ship: had the folder been added once more, the name would begin
    // with plates/plates.
    EXPECT_EQ(clone->getTechnique(0)->getPass(0)->getTextureUnitState(TeamColours::SKIN_TEXTURE_UNIT)->getTextureName(),
              "plates/HumansColorAlpha.png");

    // A base without the unit keeps its textures in the clone.
    materials.remove("xor/Hull/weathered", "General");
    data.getFaction(0)->teamColorPatternId = 3;
    Spaceship* solo = shipWithHull("xor", "Xor/ShipHull/Solo", 0, 30);
    view.syncSpaceshipVisuals();
    Ogre::MaterialPtr plain = materials.getByName("xor/Hull/weathered", "General");
    ASSERT_TRUE(plain);
    // The missing unit is not invented for the clone; it stays without textures like its base.
    EXPECT_EQ(plain->getTechnique(0)->getPass(0)->getNumTextureUnitStates(), 0u);
    EXPECT_EQ(visualOf(solo)->getEntity()->getSubEntity(0)->getMaterial(), plain);

    // A skin number no skin has: the base material, logged.
    for (int bad : {4, -2, 1000}) {
        data.getFaction(0)->teamColorPatternId = bad;
        visualOf(ship)->refreshTeamColours();
        EXPECT_EQ(visualOf(ship)->getEntity()->getSubEntity(0)->getMaterialName(), "humans/Hull") << bad;
    }
    EXPECT_TRUE(logHas("skin 1000 of faction 0 does not exist"));
}

// ---- turrets ----

TEST_F(SpaceshipVisualTest, TurretClassesVanishJustBeyondTheirDistanceOnCameraChangesOnly)
{
    // Set before the view and the ship are made, so the visual works with these limits from the
    // start.
    Globals::getSingleton()->setNumberForTest("sceneVariables", "starsystem", "hideSmallWeaponTurrets", 100.0f);
    Globals::getSingleton()->setNumberForTest("sceneVariables", "starsystem", "hideMediumWeaponTurrets", 200.0f);
    Globals::getSingleton()->setNumberForTest("sceneVariables", "starsystem", "hideHeavyWeaponTurrets", 300.0f);
    Scene3D& view = buildView();
    Spaceship* frigate = shipWithHull("humans", "Humans/ShipHull/Frigate");
    // With the ship at the origin, the height given to the camera is directly the distance.
    frigate->setPosition(Ogre::Vector3::ZERO);
    view.syncSpaceshipVisuals();
    SpaceshipVisual* visual = visualOf(frigate);
    // The shipped weapons have no turret models yet: each gets a bare turret node as its model would.
    for (const auto& weapon : visual->getWeaponModels())
        if (!weapon->turretNode)
            weapon->turretNode = weapon->shipNode->createChildSceneNode();
    // Counts the turrets of a class that are in the scene. A hidden turret is detached and not
    // destroyed, so its node still exists but has no parent.
    const auto attached = [&](int32_t weightClass) {
        int count = 0;
        for (const auto& weapon : visual->getWeaponModels())
            if (weapon->weaponInstance->mount->type == weightClass && weapon->turretNode &&
                weapon->turretNode->getParentSceneNode())
                ++count;
        return count;
    };
    // The full counts, taken before any camera message, serve as the expected numbers when a class
    // is shown again.
    const int light = attached(SpaceshipVisual::SMALL_TURRET);
    const int medium = attached(SpaceshipVisual::MEDIUM_TURRET);
    // With no turret of a class on the ship, every later count would be 0 and the test would prove
    // nothing.
    ASSERT_GT(light, 0);
    ASSERT_GT(medium, 0);
    // A turret at exactly its limit is still shown: 100 keeps the small ones, 101 hides them. The
    // last case at 0 comes after all were hidden and shows that they return.
    const struct {
        float distance;
        bool small, mediumShown, heavy;
    } cases[] = {{100.0f, true, true, true},   {101.0f, false, true, true}, {200.0f, false, true, true},
                 {201.0f, false, false, true}, {300.0f, false, false, true}, {301.0f, false, false, false},
                 {0.0f, true, true, true}};
    for (const auto& entry : cases) {
        CameraMessage camera(0, Ogre::Vector3(0.0f, entry.distance, 0.0f));
        view.cameraChannel3(camera);
        EXPECT_EQ(visual->areTurretsShown(SpaceshipVisual::SMALL_TURRET), entry.small) << entry.distance;
        EXPECT_EQ(visual->areTurretsShown(SpaceshipVisual::MEDIUM_TURRET), entry.mediumShown) << entry.distance;
        EXPECT_EQ(visual->areTurretsShown(SpaceshipVisual::HEAVY_TURRET), entry.heavy) << entry.distance;
        EXPECT_EQ(attached(SpaceshipVisual::SMALL_TURRET), entry.small ? light : 0) << entry.distance;
        EXPECT_EQ(attached(SpaceshipVisual::MEDIUM_TURRET), entry.mediumShown ? medium : 0) << entry.distance;
    }
    // Frames alone change nothing: the ship flies far off, the turrets stay until the camera says so.
    frigate->setPosition(Ogre::Vector3(5000.0f, 0.0f, 0.0f));
    for (int i = 0; i < 5; ++i)
        view.update(0.1f, &data);
    // The last case left all turrets shown, so the full count proves that the frames did not react
    // to the 5000 units.
    EXPECT_EQ(attached(SpaceshipVisual::SMALL_TURRET), light);
    CameraMessage camera(0, Ogre::Vector3::ZERO);
    // The camera is at the origin and the ship 5000 away, beyond all limits. This message takes
    // the other channel, which must have the same effect.
    view.cameraChannel2(camera);
    EXPECT_EQ(attached(SpaceshipVisual::SMALL_TURRET), 0);
}

// Zero does not mean "no limit": any distance above it hides the class, even right beside the
// ship.
TEST_F(SpaceshipVisualTest, AHideDistanceOfZeroAsAMissingKeyGivesHidesItsClassAtEveryDistance)
{
    Globals::getSingleton()->setNumberForTest("sceneVariables", "starsystem", "hideSmallWeaponTurrets", 0.0f);
    Globals::getSingleton()->setNumberForTest("sceneVariables", "starsystem", "hideMediumWeaponTurrets", 200.0f);
    Scene3D& view = buildView();
    Spaceship* corvette = shipWithHull("humans", "Humans/ShipHull/Corvette");
    view.syncSpaceshipVisuals();
    // One unit away from the ship, which is beyond the small class's 0 but well within the medium
    // class's 200.
    CameraMessage camera(0, corvette->position + Ogre::Vector3(0.0f, 1.0f, 0.0f));
    view.cameraChannel2(camera);
    EXPECT_FALSE(visualOf(corvette)->areTurretsShown(SpaceshipVisual::SMALL_TURRET));
    EXPECT_TRUE(visualOf(corvette)->areTurretsShown(SpaceshipVisual::MEDIUM_TURRET));
}

// ---- selection, level-up, quiet and editor ----

TEST_F(SpaceshipVisualTest, SelectingTwiceShowsOneRingAndLevelUpsOnlyForTheOwnFaction)
{
    Scene3D& view = buildView();
    Spaceship* own = shipWithHull("humans", "Humans/ShipHull/Corvette", 0, 10);
    Spaceship* foreign = shipWithHull("humans", "Humans/ShipHull/Corvette", 1, 20);
    view.syncSpaceshipVisuals();
    SpaceshipVisual* visual = visualOf(own);
    visual->setSelected(false);
    EXPECT_TRUE(visual->getCircles().empty()) << "deselecting without a ring does nothing";
    visual->setSelected(true);
    visual->setSelected(true);
    ASSERT_EQ(visual->getCircles().size(), 1u);
    EXPECT_EQ(visual->getSelectionCircle()->getColour(), Ogre::ColourValue::Green);
    // The number of billboards tells the two kinds of ring apart: 27 for a selection, 25 for a
    // level-up.
    EXPECT_EQ(visual->getSelectionCircle()->getBillboards()->getNumBillboards(), 27u);
    visual->setSelected(false);
    EXPECT_TRUE(visual->getCircles().empty());
    EXPECT_EQ(visual->getSelectionCircle(), nullptr);

    visualOf(foreign)->showLevelUp();
    EXPECT_TRUE(visualOf(foreign)->getCircles().empty());
    visual->showLevelUp();
    ASSERT_EQ(visual->getCircles().size(), 1u);
    EXPECT_EQ(visual->getCircles()[0]->getBillboards()->getNumBillboards(), 25u);
    // The level-up ring fades out and is removed by the frames.
    for (int i = 0; i < 100 && !visual->getCircles().empty(); ++i)
        view.update(0.1f, &data);
    EXPECT_TRUE(visual->getCircles().empty());
}

// Selection and speaking each have a ring of their own in the same list, so switching one must not
// touch the other. As with the selection, switching on twice gives one ring.
TEST_F(SpaceshipVisualTest, TheSpeakingRingStandsBesideTheSelectionRingUntilTheSentenceEnds)
{
    Scene3D& view = buildView();
    Spaceship* own = shipWithHull("humans", "Humans/ShipHull/Corvette", 0, 10);
    view.syncSpaceshipVisuals();
    SpaceshipVisual* visual = visualOf(own);
    visual->setSpeaking(false);
    EXPECT_TRUE(visual->getCircles().empty()) << "no mark to take away";
    visual->setSelected(true);
    visual->setSpeaking(true);
    visual->setSpeaking(true);
    ASSERT_EQ(visual->getCircles().size(), 2u);
    SelectionCircle* ring = visual->getSpeakingCircle();
    ASSERT_NE(ring, nullptr);
    EXPECT_NE(ring, visual->getSelectionCircle());
    EXPECT_EQ(ring->getColour(), SpaceshipVisual::SPEAKING_COLOUR);
    EXPECT_GT(ring->getScale(), 0.0f);
    // The frames leave it standing while the sentence lasts.
    for (int i = 0; i < 30; ++i)
        view.update(0.1f, &data);
    EXPECT_EQ(visual->getSpeakingCircle(), ring);

    visual->setSpeaking(false);
    ASSERT_EQ(visual->getCircles().size(), 1u);
    // Compares the object itself, since one ring left over could just as well be the wrong one.
    EXPECT_EQ(visual->getCircles()[0].get(), visual->getSelectionCircle()) << "the selection ring stays";
    EXPECT_EQ(visual->getSpeakingCircle(), nullptr);
}

// Creates the same corvette in three settings. The designer suppresses glow, sounds, speech and
// alias; the editor keeps the glow but leaves out the other three.
TEST_F(SpaceshipVisualTest, TheDesignerShipIsQuietAndTheEditorKeepsOnlyTheGlow)
{
    Scene3D& view = buildView();
    const struct {
        const char* name;
        int32_t locationType;
        bool editor;
        bool glow, sounds;
    } cases[] = {{"star system", LOCATION_STARSYSTEM, false, true, true},
                 {"ship designer", LOCATION_SHIPDESIGNER, false, false, false},
                 {"editor", LOCATION_STARSYSTEM, true, true, false}};
    int32_t id = 10;
    for (const auto& entry : cases) {
        Spaceship* ship = shipWithHull("humans", "Humans/ShipHull/Corvette", 0, id);
        id += 10;
        // Set before the visual is made, because place and editor flag take effect while it is
        // being created.
        ship->locationType = entry.locationType;
        sounds.messages.clear();
        // Switched on for the creation alone and reset directly afterwards, so a failing check
        // cannot leave the editor mode on.
        StartupOptions::getSingleton()->editor = entry.editor;
        SpaceshipVisual* visual = createSpaceshipVisual("", ship, &view, 2);
        StartupOptions::getSingleton()->editor = false;
        const auto& aliased = UnitAliasAssigner::getSingleton()->getOwnShips();
        EXPECT_EQ(visual->isQuiet(), entry.locationType == LOCATION_SHIPDESIGNER) << entry.name;
        EXPECT_EQ(visual->getEngineGlow() != nullptr, entry.glow) << entry.name;
        // Any sound message at all counts, so the log has to be emptied before each case.
        EXPECT_EQ(!sounds.messages.empty(), entry.sounds) << entry.name;
        EXPECT_EQ(!visual->getPersonaName().empty(), entry.sounds) << entry.name << ": speech";
        EXPECT_EQ(std::count(aliased.begin(), aliased.end(), visual), entry.sounds ? 1 : 0) << entry.name << ": alias";
        delete visual;
    }
}

// The assigner lists visuals by pointer, so a visual that goes without leaving the list would stay
// there as a dangling entry.
TEST_F(SpaceshipVisualTest, AnOwnShipOutsideAGroupGetsAnAliasThatGoesWithItsVisual)
{
    Scene3D& view = buildView();
    Spaceship* own = shipWithHull("humans", "Humans/ShipHull/Corvette", 0, 10);
    view.syncSpaceshipVisuals();
    // A reference to the assigner's own list, so the count after the removal sees the current
    // state and not a copy.
    const auto& owned = UnitAliasAssigner::getSingleton()->getOwnShips();
    ASSERT_EQ(std::count(owned.begin(), owned.end(), visualOf(own)), 1) << "an own ship outside any group";
    SpaceshipVisual* visual = visualOf(own);
    // The list's pointer taken while the visual lives: reaching a virtual base reads the object.
    const SpaceUnitVisualView* listed = visual;
    view.removeObject(visual);
    // Only the pointer's value is compared; the object behind it is already gone.
    EXPECT_EQ(std::count(owned.begin(), owned.end(), listed), 0);
}

// ---- warp and destruction ----

TEST_F(SpaceshipVisualTest, AHullWithoutAWarpTemplateWritesItsLine)
{
    Scene3D& view = buildView();
    const ShipHull* shipped = shipWithHull("humans", "Humans/ShipHull/Corvette")->getShipHull();
    // Every shipped hull has its warp: a hull of the corvette's model without one.
    auto* bare = new ShipHull("Test/NoWarp");
    // The borrowed model lets the visual be built as usual, so the missing template is the sole
    // difference.
    bare->model = shipped->model;
    ASSERT_TRUE(ResourceMananger::getSingleton()->addResource<ShipHull>("ShipHulls", bare->id, bare));
    SpaceshipLayout layout(L"no warp", nextSpaceshipLayoutId(), bare);
    Spaceship* ship = add(new Spaceship(90, SPACEUNIT_SPACESHIP, 0, 1, Ogre::Vector3::ZERO, &layout));
    view.syncSpaceshipVisuals();
    ASSERT_NE(visualOf(ship)->getEntity(), nullptr);
    visualOf(ship)->applyWarpTemplate();
    EXPECT_EQ(visualOf(ship)->getWarpEffect(), nullptr);
    bool found = false;
    // The whole line must match, including the hull's id, which tells a reader of the log which
    // hull lacks its template.
    for (const std::string& line : TempProfile::logLines("logResources.txt"))
        found = found || line == "missing warp template for hull:Test/NoWarp";
    EXPECT_TRUE(found);
    // Removing must also work when no effect was ever made.
    visualOf(ship)->removeWarpEffect();
}

// Lets the countdown of 0.5 seconds run out in steps of 0.3 and watches the explosions through the
// pools of the effect manager.
TEST_F(SpaceshipVisualTest, ADestroyedShipsCountdownEndsWithItsModulesExploding)
{
    Scene3D& view = buildView(true);
    BulletManager* effects = new BulletManager(view.getSceneManager());
    // Handed over before the ship's visual exists, so the manager is in place when the explosions
    // are due.
    view.setBulletManager(effects);
    Spaceship* cruiser = shipWithHull("humans", "Humans/ShipHull/Cruiser_1");
    cruiser->destroyed = true;
    // Flag and countdown are set before the sync, so the visual is created for a ship that is
    // already dying.
    cruiser->destroyCountdown = 0.5f;
    view.syncSpaceshipVisuals();
    SpaceshipVisual* visual = visualOf(cruiser);
    ASSERT_EQ(visual->getModuleVisuals().size(), 1u);
    const ShipHull* module = visual->getModuleVisuals()[0]->getDescription().getHull();
    ASSERT_NE(module, nullptr);
    // A precondition: without this template the module could not add the second explosion expected
    // below.
    ASSERT_NE(module->getExplosionTemplate(BulletManager::MESH_EXPLOSION_TEMPLATE_TYPE), nullptr);
    // Leaves 0.5 - 0.3 = 0.2 seconds, so nothing may have exploded yet.
    view.update(0.3f, &data);
    EXPECT_FLOAT_EQ(visual->getDestructionCountdown(), 0.2f);
    EXPECT_EQ(effects->getMeshExplosionPoolCount(), 0u);
    // Remembered before the last step, because the unit must end up where the visual was shown.
    const Ogre::Vector3 shown = visual->getPosition();
    view.update(0.3f, &data);
    // The second step would take 0.2 to -0.1; the exact 0 shows that the countdown is held there.
    EXPECT_EQ(visual->getDestructionCountdown(), 0.0f);
    EXPECT_EQ(cruiser->position, shown) << "the battle's shown pose goes into the unit";
    // The hull's and the module's mesh explosions (dead at once without preloaded effects: back in their pools).
    EXPECT_EQ(effects->getMeshExplosionPoolCount(), 2u) << "the hull's and the module's mesh explosions";
    view.update(0.3f, &data);
    EXPECT_EQ(visual->getDestructionCountdown(), 0.0f) << "the countdown ends once";
}

// Removing a dying ship early must bring its explosion forward, not drop it; the frigate is the
// contrast, removed alive and without effects.
TEST_F(SpaceshipVisualTest, ADestroyedShipTakenAwayBeforeItsCountdownEndsStillExplodes)
{
    Scene3D& view = buildView(true);
    BulletManager* effects = new BulletManager(view.getSceneManager());
    view.setBulletManager(effects);
    Spaceship* cruiser = nullptr;
    Spaceship* frigate = nullptr;
    // The fleet's ships are told apart by their hull; the conditional assignments keep the last
    // match and leave the pointers null if there is none.
    for (Spaceship* ship : homeFleet("humans", 0, 50)) {
        const std::string hull = ship->getShipHull() ? ship->getShipHull()->id : std::string();
        cruiser = hull == "Humans/ShipHull/Cruiser_1" ? ship : cruiser;
        frigate = hull == "Humans/ShipHull/Frigate" ? ship : frigate;
    }
    ASSERT_NE(cruiser, nullptr);
    ASSERT_NE(frigate, nullptr);
    cruiser->destroyed = true;
    cruiser->destroyCountdown = 0.5f;
    view.syncSpaceshipVisuals();
    // Uses 0.1 of the 0.5 seconds, so the countdown is under way but far from its end.
    view.update(0.1f, &data);
    ASSERT_TRUE(view.getPooledEffects().empty());
    // The server's removal comes a step after the death, well before the countdown's end.
    view.removeUnitVisual(cruiser->id);
    EXPECT_EQ(nullptr, view.findObject(cruiser->id));
    // Both explosions are already counted right after the removal, with no further frame in
    // between.
    EXPECT_EQ(view.getPooledEffects().size(), 2u) << "the hull's and the module's mesh explosions";
    // A living ship taken away (it left the battle) goes without one.
    view.removeUnitVisual(frigate->id);
    EXPECT_EQ(nullptr, view.findObject(frigate->id));
    // Still the cruiser's two, so the living frigate has added none.
    EXPECT_EQ(view.getPooledEffects().size(), 2u);
}

} // namespace
