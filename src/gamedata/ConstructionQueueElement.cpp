#include "gamedata/ConstructionQueueElement.h"

#include "gamedata/LayoutConstructionOrder.h"

ConstructionQueueElement::~ConstructionQueueElement()
{
    // Server and client alike: a layout construction is held by nothing else.
    if (ownsOrder)
        delete order;
}

LayoutConstructionOrder* ConstructionQueueElement::getLayoutOrder() const
{
    return ownsOrder ? static_cast<LayoutConstructionOrder*>(order) : nullptr;
}
