// The galaxy map scene: its build (background, sky, sun sets, markers), the scene scale's fallback, the lanes
// the local player knows and their promotion, the ships' route lines and their keys and widths, the route
// highlight, the turn of the rotating billboards and the dummy stars.
#include "galaxymap/GalaxyMapWorld.h"

#include <cmath>
#include <limits>

#include <OgreBillboard.h>
#include <OgreBillboardChain.h>
#include <OgreEntity.h>
#include <OgreSceneNode.h>

namespace {

// Reads positions and widths back from the Ogre chains, so the tests check what is laid out for
// drawing as well as the scene's own bookkeeping.
class GalaxyMapSceneTest : public GalaxyMapWorld {
protected:
    // The chain's two ends: the head (texture coordinate 0) and the tail.
    static std::pair<Ogre::Vector3, Ogre::Vector3> segment(const MovementLine& line, uint32_t chain)
    {
        const Ogre::BillboardChain* c = line.getChain();
        EXPECT_EQ(c->getNumChainElements(chain), 2u);
        // EXPECT does not stop the function, and ASSERT cannot be used in one that returns a
        // value. This return keeps the code below from asking for elements the chain does not
        // have.
        if (c->getNumChainElements(chain) != 2)
            return {};
        const Ogre::BillboardChain::Element a = c->getChainElement(chain, 0);
        const Ogre::BillboardChain::Element b = c->getChainElement(chain, 1);
        // The texture coordinate decides which end is the head, so the result does not depend on
        // the order in which the elements were added.
        return a.texCoord == 0.0f ? std::make_pair(a.position, b.position) : std::make_pair(b.position, a.position);
    }
    // Looks at the first element of chain 0 only, so the line must already have been filled.
    static float width(const MovementLine& line) { return line.getChain()->getChainElement(0, 0).width; }
};

TEST_F(GalaxyMapSceneTest, BackgroundOnlyForAPositiveFiniteRadiusScaledByAHundredth)
{
    // With the mesh available, the radius is the only thing that can keep the background away.
    provideSpiralMesh();
    // The scale is a hundredth of the radius, so 250 gives 2.5. For the refused radii the scale
    // field is not read.
    const struct {
        float radius;
        bool shown;
        float scale;
    } cases[] = {{0.0f, false, 0.0f},
                 {-5.0f, false, 0.0f},
                 {std::numeric_limits<float>::infinity(), false, 0.0f},
                 {std::numeric_limits<float>::quiet_NaN(), false, 0.0f},
                 {250.0f, true, 2.5f}};
    for (const auto& c : cases) {
        galaxy->galaxyRadius = c.radius;
        build();
        SCOPED_TRACE(c.radius);
        ASSERT_EQ(scene->getBackground() != nullptr, c.shown);
        ASSERT_EQ(manager()->hasSceneNode("BakgroundNebukarEntityNode"), c.shown);
        if (c.shown) {
            Ogre::SceneNode* node = manager()->getSceneNode("BakgroundNebukarEntityNode");
            EXPECT_EQ(node->getScale(), Ogre::Vector3(c.scale));
            EXPECT_EQ(node->getPosition(), Ogre::Vector3(0, -15, 0));
            EXPECT_EQ(scene->getBackground()->getRenderQueueGroup(), 49);
        }
        // build() constructs the new scene before it lets go of an old one, so the old scene is
        // dropped here to keep two from existing at once.
        scene.reset();
    }
    // Infinity and NaN are reported, one line each; 0 and -5 give no background and no such line.
    EXPECT_EQ(logCount("galaxy radius is not finite"), 2);
}

TEST_F(GalaxyMapSceneTest, WithoutTheSpiralMeshTheMapIsBuiltWithoutBackground)
{
    // A radius that would otherwise give a background, so the missing mesh is the sole reason for
    // having none. The two markers show that the rest of the build still runs.
    galaxy->galaxyRadius = 250.0f;
    chain(2);
    build();
    EXPECT_EQ(scene->getBackground(), nullptr);
    EXPECT_EQ(scene->getMarkers().size(), 2u);
    EXPECT_TRUE(logHas("no background"));
}

TEST_F(GalaxyMapSceneTest, EverySunColourHasItsOwnSetUnderTheStarsystemsNode)
{
    build();
    const std::map<int32_t, std::string> expected = {{0, "GalaxyMap/StarsystemYellow"},
                                                     {1, "GalaxyMap/StarsystemBlue"},
                                                     {2, "GalaxyMap/StarsystemWhite"},
                                                     {3, "GalaxyMap/StarsystemAvoid"},
                                                     {4, "GalaxyMap/StarsystemOrange"}};
    // Comparing the size as well catches an additional set that the loop over the expected keys
    // would not notice.
    ASSERT_EQ(scene->getSunSets().size(), expected.size());
    for (const auto& entry : expected) {
        Ogre::BillboardSet* set = scene->getSunSet(entry.first);
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->getMaterialName(), entry.second);
        // Ogre combines these flags with a query's mask by a bitwise and, so with 0 no scene query
        // returns a sun set.
        EXPECT_EQ(set->getQueryFlags(), 0u);
        EXPECT_EQ(set->getParentSceneNode()->getParent(), scene->getStarsystemsNode());
    }
    // Each ring's set has the name of its material without the "scene3D/" prefix.
    for (const char* ring : {"HighlightRadius", "SelectedRadius", "StarsystemActiveMarker", "StarsystemKnownMarker"})
        EXPECT_EQ(manager()->getBillboardSet(ring)->getMaterialName(), std::string("scene3D/") + ring);
    EXPECT_TRUE(manager()->hasSceneNode("CHAIN_NODE"));
}

