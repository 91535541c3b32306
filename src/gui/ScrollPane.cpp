/*
 * Lets a window of fixed size show a larger inner panel by moving that panel against its starting
 * position, the origin. layout() sizes the panel, decides which bars are needed, creates, attaches
 * or detaches them and puts everything back to the unscrolled state. After that, a dragged bar
 * arrives through valueChanged() and the wheel through handleMouseEvent(); both end in the scroll
 * methods, which set the bar and move the panel together. Layout needs an inner panel, a parent
 * and a scroll-bar model, and does nothing until all three are there.
 */
#include "gui/ScrollPane.h"

#include <algorithm>
#include <cmath>

#include "core/MouseMessage.h"
#include "gui/ScrollbarModel.h"
#include "gui/Slider.h"

namespace {

int truncated(float value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<int>(std::max(-2147483647.0f, std::min(2147483647.0f, value)));
}

}  // namespace

ScrollPane::ScrollPane() : ScrollPane(std::string(), std::string()) { setRelativeSize(1.0f, 1.0f); }

ScrollPane::ScrollPane(const std::string& id, const std::string& name) : Panel(id, name) {}

// A bar detached by the last layout is no child: it is deleted here, the attached ones with the children.
ScrollPane::~ScrollPane()
{
    for (Slider* bar : {verticalBar, horizontalBar}) {
        if (bar && bar->getParent() != this)
            delete bar;
    }
}

int ScrollPane::parseBehaviour(const std::string& word)
{
    if (word == "always")
        return ALWAYS;
    if (word == "never")
        return NEVER;
    // Every other word, the empty one included, means automatic.
    return AUTOMATIC;
}

// Content

void ScrollPane::setInnerPanel(Panel* panel)
{
    if (!panel)
        return;
    // A panel that is already a child, as in a copied pane, is not added a second time.
    if (!findChild(panel->getName(), false))
        add(panel, -1, true);
    innerPanel = panel;
    const IntPair preferred = panel->getPreferredSize();
    panel->setSize(preferred.first, preferred.second, this);
    if (panel->isPacked())
        panel->pack(fixWidth, fixHeight);
    // The place the panel has after packing becomes the unscrolled position; scrolling subtracts
    // from it and layout() returns to it.
    origin[0] = panel->getPosition().first;
    origin[1] = panel->getPosition().second;
    updatePosition();
}

void ScrollPane::addPanels(const std::vector<Panel*>& panels)
{
    // Without an inner panel the given panels are not taken over; they stay with the caller.
    if (!innerPanel)
        return;
    for (Panel* panel : panels)
        innerPanel->add(panel, -1, true);
    invalidateLayout();
}

void ScrollPane::clearContent(bool deleteChildren)
{
    if (innerPanel)
        innerPanel->removeAllChildren(deleteChildren);
    invalidateLayout();
}

Panel* ScrollPane::findInContent(const std::string& name) const
{
    VardaneContainer* found = innerPanel ? innerPanel->findChild(name, false) : nullptr;
    return found ? found->asPanel() : nullptr;
}

// Layout

int ScrollPane::thickness() const
{
    const IntPair outer = getOuterSize();
    const int room = std::max(0, std::min(outer.first, outer.second));
    // A bar is no thicker than the pane's shorter side: a model thickness of 20 in a pane of 300
    // by 12 gives 12. No model or a negative thickness gives 0.
    return std::max(0, std::min(scrollbarModel ? scrollbarModel->thickness : 0, room));
}

// The layout is not deferred: each call runs the whole of layout() at once, which also scrolls
// back to the start.
void ScrollPane::invalidateLayout() { layout(); }

void ScrollPane::validateTree()
{
    invalidateLayout();
    if (innerPanel)
        innerPanel->validateTree();
}

