/*
 * Replaces the grid's size and placement formulas with half-cell steps and leaves cell measuring
 * and row counting to the base. Both methods work in float and truncate at the end.
 */
#include "gui/IsometricGridLayout.h"

#include "gui/Panel.h"

std::pair<int, int> IsometricGridLayout::getPreferredSize()
{
    // Comes before the formulas below, which read mRows.
    countRows();
    const auto cell = computeCellSize();
    const float cw = static_cast<float>(cell.first);
    const float ch = static_cast<float>(cell.second);
    const int* in = container ? container->insets : nullptr;
    const int w = static_cast<int>((mCols - 1) * mHSpacing + mCols * cw * 0.5f + cw) + (in ? in[0] + in[2] : 0);
    const int h = static_cast<int>((mRows - 1) * mVSpacing + ch * mRows * 0.5f + ch) + (in ? in[1] + in[3] : 0);
    return {w, h};
}

void IsometricGridLayout::placeChildren(std::pair<int, int> cell)
{
    const float cw = static_cast<float>(cell.first);
    const float ch = static_cast<float>(cell.second);
    int i = 0, j = 0;
    for (Panel* child : children) {
        // Later rows move left, and counting down from mRows keeps the last row half a cell from
        // zero. With 2 rows, cells 40 wide and no spacing, the first child is at x 40, the next
        // column at 60, the second row at 20.
        const float x = i * cw * 0.5f + (mRows - j) * cw * 0.5f + static_cast<float>(i * mHSpacing);
        const float y = i * cw * 0.5f + j * ch * 0.5f + static_cast<float>(j * mVSpacing);
        child->setPosition(static_cast<int>(x), static_cast<int>(y));
        // With mCols 0 or less the row never wraps, so all children stay in row 0.
        if (++i >= mCols && mCols > 0) {
            i = 0;
            ++j;
        }
    }
}

std::unique_ptr<Layout> IsometricGridLayout::clone(const VardaneContainer::CopyMapping& mapping,
                                                   Panel* newContainer)
{
    auto copy =
        std::make_unique<IsometricGridLayout>(mCols, mHSpacing, mVSpacing, mCellWidth, mCellHeight, mCellBehaviour);
    copySettingsInto(*copy, mapping, newContainer);
    return copy;
}
