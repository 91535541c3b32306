/*
 * Builds a column of clickable rows and reports clicks on them. The add calls wrap a button or a
 * given element in a ListRow, which adoptRow puts among the panel's children and into the row
 * vector; dropped elements enter there too. Adding or removing a row makes the first row current
 * again and refits the height. Row and remove buttons report to handleAction, which updates the
 * selection, tells the row listeners and then fires the list's own action. The marking, clipping
 * and drawing methods share records of marked and drawn children to avoid walking old rows again.
 */
#include "gui/List.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/FlowLayout.h"
#include "gui/GuiElementEvent.h"
#include "gui/GuiManager.h"
#include "gui/GuiRenderOperation.h"
#include "gui/GuiTextureInfo.h"
#include "gui/ListRow.h"
#include "gui/TextArea.h"

namespace {
const char* const REMOVE_TEXT = "remove";

// Truncates toward zero: at scale 1.25, 20 pixels become 25 and 3 pixels become 3, not 4.
int scaled(float scale, int pixels) { return static_cast<int>(std::trunc(scale * static_cast<float>(pixels))); }
}  // namespace

// Construction

List::List() : Panel() { init(); }

List::List(const std::string& id, const std::string& name, bool isResizeable) : Panel(id, name)
{
    resizeable = isResizeable;
    init();
}

void List::init()
{
    guiScale = GuiManager::getSingleton()->getScale();
    rowHeight = scaled(guiScale, 20);
    auto flow = std::make_unique<FlowLayout>(1, scaled(guiScale, 3), false, false, false, 0.0f);
    flow->mStretchChildren = true;
    FlowLayout* placed = flow.get();
    setLayout(std::move(flow));
    placed->doLayout();
}

List::~List() = default;

int List::getSpacing() const
{
    auto* flow = dynamic_cast<FlowLayout*>(getLayout());
    return flow ? flow->mSpacing : 0;
}

// Rows

int List::rowButtonWidth(bool withRemoveButton) const
{
    // A remove button is a square of rowHeight, and the row button gives up that width: an outer
    // width of 200 with insets of 5 on both sides and a row height of 20 leaves 170.
    const int width = getOuterSize().first - insets[0] - insets[2] - (withRemoveButton ? rowHeight : 0);
    return std::max(0, width);
}

ListRow* List::createRow(const std::wstring& text, const std::string& removeTexture, const std::string& name,
                         int value, void* data, bool peerText)
{
    auto* button = new Button("button", "button");
    button->setSize(rowButtonWidth(!removeTexture.empty()), rowHeight);
    button->caption = text;
    if (TextArea* captionArea = button->getCaption()) {
        if (peerText) {
            captionArea->mLocalize = false;
            captionArea->mPlainText = true;
        }
        captionArea->setText(text);
    }
    button->setSound(Button::SOUND_ENTERED, "list_over");
    button->setSound(Button::SOUND_CLICKED, "list_select");
    // Read while the row is made: changing highlightElements later does not restyle existing rows.
    if (highlightElements) {
        button->setTexture("Default/Button2/Toggle");
        button->useToggleLayout(true);
    } else {
        button->setTexture("Default/List/Button");
    }
    button->setCaptionInsets(scaled(guiScale, 10), 0, 0, 0);
    Button* removeButton = removeTexture.empty() ? nullptr : createRemoveButton(name, removeTexture, value);
    // Tells adoptRow that the row is newly built and not drawn yet. addElementAsRow leaves the
    // flag off, since its element may have been drawn before.
    makingRow = true;
    ListRow* row = appendRow(button, removeButton, name, text, value, data);
    makingRow = false;
    return row;
}

ListRow* List::addItem(const std::string& name, const std::string& utf8, int value, void* data, bool peerText)
{
    return createRow(utf8ToWide(utf8), std::string(), name, value, data, peerText);
}

ListRow* List::addItemWide(const std::string& name, const std::wstring& text, int value, bool peerText)
{
    return createRow(text, std::string(), name, value, nullptr, peerText);
}

ListRow* List::addItemWithData(const std::string& name, const std::string& utf8, void* data, bool peerText)
{
    return createRow(utf8ToWide(utf8), std::string(), name, -1, data, peerText);
}

ListRow* List::addItemWideWithData(const std::string& name, const std::wstring& text, void* data, bool peerText)
{
    return createRow(text, std::string(), name, -1, data, peerText);
}