class SceneScaleFallback : public GalaxyMapSceneTest, public ::testing::WithParamInterface<std::string> {
protected:
    // The key is replaced in the constructor, before the test body builds the scene that reads it.
    SceneScaleFallback() { setKey("sceneVariables/galaxyMap/sceneScale", GetParam()); }
};

TEST_P(SceneScaleFallback, ABrokenSceneScaleReadsOneWithOneLine)
{
    chain(2);
    build();
    EXPECT_FLOAT_EQ(scene->getSceneScale(), 1.0f);
    // System 2 lies at x = 200, and a scale of 1 leaves it there; a scale of 0 would have put both
    // markers on the origin.
    EXPECT_EQ(scene->getMarker(2)->getPosition(), Ogre::Vector3(200, 0, 0));
    // Two systems were placed with the scale and still there is one line, so the warning does not
    // repeat for each system.
    EXPECT_EQ(logCount("sceneScale is missing or not positive"), 1);
}

// As floats, nan compares false with everything and inf is greater than 0, so a test for "<= 0"
// alone would let both through. The value "words" is no number at all.
INSTANTIATE_TEST_SUITE_P(Values, SceneScaleFallback, ::testing::Values("0", "-2", "nan", "inf", "words"));

// A lane's chainIndex holds both the line it is drawn in and its chain there: 2c is chain c of the
// explored lanes, 2c + 1 is chain c of the known lanes, and -1 means not drawn. An index of 3 is
// thus known chain (3 - 1) / 2 = 1. In C++ -1 % 2 is -1, so a lane that is not drawn passes
// neither parity check.
TEST_F(GalaxyMapSceneTest, LanesAreExploredKnownOrAbsentAndPromotedOnTheNextUpdate)
{
    // Lanes 0: 1-2, 1: 2-3, 2: 3-4.
    chain(4);
    // Lane 0 now has both ends explored, lane 1 has one and lane 2 has none, which gives one lane
    // of each state.
    local->exploredStarsystems = {1, 2};
    build();
    const Starlane& explored = *galaxy->getStarlane(0);
    const Starlane& known = *galaxy->getStarlane(1);
    const Starlane& unknown = *galaxy->getStarlane(2);
    EXPECT_EQ(explored.chainIndex % 2, 0);
    // An ASSERT, since the chain number below is computed from this index and would be meaningless
    // for a lane that is not known.
    ASSERT_EQ(known.chainIndex % 2, 1);
    EXPECT_EQ(unknown.chainIndex, -1);
    EXPECT_EQ(segment(*scene->getExploredLanesLine(), explored.chainIndex / 2).second, Ogre::Vector3(200, 0, 0));
    const uint32_t knownChain = static_cast<uint32_t>((known.chainIndex - 1) / 2);
    // A known lane has its head at the explored end, here system 2 at x = 200.
    EXPECT_EQ(segment(*scene->getKnownLanesLine(), knownChain).first, Ogre::Vector3(200, 0, 0));

    // With system 3 explored, lane 1 has both ends explored. The lines follow only when
    // updateStarlaneLines() is called.
    local->exploredStarsystems.insert(3);
    scene->updateStarlaneLines();
    ASSERT_EQ(known.chainIndex % 2, 0);
    EXPECT_EQ(segment(*scene->getExploredLanesLine(), known.chainIndex / 2).second, Ogre::Vector3(300, 0, 0));
    // Lane 2 has an explored end now: it joins the known lanes in the chain lane 1 left.
    ASSERT_EQ(unknown.chainIndex % 2, 1);
    EXPECT_EQ(static_cast<uint32_t>((unknown.chainIndex - 1) / 2), knownChain);
    EXPECT_EQ(segment(*scene->getKnownLanesLine(), knownChain).first, Ogre::Vector3(300, 0, 0));

    // An explored lane stays where it is drawn; nothing is removed when knowledge shrinks.
    const int32_t before = explored.chainIndex;
    // The emptied set would leave each lane undrawn in a fresh build; here the lanes keep the
    // state they had.
    local->exploredStarsystems = {};
    scene->updateStarlaneLines();
    EXPECT_EQ(explored.chainIndex, before);
    EXPECT_EQ(unknown.chainIndex % 2, 1);
}

