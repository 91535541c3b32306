// The shipped ship data on a headless root: everything loads without a ship-data line, every hull has its
// model, board and bound mounts, every weapon a template of its kind, every named template exists, every
// group of the default race layouts has a first generation, and the committed assets are what the asset
// tool writes from its description.
#include "SceneShipTestSupport.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include <OgreSkeleton.h>

#include "scene/ShipModel.h"
#include "scene/ShipModels.h"
#include "scene/StarsystemModels.h"
#include "ships/BeamTemplate.h"
#include "ships/ExplosionTemplates.h"
#include "ships/HullTables.h"
#include "ships/ShieldComponent.h"
#include "ships/ShipComponentLoader.h"
#include "ships/ShipHullDataLoader.h"
#include "ships/ShipHullLoaderYed.h"
#include "ships/SpaceshipLayout.h"
#include "ships/WeaponComponent.h"
#include "ships/WeaponTemplates.h"
#include "ShipAssetDescription.h"
#include "ShipAssetWriter.h"

namespace {

// Collects a category's records as borrowed pointers, in table order. The table steps with first
// and next and keeps the position itself, so copying the pointers first lets callers do other
// look-ups on the table inside their loops. A category that doesn't exist gives an empty vector.
template <class T>
std::vector<T*> allOf(const std::string& category)
{
    std::vector<T*> records;
    ResourceTable<T>* table = ResourceMananger::getSingleton()->getTable<T>(category);
    for (T* record = table ? table->first() : nullptr; record; record = table->next())
        records.push_back(record);
    return records;
}

// Binary mode keeps line endings from being translated before the comparison. A file that can't be
// opened reads as an empty string and so differs from any generated file that has content.
std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Loads the shipped data anew for each test and keeps the asset tool's description beside it, so
// tests can compare the loaded hulls with what they were described to be. What the loaders print
// is kept in a member for the test that demands silence.
class ShippedShipDataTest : public ShipDataTest {
protected:
    void SetUp() override
    {
        ShipDataTest::SetUp();
        // Drops the globals the base set-up left, so that the shipped file fills a fresh instance
        // and no test value remains mixed in.
        Globals::destroySingleton();
        ASSERT_TRUE(Globals::getSingleton()->load(contentFile("data/VardaneGlobals.xml")));
        ASSERT_TRUE(description.read(std::string(VR_SOURCE_TOOLS_DIR) + "/shipassets.xml", error)) << error;
        // Capturing starts after the assertions above. A failed ASSERT leaves SetUp at once and
        // would otherwise leave standard output captured.
        testing::internal::CaptureStdout();
        // The order goes from what is referred to towards what refers to it: models and
        // explosions, then weapon templates, then components, and the hulls with their graphs at
        // the end. The tests below check these links, so a loader moved ahead of its targets would
        // show up there.
        ShipModels::loadXml(contentFile("data/ShipModels.xml"));
        loadExplosionTemplates(contentFile("data/explosiontemplates.xml"));
        loadWeaponTemplates(contentFile("data/weapontemplates.xml"));
        ShipComponentLoader::loadFile(contentFile("data/shipcomponents.xml"));
        ShipHullDataLoader::load(contentFile("data/shiphulldata.xml"));
        // The loader does its work in its constructor, so the object is not used again, and each
        // graph file adds to the hulls from the step before.
        for (const char* graph : {"Xor", "Arthrox", "Humans", "General"})
            ShipHullLoaderYed loader(contentFile(std::string("data/shiphulls") + graph + ".graphml"));
        printed = testing::internal::GetCapturedStdout();
    }
    // Gives null for an unknown id. Several tests below dereference the result directly, so they
    // depend on these ids being in the shipped data.
    ShipHull* hull(const std::string& id)
    {
        return ResourceMananger::getSingleton()->getResource<ShipHull>("ShipHulls", id);
    }

    ShipAssetDescription description;
    std::string error;
    std::string printed;
};

} // namespace

