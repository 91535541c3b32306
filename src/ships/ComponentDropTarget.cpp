/*
 * Decides whether the dragged component fits at the cell under its first cell. testDrop turns the
 * cursor position into a cell, asks SlotBoard whether the shape fits there, then snaps the element
 * and remembers the cell. The highlighted flag lasts from one test to the next, so the board is
 * told of a fit once per cell; changing the layout or the component resets it.
 */
#include "ships/ComponentDropTarget.h"

#include <cmath>

#include "ships/ShipComponent.h"
#include "ships/SpaceshipLayout.h"

void scaleIntPairByRatio(std::pair<int32_t, int32_t>& out, const std::pair<float, float>& divisor,
                         const std::pair<float, float>& point, const std::pair<float, float>& multiplier)
{
    auto scale = [](float multiply, float divide, float at) -> int32_t {
        if (divide == 0.0f)
            return 0;
        // With 10 columns on 400 pixels, point 130 gives 3.25 and so cell 3; point -20 gives -0.5
        // and so cell 0.
        const double value = static_cast<double>(multiply) / divide * at;
        // Far outside any board; the cast would be undefined.
        if (!std::isfinite(value) || std::fabs(value) > 1.0e9)
            return value < 0.0 ? -1000000000 : 1000000000;
        return static_cast<int32_t>(value);
    };
    out.first = scale(multiplier.first, divisor.first, point.first);
    out.second = scale(multiplier.second, divisor.second, point.second);
}

void ComponentDropTarget::setLayout(SpaceshipLayout* shown)
{
    layout = shown;
    accepted = false;
    highlighted = false;
}

void ComponentDropTarget::setDraggedComponent(ShipComponent* dragged)
{
    component = dragged;
    accepted = false;
    highlighted = false;
}

bool ComponentDropTarget::testDrop(Dragged& element, float cursorX, float cursorY, float grabX, float grabY)
{
    // Cleared before any return, so a refused test never leaves the previous cell marked as
    // accepted.
    accepted = false;
    if (element.getDragKind() != COMPONENT_DRAG_KIND || !board || !layout || !component)
        return false;
    const float innerWidth = board->getInnerWidth();
    const float innerHeight = board->getInnerHeight();
    const int32_t cols = layout->getBoardCols();
    const int32_t rows = layout->getBoardRows();
    // The negated comparisons also refuse a NaN size, which a plain test for <= 0 would let
    // through.
    if (!(innerWidth > 0.0f) || !(innerHeight > 0.0f) || cols <= 0 || rows <= 0) {
        highlighted = false;
        return false;
    }
    // An empty shape fits anywhere and would stack without limit.
    int32_t usedWidth = 0;
    int32_t usedHeight = 0;
    component->getComponentBoard().getUsedExtent(usedWidth, usedHeight);
    if (usedWidth <= 0 || usedHeight <= 0) {
        highlighted = false;
        return false;
    }
    // The middle of the cell under the element's first cell.
    const float halfX = std::trunc(board->getCellWidth() * 0.5f);
    const float halfY = std::trunc(board->getCellHeight() * 0.5f);
    // Board-relative: cursor 250, board at 100, grab offset -30 and half a cell of 20 give 140,
    // which lies in cell 3 when cells are 40 wide.
    const std::pair<float, float> point{cursorX - board->getX() + grabX + halfX,
                                        cursorY - board->getY() + grabY + halfY};
    std::pair<int32_t, int32_t> cell;
    scaleIntPairByRatio(cell, {innerWidth, innerHeight}, point,
                        {static_cast<float>(cols), static_cast<float>(rows)});
    const bool inside = cell.first >= 0 && cell.second >= 0 && cell.first < cols && cell.second < rows;
    // The bounds are tested first, so fits is never asked about a cell outside the board.
    if (!inside || !SlotBoard::fits(cell.first, cell.second, layout->getBoard(), component->getComponentBoard(), false)) {
        highlighted = false;
        return false;
    }
    // Snaps to the cell's top-left corner: cell 3 of width 40 on a board at 100 puts the element
    // at 220.
    element.moveTo(cell.first * board->getCellWidth() + board->getX(), cell.second * board->getCellHeight() + board->getY());
    // Each new cell it comes to fit at is told once.
    if (!highlighted || cell != acceptedCell) {
        // Refusals on the board clear the flag, so coming back to the same cell after one of them
        // highlights it again.
        acceptedCell = cell;
        board->highlight();
        highlighted = true;
    }
    accepted = true;
    return true;
}