void ScrollPane::layout()
{
    // createBars() reads the model without a check of its own, so this test has to come first.
    if (!innerPanel || !getParent() || !scrollbarModel)
        return;
    const IntPair preferred = innerPanel->getPreferredSize();
    innerPanel->setSize(preferred.first, preferred.second, this);
    innerPanel->setPosition(origin[0], origin[1]);
    const IntPair content = getContentSize();
    const IntPair pane = getOuterSize();
    const IntPair natural = innerPanel->getOuterSize();
    // A fixed side gives up room only to a bar that is shown: a detached bar takes none. Whether a bar shows
    // can depend on the room the other one takes, so the needs settle in a second pass.
    const int T = thickness();
    bool needVertical = false;
    bool needHorizontal = false;
    IntPair inner = natural;
    // Example with fixWidth, automatic bars, pane and content 100 by 100, a natural size of 80 by
    // 150 and T = 10: the first pass gives width 100 and finds that the vertical bar is needed;
    // the second takes the bar's room off and gives width 90.
    for (int pass = 0; pass < 2; ++pass) {
        // A needed bar shows when it exists or is about to be made.
        const bool verticalShown = needVertical && (verticalBar || verticalBehaviour != NEVER);
        const bool horizontalShown = needHorizontal && (horizontalBar || horizontalBehaviour != NEVER);
        inner = natural;
        if (fixWidth)
            inner.first = std::max(0, content.first - (verticalShown ? T : 0));
        if (fixHeight)
            inner.second = std::max(0, content.second - (horizontalShown ? T : 0));
        needVertical = pane.second < inner.second || verticalBehaviour == ALWAYS;
        needHorizontal = inner.first > pane.first || horizontalBehaviour == ALWAYS;
    }
    // Only a fixed side takes the computed size; the other keeps the one the panel has now.
    if (fixWidth || fixHeight) {
        const IntPair size = innerPanel->getSize();
        innerPanel->setSize(fixWidth ? inner.first : size.first, fixHeight ? inner.second : size.second, this);
    }
    // Order matters: bars must exist before they can be attached, and they are placed last, when
    // both needs are settled.
    createBars(needVertical, needHorizontal);
    attachBar(verticalBar, "vscrollbar", needVertical);
    if (verticalBar && !needVertical && verticalBar->getParent() == this) {
        // Detached but not deleted: the pointer is kept, so a later layout can attach the same bar
        // with its listener.
        removeChild(verticalBar, false);
        insets[2] = 0;
    }
    attachBar(horizontalBar, "hscrollbar", needHorizontal);
    if (horizontalBar && !needHorizontal && horizontalBar->getParent() == this)
        removeChild(horizontalBar, false);
    placeBars(needVertical, needHorizontal);
    notifyObservers(this);
}

void ScrollPane::createBars(bool needVertical, bool needHorizontal)
{
    const IntPair pane = getOuterSize();
    const int T = thickness();
    // A bar is made even when it is not needed yet; it then stays detached until a layout needs
    // it.
    if (!verticalBar && verticalBehaviour != NEVER) {
        // Each bar stops short of the other one. In a pane of 200 by 100 with T = 10 and both
        // needed, the vertical bar is 10 by 90 at x 190 and the horizontal one 190 by 10 at y 90,
        // leaving the corner free.
        const GuiRect rect{pane.first - T, 0, T, needHorizontal ? pane.second - T : pane.second};
        verticalBar = new Slider(getId() + "/vscrollbar", "vscrollbar", rect, true, scrollbarModel->vScrollbarTexture,
                                 scrollbarModel->vPusherTexture,
                                 {scrollbarModel->vPusherSize[0], scrollbarModel->vPusherSize[1]}, 0.0f);
        adoptBar(verticalBar);
    }
    if (!horizontalBar && horizontalBehaviour != NEVER) {
        const GuiRect rect{0, pane.second - T, needVertical ? pane.first - T : pane.first, T};
        horizontalBar = new Slider(getId() + "/hscrollbar", "hscrollbar", rect, false,
                                   scrollbarModel->hScrollbarTexture, scrollbarModel->hPusherTexture,
                                   {scrollbarModel->hPusherSize[0], scrollbarModel->hPusherSize[1]}, 0.0f);
        adoptBar(horizontalBar);
    }
}

void ScrollPane::adoptBar(Slider* bar)
{
    // The bar is clipped by the pane's rectangle instead of its own, and its drags come back to
    // valueChanged().
    bar->clipWithParent = true;
    bar->addSliderListener(this);
}

void ScrollPane::attachBar(Slider* bar, const char* name, bool needed)
{
    // The lookup by name keeps a bar that is still attached from being added twice.
    if (bar && needed && !findChild(name, false))
        add(bar, -1, true);
}

void ScrollPane::placeBars(bool needVertical, bool needHorizontal)
{
    const IntPair pane = getOuterSize();
    const int T = thickness();
    if (verticalBar) {
        // Repeated at each layout, because the pane may have another size than when the bar was
        // made.
        verticalBar->setBounds(pane.first - T, 0, T, std::max(0, needHorizontal ? pane.second - T : pane.second));
        // The inner panel was just put back to its origin, so the bar has to show 0 as well.
        verticalBar->setValue(0.0f);
    }
    if (horizontalBar) {
        horizontalBar->setBounds(0, pane.second - T, std::max(0, needVertical ? pane.first - T : pane.first), T);
        horizontalBar->setValue(0.0f);
    }
}

// Scrolling

void ScrollPane::scrollTo(float fraction)
{
    // setValue() reports valueSet and not valueChanged, so moving the bar from here does not lead
    // back into this method.
    if (verticalBar)
        verticalBar->setValue(fraction);
    if (!innerPanel)
        return;
    // The range is the part of the panel that does not fit, plus the insets. A panel 300 high in a
    // pane 100 high without insets has a range of 200; fraction 0.5 puts it 100 above its origin.
    const int range = innerPanel->getOuterSize().second - getOuterSize().second + insets[1] + insets[3];
    innerPanel->setPosition(innerPanel->getPosition().first, origin[1] - truncated(range * fraction));
}