TEST_F(ShippedShipDataTest, EverythingLoadsWithoutAShipDataLine)
{
    EXPECT_EQ("", printed);
    // Comparing with an empty vector, not just asking for emptiness, makes a failure print the
    // unwanted lines.
    EXPECT_EQ(std::vector<std::string>(), logLines());
    // The registry reports only the group look-ups made before each group's first member creates it.
    for (const std::string& line : resourceLogLines()) {
        // rfind with position 0 can only match at the start of the line, which makes it a prefix
        // test. Any other registry line fails and is printed.
        const bool groupMiss = line.rfind("ShipHullGroups ---- resource not found: ", 0) == 0 ||
                               line.rfind("ShipComponentGroups ---- resource not found: ", 0) == 0;
        EXPECT_TRUE(groupMiss) << line;
    }
    // Every category is filled.
    EXPECT_FALSE(allOf<ShipModelView>("ShipModels").empty());
    EXPECT_FALSE(allOf<ExplosionTemplate>("ExplosionTemplates").empty());
    EXPECT_FALSE(allOf<NamedTemplate>("WeaponTemplates").empty());
    EXPECT_FALSE(allOf<NamedTemplate>("RocketTemplates").empty());
    // Components can be looked up by id and by number. Different sizes would mean that a component
    // is missing from one of the two tables.
    EXPECT_EQ(allOf<ShipComponent>("ShipComponents").size(), allOf<ShipComponent>("ShipComponentsByNumberID").size());
    EXPECT_FALSE(allOf<DefinitionGroup<ShipComponent>>("ShipComponentGroups").empty());
    EXPECT_FALSE(allOf<ShipHull>("ShipHulls").empty());
    EXPECT_FALSE(allOf<DefinitionGroup<ShipHull>>("ShipHullGroups").empty());
}

// Checks in both directions: first that each described hull was loaded with its mounts, then that
// each loaded hull was described. Either loop alone would miss hulls that exist on the other side
// only.
TEST_F(ShippedShipDataTest, EveryHullHasItsModelBoardAndBoundMounts)
{
    std::set<std::string> described;
    for (const AssetGraph& graph : description.graphs) {
        for (const AssetHull& drawn : graph.hulls) {
            described.insert(drawn.id);
            ShipHull* found = hull(drawn.id);
            ASSERT_NE(nullptr, found) << drawn.id;
            for (const AssetEdge& edge : drawn.edges) {
                // A mount is found by its type and board cell together, so the description's type
                // name is turned into its number first. Finding a mount isn't enough: its id must
                // also be the one drawn on the edge.
                const int32_t type = weaponMountTypeFromName(edge.mountType);
                const WeaponMount* mount = found->getBoardMount(type, edge.col, edge.row);
                ASSERT_NE(nullptr, mount) << drawn.id << " " << edge.col << "/" << edge.row;
                EXPECT_EQ(edge.mountId, mount->mountId);
            }
            // Module mounts are looked up by hull size and id together, so an id says nothing
            // without the size next to it.
            for (const AssetModule& module : drawn.modules)
                EXPECT_NE(nullptr, found->getModuleMount(hullSizeFromName(module.size), module.mountId)) << drawn.id;
        }
    }
    for (ShipHull* each : allOf<ShipHull>("ShipHulls")) {
        EXPECT_TRUE(described.count(each->id)) << each->id << " has no graph";
        EXPECT_NE(nullptr, each->model) << each->id;
        int32_t width = 0, height = 0;
        each->layoutBoard.getUsedExtent(width, height);
        int32_t minCol = 0, minRow = 0;
        each->layoutBoard.getBoundingBox(minCol, minRow, width, height);
        // The product is zero as soon as one side is, so a hull whose board has no used cell is
        // caught here.
        EXPECT_GT(width * height, 0) << each->id;
        EXPECT_EQ(10u, each->getExplosionTemplates().size()) << each->id;
        // Hulls with a modulesize of 5 are exempt from needing a mount of their own. For the
        // others a missing one is an error.
        if (each->modulesize != 5) {
            EXPECT_NE(nullptr, each->getOwnModuleMount()) << each->id;
        }
        // A hull without weapon mounts may have an empty board. One that has them must have at
        // least one bound to a cell.
        if (!each->getWeaponMounts().empty()) {
            EXPECT_FALSE(each->getBoardMounts().empty()) << each->id;
        }
    }
    // at throws for a missing entry, so a lost mount type fails the test instead of quietly
    // reading as empty.
    EXPECT_EQ(2u, hull("Xor/ShipHull/Hull")->getWeaponMounts().at(2).size());
    EXPECT_EQ(1u, hull("Humans/Structure/RepairDock1")->getDockPositions().count("dockpos"));
    EXPECT_EQ(hull("Xor/Module/B"), getShipHullByName(*hull("Xor/ShipHull/Hull"), "hull_b"));
    EXPECT_EQ(0, hull("Xor/Module/A")->getXorModuleType());
    EXPECT_TRUE(Ogre::Vector3(0.6f, 0, 0).positionEquals(hull("Humans/ShipHull/Corvette")->wreckInfo.parts.at(0).position,
                                                          1e-5f));
}

