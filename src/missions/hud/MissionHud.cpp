/*
 * Carries out the mission code's GUI requests by looking up overlays, elements and screens by name
 * when asked, so that a missing target usually means no action or a false result. The speaker
 * panel and the highlighted control are the GUI elements kept as pointers between calls. Countdown
 * panels are found again by id under the glass pane, and mission texts go to the text panel
 * helper. A highlight joins a blinking animation, an action listener and exclusive mouse input,
 * which removeHighlight() takes down together.
 */
#include "missions/hud/MissionHud.h"

#include "core/MessageDispatcher.h"
#include "gui/ActionEvent.h"
#include "gui/ActionListener.h"
#include "gui/ActionSource.h"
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
#include "missions/hud/TutorialHighlight.h"
#include "missions/hud/TutorialPanelControl.h"
#include "screens/PlanetManagementControl.h"

// Turns a control's action into a call of the stored function; an empty function is ignored.
class MissionHud::HighlightListener : public ActionListener {
public:
    explicit HighlightListener(std::function<void()> onAction) : onAction(std::move(onAction)) {}
    void handleAction(ActionEvent&) override
    {
        // The call may take this listener off its control: it runs on a copy.
        const std::function<void()> call = onAction;
        if (call)
            call();
    }

private:
    std::function<void()> onAction;
};

MissionHud::MissionHud(GuiManager* gui) : gui(gui), textPanel(gui) {}

// Defined here because HighlightListener is complete only in this source, and the unique_ptr
// members need the full type to delete it.
MissionHud::~MissionHud() = default;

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
    // As at shut-down above, the screen manager may be gone; the request is then dropped.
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
    // Without a GUI manager or the background element the text panel logs an error and shows
    // nothing.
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

// Searches only the direct children of the content panel, where createTimerPanel() adds the
// panels, and gives null for a missing content or id. For the id "7" it looks for "timerPanel7".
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
    // An earlier panel of the same id goes first: findTimerPanel() stops at the first match, so
    // with two of them texts and removal would reach only one.
    removeTimerPanel(id);
    const float scale = gui->getScale();
    // Sizes are meant for scale 1 and cut to whole pixels: at scale 1.5 the panel stands at 15,
    // 330 and measures 192 by 48.
    auto scaled = [scale](int value) { return static_cast<int>(static_cast<float>(value) * scale); };
    auto* panel = new Panel(kTimerPanel + id, kTimerPanel + id);
    panel->setTexture("WhiteTrans75");
    // The glass is tinted dark under its white digits: white on the bare glass could not be read.
    panel->setColour(Ogre::ColourValue(0.12f, 0.16f, 0.28f, 1.0f), true);
    panel->setPosition(scaled(10), scaled(220));
    panel->setSize(scaled(128), scaled(32));
    auto* label = new TextArea(kTimerLabel + id, kTimerLabel + id, "Default/Text");
    label->setSize(scaled(128), scaled(32), nullptr);
    label->setVisible(true, false);
    panel->add(label, label->layoutConstraint, false);
    // No pointer to the panel or its label is kept; later calls find them again by id and name.
    content->add(panel, -1, false);
    panel->setVisible(true, false);
    return true;
}

void MissionHud::setTimerText(const std::string& id, const std::string& text)
{
    // A panel never created or already removed is simply not found, so a goal may still send a
    // text after its panel has gone.
    Panel* panel = findTimerPanel(glassContent(gui), id);
    VardaneContainer* found = panel ? panel->findByName(kTimerLabel + id) : nullptr;
    if (auto* label = found ? dynamic_cast<TextArea*>(found) : nullptr)
        label->setTextUtf8(text);
}

void MissionHud::removeTimerPanel(const std::string& id)
{
    Panel* content = glassContent(gui);
    // A found panel implies a content panel, since the search gives null for a null content.
    if (Panel* panel = findTimerPanel(content, id))
        content->removeChild(panel, true);
}

// ---- the planet management screen's orders ------------------------------------------------------------------

void MissionHud::addConstructionListener(MessageReceiver* listener)
{
    // The lookup may be unset or give null; the request is then dropped and not repeated later.
    MessageDispatcher* sender = constructionSender ? constructionSender() : nullptr;
    // The hasReceiver() test keeps a listener that asks twice from being registered twice.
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
    // One panel serves all speakers: later ones only replace its content, so its size keeps the
    // scale of its creation until removeTransmission().
    if (transmission) {
        transmission->setContent(persona, transmissionId);
    } else {
        transmission = new TransmissionPanel(transmissionId, persona, gui->getScale());
        content->add(transmission, transmission->layoutConstraint, false);
    }
    // At the left edge, just below the letterbox's upper bar, so that it is never covered by it.
    const int screenHeight = content->getSize().second;
    // On a glass pane 1080 high at scale 1 the panel's top is 1080 / 8 + 10 = 145.
    const int margin = static_cast<int>(10.0f * gui->getScale());
    transmission->setPosition(margin, screenHeight / 8 + margin);
    transmission->setVisible(true, false);
    transmission->validateTree();
}

void MissionHud::hideTransmission()
{
    // The panel stays in the element tree, so the next speaker can reuse it.
    if (transmission)
        transmission->setVisible(false, false);
}

