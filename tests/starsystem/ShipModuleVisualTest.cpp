// Module visuals on the headless root with the shipped module hulls and models: the connector and the plain
// placement, the right side's mirrored model, the placement key's fallback, nested modules, a module model
// that does not exist, the designer's ghost modules and hull names, and the orbital structure visual.
#include <gtest/gtest.h>

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "core/RaceTypes.h"
#include "ships/HullTables.h"
#include "ships/LayoutHullBinding.h"
#include "ships/ModuleMount.h"
#include "ships/ShipHull.h"
#include "starsystem/OrbitalStructureVisual.h"
#include "starsystem/ShipModuleVisual.h"
#include "ShipVisualWorld.h"

namespace {

// The tests rely on this hull having its own connector mount and the model humans_module_light_m.
const char* const kModuleHull = "Humans/Module/LightMilitary";

// Builds single module visuals under a bare node, without a ship visual around them, so that
// placement can be checked in the parent's own space.
class ShipModuleVisualTest : public ShipVisualWorld {
protected:
    // The registry keeps the hull; callers only borrow it until the world's destructor releases
    // the category.
    ShipHull* hull(const std::string& id) { return ResourceMananger::getSingleton()->getResource<ShipHull>("ShipHulls", id); }
    // A mount of a light module at the position and turn for the key, on the side.
    std::unique_ptr<ModuleMount> slot(int32_t side, std::map<int32_t, Ogre::Vector3> positions,
                                      const Ogre::Quaternion& turn = Ogre::Quaternion::IDENTITY)
    {
        auto mount = std::make_unique<ModuleMount>(1, 0, side);
        // Only the given keys are filled. The fallback test needs the others to stay absent, and
        // an empty map gives a mount without any placement.
        for (const auto& entry : positions) {
            mount->positions[entry.first] = entry.second;
            mount->orientations[entry.first] = turn;
        }
        return mount;
    }
    // Each module gets a fresh layout with its own id. The mount is only lent and stays reachable
    // through the description, so callers keep it in a local declared before the visual. In these
    // tests a slot value of 1 with a connector gives a separate mount node, and 0 gives the plain
    // placement without one.
    std::unique_ptr<ShipModuleVisual> module(ShipHull* moduleHull, ModuleMount* mount, int32_t hullSlotValue,
                                             Ogre::SceneNode* parent)
    {
        auto binding = std::make_unique<LayoutHullBinding>(
            new SpaceshipLayout(L"module", nextSpaceshipLayoutId(), moduleHull), mount, nullptr);
        return std::make_unique<ShipModuleVisual>(std::make_unique<ModuleDescription>(std::move(binding), owner),
                                                  parent, manager, hullSlotValue, &data);
    }
    // The order matters: the scene manager exists only once the view is built, and the parent node
    // is made from it. The owner comes from a whole human fleet added to the match with ids from
    // 50 up.
    void SetUp() override
    {
        buildView();
        manager = scene->getSceneManager();
        parent = manager->getRootSceneNode()->createChildSceneNode("ship");
        owner = shipWithHull("humans", "Humans/ShipHull/Corvette");
    }

