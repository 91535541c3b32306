/*
 * Runs a drop-down selector made of a caption button, an open button and a list in a scroll pane.
 * createParts builds the tree once; entries added after that go to the list, refit the drop-down
 * and put the first row in the caption. A click on either button reaches handleAction, which opens
 * or closes the list, while a picked row arrives in rowChosen, which shows it, closes the list and
 * fires the combo box's own action. openList and closeList keep the open flag, the drop-down's
 * visibility and the popup registration in step.
 */
#include "gui/ComboBox.h"

#include <algorithm>
#include <memory>

#include "audio/AudioManagers.h"
#include "audio/SoundMessage.h"
#include "core/MouseMessage.h"
#include "core/ResourceMananger.h"
#include "gui/ActionEvent.h"
#include "gui/BorderLayout.h"
#include "gui/Button.h"
#include "gui/FlowLayout.h"
#include "gui/GuiManager.h"
#include "gui/GuiResourceLookup.h"
#include "gui/GuiTextureInfo.h"
#include "gui/List.h"
#include "gui/ListRow.h"
#include "gui/RenderWindowSize.h"
#include "gui/ScrollPane.h"
#include "gui/ScrollbarModel.h"
#include "gui/TextArea.h"

namespace {
const int PLAY = 0;
const int BUTTON_TYPE = 3;
const int RELEASED = 3;

// Gives null for a null element, another element type or a failed cast, so callers need to test
// only the result.
Button* asButton(VardaneContainer* element)
{
    return element && element->getElementType() == BUTTON_TYPE ? dynamic_cast<Button*>(element) : nullptr;
}
}  // namespace

const char* const ComboBox::OPEN_COMMAND = "cmd_openList";

// Construction

ComboBox::ComboBox() : Panel() { init(); }

ComboBox::ComboBox(const std::string& id, const std::string& name) : Panel(id, name) { init(); }

void ComboBox::init()
{
    mActionCommand = "unknown";
    mActionValue = -1;
    // Without this receiver the messages broadcast by playSound would not reach the sound manager;
    // the destructor takes it out again.
    if (MessageReceiver* sounds = getSoundManagerReceiver())
        getSoundDispatcher().addReceiver(sounds, false);
}

ComboBox::~ComboBox()
{
    if (MessageReceiver* sounds = getSoundManagerReceiver())
        getSoundDispatcher().removeReceiver(sounds);
}

void ComboBox::createParts()
{
    // The flag is set only at the end, once all the parts exist, and a second call must not add a
    // second set of children.
    if (built)
        return;
    setTexture(enabled ? texture : disabledTexture);
    open = false;
    overlappingAllowed = true;
    const IntPair outer = getOuterSize();

    elementsPanel = new Panel("elementsPanel", "elementsPanel");
    elementsPanel->setSize(outer.first, openButtonHeight);
    elementsPanel->setLayout(std::make_unique<BorderLayout>(true, true, false));
    elementsPanel->setPosition(0, 0);

    createDropDown();

    openButton = createPartButton("btnOpenList", openButtonTexture);
    openButton->setSize(openButtonWidth, openButtonHeight);
    captionButton = createPartButton("btnTAclick", "Default/Button3");
    if (TextArea* captionArea = captionButton->getCaption())
        captionArea->setModel(captionTextModel.empty() ? "Default/Button" : captionTextModel);

    elementsPanel->add(captionButton, BorderLayout::CENTER, true);
    elementsPanel->add(openButton, BorderLayout::EAST, true);
    add(elementsPanel, -1, true);
    add(dropDown, -1, true);
    built = true;
}

void ComboBox::createDropDown()
{
    const IntPair outer = getOuterSize();
    dropDown = new Panel("comboboxBackground", "comboboxBackground");
    dropDown->setVisible(false, false);
    dropDown->drawOnTop = true;
    dropDown->setDirty(true);
    // The drop-down lies below or above the combo box's own rectangle, so clipping it to the
    // parent would cut it away.
    dropDown->clipToParent = false;
    // At least minListWidth wide: a combo box 150 wide with a minimum of 200 gets a list of 200.
    dropDown->setSize(std::max(minListWidth, outer.first), outer.second);
    dropDown->setPosition(0, outer.second);
    dropDown->setTexture(dropDownTexture);

    auto* pane = new ScrollPane("comboboxScrollpane", "comboboxScrollpane");
    pane->setRelativeSize(1.0f, 1.0f);
    pane->fixWidth = true;
    pane->fixHeight = false;
    pane->setScrollbarModel(findGuiResource<ScrollbarModel>("Gui/ScrollbarModels", "Scrollbar01"));
    pane->updatePosition();
    auto* inner = new Panel("innerPanel", "innerPanel");
    auto flow = std::make_unique<FlowLayout>(1, 0, false, false, false, 0.0f);
    flow->mStretchChildren = true;
    inner->setLayout(std::move(flow));
    inner->getLayout()->doLayout();
    // The pane sizes its inner panel by the preferred size: packed, it follows the list's height.
    inner->pack(true, false);
    pane->setInnerPanel(inner);
    pane->verticalBehaviour = ScrollPane::AUTOMATIC;
    pane->horizontalBehaviour = ScrollPane::NEVER;
    dropDown->add(pane, -1, true);

    list = new List("comboboxlist", "comboboxlist", true);
    list->addRowListener(this);
    list->setRelativeSize(1.0f, 1.0f);
    inner->add(list, -1, true);
    // The list joined the inner panel after the pane had taken that panel, so the pane has to lay
    // itself out again.
    pane->invalidateLayout();
}

