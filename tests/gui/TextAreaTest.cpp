/*
 * Checks how a text becomes tokens, lines, placed words, glyph records and finally one vertex
 * batch, on the small font and models the shared fixture provides. A text enters through setText,
 * setTextUtf8 or replaceText, and the getters show the layout, in some tests only after
 * createRenderOperation. The switches for wrapping, autosizing, plain text and alignment are set
 * before the text, because setText already lays out with them. Later tests compare two routes to
 * one result: an edited area against a fresh one given the whole text, and the drawn batch against
 * one built from the glyph panels.
 */
#include "GuiTextSupport.h"

#include "core/Utilities.h"
#include "gui/GlyphPanel.h"
#include "gui/GuiArrayVertexStore.h"
#include "gui/GuiRenderOperation.h"
#include "gui/GuiRenderer.h"
#include "gui/TextArea.h"
#include "gui/TextLine.h"

namespace {

// The at() call throws on a line index out of range, so a missing line fails the test instead of
// reading past the end.
std::vector<std::wstring> lineTokens(const TextArea& area, size_t line) { return area.getLines().at(line).tokens; }

// Only the x of each word is collected, in the order the area holds its words. For "ab<br/>cd" on
// a single line that gives 0 and 10.
std::vector<int> wordXs(const TextArea& area)
{
    std::vector<int> xs;
    for (const auto& word : area.getWords())
        xs.push_back(word->getPosition().first);
    return xs;
}

}  // namespace

using TextAreaTest = GuiTextTest;

// A token ends before a "<", after a ">" and around each space, and two spaces give two tokens.
// Plain text cuts only at spaces, so "a<b>c" stays whole, and a tab does not cut at all.
TEST_F(TextAreaTest, TokensKeepEverySpaceAndCutTags)
{
    struct Case {
        const wchar_t* text;
        bool plain;
        std::vector<std::wstring> tokens;
    };
    // The space inside "<color=1 2>" splits the tag in two, so the part that starts it has no
    // closing bracket.
    const Case cases[] = {
        {L"ab  cd", false, {L"ab", L" ", L" ", L"cd"}},
        {L"a<br/>b", false, {L"a", L"<br/>", L"b"}},
        {L"x>y", false, {L"x>", L"y"}},
        {L"<color=1 2>t", false, {L"<color=1", L" ", L"2>", L"t"}},
        {L"a<b>c", true, {L"a<b>c"}},
        {L"a\tb", false, {L"a\tb"}},
    };
    for (const Case& c : cases) {
        TextArea area("t", "t", "Default/Text");
        // Must be set before setText, which cuts the tokens at once.
        area.mPlainText = c.plain;
        area.setText(c.text);
        EXPECT_EQ(area.getTokens(), c.tokens) << wideToUtf8(c.text);
    }
    // A color tag has to be recognised without its ">", because a space within the tag leaves just
    // this first part as the token. The other two show that <br> is not counted as mark-up here
    // and that tag names are matched in exact case.
    EXPECT_TRUE(TextArea::isMarkupTag(L"<color=1"));
    EXPECT_FALSE(TextArea::isMarkupTag(L"<br>"));
    EXPECT_FALSE(TextArea::isMarkupTag(L"<Smaller>"));
}

// The first text sets the size and turns mAutoSize off. After that the box stays at 25 by 10
// whatever the text, while the preferred width goes on following the text.
TEST_F(TextAreaTest, SingleLineMeasuresAndAutosizesOnce)
{
    TextArea area("t", "t", "Default/Text");
    area.setText(L"ab cd");  // 4 glyphs of 5 px and a space of 5 px
    EXPECT_EQ(area.getSize(), (Panel::IntPair{25, 10}));
    EXPECT_FALSE(area.mAutoSize);
    area.setText(L"abcdefgh");
    EXPECT_EQ(area.getSize(), (Panel::IntPair{25, 10}));
    // 8 glyphs of 5 px make 40, wider than the box of 25, so the preferred width is not cut to the
    // box.
    EXPECT_EQ(area.getPreferredWidth(), 40);
    // An empty text clears tokens and words, but the box does not collapse.
    area.setText(L"");
    EXPECT_TRUE(area.getTokens().empty());
    EXPECT_TRUE(area.getWords().empty());
    EXPECT_EQ(area.getSize(), (Panel::IntPair{25, 10}));
}

