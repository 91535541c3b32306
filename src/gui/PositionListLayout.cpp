/*
 * Turns a table of cell offsets into pixel positions and puts children there. The constructor
 * fixes the centre from the owner's outer size and derives the origin, the corner of cell 0.
 * Adding a child records it under its cell and positions it at once; doLayout later moves the
 * origin to centre the group, recomputes the cells and places the recorded children again.
 */
#include "gui/PositionListLayout.h"

#include <algorithm>

#include "core/Logging.h"
#include "gui/Panel.h"

// Offsets from the origin, x then y, in steps of one cell plus its gap. The order matters, because
// add fills the lowest free index first.
const float PositionListLayout::PATTERN[CELL_COUNT][2] = {
    {0, 0},      {1, 0},      {0.5f, -0.5f}, {0.5f, 0.5f},  {1.5f, 0.5f},  {-0.5f, 0.5f}, {-0.5f, -0.5f},
    {1.5f, -0.5f}, {0, 1},    {1, 1},        {0, -1},       {1, -1},       {-1, 0},       {2, 0},
    {0.5f, 1.5f}, {0.5f, -1.5f}, {-1, 1},    {2, 1},        {-1, -1},      {2, -1},       {-0.5f, 1.5f},
    {1.5f, 1.5f}, {-0.5f, -1.5f}, {1.5f, -1.5f}, {-1.5f, -0.5f}, {2.5f, -0.5f}, {-1.5f, 0.5f}, {2.5f, 0.5f},
    {0, 2},      {1, 2},      {0, -2},       {1, -2},       {-2, 0},       {3, 0},        {0.5f, 2.5f},
    {0.5f, -2.5f},
};

// For an outer size of 400 by 300 and cells of 100 by 50, the centre is (200, 150) and the origin
// (150, 125), which puts cell 0 in the middle. Without an owner the centre is (0, 0).
PositionListLayout::PositionListLayout(Panel* owner, int cellWidth, int cellHeight, int gapX, int gapY)
    : Layout(5), mCellWidth(cellWidth), mCellHeight(cellHeight), mGapY(gapY), mGapX(gapX)
{
    container = owner;
    const auto outer = owner ? owner->getOuterSize() : std::pair<int, int>{0, 0};
    centre[0] = outer.first / 2;
    centre[1] = outer.second / 2;
    origin[0] = centre[0] - mCellWidth / 2;
    origin[1] = centre[1] - mCellHeight / 2;
    computeCells();
}

// Must run after each change of the origin. With width 100, gap 10 and origin 150, cell 1 starts
// at 260.
void PositionListLayout::computeCells()
{
    for (int k = 0; k < CELL_COUNT; ++k) {
        cells[k] = {static_cast<float>(mCellWidth + mGapX) * PATTERN[k][0] + static_cast<float>(origin[0]),
                    static_cast<float>(mCellHeight + mGapY) * PATTERN[k][1] + static_cast<float>(origin[1])};
    }
}

void PositionListLayout::place(int cell, Panel* child)
{
    child->setPosition(static_cast<int>(cells[cell].first), static_cast<int>(cells[cell].second));
}

void PositionListLayout::addWithConstraint(Panel* child, int cell)
{
    if (!child)
        return;
    if (cell < 0 || cell >= CELL_COUNT) {
        logGui("PositionListLayout: no cell " + std::to_string(cell) + " for '" + child->getId() + "'");
        return;
    }
    // An occupied cell passes to the new child; the former one loses its entry but is not moved.
    placed[cell] = child;
    place(cell, child);
}

void PositionListLayout::add(Panel* child)
{
    for (int cell = 0; cell < CELL_COUNT; ++cell) {
        if (!placed.count(cell)) {
            addWithConstraint(child, cell);
            return;
        }
    }
    logGui("PositionListLayout: all cells are used; '" + (child ? child->getId() : std::string()) +
           "' is not placed");
}

// The other children keep their places, and the freed cell can be used by add again. Children are
// borrowed, so one must be taken out here before it is destroyed.
void PositionListLayout::remove(Panel* child)
{
    for (auto it = placed.begin(); it != placed.end(); ++it) {
        if (it->second == child) {
            placed.erase(it);
            return;
        }
    }
}

// Measures the box around the children's current positions. It starts from the cell at the origin,
// so an empty layout still reports one cell.
std::pair<int, int> PositionListLayout::getPreferredSize()
{
    int left = origin[0], top = origin[1];
    int right = origin[0] + mCellWidth, bottom = origin[1] + mCellHeight;
    for (const auto& entry : placed) {
        const auto p = entry.second->getOffsetPosition();
        left = std::min(left, p.first);
        top = std::min(top, p.second);
        right = std::max(right, p.first + mCellWidth);
        bottom = std::max(bottom, p.second + mCellHeight);
    }
    return {std::abs(right - left), std::abs(bottom - top)};
}

void PositionListLayout::doLayout()
{
    if (!container || bulkLoading())
        return;
    // Measured before the origin moves, because the size comes from where the children are now.
    const auto size = getPreferredSize();
    int minX = 0, minY = 0;
    for (const auto& entry : placed) {
        minX = std::min(minX, static_cast<int>(PATTERN[entry.first][0] * static_cast<float>(mCellWidth)));
        minY = std::min(minY, static_cast<int>(PATTERN[entry.first][1] * static_cast<float>(mCellHeight)));
    }
    // With cells 0 and 1 used, width 100, gap 10 and centre 200, the size is 210 and minX 0. The
    // origin becomes 95 and the group spans 95 to 305.
    origin[0] = centre[0] - size.first / 2 - minX;
    origin[1] = centre[1] - size.second / 2 - minY;
    computeCells();
    for (const auto& entry : placed)
        place(entry.first, entry.second);
}
