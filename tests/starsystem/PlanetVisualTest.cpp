// The planet visual in the star-system scene on a headless engine root: the shader parameters read back
// from the sub-entities (levels of detail too), the names, the markers and borders, the terraforming of
// the look, the selection cue, the focus distance, and what the scene adds for planets (orbit circles, the
// halo parameter, the sensor-marker rule).
#include <gtest/gtest.h>

#include <OgreBillboardSet.h>
#include <OgreEntity.h>
#include <OgreSceneManager.h>

#include "audio/SpeechMessage.h"
#include "core/RaceTypes.h"
#include "gui/RenderWindowSize.h"
#include "missions/MissionHost.h"
#include "gamedata/PlanetAppearance.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetComponentOrder.h"
#include "gamedata/SurfaceType.h"
#include "scene/NamedNode.h"
#include "starsystem/MarkerBillboard.h"
#include "starsystem/OrbitManagementBorders.h"
#include "PlanetSceneWorld.h"

namespace {

// The speech a visual sends, copied with its channel.
struct HeardSpeech : MessageReceiver {
    // Keeps only speech and skips other message kinds. Each speech is copied, since the reference
    // is only good for the call, and the two lists grow together, so channels[i] belongs to
    // messages[i].
    bool handleMessage(GameMessage& message) override
    {
        if (auto* speech = dynamic_cast<SpeechMessage*>(&message)) {
            messages.push_back(*speech);
            channels.push_back(message.channel);
        }
        return false;
    }
    std::vector<SpeechMessage> messages;
    std::vector<int32_t> channels;
};

class PlanetVisualTest : public PlanetSceneWorld {
protected:
    // Gives the rectangle a parameter is expected to hold, read from the planet's own surface set.
    // The tests therefore follow whatever atlas the fixture loads and hold no tile coordinates of
    // their own.
    static Ogre::Vector4 rect(const Planet& p, int32_t kind, int32_t index)
    {
        const Ogre::FloatRect r = PlanetAppearance::getTileRectangle(*p.getSurfaceSet(), kind, index);
        return Ogre::Vector4(r.left, r.top, r.right, r.bottom);
    }
    // Two finished components on the planet: a human one (core 2) and a planetary shield.
    void buildHumanAndShield(Planet& p)
    {
        // The definitions differ in what the tests measure: the first carries core 2 and counts
        // toward the race shares, the second has core -1 and only brings the shield. One of two
        // components is human, hence the 0.5 expected in parameter 12.
        PlanetComponentDefinition* human = components.add("hab", 0, 2);
        PlanetComponentDefinition* shield = components.add("shield", 0, -1, 1, STRUCTURE_PLANETARYSHIELD);
        // Takes the first two slots in the container's order without checking for the end, so the
        // planet must have at least two.
        auto slot = p.getSlots().begin();
        slot->second->link(-1, human->createOrder(p.id, slot->second->id));
        ++slot;
        slot->second->link(-1, shield->createOrder(p.id, slot->second->id));
    }
    // A member and not a local of the helper, so the definitions last as long as the test body
    // that uses the orders made from them.
    ComponentRegistry components;
};

// Each model value is different, so two swapped components of a parameter fail the comparison. The
// test reads the parameters right after build() without a refresh, so the model, the components
// and the race must all be set before it.
TEST_F(PlanetVisualTest, SolidPlanetParametersFollowTheTableOnTheBodyItsLevelOfDetailAndTheAtmosphere)
{
    Planet* p = planet(5, PLANET_SOLID);
    auto* model = static_cast<PlanetModelSolid*>(p->getModel());
    model->temperature = 0.6f;
    model->water = 0.3f;
    model->ice = 0.2f;
    model->vegetation = 0.45f;
    model->rock = 0.7f;
    model->height = 0.25f;
    model->atmosphereColor = Ogre::ColourValue(0.5f, 0.6f, 0.9f, 0.8f);
    // Goes with the 0.0 expected as the second component of index 2, between the population ratio
    // and the rock value.
    p->getDynamics()->pollutionValue = 0;
    buildHumanAndShield(*p);
    data.getFaction(0)->race = 1;
    StartupOptions::getSingleton()->editor = false;
    build();
    PlanetVisual* visual = visualOf(p);
    ASSERT_NE(visual, nullptr);
    Ogre::Entity* body = visual->getEntity();
    ASSERT_NE(body, nullptr);
    // The loop below reads level of detail 0, so the test stops here if the body has no such
    // level.
    ASSERT_EQ(body->getNumManualLodLevels(), 1u);
    const SurfaceSet& set = *p->getSurfaceSet();
    // (0, 0, 1, 1) is the whole texture. If the atlas lookup gave that for the tiles, the
    // comparisons below would hold without proving that a tile was chosen.
    EXPECT_NE(rect(*p, SURFACE_DESERT, 1), Ogre::Vector4(0, 0, 1, 1)) << "the fixture atlas gave a desert tile";
    const std::vector<std::pair<size_t, Ogre::Vector4>> expected = {
        {0, Ogre::Vector4(1, 1, 1, 1)},
        {1, Ogre::Vector4(0.6f, 0.3f, 0.2f, 0.45f)},
        {2, Ogre::Vector4(std::min(1.0f, p->getDynamics()->getPopulationRatio()), 0.0f, 0.7f, 0.25f)},
        {3, rect(*p, SURFACE_DESERT, 1)},
        {4, rect(*p, SURFACE_DESERT, 2)},
        {5, rect(*p, SURFACE_FOREST, 1)},
        {6, rect(*p, SURFACE_FOREST, 2)},
        {7, rect(*p, SURFACE_WATER, 0)},
        {8, rect(*p, SURFACE_ICE, 0)},
        {10, Ogre::Vector4(set.offsetNormal, set.offsetClima, set.offsetSurface, set.offsetClouds)},
        {11, Ogre::Vector4(set.offsetHeightLayer1, set.offsetHeightLayer2, set.offsetClimaLayer1,
                           set.offsetClimaLayer2)},
        {12, Ogre::Vector4(0.0f, 0.5f, 0.0f, 0.0f)},
    };
    // In Ogre a manual level of detail is an entity of its own with its own sub-entities, so
    // parameters set on the body alone would be lost as soon as the camera moves away. Both must
    // hold the full table.
    for (Ogre::Entity* entity : {body, body->getManualLodLevel(0)}) {
        for (const auto& entry : expected) {
            SCOPED_TRACE(entry.first);
            // Asserted before the read because Ogre throws when asked for a custom parameter that
            // was not set, which would hide the index that is wrong.
            ASSERT_TRUE(entity->getSubEntity(0)->hasCustomParameter(entry.first));
            EXPECT_EQ(parameter(entity, entry.first), entry.second);
        }
        EXPECT_FALSE(entity->getSubEntity(0)->hasCustomParameter(9)) << "index 9 is never set";
    }
    Ogre::Entity* atmosphere = visual->getAtmosphereEntity();
    ASSERT_NE(atmosphere, nullptr);
    EXPECT_EQ(parameter(atmosphere, 0), Ogre::Vector4(0.5f, 0.6f, 0.9f, 0.8f));
    EXPECT_EQ(parameter(atmosphere, 1), Ogre::Vector4(1, 0, 0, 0)) << "a shield of an owner of race 1";
}

// Together with the test above this covers three owner races: 0 tints all four components, 1 gives
// (1, 0, 0, 0) and 2 gives (0, 1, 0, 0). The owner here is faction 1, while the local faction is
// -1.
TEST_F(PlanetVisualTest, WithoutAReferenceFactionTheRaceSharesAreZeroAndTheShieldTintFollowsTheRace)
{
    struct Case {
        int race;
        Ogre::Vector4 tint;
    };
    for (const Case& c : {Case{0, Ogre::Vector4(1, 1, 1, 1)}, Case{2, Ogre::Vector4(0, 1, 0, 0)}}) {
        SCOPED_TRACE(c.race);
        // The previous pass's scene has to go before build() makes the next one. The planets stay
        // in the game data, so each pass uses its own id: 10 for race 0 and 12 for race 2.
        scene.reset();
        LocalFaction::setSource([] { return -1; });
        data.getFaction(1)->race = c.race;
        Planet* p = planet(10 + c.race, PLANET_SOLID, 1);
        if (c.race == 0)
            buildHumanAndShield(*p);
        else {
            auto slot = p->getSlots().begin();
            // Race 2 gets a shield alone, in the first slot. The name differs from the helper's
            // "shield" because both passes add to the same registry.
            slot->second->link(-1, components.add("shield2", 0, -1, 1, STRUCTURE_PLANETARYSHIELD)
                                       ->createOrder(p->id, slot->second->id));
        }
        build();
        PlanetVisual* visual = visualOf(p);
        ASSERT_NE(visual, nullptr);
        // The pass for race 0 is the telling one: its planet has a human component that would give
        // 0.5 with a reference faction, and still the share is 0.
        EXPECT_EQ(parameter(visual->getEntity(), 12).y, 0.0f) << "no local faction: no shares";
        EXPECT_EQ(parameter(visual->getAtmosphereEntity(), 1), c.tint);
    }
}

// The editor's reference faction is the owner in the server's match.
struct ServerHost : MissionHost {
    // Registers itself for as long as it lives. The data pointer is set before the body runs, so
    // the host is complete when it becomes visible to others.
    explicit ServerHost(GameData* data) : data(data) { MissionHost::set(this); }
    // Sets the host to null and does not bring back an earlier one, so these hosts must not be
    // nested.
    ~ServerHost() override { MissionHost::set(nullptr); }
    GameData* getServerGameData() const override { return data; }
    // Borrowed from the fixture, not owned; it must outlive the host.
    GameData* data;
};

// The same planet is looked at twice, first without a host and then with one, so the step of the
// human share from 0 to 0.5 comes from the server's match alone.
TEST_F(PlanetVisualTest, InTheEditorTheOwnerInTheServersMatchGivesTheRaceShares)
{
    LocalFaction::setSource([] { return -1; });
    Planet* p = planet(30, PLANET_SOLID, 1);
    buildHumanAndShield(*p);
    {
        build();
        EXPECT_EQ(parameter(visualOf(p)->getEntity(), 12).y, 0.0f) << "no server match: no shares";
    }
    ServerHost host(&data);
    // The parameters were computed during build(), when there was no host. They have to be
    // computed again before the server's match can show in them.
    visualOf(p)->refreshAppearance();
    EXPECT_EQ(parameter(visualOf(p)->getEntity(), 12), Ogre::Vector4(0.0f, 0.5f, 0.0f, 0.0f));
}

// A gas body uses the same indices for other things than a solid one, so the test also checks that
// index 1 stays unset. The scale is the size divided by 1000: 2000 gives 2.
TEST_F(PlanetVisualTest, GasPlanetParametersAreTheRingsAndThreeBands)
{
    Planet* p = planet(6, PLANET_GAS, 0, 2000);
    auto* model = static_cast<PlanetModelGas*>(p->getModel());
    model->gasRingDensity = 0.4f;
    model->offsetRingLayer0 = 0.1f;
    model->offsetRingLayer1 = 0.2f;
    build();
    PlanetVisual* visual = visualOf(p);
    ASSERT_NE(visual, nullptr);
    Ogre::Entity* body = visual->getEntity();
    EXPECT_EQ(body->getMesh()->getName(), PlanetVisual::GAS_MESH);
    EXPECT_EQ(parameter(body, 0), Ogre::Vector4(0.4f, 0, 0, 0));
    EXPECT_EQ(parameter(body, 2), Ogre::Vector4(0.1f, 0.2f, 0, 0));
    EXPECT_NE(rect(*p, SURFACE_GAS, 1), Ogre::Vector4(0, 0, 1, 1));
    // Band 1 goes to index 3, band 2 to index 4 and band 3 to index 5.
    for (int band = 1; band <= 3; ++band)
        EXPECT_EQ(parameter(body, size_t(2 + band)), rect(*p, SURFACE_GAS, band)) << band;
    EXPECT_FALSE(body->getSubEntity(0)->hasCustomParameter(1));
    EXPECT_FALSE(visual->getAtmosphereEntity()->getSubEntity(0)->hasCustomParameter(0)) << "no atmosphere parameters";
    EXPECT_EQ(visual->getNode()->getScale(), Ogre::Vector3(2.0f));
}

TEST_F(PlanetVisualTest, NamesOfBodyAndAtmosphereGivenOrMadeFromTheId)
{
    Planet* p = planet(7, PLANET_SOLID);
    build();
    PlanetVisual* made = visualOf(p);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getName(), "planet7");
    EXPECT_EQ(made->getNode()->getName(), "planet7");
    EXPECT_EQ(made->getAtmosphereNode()->getName(), "nodes/planet7/Atmosphere");
    EXPECT_EQ(made->getAtmosphereEntity()->getName(), "entities/planet7/Atmosphere");
    // Ogre's scene queries compare an object's flags with the query's mask, so flags of 0 match no
    // mask and a ray passes through the atmosphere.
    EXPECT_EQ(made->getAtmosphereEntity()->getQueryFlags(), 0u);
    EXPECT_EQ(made->getAtmosphereNode()->getScale(), Ogre::Vector3(1.02f));
    EXPECT_EQ(made->getNode()->getScale(), Ogre::Vector3(1.0f));
    EXPECT_EQ(made->getNode()->getPosition(), Ogre::Vector3(300, 0, 400));