TEST_F(TextAreaTest, BreakTagsAndTheBareBrWord)
{
    // Without mMultiLine a break tag takes no room and starts no line: "cd" follows directly after
    // the 10 px of "ab".
    TextArea single("s", "s", "Default/Text");
    single.setText(L"ab<br/>cd");
    single.createRenderOperation();  // an autosized text builds its words when it is next drawn
    EXPECT_EQ(single.getLines().size(), 1u);
    EXPECT_EQ(wordXs(single), (std::vector<int>{0, 10}));

    TextArea multi("m", "m", "Default/Text");
    multi.mMultiLine = true;
    // The width limits the lines, and the height of 0 is only a start value, since a wrapped text
    // sets its own height.
    multi.setSize(100, 0);
    multi.setText(L"ab<br/>cd");
    ASSERT_EQ(multi.getLines().size(), 2u);
    // The second line starts one line height of 10 plus a gap of 2 below the first.
    EXPECT_EQ(multi.getWords().at(1)->getPosition(), (Panel::IntPair{0, 12}));

    TextArea br("b", "b", "Default/Text");
    br.setText(L"<br>");
    // The preferred width counts "<br>" as four ordinary glyphs of 5 px, in keeping with
    // isMarkupTag, which does not take it for a tag.
    EXPECT_EQ(br.getPreferredWidth(), 20);
    EXPECT_TRUE(br.getWords().empty());

    TextArea plain("p", "p", "Default/Text");
    plain.mPlainText = true;
    plain.mMultiLine = true;
    plain.setSize(100, 0);
    // In plain text "<br/>" is not cut out of a word, yet standing alone between spaces it still
    // breaks the line and adds no glyphs. "<b>" is simply shown, so the count is 2 + 2 + 3.
    plain.setText(L"ab <br/> cd <b>");
    ASSERT_EQ(plain.getLines().size(), 2u);
    EXPECT_EQ(plain.getGlyphCount(), 7u);  // "ab", "cd", "<b>"
}

// A token goes on the current line when the width it then reaches is at most the area's width. A
// space that no longer fits ends the line and is dropped, while one that fits is kept, even at the
// end of a line.
TEST_F(TextAreaTest, WrapFitsALineOfExactlyTheWidthAndDropsTheBreakingSpace)
{
    struct Case {
        int width;
        const wchar_t* text;
        std::vector<std::vector<std::wstring>> lines;
    };
    // With 5 px per character "ab cd" needs 25, so 25 holds it and 24 sends "cd" to the next line.
    // At 24 the space still fits, as it ends at 15; at 10 it does not, and is dropped. "abcdef"
    // needs 30 and is never split: it leaves an empty first line and stands whole on the second,
    // wider than the area.
    const Case cases[] = {
        {25, L"ab cd", {{L"ab", L" ", L"cd"}}},
        {24, L"ab cd", {{L"ab", L" "}, {L"cd"}}},
        {10, L"ab cd", {{L"ab"}, {L"cd"}}},
        {10, L"abcdef", {{}, {L"abcdef"}}},
        {15, L"ab ", {{L"ab", L" "}}},
    };
    for (const Case& c : cases) {
        TextArea area("t", "t", "Default/Text");
        area.mMultiLine = true;
        area.setSize(c.width, 0);
        area.setText(c.text);
        std::vector<std::vector<std::wstring>> lines;
        for (size_t i = 0; i < area.getLines().size(); ++i)
            lines.push_back(lineTokens(area, i));
        EXPECT_EQ(lines, c.lines) << c.width << " " << wideToUtf8(c.text);
        // Each line is 10 high with a gap of 2 between lines but none after the last: one line
        // gives 10, two lines give 22.
        const int n = static_cast<int>(c.lines.size());
        EXPECT_EQ(area.getSize().second, n * 10 + (n - 1) * 2);
    }
}

