/*
 * Lays panels out in equal cells: a pass counts the rows, works out the cell size from the
 * behaviour and then walks the children row by row. The count must come first, since some
 * behaviours divide the container's height by it. Adding runs a pass at once, removing only when
 * positions are not fixed; without a container or during bulk loading a pass does nothing.
 */
#include "gui/GridLayout.h"

#include <algorithm>

#include "gui/Panel.h"

namespace {

int deriveBehaviour(int behaviour, int width, int height)
{
    // A behaviour from 0 to 4 is taken as given; another value, such as -1, is replaced by one
    // derived from which sizes are nonzero: 64 x 32 gives fixed cells, 0 x 0 cells as wide as the
    // widest and as high as the highest child.
    if (behaviour >= 0 && behaviour <= 4)
        return behaviour;
    if (width != 0 && height != 0)
        return 0;
    if (width == 0 && height != 0)
        return 1;
    if (width != 0)
        return 2;
    return 4;
}

int divided(int value, int divisor) { return divisor > 0 ? value / divisor : 0; }

}  // namespace

GridLayout::GridLayout(int cols, int hSpacing, int vSpacing, int cellWidth, int cellHeight, int cellBehaviour)
    : Layout(0),
      mCols(cols),
      mHSpacing(hSpacing),
      mVSpacing(vSpacing),
      mCellWidth(cellWidth),
      mCellHeight(cellHeight),
      mCellBehaviour(deriveBehaviour(cellBehaviour, cellWidth, cellHeight))
{
    countRows();
}

void GridLayout::add(Panel* child)
{
    if (!child)
        return;
    children.push_back(child);
    doLayout();
}

void GridLayout::remove(Panel* child)
{
    auto found = std::find(children.begin(), children.end(), child);
    if (found == children.end())
        return;
    children.erase(found);
    // Fixed positions leave the others where they stand, with a hole, until the next pass.
    if (!mFixedPositions)
        doLayout();
}

void GridLayout::countRows()
{
    if (mCols <= 0)
        return;
    // Seven children in 3 columns give (7 - 1) / 3 + 1 = 3 rows; an empty grid counts as one row.
    mRows = children.empty() ? 1 : (static_cast<int>(children.size()) - 1) / mCols + 1;
    if (mRows < 0)
        mRows = 0;
}

std::pair<int, int> GridLayout::computeCellSize() const
{
    if (mCellBehaviour == 0)
        return {mCellWidth, mCellHeight};
    int widest = 0, highest = 0;
    for (const Panel* child : children) {
        const auto outer = child->getOuterSize();
        widest = std::max(widest, outer.first);
        highest = std::max(highest, outer.second);
    }
    const auto content = container ? container->getContentSize() : std::pair<int, int>{0, 0};
    switch (mCellBehaviour) {
    case 1: return {divided(content.first, mCols), highest};
    case 2: return {widest, divided(content.second, mRows)};
    case 3: return {divided(content.first, mCols), divided(content.second, mRows)};
    default: return {widest, highest};
    }
}

// Rows are counted from the children, as a pass would: the last pass may not have run yet (a file that
// packs a grid panel is read with every layout off).
std::pair<int, int> GridLayout::getPreferredSize()
{
    countRows();
    const auto cell = computeCellSize();
    const int* in = container ? container->insets : nullptr;
    // Three columns of 50 with a gap of 10 need 150 + 20 = 170, plus the container's insets.
    const int w = mCols * cell.first + (mCols - 1) * mHSpacing + (in ? in[0] + in[2] : 0);
    const int h = mRows * cell.second + (mRows - 1) * mVSpacing + (in ? in[1] + in[3] : 0);
    return {w, h};
}

void GridLayout::doLayout()
{
    if (!container || bulkLoading())
        return;
    countRows();
    placeChildren(computeCellSize());
}

void GridLayout::placeChildren(std::pair<int, int> cell)
{
    int i = 0, j = 0;
    for (Panel* child : children) {
        int dx = 0, dy = 0;
        if (mFitWidth)
            child->setSize(cell.first, child->getOuterSize().second, container);
        else if (mHAlign == 2)
            dx = (cell.first - child->getOuterSize().first) / 2;
        if (mFitHeight)
            child->setSize(child->getOuterSize().first, cell.second, container);
        else if (mVAlign == 2)
            dy = (cell.second - child->getOuterSize().second) / 2;
        // With cells of 50 x 20, gaps of 10 and 5 and 3 columns, the fifth child has i = 1 and j =
        // 1 and goes to 60, 25 plus its centring offset.
        child->setPosition(dx + i * (cell.first + mHSpacing), dy + j * (cell.second + mVSpacing));
        // Without a positive column count the row never breaks.
        if (++i >= mCols && mCols > 0) {
            i = 0;
            ++j;
        }
    }
}

void GridLayout::copySettingsInto(GridLayout& copy, const VardaneContainer::CopyMapping& mapping,
                                  Panel* newContainer)
{
    copy.mRows = mRows;
    copy.mHAlign = mHAlign;
    copy.mVAlign = mVAlign;
    copy.mCellBehaviour = mCellBehaviour;
    copy.mFixedPositions = mFixedPositions;
    copy.mFitWidth = mFitWidth;
    copy.mFitHeight = mFitHeight;
    copy.setContainer(newContainer);
    copy.children = mapChildren(children, mapping);
}

std::unique_ptr<Layout> GridLayout::clone(const VardaneContainer::CopyMapping& mapping, Panel* newContainer)
{
    auto copy = std::make_unique<GridLayout>(mCols, mHSpacing, mVSpacing, mCellWidth, mCellHeight, mCellBehaviour);
    // The new layout's constructor counted rows for an empty list, so the real count is copied
    // along with the children.
    copySettingsInto(*copy, mapping, newContainer);
    return copy;
}
