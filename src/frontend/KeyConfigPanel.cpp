/*
 * Shows one key binding as a row and rebinds it by waiting for a key press. A left-button release
 * starts the wait and registers keyPart with the input; keyPart passes key presses to keyPressed,
 * which cancels, ignores, refuses or accepts them. A flag held by the options screen keeps a
 * second row from waiting at the same time. endCapture undoes what mouseReleased set up.
 */
#include "frontend/KeyConfigPanel.h"

#include <memory>

#include "core/InputCore.h"
#include "core/KeyConfig.h"
#include "core/KeyMessage.h"
#include "core/KeyNames.h"
#include "core/MouseMessage.h"
#include "frontend/OptionsControl.h"
#include "gui/ActionEvent.h"
#include "gui/BorderLayout.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/GuiManager.h"
#include "gui/MessageDialog.h"
#include "gui/TextArea.h"

namespace {

const int32_t kLeftButton = 1;
const int32_t kHighestKey = 104;
// Names the dialog and is also the command by which handleAction knows the dialog's button.
const char* const kInUse = "KeyAlreadyInUse";

// Falls back to 1 so that a row can be built without a GUI manager.
float guiScale()
{
    GuiManager* gui = GuiManager::getSingletonPtr();
    return gui ? gui->getScale() : 1.0f;
}

} // namespace

const char* const KeyConfigPanel::CAPTURE_TEXT = "<press a key>";
const Ogre::ColourValue KeyConfigPanel::HOVER_TINT(0.55f, 0.75f, 1.0f, 1.0f);
const Ogre::ColourValue KeyConfigPanel::CAPTURE_TINT(0.525f, 0.047f, 0.0f, 1.0f);

// The label fills the centre and the key box the east side. Their widths follow the GUI scale, 500
// and 400 at scale 2, while the height is used as passed in.
KeyConfigPanel::KeyConfigPanel(int32_t action, int32_t key, int width, int height, OptionsControl* options)
    : Panel("configPanel/" + keyActionName(action), "configPanel/" + keyActionName(action)), action(action),
      key(key), previousKey(key), options(options), keyPart(*this)
{
    const std::string name = keyActionName(action);
    const float s = guiScale();
    setSize(width, height);
    setLayout(std::make_unique<BorderLayout>(false, false, false, nullptr));
    setTexture("Default/Panel");

    label = new TextArea("keyConfLabel/" + name, "keyConfLabel/" + name, "Default/Caption2");
    label->mAutoSize = false;
    label->setSize(static_cast<int>(250 * s), height);
    label->setTextUtf8("[" + name + "]");
    add(label, BorderLayout::CENTER, true);

    keyBox = new TextArea("keyConfBox/" + name, "keyConfBox/" + name, "Default/TextXL/Center");
    keyBox->mAutoSize = false;
    keyBox->setSize(static_cast<int>(200 * s), height);
    keyBox->setTextUtf8(keyBindingName(key));
    add(keyBox, BorderLayout::EAST, true);
}

// The options screen may be gone already (the screens go before the GUI): the row leaves it alone.
KeyConfigPanel::~KeyConfigPanel() = default;

void KeyConfigPanel::setKey(int32_t code)
{
    key = code;
    if (keyBox)
        keyBox->setTextUtf8(keyBindingName(code));
}

bool KeyConfigPanel::mouseEntered(GameMessage& event)
{
    const bool consumed = Panel::mouseEntered(event);
    // While the row waits for a key, its capture tint must not be replaced by the hover tint;
    // mouseExited keeps the same rule.
    if (!capturing)
        setColour(HOVER_TINT, false);
    return consumed;
}

bool KeyConfigPanel::mouseExited(GameMessage& event)
{
    const bool consumed = Panel::mouseExited(event);
    if (!capturing)
        setColour(Ogre::ColourValue::White, false);
    return consumed;
}

bool KeyConfigPanel::mouseReleased(GameMessage& event)
{
    const bool consumed = Panel::mouseReleased(event);
    const auto* mouse = dynamic_cast<const MouseMessage*>(&event);
    // A click during a running capture, on this row or another, starts nothing; otherwise the
    // capture text would be set again and keyPart registered a second time.
    if (!options || options->isKeyCaptureInProgress() || !mouse || mouse->button != kLeftButton)
        return consumed;
    if (InputCore* input = options->getKeyInput())
        input->addKeyListener(&keyPart);
    // Kept so that ESC can put the old key back.
    previousKey = key;
    if (keyBox)
        keyBox->setTextUtf8(CAPTURE_TEXT);
    capturing = true;
    options->setKeyCaptureInProgress(true);
    setColour(CAPTURE_TINT, false);
    return true;
}

bool KeyConfigPanel::KeyPart::keyDown(GameMessage& message)
{
    const auto* pressed = dynamic_cast<const KeyMessage*>(&message);
    return pressed && owner.keyPressed(pressed->keyCode);
}

bool KeyConfigPanel::keyPressed(int32_t code)
{
    if (!capturing)
        return false;
    // Tested before the range and the holder, so ESC cancels even if an action uses it and cannot
    // be bound here.
    if (code == KEY_ESC) {
        setKey(previousKey);
        endCapture();
        return true;
    }
    // Only the named keys are bindings; a key without a name leaves the row waiting.
    if (code < 0 || code > kHighestKey)
        return true;
    // -1 means that no action holds the key. The row's own current key is accepted although it has
    // a holder. After a refusal the row goes on waiting, so another key can be pressed straight
    // away.
    const int32_t holder = KeyConfig::getSingleton()->findAction(code);
    if (holder != -1 && code != key) {
        showInUseDialog();
        return true;
    }
    // The row takes the new key before the options screen saves, so that getKey already reports
    // it.
    setKey(code);
    if (options)
        options->saveKeyRows();
    endCapture();
    return true;
}

// Both ways out, binding and cancelling, end here. The options screen's flag has to be cleared, or
// no row could start another capture.
void KeyConfigPanel::endCapture()
{
    capturing = false;
    if (options)
        options->setKeyCaptureInProgress(false);
    setColour(Ogre::ColourValue::White, false);
    if (InputCore* input = options ? options->getKeyInput() : nullptr)
        input->removeKeyListener(&keyPart);
}

void KeyConfigPanel::showInUseDialog()
{
    // inUseDialog tracks one dialog, so an earlier one is closed before a second refused key opens
    // another.
    closeInUseDialog();
    GuiManager* gui = GuiManager::getSingletonPtr();
    ContentPane* glass = gui ? gui->getOverlay(GuiManager::GLASS_PANE) : nullptr;
    if (!glass)
        return;
    const float s = guiScale();
    inUseDialog = new MessageDialog(kInUse, kInUse, this, L"[key_already_in_use]", MessageDialog::OK, L"",
                                    static_cast<int>(400 * s), static_cast<int>(150 * s), -1);
    glass->getContentPanel()->add(inUseDialog, inUseDialog->layoutConstraint, true);
    inUseDialog->showAsPopup(false);
}

void KeyConfigPanel::closeInUseDialog()
{
    if (!inUseDialog)
        return;
    // Hidden at once but removed later: the call can come from the dialog's own button, and
    // deleting the dialog there would destroy it while its event is still being handled.
    inUseDialog->setVisible(false, false);
    if (GuiManager* gui = GuiManager::getSingletonPtr())
        gui->removeLater(inUseDialog);
    inUseDialog = nullptr;
}

void KeyConfigPanel::handleAction(ActionEvent& event)
{
    if (event.mCommand == kInUse)
        closeInUseDialog();
}
