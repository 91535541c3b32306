/*
 * Turns key and mouse messages into edits of a typed text and of two indices, anchor and caret,
 * and keeps an inner text area and a caret panel in step with them. A key passes through
 * keyPressed and handleKey to editText, which changes the text area, patches the kept character
 * widths, places the caret and tells the listeners last. The mouse sets the indices through
 * indexAt, which reads the same widths. Gaining focus enters the box in the GUI manager's update
 * and popup lists; the first drives key repeats, the second lets the box notice a press outside
 * it.
 */
#include "gui/TextBox.h"

#include <algorithm>
#include <set>

#include "core/KeyMessage.h"
#include "core/KeyNames.h"
#include "core/Keymap.h"
#include "core/Logging.h"
#include "core/MouseMessage.h"
#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "gui/ActionEvent.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/TextArea.h"
#include "gui/TextAreaModel.h"
#include "gui/TextBoxListener.h"

// cloneInto finds a copy's children by this name and the next, so init must create them under the
// same ones.
const char* const TextBox::TEXT_AREA_NAME = "textbox_ta";
const char* const TextBox::CARET_NAME = "textbox_caret";
const char* const TextBox::NORMAL_TEXTURE = "Default/TextBox";
const char* const TextBox::HOVER_TEXTURE = "Default/TextBox/Hover";
const char* const TextBox::CARET_TEXTURE = "WhiteTrans33";
const char* const TextBox::LINE_BREAK = "<br/>";

namespace {

const int32_t KEY_RETURN = 50;
const int32_t KEY_BACK = 58;
const int32_t KEY_HOME = 77;
const int32_t KEY_END = 78;
const int32_t KEY_DEL = 79;
const int32_t KEY_CURSOR_LEFT = 82;
const int32_t KEY_CURSOR_RIGHT = 84;
const int KEY_DOWN_CHANNEL = 1;
const int KEY_UP_CHANNEL = 2;
const int MOUSE_PRESSED = 2;
const int MOUSE_DOUBLE_CLICKED = 5;
const int TEXT_AREA_TYPE = 14;
const int CENTRE = 1;

// getText returns a reference, so the text of a box without a text area needs a string that
// outlives the call.
const std::wstring kEmpty;

// One set for the whole process, shared by all boxes, so ten boxes missing the same map log it
// once.
std::set<std::string>& reportedKeymaps()
{
    static std::set<std::string> reported;
    return reported;
}

bool isBlank(wchar_t c) { return c == L' '; }

// The size after the open "<smaller>" levels, as the text area steps it; never below one pixel.
int steppedSize(int base, int levels) { return std::max(1, base - 2 * levels); }

}  // namespace

TextBox::TextBox() : Panel(std::string(), std::string()), popupPart(*this) { init(-1, true); }

TextBox::TextBox(const std::string& id, const std::string& name, int maxChars, bool createChildren)
    : Panel(id, name), popupPart(*this)
{
    init(maxChars, createChildren);
}

TextBox::~TextBox()
{
    // Leaves the update and popup lists (firing the focus-lost action when asked) while still a text box.
    setFocus(false);
    textListeners.clear();
}

// Without createChildren both child pointers stay null until cloneInto fills them, which is why
// the other methods test them.
void TextBox::init(int maxChars, bool createChildren)
{
    repeatTimer = -REPEAT_DELAY;
    maxCharCount = maxChars;
    eventOnFocusLost = false;
    focused = false;
    keyHeld = false;
    usesFocusList = true;
    anchor = 0;
    caret = 0;
    if (!createChildren)
        return;
    textArea = new TextArea(std::string(), TEXT_AREA_NAME, "Default/TextL/Left");
    textArea->mAutoSize = false;
    textArea->mLocalize = false;
    // In plain mode measurePrefix does not cut the text at "<" and ">", so typed brackets stay
    // part of their word.
    textArea->mPlainText = true;
    textArea->mHorizontalAlignment = 0;
    textArea->mVerticalAlignment = 0;
    textArea->layoutLines();
    textArea->setDirty(true);

    GuiTextureInfo* caretTexture =
        ResourceMananger::getSingleton()->getResource<GuiTextureInfo>("Gui/Textures", CARET_TEXTURE);
    caretPanel = new Panel(std::string(), CARET_NAME, caretTexture);
    // The caret's height is fixed here from the font size; updateCaret later changes only its
    // width and place.
    const TextAreaModel* model = textArea->getModel();
    caretPanel->setSize(1, model ? model->fontSize : 0);
    caretPanel->setVisible(false, false);

    add(textArea, -1, true);
    add(caretPanel, -1, true);
}