// "ab" is 10 wide in a box of 50, which leaves 40 free: none of it goes before the text for 0,
// half for 1, all for 2. Alignment 3 places a line like 0.
TEST_F(TextAreaTest, AlignmentPlacesLinesAndBlockIsLeft)
{
    struct Case {
        int horizontal;
        int x;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 20}, Case{2, 40}, Case{3, 0}}) {
        TextArea area("t", "t", "Default/Text");
        area.mAutoSize = false;
        area.setSize(50, 30);
        area.mHorizontalAlignment = c.horizontal;
        // Vertical alignment 2 puts the text at the bottom: 30 minus a line of 10 gives y 20.
        area.mVerticalAlignment = 2;
        area.setText(L"ab");
        ASSERT_EQ(area.getWords().size(), 1u);
        EXPECT_EQ(area.getWords()[0]->getPosition(), (Panel::IntPair{c.x, 20})) << c.horizontal;
    }
}

// Each <smaller> takes 2 px off the glyph height and the width shrinks in proportion, so 10
// becomes 8 and 5 becomes 4. The closing tag brings the former size back.
TEST_F(TextAreaTest, SmallerStepsTwoPixelsAcrossLinesAndNeverBelowOne)
{
    TextArea area("t", "t", "Default/Text");
    area.mMultiLine = true;
    // At a width of 30 "ab " takes 15 and "cd" 8 more, and "ef" no longer fits after the next
    // space. It wraps while the tag is still open, which shows that the smaller size carries over
    // to the new line.
    area.setSize(30, 0);
    area.setText(L"ab <smaller>cd ef</smaller> gh");
    const auto& words = area.getWords();
    ASSERT_EQ(words.size(), 4u);
    EXPECT_EQ(words[1]->getChildren().front()->asPanel()->getSize(), (Panel::IntPair{4, 8}));
    EXPECT_EQ(words[2]->getChildren().front()->asPanel()->getSize(), (Panel::IntPair{4, 8}));
    EXPECT_EQ(words[3]->getChildren().front()->asPanel()->getSize(), (Panel::IntPair{5, 10}));

    TextArea tiny("s", "s", "Default/Text");
    // Six steps of 2 px from a height of 10 would end at -2, so the size has to be held at 1 for
    // the glyph to keep a drawable box.
    tiny.setText(L"<smaller><smaller><smaller><smaller><smaller><smaller>W");
    tiny.createRenderOperation();
    ASSERT_EQ(tiny.getWords().size(), 1u);
    EXPECT_EQ(tiny.getWords()[0]->getChildren().front()->asPanel()->getSize(), (Panel::IntPair{1, 1}));
}

TEST_F(TextAreaTest, CodePointsWithoutGlyphTakeNoRoom)
{
    TextArea area("t", "t", "Default/Text");
    // Neither the accented letter nor the code point above 0xFFFF is in the test font, so only "a"
    // and "b" count, 5 px each. The cast keeps the whole code point only where wchar_t has 32
    // bits.
    area.setText(std::wstring(L"a\u00e9") + static_cast<wchar_t>(0x1F600) + L"b");
    EXPECT_EQ(area.getPreferredWidth(), 10);
    area.createRenderOperation();
    EXPECT_EQ(area.getGlyphCount(), 2u);
}

TEST_F(TextAreaTest, AModelWithoutFontMeasuresNothing)
{
    TextAreaModel* bare = addModel("Bare", 10, 0, Ogre::ColourValue::White);
    // The font is taken away before the area is built on the model, so measuring and laying out
    // both have to cope with a null font.
    bare->font = nullptr;
    TextArea area("t", "t", "Bare");
    area.setText(L"ab cd");
    EXPECT_EQ(area.getPreferredWidth(), 0);
    EXPECT_TRUE(area.getWords().empty());
}

