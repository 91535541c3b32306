/*
 * Collects what an overlay has to draw and passes input on to its elements. Mouse events go to a
 * list of receivers and key events to a dispatcher, and both are held back while the pane is
 * hidden. rebuildRenderLists walks the visible child panels to refill the two draw lists;
 * operations handed to retireRenderOperation stay alive until then, because the old lists may
 * still point to them.
 */
#include "gui/ContentPane.h"

#include <algorithm>

#include "gui/ContentPanel.h"
#include "gui/GuiElementEvent.h"
#include "gui/GuiManager.h"
#include "gui/GuiRenderOperation.h"

ContentPane::ContentPane(const std::string& overlayName)
    : VardaneContainer(overlayName, overlayName), mousePart(*this), keyPart(*this)
{
    contentPanel = new ContentPanel(overlayName + "/contextPane", "contentPane");
    const Panel::IntPair window = contentPanel->getRenderTargetSize();
    contentPanel->setBounds(0, 0, window.first, window.second);
    keyDispatcher.addReceiver(contentPanel->getKeyListener(), false);
    // Without its mouse part registered no element of the overlay would see the mouse.
    addMouseReceiver(contentPanel->getMouseListener());
    addChild(contentPanel);
}

ContentPane::~ContentPane()
{
    // Taken out first: while it goes, its elements free their operations at once instead of handing them
    // to a pane that is itself going.
    VardaneContainer::removeChild(contentPanel, false);
    mouseReceivers.clear();
    delete contentPanel;
    contentPanel = nullptr;
    releaseRetired();
}

int ContentPane::getElementType() const { return 0; }

// Forwards to the content panel, which is why the destructor names the base class version to take
// out the content panel itself.
void ContentPane::removeChild(VardaneContainer* child, bool deleteChild)
{
    if (contentPanel)
        contentPanel->removeChild(child, deleteChild);
}

void ContentPane::setVisible(bool value, bool notify)
{
    if (value != visible) {
        visible = value;
        setDirty(true);
        if (notify) {
            GuiElementEvent event;
            event.source = contentPanel;
            contentPanel->fireGuiEvent(value ? GUI_EVENT_SHOWN : GUI_EVENT_HIDDEN, event);
        }
    }
    // Runs on every call that leaves the pane hidden, not just on a change, so no popup or hover
    // state outlasts it.
    if (!visible) {
        GuiManager::getSingleton()->removePopup(contentPanel);
        contentPanel->clearHover();
    }
}

GuiRect ContentPane::getClipRect() const
{
    const Panel::IntPair outer = contentPanel->getOuterSize();
    return GuiRect{0, 0, outer.first, outer.second};
}

VardaneContainer* ContentPane::getRenderRoot() { return this; }

bool ContentPane::isHoverSuppressed() const { return false; }

void ContentPane::retireRenderOperation(GuiRenderOperation* operation)
{
    if (operation)
        retiredList.push_back(operation);
}

bool ContentPane::handleMouseEvent(GameMessage& event)
{
    if (!visible)
        return false;
    bool handled = false;
    // Working on a copy keeps the loop valid when a receiver changes the registration; the change
    // counts from the next event.
    const std::vector<MouseEventListener*> receivers = mouseReceivers;
    for (MouseEventListener* receiver : receivers) {
        if (receiver->filterMouseEvent(event))
            handled = true;
    }
    return handled;
}

void ContentPane::addMouseReceiver(MouseEventListener* receiver)
{
    // Null is ignored, and so is a second registration, which would deliver each event twice.
    if (receiver && std::find(mouseReceivers.begin(), mouseReceivers.end(), receiver) == mouseReceivers.end())
        mouseReceivers.push_back(receiver);
}

void ContentPane::removeMouseReceiver(MouseEventListener* receiver)
{
    mouseReceivers.erase(std::remove(mouseReceivers.begin(), mouseReceivers.end(), receiver), mouseReceivers.end());
}

void ContentPane::releaseRetired()
{
    for (GuiRenderOperation* operation : retiredList)
        delete operation;
    retiredList.clear();
}

void ContentPane::rebuildRenderLists()
{
    topList.clear();
    normalList.clear();
    // The lists are emptied first, so neither holds a pointer to an operation freed here.
    releaseRetired();
    const std::vector<VardaneContainer*> ordered = orderedChildren;
    for (VardaneContainer* child : ordered) {
        // A child that is no panel, or is hidden, adds nothing to the lists.
        Panel* panel = child->asPanel();
        if (panel && panel->isVisible())
            panel->collectRenderOperations(normalList, topList);
    }
    dirty = false;
}

bool ContentPane::KeyPart::filterKeyEvent(GameMessage& message)
{
    if (!owner.isVisible())
        return false;
    return owner.keyDispatcher.dispatch(message);
}