TEST_F(GalaxyMapSceneTest, WithoutALocalFactionNoLaneIsDrawn)
{
    chain(3);
    local->exploredStarsystems = {1, 2, 3};
    // Every system is explored, so the missing local faction is the only reason for the lanes to
    // stay at -1. The world's destructor clears the source as well, so nothing has to be restored
    // here.
    LocalFaction::setSource({});
    build();
    for (const auto& entry : galaxy->getStarlanes())
        EXPECT_EQ(entry.second->chainIndex, -1);
}

// A movement line's key is twice the lane id, plus 1 when the ship travels towards the lane's
// "from" end. Lane 1 therefore gives 2 * 1 = 2 towards system 3 and 2 * 1 + 1 = 3 towards system
// 2.
TEST_F(GalaxyMapSceneTest, OppositeTravellersOnOneLaneGiveKeysTwoLAndTwoLPlusOne)
{
    chain(3);
    build();
    travelling(100, 1, 3); // lane 1 (2-3) towards its "to"
    travelling(101, 1, 2); // and towards its "from"
    travelling(102, 1, 3); // shares the first line
    ship(103, 1, LOCATION_STARLANE, 1)->destinationStarsystem = 3; // not ours
    scene->refreshMovementLines();
    // Four ships are on the lane but only two lines result: 100 and 102 share key 2, 101 has key
    // 3, and 103 belongs to faction 1.
    ASSERT_EQ(scene->getMovementLines().size(), 2u);
    const MovementLine* towardsTo = scene->getMovementLines().at(2);
    const MovementLine* towardsFrom = scene->getMovementLines().at(3);
    EXPECT_EQ(towardsTo->getName(), "starlane_movement2");
    EXPECT_EQ(towardsFrom->getName(), "starlane_movement3");
    // Each chain starts at the end the ship travels to.
    EXPECT_EQ(segment(*towardsTo, 0), std::make_pair(Ogre::Vector3(300, 0, 0), Ogre::Vector3(200, 0, 0)));
    EXPECT_EQ(segment(*towardsFrom, 0), std::make_pair(Ogre::Vector3(200, 0, 0), Ogre::Vector3(300, 0, 0)));
    // Keys 2 and 3 both belong to lane 1, so the collected set holds a single id.
    std::set<int32_t> lanes;
    scene->collectMovementLaneIds(lanes);
    EXPECT_EQ(lanes, std::set<int32_t>({1}));
}