// setModel alone leaves the colour as it was. reapplyTextModels goes down from the given panel,
// finds the area among its children and applies the model's colour, which also has to reach the
// glyph panels.
TEST_F(TextAreaTest, ModelColourOnlyAfterReapply)
{
    Panel holder("holder", "holder");
    auto* area = new TextArea("t", "t", "Default/Text");
    holder.add(area);
    area->setText(L"ab");
    EXPECT_EQ(area->getColour(), Ogre::ColourValue::White);
    area->setModel("Big");
    EXPECT_EQ(area->getColour(), Ogre::ColourValue::White);
    TextArea::reapplyTextModels(&holder);
    EXPECT_EQ(area->getColour(), Ogre::ColourValue::Green);
    for (const auto& word : area->getWords())
        for (VardaneContainer* glyph : word->getChildren())
            EXPECT_EQ(glyph->asPanel()->getColour(), Ogre::ColourValue::Green);
}

// An unknown id is logged and the area keeps the model it has. In the constructor there is none to
// keep, so the area falls back to Default/Text.
TEST_F(TextAreaTest, UnknownModelIsLoggedAndKept)
{
    // The sandbox has to exist before setModel is called, since the log line is read back through
    // it.
    GuiLogSandbox logs;
    TextArea area("t", "t", "Big");
    area.setModel("Nope");
    EXPECT_EQ(area.getModel()->id, "Big");
    EXPECT_EQ(logs.lines("logGui.txt"),
              (std::vector<std::string>{"## ERROR - TextArea ## - tried to set not known TextAreaModel, id:Nope"}));
    TextArea fallback("f", "f", "Nope");
    EXPECT_EQ(fallback.getModel()->id, "Default/Text");
}

// Each glyph is a quad of two triangles, so six vertices. Spaces add none: "ab cde" has 5 glyphs
// and 30 vertices. A text with nothing to draw leaves the render operation null, which callers
// have to check.
TEST_F(TextAreaTest, OneBatchOfSixVerticesPerGlyph)
{
    TextArea area("t", "t", "Default/Text");
    area.setText(L"ab cde");
    area.createRenderOperation();
    ASSERT_NE(area.getRenderOperation(), nullptr);
    EXPECT_EQ(area.getRenderOperation()->vertexCount, 5u * 6u);
    EXPECT_EQ(area.getRenderOperation()->getTextureName(), "font.png");
    TextArea empty("e", "e", "Default/Text");
    empty.createRenderOperation();
    EXPECT_EQ(empty.getRenderOperation(), nullptr);
}

TEST_F(TextAreaTest, CloneShowsTheTranslatedText)
{
    TextArea area("t", "t", "Big");
    area.setText(L"hello");
    // instantiate hands back a Panel that the caller owns. The cast proves that the copy is a full
    // TextArea, and its glyphs are counted without a draw in between.
    std::unique_ptr<Panel> copy(area.instantiate("c", "c"));
    auto* clone = dynamic_cast<TextArea*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->getDisplayText(), L"hello");
    EXPECT_EQ(clone->getModel()->id, "Big");
    EXPECT_EQ(clone->getGlyphCount(), 5u);
}

TEST_F(TextAreaTest, ACloneKeepsTheAlignmentItsTemplateWasGiven)
{
    TextArea area("t", "t", "Default/Text");
    area.mAutoSize = false;
    area.setSize(50, 10);
    area.mHorizontalAlignment = 2;
    area.mVerticalAlignment = 1;
    area.setText(L"ab");
    std::unique_ptr<Panel> copy(area.instantiate("c", "c"));
    auto* clone = dynamic_cast<TextArea*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->mHorizontalAlignment, 2);
    EXPECT_EQ(clone->mVerticalAlignment, 1);
    // The draw must not put the model's alignment over the copied one: right-aligned, "ab" starts
    // at 50 - 10 = 40.
    clone->createRenderOperation();
    EXPECT_EQ(wordXs(*clone), (std::vector<int>{40}));
}

