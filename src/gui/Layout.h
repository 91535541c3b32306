#pragma once
// Places the children of one element. Every element owns exactly one layout and is its container; the
// kinds are 0 grid, 1 flow, 2 list, 3 border, 5 position list, 6 absolute.
#include <memory>
#include <utility>
#include <vector>

#include "gui/VardaneContainer.h"

class Panel;

class Layout {
public:
    explicit Layout(int kind);
    virtual ~Layout();

    virtual void setContainer(Panel* element);
    virtual void addAt(Panel* child, int x, int y);
    virtual void addWithConstraint(Panel* child, int constraint);
    virtual void add(Panel* child) = 0;
    virtual void remove(Panel* child) = 0;
    // (width, height)
    virtual std::pair<int, int> getPreferredSize() = 0;
    virtual void doLayout() = 0;
    // A layout for a copy of the container, the mapping telling each child's copy; none by default.
    virtual std::unique_ptr<Layout> clone(const VardaneContainer::CopyMapping& mapping, Panel* newContainer);

    Panel* getContainer() const { return container; }
    int getKind() const { return kind; }

protected:
    // No layout runs while the GUI manager reads a GUI file.
    static bool bulkLoading();
    // Each child's counterpart in the copy; children without one are left out.
    static std::vector<Panel*> mapChildren(const std::vector<Panel*>& children,
                                           const VardaneContainer::CopyMapping& mapping);

    Panel* container = nullptr;
    int kind;
};