ListRow* List::addElementAsRow(Panel* element, const std::string& name, const std::string& removeTexture,
                               void* data)
{
    if (!element)
        return nullptr;
    element->setSize(rowButtonWidth(!removeTexture.empty()), rowHeight);
    Button* removeButton = removeTexture.empty() ? nullptr : createRemoveButton(name, removeTexture, -1);
    return appendRow(element, removeButton, name, std::wstring(), -1, data);
}

// The button carries the row's name as its command, as the row button does; REMOVE_TEXT is what
// lets handleAction tell the two clicks apart. Returns null when the texture is not found.
Button* List::createRemoveButton(const std::string& name, const std::string& textureId, int value)
{
    auto* texture = ResourceMananger::getSingleton()->getResource<GuiTextureInfo>("Gui/Textures", textureId);
    if (!texture)
        return nullptr;
    auto* button = new Button(getId() + "/RemoveButton", GuiRect{0, 0, rowHeight, rowHeight}, "RemoveButton", texture,
                              false);
    button->mActionCommand = name;
    button->mActionText = REMOVE_TEXT;
    button->mActionValue = value;
    button->addActionListener(this);
    button->setSound(Button::SOUND_ENTERED, "entered");
    button->setSound(Button::SOUND_CLICKED, "abort");
    return button;
}

ListRow* List::appendRow(Panel* item, Button* removeButton, const std::string& name, const std::wstring& text,
                         int value, void* data)
{
    auto* row = new ListRow(item, removeButton, name, text, value, this, data);
    if (Button* selection = row->mButton) {
        selection->mActionCommand = name;
        selection->mActionValue = value;
        selection->mActionText = name;
        selection->addActionListener(this);
    }
    adoptRow(row);
    resetCurrent();
    fitHeight();
    return row;
}

void List::adoptRow(Panel* row)
{
    // A second row of a taken name would hide the first from the name table (and leak it on removal).
    // The name table holds every child by name (children are added under unique names).
    auto taken = nameTable.find(row->getName());
    // The id stays as it was, so findItem and handleAction, which compare ids, still match. A
    // second row "a" with serial 17 gets the key "a#17".
    if (taken != nameTable.end() && taken->second->getName() == row->getName())
        row->setName(row->getId() + "#" + std::to_string(row->getSerial()));
    // Any other element may hold drawn parts: from here on every child's clip follows again.
    const std::vector<VardaneContainer*>& before = getOrderedChildren();
    // The records match while the child count equals the drawn children plus freshRows, such as 3
    // + 2 = 5. A row from createRow then makes 6 and raises freshRows to 3. For another element
    // freshRows stays 0, so the count is off by one and updateClipRect takes the full walk.
    if (!makingRow || before.size() != drawnChildren.size() + freshRows) {
        drawnChildren = before;
        freshRows = 0;
    }
    add(row, -1, true);
    rows.push_back(row);
    if (makingRow && getOrderedChildren().size() == drawnChildren.size() + freshRows + 1)
        ++freshRows;
}

void List::resetCurrent()
{
    currentPosition = 0;
    currentRow = rows.empty() ? nullptr : rows.front();
}

// Counts rowHeight for each row, whatever an adopted element measures, and one spacing per row,
// the last included: 3 rows of 20 with spacing 3 and insets of 2 above and below give 23 * 3 + 4 =
// 73.
void List::fitHeight()
{
    if (!resizeable)
        return;
    const int count = static_cast<int>(rows.size());
    const int width = getSize().first;
    // The width stays the same, so the hold keeps validateTree out of the rows while setSize runs.
    // Putting the former hold back lets a caller's own hold outlast this call.
    const int held = holdRowsAtWidth(width);
    setSize(width, (getSpacing() + rowHeight) * count + insets[1] + insets[3]);
    holdRowsAtWidth(held);
}

int List::holdRowsAtWidth(int width)
{
    const int previous = fittingWidth;
    fittingWidth = width;
    return previous;
}

Panel* List::findItem(const std::string& name) const
{
    for (Panel* row : rows) {
        if (row->getId() == name)
            return row;
    }
    return nullptr;
}

// Null leaves no current row and, in single highlighted selection, switches the rows' highlights
// off. Without highlightElements just the current row and position change.
void List::selectItem(Panel* row)
{
    auto found = std::find(rows.begin(), rows.end(), row);
    currentPosition = found == rows.end() ? 0 : static_cast<size_t>(found - rows.begin());
    currentRow = row;
    if (!highlightElements)
        return;
    // Multiple selection adds this row and leaves the others alone; a row that does not end up
    // toggled stays out of selectedRows.
    if (multiSelection) {
        if (auto* listRow = dynamic_cast<ListRow*>(row)) {
            listRow->setSelected(true);
            // The rows shown toggled are the selected rows, whoever toggled them.
            if (listRow->isSelected() && found != rows.end())
                selectedRows.insert(row);
        }
        return;
    }
    for (Panel* each : rows) {
        if (auto* listRow = dynamic_cast<ListRow*>(each))
            listRow->setSelected(each == currentRow);
    }
}