// Asking for a glyph the font does not have gives null and an advance of 0. Creating a code point
// again replaces the earlier glyph, so the count stays at 1 and the newer width counts.
TEST(GuiFontTest, MissingCodePointsAndASecondGlyph)
{
    GuiFont font("f");
    EXPECT_EQ(font.getGlyph('a'), nullptr);
    EXPECT_EQ(font.getAdvance('a'), 0.0f);
    const float uv[4] = {0, 0, 1, 1};
    font.createGlyph('a', uv, 0.25f);
    font.createGlyph('a', uv, 0.75f);  // the first glyph is freed (the sanitizer build would see a leak)
    EXPECT_EQ(font.getGlyphCount(), 1u);
    EXPECT_EQ(font.getAdvance('a'), 0.75f);
    EXPECT_EQ(font.getGlyph('a')->glyphWidth, 0.75f);
    font.createGlyph(0x20AC, uv, 0.5f);  // keyed by the whole code point
    EXPECT_EQ(font.getGlyph(0x20AC)->codePoint, 0x20AC);
    // 0x20AC cut down to its low byte would be 0xAC. Finding nothing there proves that the key is
    // not shortened.
    EXPECT_EQ(font.getGlyph(0x20AC & 0xFF), nullptr);
}

TEST_F(TextAreaTest, ADrawKeepsTheAlignmentGivenAfterTheModel)
{
    TextArea area("t", "t", "Default/Text");
    area.mAutoSize = false;
    area.setSize(50, 10);
    area.mHorizontalAlignment = 2;
    area.setText(L"ab");
    area.createRenderOperation();  // applies the model again
    EXPECT_EQ(area.mHorizontalAlignment, 2);
    EXPECT_EQ(wordXs(area), (std::vector<int>{40}));
    area.applyModel(ResourceMananger::getSingleton()->getResource<TextAreaModel>("Gui/TextareaModels", "Big"));
    EXPECT_EQ(area.mHorizontalAlignment, 0);  // another model brings its own
}

namespace {

// Everything a layout leaves: the tokens, the line, each word's place and each glyph's place and size.
std::string layoutOf(const TextArea& area)
{
    // Word.first, the index of a word's glyphs in the run, is used but not written out. Two runs
    // that store their glyphs in different places but look the same therefore give the same
    // string.
    std::string out;
    for (const std::wstring& token : area.getTokens())
        out += wideToUtf8(token) + "|";
    // Only the first line's width is included, and at(0) needs the layout to have at least one
    // line.
    out += " w" + std::to_string(area.getLines().at(0).width) + " p" + std::to_string(area.getPreferredWidth());
    const TextGlyphRun& run = area.getGlyphRun();
    for (const TextGlyphRun::Word& word : run.words) {
        out += " [" + std::to_string(word.x) + "," + std::to_string(word.y) + "," + std::to_string(word.w) + "," +
               std::to_string(word.h) + ":";
        for (uint32_t i = word.first; i < word.first + word.count; ++i) {
            const TextGlyphRun::Glyph& glyph = run.glyphs.at(i);
            out += " " + std::to_string(glyph.codePoint) + "@" + std::to_string(glyph.x) + "/" +
                   std::to_string(glyph.w) + "x" + std::to_string(glyph.h);
        }
        out += "]";
    }
    return out;
}

}  // namespace

