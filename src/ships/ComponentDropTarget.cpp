#include "ships/ComponentDropTarget.h"

#include <cmath>

#include "ships/ShipComponent.h"
#include "ships/SpaceshipLayout.h"

bool ComponentDropTarget::testDrop(Dragged& element, float cursorX, float cursorY, float grabX, float grabY)
{
    if (element.getDragKind() != COMPONENT_DRAG_KIND || !board || !layout || !component)
        return false;
    const float innerWidth = board->getInnerWidth();
    const float innerHeight = board->getInnerHeight();
    if (!(innerWidth > 0.0f) || !(innerHeight > 0.0f))
        return false;
    const float px = cursorX - board->getX() + grabX + std::round(board->getCellWidth() / 2.0f);
    const float py = cursorY - board->getY() + grabY + std::round(board->getCellHeight() / 2.0f);
    const int32_t cellX = static_cast<int32_t>(std::floor(px * layout->getBoardCols() / innerWidth));
    const int32_t cellY = static_cast<int32_t>(std::floor(py * layout->getBoardRows() / innerHeight));
    const bool fits = SlotBoard::fits(cellX, cellY, layout->getBoard(), component->getComponentBoard(), false);
    if (!fits) {
        highlighted = false;
        return false;
    }
    element.moveTo(cellX * board->getCellWidth() + board->getX(), cellY * board->getCellHeight() + board->getY());
    if (!highlighted) {
        board->highlight();
        highlighted = true;
    }
    return true;
}
