#include "gui/DnDOverlay.h"

DnDOverlay::~DnDOverlay() = default;

bool DnDOverlay::isDragging() const { return dragInProgress; }

bool DnDOverlay::checkDropTarget(const DropFilter*, GameMessage&) { return dropTargetAnswer; }

bool DnDOverlay::startDrag(Panel* element, bool, int, int)
{
    if (!startAnswer)
        return false;
    lastStarted = element;
    dragInProgress = true;
    return true;
}

void DnDOverlay::drop(Panel* target, GameMessage&)
{
    lastDropTarget = target;
    ++dropCount;
    dragInProgress = false;
}

void DnDOverlay::mouseReleased(GameMessage*) { dragInProgress = false; }
