/*
 * Wraps an item, and optionally a second element at its right, into one panel that acts as a list
 * entry. The constructor sizes the row, places its parts and looks up the button through which
 * setSelected and isSelected work. Mouse events reach the children from the top down before the
 * row's own handlers, except for left-button drags, which the row tries first.
 */
#include "gui/ListRow.h"

#include <algorithm>
#include <memory>

#include "core/MouseMessage.h"
#include "gui/BorderLayout.h"
#include "gui/Button.h"

namespace {
const int BUTTON_TYPE = 3;
const int LEFT_HELD = 1;
}  // namespace

ListRow::ListRow(Panel* item, Panel* second, const std::string& name, const std::wstring& text, int value,
                 List* list, void* userData)
    : Panel(name, name), mItem(item), mValue(value), mList(list), mUserData(userData)
{
    caption = text;
    const int itemWidth = item ? item->getOuterSize().first : 0;
    const int itemHeight = item ? item->getOuterSize().second : 0;
    const int secondWidth = second ? second->getOuterSize().first : 0;
    // The base call sizes the row alone, before its parts are added: an item 180 wide and a remove
    // button of 20 give 200.
    Panel::setSize(itemWidth + secondWidth, itemHeight);
    if (second) {
        auto border = std::make_unique<BorderLayout>(true, true, false);
        setLayout(std::move(border));
        add(item, BorderLayout::CENTER, true);
        add(second, BorderLayout::EAST, true);
        if (Layout* placement = getLayout())
            placement->doLayout();
    } else if (item) {
        add(item, -1, true);
    }
    mButton = findSelectionButton(item);
}

ListRow::ListRow(const std::string& id, const std::string& name) : Panel(id, name) {}

Button* ListRow::findSelectionButton(Panel* item)
{
    if (!item)
        return nullptr;
    // The first direct child named "_button" decides, even when the item is a button itself.
    for (VardaneContainer* child : item->getChildren()) {
        if (child->getName() != "_button")
            continue;
        // A "_button" child of another type ends the search with null; the item itself is not
        // tried.
        return child->getElementType() == BUTTON_TYPE ? dynamic_cast<Button*>(child) : nullptr;
    }
    return item->getElementType() == BUTTON_TYPE ? dynamic_cast<Button*>(item) : nullptr;
}

void ListRow::setSelected(bool selected)
{
    // toggle flips the state, so the comparison keeps a repeated call from undoing the selection.
    if (!mButton || !mButton->isToggleable() || mButton->isToggled() == selected)
        return;
    mButton->toggle(false);
}

bool ListRow::isSelected() const { return mButton && mButton->isToggled(); }

// The list's layout stretches the row; its own parts follow at once (layout invalidation is a no-op).
void ListRow::setSize(int w, int h, VardaneContainer* caller)
{
    Panel::setSize(w, h, caller);
    // Without a layout the item fills the row, unless it has moved to another parent.
    if (Layout* placement = getLayout())
        placement->doLayout();
    else if (mItem && mItem->getParent() == this)
        mItem->setSize(w, h, this);
}

void ListRow::invalidateLayout() { updatePosition(); }

bool ListRow::mouseMoved(GameMessage&) { return true; }

bool ListRow::handleMouseEvent(GameMessage& event)
{
    if (!isVisible() || hideCounter != 0 || showCounter != 0)
        return false;
    bool inside = false;
    bool reported = trackHover(event, inside);
    if (isHovered() && event.channel == 4) {
        const auto* mouse = dynamic_cast<const MouseMessage*>(&event);
        // The row gets this drag before its children, so it can be dragged although a button
        // covers it. With further mouse buttons down, or when the row declines, the children get
        // their turn.
        if (mouse && mouse->mouseState && mouse->mouseState->buttons == LEFT_HELD && mouseDragged(event))
            return true;
    }
    // Topmost child first; a copy, as a child's handler may change the list of children.
    const std::vector<VardaneContainer*> ordered = getOrderedChildren();
    // The index is unsigned, so it is tested before the decrement; an empty list skips the loop.
    for (size_t i = ordered.size(); i-- > 0;) {
        Panel* child = ordered[i]->asPanel();
        if (child && child->handleMouseEvent(event))
            return true;
    }
    // A hover change uses up the event, but not before the children were offered it.
    if (reported)
        return true;
    if (!isHovered())
        return false;
    return dispatchOwn(event);
}

bool ListRow::dispatchOwn(GameMessage& event)
{
    bool handled = false;
    switch (event.channel) {
    case 1: handled = mouseMoved(event); break;
    case 2: handled = mousePressed(event); break;
    case 3: handled = mouseReleased(event); break;
    case 4: handled = mouseDragged(event); break;
    case 5: handled = mouseDoubleClicked(event); break;
    default: break;
    }
    // A modal row also takes events that its handlers declined.
    return handled || isModal();
}

Panel* ListRow::instantiate(const std::string& id, const std::string& name)
{
    auto* copy = new ListRow(id, name);
    cloneInto(copy);
    return copy;
}

void ListRow::cloneInto(Panel* target)
{
    Panel::cloneInto(target);
    if (auto* row = dynamic_cast<ListRow*>(target)) {
        row->mValue = mValue;
        row->mList = mList;
    }
}