// The designer's Xor road on the shipped hulls: a module alone takes its solo hull, a second module finds
// a free mount of that size, and the two-module root has mounts of the same ids for both.
TEST_F(ShippedShipDataTest, XorModulesFindTheirRootsAndMountsOfTheSameIds)
{
    // These two modules are the starting points. The roots are reached from them by the names of
    // their connections, and the assertion keeps a missing module from being dereferenced.
    ShipHull* moduleA = hull("Xor/Module/A");
    ShipHull* moduleB = hull("Xor/Module/B");
    ASSERT_TRUE(moduleA && moduleB);
    ShipHull* solo = getShipHullByName(*moduleA, "hull_solo");
    ASSERT_EQ(solo, hull("Xor/ShipHull/Solo"));
    EXPECT_EQ(solo, getShipHullByName(*moduleB, "hull_solo"));
    // The connection is named after the module to be added, not the one it starts from. Module B
    // has type 1, so module A follows "hull_b", while from module B the same root is reached by
    // "hull_a".
    ShipHull* twoModules = getShipHullByName(*moduleA, "hull_" + std::string(moduleB->getXorModuleType() == 1 ? "b" : "a"));
    ASSERT_EQ(twoModules, hull("Xor/ShipHull/Hull"));
    EXPECT_EQ(twoModules, getShipHullByName(*moduleB, "hull_a"));
    // Both roots must accept mount ids 0 and 1, so that modules can keep their ids whichever of
    // the two roots carries them.
    for (ShipHull* root : {solo, twoModules}) {
        SpaceshipLayout layout(L"", 1, root);
        for (int32_t mountId : {0, 1}) {
            // The root layout has id 1 and the modules get 2 and 3, so the three layouts never
            // share an id.
            auto module = std::make_unique<SpaceshipLayout>(L"", 2 + mountId, mountId == 0 ? moduleA : moduleB);
            EXPECT_TRUE(layout.attachModule(mountId, module.get())) << root->id << " " << mountId;
            // The layout takes ownership of the raw pointer only when it accepts the module, which
            // shows in the count: one after mount 0, two after mount 1. If it refuses, the
            // unique_ptr keeps the module and deletes it.
            if (layout.getModules().size() == static_cast<size_t>(mountId) + 1)
                module.release();  // the layout took it
        }
        // Counted again after the loop, because a failed EXPECT inside it doesn't stop the test.
        // The offsets checked next must differ, or the boards of the two modules would be drawn on
        // the same cells.
        EXPECT_EQ(2u, layout.getModules().size()) << root->id;
        // Each module board has a place of its own.
        EXPECT_NE(root->getRasterOffset(moduleA->modulesize, 0), root->getRasterOffset(moduleA->modulesize, 1)) << root->id;
    }
}