Button* ComboBox::createPartButton(const std::string& name, const std::string& textureId)
{
    auto* info = ResourceMananger::getSingleton()->getResource<GuiTextureInfo>("Gui/Textures", textureId);
    auto* button = new Button(name, GuiRect{}, name, info, false);
    wireButton(button);
    return button;
}

// Both buttons carry the same command, the one handleAction looks for. cloneInto calls this again
// on the copied buttons so that they report to the copy.
void ComboBox::wireButton(Button* button)
{
    button->addActionListener(this);
    button->mActionCommand = OPEN_COMMAND;
    button->mActionValue = -1;
}

// Entries

ListRow* ComboBox::afterAdd(ListRow* row)
{
    // Each addition puts the first row back in the caption, whatever was shown before, so
    // selectItem belongs after the last entry has been added.
    if (Panel* first = list->getRows().empty() ? nullptr : list->getRows().front())
        showRow(first, first->getColour());
    fitDropDown();
    return row;
}

ListRow* ComboBox::addItem(const std::string& name, const std::string& utf8, int value, void* data, bool peerText)
{
    // There is no list before createParts; the entry is then dropped and null returned. The other
    // add methods do the same.
    if (!list)
        return nullptr;
    fitDropDown();
    return afterAdd(list->addItem(name, utf8, value, data, peerText));
}

ListRow* ComboBox::addItemWide(const std::string& name, const std::wstring& text, int value, bool peerText)
{
    if (!list)
        return nullptr;
    fitDropDown();
    return afterAdd(list->addItemWide(name, text, value, peerText));
}

ListRow* ComboBox::addItemWithData(const std::string& name, const std::string& utf8, void* data, bool peerText)
{
    if (!list)
        return nullptr;
    fitDropDown();
    return afterAdd(list->addItemWithData(name, utf8, data, peerText));
}

ListRow* ComboBox::addItemWideWithData(const std::string& name, const std::wstring& text, void* data, bool peerText)
{
    if (!list)
        return nullptr;
    fitDropDown();
    return afterAdd(list->addItemWideWithData(name, text, data, peerText));
}

void ComboBox::showRow(Panel* row, const Ogre::ColourValue& colour)
{
    if (!captionButton || !row)
        return;
    captionButton->caption = row->caption;
    if (TextArea* captionArea = captionButton->getCaption()) {
        // Someone else's words stay plain here as in the row.
        auto* listRow = dynamic_cast<ListRow*>(row);
        TextArea* rowArea = listRow && listRow->mButton ? listRow->mButton->getCaption() : nullptr;
        // Both flags are set before setText, so the new text is already handled under them. A row
        // without a button of its own counts as localized and not plain.
        captionArea->mLocalize = rowArea ? rowArea->mLocalize : true;
        captionArea->mPlainText = rowArea ? rowArea->mPlainText : false;
        captionArea->setText(row->caption);
    }
    captionButton->setColour(colour, true);
}

void ComboBox::selectItem(const std::string& name)
{
    if (!list)
        return;
    Panel* row = list->findItem(name);
    // An unknown name leaves both the caption and the list's selection as they were.
    if (!row)
        return;
    auto* listRow = dynamic_cast<ListRow*>(row);
    // Takes the colour of the row's button when it has one, as rowChosen does, so selecting from
    // code and by mouse look the same.
    showRow(row, listRow && listRow->mButton ? listRow->mButton->getColour() : row->getColour());
    list->selectItem(row);
}

void ComboBox::clear()
{
    if (!list)
        return;
    list->clear();
    if (captionButton) {
        // The button's caption string and its text area hold the text separately, so both are
        // emptied.
        captionButton->caption.clear();
        if (TextArea* captionArea = captionButton->getCaption())
            captionArea->setText(std::wstring());
    }
    if (dropDown) {
        if (auto* pane = dynamic_cast<Panel*>(dropDown->findChild("comboboxScrollpane", false)))
            pane->validateTree();
    }
    fitDropDown();
}

