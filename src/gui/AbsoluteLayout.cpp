/*
 * Positions and sizes the children of a container from its content size. add handles one new child
 * and doLayout all of them, both through placeChild, which looks at no sibling. Both do nothing
 * without a container or while the GUI is bulk loading, so children added during that time get
 * their place only from a later doLayout.
 */
#include "gui/AbsoluteLayout.h"

#include <algorithm>

#include "gui/GuiManager.h"
#include "gui/Panel.h"

AbsoluteLayout::AbsoluteLayout() : Layout(6) {}

// A child's placement depends only on the container and the child itself, so placing the new child alone
// is the same as laying out all of them, without the cost growing with every child already there.
void AbsoluteLayout::add(Panel* child)
{
    if (!container || !child || GuiManager::getSingleton()->isBulkLoading())
        return;
    // A child with a z-order outside 0 to 2 is not placed when added.
    if (child->getZOrder() < 0 || child->getZOrder() > 2)
        return;
    const auto content = container->getContentSize();
    placeChild(*child, content.first, content.second);
}

// No child's place depends on another, so the remaining ones need no new layout.
void AbsoluteLayout::remove(Panel*) {}

std::pair<int, int> AbsoluteLayout::getPreferredSize()
{
    // Starting from 0 keeps the container's origin inside the box. One child at (20, 10) sized 100
    // x 50 gives 120 x 60, not 100 x 50; one at x = -30 and 100 wide spans -30 to 70, which gives
    // a width of 100.
    int left = 0, top = 0, right = 0, bottom = 0;
    if (container) {
        for (VardaneContainer* entry : container->getOrderedChildren()) {
            Panel* child = entry->asPanel();
            if (!child)
                continue;
            const auto position = child->getOffsetPosition();
            const auto size = child->getOuterSize();
            left = std::min(left, position.first);
            top = std::min(top, position.second);
            right = std::max(right, position.first + size.first);
            bottom = std::max(bottom, position.second + size.second);
        }
    }
    return {right - left, bottom - top};
}

void AbsoluteLayout::doLayout()
{
    if (!container || GuiManager::getSingleton()->isBulkLoading())
        return;
    const auto content = container->getContentSize();
    // A child's placement may re-run this layout through its parent; walk a snapshot.
    const std::vector<VardaneContainer*> ordered = container->getOrderedChildren();
    for (VardaneContainer* entry : ordered) {
        if (Panel* child = entry->asPanel())
            placeChild(*child, content.first, content.second);
    }
}

void AbsoluteLayout::placeChild(Panel& child, int contentWidth, int contentHeight)
{
    // The margins are used in the order left, top, right, bottom.
    const int* margin = child.margin;
    // Type 1 takes a fraction of the content size plus the near margin: width 800, fraction 0.25
    // and margin 10 give x = 210. With a type other than 1 or 2 the child keeps its position.
    if (child.positionType == 1) {
        child.setPosition(static_cast<int>(contentWidth * child.relativePosition[0] + margin[0]),
                          static_cast<int>(contentHeight * child.relativePosition[1] + margin[1]));
    } else if (child.positionType == 2) {
        const auto preferred = child.getPreferredSize();
        // Works on one axis: 1 aligns to the far edge, 2 centres, anything else aligns to the near
        // edge. With content 800, extent 200 and margins 10 and 20 the results are 580, 300 and
        // 10; centring ignores both margins.
        auto place = [](int align, int content, int extent, int before, int after) {
            if (align == 1)
                return content - extent - after;
            if (align == 2)
                return content / 2 - extent / 2;
            return before;
        };
        child.setPosition(place(child.alignment[0], contentWidth, preferred.first, margin[0], margin[2]),
                          place(child.alignment[1], contentHeight, preferred.second, margin[1], margin[3]));
    }
    // The size is chosen independently of the position type. It is a plain fraction of the content
    // size with no margin taken off, so 0.5 of 800 gives 400.
    if (child.sizeType == 1) {
        child.setSize(static_cast<int>(contentWidth * child.relativeSize[0]),
                      static_cast<int>(contentHeight * child.relativeSize[1]), container);
    }
}

std::unique_ptr<Layout> AbsoluteLayout::clone(const VardaneContainer::CopyMapping&, Panel* newContainer)
{
    // This class adds no fields of its own, so a new layout tied to the new container is enough
    // and the mapping is not needed.
    auto copy = std::make_unique<AbsoluteLayout>();
    copy->setContainer(newContainer);
    return copy;
}
