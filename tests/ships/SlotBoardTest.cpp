// Slot boards: shapes from text, extents, the fit test with its row wrap, the free-place search and the
// board sizes taken from the globals.
#include "ShipTestSupport.h"

#include "ships/SlotBoard.h"
#include "support/TestFiles.h"

namespace {

class SlotBoardTest : public ShipDataTest {
protected:
    // A layout board at the globals size with the given cells set to 1.
    static SlotBoard board(const std::vector<std::pair<int, int>>& cells, int value = 1)
    {
        SlotBoard result(SlotBoard::layoutBoardCols(), SlotBoard::layoutBoardRows());
        for (const auto& cell : cells)
            result.setCell(cell.first, cell.second, value);
        return result;
    }
};

} // namespace

TEST_F(SlotBoardTest, AShapeFillsRowByRowSkippingOtherCharacters)
{
    const SlotBoard shape("110 010");
    ASSERT_EQ(6, shape.getCols());
    ASSERT_EQ(3, shape.getRows());
    const std::vector<int32_t> expected = {1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(expected, shape.getCells());
    EXPECT_EQ(SlotBoard("2x2"), SlotBoard("22"));
    // Text past the last cell is ignored.
    EXPECT_EQ(1, SlotBoard(std::string(40, '1')).getCell(5, 2));
}

TEST_F(SlotBoardTest, ExtentRunsStopAtTheFirstEmptyCell)
{
    SlotBoard shape("110100" "100000" "100000");
    int32_t width = 0, height = 0;
    shape.getUsedExtent(width, height);
    EXPECT_EQ(2, width);
    EXPECT_EQ(3, height);
    int32_t col = 9, row = 9;
    SlotBoard("").getBoundingBox(col, row, width, height);
    EXPECT_EQ(0, col + row + width + height);
    SlotBoard("000000" "001100" "000100").getBoundingBox(col, row, width, height);
    EXPECT_EQ(2, col);
    EXPECT_EQ(1, row);
    EXPECT_EQ(2, width);
    EXPECT_EQ(2, height);
}

TEST_F(SlotBoardTest, FitNeedsEqualCellsWhenStrictAndEnoughOtherwise)
{
    const struct {
        int boardCell, componentCell;
        bool strict, fits;
    } cases[] = {{1, 2, false, false}, {1, 2, true, false}, {2, 1, false, true},
                 {2, 1, true, false},  {1, 1, true, true},  {0, 1, false, false}};
    for (const auto& c : cases) {
        const SlotBoard layout = board({{4, 4}}, c.boardCell);
        const SlotBoard component(std::to_string(c.componentCell));
        EXPECT_EQ(c.fits, SlotBoard::fits(4, 4, layout, component, c.strict))
            << c.boardCell << " under " << c.componentCell << (c.strict ? " strict" : "");
    }
}

TEST_F(SlotBoardTest, AComponentPastTheRightEdgeContinuesOnTheNextRow)
{
    // Cells (19, 0) and (0, 1) are neighbours in row order on a 20-column board.
    const SlotBoard layout = board({{19, 0}, {0, 1}});
    EXPECT_TRUE(SlotBoard::fits(19, 0, layout, SlotBoard("11"), true));
    // Past the end of the board every cell reads 0; negative places read 0 too.
    EXPECT_FALSE(SlotBoard::fits(19, 11, board({{19, 11}}), SlotBoard("11"), false));
    EXPECT_TRUE(SlotBoard::fits(19, 11, board({{19, 11}}), SlotBoard("1"), false));
    EXPECT_FALSE(SlotBoard::fits(-1, 0, board({{0, 0}}), SlotBoard("11"), false));
    EXPECT_FALSE(SlotBoard::fits(2147483647, 2147483647, layout, SlotBoard("1"), false));
}

TEST_F(SlotBoardTest, FitReadsEachBoardOnlyWithinItsOwnSize)
{
    // A board smaller than the globals size and a component board of one cell: nothing is read outside.
    SlotBoard small(3, 2);
    small.setCell(2, 1, 1);
    SlotBoard tiny(1, 1);
    tiny.setCell(0, 0, 1);
    EXPECT_TRUE(SlotBoard::fits(5, 0, small, tiny, true)); // index 5 is (2, 1) of the small board
    EXPECT_FALSE(SlotBoard::fits(6, 0, small, tiny, true));
    EXPECT_TRUE(SlotBoard::fits(0, 0, small, SlotBoard(0, 0), true));
}

TEST_F(SlotBoardTest, TheFirstFreePlaceGoesColumnByColumn)
{
    const SlotBoard layout = board({{3, 5}, {3, 6}, {7, 1}, {8, 1}});
    int32_t x = -1, y = -1;
    ASSERT_TRUE(SlotBoard::findFreePosition(layout, SlotBoard("1"), true, x, y));
    EXPECT_EQ(3, x);
    EXPECT_EQ(5, y);
    ASSERT_TRUE(SlotBoard::findFreePosition(layout, SlotBoard("11"), true, x, y));
    EXPECT_EQ(7, x);
    EXPECT_EQ(1, y);
    EXPECT_FALSE(SlotBoard::findFreePosition(layout, SlotBoard("111"), false, x, y));
}

TEST_F(SlotBoardTest, BoardSizesOfZeroAreLoggedAndHugeOnesCapped)
{
    useGlobals("<shipdesigner><layoutBoard><cols value=\"100000\"/><rows value=\"0\"/></layoutBoard>"
               "</shipdesigner>");
    EXPECT_EQ(SlotBoard::MAX_BOARD_SIDE, SlotBoard::layoutBoardCols());
    EXPECT_EQ(0, SlotBoard::layoutBoardRows());
    EXPECT_EQ(0, SlotBoard::componentBoardCols());
    EXPECT_TRUE(logged("SlotBoard: shipdesigner/layoutBoard/cols above 256, capped"));
    EXPECT_TRUE(logged("SlotBoard: shipdesigner/layoutBoard/rows is 0 or missing"));
    int32_t x = 0, y = 0;
    EXPECT_FALSE(SlotBoard::findFreePosition(SlotBoard(4, 4), SlotBoard("1"), false, x, y));
}