void ComboBox::fitDropDown()
{
    if (!list || !dropDown)
        return;
    // The preferred height decides whether the limit applies: with maxListHeight 200, a preferred
    // 340 gives 200 and the pane has to scroll, while a preferred 120 gives the list's present
    // outer height.
    const int height = list->getPreferredSize().second > maxListHeight ? maxListHeight : list->getOuterSize().second;
    const int width = std::max(minListWidth, getOuterSize().first);
    // Fitting moves no row within the list while the list keeps its width.
    const int held = list->holdRowsAtWidth(list->getSize().first);
    dropDown->setSize(width, height);
    // Found by the name given in createDropDown; if the two names differ, the drop-down is resized
    // but the pane inside it is silently left as it was.
    if (VardaneContainer* child = dropDown->findChild("comboboxScrollpane", false)) {
        if (Panel* pane = child->asPanel()) {
            const IntPair outer = dropDown->getOuterSize();
            pane->setSize(outer.first, outer.second);
            pane->validateTree();
        }
    }
    // Puts back the value the first call returned, so the hold lasts only for this fitting.
    list->holdRowsAtWidth(held);
}

// Opening and closing

void ComboBox::openList()
{
    if (!dropDown || !elementsPanel)
        return;
    const Ogre::Vector2 screen = getScreenPosition();
    const int windowHeight = getRenderWindowSize().second;
    const int dropHeight = dropDown->getOuterSize().second;
    const int panelHeight = elementsPanel->getOuterSize().second;
    int y = panelHeight;
    // The list opens downwards unless it would pass the window's bottom edge. In a window 600
    // high, with the combo box at y = 500, a panel of 30 and a list of 100, the sum 630 is too
    // much, so y becomes -100 and the list ends where the panel begins.
    if (dropHeight + panelHeight + static_cast<int>(screen.y) > windowHeight)
        y = -dropHeight;
    dropDown->setPosition(0, y);
    dropDown->setVisible(true, false);
    open = true;
    GuiManager::getSingleton()->addPopup(this);
    playSound(SOUND_OPEN);
}

void ComboBox::closeList()
{
    // Runs in full even when the list is already closed, closing sound included; setEnabled,
    // mouseReleased and handleMouseEvent test the open flag first.
    if (dropDown)
        dropDown->setVisible(false, false);
    open = false;
    GuiManager::getSingleton()->removePopup(this);
    playSound(SOUND_CLOSE);
}

void ComboBox::playSound(int soundEvent)
{
    auto found = getSounds().find(soundEvent);
    if (found == getSounds().end() || found->second.empty())
        return;
    SoundMessage message(getSerialNumber(), "gui", found->second, Button::GUI_SOUND_CATEGORY);
    getSoundDispatcher().broadcast(message, PLAY);
}

void ComboBox::setEnabled(bool flag)
{
    // The list has to close now: once disabled, handleAction and handleMouseEvent return at once,
    // and neither could close it any more.
    if (!flag && open)
        closeList();
    if (captionButton)
        captionButton->setEnabled(flag);
    if (openButton)
        openButton->setEnabled(flag);
    setTexture(flag ? texture : disabledTexture);
    enabled = flag;
}

void ComboBox::handleAction(ActionEvent& event)
{
    // Compares the command and not the source, so the caption button opens and closes the list
    // just like the open button.
    if (!enabled || !openButton || event.mCommand != openButton->mActionCommand)
        return;
    if (open)
        closeList();
    else
        openList();
}

void ComboBox::rowChosen(RowRecord& record)
{
    auto* listRow = dynamic_cast<ListRow*>(record.row);
    if (record.row)
        showRow(record.row, listRow && listRow->mButton ? listRow->mButton->getColour() : record.row->getColour());
    // Closed before the action is fired, so a listener already finds the list shut and may open or
    // disable the combo box itself.
    closeList();
    // The row's id travels as the text of the action; a record without a row sends an empty one.
    const std::string rowId = record.row ? record.row->getId() : std::string();
    ActionEvent event(mActionCommand, mActionValue, this, rowId, std::wstring());
    fireAction(event);
}

// Geometry and mouse

void ComboBox::setSize(int w, int h, VardaneContainer* caller)
{
    Panel::setSize(w, h, caller);
    // The open button is a square as high as the combo box: 200 by 24 gives 24 by 24. Before
    // createParts these numbers are only stored for it to use.
    openButtonWidth = h;
    openButtonHeight = h;
    if (built && elementsPanel) {
        elementsPanel->setSize(w, h);
        elementsPanel->validateTree();
    }
}

// Refreshes the position only; the sizes of the parts are set by setSize and fitDropDown.
void ComboBox::invalidateLayout() { updatePosition(); }