// A keystroke's edit is laid out only where it changed the line; the result is the whole layout of the new
// text, words joined or parted included.
TEST_F(TextAreaTest, AnEditedLineIsLaidOutAsTheWholeTextWouldBe)
{
    struct Case {
        const wchar_t* before;
        const wchar_t* after;
    };
    const Case cases[] = {
        {L"ab cd ef", L"ab cWd ef"},   // a letter into a word
        {L"ab cd ef", L"ab c ef"},     // a letter out
        {L"ab cd ef", L"ab cdef"},     // a space out joins two words
        {L"ab cdef", L"ab cd ef"},     // a space in parts one
        {L"ab cd", L" ab cd"},         // a leading space
        {L"ab cd", L"ab cd  "},        // trailing spaces
        {L"ab cd", L"Wab cd"},         // at the start
        {L"ab cd", L"ab cdW"},         // at the end
        {L"ab  cd", L"ab cd"},         // one of two spaces
        {L"ab cd", L"x"},              // everything
        {L"aaaa", L"aaaaa"},           // a repeated letter
        {L"ab cd", L"ab\u00e9cd"},     // a letter without a glyph
    };
    // Both vertical alignments are tried, since an edit laid out in part has to keep the y of the
    // words it does not touch.
    for (int vertical : {0, 1}) {
        for (const Case& c : cases) {
            TextArea edited("e", "e", "Default/Text");
            TextArea whole("w", "w", "Default/Text");
            for (TextArea* area : {&edited, &whole}) {
                // A fixed size, no translation and plain text on a single line are what allows an
                // edit to be laid out in part.
                area->mAutoSize = false;
                area->mLocalize = false;
                area->mPlainText = true;
                area->mVerticalAlignment = vertical;
                area->setSize(200, 20);
            }
            // The first call gives the area a layout to start from, so the second one is an edit
            // of it. The other area gets the final text straight away.
            edited.setText(c.before);
            edited.setText(c.after);
            whole.setText(c.after);
            EXPECT_EQ(layoutOf(edited), layoutOf(whole)) << wideToUtf8(c.before) << " -> " << wideToUtf8(c.after);
            EXPECT_EQ(edited.getDisplayText(), c.after);
            EXPECT_EQ(edited.getGlyphCount(), whole.getGlyphCount());
        }
    }
}

// A long run of edits handed over as edits (typing into words and between them, spaces in and out, a
// selection replaced, places past the end) leaves after each one the layout of its text laid out whole, on
// one plain line and where the area lays out whole (wrapped, centred). The glyphs of edited words move to
// free places and are packed again from time to time; nothing of that shows.
TEST_F(TextAreaTest, EditsInARowLeaveTheLayoutOfTheWholeText)
{
    struct Look {
        const char* name;
        bool multiLine;
        int horizontal;
    };
    const Look looks[] = {{"line", false, 0}, {"wrapped", true, 0}, {"centred", false, 1}};
    for (const Look& look : looks) {
        TextArea edited("e", "e", "Default/Text");
        edited.mAutoSize = false;
        edited.mLocalize = false;
        edited.mPlainText = true;
        edited.mMultiLine = look.multiLine;
        edited.setSize(400, 20);
        edited.mHorizontalAlignment = look.horizontal;
        std::wstring expected = L"ab cd ef";
        edited.setText(expected);
        for (int step = 0; step < 300; ++step) {
            const size_t n = expected.size();
            // Multiplying by 7 spreads the places over the whole text, and the modulo by n + 1
            // lets the end itself be chosen too. At step 3 the text has 11 characters, so 21 % 12
            // gives place 9.
            size_t at = (static_cast<size_t>(step) * 7) % (n + 1);
            size_t count = 0;
            std::wstring inserted;
            switch (step % 6) {
            case 0: inserted = L"x"; break;
            case 1: inserted = L"W"; at = n / 2; break;
            case 2: inserted = L" "; break;
            case 3: count = 1; break;                  // a letter or a space out
            case 4: count = 3; inserted = L"yz"; break; // a selection typed over
            default: at = n + 5; count = 2; inserted = L"q"; break;  // past the end: appended
            }
            // A text of fewer than four characters loses nothing, so the run cannot shrink it
            // away.
            if (n < 4)
                count = 0;
            // The place is clamped before the count: n - at would wrap round in unsigned
            // arithmetic if at were still past the end.
            at = std::min(at, n);
            count = std::min(count, n - at);
            expected.replace(at, count, inserted);
            // Every sixth step hands replaceText the raw values, so it has to clamp them itself.
            // With 9 characters it is asked to replace 2 at place 14, and has to append "q" just
            // as the expected string does.
            const size_t asked = step % 6 == 5 ? n + 5 : at;
            edited.replaceText(asked, step % 6 == 5 ? 2 : count, inserted);
            TextArea whole("w", "w", "Default/Text");
            whole.mAutoSize = false;
            whole.mLocalize = false;
            whole.mPlainText = true;
            whole.mMultiLine = look.multiLine;
            whole.setSize(400, 20);
            whole.mHorizontalAlignment = look.horizontal;
            whole.setText(expected);
            // These are ASSERTs because each step builds on the one before, and after a first
            // mismatch the later ones would say nothing new.
            ASSERT_EQ(edited.getDisplayText(), expected) << look.name << " step " << step;
            ASSERT_EQ(layoutOf(edited), layoutOf(whole)) << look.name << " step " << step;
            ASSERT_EQ(edited.getGlyphCount(), whole.getGlyphCount()) << look.name << " step " << step;
            ASSERT_EQ(edited.getLines().size(), whole.getLines().size()) << look.name << " step " << step;
        }
    }
}

