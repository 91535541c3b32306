/*
 * Builds a modal message box in code: a text area in the centre over a row of buttons, with button
 * sizes and gaps taken from the GUI scale. The buttons report to the box itself, whose
 * handleAction turns the pressed one into a text and a value, fires that at the listener, then
 * hides the box and queues its removal. A box from the default constructor has no children until
 * cloneInto fills in its settings and runs build, which reads them.
 */
#include "gui/MessageBox.h"

#include "audio/AudioManagers.h"
#include "audio/SoundMessage.h"
#include "core/MessageReceiver.h"
#include "gui/ActionEvent.h"
#include "gui/BorderLayout.h"
#include "gui/Button.h"
#include "gui/FlowLayout.h"
#include "gui/GuiManager.h"
#include "gui/TextArea.h"

const char* const MessageBox::ELEMENT_NAME = "MessageBox";

namespace {
const int PLAY = 0;
const int CENTRED = 2;  // element alignment: the middle of the parent
const char* const BOX_TEXTURE = "AncestryPanel/Normal";
const char* const BUTTON_TEXTURE = "Default/Button";

// Truncates toward zero: 45 pixels at a scale of 1.5 are 67.5 and become 67.
int scaled(int pixels, float scale) { return static_cast<int>(static_cast<float>(pixels) * scale); }
}  // namespace

MessageBox::MessageBox() : Panel(std::string(), ELEMENT_NAME) {}

MessageBox::MessageBox(const std::string& message, int width, int height)
    : MessageBox(message, width, height, 0, nullptr, std::string())
{
}

MessageBox::MessageBox(const std::string& message, int width, int height, int style, ActionListener* listener,
                       const std::string& actionName)
    : Panel(std::string(), ELEMENT_NAME),
      mMessageText(message),
      mStyle(style),
      mListener(listener),
      mActionName(actionName),
      mWidth(width),
      mHeight(height)
{
    build();
}

MessageBox::~MessageBox()
{
    // Set only when build found a receiver. The receiver is asked for again here, so a sound
    // manager that has gone by now is skipped.
    if (soundsRegistered) {
        if (MessageReceiver* sounds = getSoundManagerReceiver())
            getSoundDispatcher().removeReceiver(sounds);
    }
}

void MessageBox::build()
{
    const float scale = GuiManager::getSingleton()->getScale();
    mButtonWidth = scaled(100, scale);
    mButtonHeight = scaled(25, scale);
    // The listener is attached to the box, not to the buttons, so it hears only what fireResult
    // sends.
    if (mListener)
        addActionListener(mListener);

    setSize(mWidth, mHeight);
    setTexture(BOX_TEXTURE);
    positionType = 2;
    alignment[0] = CENTRED;
    alignment[1] = CENTRED;
    setLayout(std::make_unique<BorderLayout>(true, true, false, nullptr));

    mButtonPanel = new Panel(std::string(), "southpanel");
    mButtonPanel->setSize(1, scaled(45, scale));
    mButtonPanel->setLayout(std::make_unique<FlowLayout>(0, scaled(5, scale), true, true, false, 0.0f));
    add(mButtonPanel, BorderLayout::SOUTH, true);

    mTextArea = new TextArea(std::string(), "dialogBoxTA", "Default/TextM/Center");
    mTextArea->setTexture("Default/Text");
    mTextArea->mHorizontalAlignment = 1;
    mTextArea->mVerticalAlignment = 1;
    mTextArea->mMultiLine = true;
    add(mTextArea, BorderLayout::CENTER, true);
    mTextArea->setTextUtf8(mMessageText);

    // Style 0 gives ok; 1 gives ok and cancel; 2 gives yes, no and cancel. In style 2 the first
    // button keeps the name "ok" and the pointer mOkButton, and only its caption and result
    // change.
    mOkButton = addButton("ok", mStyle == 2 ? L"[yes]" : L"[ok]", "confirmed_03");
    if (mStyle == 2)
        mNoButton = addButton("no", L"[No]", "abort");
    if (mStyle == 1 || mStyle == 2)
        mCancelButton = addButton("cancel", L"[cancel]", "abort");

    if (MessageReceiver* sounds = getSoundManagerReceiver()) {
        getSoundDispatcher().addReceiver(sounds, false);
        soundsRegistered = true;
    }
}

Button* MessageBox::addButton(const std::string& name, const std::wstring& caption, const std::string& clickSound)
{
    Button::Arguments arguments;
    arguments.name = name;
    arguments.caption = caption;
    auto* button = new Button(arguments);
    button->setTexture(BUTTON_TEXTURE);
    button->setSize(mButtonWidth, mButtonHeight);
    button->addActionListener(this);
    // Command and value play no part in telling the buttons apart: handleAction compares the
    // source pointer.
    button->mActionCommand = mActionName;
    button->mActionValue = -1;
    button->setSound(Button::SOUND_CLICKED, clickSound);
    mButtonPanel->add(button, button->layoutConstraint, true);
    return button;
}

void MessageBox::showAsPopup(bool animated)
{
    Panel::showAsPopup(animated);
    SoundMessage warning(getSerialNumber(), "gui", "warning", SOUND_CATEGORY);
    getSoundDispatcher().broadcast(warning, PLAY);
}

void MessageBox::handleAction(ActionEvent& event)
{
    // Results are 1 for ok or yes, 0 for no and -1 for cancel. An event that matches no button
    // fires nothing but still closes the box.
    if (event.mSource == mOkButton)
        fireResult(mStyle == 2 ? "yes" : "ok", 1);
    if (event.mSource == mCancelButton)
        fireResult("cancel", -1);
    if (event.mSource == mNoButton)
        fireResult("no", 0);
    // The listener ran while the box was still the modal popup; it goes at the end of the frame.
    hide();
    // Removal has to wait because the click being handled comes from a child of this box, and this
    // method is still running on it.
    GuiManager::getSingleton()->removeLater(this);
}

void MessageBox::fireResult(const std::string& text, int value)
{
    // The box names itself as source, so the listener sees the box and not the button.
    ActionEvent result(mActionName, this, text, value);
    fireAction(result);
}

Panel* MessageBox::instantiate(const std::string& id, const std::string& name)
{
    auto* copy = new MessageBox();
    copy->setId(id);
    copy->setName(name);
    cloneInto(copy);
    return copy;
}

void MessageBox::cloneInto(Panel* target)
{
    auto* box = dynamic_cast<MessageBox*>(target);
    // A box that already has its button panel is left alone; building it again would add a second
    // set of children.
    if (!box || box->mButtonPanel)
        return;
    box->mButtonWidth = mButtonWidth;
    box->mButtonHeight = mButtonHeight;
    box->mWidth = mWidth;
    box->mHeight = mHeight;
    box->mStyle = mStyle;
    box->mActionName = mActionName;
    box->mMessageText = mMessageText;
    box->mListener = mListener;
    // Must come last: build reads the message, size, style, listener and action name set above.
    box->build();
}
