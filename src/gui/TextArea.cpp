/*
 * Turns a string with simple mark-up into positioned glyphs and keeps them in a render batch. A
 * new text is cut into tokens, measured or wrapped into lines, and laid out as words in one glyph
 * run; panels for the words are made only when getWords asks for them. Small edits of a plain
 * single line are patched into the run instead. At redraw a stamp of all inputs of the last build
 * decides between keeping the glyphs and rebuilding them. Tokens may lag behind a patch, so
 * readers go through freshTokens.
 */
#include "gui/TextArea.h"

#include <algorithm>

#include "core/Localization.h"
#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "gui/ActionEvent.h"
#include "gui/GlyphPanel.h"
#include "gui/GuiFont.h"
#include "gui/GuiRenderOperation.h"
#include "gui/GuiRenderer.h"
#include "gui/GuiTextureInfo.h"
#include "gui/TextAreaModel.h"
#include "gui/TextLine.h"

const char* const TextArea::DEFAULT_MODEL = "Default/Text";

namespace {

// Each space is a token of its own, which lets wrapping, measuring and layout test for it by
// comparison.
const std::wstring kSpace = L" ";
const std::wstring kBreak = L"<br/>";
const std::wstring kSmaller = L"<smaller>";
const std::wstring kSmallerEnd = L"</smaller>";

// Code points a font can hold; anything above takes no room.
bool drawable(wchar_t c) { return static_cast<unsigned long>(c) <= 0xFFFFul; }

// An unknown id falls back to the default model. The result is null when that is missing as well,
// so the accessors for font and sizes check for it.
TextAreaModel* lookUpModel(const std::string& id)
{
    ResourceMananger* registry = ResourceMananger::getSingleton();
    TextAreaModel* model = registry->getResource<TextAreaModel>("Gui/TextareaModels", id);
    if (!model && id != TextArea::DEFAULT_MODEL)
        model = registry->getResource<TextAreaModel>("Gui/TextareaModels", TextArea::DEFAULT_MODEL);
    return model;
}

// The size after the open "<smaller>" levels; never below one pixel.
int steppedSize(int base, int levels) { return std::max(1, base - 2 * levels); }

// Takes one token and moves the nesting level, which persists across words and lines. With a base
// size of 16, two open levels give 16 - 2 * 2 = 12.
void stepLevels(const std::wstring& token, int& levels)
{
    if (token == kSmaller)
        ++levels;
    else if (token == kSmallerEnd)
        --levels;
}

// Nested size changes of a text area re-enter setSize; only the outermost call acts.
bool gInsideSetSize = false;

}  // namespace

TextArea::TextArea() { initialise(lookUpModel(DEFAULT_MODEL)); }

TextArea::TextArea(const std::string& id, const std::string& name, const std::string& modelId) : Panel(id, name)
{
    initialise(lookUpModel(modelId));
}

TextArea::TextArea(const std::string& id, const std::string& name, TextAreaModel* model) : Panel(id, name)
{
    initialise(model ? model : lookUpModel(DEFAULT_MODEL));
}

TextArea::~TextArea()
{
    // Words go first; the batch is then handed to the render root or deleted.
    destroyWords();
    retireTextOperation();
}

void TextArea::initialise(TextAreaModel* model)
{
    // Set before the model is applied, so a new area keeps its colour and the model's font colour
    // waits for reapplyModel.
    mKeepColour = true;
    applyModel(model);
}

// An area without a model reports no font and zero sizes, and layout then produces words without
// glyphs.
GuiFont* TextArea::font() const { return mModel ? mModel->font : nullptr; }
int TextArea::fontSize() const { return mModel ? mModel->fontSize : 0; }
int TextArea::lineSpacing() const { return mModel ? mModel->lineSpacing : 0; }

// Text

void TextArea::setText(const std::wstring& text)
{
    if (patchSingleLine(text))
        return;
    // Leaves mSourceText alone, which lets createRenderOperation pass that very string in as the
    // new text.
    clearLayout();
    mSourceText = text;
    mDisplayText = mLocalize ? parseLocalizationTemplate(wideToUtf8(text), true) : text;
    // Asked before relayout, because setSize with the measured width turns mAutoSize off and the
    // answer would be lost.
    const bool wordsLater = sizesItselfFirst();
    relayout();
    noteBuilt(wordsLater);
    notePatchable();
}

// Edits a range of the source text. Out-of-range values are clamped: in a text of 10 characters,
// index 8 with count 5 removes the last 2.
void TextArea::replaceText(size_t index, size_t count, const std::wstring& inserted)
{
    const size_t n = mSourceText.size();
    index = std::min(index, n);
    count = std::min(count, n - index);
    // Positions in a localised source do not match those in the shown text, so such a text is set
    // anew as a whole.
    if (!mLocalize && patchEdit(index, count, inserted))
        return;
    std::wstring text = mSourceText;
    text.replace(index, count, inserted);
    setText(text);
}

