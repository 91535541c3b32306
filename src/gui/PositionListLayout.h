#pragma once
// Places children on a fixed pattern of 36 cells around the centre of its element, keeping the group
// of used cells centred. Built in code (planet management); owned by its element, children borrowed.
#include <map>
#include <utility>

#include "gui/Layout.h"

class PositionListLayout : public Layout {
public:
    static const int CELL_COUNT = 36;
    static const float PATTERN[CELL_COUNT][2];

    PositionListLayout(Panel* container, int cellWidth, int cellHeight, int gapX, int gapY);

    // A cell index outside 0..35 leaves the child unplaced (logged).
    void addWithConstraint(Panel* child, int cell) override;
    void add(Panel* child) override;
    void remove(Panel* child) override;
    std::pair<int, int> getPreferredSize() override;
    void doLayout() override;

    std::pair<float, float> getCellPosition(int cell) const { return cells[cell]; }
    const std::map<int, Panel*>& getPlaced() const { return placed; }

    int mCellWidth;
    int mCellHeight;
    int mGapY;
    int mGapX;

private:
    void computeCells();
    void place(int cell, Panel* child);

    std::pair<float, float> cells[CELL_COUNT];
    std::map<int, Panel*> placed;
    int origin[2] = {0, 0};
    int centre[2] = {0, 0};
};