// Mark-up, a translated or autosized text and a changed look are laid out whole, as before.
TEST_F(TextAreaTest, EditsOutsideOnePlainLineAreLaidOutWhole)
{
    TextArea area("t", "t", "Default/Text");
    area.mAutoSize = false;
    area.mLocalize = false;
    area.setSize(200, 20);
    area.setText(L"ab cd");
    area.setText(L"ab <smaller>cd</smaller>");
    ASSERT_EQ(area.getWords().size(), 2u);
    EXPECT_EQ(area.getWords()[1]->getChildren().front()->asPanel()->getSize(), (Panel::IntPair{4, 8}));
    area.setText(L"ab cd");
    area.setModel("Big");
    area.setText(L"ab ce");
    // "ab " takes three characters of 10 px at the model's height of 20. Had the first word been
    // kept from the old model, "ce" would start at 15.
    EXPECT_EQ(area.getGlyphRun().words.at(1).x, 30);  // measured in the new model's size
    EXPECT_EQ(area.getGlyphRun().glyphs.at(2).h, 20);
}

// The batch of the glyph records holds, vertex for vertex, what the same text's glyph panels draw: clipped
// by a parent and the area's insets, on both sides of a long line, wrapped, smaller and centred, on a font
// texture with a rectangle of its own. Glyph panels clipped away entirely draw nothing and are left out.
TEST_F(TextAreaTest, TheBatchIsWhatTheGlyphPanelsWouldDraw)
{
    struct Case {
        const char* name;
        bool multiLine;
        int horizontal;
        GuiRect parentRect;
        int insetLeft, insetTop;
        bool textureRectangle;
        const wchar_t* text;
        int areaX = 4;
    };
    // In the third case the area starts at -23, so the parent's 17 px show the text from x 23 to
    // 40. "d", from 20 to 25, is cut on its left side and the glyphs before it are gone.
    const Case cases[] = {
        {"plain", false, 0, {10, 20, 300, 40}, 0, 0, false, L"ab cd W"},
        {"clipped and inset", false, 0, {10, 20, 22, 40}, 3, 2, false, L"ab cd efgh ijk"},
        {"clipped on both sides", false, 0, {10, 20, 17, 40}, 0, 0, false, L"ab cd efgh ijk lmn op qr", -23},
        {"wrapped, smaller, centred", true, 1, {0, 0, 200, 80}, 0, 0, false, L"ab <smaller>cd ef</smaller> gh W"},
        {"texture rectangle", false, 2, {5, 5, 200, 30}, 1, 1, true, L"xy z"},
    };
    for (const Case& c : cases) {
        // The texture stays on the font for the following rounds, which is why this case stands
        // last.
        if (c.textureRectangle)
            font->setTexture(new GuiTextureInfo("FontTexture", "font.png", 256, 128, 16, 8, 64, 32, nullptr));
        Panel holder("h", "h");
        holder.setBounds(c.parentRect.x, c.parentRect.y, c.parentRect.w, c.parentRect.h);
        auto* area = new TextArea("t", "t", "Default/Text");
        holder.add(area, -1, false);
        area->insets[0] = c.insetLeft;
        area->insets[1] = c.insetTop;
        area->mMultiLine = c.multiLine;
        area->mAutoSize = false;
        area->setBounds(c.areaX, 6, 60, 30);
        area->mHorizontalAlignment = c.horizontal;
        area->setText(c.text);
        area->createRenderOperation();
        const GuiRenderOperation* drawn = area->getRenderOperation();
        ASSERT_NE(drawn, nullptr) << c.name;

        GuiRenderer::TextLines lines;
        for (const auto& word : area->getWords()) {
            // Each word becomes one entry of its glyph panels, closed by a null pointer, which is
            // added even when all its glyphs are clipped away.
            lines.emplace_back();
            for (VardaneContainer* glyph : word->getChildren()) {
                const GuiRect clip = glyph->getClipRect();
                if (clip.w > 0 && clip.h > 0)
                    lines.back().push_back(static_cast<GlyphPanel*>(glyph));
            }
            lines.back().push_back(nullptr);
        }
        std::unique_ptr<GuiRenderOperation> panels(renderer->buildTextRenderOperation(lines, "font.png"));
        ASSERT_NE(panels, nullptr) << c.name;
        // Makes sure that the narrow parents really drop glyphs; otherwise both batches could
        // agree without any clipping.
        if (c.parentRect.w < 60)  // the parent shows only the start of the text
            EXPECT_LT(panels->vertexCount, area->getGlyphCount() * 6) << c.name;
        // The counts must agree before the floats are compared, as the loop reads both stores up
        // to the drawn batch's length.
        ASSERT_EQ(drawn->vertexCount, panels->vertexCount) << c.name;
        EXPECT_EQ(drawn->getClipRect(), panels->getClipRect()) << c.name;
        const auto& ours = static_cast<const GuiArrayVertexStore&>(*drawn->getVertexBuffer());
        const auto& theirs = static_cast<const GuiArrayVertexStore&>(*panels->getVertexBuffer());
        for (size_t i = 0; i < drawn->vertexCount * GuiVertexStore::FLOATS_PER_VERTEX; ++i)
            ASSERT_FLOAT_EQ(ours.getData()[i], theirs.getData()[i]) << c.name << " float " << i;
        // The drawn operation was fetched from the area, so the area may go only after the
        // comparison.
        holder.removeChild(area, true);
    }
}