void MissionHud::removeTransmission()
{
    Panel* content = glassContent(gui);
    if (transmission && content)
        content->removeChild(transmission, true);
    // Cleared even when the glass pane is gone, as the element tree owns the panel; the next
    // showTransmission() then builds a new one.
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
    // An element of that name that is not a Button counts as missing.
    auto* button = found ? dynamic_cast<Button*>(found) : nullptr;
    if (!button)
        return;
    // The state keeps the toggle (1/2 or 4/5); the caption greys with it.
    button->setEnabled(enabled);
    if (TextArea* caption = button->getCaption()) {
        // The normal colour is read from the caption's model each time, so nothing has to be
        // remembered while the button is disabled; without a model it is white.
        const Ogre::ColourValue normal = caption->getModel() ? caption->getModel()->fontColour
                                                             : Ogre::ColourValue::White;
        caption->setColour(enabled ? normal : DISABLED_CAPTION, false);
    }
}

// ---- the tutorial ---------------------------------------------------------------------------------------------

namespace {
// Looked up anew for each call; null without a screen manager, without the screen or when it has
// another class.
TutorialPanelControl* tutorialPanel()
{
    ScreenManager* screens = ScreenManager::getSingletonPtr();
    return screens ? dynamic_cast<TutorialPanelControl*>(screens->getScreen("Tutorial")) : nullptr;
}
} // namespace

bool MissionHud::showTutorialPage(Goal* goal, const std::string& header, const std::string& body)
{
    TutorialPanelControl* panel = tutorialPanel();
    // False means that no page was opened, either for lack of the panel or because open() refused.
    return panel && panel->open(goal, header, body);
}

void MissionHud::forgetTutorialPage(Goal* goal)
{
    if (TutorialPanelControl* panel = tutorialPanel())
        panel->forget(goal);
}

// Gives -1 when the overlay is missing and 0 when the element name is empty or not found in it;
// otherwise the element's own type number.
int MissionHud::getElementKind(const std::string& overlay, const std::string& element) const
{
    ContentPane* pane = gui ? gui->getOverlay(overlay) : nullptr;
    if (!pane)
        return -1;
    VardaneContainer* found = element.empty() ? nullptr : pane->findByName(element);
    return found ? found->getElementType() : 0;
}

bool MissionHud::highlightControl(const std::string& overlay, const std::string& element,
                                  std::function<void()> onAction)
{
    ContentPane* pane = gui ? gui->getOverlay(overlay) : nullptr;
    if (!pane || !pane->isVisible())
        return false;
    VardaneContainer* found = pane->findByName(element);
    Panel* control = found ? found->asPanel() : nullptr;
    ActionSource* source = control ? control->getActionSource() : nullptr;
    // Every condition is tested before anything changes, so a refusal leaves an existing highlight
    // as it was. The action source is required because the listener that calls onAction is
    // attached to it.
    if (!control || !control->isVisible() || !source)
        return false;
    if (highlighted)
        removeHighlight(overlay, highlighted->getName());
    // Frees the listener that removeHighlight() set aside. Should this run inside that listener's
    // own action, handleAction() goes on with its local copy of the function and touches no member
    // afterwards.
    retiredHighlight.reset();
    TutorialHighlight::getSingleton()->startAnimation(TutorialHighlight::ANIMATION, control, false, true);
    highlight = std::make_unique<HighlightListener>(std::move(onAction));
    // The source gets a plain pointer while this class keeps ownership, so the listener has to
    // come off the source before it is freed.
    source->addActionListener(highlight.get());
    TutorialHighlight::add(control, gui);
    highlighted = control;
    return true;
}

void MissionHud::removeHighlight(const std::string& overlay, const std::string& element)
{
    ContentPane* pane = gui ? gui->getOverlay(overlay) : nullptr;
    VardaneContainer* found = pane ? pane->findByName(element) : nullptr;
    Panel* control = found ? found->asPanel() : nullptr;
    // Only the control highlighted at present is taken down; a request for another one, or a
    // second request for the same one, changes nothing.
    if (!control || control != highlighted)
        return;
    TutorialHighlight* blinking = TutorialHighlight::getSingleton();
    blinking->stopAnimation(TutorialHighlight::ANIMATION, control);
    // The blink ends where it stands: the control gets its own colour back.
    control->setColour(control->getBaseColour(), false);
    // This has to come before the move below, which leaves highlight null.
    if (ActionSource* source = control->getActionSource())
        source->removeActionListener(highlight.get());
    gui->clearExclusiveMouseReceivers();
    // Set aside instead of freed: this call may come from the listener's own handleAction(), and
    // freeing it would destroy the object whose method is still running.
    retiredHighlight = std::move(highlight);
    highlighted = nullptr;
}

bool MissionHud::isOrbitManagementActive() const
{
    // The planet management screen's orbit mode: its borders shown for placing a structure in space.
    ScreenManager* screens = ScreenManager::getSingletonPtr();
    // Without the screen, or with one of another class, the answer is false.
    auto* planets = screens ? dynamic_cast<PlanetManagementControl*>(screens->getScreen("PlanetManagement")) : nullptr;
    return planets && planets->isPlacementMode();
}
