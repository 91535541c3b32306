#pragma once
// A grid layout whose cells are laid out as a diamond: each column steps half a cell right and down,
// each row half a cell left and down. Owned by its element; the children are borrowed.
#include "gui/GridLayout.h"

class IsometricGridLayout : public GridLayout {
public:
    using GridLayout::GridLayout;

    std::pair<int, int> getPreferredSize() override;
    std::unique_ptr<Layout> clone(const VardaneContainer::CopyMapping& mapping, Panel* newContainer) override;

protected:
    void placeChildren(std::pair<int, int> cell) override;
};