void TextArea::setTextUtf8(const std::string& text)
{
    // The patch compares shown text with new text, which only works when no translation stands
    // between them.
    if (!mLocalize && patchSingleLine(utf8ToWide(text)))
        return;
    clearLayout();
    mSourceText = utf8ToWide(text);
    mDisplayText = mLocalize ? parseLocalizationTemplate(text, true) : mSourceText;
    const bool wordsLater = sizesItselfFirst();
    relayout();
    noteBuilt(wordsLater);
    notePatchable();
}

// A single-line text that sizes itself only measures here; its words are built when it is next drawn.
bool TextArea::sizesItselfFirst() const { return !mDisplayText.empty() && !mMultiLine && mAutoSize; }

void TextArea::noteBuilt(bool wordsLater)
{
    // With words still missing the stamp stays invalid, which forces the next redraw to build
    // them.
    if (wordsLater)
        mBuiltFrom.valid = false;
    else
        mBuiltFrom = builtStamp(false);
}

void TextArea::clearLayout()
{
    // The version is part of the build stamp, so glyphs of the old text can no longer pass for
    // current.
    ++mTextVersion;
    mDisplayText.clear();
    mTokens.clear();
    mLines.clear();
    mTokensStale = false;
    destroyWords();
    setDirty(true);
}

void TextArea::destroyWords()
{
    // A patch needs the run and the word spans that are dropped here. Everything that rebuilds the
    // words passes through this method and so ends the patchable state.
    mPatchable.valid = false;
    mWordSpans.clear();
    mRun.clear();
    for (auto& word : mWordPanels)
        word->removeAllChildren(true);
    mWordPanels.clear();
    mWordPanelsMade = false;
}

