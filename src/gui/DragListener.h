#pragma once
// Screens that take part in drags (ship designer, strategy screens) implement it; the drag-and-drop
// overlay tells its listeners of every drag update, drop and cancel. The record's elements are borrowed.
#include <utility>

class Panel;

struct DragRecord {
    Panel* dragged = nullptr;
    Panel* target = nullptr;  // always null: the target is named to the element itself
    int grabX = 0;
    int grabY = 0;
};

class DragListener {
public:
    virtual ~DragListener() = default;
    virtual void dragUpdated(const DragRecord& record) = 0;
    virtual void dropped(const DragRecord& record) = 0;
    virtual void cancelled(const DragRecord& record) = 0;
};
