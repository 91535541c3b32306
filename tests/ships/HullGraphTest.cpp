// Hull graph files: the board from slot nodes, slot -> bone bindings from the top graph, declared modules
// for the bone scan, and the nodes and hulls that are skipped.
#include "ShipTestSupport.h"

#include "ships/ShipHullLoaderYed.h"

namespace {

class HullGraphTest : public ShipDataTest {
protected:
    void SetUp() override
    {
        ShipDataTest::SetUp();
        FakeShipModel* model = registerFakeModel(
            "graph_model", 1.0f,
            {FakeShipModel::bone("__dummy__", 0, 0, 0), FakeShipModel::bone("turret-light_1", 1, 0, 0),
             FakeShipModel::bone("module-medium_1", 0, 2, 0), FakeShipModel::bone("module-heavy_1", 0, 3, 0)});
        graphHull = addHull("Test/Hull/Graph");
        graphHull->model = model;
        noModelHull = addHull("Test/Hull/NoModel");
    }
    ShipHull* addHull(const std::string& id)
    {
        ShipHull* hull = new ShipHull(id);
        ResourceMananger::getSingleton()->addResource<ShipHull>("ShipHulls", id, hull);
        return hull;
    }
    std::string load()
    {
        testing::internal::CaptureStdout();
        ShipHullLoaderYed loader("ships\\graph_board.graphml");
        EXPECT_TRUE(loader.wasLoaded());
        return testing::internal::GetCapturedStdout();
    }

    ShipHull* graphHull = nullptr;
    ShipHull* noModelHull = nullptr;
};

} // namespace

TEST_F(HullGraphTest, SlotColoursFillTheBoardAtTheGlobalsSize)
{
    load();
    const SlotBoard& board = graphHull->layoutBoard;
    ASSERT_EQ(20, board.getCols());
    ASSERT_EQ(12, board.getRows());
    EXPECT_EQ(1, board.getCell(3, 2));
    EXPECT_EQ(2, board.getCell(4, 2));
    EXPECT_EQ(0, board.getCell(5, 2));
    int32_t filled = 0;
    for (int32_t cell : board.getCells())
        filled += cell != 0;
    EXPECT_EQ(2, filled);
}

TEST_F(HullGraphTest, OnlySlotToBoneEdgesOfTheTopGraphBind)
{
    const std::string printed = load();
    // Column 3, row 2 on a 20-column board is cell 43.
    const WeaponMount* bound = graphHull->getBoardMount(2, 3, 2);
    ASSERT_NE(nullptr, bound);
    EXPECT_EQ(graphHull->getWeaponMount(2, 1), bound);
    EXPECT_EQ(bound, graphHull->getBoardMounts().at(2).at(43));
    // The white slot still binds through its edge to the turret; the reversed edge and the longaxis bone
    // bind nothing.
    EXPECT_EQ(bound, graphHull->getBoardMount(2, 5, 2));
    EXPECT_EQ(2u, graphHull->getBoardMounts().at(2).size());
    EXPECT_EQ(1u, graphHull->getBoardMounts().size());
    // The model lacks (turret_light, 2), and the hull without a model has no mounts at all.
    EXPECT_EQ("MISSING WeaponMount for : Test/Hull/Graph , slotID[4, 2]\n"
              "MISSING WeaponMount for : Test/Hull/NoModel , slotID[0, 0]\n",
              printed);
    EXPECT_EQ(1, noModelHull->layoutBoard.getCell(0, 0));
    EXPECT_TRUE(noModelHull->getWeaponMounts().empty());
}

TEST_F(HullGraphTest, DeclaredModulesReachTheBoneScan)
{
    load();
    EXPECT_NE(nullptr, graphHull->getModuleMount(1, 1));
    EXPECT_EQ(nullptr, graphHull->getModuleMount(2, 1));
}

TEST_F(HullGraphTest, BadNodesAndUnknownHullsAreSkippedWithALogLine)
{
    load();
    const std::string prefix = "ShipHullLoaderYed - node '";
    const std::string in = "' of hull 'Test/Hull/Graph' in 'ships\\graph_board.graphml' skipped: ";
    EXPECT_TRUE(logged(prefix + "slot 20/0" + in + "outside the board"));
    EXPECT_TRUE(logged(prefix + "slot 7" + in + "no column/row"));
    EXPECT_TRUE(logged(prefix + "slot a/1" + in + "no column/row"));
    EXPECT_TRUE(logged(prefix + "slot 0/-1" + in + "no column/row"));
    EXPECT_TRUE(logged(prefix + "bone turret_medium" + in + "too few words"));
    EXPECT_TRUE(logged("ShipHullLoaderYed - the following hull could not be loaded: Test/Hull/Unknown"));
    EXPECT_EQ(0, graphHull->layoutBoard.getCell(1, 1)); // not a shape node
}

TEST_F(HullGraphTest, AMissingFileSaysSoOnTheStandardOutput)
{
    testing::internal::CaptureStdout();
    ShipHullLoaderYed loader("data\\no_such_hulls.graphml");
    EXPECT_FALSE(loader.wasLoaded());
    EXPECT_EQ("! ! ! ShipHull-XML-File 'data\\no_such_hulls.graphml' not found'\n",
              testing::internal::GetCapturedStdout());
}
