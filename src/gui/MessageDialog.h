#pragma once
// The reusable dialog screens build in code: a caption, an optional message and extra content, an optional
// one-line input box and a row of buttons chosen by style flags. Shown as a modal popup many times; each
// button (or the input's Return) hides it and reports the button's text with the dialog's id as command.
// OK is usable exactly while the input (when there is one) is not empty. Owned by its parent element like
// any child; the listener is borrowed.
#include <string>

#include "gui/ActionListener.h"
#include "gui/ActionSource.h"
#include "gui/Panel.h"
#include "gui/TextBoxListener.h"

class Button;
class TextArea;
class TextBox;

class MessageDialog : public Panel, public ActionListener, public ActionSource, public TextBoxListener {
public:
    enum Style { OK = 1, CANCEL = 2, YES_NO = 4, INPUT = 8, INPUT_OK_CANCEL = 16 };
    static const int SOUND_CATEGORY = 43;
    static const int WIDTH = 300;        // pixels, whatever the GUI scale
    static const int BUTTON_WIDTH = 70;  // pixels, whatever the GUI scale
    static const int BUTTON_HEIGHT = 25;
    static const int INPUT_LIMIT = 64;

    MessageDialog(const std::string& id, const std::string& name, ActionListener* listener,
                  const std::wstring& caption, int styleFlags, const std::wstring& message, int width, int height,
                  int dialogData);
    MessageDialog(const std::string& id, const std::string& name, const std::wstring& caption, int styleFlags,
                  const std::wstring& message, int width, int height);
    ~MessageDialog() override;

    void setMessage(const std::wstring& text);
    void addContent(Panel* panel);
    // Empty without an input box.
    std::wstring getInputText() const;
    void setInputText(const std::wstring& text);
    // Empties the input, which disables "OK" until text is set or typed.
    void clearInput();

    // Visible (animated: with the shown event), the modal popup, focus in the input box, warning cue.
    void showAsPopup(bool animated) override;
    // The hidden dialog leaves the popups with its input box's focus.
    void setVisible(bool visible, bool notify) override;
    void hide() override;
    // Every event of its buttons and input box.
    void handleAction(ActionEvent& event) override;
    ActionSource* getActionSource() override { return this; }
    // Every edit the player types into the input box: OK follows whether it is empty.
    void textChanged(TextBoxEvent& event) override;

    TextArea* getCaptionArea() const { return mCaptionArea; }
    Panel* getCenterPanel() const { return mCenterPanel; }
    Panel* getButtonsPanel() const { return mButtonsPanel; }
    TextArea* getMessageArea() const { return mMessageArea; }
    TextBox* getInputBox() const { return mInputBox; }
    int getDialogData() const { return mDialogData; }
    // The button of that command text ("OK", "CANCEL", "YES", "NO"), or null.
    Button* getButton(const std::string& command) const;

private:
    void build(ActionListener* listener, const std::wstring& caption, int styleFlags, const std::wstring& message,
               int width, int height);
    void createMessageArea();
    void createInputBox();
    void addButton(const std::string& command, const std::wstring& caption, const std::string& clickSound);
    void packAll();
    void dropInputFocus();
    void updateOkButton();

    TextArea* mCaptionArea = nullptr;
    Panel* mCenterPanel = nullptr;
    Panel* mButtonsPanel = nullptr;
    TextArea* mMessageArea = nullptr;
    TextBox* mInputBox = nullptr;
    int mDialogData = -1;
    bool soundsRegistered = false;
};
