/*
 * Assembles a dialog with a caption on top, a column of message, input box and extra content in
 * the middle and a row of buttons below, the parts picked by style flags. Buttons and input box
 * send their action events to the dialog, which hides itself and then fires a new event with
 * itself as source. When there is an input box, updateOkButton ties the state of OK to its text
 * after building, typing, setting and clearing. Layout is packed from the inside out, so the inner
 * panels have their sizes before the dialog takes its own.
 */
#include "gui/MessageDialog.h"

#include <algorithm>

#include "audio/AudioManagers.h"
#include "audio/SoundMessage.h"
#include "core/MessageReceiver.h"
#include "core/ResourceMananger.h"
#include "gui/ActionEvent.h"
#include "gui/BorderLayout.h"
#include "gui/Button.h"
#include "gui/FlowLayout.h"
#include "gui/GuiTextureInfo.h"
#include "gui/TextArea.h"
#include "gui/TextBox.h"

namespace {
const int PLAY = 0;
const int SPACING = 8;
const char* const BUTTON_TEXTURE = "Default/Button2";
}  // namespace

MessageDialog::MessageDialog(const std::string& id, const std::string& name, ActionListener* listener,
                             const std::wstring& caption, int styleFlags, const std::wstring& message, int width,
                             int height, int dialogData)
    : Panel(id, name), mDialogData(dialogData)
{
    build(listener, caption, styleFlags, message, width, height);
}

// Starts without a listener and with -1 as dialog data, the value its buttons will report.
MessageDialog::MessageDialog(const std::string& id, const std::string& name, const std::wstring& caption,
                             int styleFlags, const std::wstring& message, int width, int height)
    : MessageDialog(id, name, nullptr, caption, styleFlags, message, width, height, -1)
{
}

MessageDialog::~MessageDialog()
{
    // Undoes the registration made at the end of build, and only if it took place.
    if (soundsRegistered) {
        if (MessageReceiver* sounds = getSoundManagerReceiver())
            getSoundDispatcher().removeReceiver(sounds);
    }
}

void MessageDialog::build(ActionListener* listener, const std::wstring& caption, int styleFlags,
                          const std::wstring& message, int width, int height)
{
    // Centred for the given size; packing later changes the size, not this corner.
    setSize(width, height);
    // The corner sits at half the parent and is pulled back by half the dialog: 300 by 150 gives
    // margins of -150 and -75.
    setRelativePosition(0.5f, 0.5f);
    setMargin(-width / 2, -height / 2, 0, 0);
    setTexture("InnerPanel02/Opaque");
    setLayout(std::make_unique<BorderLayout>(true, true, false, nullptr));
    setZOrder(2);
    // Runs this class's own setVisible, which is harmless this early because mInputBox is still
    // null and there is no focus to drop.
    setVisible(false, false);
    if (listener)
        addActionListener(listener);

    mCenterPanel = new Panel(getId() + "/CenterPanel", "CenterPanel");
    auto column = std::make_unique<FlowLayout>(1, SPACING, true, true, false, 0.0f);
    column->mStretchChildren = true;
    mCenterPanel->setLayout(std::move(column));
    add(mCenterPanel, BorderLayout::CENTER, true);

    mButtonsPanel = new Panel(getId() + "/Buttons", "Buttons");
    mButtonsPanel->setLayout(std::make_unique<FlowLayout>(0, SPACING, true, true, false, 0.0f));
    add(mButtonsPanel, BorderLayout::SOUTH, true);

    mCaptionArea = new TextArea(getId() + "/Caption", "Caption", "Default/Caption2");
    mCaptionArea->mHorizontalAlignment = 2;
    mCaptionArea->mVerticalAlignment = 1;
    mCaptionArea->setText(caption);
    add(mCaptionArea, BorderLayout::NORTH, true);

    // An empty message makes no text area, so getMessageArea returns null until setMessage creates
    // one.
    if (!message.empty()) {
        createMessageArea();
        mMessageArea->setText(message);
    }
    // INPUT_OK_CANCEL is a single bit that stands for three parts: 16 alone gives the input box,
    // OK and CANCEL. INPUT alone (8) gives the box and no button, and 9 gives the box with OK.
    if (styleFlags & (INPUT | INPUT_OK_CANCEL))
        createInputBox();
    if (styleFlags & (OK | INPUT_OK_CANCEL))
        addButton("OK", L"[ok]", "confirmed_03");
    if (styleFlags & (CANCEL | INPUT_OK_CANCEL))
        addButton("CANCEL", L"[cancel]", "abort");
    if (styleFlags & YES_NO) {
        addButton("YES", L"[yes]", "confirmed_03");
        addButton("NO", L"[no]", "abort");
    }
    // Needs both the input box and the buttons in place; a fresh, empty input leaves OK disabled
    // from the start.
    updateOkButton();
    mButtonsPanel->pack(false, false);
    packAll();
    // The usual width, or the caption's one line with the room the dialog leaves around it where that is wider
    // (a dialog whose caption is its whole question): no word of it is cut.
    const int captionRoom = getSize().first - mCaptionArea->getSize().first;
    // The local copy is needed because std::max takes references, and WIDTH has only its in-class
    // value, with no definition to refer to.
    const int usualWidth = WIDTH;
    // A packed dialog of 260 around a caption area of 240 leaves a room of 20. A caption measuring
    // 310 on one line then gives 330, while one of 200 gives 220 and the usual 300 wins. The
    // packed height is kept.
    setSize(std::max(usualWidth, mCaptionArea->measureSingleLine() + captionRoom), getSize().second);

    if (MessageReceiver* sounds = getSoundManagerReceiver()) {
        getSoundDispatcher().addReceiver(sounds, false);
        soundsRegistered = true;
    }
}