// A right-aligned label with spaces ends at its box's right edge, whole, also when its model comes after
// its text (as the statistics labels take theirs) and when it wraps.
TEST_F(TextAreaTest, ARightAlignedLabelWithSpacesFitsItsBox)
{
    TextAreaModel* right = addModel("Right", 20, 0, Ogre::ColourValue::Green);
    right->horizontalAlignment = 2;
    right->verticalAlignment = 1;
    struct Case {
        const char* text;
        bool multiLine;
        bool modelLater;
        int width;
    };
    for (const Case& c : {Case{"Battles won", false, false, 200}, Case{"Fled  from battle", false, true, 200},
                          Case{"Invasions repelled", true, true, 200}, Case{"Invasions repelled", true, false, 120}}) {
        SCOPED_TRACE(c.text);
        TextArea text("t", "t", c.modelLater ? "Default/Text" : "Right");
        text.mAutoSize = false;
        text.setSize(c.width, 40);
        text.mMultiLine = c.multiLine;
        // With modelLater the text is first laid out in Default/Text, and setModel then has to
        // lead to a new layout in the larger size and right-aligned.
        text.setTextUtf8(c.text);
        if (c.modelLater)
            text.setModel("Right");
        text.setSize(c.width, 40);
        text.createRenderOperation();
        const TextGlyphRun& run = text.getGlyphRun();
        ASSERT_FALSE(run.words.empty());
        size_t glyphs = 0;
        int rightmost = 0;
        for (const TextGlyphRun::Word& word : run.words) {
            // No word may start before the left edge or end past the right one, on whichever line
            // it stands, and at least one has to end exactly at the width.
            EXPECT_GE(word.x, 0);
            EXPECT_LE(word.x + word.w, c.width);
            rightmost = std::max(rightmost, word.x + word.w);
            glyphs += word.count;
        }
        EXPECT_EQ(rightmost, c.width) << "right-aligned";
        size_t letters = 0;
        // The comparison adds 1 for each character other than a space. "Battles won" gives 10, so
        // a glyph lost at the edge or in wrapping would show.
        for (const char* at = c.text; *at; ++at)
            letters += *at != ' ';
        EXPECT_EQ(glyphs, letters);
    }
}
