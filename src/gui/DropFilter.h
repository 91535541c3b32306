#pragma once
// Decides which dragged elements an element takes as a drop, and may place the dragged element while it
// is over that element. Owned by the element it is attached to; cloned with it.
#include <memory>
#include <utility>

class GameMessage;
class Panel;

class DropFilter {
public:
    using IntPair = std::pair<int, int>;

    virtual ~DropFilter();
    // Whether the filter wants elements of this drag class at all.
    virtual bool accepts(int dragClass) const;
    // Whether this dragged element may be dropped here for this mouse event.
    virtual bool acceptDrop(Panel* dragged, GameMessage& event, IntPair grabOffset);
    virtual std::unique_ptr<DropFilter> clone() const;
};
