#pragma once
// The toolkit's drop filter: takes dragged elements of one drag class and puts them where the cursor
// holds them. Screens attach it to their drop targets, which own it.
#include "gui/DropFilter.h"

class DragClassFilter : public DropFilter {
public:
    explicit DragClassFilter(int dragClass) : dragClass(dragClass) {}

    bool accepts(int value) const override { return value == dragClass; }
    // Accepted elements move to cursor + grab offset; refused ones stay where they are.
    bool acceptDrop(Panel* dragged, GameMessage& event, IntPair grabOffset) override;
    std::unique_ptr<DropFilter> clone() const override { return std::make_unique<DragClassFilter>(*this); }

    int dragClass;
};
