#pragma once
// The text input field: a panel with an inner text area ("textbox_ta") and a caret / selection panel
// ("textbox_caret"). A click focuses it; while focused it is the GUI manager's modal popup and in its
// update list, edits its text with the editing keys, types characters through the key maps, repeats a
// held key and fires its action on Return (single line) or, when asked, on losing the focus. Owned by its
// parent; its text area and caret are its children; text listeners are borrowed.
#include <cstdint>
#include <string>
#include <vector>

#include "core/KeyboardState.h"
#include "gui/ActionSource.h"
#include "gui/Panel.h"

class GuiFont;
class TextArea;
class TextAreaModel;
class TextBoxListener;

class TextBox : public Panel, public ActionSource {
public:
    static const int ELEMENT_TYPE = 19;
    static const char* const TEXT_AREA_NAME;   // "textbox_ta"
    static const char* const CARET_NAME;       // "textbox_caret"
    static const char* const NORMAL_TEXTURE;   // "Default/TextBox"
    static const char* const HOVER_TEXTURE;    // "Default/TextBox/Hover"
    static const char* const CARET_TEXTURE;    // "WhiteTrans33"
    static const char* const LINE_BREAK;       // "<br/>", what Return types into a multi-line box
    static constexpr float REPEAT_DELAY = 0.6f;
    static constexpr float REPEAT_INTERVAL = 0.05f;
    static const int TEXT_INSET = 5;  // the text area's x inside the box

    // No limit, children created.
    TextBox();
    // maxCharCount -1: no limit. Without createChildren the box is an empty shell for copying into.
    TextBox(const std::string& id, const std::string& name, int maxCharCount, bool createChildren);
    // Loses the focus first, so the GUI manager's lists never keep a dead box.
    ~TextBox() override;

    void setText(const std::string& utf8);
    void setTextWide(const std::wstring& text);
    void clear();
    // The typed text (empty without an inner text area); a masked box shows one "*" per character of it.
    const std::wstring& getText() const;
    // A masked box (a password) never shows its text; switching keeps the text.
    void setMasked(bool value);
    bool isMasked() const { return masked; }

    // A disabled box does nothing here.
    void setFocus(bool on);
    void updateCaret();
    // False (nothing moved) on an empty text or at the end it moves towards.
    bool moveCaret(bool collapse, bool left);
    void moveCaretToEnd();
    // The displayed text without the selection; anchor and caret go to its start when one was removed.
    std::wstring deleteSelection();
    // The typed character of a key under the modifier bits (Shift = 1); empty when none.
    std::wstring keyToText(int32_t keyCode, int32_t modifiers) const;
    // A missing key map is logged once per map and process; tests start over with this.
    static void resetMissingKeymapReports();
    void setTextColour(const Ogre::ColourValue& colour);
    // The character boundary nearest to a screen x.
    unsigned int indexAt(int screenX) const;

    // Key handlers (key messages of channel 1 and 2); true when handled.
    bool keyPressed(GameMessage& event);
    bool keyReleased(GameMessage& event);
    void addTextListener(TextBoxListener* listener);
    void removeTextListener(TextBoxListener* listener);

    // Element interface.
    void setPosition(int x, int y) override;
    void setSize(int w, int h, VardaneContainer* caller = nullptr) override;
    void invalidateLayout() override {}
    void update(float dt) override;
    bool handleKeyEvent(GameMessage& event) override;
    bool mouseEntered(GameMessage& event) override;
    bool mouseExited(GameMessage& event) override;
    bool mousePressed(GameMessage& event) override;
    bool mouseReleased(GameMessage& event) override;
    bool mouseDragged(GameMessage& event) override;
    // While the box is the modal popup the GUI manager hands every mouse event to this part.
    MouseEventListener* getMouseListener() override { return &popupPart; }

    // Container interface.
    int getElementType() const override { return ELEMENT_TYPE; }
    ActionSource* getActionSource() override { return this; }
    void cloneInto(Panel* target) override;
    Panel* instantiate(const std::string& id, const std::string& name) override;

