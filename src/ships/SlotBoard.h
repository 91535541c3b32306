#pragma once
// A grid of slot cells (0 no slot or free, 1 ordinary slot, 2 special slot) in row order: a hull's layout
// board, a layout's occupancy or a component's shape, with the fit test and the search for a free place.
// Owned by the hull, layout or component that holds it.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class SlotBoard {
public:
    // Board sizes from the Globals "shipdesigner" section: 0 is logged, above this logged and capped.
    static constexpr int32_t MAX_BOARD_SIDE = 256;
    static constexpr int32_t SHAPE_COLS = 6;
    static constexpr int32_t SHAPE_ROWS = 3;

    SlotBoard() = default;
    SlotBoard(int32_t cols, int32_t rows);
    // A 6 x 3 board filled from the text: each '0', '1' or '2' sets the next cell; other characters are
    // skipped; cells the text does not reach stay 0.
    explicit SlotBoard(const std::string& shape);

    // Drops the old cells; the new ones are all 0. Negative sizes count as 0.
    void resize(int32_t cols, int32_t rows);
    void fillFromShape(const std::string& shape);
    // Ignored outside the board.
    void setCell(int32_t col, int32_t row, int32_t value);
    // 0 outside the board.
    int32_t getCell(int32_t col, int32_t row) const;
    // 0 outside the board: the cell of that row-order index.
    int32_t cellAt(int64_t index) const;

    // Width: the longest run of non-zero cells from column 0 of any row; height likewise from row 0.
    void getUsedExtent(int32_t& width, int32_t& height) const;
    // Of every non-zero cell; all 0 for an empty board.
    void getBoundingBox(int32_t& minCol, int32_t& minRow, int32_t& width, int32_t& height) const;

    // The component board laid on the layout board at (x, y), both at the Globals sizes: a component cell
    // U >= 1 needs a board cell S == U (strict) or S >= U. Cells past the end of a board read 0, so a
    // component running past the right edge continues on the next row.
    static bool fits(int32_t x, int32_t y, const SlotBoard& board, const SlotBoard& component, bool strict);
    // The first (x, y), x outer, y inner, where the component fits.
    static bool findFreePosition(const SlotBoard& board, const SlotBoard& component, bool strict, int32_t& outX,
                                 int32_t& outY);

    static int32_t layoutBoardCols();
    static int32_t layoutBoardRows();
    static int32_t componentBoardCols();
    static int32_t componentBoardRows();

    int32_t getCols() const { return cols; }
    int32_t getRows() const { return rows; }
    const std::vector<int32_t>& getCells() const { return cells; }
    bool operator==(const SlotBoard& other) const
    {
        return cols == other.cols && rows == other.rows && cells == other.cells;
    }

private:
    struct Sizes {
        int32_t layoutCols, layoutRows, shapeCols, shapeRows;
        static Sizes fromGlobals();
    };

    static bool fitsAt(int32_t x, int32_t y, const SlotBoard& board, const SlotBoard& component, bool strict,
                       const Sizes& sizes);
    static int32_t boardSide(const char* board, const char* side);

    int32_t cols = 0;
    int32_t rows = 0;
    std::vector<int32_t> cells;
};
