#include "missions/hud/MissionHud.h"

#include "core/MessageDispatcher.h"
#include "gui/Button.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/GuiManager.h"
#include "gui/GuiRect.h"
#include "gui/Panel.h"
#include "gui/MouseCursor.h"
#include "gui/TextArea.h"
#include "gui/TextAreaModel.h"
#include "gui/ScreenManager.h"

void MissionHud::showOverlay(const std::string& name)
{
    if (gui)
        gui->show(name);
}

void MissionHud::hideOverlay(const std::string& name)
{
    if (gui)
        gui->hide(name);
}

bool MissionHud::isScreenActive(const std::string& name) const
{
    // At shut-down the screens may be gone before the missions: nothing is active then.
    ScreenManager* screens = ScreenManager::getSingletonPtr();
    return screens && screens->isScreenActive(name);
}

void MissionHud::hideScreen(const std::string& name)
{
    if (ScreenManager* screens = ScreenManager::getSingletonPtr())
        screens->hideScreen(name);
}

void MissionHud::showScreen(const std::string& name)
{
    if (ScreenManager* screens = ScreenManager::getSingletonPtr())
        screens->showScreen(name);
}

void MissionHud::setElementVisible(const std::string& name, bool visible, bool notify)
{
    if (Panel* element = gui ? gui->getElement(name) : nullptr)
        element->setVisible(visible, notify);
}

void MissionHud::setMouseCursorVisible(bool visible)
{
    if (MouseCursor* cursor = gui ? gui->getCursor() : nullptr)
        cursor->setVisible(visible, false);
}

void MissionHud::setElementText(const std::string& name, const std::string& text)
{
    if (TextArea* area = gui ? gui->getTextArea(name) : nullptr)
        area->setTextUtf8(text);
}

void MissionHud::showMissionText(const std::string& stepId, const std::string& text)
{
    textPanel.showText(stepId, text);
}

void MissionHud::hideMissionText(const std::string& stepId)
{
    textPanel.hideText(stepId);
}

// ---- the countdown panel of timed goals ---------------------------------------------------------------------

namespace {
const char* const kTimerPanel = "timerPanel";
const char* const kTimerLabel = "timerLabel";

// The glass pane's panel that holds the countdown panels.
Panel* glassContent(GuiManager* gui)
{
    ContentPane* glass = gui ? gui->getOverlay(GuiManager::GLASS_PANE) : nullptr;
    return glass ? glass->getContentPanel() : nullptr;
}

Panel* findTimerPanel(Panel* content, const std::string& id)
{
    if (!content)
        return nullptr;
    for (VardaneContainer* child : content->getChildren())
        if (Panel* panel = child->asPanel())
            if (panel->getId() == kTimerPanel + id)
                return panel;
    return nullptr;
}
} // namespace

bool MissionHud::createTimerPanel(const std::string& id)
{
    Panel* content = glassContent(gui);
    if (!content)
        return false;
    removeTimerPanel(id);
    const float scale = gui->getScale();
    auto scaled = [scale](int value) { return static_cast<int>(static_cast<float>(value) * scale); };
    auto* panel = new Panel(kTimerPanel + id, kTimerPanel + id);
    panel->setTexture("WhiteTrans75");
    panel->setPosition(scaled(10), scaled(220));
    panel->setSize(scaled(128), scaled(32));
    auto* label = new TextArea(kTimerLabel + id, kTimerLabel + id, "Default/Text");
    label->setSize(scaled(128), scaled(32), nullptr);
    label->setVisible(true, false);
    panel->add(label, label->layoutConstraint, false);
    content->add(panel, -1, false);
    panel->setVisible(true, false);
    return true;
}

void MissionHud::setTimerText(const std::string& id, const std::string& text)
{
    Panel* panel = findTimerPanel(glassContent(gui), id);
    VardaneContainer* found = panel ? panel->findByName(kTimerLabel + id) : nullptr;
    if (auto* label = found ? dynamic_cast<TextArea*>(found) : nullptr)
        label->setTextUtf8(text);
}

void MissionHud::removeTimerPanel(const std::string& id)
{
    Panel* content = glassContent(gui);
    if (Panel* panel = findTimerPanel(content, id))
        content->removeChild(panel, true);
}

// ---- the planet management screen's orders ------------------------------------------------------------------

void MissionHud::addConstructionListener(MessageReceiver* listener)
{
    MessageDispatcher* sender = constructionSender ? constructionSender() : nullptr;
    if (sender && listener && !sender->hasReceiver(listener))
        sender->addReceiver(listener, false);
}

void MissionHud::removeConstructionListener(MessageReceiver* listener)
{
    MessageDispatcher* sender = constructionSender ? constructionSender() : nullptr;
    if (sender && listener)
        sender->removeReceiver(listener);
}

// ---- the dialog's speaker and the round button --------------------------------------------------------------

void MissionHud::showTransmission(const std::string& transmissionId, const std::string& persona)
{
    Panel* content = glassContent(gui);
    if (!content)
        return;
    if (transmission) {
        transmission->setContent(persona, transmissionId);
    } else {
        transmission = new TransmissionPanel(transmissionId, persona, gui->getScale());
        content->add(transmission, transmission->layoutConstraint, false);
    }
    // At the left edge, just below the letterbox's upper bar, so that it is never covered by it.
    const int screenHeight = content->getSize().second;
    const int margin = static_cast<int>(10.0f * gui->getScale());
    transmission->setPosition(margin, screenHeight / 8 + margin);
    transmission->setVisible(true, false);
    transmission->validateTree();
}

void MissionHud::hideTransmission()
{
    if (transmission)
        transmission->setVisible(false, false);
}

void MissionHud::removeTransmission()
{
    Panel* content = glassContent(gui);
    if (transmission && content)
        content->removeChild(transmission, true);
    transmission = nullptr;
}

namespace {
// The grey of the toolkit's disabled buttons.
const Ogre::ColourValue DISABLED_CAPTION(0.38f, 0.38f, 0.38f, 1.0f);
} // namespace

void MissionHud::setRoundButtonEnabled(bool enabled)
{
    ContentPane* bar = gui ? gui->getOverlay("MainBarAndButtons") : nullptr;
    VardaneContainer* found = bar ? bar->findByName("MainBarAndButtons/Button/NextRound") : nullptr;
    auto* button = found ? dynamic_cast<Button*>(found) : nullptr;
    if (!button)
        return;
    // The state keeps the toggle (1/2 or 4/5); the caption greys with it.
    button->setEnabled(enabled);
    if (TextArea* caption = button->getCaption()) {
        const Ogre::ColourValue normal = caption->getModel() ? caption->getModel()->fontColour
                                                             : Ogre::ColourValue::White;
        caption->setColour(enabled ? normal : DISABLED_CAPTION, false);
    }
}