    TextArea* getTextArea() const { return textArea; }
    Panel* getCaretPanel() const { return caretPanel; }
    bool isFocused() const { return focused; }
    bool isKeyHeld() const { return keyHeld; }
    unsigned int getAnchor() const { return anchor; }
    unsigned int getCaret() const { return caret; }
    // Clamped to the text length; the caret panel follows.
    void setSelection(unsigned int anchorIndex, unsigned int caretIndex);
    int getMaxCharCount() const { return maxCharCount; }
    void setMaxCharCount(int value) { maxCharCount = value; }
    float getRepeatTimer() const { return repeatTimer; }
    bool isEnabled() const { return enabled; }
    void setEnabled(bool value) { enabled = value; }
    const std::vector<TextBoxListener*>& getTextListeners() const { return textListeners; }

    bool usesFocusList = true;
    bool eventOnFocusLost = false;

private:
    // The box's mouse part as the modal popup: the element routing first, then the outside press and the
    // double click.
    class PopupPart : public MouseEventListener {
    public:
        explicit PopupPart(TextBox& owner) : owner(owner) {}
        bool filterMouseEvent(GameMessage& message) override;

    private:
        TextBox& owner;
    };

    void init(int maxChars, bool createChildren);
    bool popupMousePressed(GameMessage& event);
    bool popupMouseDoubleClicked(GameMessage& event);
    bool handleKey(int32_t keyCode, int32_t modifiers);
    bool insertTyped(int32_t keyCode, int32_t modifiers);
    void insertLineBreak();
    // Every key's edit: count characters at index of the typed text replaced by inserted (a masked box's
    // stars follow), told to the text area as that edit, so a keystroke costs the same in any length of text.
    // Then the caret is placed and the listeners told.
    void editText(unsigned int index, unsigned int count, const std::wstring& inserted, bool caretToEndWhenEmpty);
    void notifyTextListeners();
    int measurePrefix(unsigned int count) const;
    // The widths of each character of a shown text without mark-up, measured when the text area's text
    // changed otherwise than by this box's edits and patched where an edit changed it; false (measure token
    // by token) for a text with mark-up.
    bool measurePrefixes() const;
    // The width of the first count characters from the kept widths, summed on from the last edit's place.
    int keptPrefix(size_t count) const;
    // The kept widths after an edit the text area has taken; dropped when it does not fit them.
    void patchWidths(unsigned int index, unsigned int count, const std::wstring& shownInserted, uint64_t before);
    int centreShift() const;
    // Stores the typed text and shows it, or its stars.
    void showText(const std::wstring& text);

    PopupPart popupPart;
    bool focused = false;
    bool keyHeld = false;
    unsigned int anchor = 0;
    unsigned int caret = 0;
    TextArea* textArea = nullptr;
    Panel* caretPanel = nullptr;
    int maxCharCount = -1;
    float repeatTimer = -REPEAT_DELAY;
    int32_t repeatKeyCode = -2;
    // The input manager's keyboard state of the last consumed key: its modifiers are read live on a repeat.
    KeyboardState* repeatKeyboard = nullptr;
    std::vector<TextBoxListener*> textListeners;
    bool enabled = true;
    bool masked = false;
    // The typed text of a masked box; its text area holds only the stars.
    std::wstring maskedText;
    // What measurePrefixes measured: the text (by the text area's version), its look, the width of each
    // character and of the prefixes up to prefixesUpTo.
    mutable bool measured = false;
    mutable uint64_t measuredVersion = 0;
    mutable const TextAreaModel* measuredModel = nullptr;
    mutable const GuiFont* measuredFont = nullptr;
    mutable int measuredSize = 0;
    mutable int measuredSpace = -1;
    mutable std::vector<int> characterWidths;
    mutable std::vector<int> prefixWidths;
    mutable size_t prefixesUpTo = 0;
};