void List::selectItemsByName(const std::string& name)
{
    // The last match ends up as the current row, and in single selection it is the one left
    // highlighted.
    const std::vector<Panel*> snapshot = rows;
    for (Panel* row : snapshot) {
        if (row->getId() == name)
            selectItem(row);
    }
}

// The row must be in rows, since erasing the end iterator is undefined; the callers take it from
// there or look it up first. Without retire the row is not deleted and the caller has to take care
// of it.
void List::detachRow(Panel* row, bool retire)
{
    selectedRows.erase(row);
    rows.erase(std::find(rows.begin(), rows.end(), row));
    if (currentRow == row)
        currentRow = nullptr;
    Panel::removeChild(row, false);
    // A click may still be running inside the row (its button walks its listeners): delete it later.
    if (retire)
        GuiManager::getSingleton()->removeLater(row);
}

void List::removeRowByName(const std::string& name)
{
    if (currentRow && currentRow->getId() == name)
        currentRow = nullptr;
    if (Panel* row = findItem(name))
        detachRow(row, true);
    resetCurrent();
    fitHeight();
}

void List::removeChild(VardaneContainer* child, bool deleteChild)
{
    Panel* panel = child ? child->asPanel() : nullptr;
    // Children that are not rows follow the base rule. For a row, false leaves it detached but
    // alive, which elementDropped relies on when it moves a row from one list to another.
    if (!panel || std::find(rows.begin(), rows.end(), panel) == rows.end()) {
        Panel::removeChild(child, deleteChild);
        return;
    }
    detachRow(panel, deleteChild);
    resetCurrent();
    fitHeight();
}

void List::clear()
{
    const std::vector<Panel*> taken = rows;
    for (Panel* row : taken)
        detachRow(row, true);
    rows.clear();
    selectedRows.clear();
    resetCurrent();
    fitHeight();
}

void List::addRowListener(RowListener* listener)
{
    if (listener)
        rowListeners.push_back(listener);
}

void List::removeRowListener(RowListener* listener)
{
    auto found = std::find(rowListeners.begin(), rowListeners.end(), listener);
    if (found != rowListeners.end())
        rowListeners.erase(found);
}

// Clicks

void List::handleAction(ActionEvent& event)
{
    // A click's command is the row's id. The loop does not stop at a match, so among rows sharing
    // an id the last becomes current. Remove clicks pass through here too.
    for (size_t i = 0; i < rows.size(); ++i) {
        Panel* row = rows[i];
        auto* listRow = dynamic_cast<ListRow*>(row);
        if (row->getId() == event.mCommand) {
            currentRow = row;
            currentPosition = i;
            if (multiSelection && listRow) {
                if (listRow->isSelected())
                    selectedRows.insert(row);
                else
                    selectedRows.erase(row);
            }
        } else if (highlightElements && !multiSelection && listRow) {
            listRow->setSelected(false);
        }
    }
    if (!currentRow)
        return;
    // Copies: listeners may remove rows, clear the list or change the listeners while they are told.
    RowRecord record{currentRow, this};
    const std::vector<RowListener*> listeners = rowListeners;
    for (RowListener* listener : listeners) {
        // Looked up again in the live vector, so a listener taken out by an earlier one is not
        // called.
        if (std::find(rowListeners.begin(), rowListeners.end(), listener) != rowListeners.end())
            listener->rowChosen(record);
    }
    // A list with id "ships" reports "ships" for a choice and "ships/Remove" for a remove click.
    // The row is not taken out here; that is left to whoever handles the action.
    const std::string command = event.mText == REMOVE_TEXT ? getId() + "/Remove" : getId();
    ActionEvent own(command, event.mValue, this, event.mCommand, std::wstring());
    fireAction(own);
}

// Mouse and drops

void List::invalidateLayout() { updatePosition(); }

void List::validateTree()
{
    if (fittingWidth >= 0 && fittingWidth == getSize().first) {
        invalidateLayout();
        return;
    }
    Panel::validateTree();
}

