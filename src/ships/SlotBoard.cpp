/*
 * Stores the grid as one flat vector, the cell at (col, row) lying at col + row * cols, and
 * answers questions about its shape and whether another board fits on it. Both fits and
 * findFreePosition go through fitsAt, which steps through the two vectors with the sizes from
 * Globals, not with the boards' own. The boards must therefore have been made with those column
 * counts, or an index means a different cell. boardSide supplies the sizes, brought into the range
 * 0 to MAX_BOARD_SIDE.
 */
#include "ships/SlotBoard.h"

#include <algorithm>
#include <set>
#include <utility>

#include "core/Globals.h"
#include "core/Logging.h"
#include "core/Utilities.h"

SlotBoard::SlotBoard(int32_t cols, int32_t rows)
{
    resize(cols, rows);
}

SlotBoard::SlotBoard(const std::string& shape)
{
    resize(SHAPE_COLS, SHAPE_ROWS);
    fillFromShape(shape);
}

void SlotBoard::resize(int32_t newCols, int32_t newRows)
{
    cols = std::max(newCols, 0);
    rows = std::max(newRows, 0);
    // Widened before multiplying, so the product is not formed in 32 bits.
    cells.assign(static_cast<size_t>(cols) * static_cast<size_t>(rows), 0);
}

// Only a digit moves on to the next cell: "1x20" sets the first three cells to 1, 2 and 0. Cells
// the text does not reach keep their value, and digits past the last cell are ignored.
void SlotBoard::fillFromShape(const std::string& shape)
{
    size_t next = 0;
    for (char c : shape) {
        if (next >= cells.size())
            return;
        if (c >= '0' && c <= '2')
            cells[next++] = c - '0';
    }
}

void SlotBoard::setCell(int32_t col, int32_t row, int32_t value)
{
    // The column needs its own test: one past the row's end would still give a valid index, but in
    // the next row.
    if (col < 0 || row < 0 || col >= cols || row >= rows)
        return;
    cells[static_cast<size_t>(col) + static_cast<size_t>(row) * static_cast<size_t>(cols)] = value;
}

int32_t SlotBoard::getCell(int32_t col, int32_t row) const
{
    if (col < 0 || row < 0 || col >= cols || row >= rows)
        return 0;
    return cells[static_cast<size_t>(col) + static_cast<size_t>(row) * static_cast<size_t>(cols)];
}

// Checks the index against the whole vector only, so unlike getCell it lets a position run on into
// the next row.
int32_t SlotBoard::cellAt(int64_t index) const
{
    if (index < 0 || index >= static_cast<int64_t>(cells.size()))
        return 0;
    return cells[static_cast<size_t>(index)];
}

void SlotBoard::getUsedExtent(int32_t& width, int32_t& height) const
{
    width = 0;
    height = 0;
    for (int32_t row = 0; row < rows; ++row) {
        int32_t run = 0;
        // The first gap ends the run: a row 1 1 0 1 counts 2, and a row 0 1 1 counts 0.
        while (run < cols && getCell(run, row) != 0)
            ++run;
        width = std::max(width, run);
    }
    for (int32_t col = 0; col < cols; ++col) {
        int32_t run = 0;
        while (run < rows && getCell(col, run) != 0)
            ++run;
        height = std::max(height, run);
    }
}

void SlotBoard::getBoundingBox(int32_t& minCol, int32_t& minRow, int32_t& width, int32_t& height) const
{
    // Starts inside out, so the first cell found sets all four edges; right stays -1 when there is
    // none.
    int32_t left = cols, top = rows, right = -1, bottom = -1;
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t col = 0; col < cols; ++col) {
            if (getCell(col, row) == 0)
                continue;
            left = std::min(left, col);
            top = std::min(top, row);
            right = std::max(right, col);
            bottom = std::max(bottom, row);
        }
    }
    if (right < 0) {
        minCol = minRow = width = height = 0;
        return;
    }
    minCol = left;
    minRow = top;
    // Both edges are included: cells in columns 1 and 3 give 3 - 1 + 1 = 3.
    width = right - left + 1;
    height = bottom - top + 1;
}