TEST_F(ShippedShipDataTest, WeaponsTemplatesAndComponentShapes)
{
    for (ShipComponent* component : allOf<ShipComponent>("ShipComponents")) {
        EXPECT_GT(component->getBoardArea(), 0) << component->id;
        EXPECT_NE(-1, component->componentClass) << component->id;
        if (auto* weapon = dynamic_cast<WeaponComponent*>(component)) {
            ASSERT_NE(nullptr, weapon->weaponTemplate) << weapon->id;
            // The weapon's own type and the kind of its template are set in different files and
            // must agree, or a weapon would fire a shot of another kind.
            EXPECT_EQ(weapon->weaponType, weapon->weaponTemplate->kind) << weapon->id;
            EXPECT_TRUE(weapon->hasUnitCommand(4)) << weapon->id;
        }
        if (auto* shield = dynamic_cast<ShieldComponent*>(component)) {
            EXPECT_TRUE(shield->impactEffectLight && shield->impactEffectMedium && shield->impactEffectHeavy);
        }
        if (component->type == SHIP_COMPONENT_ENGINE) {
            // The bits 1, 2 and 3 make 2 + 4 + 8 = 14. The comparison is exact, so an engine with
            // a further command fails just as one that lacks a command does.
            EXPECT_EQ((1u << 1) | (1u << 2) | (1u << 3), component->unitCommands) << component->id;
        }
        // One comparison covers both sides: KILL_TORVEX must be out of the game, and each other
        // component must be in it.
        EXPECT_EQ(component->id != "KILL_TORVEX", component->ingame) << component->id;
    }
    for (const char* category : {"WeaponTemplates", "RocketTemplates"}) {
        for (NamedTemplate* shot : allOf<NamedTemplate>(category)) {
            EXPECT_NE(nullptr, shot->impactExplosion) << shot->name;
        }
    }
}

TEST_F(ShippedShipDataTest, EveryDefaultLayoutGroupHasAFirstGeneration)
{
    ResourceMananger* registry = ResourceMananger::getSingleton();
    for (const char* group : {"Humans/ShipHull/Corvette", "Humans/ShipHull/Frigate", "Humans/ShipHull/Destroyer",
                              "Humans/ShipHull/Cruiser", "Humans/ShipHull/Battleship", "Arthrox/ShipHull/Light_Head",
                              "Arthrox/ShipHull/Medium_Head", "Arthrox/ShipHull/Heavy_Head",
                              "Arthrox/ShipHull/Giant_Head"}) {
        auto* hulls = registry->getResource<DefinitionGroup<ShipHull>>("ShipHullGroups", group);
        ASSERT_NE(nullptr, hulls) << group;
        // Generation 1 is what is asked of each group, so a group that exists but begins at a
        // later generation fails here.
        EXPECT_NE(nullptr, hulls->getItem(1)) << group;
    }
    // Stations are looked up as hulls by their id, not as groups with generations as the ships
    // above are.
    for (const char* station : {"Humans/Structure/MilitaryStation1", "Humans/Structure/MilitaryStation2",
                                "Humans/Structure/MilitaryStation3", "Humans/Structure/WeaponPlatform1",
                                "Humans/Structure/WeaponPlatform2", "Humans/Structure/WeaponPlatform3",
                                "Arthrox/Structure/MilitaryStation1", "Arthrox/Structure/MilitaryStation2",
                                "Arthrox/Structure/MilitaryStation3"}) {
        EXPECT_NE(nullptr, hull(station)) << station;
    }
    // The hull's id and its group's name are the same text here. They are still separate keys in
    // separate tables.
    EXPECT_EQ("Humans/ShipHull/Corvette", hull("Humans/ShipHull/Corvette")->groupid);
    for (const char* group : {"Humans/Engine/SmallEngine", "Humans/Engine/LargeEngine", "Humans/Energy/LargeReactor",
                              "Arthrox/Engine/SmallEngine", "Arthrox/Engine/LargeEngine",
                              "Arthrox/Energy/LargeReactor"}) {
        auto* components = registry->getResource<DefinitionGroup<ShipComponent>>("ShipComponentGroups", group);
        ASSERT_NE(nullptr, components) << group;
        EXPECT_NE(nullptr, components->getItem(1)) << group;
    }
}

