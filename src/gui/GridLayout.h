#pragma once
// Places the children of an element in a grid of equal cells, row by row in insertion order, with gaps,
// alignment or fitting in the cell, and a cell size that is fixed or follows the children or the
// container. Owned by its element; the children are borrowed.
#include <vector>

#include "gui/Layout.h"

class GridLayout : public Layout {
public:
    GridLayout(int cols, int hSpacing, int vSpacing, int cellWidth, int cellHeight, int cellBehaviour);

    void add(Panel* child) override;
    void remove(Panel* child) override;
    std::pair<int, int> getPreferredSize() override;
    void doLayout() override;
    std::unique_ptr<Layout> clone(const VardaneContainer::CopyMapping& mapping, Panel* newContainer) override;

    // (width, height) of one cell for the current children and container.
    std::pair<int, int> computeCellSize() const;
    const std::vector<Panel*>& getChildren() const { return children; }

    int mCols;
    int mRows = 0;
    int mHSpacing;
    int mVSpacing;
    int mCellWidth;
    int mCellHeight;
    int mHAlign = 0;
    int mVAlign = 0;
    int mCellBehaviour;
    bool mFixedPositions = false;
    bool mFitWidth = false;
    bool mFitHeight = false;

protected:
    // mRows from the children (cols > 0), as a layout pass counts them.
    void countRows();
    virtual void placeChildren(std::pair<int, int> cell);
    void copySettingsInto(GridLayout& copy, const VardaneContainer::CopyMapping& mapping, Panel* newContainer);

    std::vector<Panel*> children;
};
