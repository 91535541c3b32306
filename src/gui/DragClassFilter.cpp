/*
 * Takes a dragged panel whose drag class matches the filter's and moves it with the cursor;
 * without a mouse state it refuses before moving anything.
 */
#include "gui/DragClassFilter.h"

#include "core/MouseMessage.h"
#include "gui/Panel.h"

bool DragClassFilter::acceptDrop(Panel* dragged, GameMessage& event, IntPair grabOffset)
{
    const auto* mouse = dynamic_cast<const MouseMessage*>(&event);
    if (!dragged || !mouse || !mouse->mouseState || !accepts(dragged->dragClass))
        return false;
    dragged->setPosition(mouse->mouseState->x + grabOffset.first, mouse->mouseState->y + grabOffset.second);
    return true;
}