TEST_F(ShippedShipDataTest, TheWrecksFinalExplosionHullIsTheFrigatesLookInNoGroup)
{
    // A wreck's last explosion is drawn with this hull: the frigate's model, collision mesh and explosions.
    const ShipHull* look = hull("Humans/ShipHull/Frigate1");
    const ShipHull* frigate = hull("Humans/ShipHull/Frigate");
    ASSERT_NE(nullptr, look);
    ASSERT_NE(nullptr, frigate);
    EXPECT_TRUE(look->internal);
    // Both hulls must point to the same model object, so that the look follows whatever the
    // frigate uses. An equal copy would not be enough.
    EXPECT_EQ(frigate->model, look->model);
    EXPECT_EQ(frigate->collisionModel, look->collisionModel);
    EXPECT_EQ(frigate->getExplosionTemplates(), look->getExplosionTemplates());
    EXPECT_NE(nullptr, look->getExplosionTemplate(7)) << "the destruction template a mesh explosion takes";
    // Never offered to build: no group holds it.
    for (DefinitionGroup<ShipHull>* group : allOf<DefinitionGroup<ShipHull>>("ShipHullGroups"))
        for (const auto& entry : group->getItems())
            EXPECT_NE(look, entry.second) << group->getName();
}

// The comparison goes both ways: the loop finds files the tool writes that are missing or
// different in the repository, and the count afterwards finds committed model files the tool no
// longer writes.
TEST_F(ShippedShipDataTest, TheCommittedAssetsAreWhatTheToolWrites)
{
    namespace fs = std::filesystem;
    // The tool writes into the test's profile folder, so the committed files are only read and
    // never overwritten.
    const fs::path fresh = fs::path(profile.path()) / "assets";
    ASSERT_TRUE(ShipAssetWriter(description, fresh.string()).writeAll(error)) << error;
    size_t compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fresh)) {
        if (!entry.is_regular_file())
            continue;
        const fs::path relative = fs::relative(entry.path(), fresh);
        // The comparison sits inside EXPECT_TRUE because EXPECT_EQ would print the contents of
        // both files, many of them binary, when they differ.
        EXPECT_TRUE(fileBytes(entry.path().string()) == fileBytes(contentFile(relative.string())))
            << relative << " differs: run tools/shipassets and commit its output";
        ++compared;
    }
    // Counts the committed side on its own. Each regular file other than a ".keep" adds one, as
    // the bool converts to 1.
    size_t committed = 0;
    // Empty resource folders carry a ".keep" file; the tool writes none.
    for (const auto& entry : fs::recursive_directory_iterator(contentFile("media/models")))
        committed += entry.is_regular_file() && entry.path().filename() != ".keep";
    EXPECT_EQ(committed + 6, compared); // plus ShipModels.xml, StarsystemModels.xml and the four graph files
}

TEST_F(ShippedShipDataTest, TheStarsystemModelsLoadWithTheGatesEffectBone)
{
    testing::internal::CaptureStdout();
    ASSERT_TRUE(StarsystemModels::loadXml(contentFile("data/StarsystemModels.xml")));
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    for (const char* name : {"Stargate/01", "Asteroid/s", "Asteroid/m", "Asteroid/l", "Asteroid/xl"}) {
        const auto* model = dynamic_cast<const ShipModel*>(
            ResourceMananger::getSingleton()->getResource<ShipModelView>("StarsystemModels", name));
        ASSERT_NE(model, nullptr) << name;
        ASSERT_TRUE(model->getMesh()) << name;
        // The length of the half-size vector is well above zero, so a mesh that loaded without
        // usable bounds fails.
        EXPECT_GT(model->getMeshHalfSize().length(), 1.0f) << name;
    }
    const auto* gate = dynamic_cast<const ShipModel*>(
        ResourceMananger::getSingleton()->getResource<ShipModelView>("StarsystemModels", "Stargate/01"));
    // The mesh was already asserted for this gate in the loop. The bone is looked up by its exact
    // name, so renaming it in the asset breaks this check.
    EXPECT_TRUE(gate->getMesh()->getSkeleton()->hasBone("sfx-stargate"));
    // This comes last because the model pointers above belong to the registry and end with the
    // category.
    ResourceMananger::getSingleton()->releaseCategory("StarsystemModels", true);
}
