// A dialog sentence read from its element: the defaults of a bare element, the wait and ship id rules, and
// nothing carried over from the sentence before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tinyxml.h>

#include "missions/DialogSentence.h"

namespace {

// The sentences of a "dialog" element, in document order, as the dialogs loader reads them.
std::vector<DialogSentence> readDialog(const std::string& xml)
{
    TiXmlDocument document;
    document.Parse(xml.c_str());
    std::vector<DialogSentence> sentences;
    const TiXmlElement* dialog = document.RootElement();
    // Text that gives no root element leaves the loop without a turn and the result empty, which
    // readOne relies on.
    for (const TiXmlElement* sentence = dialog ? dialog->FirstChildElement("sentence") : nullptr; sentence;
         sentence = sentence->NextSiblingElement("sentence"))
        sentences.push_back(DialogSentence::fromElement(*sentence));
    return sentences;
}

DialogSentence readOne(const std::string& attributes)
{
    const std::vector<DialogSentence> sentences = readDialog("<dialog><sentence " + attributes + "/></dialog>");
    // If nothing was read, the caller gets values that no test expects, so its checks fail with a
    // readable difference. Calling front on an empty vector would be undefined.
    return sentences.empty() ? DialogSentence("?", "?", "?", "?", 99.0f, 99, 99) : sentences.front();
}

// The missing ship id gives -1 and not 0, and the missing wait gives 50 and not 0. Code that reads
// a sentence can therefore tell "no ship" from ship 0.
TEST(DialogSentence, ElementWithoutAttributesGivesTheDefaults)
{
    const DialogSentence sentence = readOne("");
    EXPECT_EQ(sentence.speakerId, "");
    EXPECT_EQ(sentence.id, "");
    EXPECT_EQ(sentence.signalID, "");
    EXPECT_EQ(sentence.signalType, "single");
    EXPECT_EQ(sentence.spaceshipID, -1);
    EXPECT_EQ(sentence.wait, 50);
    EXPECT_FLOAT_EQ(sentence.panning, 0.0f);
}

TEST(DialogSentence, EveryAttributeReachesItsField)
{
    // Every value differs from its default and from the other values, so an attribute that is
    // skipped or lands in the wrong field shows up.
    const DialogSentence sentence = readOne("speakerId=\"admiral\" id=\"ep1_s3\" signalID=\"go\" signalType=\"all\" "
                                            "spaceshipID=\"17\" wait=\"120\" panning=\"-0.5\"");
    EXPECT_EQ(sentence.speakerId, "admiral");
    EXPECT_EQ(sentence.id, "ep1_s3");
    EXPECT_EQ(sentence.signalID, "go");
    EXPECT_EQ(sentence.signalType, "all");
    EXPECT_EQ(sentence.spaceshipID, 17);
    EXPECT_EQ(sentence.wait, 120);
    EXPECT_FLOAT_EQ(sentence.panning, -0.5f);
}

TEST(DialogSentence, NumbersFollowTheReadingRules)
{
    struct Case {
        const char* attributes;
        int32_t spaceshipID;
        int32_t wait;
        float panning;
    };
    // Each row sets one attribute and expects the defaults in the other fields. The ship id
    // -4294967296 is -2^32, whose low 32 bits are 0: the expected -1 shows that a number out of
    // range gives the default and is not cut down to 0. A negative wait is kept as it is, and a
    // panning that is not finite becomes 0.
    const Case cases[] = {
        {"wait=\"0\"", -1, 50, 0.0f},                    // zero wait is the default wait
        {"wait=\"soon\"", -1, 50, 0.0f},                 // no number reads 0, then 50
        {"wait=\"-20\"", -1, -20, 0.0f},
        {"wait=\"99999999999\"", -1, 50, 0.0f},          // past 32 bits: the default
        {"spaceshipID=\"\"", 0, 50, 0.0f},               // empty id: 0, not the missing -1
        {"spaceshipID=\"ship\"", 0, 50, 0.0f},
        {"spaceshipID=\"-4294967296\"", -1, 50, 0.0f},
        {"panning=\"nan\"", -1, 50, 0.0f},
        {"panning=\"inf\"", -1, 50, 0.0f},
        {"panning=\"1e999\"", -1, 50, 0.0f},
        {"panning=\"left\"", -1, 50, 0.0f},
        {"panning=\"0.75\"", -1, 50, 0.75f},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, as all rows share the same three checks.
        SCOPED_TRACE(c.attributes);
        const DialogSentence sentence = readOne(c.attributes);
        EXPECT_EQ(sentence.spaceshipID, c.spaceshipID);
        EXPECT_EQ(sentence.wait, c.wait);
        EXPECT_FLOAT_EQ(sentence.panning, c.panning);
    }
}

// The first sentence sets every attribute away from its default and the second has only an id, so
// a value left over from the first would be seen in the second.
TEST(DialogSentence, NothingCarriesOverFromTheSentenceBefore)
{
    const std::vector<DialogSentence> sentences =
        readDialog("<dialog>"
                   "<sentence speakerId=\"a\" id=\"one\" signalID=\"s\" signalType=\"all\" spaceshipID=\"3\" "
                   "wait=\"200\" panning=\"1\"/>"
                   "<sentence id=\"two\"/>"
                   "</dialog>");
    // Stops the test here if the count is wrong, because the next line reads the second element.
    ASSERT_EQ(sentences.size(), 2u);
    const DialogSentence& second = sentences[1];
    EXPECT_EQ(second.id, "two");
    EXPECT_EQ(second.speakerId, "");
    EXPECT_EQ(second.signalID, "");
    EXPECT_EQ(second.signalType, "single");
    EXPECT_EQ(second.spaceshipID, -1);
    EXPECT_EQ(second.wait, 50);
    EXPECT_FLOAT_EQ(second.panning, 0.0f);
}

TEST(DialogSentence, ConstructorTakesPanningBeforeTheIntegersAndCopiesDeep)
{
    std::string speaker = "pilot";
    // The three numbers convert into each other without an error, so a changed parameter order
    // would still compile. With 0.25, 7 and 80 a swap gives wrong fields, for example a ship id of
    // 0 from the panning.
    const DialogSentence original(speaker, "id", "sig", "single", 0.25f, 7, 80);
    // Changing the source text afterwards shows that the sentence holds its own copy.
    speaker[0] = 'x';
    const DialogSentence copy = original;
    EXPECT_EQ(copy.speakerId, "pilot");
    EXPECT_FLOAT_EQ(copy.panning, 0.25f);
    EXPECT_EQ(copy.spaceshipID, 7);
    EXPECT_EQ(copy.wait, 80);
}

} // namespace
