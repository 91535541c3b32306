/*
 * Shows one tutorial page at a time and ties it to the goal that opened it. While page is set, the
 * next button and a released Escape both end in next(), which marks the goal completed, closes the
 * panel and then finishes the goal. open() and close() mirror each other: overlay, popup and key
 * listener are set up in one and taken down in the other.
 */
#include "missions/hud/TutorialPanelControl.h"

#include "core/KeyMessage.h"
#include "gui/ActionEvent.h"
#include "gui/GuiManager.h"
#include "gui/Panel.h"
#include "gui/TextArea.h"
#include "missions/Goal.h"
#include "missions/MissionHost.h"

namespace {
const char* const kOverlay = "Tutorial";
const char* const kMainPanel = "Tutorial/MainPanel";
const char* const kHeader = "Tutorial/Header";
const char* const kText = "Tutorial/Text";
} // namespace

TutorialPanelControl::TutorialPanelControl(GuiManager* manager, ContentPane* overlay) : GuiControl(manager, overlay)
{
}

bool TutorialPanelControl::open(Goal* goal, const std::string& header, const std::string& body)
{
    // A refused call leaves the standing page, its goal and its texts untouched.
    if (isActive() || !mGuiManager)
        return false;
    page = goal;
    showPage(header, body);
    mGuiManager->show(kOverlay);
    setActive(true);
    if (Panel* panel = mGuiManager->getElement(kMainPanel))
        panel->showAsPopup(false);
    // The page hears the keys first while it stands.
    if (MissionHost* host = MissionHost::get())
        host->addKeyListener(this);
    return true;
}

void TutorialPanelControl::showPage(const std::string& header, const std::string& body)
{
    if (!mGuiManager)
        return;
    if (TextArea* area = mGuiManager->getTextArea(kHeader))
        area->setTextUtf8(header);
    if (TextArea* area = mGuiManager->getTextArea(kText))
        area->setTextUtf8(body);
}

void TutorialPanelControl::handleAction(ActionEvent& event)
{
    GuiControl::handleAction(event);
    if (event.mCommand == NEXT_COMMAND)
        next();
}

bool TutorialPanelControl::keyUp(GameMessage& message)
{
    auto* key = dynamic_cast<KeyMessage*>(&message);
    if (!key || key->keyCode != ESCAPE_KEY || !page)
        return false;
    next();
    return true;
}

void TutorialPanelControl::next()
{
    if (!page)
        return;
    // close() clears page, so the goal is kept in a local for the calls around it.
    Goal* goal = page;
    goal->completed = true;
    goal->secondFlag = true;
    close();
    // Last, because the panel is already inactive here: a page opened from within finish() is not
    // refused by open().
    goal->finish();
}

void TutorialPanelControl::close()
{
    page = nullptr;
    if (mGuiManager) {
        if (Panel* panel = mGuiManager->getElement(kMainPanel)) {
            panel->setVisible(false, false);
            mGuiManager->removePopup(panel);
        }
    }
    if (MissionHost* host = MissionHost::get())
        host->removeKeyListener(this);
    if (isActive()) {
        setActive(false);
        if (mGuiManager)
            mGuiManager->hide(kOverlay);
    }
}

void TutorialPanelControl::forget(Goal* goal)
{
    // The null test matters: without it, forget(nullptr) would match an empty page and run
    // close().
    if (goal && page == goal)
        close();
}