TEST_F(GalaxyMapSceneTest, ASelectedShipWidensItsLineAndAnUnselectedOneNeverNarrowsIt)
{
    chain(2);
    build();
    FixedSelection selection;
    scene->setSelection(&selection);
    // Both ships use the same line, and each is selected alone once. Whichever of them the scene
    // handles last, one case has an unselected ship following a selected one, which must leave the
    // width at 6.
    const struct {
        std::set<int32_t> selected;
        float width;
    } cases[] = {{{}, 3.0f}, {{200}, 6.0f}, {{201}, 6.0f}, {{200, 201}, 6.0f}};
    // Lane 0 towards its "to" end, system 2, gives key 0, the one looked up in the loop.
    travelling(200, 0, 2);
    travelling(201, 0, 2);
    for (const auto& c : cases) {
        selection.ids = c.selected;
        scene->refreshMovementLines();
        ASSERT_EQ(scene->getMovementLines().size(), 1u);
        const MovementLine& line = *scene->getMovementLines().at(0);
        EXPECT_FLOAT_EQ(width(line), c.width) << *c.selected.begin();
        // Both ends are compared, since width() reads just the first element and a line could
        // otherwise taper.
        EXPECT_FLOAT_EQ(line.getChain()->getChainElement(0, 1).width, c.width);
        EXPECT_EQ(segment(line, 0).first, Ogre::Vector3(200, 0, 0));
    }
}

TEST_F(GalaxyMapSceneTest, JumpOrdersFollowTheGatesFromSystemToSystemAndSkipUnknownGates)
{
    chain(4);
    build();
    MovableSpaceUnit* unit = ship(300, 1, LOCATION_STARSYSTEM);
    // The ids are looked up because chain() numbers the gates from the ID manager, so they are not
    // fixed values.
    const int32_t gate12 = gateOf(1, 0)->id;
    const int32_t gate23 = gateOf(2, 1)->id;
    // Two jumps to the same gate are one passage; a gate of another system is not here and is skipped.
    unit->addCommand(UNITCOMMAND_JUMP, gate12, Ogre::Vector3::ZERO, 0, false);
    unit->addCommand(UNITCOMMAND_JUMP, gate12, Ogre::Vector3::ZERO, 0, false);
    unit->addCommand(UNITCOMMAND_JUMP, gateOf(3, 2)->id, Ogre::Vector3::ZERO, 0, false);
    unit->addCommand(UNITCOMMAND_JUMP, gate23, Ogre::Vector3::ZERO, 0, false);
    scene->refreshMovementLines();
    std::set<int32_t> keys;
    for (const auto& entry : scene->getMovementLines())
        keys.insert(entry.first);
    // The route runs from system 1 over lane 0 to system 2 and over lane 1 to system 3, both
    // towards the "to" end: keys 2 * 0 = 0 and 2 * 1 = 2. The gate in system 3 is ordered while
    // the route is still at system 2, and adds no key.
    EXPECT_EQ(keys, std::set<int32_t>({0, 2}));
    EXPECT_EQ(segment(*scene->getMovementLines().at(2), 0).first, Ogre::Vector3(300, 0, 0));

    // A ship back towards system 1 from 2 heads to the lane's "from" end.
    MovableSpaceUnit* back = ship(301, 2, LOCATION_STARSYSTEM);
    back->addCommand(UNITCOMMAND_JUMP, gateOf(2, 0)->id, Ogre::Vector3::ZERO, 0, false);
    scene->refreshMovementLines();
    // From system 2 to system 1 over lane 0 is towards "from", hence key 2 * 0 + 1 = 1.
    EXPECT_EQ(scene->getMovementLines().count(1), 1u);
}

class RouteHighlight : public GalaxyMapSceneTest {
protected:
    // With a scale other than 1, marker positions differ from the systems' own, so a line laid on
    // unscaled positions fails the tests.
    RouteHighlight() { setKey("sceneVariables/galaxyMap/sceneScale", "2"); }
    std::vector<Starsystem*> route(std::initializer_list<int32_t> ids) const
    {
        std::vector<Starsystem*> out;
        for (int32_t id : ids)
            out.push_back(galaxy->getStarsystem(id));
        return out;
    }
};

