#pragma once
// The default layout: children keep their own positions, or derive them from fractions of the
// container's content size or from an alignment; relative sizes follow the content size too.
#include "gui/Layout.h"

class AbsoluteLayout : public Layout {
public:
    AbsoluteLayout();

    void add(Panel* child) override;
    void remove(Panel* child) override;
    // The bounding box of the children, always holding (0, 0); insets are not added.
    std::pair<int, int> getPreferredSize() override;
    void doLayout() override;
    std::unique_ptr<Layout> clone(const VardaneContainer::CopyMapping& mapping, Panel* newContainer) override;

private:
    void placeChild(Panel& child, int contentWidth, int contentHeight);
};
