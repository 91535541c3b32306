#pragma once
// One row of the options screen's Controls page: the localised name of a key action and its key. A left
// click makes the row wait for the next key press (it listens first among the input manager's key
// listeners) and binds that key, unless another action already uses it; ESC cancels. Owned by its parent
// element; the options screen and the key-in-use dialog (owned by the glass pane) are borrowed.
#include <cstdint>
#include <string>

#include "core/KeyEventListener.h"
#include "gui/ActionListener.h"
#include "gui/Panel.h"

class MessageDialog;
class OptionsControl;
class TextArea;

class KeyConfigPanel : public Panel, public ActionListener {
public:
    static const char* const CAPTURE_TEXT;  // "<press a key>"
    static const Ogre::ColourValue HOVER_TINT;
    static const Ogre::ColourValue CAPTURE_TINT;

    KeyConfigPanel(int32_t action, int32_t key, int width, int height, OptionsControl* options);
    ~KeyConfigPanel() override;

    void setKey(int32_t code);
    int32_t getKey() const { return key; }
    int32_t getAction() const { return action; }
    bool isCapturing() const { return capturing; }
    TextArea* getKeyBox() const { return keyBox; }
    TextArea* getLabel() const { return label; }
    MessageDialog* getInUseDialog() const { return inUseDialog; }

    bool mouseEntered(GameMessage& event) override;
    bool mouseExited(GameMessage& event) override;
    bool mouseReleased(GameMessage& event) override;
    // The key-in-use dialog's button.
    void handleAction(ActionEvent& event) override;
    // A key pressed while capturing; true when the row took it.
    bool keyPressed(int32_t code);
    MessageReceiver* getKeyReceiver() { return &keyPart; }

private:
    class KeyPart : public KeyEventListener {
    public:
        explicit KeyPart(KeyConfigPanel& owner) : owner(owner) {}
        bool keyDown(GameMessage& message) override;

    private:
        KeyConfigPanel& owner;
    };

    void endCapture();
    void showInUseDialog();
    void closeInUseDialog();

    int32_t action;
    int32_t key;
    int32_t previousKey;
    bool capturing = false;
    OptionsControl* options;
    TextArea* label = nullptr;
    TextArea* keyBox = nullptr;
    MessageDialog* inUseDialog = nullptr;
    KeyPart keyPart;
};
