#pragma once
// One entry of a planet's construction queue: who ordered what for which slot, under which entry id, and the
// order being built. Owned by its queue. A component's or orbital structure's order belongs to its slot and
// the entry only refers to it; a ship's or deep-space structure's order (a layout construction) belongs to
// the entry, which deletes it.
#include <cstdint>

class LayoutConstructionOrder;
class ProductionOrder;

struct ConstructionQueueElement {
    ConstructionQueueElement() = default;
    ~ConstructionQueueElement();
    ConstructionQueueElement(const ConstructionQueueElement&) = delete;
    ConstructionQueueElement& operator=(const ConstructionQueueElement&) = delete;

    // The order when it is a layout construction (the one kind the entry owns), else null. Never looks at an
    // order it does not own: a slot may have deleted that one already.
    LayoutConstructionOrder* getLayoutOrder() const;

    int32_t spaceUnitID = -1;
    int32_t factionID = -1;
    int32_t planetSlotID = -1;
    int32_t planetID = -1;
    int32_t constructionID = 0;
    int32_t starsystemID = -1;
    bool paused = false;
    ProductionOrder* order = nullptr;
    // Set with a layout construction order, which then goes with the entry.
    bool ownsOrder = false;
};
