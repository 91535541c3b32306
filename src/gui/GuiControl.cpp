/*
 * Connects one overlay to the behaviour of its screen. The constructor registers the screen under
 * the overlay's id; init looks the overlay up by that name, gathers the click actions of its whole
 * tree and adds the screen as a listener, and release undoes this. Events then reach handleAction,
 * which runs the click actions whose element id equals the source's. The click actions are
 * borrowed, so release has to run while the overlay's elements still exist.
 */
#include "gui/GuiControl.h"

#include "gui/ActionSubtree.h"

#include "core/InputCore.h"
#include "core/Logging.h"
#include "gui/ActionEvent.h"
#include "gui/ActionSource.h"
#include "gui/ClickAction.h"
#include "gui/ContentPane.h"
#include "gui/GuiManager.h"
#include "gui/Panel.h"
#include "gui/ScreenManager.h"

GuiControl::GuiControl(GuiManager* manager, ContentPane* overlay)
    : mGuiManager(manager), mOverlay(overlay), mOverlayName(overlay ? overlay->getId() : std::string())
{
    if (!overlay) {
        logGui("GuiControl: a screen without overlay is not registered");
        return;
    }
    ScreenManager* screens = ScreenManager::getSingleton();
    add(screens);
    screens->registerScreen(mOverlayName, this);
}

GuiControl::~GuiControl() = default;

void GuiControl::handleAction(ActionEvent& event)
{
    if (!event.mSource)
        return;
    const std::string& sourceId = event.mSource->getId();
    // Several click actions may carry the same id; all of them run, in the order they were
    // collected.
    for (ClickAction* action : mClickActions) {
        if (action->elementId == sourceId)
            action->handleAction(event);
    }
}

void GuiControl::init()
{
    // The constructor's pointer is replaced by a fresh lookup. When that fails mOverlay is null,
    // nothing is collected or attached, and release skips the detach.
    mOverlay = mGuiManager ? mGuiManager->getOverlay(mOverlayName) : nullptr;
    if (!mOverlay) {
        logGui("ERROR: GuiControl::init() can't find overlay: " + mOverlayName);
        return;
    }
    collectClickActions(mOverlay);
    attachTo(mOverlay, true);
    // The subtree pass does not reach an element that lies in another overlay, so the sources
    // named by click actions are bound by id.
    bindClickActionSources();
}

void GuiControl::release()
{
    // Unbinding walks mClickActions, so it comes before the clear; detaching needs mOverlay, which
    // is nulled last.
    unbindClickActionSources();
    if (mOverlay)
        attachTo(mOverlay, false);
    mClickActions.clear();
    unregisterKeys();
    mOverlay = nullptr;
}

void GuiControl::reset() {}

void GuiControl::setActive(bool active)
{
    InputCore* input = mGuiManager ? mGuiManager->getInput() : nullptr;
    // Registering on the change to active alone keeps a repeated setActive(true) from adding the
    // receiver twice.
    if (input && active && !mActive)
        input->keyDispatcher.addReceiver(this, false);
    else if (!active && mActive)
        unregisterKeys();
    mActive = active;
}

bool GuiControl::update(float) { return true; }

void GuiControl::invalidate() {}

void GuiControl::childChanged(void*) {}

// Depth first, parents before children.
void GuiControl::collectClickActions(VardaneContainer* container)
{
    for (const auto& action : container->getClickActions())
        mClickActions.push_back(action.get());
    for (VardaneContainer* child : container->getChildren())
        collectClickActions(child);
}

void GuiControl::attachTo(VardaneContainer* container, bool attach)
{
    attachActionListenerToSubtree(container, this, attach);
}

// A click action's element is looked up among all elements of the GUI, not only this overlay's.
void GuiControl::bindClickActionSources()
{
    for (ClickAction* action : mClickActions) {
        Panel* element = mGuiManager->getElement(action->elementId);
        if (element && element->getActionSource())
            element->getActionSource()->addActionListener(this);
        else
            logGui("ERROR: GuiControl::init() can't find ActionSource: " + action->elementId);
    }
}

void GuiControl::unbindClickActionSources()
{
    for (ClickAction* action : mClickActions) {
        Panel* element = mGuiManager ? mGuiManager->getElement(action->elementId) : nullptr;
        if (element && element->getActionSource())
            element->getActionSource()->removeActionListener(this);
        else
            logGui("ERROR: GuiControl::release() can't find ActionSource: " + action->elementId);
    }
}

void GuiControl::unregisterKeys()
{
    if (InputCore* input = mGuiManager ? mGuiManager->getInput() : nullptr)
        input->keyDispatcher.removeReceiver(this);
}
