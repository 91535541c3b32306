#pragma once
// Places the children of an element as form rows: a label of fixed width and an element beside it, or a
// full-width caption (a child whose name ends in "/_Caption"). Owned by its element; the children are
// borrowed.
#include <utility>
#include <vector>

#include "gui/Layout.h"

class ListLayout : public Layout {
public:
    // label, element; a caption row has no element.
    using Row = std::pair<Panel*, Panel*>;

    ListLayout(int labelWidth, int lineSpacing);

    void add(Panel* child) override;
    void remove(Panel* child) override;
    std::pair<int, int> getPreferredSize() override;
    void doLayout() override;
    std::unique_ptr<Layout> clone(const VardaneContainer::CopyMapping& mapping, Panel* newContainer) override;
    const std::vector<Row>& getRows() const { return rows; }
    static bool isCaption(const Panel* child);

    int mLineSpacing;
    int mLabelWidth;

private:
    std::vector<Row> rows;
    Panel* pendingLabel = nullptr;
};