    // The second visual is for the same planet, and some node names, such as those of the borders,
    // are made from the planet's id. Ogre refuses a second node of the same name, so the first
    // visual must be gone by now.
    scene->removeObject(made);
    // This visual belongs to the test and not to the scene's list. As a local it is destroyed at
    // the end of the body, while the fixture's scene still exists.
    std::unique_ptr<PlanetVisual> named(createPlanetVisual("Home", p, scene.get(), 2.0f));
    EXPECT_EQ(named->getName(), "Home");
    EXPECT_EQ(named->getAtmosphereEntity()->getName(), "entities/Home/Atmosphere");
    // The fixture's position (300, 0, 400) times 2.
    EXPECT_EQ(named->getNode()->getPosition(), Ogre::Vector3(600, 0, 800)) << "the position times the scale";
}

TEST_F(PlanetVisualTest, TheCameraKeepsOutOfTheSunAndOfEveryPlanetsSphere)
{
    // A planet of size 1000 has a sphere of radius 10 (picking's); a planet of size 0 draws nothing.
    Planet* p = planet(7, PLANET_SOLID);
    planet(8, PLANET_SOLID, 0, 0);
    build();
    PlanetVisual* made = visualOf(p);
    ASSERT_NE(made, nullptr);
    std::vector<Scene::CameraObstacle> bodies;
    scene->collectCameraObstacles(bodies);
    // The sun comes first and the planets follow, which the indices below rely on. Planet 8 with
    // size 0 adds no entry, so the count is 2 and not 3.
    ASSERT_EQ(bodies.size(), 2u) << "the sun and the one planet with a body";
    EXPECT_EQ(bodies[0].centre, Ogre::Vector3::ZERO);
    EXPECT_FLOAT_EQ(bodies[0].radius, Scene3D::SUN_KEEP_OUT);
    EXPECT_EQ(bodies[1].centre, made->getPosition());
    EXPECT_FLOAT_EQ(bodies[1].radius, 10.0f * Scene3D::PLANET_KEEP_OUT);
}