    // All three are borrowed: the scene holds the manager and the node, and the match data holds
    // the ship.
    Ogre::SceneManager* manager = nullptr;
    Ogre::SceneNode* parent = nullptr;
    Spaceship* owner = nullptr;
};

// Positions that went through quaternion products carry rounding errors, so they are compared
// within a small tolerance on each axis.
bool near(const Ogre::Vector3& a, const Ogre::Vector3& b) { return a.positionEquals(b, 1e-4f); }

TEST_F(ShipModuleVisualTest, AConnectorSitsOnTheMountFacingIt)
{
    ShipHull* moduleHull = hull(kModuleHull);
    const ModuleMount* connector = moduleHull->getOwnModuleMount();
    ASSERT_NE(connector, nullptr) << "the shipped module has its connector";
    // A quarter turn, unlike the identity, shows whether the mount's orientation really reaches
    // the mount node.
    const Ogre::Quaternion mountTurn(Ogre::Degree(90), Ogre::Vector3::UNIT_Y);
    // The position is stored under the hull's own module type, the key by which the placement is
    // looked up.
    auto mount = slot(0, {{moduleHull->moduletype, Ogre::Vector3(10.0f, 2.0f, 0.0f)}}, mountTurn);
    auto visual = module(moduleHull, mount.get(), 1, parent);
    ASSERT_NE(visual->getMountNode(), nullptr);
    // Two nodes split the work: the mount node carries the mount's place and turn, and the entity
    // node below it only fits the module's connector to that origin.
    EXPECT_EQ(visual->getMountNode()->getParentSceneNode(), parent);
    EXPECT_TRUE(near(visual->getMountNode()->getPosition(), Ogre::Vector3(10.0f, 2.0f, 0.0f)));
    EXPECT_TRUE(visual->getMountNode()->getOrientation().equals(mountTurn, Ogre::Degree(0.01f)));
    Ogre::Quaternion connectorTurn = connector->getOrientation(moduleHull->moduletype);
    // A connector without a stored turn can yield a zero quaternion, which would collapse every
    // product below to zero, so it counts as no turn.
    if (connectorTurn.Norm() < 1e-6f)
        connectorTurn = Ogre::Quaternion::IDENTITY;
    // The half turn about the vertical axis makes the connector face the mount instead of pointing
    // the same way.
    const Ogre::Quaternion turn = connectorTurn * Ogre::Quaternion(Ogre::Degree(180), Ogre::Vector3::UNIT_Y);
    EXPECT_TRUE(visual->getEntityNode()->getOrientation().equals(turn, Ogre::Degree(0.01f)));
    // The offset cancels the turned connector position, so the connector lands on the mount node's
    // origin. A connector at (1, 2, 3) without its own turn becomes (-1, 2, -3) after the half
    // turn, the node goes to (1, -2, 3), and the sum is zero.
    EXPECT_TRUE(near(visual->getEntityNode()->getPosition(), -(turn * connector->getPosition(moduleHull->moduletype))));
    ASSERT_NE(visual->getEntity(), nullptr);
    EXPECT_EQ(visual->getModelName(), "humans_module_light_m");
    EXPECT_EQ(visual->getEntity()->getParentSceneNode(), visual->getEntityNode());
    EXPECT_EQ(visual->getBaseMaterialName(), "humans/Hull");
}

TEST_F(ShipModuleVisualTest, PlainPlacementRightSideAndTheKeysFallback)
{
    ShipHull* moduleHull = hull(kModuleHull);
    const int32_t key = moduleHull->moduletype;
    // The first row fills both keys with different positions to prove that the module's own key
    // wins over the fallback. The right side row changes the model name and the scale but not how
    // the position is found.
    const struct {
        const char* name;
        int32_t side;
        std::map<int32_t, Ogre::Vector3> positions;
        Ogre::Vector3 expected;
        const char* model;
    } cases[] = {
        {"the module's own key", 0, {{key, {4, 5, 6}}, {HULL_PURPOSE_ANY, {7, 8, 9}}}, {4, 5, 6}, "humans_module_light_m"},
        {"key 3 for a missing key", 0, {{HULL_PURPOSE_ANY, {7, 8, 9}}}, {7, 8, 9}, "humans_module_light_m"},
        {"the origin without either", 0, {}, {0, 0, 0}, "humans_module_light_m"},
        {"the right side", ShipModuleVisual::RIGHT_SIDE, {{key, {1, 0, -3}}}, {1, 0, -3}, "humans_module_light_m/Right"},
    };
    for (const auto& entry : cases) {
        auto mount = slot(entry.side, entry.positions);
        // Each pass places its module under the same parent node. The visual goes before its mount
        // at the end of the pass, as it is declared after it.
        auto visual = module(moduleHull, mount.get(), 0, parent);
        EXPECT_EQ(visual->getMountNode(), nullptr) << entry.name;
        EXPECT_TRUE(near(visual->getEntityNode()->getPosition(), entry.expected)) << entry.name;
        EXPECT_EQ(visual->getEntityNode()->getOrientation(), Ogre::Quaternion::IDENTITY) << entry.name;
        EXPECT_EQ(visual->getModelName(), entry.model) << entry.name;
        ASSERT_NE(visual->getEntity(), nullptr) << entry.name;
        // The right side is mirrored along z by a negative scale, not by a turn, which is why the
        // orientation stays the identity in all rows.
        const Ogre::Vector3 scale = entry.side == ShipModuleVisual::RIGHT_SIDE ? Ogre::Vector3(1, 1, -1) : Ogre::Vector3(1, 1, 1);
        EXPECT_EQ(visual->getEntityNode()->getScale(), scale) << entry.name;
    }
}

TEST_F(ShipModuleVisualTest, ModulesNestAndAMissingModelLeavesNoEntity)
{
    ShipHull* moduleHull = hull(kModuleHull);
    auto mount = slot(0, {{HULL_PURPOSE_ANY, {0, 0, 0}}});
    // The offset of 2 along x is relative to the outer module, since the inner node hangs below
    // the outer entity node.
    auto innerMount = slot(0, {{HULL_PURPOSE_ANY, {2, 0, 0}}});
    auto binding = std::make_unique<LayoutHullBinding>(new SpaceshipLayout(L"outer", nextSpaceshipLayoutId(), moduleHull),
                                                       mount.get(), nullptr);
    // The inner module has to be in the sub-layout before the outer visual is made, because the
    // constructor already builds the children. If the civil hull is not registered, the outer
    // module's hull serves as the inner one too.
    binding->getSubLayout()->addModule(hull("Humans/Module/LightCivil") ? hull("Humans/Module/LightCivil") : moduleHull,
                                       innerMount.get());
    ShipModuleVisual outer(std::make_unique<ModuleDescription>(std::move(binding), owner), parent, manager, 0, &data);
    ASSERT_EQ(outer.getChildren().size(), 1u);
    const ShipModuleVisual& inner = *outer.getChildren()[0];
    EXPECT_EQ(inner.getEntityNode()->getParentSceneNode(), outer.getEntityNode());
    // The nested description inherits the ship that owns the outer module.
    EXPECT_EQ(inner.getDescription().getOwner(), owner);
    // A new box is null, so a box that is no longer null proves that at least one entity's bounds
    // were merged into it.
    Ogre::AxisAlignedBox box;
    outer.getBoundingBox(box);
    EXPECT_FALSE(box.isNull());

    // A module whose model the registry does not hold: no entity, a line, and the rest still works.
    auto* stray = new ShipHull("Test/StrayModule");
    // This hull borrows the corvette's model, which has no right side variant. On a right side
    // mount the name becomes humans_corvette/Right, and no such model is found.
    stray->model = hull("Humans/ShipHull/Corvette")->model;
    // From here the registry holds the hull, and the world's destructor releases it with the rest
    // of its category.
    ASSERT_TRUE(ResourceMananger::getSingleton()->addResource<ShipHull>("ShipHulls", stray->id, stray));
    auto right = slot(ShipModuleVisual::RIGHT_SIDE, {});
    auto missing = module(stray, right.get(), 1, parent);
    EXPECT_EQ(missing->getEntity(), nullptr);
    EXPECT_EQ(missing->getModelName(), "humans_corvette/Right");
    // These calls have no checks of their own: a visual without an entity must come through
    // recolouring, a material change and an update without a crash.
    missing->refreshTeamColours();
    missing->setMaterialSuffix("holo");
    missing->update(0.1f, &data);
}

TEST_F(ShipModuleVisualTest, GhostModulesAddASetPerShowAndHidingRemovesThemAll)
{
    Spaceship* cruiser = shipWithHull("humans", "Humans/ShipHull/Cruiser_1", 0, 60);
    // The cruiser joined the match after the view was built, so its visual exists only after this
    // sync.
    scene->syncSpaceshipVisuals();
    auto* visual = dynamic_cast<SpaceshipVisual*>(scene->findObject(cruiser->id));
    ASSERT_NE(visual, nullptr);
    // Receives plain pointers to ghosts that the ship visual keeps. Hiding removes those ghosts,
    // so the list must not be read after that.
    std::vector<ShipModuleVisual*> shown;
    visual->showHoloModules(true, hull(kModuleHull), &shown, RACE_HUMANS);
    // The number of fitting mounts depends on the shipped hull data, so it is measured here and
    // not written as a constant.
    const size_t once = visual->getHoloModules().size();
    ASSERT_GT(once, 0u) << "the cruiser has a light mount";
    EXPECT_EQ(shown.size(), once);
    EXPECT_EQ(visual->getHoloModules()[0]->getEntity()->getSubEntity(0)->getMaterialName(), "humans/Hull/holo");
    visual->showHoloModules(true, hull(kModuleHull), nullptr, RACE_HUMANS);
    // A second show adds another set on the same mounts without replacing the first. A caller that
    // changes the module type has to hide first.
    EXPECT_EQ(visual->getHoloModules().size(), 2 * once);
    // One hide clears the ghosts of both shows at once, and it needs no hull.
    visual->showHoloModules(false, nullptr, nullptr, RACE_HUMANS);
    EXPECT_TRUE(visual->getHoloModules().empty());
    // Without a module type every mount shows the designer's placeholder of its size, in the plain look.
    visual->showHoloModules(true, nullptr, nullptr, RACE_HUMANS);
    ASSERT_FALSE(visual->getHoloModules().empty());
    for (const auto& ghost : visual->getHoloModules()) {
        // Both are asserted because the name check below reads the hull's id and the slot's size.
        ASSERT_NE(ghost->getDescription().getHull(), nullptr);
        ASSERT_NE(ghost->getDescription().getSlot(), nullptr);
        EXPECT_EQ(ghost->getDescription().getHull()->id,
                  ShipModuleVisual::designerHullName(RACE_HUMANS, ghost->getDescription().getSlot()->size));
        ASSERT_NE(ghost->getEntity(), nullptr);
        EXPECT_EQ(ghost->getEntity()->getSubEntity(0)->getMaterialName().find("/holo"), std::string::npos);
    }
}

TEST_F(ShipModuleVisualTest, TheDesignerHullNamesBySizeAndRace)
{
    // Sizes 0 to 3 stand for Light, Medium, Heavy and Giant, and size 4, Tail, exists for Arthrox
    // alone. Unknown races and sizes outside the range give an empty name, never a null one.
    const struct {
        int32_t race, size;
        const char* name;
    } cases[] = {{RACE_HUMANS, 0, "Humans/Module/Light/ShipDesigner"},  {RACE_XOR, 1, "Xor/Module/Medium/ShipDesigner"},
                 {RACE_ARTHROX, 2, "Arthrox/Module/Heavy/ShipDesigner"}, {RACE_TELLUR, 3, "Tellur/Module/Giant/ShipDesigner"},
                 {RACE_ARTHROX, 4, "Arthrox/Module/Tail/ShipDesigner"},  {RACE_HUMANS, 4, ""},
                 {RACE_XOR, 4, ""},                                      {RACE_HUMANS, 5, ""},
                 {3, 0, ""},                                              {RACE_HUMANS, -1, ""}};
    for (const auto& entry : cases)
        EXPECT_EQ(ShipModuleVisual::designerHullName(entry.race, entry.size), entry.name) << entry.race << "/" << entry.size;
    auto mount = slot(0, {});
    // Without a hull the race's shipped placeholder of the slot's size (light) stands in; a race without
    // placeholders gets none.
    auto stand = ShipModuleVisual::createDesignerModuleDescription(RACE_HUMANS, mount.get(), nullptr, owner);
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ(stand->getHull(), hull("Humans/Module/Light/ShipDesigner"));
    // Tellur does have placeholder names, but no hull is registered under them here, so the result
    // is null and callers must check for it.
    EXPECT_EQ(ShipModuleVisual::createDesignerModuleDescription(RACE_TELLUR, mount.get(), nullptr, owner), nullptr);
    // A hull that is passed in is used as it is, in place of the race's placeholder.
    auto placeholder = ShipModuleVisual::createDesignerModuleDescription(RACE_HUMANS, mount.get(), hull(kModuleHull), owner);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->getHull(), hull(kModuleHull));
    EXPECT_EQ(placeholder->getSlot(), mount.get());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and the rest of the name is left open.
    EXPECT_EQ(placeholder->getBinding()->getSubLayout()->name.rfind(L"ModuleDummy/", 0), 0u);
}

