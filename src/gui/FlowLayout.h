#pragma once
// Places the children of an element in one row or one column, in insertion order, with a gap, optional
// centring and stretching, and optionally a slide-in animation for every child after the first.
// Owned by its element; the children are borrowed.
#include <vector>

#include "gui/Layout.h"

class FlowLayout : public Layout {
public:
    // From this many children on, an added child is placed alone behind the last one.
    static constexpr size_t INCREMENTAL_FROM = 40;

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
    // Places the last child behind the one before it, as a whole layout pass would.
    void placeLast();

    std::vector<Panel*> children;
};