// Two ways to have nothing to draw: a consistency that matches no mesh leaves the entities null,
// while a negative size still makes a visual but with scale 0, not a mirrored body.
TEST_F(PlanetVisualTest, ConsistencyWithoutABodyAndSizesOfZeroDrawNothing)
{
    Planet* odd = planet(8, PLANET_SOLID);
    odd->consistency = 5;
    Planet* flat = planet(9, PLANET_SOLID, 0, -40);
    build();
    PlanetVisual* none = visualOf(odd);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getEntity(), nullptr);
    EXPECT_EQ(none->getAtmosphereEntity(), nullptr);
    // Neither call has a result to compare. The point is that both get through with null entities.
    none->refreshAppearance();
    none->update(1.0f, &data);
    EXPECT_EQ(visualOf(flat)->getNode()->getScale(), Ogre::Vector3::ZERO);
    // The size -40 also enters the radius of the borders, which must stay a usable number.
    EXPECT_TRUE(std::isfinite(visualOf(flat)->getOrbitManagementBorders()->getInnerRadius()));
}

// For size 1000 the orbit marker is 20 + 150 = 170 wide. The borders lie inside it: the inner one
// at 10 + 4 = 14, the outer one at 170 / 2 - 2 = 83.
TEST_F(PlanetVisualTest, MarkersTakeTheOrbitSizeExceptTheSensorRingAndTheBordersStartHidden)
{
    Planet* p = planet(11, PLANET_SOLID, 0, 1000);
    build();
    PlanetVisual* visual = visualOf(p);
    ASSERT_NE(visual, nullptr);
    EXPECT_FLOAT_EQ(visual->getOrbitMarkerSize(), 1000 * 0.02f + 150);
    EXPECT_FLOAT_EQ(visual->getSensorMarkerSize(), 600);
    const struct {
        MarkerBillboard* marker;
        const char* set;
        float size;
    } markers[] = {{visual->getOrbitMarker(), "PlanetOrbitRadius", 170},
                   {visual->getSensorMarker(), "PlanetSensorRadius", 600},
                   {visual->getHighlightMarker(), "HighlightRadius", 170},
                   {visual->getSelectedMarker(), "SelectedRadius", 170}};
    for (const auto& m : markers) {
        SCOPED_TRACE(m.set);
        EXPECT_EQ(m.marker->getBillboardSet()->getName(), m.set);
        m.marker->show();
        // The own width is the one set on this billboard, not the default of its set. The set
        // names carry no planet id, so a size per billboard is what lets planets of different
        // sizes share a set.
        EXPECT_FLOAT_EQ(m.marker->getBillboard()->getOwnWidth(), m.size);
    }
    OrbitManagementBorders* borders = visual->getOrbitManagementBorders();
    ASSERT_NE(borders, nullptr);
    EXPECT_FALSE(borders->isVisible());
    EXPECT_FLOAT_EQ(borders->getInnerRadius(), 1000 * 0.01f + 4);
    EXPECT_FLOAT_EQ(borders->getOuterRadius(), (1000 * 0.02f + 150) * 0.5f - 2);
    EXPECT_EQ(borders->getOuterCircle()->getNode()->getName(), "nodes/orbitManagementOuterBorder/11");
    EXPECT_EQ(borders->getInnerCircle()->getNode()->getName(), "nodes/orbitManagementInnerBorder/11");
    EXPECT_EQ(borders->getInnerCircle()->getNode()->getPosition(), p->position);
    EXPECT_EQ(borders->getInnerCircle()->getManualObject()->getQueryFlags(), 0u);
    // 100 steps around the circle and the closing index.
    EXPECT_EQ(borders->getOuterCircle()->getManualObject()->getSection(0)->getRenderOperation()->indexData->indexCount,
              101u);
    borders->setVisible(true);
    EXPECT_TRUE(borders->isVisible());

    // Hiding reaches the markers and the atmosphere as well as the body's node. After show() only
    // the orbit marker and the atmosphere are checked, because the sensor ring also depends on the
    // camera's distance.
    visual->hide();
    EXPECT_FALSE(visual->getOrbitMarker()->isShown());
    EXPECT_FALSE(visual->getSensorMarker()->isShown());
    EXPECT_FALSE(visual->getAtmosphereNode()->getAttachedObject(0)->isVisible());
    visual->show();
    EXPECT_TRUE(visual->getOrbitMarker()->isShown());
    EXPECT_TRUE(visual->getAtmosphereNode()->getAttachedObject(0)->isVisible());
}