void MessageDialog::createMessageArea()
{
    mMessageArea = new TextArea(getId() + "/Message", "Message", "Default/TextM");
    mMessageArea->mMultiLine = true;
    mCenterPanel->add(mMessageArea, mMessageArea->layoutConstraint, true);
}

void MessageDialog::createInputBox()
{
    mInputBox = new TextBox(getId() + "/Input", "Input", INPUT_LIMIT, true);
    mInputBox->setSize(1, 30);
    mInputBox->setTexture("Default/TextBox");
    mInputBox->addActionListener(this);
    mInputBox->addTextListener(this);
    mInputBox->mActionCommand = getId();
    // Return in the input box reports the same command and text as the OK button, but with the
    // value -1 in place of the dialog data.
    mInputBox->mActionText = "OK";
    mInputBox->mActionValue = -1;
    mCenterPanel->add(mInputBox, mInputBox->layoutConstraint, true);
}

void MessageDialog::addButton(const std::string& command, const std::wstring& caption, const std::string& clickSound)
{
    GuiTextureInfo* texture =
        ResourceMananger::getSingleton()->getResource<GuiTextureInfo>("Gui/Textures", BUTTON_TEXTURE);
    Button::Arguments arguments;
    arguments.id = getId() + "/Buttons/" + command;
    // The bare command is the element name, which getButton searches for; the id carries the
    // dialog's id in front, so buttons of dialogs with different ids differ.
    arguments.name = command;
    arguments.caption = caption;
    arguments.texture = texture;
    auto* button = new Button(arguments);
    button->setSize(BUTTON_WIDTH, BUTTON_HEIGHT);
    if (TextArea* captionArea = button->getCaption())
        captionArea->setModel(BUTTON_TEXTURE);
    button->mActionCommand = getId();
    button->mActionText = command;
    button->mActionValue = mDialogData;
    button->addActionListener(this);
    button->setSound(Button::SOUND_ENTERED, "entered");
    button->setSound(Button::SOUND_CLICKED, clickSound);
    mButtonsPanel->add(button, button->layoutConstraint, true);
}

void MessageDialog::packAll()
{
    // The centre column goes first because the dialog's own size is worked out from it.
    mCenterPanel->pack(false, false);
    pack(false, false);
}

void MessageDialog::setMessage(const std::wstring& text)
{
    // The message area is made on first use when the dialog was built without a message.
    if (!mMessageArea)
        createMessageArea();
    mMessageArea->setText(text);
    packAll();
}

void MessageDialog::addContent(Panel* panel)
{
    if (!panel)
        return;
    mCenterPanel->add(panel, panel->layoutConstraint, true);
    packAll();
}

std::wstring MessageDialog::getInputText() const { return mInputBox ? mInputBox->getText() : std::wstring(); }

void MessageDialog::setInputText(const std::wstring& text)
{
    if (!mInputBox)
        return;
    mInputBox->setTextWide(text);
    // The length is read back from the box and not taken from the argument, so the caret lands at
    // the end of what the box really holds.
    const auto end = static_cast<unsigned int>(mInputBox->getText().size());
    mInputBox->setSelection(end, end);
    updateOkButton();
}

void MessageDialog::clearInput()
{
    if (!mInputBox)
        return;
    mInputBox->clear();
    mInputBox->setSelection(0, 0);
    // The buttons return to their normal look before updateOkButton runs. In the other order this
    // loop would enable OK again over an empty input.
    for (VardaneContainer* child : mButtonsPanel->getChildren()) {
        if (auto* button = dynamic_cast<Button*>(child))
            button->setState(Button::NORMAL);
    }
    updateOkButton();
}

void MessageDialog::textChanged(TextBoxEvent& event)
{
    if (event.textBox == mInputBox)
        updateOkButton();
}

void MessageDialog::updateOkButton()
{
    // Without an input box OK is left alone and stays usable.
    Button* ok = mInputBox ? getButton("OK") : nullptr;
    if (!ok)
        return;
    const bool usable = !mInputBox->getText().empty();
    // Only a disabled button is set back to normal, so typing does not wipe another state the
    // button may be in.
    if (usable && ok->getState() == Button::DISABLED)
        ok->setState(Button::NORMAL);
    else if (!usable)
        ok->setState(Button::DISABLED);
}

Button* MessageDialog::getButton(const std::string& command) const
{
    // Null both when no child has that name and when the child found is not a button.
    return dynamic_cast<Button*>(mButtonsPanel->findChild(command, false));
}

void MessageDialog::showAsPopup(bool animated)
{
    Panel::showAsPopup(animated);
    // Focus is given once the panel is up, since hiding the dialog takes it away again.
    if (mInputBox)
        mInputBox->setFocus(true);
    SoundMessage warning(getSerialNumber(), "gui", "warning", SOUND_CATEGORY);
    getSoundDispatcher().broadcast(warning, PLAY);
}

void MessageDialog::dropInputFocus()
{
    // The focus is touched only if this input box holds it.
    if (mInputBox && mInputBox->isFocused())
        mInputBox->setFocus(false);
}

void MessageDialog::setVisible(bool value, bool notify)
{
    if (!value)
        dropInputFocus();
    Panel::setVisible(value, notify);
}

void MessageDialog::hide()
{
    dropInputFocus();
    Panel::hide();
}

void MessageDialog::handleAction(ActionEvent& event)
{
    // Hiding comes before the listener runs, so a listener may show this dialog again; hiding
    // afterwards would close it at once.
    hide();
    // The listener tells the buttons apart by the text, such as "OK" or "NO"; the command is the
    // dialog's id for all of them.
    ActionEvent result(event.mCommand, event.mValue, this, event.mText, event.mWideText);
    fireAction(result);
}