bool ComboBox::containsPoint(GameMessage& event)
{
    if (!Panel::containsPoint(event))
        return false;
    // Textured or not, the combo box is the hover element.
    if (!isHoverSuppressed())
        GuiManager::getSingleton()->setHoverElement(this);
    return true;
}

bool ComboBox::mouseReleased(GameMessage& event)
{
    // handleMouseEvent gets here only when no child consumed the release, so a button that took
    // the click and opened the list does not have it closed again by the same event.
    if (open && list && !list->containsPoint(event))
        closeList();
    return false;
}

bool ComboBox::overDropDown(GameMessage& event) const
{
    if (!dropDown)
        return false;
    const auto* mouse = dynamic_cast<const MouseMessage*>(&event);
    if (!mouse || !mouse->mouseState)
        return false;
    const GuiRect rect = dropDown->getScreenRect();
    const int x = mouse->mouseState->x;
    const int y = mouse->mouseState->y;
    // The left and top edges count as inside, the right and bottom ones do not: x = 10 with a
    // width of 100 covers 10 to 109. Visibility is not tested, as handleMouseEvent gives the same
    // result for a closed list either way.
    return x >= rect.x && x < rect.x + rect.w && y >= rect.y && y < rect.y + rect.h;
}

bool ComboBox::handleMouseEvent(GameMessage& event)
{
    // A hidden or disabled combo box passes nothing on to its children either.
    if (!isVisible() || !enabled)
        return false;
    bool inside = false;
    trackHover(event, inside);
    bool childConsumed = false;
    // The loop walks its own vector, which stays the same if a handler changes the children; the
    // parent test below skips a child that no longer belongs here.
    const std::vector<VardaneContainer*> ordered = getOrderedChildren();
    for (VardaneContainer* child : ordered) {
        Panel* panel = child->asPanel();
        if (panel && panel->getParent() == this && panel->handleMouseEvent(event)) {
            childConsumed = true;
            break;
        }
    }
    if (!isHovered()) {
        // Away from the combo box, moves and presses are left to others, and so is a release while
        // the list is closed or the pointer is over it.
        if (overDropDown(event) || !open || event.channel != RELEASED)
            return childConsumed;
        // A release outside the combo box and its open list closes it and goes nowhere else.
        closeList();
        return true;
    }
    if (childConsumed)
        return true;
    return dispatchOwn(event);
}

bool ComboBox::dispatchOwn(GameMessage& event)
{
    // Channels other than these four are reported as not consumed.
    switch (event.channel) {
    case 1: return mouseMoved(event);
    case 2: return mousePressed(event);
    case 3: return mouseReleased(event);
    case 4: return mouseDragged(event);
    default: return false;
    }
}

// Copies

Panel* ComboBox::instantiate(const std::string& id, const std::string& name)
{
    auto* copy = new ComboBox(id, name);
    cloneInto(copy);
    return copy;
}

void ComboBox::cloneInto(Panel* target)
{
    Panel::cloneInto(target);
    auto* combo = dynamic_cast<ComboBox*>(target);
    if (!combo)
        return;
    combo->open = false;
    combo->overlappingAllowed = true;
    combo->listTextModel = listTextModel;
    combo->captionTextModel = captionTextModel;
    combo->disabledTexture = disabledTexture;
    combo->texture = texture;
    combo->dropDownTexture = dropDownTexture;
    combo->openButtonTexture = openButtonTexture;
    combo->mActionCommand = mActionCommand;
    combo->mActionValue = mActionValue;
    combo->maxListHeight = maxListHeight;
    combo->minListWidth = minListWidth;
    // The part pointers must lead into the copy's own tree, so they are looked up there by the
    // names createParts and createDropDown gave. The list is nested inside the scroll pane, hence
    // the deep search for it.
    VardaneContainer* panel = combo->findChild("elementsPanel", false);
    VardaneContainer* background = combo->findChild("comboboxBackground", false);
    VardaneContainer* found = combo->findChild("comboboxlist", true);
    combo->elementsPanel = panel ? panel->asPanel() : nullptr;
    combo->dropDown = background ? background->asPanel() : nullptr;
    combo->list = found && found->getElementType() == 6 ? dynamic_cast<List*>(found) : nullptr;
    combo->openButton = panel ? asButton(panel->findChild("btnOpenList", false)) : nullptr;
    combo->captionButton = panel ? asButton(panel->findChild("btnTAclick", false)) : nullptr;
    // The copy registers itself on its own list and buttons; otherwise its clicks and choices
    // would not reach it.
    if (combo->list)
        combo->list->addRowListener(combo);
    if (combo->openButton)
        combo->wireButton(combo->openButton);
    if (combo->captionButton)
        combo->wireButton(combo->captionButton);
    // A copy of a combo box whose parts were never made stays unbuilt (its template).
    combo->built = combo->elementsPanel && combo->dropDown && combo->list && combo->openButton && combo->captionButton;
}