// Cuts the shown text into spaces, tags and words. "a <br/>b" gives "a", " ", "<br/>" and "b". It
// is const because it only refreshes cached tokens.
void TextArea::tokenize() const
{
    mTokensStale = false;
    mTokens.clear();
    std::wstring current;
    // Skips empty pieces, so a tag right after a space leaves no empty word between them.
    auto push = [this, &current]() {
        if (!current.empty())
            mTokens.push_back(current);
        current.clear();
    };
    for (wchar_t c : mDisplayText) {
        if (c == L' ') {
            push();
            // Two spaces in a row give two tokens, which keeps their full width.
            mTokens.push_back(kSpace);
        } else if (mPlainText) {
            current += c;
        } else if (c == L'<') {
            // A tag also ends the word before it, even without a space between them.
            push();
            current = L"<";
        } else if (c == L'>') {
            current += c;
            mTokens.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // The last word, or a tag that was never closed, has no end mark of its own.
    push();
}

// Catches up after patchEdit, which changes the text and the run but leaves the tokens stale. The
// single line holds its own copy of the tokens and is refreshed with them.
void TextArea::freshTokens() const
{
    if (!mTokensStale)
        return;
    tokenize();
    if (mLines.size() == 1)
        mLines[0].tokens = mTokens;
}

const std::vector<std::wstring>& TextArea::getTokens() const
{
    freshTokens();
    return mTokens;
}

const std::vector<TextAreaLine>& TextArea::getLines() const
{
    freshTokens();
    return mLines;
}

// Tells tags from words. An unlisted tag counts as a word and is drawn as it stands.
bool TextArea::isMarkupTag(const std::wstring& token)
{
    static const wchar_t* const tags[] = {L"<br/>",      L"<darker>",  L"</darker>", L"<brighter>",
                                          L"</brighter>", L"<smaller>", L"</smaller>", L"</color>"};
    if (token.empty() || token[0] != L'<')
        return false;
    for (const wchar_t* tag : tags) {
        if (token == tag)
            return true;
    }
    // The colour tag carries a value, so only its first seven characters are compared.
    return token.compare(0, 7, L"<color=") == 0;
}

int TextArea::measureToken(const std::wstring& token, int size) const
{
    // Cut down to whole pixels: an advance of 0.25 at size 15 is 3.75 and counts as 3.
    if (token == kSpace)
        return static_cast<int>(mSpaceAdvance * static_cast<float>(size));
    const GuiFont* f = font();
    if (!f)
        return 0;
    // Each glyph is rounded on its own, because glyphs sit on whole pixels. Two glyphs of advance
    // 0.45 at size 15 are 6.75 each, so 7 + 7 = 14 rather than 13.
    int width = 0;
    for (wchar_t c : token) {
        if (drawable(c))
            width += roundToInt(f->getAdvance(static_cast<unsigned int>(c)) * static_cast<float>(size));
    }
    return width;
}

// Adds up the tokens at the size their nesting level gives them. Tags take no width, and a break
// does not start a new line here.
int TextArea::measureSingleLine() const
{
    freshTokens();
    int levels = 0;
    double sum = 0;
    for (const std::wstring& token : mTokens) {
        if (isMarkupTag(token)) {
            stepLevels(token, levels);
            continue;
        }
        sum += measureToken(token, steppedSize(fontSize(), levels));
    }
    return static_cast<int>(sum);
}

// Rebuilds lines and, in most cases, words from the shown text. An empty text has no lines to lay
// out and keeps the preferred size from before.
void TextArea::relayout()
{
    if (!mDisplayText.empty()) {
        tokenize();
        if (!mMultiLine) {
            mPreferredWidth = measureSingleLine();
            mPreferredHeight = fontSize();
            mLines.assign(1, TextAreaLine{mPreferredWidth, mTokens});
            // An area that sizes itself only takes its size here. The same call ends automatic
            // sizing, so the rebuild at the next redraw goes through layoutLines and makes the
            // words.
            if (mAutoSize)
                setSize(mPreferredWidth, mPreferredHeight, nullptr);
            else
                layoutLines();
        } else {
            wrapLines();
            // An area that still has no height takes that of the wrapped text.
            if (getOuterSize().second == 0)
                setSize(mPreferredWidth, mPreferredHeight, nullptr);
            layoutLines();
        }
    }
    setDirty(true);
}

// Fills lines greedily up to the area's width. At width 100, words of 60 and 50 with a space of 5
// part after the space: 65 fits, 115 does not. Only lines are made here; layoutLines turns them
// into words.
void TextArea::wrapLines()
{
    freshTokens();
    // New lines no longer match the recorded word spans.
    mPatchable.valid = false;
    const int W = getSize().first;
    mLines.assign(1, TextAreaLine());
    // Carried across line ends, so a size change stays in force until its closing tag.
    int levels = 0;
    for (const std::wstring& token : mTokens) {
        if (token == kBreak) {
            mLines.emplace_back();
            continue;
        }
        if (isMarkupTag(token)) {
            // Tags stay in the line without width, because layoutLines steps through the same
            // levels again.
            mLines.back().tokens.push_back(token);
            stepLevels(token, levels);
            continue;
        }
        const int w = measureToken(token, steppedSize(fontSize(), levels));
        TextAreaLine& last = mLines.back();
        if (last.width + w <= W) {
            last.tokens.push_back(token);
            last.width += w;
            continue;
        }
        mLines.emplace_back();
        // A space that no longer fits opens the next line but is not put there, so the following
        // word starts at the edge.
        if (token != kSpace) {
            mLines.back().tokens.push_back(token);
            mLines.back().width = w;
        }
    }
    const int n = static_cast<int>(mLines.size());
    // Spacing lies only between lines: three lines of size 16 with spacing 4 need 2 * 4 + 3 * 16 =
    // 56.
    const int H = (n - 1) * lineSpacing() + n * fontSize();
    if (mVerticalAlignment == 0) {
        // Top-aligned text sets the area's height to its own. The base version is called because
        // setSize may be the caller, and its guard would turn a nested call into nothing.
        Panel::setSize(W, H, nullptr);
        Panel* parentPanel = parent ? parent->asPanel() : nullptr;
        // A packed parent is fitted again, since its child has just changed height.
        if (parentPanel && parentPanel->isPacked())
            parentPanel->pack(false, false);
    }
    mPreferredWidth = W;
    mPreferredHeight = H;
}

// Places the present lines as words in the glyph run; it does not measure or break lines again.
// Vertical alignment shifts the whole block, horizontal alignment each line by its own width.
void TextArea::layoutLines()
{
    freshTokens();
    destroyWords();
    const int f = fontSize();
    const int g = lineSpacing();
    const int n = static_cast<int>(mLines.size());
    const float height = static_cast<float>(getSize().second);
    const float textHeight = static_cast<float>(f * n + (n - 1) * g);
    float y = 0.0f;
    // Centred text of height 56 in an area of 100 starts at 22; bottom-aligned it starts at 44.
    if (mVerticalAlignment == 1)
        y = (height - textHeight) * 0.5f;
    else if (mVerticalAlignment == 2)
        y = height - textHeight;
    const int width = getSize().first;
    mRun.colour = getColour();
    int number = 0;
    int levels = 0;
    for (const TextAreaLine& line : mLines) {
        int x = 0;
        // Only alignments 1 and 2 move a line; all other values start at the left edge, which
        // notePatchable counts on.
        if (mHorizontalAlignment == 1)
            x = static_cast<int>(static_cast<float>(width - line.width) * 0.5f);
        else if (mHorizontalAlignment == 2)
            x = width - line.width;
        for (const std::wstring& token : line.tokens) {
            if (token == kSpace) {
                x += static_cast<int>(static_cast<float>(f) * mSpaceAdvance);
            } else if (isMarkupTag(token)) {
                stepLevels(token, levels);
            } else if (token != L"<br>") {
                buildWord(token, number++, x, static_cast<int>(y), steppedSize(f, levels));
                // Moves on by the width of the glyphs really placed, as appendWord has just
                // recorded it.
                x += mRun.words.back().w;
            }
        }
        y += static_cast<float>(f + g);
    }
    mRun.oneLine = mLines.size() <= 1;
    setDirty(true);
}

void TextArea::buildWord(const std::wstring& token, int, int x, int y, int size)
{
    appendWord(mRun, token, x, y, size);
    // The word panels describe the run as it was and are made again on demand.
    mWordPanelsMade = false;
}

// Appends one word and its glyphs to a run. Glyph positions count from the word's start, so moving
// a word later means changing only its own x.
void TextArea::appendWord(TextGlyphRun& run, const std::wstring& token, int x, int y, int size) const
{
    TextGlyphRun::Word word;
    word.x = x;
    word.y = y;
    word.first = static_cast<uint32_t>(run.glyphs.size());
    const GuiFont* f = font();
    int pen = 0;
    for (wchar_t c : token) {
        const GlyphPanel* glyphTemplate = (f && drawable(c)) ? f->getGlyph(static_cast<unsigned int>(c)) : nullptr;
        // A character without a glyph takes no room. The word is recorded even if none is left,
        // which keeps words and text spans one for one.
        if (!glyphTemplate)
            continue;
        TextGlyphRun::Glyph glyph;
        glyph.codePoint = glyphTemplate->codePoint;
        glyph.x = pen;
        glyph.w = roundToInt(static_cast<float>(size) * glyphTemplate->glyphWidth);
        glyph.h = size;
        glyphTemplate->placedUv(glyph.uv);
        run.glyphs.push_back(glyph);
        pen += glyph.w;
    }
    word.count = static_cast<uint32_t>(run.glyphs.size()) - word.first;
    word.w = pen;
    word.h = fontSize();
    run.words.push_back(word);
}

// Single-line edits

bool TextArea::LineStamp::operator==(const LineStamp& o) const
{
    // Compares what decides where the words of a single line stand. Two invalid stamps can be
    // equal, so patchEdit tests validity separately.
    return valid == o.valid && model == o.model && font == o.font && fontSize == o.fontSize &&
           horizontal == o.horizontal && vertical == o.vertical && spaceAdvance == o.spaceAdvance &&
           size == o.size && localize == o.localize && plain == o.plain && multiLine == o.multiLine &&
           autoSize == o.autoSize;
}

// Takes the values as they are now. Alignments can be written from outside, as TabbedPanel does
// for its captions, and comparing stamps notices that without a setter.
TextArea::LineStamp TextArea::lineStamp() const
{
    LineStamp stamp;
    stamp.valid = true;
    stamp.model = mModel;
    stamp.font = font();
    stamp.fontSize = fontSize();
    stamp.horizontal = mHorizontalAlignment;
    stamp.vertical = mVerticalAlignment;
    stamp.spaceAdvance = mSpaceAdvance;
    stamp.size = getSize();
    stamp.localize = mLocalize;
    stamp.plain = mPlainText;
    stamp.multiLine = mMultiLine;
    stamp.autoSize = mAutoSize;
    return stamp;
}

namespace {
// A single angle bracket is enough, because an insertion could complete a tag begun elsewhere.
bool hasMarkup(const std::wstring& text) { return text.find_first_of(L"<>") != std::wstring::npos; }
}  // namespace

// A line a later edit may patch: one fixed-size, left-aligned, untranslated line without mark-up, whose
// words are the line's tokens that are not spaces, one for one.
void TextArea::notePatchable()
{
    const bool left = mHorizontalAlignment == 0 || mHorizontalAlignment == 3;
    if (!mMultiLine && !mAutoSize && !mLocalize && left && font() && fontSize() >= 1 && mLines.size() == 1 &&
        !mDisplayText.empty() && !hasMarkup(mDisplayText)) {
        mPatchable = lineStamp();
        mWordSpans.clear();
        // Records where each word starts and how long it is: "ab  cd" gives 0 with length 2 and 4
        // with length 2.
        for (size_t i = 0; i < mDisplayText.size();) {
            if (mDisplayText[i] == L' ') {
                ++i;
                continue;
            }
            const size_t start = i;
            while (i < mDisplayText.size() && mDisplayText[i] != L' ')
                ++i;
            mWordSpans.push_back({static_cast<uint32_t>(start), static_cast<uint32_t>(i - start)});
        }
        // Spans and words are paired by index from here on, so a differing count rules out
        // patching.
        if (mWordSpans.size() != mRun.words.size())
            mPatchable.valid = false;
    } else {
        mPatchable.valid = false;
    }
}

// Finds the changed middle by skipping what both texts share at the front and the back. From "one
// two" to "one ten two" the front shares "one t" and the back "wo", so "en t" is inserted at index
// 5.
bool TextArea::patchSingleLine(const std::wstring& text)
{
    if (!mPatchable.valid || text.empty())
        return false;
    const std::wstring& old = mDisplayText;
    const size_t n0 = old.size();
    const size_t n1 = text.size();
    const size_t most = std::min(n0, n1);
    size_t same = 0;
    while (same < most && old[same] == text[same])
        ++same;
    size_t tail = 0;
    // The limit keeps front and back from overlapping. From "aa" to "aaa" the front takes both
    // characters and one "a" is inserted at the end.
    while (tail < most - same && old[n0 - 1 - tail] == text[n1 - 1 - tail])
        ++tail;
    return patchEdit(same, n0 - same - tail, text.substr(same, n1 - same - tail));
}

// Replaces only the words an edit touches and shifts those after it. It returns false before
// changing anything, so the caller can fall back to a full rebuild.
bool TextArea::patchEdit(size_t index, size_t count, const std::wstring& inserted)
{
    std::vector<TextGlyphRun::Word>& words = mRun.words;
    if (!mPatchable.valid || !(mPatchable == lineStamp()) || mLines.size() != 1 || hasMarkup(inserted) ||
        mWordSpans.size() != words.size())
        return false;
    const std::wstring& old = mDisplayText;
    const size_t n0 = old.size();
    // The subtraction form avoids overflow of index plus count. An edit that leaves no text is
    // refused too, as an empty text has no line.
    if (index > n0 || count > n0 - index || n0 - count + inserted.size() == 0)
        return false;
    // The change widened to whole words: an edit may join two words or part one.
    size_t start = index;
    // In the example of "en t" inserted at 5 in "one two", the range widens to 4 up to 7 and the
    // new piece reads "ten two".
    while (start > 0 && old[start - 1] != L' ')
        --start;
    size_t end0 = index + count;
    while (end0 < n0 && old[end0] != L' ')
        ++end0;
    const std::wstring piece = old.substr(start, index - start) + inserted + old.substr(index + count, end0 - index - count);
    // The words of the change, found by where they start; between words there are only spaces.
    auto startsBefore = [](const WordSpan& span, size_t at) { return span.start < at; };
    // Words w0 up to but not including w1 are replaced. In the example these are 1 and 2, so "two"
    // gives way to "ten" and "two". The spans are in text order, which the binary search needs.
    const size_t w0 = static_cast<size_t>(
        std::lower_bound(mWordSpans.begin(), mWordSpans.end(), start, startsBefore) - mWordSpans.begin());
    const size_t w1 = static_cast<size_t>(
        std::lower_bound(mWordSpans.begin(), mWordSpans.end(), end0, startsBefore) - mWordSpans.begin());
    // Cut down to whole pixels exactly as in layoutLines; otherwise patched words would drift from
    // rebuilt ones.
    const int spaceWidth = static_cast<int>(static_cast<float>(fontSize()) * mSpaceAdvance);
    // Gives the pen position at a text index after a word: the word's right edge plus the spaces
    // since. With "one" 30 wide at 0 and spaces of 5, index 4 lies at 35.
    auto penAfter = [&](size_t word, size_t at) {
        const WordSpan& span = mWordSpans[word];
        return words[word].x + words[word].w + spaceWidth * static_cast<int>(at - span.start - span.length);
    };
    // With no word before the change, only leading spaces can precede it.
    const int x = w0 > 0 ? penAfter(w0 - 1, start) : spaceWidth * static_cast<int>(start);
    const int oldEnd = w1 > w0 ? penAfter(w1 - 1, end0) : x + spaceWidth * static_cast<int>(end0 - start);
    // The new words and glyphs of the change.
    const int f = fontSize();
    const float height = static_cast<float>(getSize().second);
    float y = 0.0f;
    // The same vertical placement as layoutLines gives a single line.
    if (mVerticalAlignment == 1)
        y = (height - static_cast<float>(f)) * 0.5f;
    else if (mVerticalAlignment == 2)
        y = height - static_cast<float>(f);
    TextGlyphRun made;
    std::vector<WordSpan> spans;
    int pen = x;
    for (size_t i = 0; i < piece.size();) {
        if (piece[i] == L' ') {
            pen += spaceWidth;
            ++i;
            continue;
        }
        const size_t from = i;
        while (i < piece.size() && piece[i] != L' ')
            ++i;
        // Built in a separate run first, so the indexes of its glyphs start at zero until
        // placeGlyphs moves them.
        appendWord(made, piece.substr(from, i - from), pen, static_cast<int>(y), steppedSize(f, 0));
        pen += made.words.back().w;
        spans.push_back({static_cast<uint32_t>(start + from), static_cast<uint32_t>(i - from)});
    }
    // Spliced in; what follows moves by the change in width and length.
    const int dx = pen - oldEnd;
    // Signed, because a deletion shortens the text and moves later spans back.
    const long dn = static_cast<long>(inserted.size()) - static_cast<long>(count);
    // Reads the glyph ranges of the old words, so it must run before they are erased.
    placeGlyphs(w0, w1, made);
    words.erase(words.begin() + static_cast<long>(w0), words.begin() + static_cast<long>(w1));
    words.insert(words.begin() + static_cast<long>(w0), made.words.begin(), made.words.end());
    mWordSpans.erase(mWordSpans.begin() + static_cast<long>(w0), mWordSpans.begin() + static_cast<long>(w1));
    mWordSpans.insert(mWordSpans.begin() + static_cast<long>(w0), spans.begin(), spans.end());
    // Only the word moves; its glyphs are placed relative to it and need no change.
    for (size_t k = w0 + made.words.size(); k < words.size(); ++k) {
        words[k].x += dx;
        mWordSpans[k].start = static_cast<uint32_t>(static_cast<long>(mWordSpans[k].start) + dn);
    }
    // Packs once the unused glyphs pass 64 and make up more than half: 70 of 130 are packed, 70 of
    // 200 are not. This spreads the cost of copying over many edits.
    if (mRun.unused > 64 && mRun.unused * 2 > mRun.glyphs.size())
        packGlyphs();
    // An untranslated text shows its source as it stands.
    mDisplayText.replace(index, count, inserted);
    mSourceText.replace(index, count, inserted);
    // Cutting tokens is put off until freshTokens, so a run of edits does not repeat it each time.
    mTokensStale = true;
    ++mTextVersion;
    mLines[0].width += dx;
    mPreferredWidth = mLines[0].width;
    mPreferredHeight = f;
    mRun.colour = getColour();
    mWordPanelsMade = false;
    setDirty(true);
    // Stamps the patched run after the version has gone up, so the next redraw accepts it instead
    // of rebuilding.
    noteBuilt(false);
    return true;
}

// Finds room for the new glyphs and turns their local indexes into indexes of the main run. The
// words' own list is left to the caller.
void TextArea::placeGlyphs(size_t w0, size_t w1, TextGlyphRun& made)
{
    std::vector<TextGlyphRun::Glyph>& glyphs = mRun.glyphs;
    const std::vector<TextGlyphRun::Word>& words = mRun.words;
    size_t freed = 0;
    bool block = w1 > w0;
    const uint32_t at = block ? words[w0].first : 0;
    uint32_t next = at;
    for (size_t k = w0; k < w1; ++k) {
        freed += words[k].count;
        // The old glyphs can be overwritten only if they lie in one unbroken stretch; earlier
        // patches may have scattered them.
        block = block && words[k].first == next;
        next = words[k].first + words[k].count;
    }
    mRun.unused += freed;
    uint32_t base = static_cast<uint32_t>(glyphs.size());
    // Putting 3 glyphs over 5 leaves 2 unused. If they do not fit, they go to the end and all 5
    // old places count as unused.
    if (block && made.glyphs.size() <= freed) {
        base = at;
        std::copy(made.glyphs.begin(), made.glyphs.end(), glyphs.begin() + at);
        mRun.unused -= made.glyphs.size();
    } else {
        glyphs.insert(glyphs.end(), made.glyphs.begin(), made.glyphs.end());
    }
    for (TextGlyphRun::Word& word : made.words)
        word.first += base;
}

// Copies the glyphs that words still refer to into a new store in word order, and points each word
// at its new place.
void TextArea::packGlyphs()
{
    std::vector<TextGlyphRun::Glyph> packed;
    packed.reserve(mRun.glyphCount());
    for (TextGlyphRun::Word& word : mRun.words) {
        const uint32_t first = static_cast<uint32_t>(packed.size());
        packed.insert(packed.end(), mRun.glyphs.begin() + word.first, mRun.glyphs.begin() + word.first + word.count);
        word.first = first;
    }
    mRun.glyphs.swap(packed);
    mRun.unused = 0;
}

// Makes panels from the run on first request and keeps them until the run changes. A caller must
// not hold on to them across a change of text, colour or layout.
const std::vector<std::unique_ptr<TextLine>>& TextArea::getWords() const
{
    if (mWordPanelsMade)
        return mWordPanels;
    for (auto& word : mWordPanels)
        word->removeAllChildren(true);
    mWordPanels.clear();
    const GuiFont* f = font();
    GuiTextureInfo* texture = f ? f->getTexture() : nullptr;
    auto* self = const_cast<TextArea*>(this);
    for (const TextGlyphRun::Word& record : mRun.words) {
        auto word = std::make_unique<TextLine>(static_cast<int>(mWordPanels.size()), self);
        word->setPosition(record.x, record.y);
        for (uint32_t i = 0; i < record.count; ++i) {
            const TextGlyphRun::Glyph& placed = mRun.glyphs[record.first + i];
            // The run stores only code points, so the template is fetched again from the font in
            // use.
            const GlyphPanel* glyphTemplate = f ? f->getGlyph(static_cast<unsigned int>(placed.codePoint)) : nullptr;
            if (!glyphTemplate)
                continue;
            auto* glyph = new GlyphPanel(glyphTemplate);
            glyph->appendToName(intToString(static_cast<int>(i)));
            glyph->setTextureInfo(texture);
            glyph->Panel::setColour(mRun.colour, true);
            glyph->setBounds(placed.x, placed.y, placed.w, placed.h);
            word->add(glyph, -1, false);
        }
        word->setSize(record.w, record.h, nullptr);
        mWordPanels.push_back(std::move(word));
    }
    mWordPanelsMade = true;
    return mWordPanels;
}

// Model, size, colour

void TextArea::setModel(const std::string& modelId)
{
    TextAreaModel* model =
        ResourceMananger::getSingleton()->getResource<TextAreaModel>("Gui/TextareaModels", modelId);
    // Unlike the constructors this does not fall back to the default: an unknown id leaves the
    // present model in place.
    if (!model) {
        logGui("## ERROR - TextArea ## - tried to set not known TextAreaModel, id:" + modelId);
        return;
    }
    applyModel(model);
}

// Takes over the model's font data and lays out the present lines again. Line breaks and widths
// stay as measured, so a full rebuild needs setText after it.
void TextArea::applyModel(TextAreaModel* model)
{
    if (!model)
        model = ResourceMananger::getSingleton()->getResource<TextAreaModel>("Gui/TextareaModels", DEFAULT_MODEL);
    // Re-applying the model in use (every redraw, a race change) keeps the alignment the area was given
    // since: only another model brings its own.
    const bool newModel = model != mModel;
    mModel = model;
    const GuiFont* f = font();
    const GlyphPanel* space = f ? f->getGlyph(32) : nullptr;
    // The space's width as a fraction of the font size; a font without that glyph gives spaces no
    // width.
    mSpaceAdvance = space ? space->glyphWidth : 0.0f;
    if (mModel && newModel) {
        mHorizontalAlignment = mModel->horizontalAlignment;
        mVerticalAlignment = mModel->verticalAlignment;
    }
    layoutLines();
    setDirty(true);
    // Setting the colour also sets mKeepColour, so the model's colour is applied once for each
    // time the flag is cleared.
    if (!mKeepColour && mModel)
        setColour(mModel->fontColour, true);
}

void TextArea::setSize(int w, int h, VardaneContainer* caller)
{
    if (gInsideSetSize)
        return;
    gInsideSetSize = true;
    // A width of zero asks for automatic sizing: one line, at the size last measured, whatever
    // height was given.
    if (w == 0) {
        mAutoSize = true;
        mMultiLine = false;
        w = mPreferredWidth;
        h = mPreferredHeight;
    } else {
        mAutoSize = false;
    }
    Panel::setSize(w, h, caller);
    // A new width moves the line breaks.
    if (mMultiLine)
        wrapLines();
    gInsideSetSize = false;
}

// Does nothing: the words are placed by relayout and at redraw, not by a layout pass over
// children.
void TextArea::invalidateLayout() {}

void TextArea::setColour(const Ogre::ColourValue& value, bool alsoBase)
{
    mRun.colour = value;
    mWordPanelsMade = false;
    Panel::setColour(value, alsoBase);
    // A colour chosen explicitly holds until reapplyModel clears the flag.
    mKeepColour = true;
}

void TextArea::setColour(const Ogre::ColourValue& value) { tintGlyphs(value); }

// Changes only the run's colour and leaves the area's own, which layoutLines reads, as it is.
void TextArea::tintGlyphs(const Ogre::ColourValue& value)
{
    // Tinted glyphs are rebuilt on the next redraw, as ever.
    mBuiltFrom.valid = false;
    mRun.colour = value;
    mWordPanelsMade = false;
    setDirty(true);
}

// Drawing

void TextArea::retireTextOperation()
{
    if (!textOperation)
        return;
    // A render root takes over the batch; without one it is deleted here. The pointer is cleared
    // either way, so the batch is not released twice.
    if (VardaneContainer* root = getRenderRoot())
        root->retireRenderOperation(textOperation);
    else
        delete textOperation;
    textOperation = nullptr;
}

// Gathers what the glyphs depend on. A localised text is recorded in full, because its translation
// can change while the version stays the same.
TextArea::BuiltFrom TextArea::builtStamp(bool fromModel) const
{
    BuiltFrom stamp;
    stamp.valid = true;
    stamp.version = mTextVersion;
    if (mLocalize)
        stamp.shown = mDisplayText;
    stamp.localize = mLocalize;
    stamp.plain = mPlainText;
    stamp.multiLine = mMultiLine;
    stamp.autoSize = mAutoSize;
    stamp.horizontal = mHorizontalAlignment;
    stamp.vertical = mVerticalAlignment;
    stamp.fontSize = fontSize();
    stamp.lineSpacing = lineSpacing();
    stamp.model = mModel;
    stamp.font = font();
    stamp.spaceAdvance = mSpaceAdvance;
    // Uses the value applyModel would compute now, so a font whose space has changed since shows
    // up as a difference.
    if (fromModel) {
        const GuiFont* f = font();
        const GlyphPanel* space = f ? f->getGlyph(32) : nullptr;
        stamp.spaceAdvance = space ? space->glyphWidth : 0.0f;
    }
    stamp.size = getSize();
    stamp.colour = getColour();
    return stamp;
}

// An invalid stamp equals nothing, not even another invalid one, so it always leads to a rebuild.
bool TextArea::sameBuild(const BuiltFrom& a, const BuiltFrom& b) const
{
    return a.valid && b.valid && a.version == b.version && a.shown == b.shown && a.localize == b.localize &&
           a.plain == b.plain && a.multiLine == b.multiLine && a.autoSize == b.autoSize &&
           a.horizontal == b.horizontal && a.vertical == b.vertical && a.fontSize == b.fontSize &&
           a.lineSpacing == b.lineSpacing && a.model == b.model && a.font == b.font &&
           a.spaceAdvance == b.spaceAdvance && a.size == b.size && a.colour == b.colour;
}

// Moves the origin in by the left and top insets and narrows the clip on all sides. A clip of 100
// x 20 at (10, 10) with insets 4, 2, 4, 2 becomes 92 x 16 at (14, 12).
TextGlyphRun::Frame TextArea::glyphFrame() const
{
    TextGlyphRun::Frame frame;
    const IntPair screen = getScreenPixelPosition();
    frame.origin = {screen.first + insets[0], screen.second + insets[1]};
    frame.clip = getClipRect();
    frame.clip.x += insets[0];
    frame.clip.y += insets[1];
    frame.clip.w -= insets[0] + insets[2];
    frame.clip.h -= insets[1] + insets[3];
    frame.targetSize = getRenderTargetSize();
    return frame;
}

// Rebuilding also re-localises the text, which makes a language change visible. A redraw whose text,
// translation, model, size and colour are all as at the last rebuild (a scroll step) keeps the glyphs.
// The batch is refilled in place while it holds every glyph on the font's texture.
void TextArea::createRenderOperation()
{
    BuiltFrom now = builtStamp(true);
    // Translates afresh only for the comparison; when the language has changed, the text differs
    // and the rebuild follows.
    if (mBuiltFrom.valid && mLocalize)
        now.shown = parseLocalizationTemplate(wideToUtf8(mSourceText), false);
    if (sameBuild(mBuiltFrom, now)) {
        if (!mKeepColour && mModel)
            setColour(mModel->fontColour, true);
    } else {
        // The model goes first: its layoutLines ends the patchable state, so setText rebuilds in
        // full instead of finding nothing to patch.
        applyModel(mModel);
        setText(mSourceText);
    }
    GuiRenderer* renderer = GuiRenderer::getSingletonPtr();
    const GuiFont* f = font();
    const GuiTextureInfo* texture = f ? f->getTexture() : nullptr;
    const size_t glyphs = mRun.glyphCount();
    // Each glyph takes six vertices, two triangles, so 10 glyphs need a buffer of at least 60. A
    // batch with another texture cannot be reused.
    const bool reusable = renderer && texture && textOperation && glyphs > 0 &&
                          textOperation->getTextureName() == texture->image &&
                          textOperation->getVertexBuffer()->getNumVertices() >= glyphs * 6;
    if (reusable) {
        textOperation->setClipRect(GuiRect());
        renderer->refillTextRenderOperation(mRun, glyphFrame(), *texture, textOperation);
    } else {
        // A text that outgrew its batch (typing) gets room to grow on.
        const bool grew = textOperation && textOperation->getVertexBuffer()->getNumVertices() < glyphs * 6;
        // Runs after the growth test, which still reads the old buffer. An outgrown text of 40
        // glyphs then gets room for 40 + 10 = 50.
        retireTextOperation();
        if (renderer && texture)
            textOperation =
                renderer->buildTextRenderOperation(mRun, glyphFrame(), *texture, grew ? glyphs + glyphs / 4 : 0);
    }
    // Last, because the rebuild above marks the area dirty again.
    VardaneContainer::setDirty(false);
}

// A clean area still refills its batch, as its screen position or clip may have moved since.
void TextArea::render()
{
    if (isDirty()) {
        createRenderOperation();
        return;
    }
    if (!textOperation)
        return;
    GuiRenderer* renderer = GuiRenderer::getSingletonPtr();
    const GuiFont* f = font();
    if (renderer && f && f->getTexture())
        renderer->refillTextRenderOperation(mRun, glyphFrame(), *f->getTexture(), textOperation);
}

void TextArea::collectRenderOperations(std::vector<GuiRenderOperation*>& normal,
                                       std::vector<GuiRenderOperation*>& top)
{
    // Drawing first makes sure that the batch handed out below is the current one, since a rebuild
    // may replace it.
    if (isDirty())
        render();
    if (textOperation)
        (drawOnTop ? top : normal).push_back(textOperation);
}

size_t TextArea::getGlyphCount() const { return mRun.glyphCount(); }

int TextArea::getElementType() const { return 14; }

Panel* TextArea::instantiate(const std::string& copyId, const std::string& copyName)
{
    auto* copy = new TextArea(copyId, copyName, DEFAULT_MODEL);
    cloneInto(copy);
    return copy;
}

void TextArea::cloneInto(Panel* target)
{
    Panel::cloneInto(target);
    auto* copy = dynamic_cast<TextArea*>(target);
    if (!copy)
        return;
    // Brings the model's alignments along, so the area's own are written after it.
    copy->applyModel(mModel);
    // A template's own alignment (its "textAlignment" key) outranks its model's; the copy must keep it.
    copy->mHorizontalAlignment = mHorizontalAlignment;
    copy->mVerticalAlignment = mVerticalAlignment;
    copy->mMultiLine = mMultiLine;
    copy->mAutoSize = mAutoSize;
    // Comes last, because the layout it starts reads the alignments and flags set above.
    copy->setText(mDisplayText);
}

void TextArea::fire(const std::string& command)
{
    ActionEvent event(command, -1, this, std::string(), std::wstring());
    fireAction(event);
}

// Walks the tree below a container and lets each text area take its model's colour again. A text
// area ends the descent; every other element is searched further.
void TextArea::reapplyTextModels(VardaneContainer* container)
{
    if (!container)
        return;
    for (VardaneContainer* child : container->getChildren()) {
        // The type number is what makes the cast below valid, so it has to agree with
        // getElementType.
        if (child->getElementType() == 14) {
            static_cast<TextArea*>(child)->reapplyModel();
        } else {
            reapplyTextModels(child);
        }
    }
}

void TextArea::reapplyModel()
{
    // Lets the model's colour replace one set by hand. The alignment stays, since the model itself
    // is not a new one.
    mKeepColour = false;
    applyModel(mModel);
}
