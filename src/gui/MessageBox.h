#pragma once
// The modal box the GUI manager builds in code to show a message with one, two or three buttons
// ("[ok]"; "[ok]" "[cancel]"; "[yes]" "[No]" "[cancel]") and to tell the caller's listener which one was
// pressed. Used once: shown on the glass pane, hidden and deleted at the end of the frame of the click.
// Owned by its parent (the glass pane's content panel); the listener is borrowed.
#include <string>

#include "gui/ActionListener.h"
#include "gui/ActionSource.h"
#include "gui/Panel.h"

class Button;
class TextArea;

class MessageBox : public Panel, public ActionListener, public ActionSource {
public:
    static const char* const ELEMENT_NAME;  // "MessageBox"
    static const int SOUND_CATEGORY = 43;

    // Nothing built: the empty box that copies are made into.
    MessageBox();
    MessageBox(const std::string& message, int width, int height);
    MessageBox(const std::string& message, int width, int height, int style, ActionListener* listener,
               const std::string& actionName);
    ~MessageBox() override;

    // Visible (animated: with the shown event), then the GUI manager's modal popup, with the warning cue.
    void showAsPopup(bool animated) override;
    // The clicks of the box's own buttons.
    void handleAction(ActionEvent& event) override;

    ActionSource* getActionSource() override { return this; }
    Panel* instantiate(const std::string& id, const std::string& name) override;
    void cloneInto(Panel* target) override;

    Panel* getButtonPanel() const { return mButtonPanel; }
    TextArea* getTextArea() const { return mTextArea; }
    Button* getOkButton() const { return mOkButton; }
    Button* getCancelButton() const { return mCancelButton; }
    Button* getNoButton() const { return mNoButton; }
    int getStyle() const { return mStyle; }
    const std::string& getMessageText() const { return mMessageText; }
    int getButtonWidth() const { return mButtonWidth; }
    int getButtonHeight() const { return mButtonHeight; }

private:
    void build();
    Button* addButton(const std::string& name, const std::wstring& caption, const std::string& clickSound);
    void fireResult(const std::string& text, int value);

    Panel* mButtonPanel = nullptr;
    std::string mMessageText;
    TextArea* mTextArea = nullptr;
    Button* mOkButton = nullptr;
    Button* mCancelButton = nullptr;
    Button* mNoButton = nullptr;
    int mStyle = 0;
    ActionListener* mListener = nullptr;
    std::string mActionName;
    int mButtonWidth = 0;
    int mButtonHeight = 0;
    int mWidth = 0;
    int mHeight = 0;
    bool soundsRegistered = false;
};