// Text

const std::wstring& TextBox::getText() const
{
    // Callers that go on to change the text take a copy first, as setMasked and deleteSelection
    // do, because this reference is to the stored string.
    if (!textArea)
        return kEmpty;
    return masked ? maskedText : textArea->getDisplayText();
}

void TextBox::showText(const std::wstring& text)
{
    if (!textArea)
        return;
    if (!masked) {
        textArea->setText(text);
        return;
    }
    // One star per character keeps typed and shown indices equal: "abc" shows as "***", and index
    // 2 is the same place in both.
    maskedText = text;
    textArea->setText(std::wstring(text.size(), L'*'));
}

void TextBox::setMasked(bool value)
{
    if (value == masked)
        return;
    // Copied before the flag flips, since getText chooses its source by that flag: afterwards it
    // would read the wrong string, and the clear below would empty the text being carried over.
    const std::wstring text = getText();
    masked = value;
    if (!masked)
        maskedText.clear();
    showText(text);
    updateCaret();
}

void TextBox::setText(const std::string& utf8)
{
    if (!textArea)
        return;
    // A masked text is decoded first because its stars are counted in characters, not in UTF-8
    // bytes. Text listeners are not told of a text set here, only of edits made through editText.
    if (masked)
        showText(utf8ToWide(utf8));
    else
        textArea->setTextUtf8(utf8);
    moveCaretToEnd();
}

void TextBox::setTextWide(const std::wstring& text)
{
    if (!textArea)
        return;
    showText(text);
    moveCaretToEnd();
}

void TextBox::clear()
{
    showText(std::wstring());
    anchor = 0;
    caret = 0;
    updateCaret();
}

void TextBox::setTextColour(const Ogre::ColourValue& colour)
{
    if (textArea)
        textArea->setColour(colour, true);
}

void TextBox::setSelection(unsigned int anchorIndex, unsigned int caretIndex)
{
    // With four characters, (2, 9) becomes (2, 4). The anchor may lie behind the caret; code that
    // needs a range takes the smaller and the larger of the two.
    const unsigned int n = static_cast<unsigned int>(getText().size());
    anchor = std::min(anchorIndex, n);
    caret = std::min(caretIndex, n);
    updateCaret();
}

// Focus

void TextBox::setFocus(bool on)
{
    if (!enabled)
        return;
    if (caretPanel)
        caretPanel->setVisible(on, false);
    GuiManager* manager = GuiManager::getSingleton();
    // The manager's lists are touched only when the focus really changes, so asking twice for the
    // focus enters the box once.
    if (!focused && on) {
        if (usesFocusList) {
            manager->addToUpdateList(this);
            manager->addPopup(this);
        }
        setTexture(HOVER_TEXTURE);
    } else if (focused && !on) {
        if (usesFocusList) {
            manager->removeFromUpdateList(this);
            manager->removePopup(this);
        }
        // By now the box has left the lists, but focused still reads true while the action runs;
        // it changes only at the end.
        if (eventOnFocusLost) {
            ActionEvent event(mActionCommand, this, getText());
            fireAction(event);
        }
        setTexture(NORMAL_TEXTURE);
    }
    focused = on;
    updateCaret();
}

// Caret