void List::updatePosition()
{
    const std::vector<VardaneContainer*>& now = getOrderedChildren();
    // The shortcut needs the marked children to be an unchanged prefix: with 3 marked and 2
    // appended, just indices 3 and 4 are handled. A removal or a new order leads to the full pass.
    if (childrenMarked && now.size() >= markedChildren.size() &&
        std::equal(markedChildren.begin(), markedChildren.end(), now.begin())) {
        // Marked and not drawn since: only the children added behind them need marking.
        setDirty(true);
        const size_t from = markedChildren.size();
        markedChildren.insert(markedChildren.end(), now.begin() + static_cast<std::ptrdiff_t>(from), now.end());
        for (size_t i = from; i < markedChildren.size(); ++i) {
            if (Panel* panel = markedChildren[i]->asPanel())
                panel->updatePosition();
        }
        return;
    }
    Panel::updatePosition();
    markedChildren = getOrderedChildren();
    childrenMarked = true;
}

void List::updateClipRect()
{
    const std::vector<VardaneContainer*>& now = getOrderedChildren();
    // The children behind the drawn prefix must number exactly freshRows; a removal or reordering
    // fails this and gets the full update.
    if (now.size() != drawnChildren.size() + freshRows ||
        !std::equal(drawnChildren.begin(), drawnChildren.end(), now.begin())) {
        Panel::updateClipRect();
        return;
    }
    if (GuiRenderOperation* own = getRenderOperation())
        own->setClipRect(getClipRect());
    for (VardaneContainer* child : drawnChildren) {
        if (Panel* panel = child->asPanel())
            panel->updateClipRect();
    }
}

void List::collectRenderOperations(std::vector<GuiRenderOperation*>& normal, std::vector<GuiRenderOperation*>& top)
{
    // Drawing uses up the marks, so the next updatePosition has to mark the children again. The
    // present children become the drawn baseline, and rows added since then stop being fresh.
    childrenMarked = false;
    markedChildren.clear();
    drawnChildren = getOrderedChildren();
    freshRows = 0;
    Panel::collectRenderOperations(normal, top);
}

bool List::mouseMoved(GameMessage&) { return true; }

bool List::elementDropped(Panel* dropped, GameMessage& event, IntPair)
{
    if (!dropped)
        return false;
    GuiElementEvent guiEvent;
    guiEvent.source = this;
    guiEvent.input = &event;
    guiEvent.dropped = dropped;
    if (fireGuiEvent(GUI_EVENT_DROPPED, guiEvent))
        return true;
    // Dropping one of the list's own children counts as handled and keeps the row order.
    if (dropped->getParent() == this)
        return true;
    if (VardaneContainer* previous = dropped->getParent())
        previous->removeChild(dropped, false);
    adoptRow(dropped);
    resetCurrent();
    fitHeight();
    return true;
}

bool List::handleMouseEvent(GameMessage& event)
{
    if (!isVisible())
        return false;
    bool inside = false;
    trackHover(event, inside);
    // First to last, unlike the element base; a copy, as a row's click may take rows out.
    bool childConsumed = false;
    const std::vector<VardaneContainer*> ordered = getOrderedChildren();
    for (VardaneContainer* child : ordered) {
        Panel* panel = child->asPanel();
        // The parent test skips children that an earlier child's handler took out of the list.
        if (panel && panel->getParent() == this && panel->handleMouseEvent(event)) {
            childConsumed = true;
            break;
        }
    }
    if (!isHovered())
        return false;
    if (childConsumed)
        return true;
    // The handlers' results are ignored: a hovered list takes the event even on a channel without
    // a case.
    switch (event.channel) {
    case 1: mouseMoved(event); break;
    case 2: mousePressed(event); break;
    case 3: mouseReleased(event); break;
    case 4: mouseDragged(event); break;
    default: break;
    }
    return true;
}

// Copies

Panel* List::instantiate(const std::string& id, const std::string& name)
{
    // Made with resizeable off, so fitHeight does nothing while the contents are copied; cloneInto
    // sets the real flag last.
    auto* copy = new List(id, name, false);
    cloneInto(copy);
    return copy;
}

void List::cloneInto(Panel* target)
{
    Panel::cloneInto(target);
    auto* list = dynamic_cast<List*>(target);
    if (!list)
        return;
    // init gave the copy the default spacing, so the layout runs again with the original's.
    if (auto* flow = dynamic_cast<FlowLayout*>(list->getLayout())) {
        flow->mSpacing = getSpacing();
        flow->doLayout();
    }
    list->resizeable = resizeable;
}
