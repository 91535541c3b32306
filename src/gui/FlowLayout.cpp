/*
 * Stacks panels along one axis, each placed from the position and size of the one before it, so a
 * pass must go front to back. Adding or removing a child triggers the placing, which sizes a
 * stretched child before centring it. A hidden child takes neither room nor gap. Nothing is placed
 * without a container or during bulk loading; positions then wait for a later pass.
 */
#include "gui/FlowLayout.h"

#include <algorithm>

#include "gui/Panel.h"

FlowLayout::FlowLayout(int vertical, int spacing, bool vCenter, bool hCenter, bool animated, float duration)
    : Layout(1),
      mVertical(vertical),
      mSpacing(spacing),
      mVCenter(vCenter),
      mHCenter(hCenter),
      mAnimated(animated),
      mDuration(duration)
{
}

// The slide-in itself is the animator's; the child already slides out of and back into the stack.
void FlowLayout::add(Panel* child)
{
    if (!child)
        return;
    // The child is listed first, as both ways of placing it read it from the list. The 41st child
    // is the first one placed alone; the 40th still causes a full pass.
    children.push_back(child);
    // A long list (a flood of found games) grows by one row: only the new row is placed, unless centring
    // along the flow moves every row anyway.
    if (children.size() > INCREMENTAL_FROM && !(mVertical ? mVCenter : mHCenter))
        placeLast();
    else
        doLayout();
    // The first child gets no animation. The child's own id serves as the name of its show
    // animation.
    if (mAnimated && children.size() > 1) {
        child->onShowAnimations.push_back(child->getId());
        child->hideReversesShow = true;
    }
}

void FlowLayout::remove(Panel* child)
{
    auto found = std::find(children.begin(), children.end(), child);
    if (found == children.end())
        return;
    children.erase(found);
    // The children behind the removed one move up to close the gap.
    if (!children.empty())
        doLayout();
}

void FlowLayout::placeLast()
{
    if (!container || bulkLoading())
        return;
    Panel* child = children.back();
    // Needs at least two children, which add guarantees by calling this only above
    // INCREMENTAL_FROM.
    Panel* previous = children[children.size() - 2];
    const auto content = container->getContentSize();
    if (mStretchChildren) {
        if (mVertical)
            child->setSize(content.first, child->getOuterSize().second, container);
        else
            child->setSize(child->getOuterSize().first, content.second, container);
    }
    const auto size = child->getOuterSize();
    const auto p = previous->getOffsetPosition();
    const auto ps = previous->getOuterSize();
    // A hidden predecessor adds neither extent nor gap, so the new child lands on its position.
    const int extent = previous->isVisible() ? (mVertical ? ps.second : ps.first) + mSpacing : 0;
    const int along = (mVertical ? p.second : p.first) + extent;
    int across = 0;
    if (mVertical && mHCenter)
        across = (content.first - size.first) / 2;
    else if (!mVertical && mVCenter)
        across = (content.second - size.second) / 2;
    if (mVertical)
        child->setPosition(across, along);
    else
        child->setPosition(along, across);
}

std::pair<int, int> FlowLayout::getPreferredSize()
{
    int along = 0, across = 0, visible = 0;
    for (Panel* child : children) {
        if (!child->isVisible())
            continue;
        const auto outer = child->getOuterSize();
        along += mVertical ? outer.second : outer.first;
        across = std::max(across, mVertical ? outer.first : outer.second);
        ++visible;
    }
    // Three visible children 20 high with a spacing of 5 need 3 * 20 + 2 * 5 = 70.
    if (visible > 0)
        along += (visible - 1) * mSpacing;
    const int* in = container ? container->insets : nullptr;
    const int w = (mVertical ? across : along) + (in ? in[0] + in[2] : 0);
    const int h = (mVertical ? along : across) + (in ? in[1] + in[3] : 0);
    return {w, h};
}

void FlowLayout::doLayout()
{
    if (!container || children.empty() || bulkLoading())
        return;
    const auto outer = container->getOuterSize();
    const auto content = container->getContentSize();
    const auto preferred = getPreferredSize();
    int start = 0;
    // With an outer height of 100 and a preferred one of 70 the column starts at 15; children that
    // need more than the container has give a negative start.
    if (mVertical && mVCenter)
        start = (outer.second - preferred.second) / 2;
    else if (!mVertical && mHCenter)
        start = (outer.first - preferred.first) / 2;
    Panel* previous = nullptr;
    for (Panel* child : children) {
        if (mStretchChildren) {
            if (mVertical)
                child->setSize(content.first, child->getOuterSize().second, container);
            else
                child->setSize(child->getOuterSize().first, content.second, container);
        }
        // Read after the stretching, as the new size decides the centring across.
        const auto size = child->getOuterSize();
        int along = start;
        if (previous) {
            const auto p = previous->getOffsetPosition();
            const auto ps = previous->getOuterSize();
            const int extent = previous->isVisible() ? (mVertical ? ps.second : ps.first) + mSpacing : 0;
            along = (mVertical ? p.second : p.first) + extent;
        }
        int across = 0;
        if (mVertical && mHCenter)
            across = (content.first - size.first) / 2;
        else if (!mVertical && mVCenter)
            across = (content.second - size.second) / 2;
        if (mVertical)
            child->setPosition(across, along);
        else
            child->setPosition(along, across);
        previous = child;
    }
}

std::unique_ptr<Layout> FlowLayout::clone(const VardaneContainer::CopyMapping& mapping, Panel* newContainer)
{
    // The copy is made unanimated, so children added to it later get no show animation from it.
    // Its child list is filled directly, which runs no layout pass here.
    auto copy = std::make_unique<FlowLayout>(mVertical, mSpacing, mVCenter, mHCenter, false, mDuration);
    copy->mStretchChildren = mStretchChildren;
    copy->setContainer(newContainer);
    copy->children = mapChildren(children, mapping);
    return copy;
}