bool SlotBoard::fits(int32_t x, int32_t y, const SlotBoard& board, const SlotBoard& component, bool strict)
{
    return fitsAt(x, y, board, component, strict, Sizes::fromGlobals());
}

bool SlotBoard::findFreePosition(const SlotBoard& board, const SlotBoard& component, bool strict, int32_t& outX,
                                 int32_t& outY)
{
    // The sizes are read once for the whole search.
    const Sizes sizes = Sizes::fromGlobals();
    // Column 0 is tried in all its rows before column 1. outX and outY are written only on
    // success.
    for (int32_t x = 0; x < sizes.layoutCols; ++x) {
        for (int32_t y = 0; y < sizes.layoutRows; ++y) {
            if (fitsAt(x, y, board, component, strict, sizes)) {
                outX = x;
                outY = y;
                return true;
            }
        }
    }
    return false;
}

SlotBoard::Sizes SlotBoard::Sizes::fromGlobals()
{
    return Sizes{layoutBoardCols(), layoutBoardRows(), componentBoardCols(), componentBoardRows()};
}

bool SlotBoard::fitsAt(int32_t x, int32_t y, const SlotBoard& board, const SlotBoard& component, bool strict,
                       const Sizes& sizes)
{
    const int64_t layoutCols = sizes.layoutCols;
    const int64_t layoutCells = layoutCols * sizes.layoutRows;
    const int64_t shapeCols = sizes.shapeCols;
    // With 10 layout columns, (8, 1) gives origin 18. The component cell at column 2, row 1 then
    // lands on 18 + 10 + 2 = 30, which is column 0 of row 3.
    const int64_t origin = static_cast<int64_t>(x) + static_cast<int64_t>(y) * layoutCols;
    for (int64_t r = 0; r < sizes.shapeRows; ++r) {
        for (int64_t c = 0; c < shapeCols; ++c) {
            const int32_t wanted = component.cellAt(c + r * shapeCols);
            // Empty component cells ask for nothing, so they may lie over any cell or past the
            // end.
            if (wanted < 1)
                continue;
            const int64_t index = origin + r * layoutCols + c;
            // A board larger than the Globals sizes offers nothing beyond them.
            const int32_t offered = index < layoutCells ? board.cellAt(index) : 0;
            // A component cell 1 over a board cell 2 passes the loose test and fails the strict
            // one.
            if (strict ? offered != wanted : offered < wanted)
                return false;
        }
    }
    return true;
}

int32_t SlotBoard::layoutBoardCols()
{
    return boardSide("layoutBoard", "cols");
}

int32_t SlotBoard::layoutBoardRows()
{
    return boardSide("layoutBoard", "rows");
}

int32_t SlotBoard::componentBoardCols()
{
    return boardSide("componentBoard", "cols");
}

int32_t SlotBoard::componentBoardRows()
{
    return boardSide("componentBoard", "rows");
}

int32_t SlotBoard::boardSide(const char* board, const char* side)
{
    const float number = Globals::getSingleton()->getNumberOrZero("shipdesigner", board, side);
    // Compared as a float first, because converting a number too large for int32_t is undefined.
    // Fractions are cut, so 0.5 becomes 0 and is handled like a missing entry.
    const int32_t value = number >= static_cast<float>(MAX_BOARD_SIDE) ? MAX_BOARD_SIDE + 1
                          : number > 0.0f                             ? static_cast<int32_t>(number)
                                                                       : 0;
    if (value >= 1 && value <= MAX_BOARD_SIDE)
        return value;
    // Read on every fit test: each bad value is reported once.
    static std::set<std::pair<std::string, int32_t>> reported;
    const std::string key = std::string(board) + "/" + side;
    // The value is part of the key, so a side that turns bad in another way is logged again.
    const bool first = reported.insert(std::make_pair(key, value)).second;
    if (value == 0) {
        if (first)
            writeLog("SlotBoard: shipdesigner/" + key + " is 0 or missing", "log.txt");
        // A layout side of 0 leaves findFreePosition no position to try.
        return 0;
    }
    if (first)
        writeLog("SlotBoard: shipdesigner/" + key + " above " + intToString(MAX_BOARD_SIDE) + ", capped", "log.txt");
    return MAX_BOARD_SIDE;
}