TEST_F(RouteHighlight, OneLinePerHopNamedInOrderAndLaidOnTheMarkers)
{
    chain(4);
    build();
    // A route of n systems has n - 1 hops, so one system alone gives no line, and the four systems
    // further down give three.
    scene->highlightRoute(route({2}));
    EXPECT_TRUE(scene->getRouteHighlight().empty());
    scene->highlightRoute(route({1, 2, 3, 4}));
    ASSERT_EQ(scene->getRouteHighlight().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const MovementLine& line = *scene->getRouteHighlight()[i];
        EXPECT_EQ(line.getName(), "starlane_highlight_movement" + std::to_string(i));
        // From the next system to the previous one, where their markers (and lanes) are at scene scale 2.
        EXPECT_EQ(segment(line, 0),
                  std::make_pair(scene->getMarker(static_cast<int32_t>(i) + 2)->getPosition(),
                                 scene->getMarker(static_cast<int32_t>(i) + 1)->getPosition()));
        EXPECT_FLOAT_EQ(width(line), 12.0f);
    }
    // A fixed number next to the comparisons with the markers: system 2 at x = 200 times the scale
    // of 2 is 400.
    EXPECT_EQ(segment(*scene->getRouteHighlight()[0], 0).first, Ogre::Vector3(400, 0, 0));
    // A new route replaces the old one; the names start again at 0.
    scene->highlightRoute(route({4, 3}));
    ASSERT_EQ(scene->getRouteHighlight().size(), 1u);
    EXPECT_EQ(scene->getRouteHighlight()[0]->getName(), "starlane_highlight_movement0");
    scene->clearRouteHighlight();
    EXPECT_TRUE(scene->getRouteHighlight().empty());
}

TEST_F(GalaxyMapSceneTest, FourSecondsTurnTheRotatingBillboardsOnceAndThePhaseStaysInRange)
{
    build();
    Ogre::BillboardSet* set = scene->getSunSet(0);
    Ogre::Billboard* turning = set->createBillboard(Ogre::Vector3::ZERO);
    // Registered by hand under an arbitrary key, because this galaxy has no system that could
    // bring a rotating billboard.
    scene->getRotatingBillboards()[7] = turning;
    // Sixteen steps of 0.25 seconds make the 4 seconds of a full turn. The phase may stand at 1
    // itself, shown as 360 degrees, and starts over with the next update.
    for (int i = 0; i < 16; ++i)
        scene->update(0.25f, &data);
    EXPECT_NEAR(scene->getRotationPhase(), 1.0f, 1e-5f);
    EXPECT_NEAR(turning->getRotation().valueDegrees(), 360.0f, 1e-3f);
    // 0.5 / 4 = 0.125 of a turn, which is 45 degrees; the finished turn is not carried along.
    scene->update(0.5f, &data);
    EXPECT_NEAR(turning->getRotation().valueDegrees(), 45.0f, 1e-3f);
    // A single step of 11 seconds spans 2.75 turns, so taking off one turn per update would not be
    // enough to bring the phase back into range.
    scene->update(11.0f, &data);
    EXPECT_GE(scene->getRotationPhase(), 0.0f);
    EXPECT_LE(scene->getRotationPhase(), 1.0f);
}

TEST_F(GalaxyMapSceneTest, FiveHundredDummyStarsOnCirclesAroundTheAxisWithinTheSizeRange)
{
    build();
    Ogre::BillboardSet* stars = manager()->getBillboardSet("DummyStars");
    ASSERT_EQ(stars->getNumBillboards(), 500);
    EXPECT_EQ(stars->getMaterialName(), "GalaxyMap/DummyStar");
    EXPECT_EQ(stars->getParentSceneNode()->getName(), "nebular01");
    for (int i = 0; i < stars->getNumBillboards(); ++i) {
        const Ogre::Billboard* star = stars->getBillboard(i);
        const Ogre::Vector3 p = star->getPosition();
        // The distance from the y axis, with height left out. The extra 0.01 absorbs float
        // rounding for a star right on the outer circle.
        EXPECT_LE(std::hypot(p.x, p.z), 1000.0f + 0.01f);
        EXPECT_GE(p.y, -30.0f);
        EXPECT_LE(p.y, 30.0f);
        // The limits 2 and 4 are dummyStarsSizeMin and dummyStarsSizeMax from galaxyMapKeys(), at
        // a scene scale of 1.
        EXPECT_GE(star->getOwnWidth(), 2.0f);
        EXPECT_LE(star->getOwnWidth(), 4.0f);
    }
}

} // namespace