TEST_F(ShipModuleVisualTest, StructuresHaveTheirUnitsNodeAndTheHologramChangesOnlyMaterials)
{
    const SpaceshipLayout* layout = owner->getLayout();
    // Both structures share the owner's layout and therefore the same model and base material. The
    // second serves as the control for the hologram change on the first.
    auto* first = add(new Spaceship(70, SPACEUNIT_STRUCTURE, 0, 1, Ogre::Vector3(50, 0, 0), layout));
    auto* second = add(new Spaceship(71, SPACEUNIT_STRUCTURE, 0, 1, Ogre::Vector3(90, 0, 0), layout));
    scene->createUnitVisual(first);
    scene->createUnitVisual(second);
    auto* one = dynamic_cast<OrbitalStructureVisual*>(scene->findObject(70));
    auto* two = dynamic_cast<OrbitalStructureVisual*>(scene->findObject(71));
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    // The unit's id in the node name keeps it unique, which matters because a scene manager
    // refuses two nodes of the same name.
    EXPECT_EQ(one->getNode()->getName(), "nodes/OrbitalStructure/70");
    EXPECT_EQ(two->getNode()->getName(), "nodes/OrbitalStructure/71");
    EXPECT_EQ(one->getDisplayMode(), OrbitalStructureVisual::DISPLAY_MODE);
    // Place and weapon count are noted before the switch, so the checks below can show that the
    // hologram leaves both alone.
    const Ogre::Vector3 where = one->getNode()->getPosition();
    const size_t weapons = one->getWeaponModels().size();
    one->showAsHologram();
    // Every part of the model is checked, since a single part left in its old material would show
    // as solid.
    for (unsigned i = 0; i < one->getEntity()->getNumSubEntities(); ++i)
        EXPECT_EQ(one->getEntity()->getSubEntity(i)->getMaterialName(), "humans/Hull/holo");
    EXPECT_EQ(one->getNode()->getPosition(), where);
    EXPECT_TRUE(one->isVisible());
    EXPECT_EQ(one->getWeaponModels().size(), weapons);
    // The other structure keeps the plain material, so the switch acts on one entity and not on
    // the material they share.
    EXPECT_EQ(two->getEntity()->getSubEntity(0)->getMaterialName(), "humans/Hull");
    // Removal must also take the node out of the scene manager, or its name would stay occupied.
    // The pointer is not used after this.
    scene->removeObject(one);
    EXPECT_FALSE(scene->getSceneManager()->hasSceneNode("nodes/OrbitalStructure/70"));
}

} // namespace