// One frame of terraforming on a model with these values (dt 1, rate 1): the values after it.
struct Terraform {
    // The initialisers in the cases follow this order. Red and blue are channels of the atmosphere
    // colour; green starts at 0.5 and alpha at 0.7 in each case.
    float water, vegetation, temperature, ice, red, blue;
};

// Each case is one update on freshly written values. In the third, vegetation goes from 0.45 to
// 0.455, temperature from 0.8 to 0.775, red from 0.6 to 0.586 and blue from 0.8 to 0.811, while
// water at 0.4 stays.
TEST_F(PlanetVisualTest, TerraformingStepsChangeTheLookAtTheirBoundariesAndAddNoPeople)
{
    Planet* p = planet(12, PLANET_SOLID);
    p->terraformingActive = true;
    build();
    PlanetVisual* visual = visualOf(p);
    ASSERT_NE(visual, nullptr);
    auto* model = static_cast<PlanetModelSolid*>(p->getModel());
    struct Case {
        Terraform before, after;
    };
    // Most steps scale with this, so a rate applied without the frame time shows up. The water
    // step below 0.1 is the exception: 0.05 becomes 0.06 whatever k is.
    const float k = 0.5f;  // dt 0.5
    const Case cases[] = {
        // water below 0.1 gains a fixed 0.01; exactly 0.1 grows by 0.0035 k; 0.4 stays; above loses
        {{0.05f, 0.0f, 0.5f, 0.2f, 0.5f, 0.9f}, {0.06f, 0.0f, 0.5f, 0.2f - 0.000075f, 0.5f, 0.9f}},
        {{0.1f, 0.0f, 0.5f, 0.6f, 0.5f, 0.9f}, {0.1f + 0.0035f * k, 0.0f, 0.5f, 0.595f, 0.5f, 0.9f}},
        {{0.4f, 0.45f, 0.8f, 0.3f, 0.6f, 0.8f},
         {0.4f, 0.45f + 0.01f * k, 0.8f - 0.05f * k, 0.3f - 0.000075f, 0.6f - 0.028f * k, 0.8f + 0.022f * k}},
        {{0.5f, 0.5f, 0.3f, 0.1f, 0.49f, 0.95f},
         {0.5f - 0.0035f * k, 0.5f, 0.3f + 0.05f * k, 0.1f + 0.000075f, 0.49f, 0.95f - 0.022f * k}},
        // ice between 0.17 and 0.18 stays; vegetation 0.4 grown in step 2 moves the colour in step 5
        {{0.35f, 0.4f, 0.5f, 0.175f, 0.2f, 0.2f},
         {0.35f, 0.4f + 0.01f * k, 0.5f, 0.175f, 0.2f + 0.028f * k, 0.2f + 0.022f * k}},
        // vegetation 0.4 without water to grow it moves no colour
        {{0.12f, 0.4f, 0.5f, 0.175f, 0.2f, 0.2f}, {0.12f + 0.0035f * k, 0.4f, 0.5f, 0.175f, 0.2f, 0.2f}},
    };
    const uint32_t people = p->getDynamics()->getPopulation();
    for (const Case& c : cases) {
        // All the values the steps change are written anew, so a case does not start from the
        // result of the one before and the order of the cases does not matter.
        model->water = c.before.water;
        model->vegetation = c.before.vegetation;
        model->temperature = c.before.temperature;
        model->ice = c.before.ice;
        model->atmosphereColor = Ogre::ColourValue(c.before.red, 0.5f, c.before.blue, 0.7f);
        EXPECT_TRUE(visual->update(k, &data));
        // The starting water differs in every case, which makes it enough to tell which one
        // failed.
        SCOPED_TRACE(c.before.water);
        EXPECT_FLOAT_EQ(model->water, c.after.water);
        EXPECT_FLOAT_EQ(model->vegetation, c.after.vegetation);
        EXPECT_FLOAT_EQ(model->temperature, c.after.temperature);
        EXPECT_FLOAT_EQ(model->ice, c.after.ice);
        EXPECT_FLOAT_EQ(model->atmosphereColor.r, c.after.red);
        EXPECT_FLOAT_EQ(model->atmosphereColor.b, c.after.blue);
        EXPECT_FLOAT_EQ(model->atmosphereColor.a, 0.7f);
    }
    EXPECT_EQ(p->getDynamics()->getPopulation(), people) << "the look changes, the people stay the server's";

    p->terraformingActive = false;
    // A good probe for the flag: with terraforming on, water at 0.05 would gain 0.01 in a single
    // update.
    model->water = 0.05f;
    visual->update(1.0f, &data);
    EXPECT_FLOAT_EQ(model->water, 0.05f) << "no flag, no change";
}

