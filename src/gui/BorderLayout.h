#pragma once
// Places up to five children of an element: north, east, south and west along the edges and one in the
// centre, stretched or aligned in their regions. Owned by its element; the children are borrowed.
#include <array>

#include "gui/Layout.h"

class BorderLayout : public Layout {
public:
    static const int NORTH = 0, EAST = 1, SOUTH = 2, WEST = 3, CENTER = 4;

    BorderLayout(bool stretchBorders, bool stretchCenter, bool pack, const int centerMargin[4] = nullptr);

    void setContainer(Panel* element) override;
    void addWithConstraint(Panel* child, int constraint) override;
    void add(Panel* child) override;
    void remove(Panel* child) override;
    std::pair<int, int> getPreferredSize() override;
    void doLayout() override;
    std::unique_ptr<Layout> clone(const VardaneContainer::CopyMapping& mapping, Panel* newContainer) override;

    Panel* getChild(int position) const;
    std::pair<int, int> getRegionSize(int position) const;

    bool mStretchCenter;
    bool mStretchBorders;
    bool mPack;
    int mCenterMargin[4] = {0, 0, 0, 0};  // left, top, right, bottom

private:
    void placeCenter(Panel* c, int north, int west, int centerWidth, int middle);
    void placeEdge(Panel* child, int position, int west, int centerWidth, int north, int middle, int W);

    std::array<Panel*, 5> children{};
    std::array<std::pair<int, int>, 5> regions{};
};
