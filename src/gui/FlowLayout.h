#pragma once
// Places the children of an element in one row or one column, in insertion order, with a gap, optional
// centring and stretching, and optionally a slide-in animation for every child after the first.
// Owned by its element; the children are borrowed.
#include <vector>

#include "gui/Layout.h"

class FlowLayout : public Layout {
public:
    FlowLayout(int vertical, int spacing, bool vCenter, bool hCenter, bool animated, float duration);

    void add(Panel* child) override;
    void remove(Panel* child) override;
    std::pair<int, int> getPreferredSize() override;
    void doLayout() override;
    std::unique_ptr<Layout> clone(const VardaneContainer::CopyMapping& mapping, Panel* newContainer) override;
    const std::vector<Panel*>& getChildren() const { return children; }

    int mVertical;
    int mSpacing;
    bool mVCenter;
    bool mHCenter;
    bool mAnimated;
    bool mStretchChildren = false;
    float mDuration;

private:
    std::vector<Panel*> children;
};