// The terraforming steps work on fields of the solid model, so a gas planet must be left out even
// when its flag is set. The ring density and the air colour are compared with copies taken before
// the update.
TEST_F(PlanetVisualTest, AGasPlanetWithTheFlagSetIsNotTerraformed)
{
    Planet* p = planet(13, PLANET_GAS);
    p->terraformingActive = true;
    build();
    const float density = static_cast<PlanetModelGas*>(p->getModel())->gasRingDensity;
    const Ogre::ColourValue air = p->getModel()->atmosphereColor;
    EXPECT_TRUE(visualOf(p)->update(1.0f, &data));
    EXPECT_EQ(static_cast<PlanetModelGas*>(p->getModel())->gasRingDensity, density);
    EXPECT_EQ(p->getModel()->atmosphereColor, air);
    visualOf(p)->setDead(true);
    // update() answers false once the visual is dead and true before. The lookup comes first, so
    // the check also holds if the scene no longer finds the visual.
    EXPECT_FALSE(visualOf(p) && visualOf(p)->update(1.0f, &data));
}

// The three planets differ only in id and owner: the local faction 0, another faction, and none
// (-1). All have the same receiver, so a cue from the wrong planet would raise the count above 1.
TEST_F(PlanetVisualTest, OnlyTheOwnPlanetSpeaksItsSelectionCue)
{
    Planet* own = planet(14, PLANET_SOLID, 0);
    Planet* foreign = planet(15, PLANET_SOLID, 1);
    Planet* free = planet(16, PLANET_SOLID, -1);
    build();
    HeardSpeech heard;
    for (Planet* p : {own, foreign, free})
        visualOf(p)->getSpeechDispatcher().addReceiver(&heard, false);
    for (Planet* p : {own, foreign, free})
        visualOf(p)->playVoice(3, false);
    ASSERT_EQ(heard.messages.size(), 1u);
    EXPECT_EQ(heard.channels[0], 2);
    const SpeechMessage* speech = &heard.messages[0];
    EXPECT_EQ(speech->objectId, -1);
    EXPECT_EQ(speech->priority, 50);
    EXPECT_EQ(speech->timeoutMs, 5000);
    EXPECT_EQ(speech->race, raceTypeToString(data.getFaction(0)->race));
    EXPECT_TRUE(speech->sender.empty());
    EXPECT_TRUE(speech->receiver.empty());
}

