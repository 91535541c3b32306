#pragma once
// Decides which dragged elements an element takes as a drop. Owned by its element; copied with it.
#include <memory>

class Panel;

class DropFilter {
public:
    virtual ~DropFilter();
    // Whether the filter wants elements of this drag class at all.
    virtual bool accepts(int dragClass) const;
    // Whether this dragged element may be dropped here.
    virtual bool acceptDrop(const Panel& dragged) const;
    virtual std::unique_ptr<DropFilter> clone() const;
};
