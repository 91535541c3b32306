#pragma once
// The element that shows text: every label, caption, tooltip line and message. Keeps the given text and
// the shown (localised) text, cuts it into tokens with a small mark-up, wraps or measures it, and lays out
// one light record per word and per character (a TextGlyphRun), all drawn in one batch. Its look comes
// from a shared TextAreaModel (registry-owned); it owns its records and its text render operation.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/ActionSource.h"
#include "gui/Panel.h"
#include "gui/TextAreaLine.h"
#include "gui/TextGlyphRun.h"

class GuiFont;
class TextAreaModel;
class TextLine;

class TextArea : public Panel, public ActionSource {
public:
    static const char* const DEFAULT_MODEL;

    TextArea();
    TextArea(const std::string& id, const std::string& name, const std::string& modelId);
    TextArea(const std::string& id, const std::string& name, TextAreaModel* model);
    ~TextArea() override;

    void setText(const std::wstring& text);
    void setTextUtf8(const std::string& text);
    // The text with count characters at index replaced (a keystroke): the edit is known, so nothing is
    // compared, and a single plain line is patched where it changed. Index and count are clamped to the text.
    void replaceText(size_t index, size_t count, const std::wstring& inserted);
    // Counts every change of the text, so a caller can tell whether what it measured is still current.
    uint64_t getTextVersion() const { return mTextVersion; }
    // Unknown ids are logged; the model stays.
    void setModel(const std::string& modelId);
    // Null means "Default/Text".
    void applyModel(TextAreaModel* model);
    void relayout();
    void layoutLines();
    void wrapLines();

    void setSize(int w, int h, VardaneContainer* caller = nullptr) override;
    void invalidateLayout() override;
    void setColour(const Ogre::ColourValue& colour, bool alsoBase) override;
    // The container colour operation: tints the glyphs only.
    void setColour(const Ogre::ColourValue& colour) override;
    void tintGlyphs(const Ogre::ColourValue& colour);
    void createRenderOperation() override;
    void render() override;
    GuiRenderOperation* getRenderOperation() const override { return textOperation; }
    void collectRenderOperations(std::vector<GuiRenderOperation*>& normal,
                                 std::vector<GuiRenderOperation*>& top) override;
    int getElementType() const override;
    ActionSource* getActionSource() override { return this; }
    Panel* instantiate(const std::string& id, const std::string& name) override;
    void cloneInto(Panel* target) override;
    // Fires an event with that command to the action listeners.
    void fire(const std::string& command);

    // Clears the keep-colour flag of every text area below the container and re-applies its model.
    static void reapplyTextModels(VardaneContainer* container);
    // Takes the model again, its colour included.
    void reapplyModel();
    static bool isMarkupTag(const std::wstring& token);

    int measureToken(const std::wstring& token, int size) const;
    int measureSingleLine() const;
    // The glyphs laid out (the run may hold unused slots after edits).
    size_t getGlyphCount() const;

    const std::vector<std::wstring>& getTokens() const;
    const std::vector<TextAreaLine>& getLines() const;
    // The laid-out words as panels with one glyph panel per character, made from the records when asked
    // (for looking at a layout); drawing never makes them. Valid until the text is laid out again.
    const std::vector<std::unique_ptr<TextLine>>& getWords() const;
    const TextGlyphRun& getGlyphRun() const { return mRun; }
    // Where the run is drawn now: the screen position of the inside and its clip (see TextGlyphRun::Frame).
    TextGlyphRun::Frame glyphFrame() const;
    const std::wstring& getDisplayText() const { return mDisplayText; }
    const std::wstring& getSourceText() const { return mSourceText; }
    TextAreaModel* getModel() const { return mModel; }
    int getPreferredWidth() const { return mPreferredWidth; }
    int getPreferredHeight() const { return mPreferredHeight; }
    bool keepsColour() const { return mKeepColour; }

    bool mLocalize = true;
    bool mPlainText = false;
    bool mMultiLine = false;
    bool mAutoSize = true;
    int mHorizontalAlignment = 0;  // 0 left, 1 center, 2 right, 3 block
    int mVerticalAlignment = 0;    // 0 top, 1 center, 2 bottom

private:
    void initialise(TextAreaModel* model);
    void clearLayout();
    void destroyWords();
    void tokenize() const;
    // A patched line re-cuts its tokens only when they are asked for.
    void freshTokens() const;
    GuiFont* font() const;
    int fontSize() const;
    int lineSpacing() const;
    void buildWord(const std::wstring& token, int number, int x, int y, int size);
    void retireTextOperation();
    // What the glyphs were last built from (by a text or a redraw); a redraw with all of it unchanged keeps
    // them. fromModel: the space advance as the model's font gives it now.
    // The text by its version; the shown text is kept only for a translated one, to see a language change.
    struct BuiltFrom {
        bool valid = false;
        uint64_t version = 0;
        std::wstring shown;
        bool localize = false, plain = false, multiLine = false, autoSize = false;
        int horizontal = 0, vertical = 0, fontSize = 0, lineSpacing = 0;
        const TextAreaModel* model = nullptr;
        const GuiFont* font = nullptr;
        float spaceAdvance = 0.0f;
        IntPair size{0, 0};
        Ogre::ColourValue colour;
    };
    BuiltFrom builtStamp(bool fromModel) const;
    bool sizesItselfFirst() const;
    void noteBuilt(bool wordsLater);
    bool sameBuild(const BuiltFrom& a, const BuiltFrom& b) const;
    // An edit of a single left-aligned line without mark-up (a keystroke in a text box) re-cuts, measures
    // and lays out only the words it touches and moves those after it; false when the last layout was not
    // of such a line under the same look, and the text is then laid out whole.
    struct LineStamp {
        bool valid = false;
        const TextAreaModel* model = nullptr;
        const GuiFont* font = nullptr;
        int fontSize = 0, horizontal = 0, vertical = 0;
        float spaceAdvance = 0.0f;
        IntPair size{0, 0};
        bool localize = false, plain = false, multiLine = false, autoSize = false;
        bool operator==(const LineStamp& other) const;
    };
    LineStamp lineStamp() const;
    bool patchSingleLine(const std::wstring& text);
    bool patchEdit(size_t index, size_t count, const std::wstring& inserted);
    // Places the glyphs of new words: in the slots the replaced words leave when they are one block with
    // room, else at the end; the run is packed again once more than half of it is unused.
    void placeGlyphs(size_t w0, size_t w1, TextGlyphRun& made);
    void packGlyphs();
    void notePatchable();
    void appendWord(TextGlyphRun& run, const std::wstring& token, int x, int y, int size) const;

    mutable std::vector<std::wstring> mTokens;
    mutable std::vector<TextAreaLine> mLines;
    mutable bool mTokensStale = false;
    uint64_t mTextVersion = 0;
    // Of a patchable line: where each word starts in the text and how many characters it has.
    struct WordSpan {
        uint32_t start = 0, length = 0;
    };
    std::vector<WordSpan> mWordSpans;
    size_t mGlyphHoles = 0;
    TextGlyphRun mRun;
    mutable std::vector<std::unique_ptr<TextLine>> mWordPanels;
    mutable bool mWordPanelsMade = false;
    std::wstring mDisplayText;
    int mPreferredWidth = 0;
    int mPreferredHeight = 0;
    TextAreaModel* mModel = nullptr;
    float mSpaceAdvance = 0.0f;
    bool mKeepColour = true;
    std::wstring mSourceText;
    GuiRenderOperation* textOperation = nullptr;
    BuiltFrom mBuiltFrom;
    LineStamp mPatchable;
};