// The factor is 3 for a solid body and 5 for a gas one.
TEST_F(PlanetVisualTest, FocusDistanceIsTheBoundingRadiusTimesTheZoomFactorOfTheConsistency)
{
    Planet* solid = planet(17, PLANET_SOLID);
    Planet* gas = planet(18, PLANET_GAS);
    build();
    EXPECT_FLOAT_EQ(visualOf(solid)->getViewingDistance(), visualOf(solid)->getBoundingRadius() * 3.0f);
    EXPECT_FLOAT_EQ(visualOf(gas)->getViewingDistance(), visualOf(gas)->getBoundingRadius() * 5.0f);
    // With a radius of 0 the two comparisons above would read 0 = 0 and prove nothing.
    EXPECT_GT(visualOf(gas)->getBoundingRadius(), 0.0f);
    GlobalKeys keys = scene3DKeys();
    // The visuals already exist when the globals are loaded again without the zoom factors, so the
    // distance has to be worked out at each call and not kept from the build.
    loadGlobals(profile, keys);
    EXPECT_EQ(visualOf(gas)->getViewingDistance(), 0.0f) << "no zoom factor: 0";
}

TEST_F(PlanetVisualTest, TheSceneDrawsEachPlanetsOrbitAndDropsItWithThePlanet)
{
    Planet* p = planet(19, PLANET_SOLID);
    build();
    // A reference to the scene's own map, so the count at the end sees the removal. The circle
    // pointer taken from it below is not used after that.
    const auto& circles = scene->getOrbitCircles();
    ASSERT_EQ(circles.count(19), 1u);
    NamedNode* circle = circles.at(19).get();
    EXPECT_EQ(circle->getNode()->getName(), "nodes/circle19");
    EXPECT_EQ(circle->getNode()->getParentSceneNode()->getName(), "planetOrbits");
    EXPECT_EQ(circle->getManualObject()->getQueryFlags(), 0u);
    // Its radius is the distance from the sun in the plane: 500 for (300, 0, 400).
    EXPECT_NEAR(circle->getManualObject()->getBoundingBox().getMaximum().x, 500.0f, 1.0f);
    EXPECT_TRUE(visualOf(p)->getOrbitMarker()->isShown());
    scene->removeObject(visualOf(p));
    EXPECT_EQ(circles.count(19), 0u);
}