// Without mark-up every character adds its own width, so the widths of the characters are kept and an edit
// re-measures only those it changed; the prefixes are summed on demand from the edit's place.
bool TextBox::measurePrefixes() const
{
    const TextAreaModel* model = textArea->getModel();
    const GuiFont* font = model ? model->font : nullptr;
    const int size = steppedSize(model ? model->fontSize : 0, 0);
    // Measured afresh on each call as a probe: if measuring gives a new width for a blank while
    // model, font and size look the same, the kept widths are dropped.
    const int space = textArea->measureToken(L" ", size);
    const bool current = measured && measuredVersion == textArea->getTextVersion() && model == measuredModel &&
                         font == measuredFont && size == measuredSize && space == measuredSpace;
    if (current)
        return true;
    // Cleared before the mark-up test, so that a false return leaves no old widths for patchWidths
    // to build on.
    measured = false;
    const std::wstring& text = textArea->getDisplayText();
    // Even in plain mode a lone tag token takes no room, so summing single characters would be too
    // wide for such a text.
    if (text.find(L'<') != std::wstring::npos)
        return false;
    characterWidths.resize(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        characterWidths[i] = textArea->measureToken(std::wstring(1, text[i]), size);
    // One entry more than there are characters, with entry 0 being 0: widths 5, 7, 4 give prefixes
    // 0, 5, 12, 16. They are filled in later by keptPrefix, as far as asked.
    prefixWidths.assign(text.size() + 1, 0);
    prefixesUpTo = 0;
    measured = true;
    measuredVersion = textArea->getTextVersion();
    measuredModel = model;
    measuredFont = font;
    measuredSize = size;
    measuredSpace = space;
    return true;
}

// Call only after measurePrefixes has returned true. A count beyond the text gives the full width.
int TextBox::keptPrefix(size_t count) const
{
    count = std::min(count, characterWidths.size());
    // Goes on from the last valid sum: with widths 5, 7, 4 and prefixesUpTo at 1, a count of 3
    // adds only 7 and 4.
    for (; prefixesUpTo < count; ++prefixesUpTo)
        prefixWidths[prefixesUpTo + 1] = prefixWidths[prefixesUpTo] + characterWidths[prefixesUpTo];
    return prefixWidths[count];
}

void TextBox::patchWidths(unsigned int index, unsigned int count, const std::wstring& shownInserted, uint64_t before)
{
    // The widths can be patched only if they matched the text just before this edit and the new
    // length adds up: 10 characters less 2 removed plus 1 inserted must show 9. Otherwise the next
    // measurement starts from nothing.
    const bool fits = measured && measuredVersion == before && shownInserted.find(L'<') == std::wstring::npos &&
                      static_cast<size_t>(index) + count <= characterWidths.size() &&
                      textArea->getDisplayText().size() == characterWidths.size() - count + shownInserted.size();
    if (!fits) {
        measured = false;
        return;
    }
    std::vector<int> widths(shownInserted.size());
    for (size_t i = 0; i < shownInserted.size(); ++i)
        widths[i] = textArea->measureToken(std::wstring(1, shownInserted[i]), measuredSize);
    const auto at = characterWidths.begin() + static_cast<long>(index);
    // erase returns the place behind the removed widths, which is where the new ones belong.
    characterWidths.insert(characterWidths.erase(at, at + static_cast<long>(count)), widths.begin(), widths.end());
    prefixWidths.resize(characterWidths.size() + 1);
    // Sums up to index cover only characters before the edit and still hold; the later ones are
    // out of date and get summed again on demand.
    prefixesUpTo = std::min<size_t>(prefixesUpTo, index);
    // Taking over the new version is what makes measurePrefixes accept the patched widths instead
    // of measuring the whole text again.
    measuredVersion = textArea->getTextVersion();
}

int TextBox::measurePrefix(unsigned int count) const
{
    if (!textArea || count == 0)
        return 0;
    // The quick way for text without "<"; the token walk below serves the rest.
    if (measurePrefixes())
        return keptPrefix(count);
    // What is drawn is measured: the stars of a masked box.
    const std::wstring& text = textArea->getDisplayText();
    const std::wstring prefix = text.substr(0, std::min<size_t>(count, text.size()));
    const TextAreaModel* model = textArea->getModel();
    const int base = model ? model->fontSize : 0;
    const bool plain = textArea->mPlainText;
    // Tokens as the text area cuts them; tags take no room and "<smaller>" steps the size down.
    int levels = 0;
    double sum = 0;
    std::wstring current;
    // Ends the current token: a tag adds no width but may change the level, anything else is
    // measured at the current size. With a base of 16, one open "<smaller>" measures at 14 and two
    // at 12.
    auto flush = [&]() {
        if (current.empty())
            return;
        if (TextArea::isMarkupTag(current)) {
            if (current == L"<smaller>")
                ++levels;
            else if (current == L"</smaller>")
                --levels;
        } else {
            sum += textArea->measureToken(current, steppedSize(base, levels));
        }
        current.clear();
    };
    for (wchar_t c : prefix) {
        // A blank ends the token before it and is a token itself, so "ab cd" is measured as "ab",
        // " " and "cd".
        if (isBlank(c)) {
            flush();
            current = L" ";
            flush();
        } else if (!plain && c == L'<') {
            flush();
            current = L"<";
        } else if (!plain && c == L'>') {
            current += c;
            flush();
        } else {
            current += c;
        }
    }
    // The last token has no blank or bracket after it to end it.
    flush();
    return static_cast<int>(sum);
}

int TextBox::centreShift() const
{
    if (!textArea || textArea->mHorizontalAlignment != CENTRE)
        return 0;
    // Half the room left over: a box 200 wide with a text 80 wide shifts by 60.
    return (getOuterSize().first - measurePrefix(static_cast<unsigned int>(getText().size()))) / 2;
}

void TextBox::updateCaret()
{
    if (!caretPanel)
        return;
    // The same panel is caret and selection: prefix widths of 20 and 45 give a panel 25 wide at x
    // 25, the inset of 5 included, while equal indices give a bar one pixel wide.
    const unsigned int lo = std::min(anchor, caret);
    const unsigned int hi = std::max(anchor, caret);
    const int shift = centreShift();
    const int left = measurePrefix(lo) + shift;
    const int right = measurePrefix(hi) + shift;
    const int caretHeight = caretPanel->getOuterSize().second;
    const int width = right - left > 0 ? right - left : 1;
    caretPanel->setSize(width, caretPanel->getSize().second);
    caretPanel->setPosition(left + TEXT_INSET, getOuterSize().second / 2 - caretHeight / 2);
}

unsigned int TextBox::indexAt(int screenX) const
{
    if (!textArea)
        return 0;
    const unsigned int n = static_cast<unsigned int>(getText().size());
    double x0 = textArea->getScreenPixelPosition().first;
    if (textArea->mHorizontalAlignment == CENTRE)
        x0 += (textArea->getOuterSize().first - measurePrefix(n)) / 2;
    // Checked once before the loop, so each step is only a sum; with mark-up every step measures
    // its prefix from the start.
    const bool kept = measurePrefixes();
    int previous = 0;
    for (unsigned int i = 1; i <= n; ++i) {
        const int current = kept ? keptPrefix(i) : measurePrefix(i);
        // The border between two indices is the middle of a character. With the text starting at
        // 100 and two characters 10 wide, x 104 gives 0, 105 to 114 give 1, and 115 onwards gives
        // 2.
        if (screenX < (previous + current) / 2.0 + x0)
            return i - 1;
        previous = current;
    }
    return n;
}

bool TextBox::moveCaret(bool collapse, bool left)
{
    const unsigned int n = static_cast<unsigned int>(getText().size());
    if (n == 0)
        return false;
    // A collapsing move starts from the anchor, not the caret: anchor 2 and caret 5 become 1 and 1
    // to the left, or 3 and 3 to the right. Without collapse only the caret moves and the
    // selection grows or shrinks.
    if (left && collapse) {
        if (anchor == 0)
            return false;
        anchor = std::min(anchor, n) - 1;
        caret = anchor;
    } else if (left) {
        if (caret == 0)
            return false;
        caret = std::min(caret, n) - 1;
    } else if (collapse) {
        if (anchor >= n)
            return false;
        caret = ++anchor;
    } else {
        if (caret >= n)
            return false;
        ++caret;
    }
    updateCaret();
    return true;
}

void TextBox::moveCaretToEnd()
{
    anchor = caret = static_cast<unsigned int>(getText().size());
    updateCaret();
}

std::wstring TextBox::deleteSelection()
{
    std::wstring text = getText();
    const unsigned int lo = std::min(anchor, caret);
    const unsigned int hi = std::max(anchor, caret);
    // For "hello" with anchor 4 and caret 1 this returns "ho" and sets both indices to 1. The text
    // area keeps the old text, so the caller has to show the result.
    if (lo < hi && lo < text.size()) {
        text.erase(lo, hi - lo);
        anchor = caret = lo;
    }
    return text;
}

// Keys

std::wstring TextBox::keyToText(int32_t keyCode, int32_t modifiers) const
{
    // Shift wins over other modifiers, and a combination without Shift has no map id, so nothing
    // is reported for it. The check only logs; the character comes from getKeyCharacter either
    // way.
    const char* mapId = (modifiers & KeyboardState::MODIFIER_SHIFT) ? "SHIFT" : (modifiers == 0 ? "0" : nullptr);
    if (mapId && keyCode != KEY_SPACE) {
        ResourceTable<Keymap>* table = ResourceMananger::getSingleton()->getTable<Keymap>("Keymap");
        if ((!table || !table->get(mapId)) && reportedKeymaps().insert(mapId).second)
            logGui(std::string("TextBox: no key map '") + mapId + "' in 'Keymap'; keys type nothing");
    }
    return getKeyCharacter(keyCode, modifiers);
}

void TextBox::resetMissingKeymapReports() { reportedKeymaps().clear(); }

bool TextBox::handleKeyEvent(GameMessage& event)
{
    if (event.channel == KEY_DOWN_CHANNEL)
        return keyPressed(event);
    if (event.channel == KEY_UP_CHANNEL)
        return keyReleased(event);
    return false;
}

bool TextBox::keyPressed(GameMessage& event)
{
    auto* key = dynamic_cast<KeyMessage*>(&event);
    if (!key || !focused || !enabled || !textArea)
        return false;
    const int32_t modifiers = key->keyboardState ? key->keyboardState->modifiers : 0;
    // Only a handled key starts a repeat; an unhandled one leaves the repeat state as it was.
    if (!handleKey(key->keyCode, modifiers))
        return false;
    keyHeld = true;
    repeatTimer = -REPEAT_DELAY;
    repeatKeyCode = key->keyCode;
    repeatKeyboard = key->keyboardState;
    return true;
}

// The release of whichever key ends the repeat, and the message is left unhandled for others.
bool TextBox::keyReleased(GameMessage&)
{
    if (enabled) {
        keyHeld = false;
        repeatTimer = -REPEAT_DELAY;
    }
    return false;
}

bool TextBox::handleKey(int32_t keyCode, int32_t modifiers)
{
    const unsigned int n = static_cast<unsigned int>(getText().size());
    // The text area can be reached from outside and its text may have become shorter, so both
    // indices are brought back into range before use.
    anchor = std::min(anchor, n);
    caret = std::min(caret, n);
    const unsigned int lo = std::min(anchor, caret);
    const unsigned int hi = std::max(anchor, caret);
    const bool shift = (modifiers & KeyboardState::MODIFIER_SHIFT) != 0;
    switch (keyCode) {
    case KEY_END:
    case KEY_HOME:
        caret = keyCode == KEY_END ? n : 0;
        // With Shift the anchor stays, so the selection runs from it to the start or end of the
        // text.
        if (!shift)
            anchor = caret;
        updateCaret();
        return true;
    case KEY_CURSOR_LEFT: return moveCaret(!shift, true);
    case KEY_CURSOR_RIGHT: return moveCaret(!shift, false);
    case KEY_DEL:
        if (lo >= n)
            return false;
        // Removes the selection, or one character when there is none: with five characters and
        // both indices at 2, the count is min(max(0, 1), 3), which is 1.
        editText(lo, std::min(std::max(hi - lo, 1u), n - lo), std::wstring(), false);
        return true;
    case KEY_BACK:
        // Nothing lies before index 0, so the key counts as unhandled and no listener is told.
        if (lo == hi && lo == 0)
            return false;
        if (lo == hi)
            editText(lo - 1, 1, std::wstring(), true);
        else
            editText(lo, hi - lo, std::wstring(), true);
        return true;
    case KEY_RETURN:
        if (textArea->mMultiLine) {
            insertLineBreak();
        } else {
            ActionEvent action(mActionCommand, -1, this, mActionText, getText());
            fireAction(action);
        }
        return true;
    default: return insertTyped(keyCode, modifiers);
    }
}

bool TextBox::insertTyped(int32_t keyCode, int32_t modifiers)
{
    // The limit is tested on the whole text, before a selection would make room.
    if (maxCharCount >= 0 && getText().size() >= static_cast<size_t>(maxCharCount))
        return false;
    const std::wstring typed = keyToText(keyCode, modifiers);
    // A key without a character returns before any change, so the selection survives it.
    if (typed.empty())
        return false;
    // Typing replaces the selection.
    const unsigned int n = static_cast<unsigned int>(getText().size());
    const unsigned int lo = std::min(anchor, caret);
    const unsigned int hi = std::min(std::max(anchor, caret), n);
    const unsigned int at = lo < hi ? lo : std::min(anchor, n);
    const unsigned int removed = lo < hi ? hi - lo : 0;
    // With "hello", anchor 1 and caret 4, typing "X" removes 3 characters at 1, giving "hXo" with
    // the caret at 2.
    editText(at, removed, typed, false);
    return true;
}

// The break must be a token of its own to count as a tag in plain mode: blanks part it from neighbours
// that are not blanks already.
void TextBox::insertLineBreak()
{
    const std::wstring& text = getText();
    // The break goes in at the anchor and removes nothing. Between "ab" and "cd" it becomes "
    // <br/> ", seven characters, so the caret moves from 2 to 9.
    const unsigned int at = std::min(anchor, static_cast<unsigned int>(text.size()));
    std::wstring inserted = utf8ToWide(LINE_BREAK);
    if (at > 0 && !isBlank(text[at - 1]))
        inserted.insert(inserted.begin(), L' ');
    if (at < text.size() && !isBlank(text[at]))
        inserted.push_back(L' ');
    editText(at, 0, inserted, false);
}

void TextBox::editText(unsigned int index, unsigned int count, const std::wstring& inserted, bool caretToEndWhenEmpty)
{
    // Callers pass a range inside the text, since replace throws when the index lies beyond the
    // end.
    anchor = caret = index + static_cast<unsigned int>(inserted.size());
    if (textArea) {
        // Must be read before replaceText, as patchWidths compares it with the version its widths
        // were measured for.
        const uint64_t before = textArea->getTextVersion();
        if (textArea->mLocalize) {
            // A translated text's shown characters are not its source's: the whole text is given.
            std::wstring text = getText();
            text.replace(index, count, inserted);
            showText(text);
        } else if (masked) {
            maskedText.replace(index, count, inserted);
            const std::wstring stars(inserted.size(), L'*');
            textArea->replaceText(index, count, stars);
            patchWidths(index, count, stars, before);
        } else {
            textArea->replaceText(index, count, inserted);
            patchWidths(index, count, inserted, before);
        }
    }
    if (getText().empty() && caretToEndWhenEmpty)
        moveCaretToEnd();
    updateCaret();
    // Told last, so that a listener finds the text, the indices and the caret panel already up to
    // date.
    notifyTextListeners();
}

void TextBox::addTextListener(TextBoxListener* listener)
{
    // Null and repeated listeners are ignored, so each is told once per edit.
    if (listener && std::find(textListeners.begin(), textListeners.end(), listener) == textListeners.end())
        textListeners.push_back(listener);
}

void TextBox::removeTextListener(TextBoxListener* listener)
{
    textListeners.erase(std::remove(textListeners.begin(), textListeners.end(), listener), textListeners.end());
}

// A listener may remove itself (or another) while told: those gone are passed over.
void TextBox::notifyTextListeners()
{
    // Looping over a copy keeps the iteration valid while the list changes; a listener added
    // meanwhile is first told at the next edit.
    const std::vector<TextBoxListener*> snapshot = textListeners;
    for (TextBoxListener* listener : snapshot) {
        if (std::find(textListeners.begin(), textListeners.end(), listener) == textListeners.end())
            continue;
        TextBoxEvent event{this};
        listener->textChanged(event);
    }
}

// Repeats

void TextBox::update(float dt)
{
    Panel::update(dt);
    if (!keyHeld)
        return;
    // The timer counts up from a negative delay. At 0.02 seconds a frame, the first repeat takes
    // about 30 frames and later ones 3 each; a long frame still gives only one repeat.
    repeatTimer += dt;
    if (repeatTimer < 0.0f)
        return;
    // The input manager's keyboard state is live: the modifiers held now apply.
    KeyMessage repeat(repeatKeyboard, repeatKeyCode, KEY_DOWN_CHANNEL);
    // Takes the normal key path, so a box that has lost the focus or been disabled types nothing.
    keyPressed(repeat);
    // Must follow keyPressed, which sets the long first delay again for a handled key.
    repeatTimer = -REPEAT_INTERVAL;
}

// Mouse

namespace {
int pointerX(GameMessage& event)
{
    const auto* mouse = dynamic_cast<const MouseMessage*>(&event);
    return mouse && mouse->mouseState ? mouse->mouseState->x : 0;
}
}  // namespace

bool TextBox::mouseEntered(GameMessage&)
{
    if (enabled)
        setTexture(HOVER_TEXTURE);
    return true;
}

bool TextBox::mouseExited(GameMessage&)
{
    // A focused box keeps the hover look after the pointer leaves, as setFocus uses that texture
    // to show the focus.
    if (!enabled || focused)
        return false;
    setTexture(NORMAL_TEXTURE);
    return true;
}

bool TextBox::mousePressed(GameMessage& event)
{
    // A press collapses the selection; a drag then moves only the caret, so the text between the
    // two points is selected.
    anchor = caret = indexAt(pointerX(event));
    updateCaret();
    return true;
}

bool TextBox::mouseDragged(GameMessage& event)
{
    caret = indexAt(pointerX(event));
    updateCaret();
    return true;
}

bool TextBox::mouseReleased(GameMessage&)
{
    // The focus comes with the release, when press and drag have already placed the selection.
    if (!focused)
        setFocus(true);
    return true;
}

bool TextBox::PopupPart::filterMouseEvent(GameMessage& message)
{
    // The box's own handling goes first; only what it leaves unhandled can count as a press
    // outside.
    if (owner.handleMouseEvent(message))
        return true;
    if (message.channel == MOUSE_PRESSED)
        return owner.popupMousePressed(message);
    if (message.channel == MOUSE_DOUBLE_CLICKED)
        return owner.popupMouseDoubleClicked(message);
    return false;
}

bool TextBox::popupMousePressed(GameMessage& event)
{
    const auto* mouse = dynamic_cast<const MouseMessage*>(&event);
    if (mouse && mouse->mouseState) {
        // The rectangle alone: the hit test would also make the box the hover element.
        const GuiRect rect = getScreenRect();
        const int x = mouse->mouseState->x;
        const int y = mouse->mouseState->y;
        // Right and bottom edges lie outside: x 10 with width 100 covers 10 to 109. A message
        // without mouse state skips this test and counts as outside.
        if (x >= rect.x && x < rect.x + rect.w && y >= rect.y && y < rect.y + rect.h)
            return false;
    }
    // The click that takes the focus away is the player's click on what lies under the pointer: it acts
    // there too (Save, Send, Create right after typing), after the focus-lost action.
    setFocus(false);
    GuiManager::getSingleton()->passPressOn();
    return true;
}

bool TextBox::popupMouseDoubleClicked(GameMessage&)
{
    if (focused) {
        anchor = 0;
        caret = static_cast<unsigned int>(getText().size());
        updateCaret();
    }
    // Unhandled even after selecting the whole text.
    return false;
}

// Copies

void TextBox::setPosition(int x, int y)
{
    Panel::setPosition(x, y);
    if (textArea)
        textArea->setPosition(TEXT_INSET, 0);
}

void TextBox::setSize(int w, int h, VardaneContainer* caller)
{
    Panel::setSize(w, h, caller);
    if (textArea)
        textArea->setSize(w, h);
    // The centre shift and the caret's height in the box depend on the new size.
    updateCaret();
}

Panel* TextBox::instantiate(const std::string& copyId, const std::string& copyName)
{
    // Created without children because cloneInto supplies them; otherwise the copy would have two
    // of each.
    auto* copy = new TextBox(copyId, copyName, maxCharCount, false);
    cloneInto(copy);
    return copy;
}

void TextBox::cloneInto(Panel* target)
{
    // Has to come first: the lookups below find the copied children by name.
    Panel::cloneInto(target);
    auto* copy = dynamic_cast<TextBox*>(target);
    if (!copy)
        return;
    VardaneContainer* area = copy->findChild(TEXT_AREA_NAME, false);
    if (area && area->getElementType() == TEXT_AREA_TYPE)
        copy->textArea = dynamic_cast<TextArea*>(area);
    if (VardaneContainer* caretChild = copy->findChild(CARET_NAME, false))
        copy->caretPanel = caretChild->asPanel();
    copy->usesFocusList = usesFocusList;
    copy->eventOnFocusLost = eventOnFocusLost;
    copy->maxCharCount = maxCharCount;
    copy->enabled = enabled;
    copy->masked = masked;
    copy->maskedText = maskedText;
    // Comes last because setFocus reads the fields copied above: a disabled copy stays unfocused,
    // and a focused one enters the manager's lists itself. Anchor and caret stay 0 and listeners
    // are not carried over.
    copy->setFocus(focused);
}