void ScrollPane::scrollHorizontallyTo(float fraction)
{
    if (horizontalBar)
        horizontalBar->setValue(fraction);
    if (!innerPanel)
        return;
    // Same calculation across: insets 0 and 2 belong to the width, 1 and 3 to the height.
    const int range = innerPanel->getOuterSize().first - getOuterSize().first + insets[0] + insets[2];
    innerPanel->setPosition(origin[0] - truncated(range * fraction), innerPanel->getPosition().second);
}

void ScrollPane::valueChanged(SliderEvent& event)
{
    // The source decides the direction; an event from any other slider, or without a source, is
    // ignored.
    if (event.source && event.source == verticalBar)
        scrollTo(event.getValue());
    else if (event.source && event.source == horizontalBar)
        scrollHorizontallyTo(event.getValue());
}

// Mouse: nothing from outside the pane reaches its children.
bool ScrollPane::handleMouseEvent(GameMessage& event)
{
    if (!isVisible() || hideCounter != 0 || showCounter != 0)
        return false;
    bool inside = false;
    bool result = trackHover(event, inside);
    // Outside the pane nothing is passed on, but a modal pane still reports the event as handled.
    if (!inside)
        return isModal() || result;
    const auto* mouse = dynamic_cast<const MouseMessage*>(&event);
    const int wheel = mouse && mouse->mouseState ? mouse->mouseState->relZ : 0;
    // The wheel works only while the vertical bar is attached; a detached bar means there is
    // nothing to scroll.
    if (wheel != 0 && verticalBar && findChild("vscrollbar", false)) {
        const float current = verticalBar->getValue();
        // A negative wheel movement scrolls towards the end, one tenth of the range at a time,
        // held within 0 to 1: from 0.95 it goes to 1, not 1.05.
        scrollTo(wheel < 0 ? std::min(1.0f, current + WHEEL_STEP) : std::max(0.0f, current - WHEEL_STEP));
        return true;
    }
    const std::vector<VardaneContainer*>& ordered = getOrderedChildren();
    for (size_t i = ordered.size(); i-- > 0;) {
        // The list is a reference and a child's handler may shorten it, so the index is checked
        // again before use.
        if (i >= ordered.size())
            continue;
        Panel* child = ordered[i]->asPanel();
        if (child && child->handleMouseEvent(event))
            return true;
    }
    bool handled = false;
    // Reached only when no child took the event; the pane then handles it itself.
    switch (event.channel) {
    case 1: handled = mouseMoved(event); break;
    case 2: handled = mousePressed(event); break;
    case 3: handled = mouseReleased(event); break;
    case 4: handled = mouseDragged(event); break;
    case 5: handled = mouseDoubleClicked(event); break;
    default: break;
    }
    return isModal() || handled || result;
}

void ScrollPane::childChanged(void* argument)
{
    updatePosition();
    Panel::childChanged(argument);
}

// Copies

Panel* ScrollPane::instantiate(const std::string& copyId, const std::string& copyName)
{
    auto* copy = new ScrollPane(copyId, copyName);
    cloneInto(copy);
    return copy;
}

void ScrollPane::cloneInto(Panel* target)
{
    // The base copy comes first: the lookups by name below need the children it made.
    Panel::cloneInto(target);
    auto* copy = dynamic_cast<ScrollPane*>(target);
    if (!copy)
        return;
    copy->verticalBehaviour = verticalBehaviour;
    copy->horizontalBehaviour = horizontalBehaviour;
    // Both flags must be set before setInnerPanel(), which hands them to pack().
    copy->fixWidth = fixWidth;
    copy->fixHeight = fixHeight;
    if (innerPanel) {
        VardaneContainer* inner = copy->findChild(innerPanel->getName(), false);
        if (Panel* panel = inner ? inner->asPanel() : nullptr)
            copy->setInnerPanel(panel);
    }
    copy->scrollbarModel = scrollbarModel;
    copy->updatePosition();
    // The copied bars were made for this pane: they must scroll the copy, never this pane.
    VardaneContainer* vertical = copy->findChild("vscrollbar", false);
    VardaneContainer* horizontal = copy->findChild("hscrollbar", false);
    // A bar that was detached here has no counterpart among the copied children; the pointer
    // becomes null and a later layout of the copy makes a new bar.
    copy->verticalBar = dynamic_cast<Slider*>(vertical);
    copy->horizontalBar = dynamic_cast<Slider*>(horizontal);
    for (Slider* bar : {copy->verticalBar, copy->horizontalBar}) {
        if (!bar)
            continue;
        // Copying a slider copies its listener pointers too, so this pane is still in the list and
        // is exchanged for the copy.
        std::replace(bar->listeners.begin(), bar->listeners.end(), static_cast<SliderListener*>(this),
                     static_cast<SliderListener*>(copy));
        // Added only when the exchange did not already put it there; otherwise the copy would be
        // told of each drag twice.
        if (std::find(bar->listeners.begin(), bar->listeners.end(), copy) == bar->listeners.end())
            bar->addSliderListener(copy);
    }
}