// The camera stands 2000 above the planet and looks straight down at it, so the planet falls in
// the middle of the 800 by 600 window: (400, 300) in pixels. The other two components are only
// checked to be positive.
TEST_F(PlanetVisualTest, TheHaloParameterCentresOnThePlanetOnScreen)
{
    Planet* p = planet(20, PLANET_SOLID);
    build();
    setGuiRenderWindowSize(800, 600);
    scene->getCamera()->setAspectRatio(800.0f / 600.0f);
    scene->getCameraNode()->setPosition(300, 2000, 400);
    scene->getCameraNode()->lookAt(Ogre::Vector3(300, 0, 400), Ogre::Node::TS_WORLD);
    scene->update(0.01f, &data);
    const Ogre::Vector4 halo = parameter(visualOf(p)->getAtmosphereEntity(), 2);
    EXPECT_NEAR(halo.x, 400.0f, 2.0f);
    EXPECT_NEAR(halo.y, 300.0f, 2.0f);
    EXPECT_GT(halo.z, 0.0f);
    EXPECT_GT(halo.w, 0.0f);
    // The window size is set outside the fixture's scene, so it is cleared here to keep it from
    // reaching later tests.
    clearGuiRenderWindowSize();
}

// The foreign planet is checked at the height where the own planet's ring shows, so its hidden
// ring is due to the owner and not to the distance. At height 700 the ring shows, at 100 it is
// hidden again.
TEST_F(PlanetVisualTest, TheSensorRingOfOwnPlanetsShowsFromTheDistanceOnAndNeverForeignOnes)
{
    Planet* own = planet(21, PLANET_SOLID, 0);
    Planet* foreign = planet(22, PLANET_SOLID, 1);
    build();
    const float far = 500.0f + 200.0f;  // the show distance is 500
    scene->getCameraNode()->setPosition(300, far, 400);
    scene->update(0.1f, &data);
    EXPECT_TRUE(visualOf(own)->isSensorMarkerShown());
    EXPECT_FALSE(visualOf(foreign)->isSensorMarkerShown());
    scene->getCameraNode()->setPosition(300, 100, 400);
    scene->update(0.1f, &data);
    EXPECT_FALSE(visualOf(own)->isSensorMarkerShown());
}

} // namespace
