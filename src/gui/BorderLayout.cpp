/*
 * Divides an element's content area into four edge regions and a centre, then positions and sizes
 * the child in each. Adding or removing a child, or setting the container, runs doLayout at once;
 * it first computes the regions from the children's preferred sizes and then calls placeCenter and
 * placeEdge, which rely on them. Empty slots count as size zero, so the centre takes over their
 * room. A clone fills its slots from a mapping of old to new elements before it gets its
 * container.
 */
#include "gui/BorderLayout.h"

#include <algorithm>

#include "core/Logging.h"
#include "gui/Panel.h"

namespace {

std::pair<int, int> preferredOf(const Panel* child)
{
    return child ? child->getPreferredSize() : std::pair<int, int>{0, 0};
}

// Along an edge by the child's alignment code: 1 far end, 2 middle, else the start.
int aligned(int code, int start, int room, int extent)
{
    // With start 0, room 100 and extent 30, code 1 gives 70, code 2 gives 35 and other codes give
    // 0.
    if (code == 1)
        return start + room - extent;
    if (code == 2)
        return start + (room - extent) / 2;
    return start;
}

}  // namespace

BorderLayout::BorderLayout(bool stretchBorders, bool stretchCenter, bool pack, const int centerMargin[4])
    : Layout(3), mStretchCenter(stretchCenter), mStretchBorders(stretchBorders), mPack(pack)
{
    // Without margins the zeros from the class definition stay.
    if (centerMargin)
        std::copy(centerMargin, centerMargin + 4, mCenterMargin);
}

void BorderLayout::setContainer(Panel* element)
{
    Layout::setContainer(element);
    doLayout();
}

void BorderLayout::addWithConstraint(Panel* child, int constraint)
{
    if (constraint < 0 || constraint > 4) {
        logGui("BorderLayout: position " + std::to_string(constraint) + " unknown; the child goes to the center");
        constraint = CENTER;
    }
    // The slot holds one child: a later one takes the place of the earlier, which is not deleted
    // here.
    children[constraint] = child;
    doLayout();
}

void BorderLayout::add(Panel* child) { addWithConstraint(child, CENTER); }

void BorderLayout::remove(Panel* child)
{
    for (Panel*& entry : children) {
        if (entry == child) {
            entry = nullptr;
            doLayout();
            return;
        }
    }
}

Panel* BorderLayout::getChild(int position) const
{
    return position >= 0 && position < 5 ? children[position] : nullptr;
}

std::pair<int, int> BorderLayout::getRegionSize(int position) const
{
    return position >= 0 && position < 5 ? regions[position] : std::pair<int, int>{0, 0};
}

std::pair<int, int> BorderLayout::getPreferredSize()
{
    const auto n = preferredOf(children[NORTH]);
    const auto s = preferredOf(children[SOUTH]);
    const auto w = preferredOf(children[WEST]);
    const auto c = preferredOf(children[CENTER]);
    const auto e = preferredOf(children[EAST]);
    // The middle row competes with north and south for the width. North 100x20, west 30x40, centre
    // 50x60, east 40x10 and no south give width max(100, 120, 0) = 120 and height 60 + 20 = 80.
    const int width = std::max({n.first, w.first + c.first + e.first, s.first});
    const int height = std::max({w.second, c.second, e.second}) + n.second + s.second;
    return {width, height};
}

void BorderLayout::doLayout()
{
    if (!container || bulkLoading())
        return;
    const auto content = container->getContentSize();
    const int W = content.first;
    const int H = content.second;
    // North and south span the full width; west, centre and east share the height left between
    // them. Content 200x100 with north 20, south 10, west 30 and east 40 leaves a middle height of
    // 70 and a centre width of 130.
    regions[NORTH] = {W, preferredOf(children[NORTH]).second};
    regions[SOUTH] = {W, preferredOf(children[SOUTH]).second};
    const int M = H - regions[NORTH].second - regions[SOUTH].second;
    regions[WEST] = {preferredOf(children[WEST]).first, M};
    regions[EAST] = {preferredOf(children[EAST]).first, M};
    regions[CENTER] = {W - regions[WEST].first - regions[EAST].first, M};
    const int north = regions[NORTH].second;
    const int west = regions[WEST].first;
    const int centerWidth = regions[CENTER].first;
    if (children[CENTER])
        placeCenter(children[CENTER], north, west, centerWidth, M);
    for (int position : {NORTH, SOUTH, WEST, EAST}) {
        if (children[position])
            placeEdge(children[position], position, west, centerWidth, north, M, W);
    }
}

void BorderLayout::placeCenter(Panel* c, int north, int west, int centerWidth, int middle)
{
    if (mStretchCenter) {
        c->setPosition(mCenterMargin[0] + west, north + mCenterMargin[1]);
        // Width is set before height, and the outer size is read again in between, so the second
        // call keeps the width that the first really produced. A centre 130 wide with left and
        // right margins of 5 gives the child 120.
        c->setSize(centerWidth - mCenterMargin[2] - mCenterMargin[0], c->getOuterSize().second, container);
        c->setSize(c->getOuterSize().first, middle - mCenterMargin[3] - mCenterMargin[1], container);
        return;
    }
    const auto outer = c->getOuterSize();
    c->setPosition(west + (centerWidth - outer.first) / 2, north + (middle - outer.second) / 2);
}

void BorderLayout::placeEdge(Panel* child, int position, int west, int centerWidth, int north, int middle, int W)
{
    const auto region = regions[position];
    const bool horizontalEdge = position == NORTH || position == SOUTH;
    // East starts where the centre ends: west 30 and centre 130 put it at x = 160. West and east
    // both begin below the north region.
    const int x = position == EAST ? west + centerWidth : 0;
    const int y = position == SOUTH ? north + middle : (position == NORTH ? 0 : north);
    if (mStretchBorders) {
        child->setPosition(x, y);
        child->setSize(region.first, child->getOuterSize().second, container);
        child->setSize(child->getOuterSize().first, region.second, container);
        return;
    }
    // Without stretching the child keeps its size and only its alignment counts: the horizontal
    // code along the full width for north and south, the vertical code within the middle band for
    // west and east.
    if (horizontalEdge) {
        const int width = position == NORTH ? child->getOuterSize().first : child->getPreferredSize().first;
        child->setPosition(aligned(child->alignment[0], 0, W, width), y);
    } else {
        child->setPosition(x, aligned(child->alignment[1], north, middle, child->getPreferredSize().second));
    }
}

std::unique_ptr<Layout> BorderLayout::clone(const VardaneContainer::CopyMapping& mapping, Panel* newContainer)
{
    auto copy = std::make_unique<BorderLayout>(mStretchBorders, mStretchCenter, mPack, mCenterMargin);
    for (int i = 0; i < 5; ++i) {
        auto found = children[i] ? mapping.find(children[i]) : mapping.end();
        // A child with no counterpart in the mapping leaves its slot empty.
        copy->children[i] = found != mapping.end() && found->second ? found->second->asPanel() : nullptr;
    }
    // Comes last because setContainer lays out at once and needs the slots filled.
    copy->setContainer(newContainer);
    return copy;
}
