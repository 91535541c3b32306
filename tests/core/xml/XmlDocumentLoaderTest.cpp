/*
 * Tests the step between XML text or a file and a TinyXML document. Text is measured for nesting
 * before it is parsed, and files are also held to a size limit. Refusals and parse errors leave
 * the document without elements and write one log line naming the source, while a missing file is
 * only reported by the return value. The file tests write into a temporary profile folder and read
 * log.txt back from there.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "core/XmlDocumentLoader.h"
#include "core/xml/TempProfile.h"

namespace {

// Builds depth opened elements followed by as many closing tags, so the result is well formed and
// its nesting equals depth.
std::string nested(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}

} // namespace

TEST(XmlDocumentLoader, MeasuresNestingTheWayTinyXmlOpensElements)
{
    // Depth counts elements open at the same time, so a self-closed one adds nothing: the case
    // with only a comment and a self-closed a gives 0. Tags inside comments, CDATA and quoted
    // attribute values are skipped, and surplus closing tags do not push the count below zero,
    // which is why two of them before two opened elements still give 2.
    struct Case {
        const char* text;
        int depth;
    } cases[] = {
        {"<a><b/><c></c></a>", 2},
        {"<a/><b>text</b>", 1},
        {"<a><b><c/></b></a><d/>", 2},
        {"<?xml version=\"1.0\"?><!DOCTYPE x><a></a>", 1},
        {"<!-- <a><a><a> --><a/>", 0},
        {"<a><![CDATA[<b><c><d>]]></a>", 1},
        {"<a x='>' y=\"/>\"><b></b></a>", 2},
        // a quote that opens no attribute value hides nothing
        {"<a x=1\" ><b><c><d>", 4},
        {"</a></a><a><b>", 2},
        {"<\xc3\xa4><\xc3\xb6>", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XmlDocumentLoader::measureNesting(c.text, 1000), c.depth) << c.text;
}

TEST(XmlDocumentLoader, RefusesDeepNestingBeforeParsing)
{
    TempProfile profile(true);
    const int limit = XmlDocumentLoader::MAX_NESTING_DEPTH;
    struct Case {
        int depth;
        // Exactly the limit passes and one more is refused. The very deep case shows that the
        // measuring itself copes with such input; TinyXML parses children by recursion, so the
        // check has to come before it.
        bool accepted;
    } cases[] = {{limit, true}, {limit + 1, false}, {200000, false}};
    for (const Case& c : cases) {
        TiXmlDocument document;
        EXPECT_EQ(parseXmlDocument(document, nested(c.depth), "savegame from peer"), c.accepted) << c.depth;
        EXPECT_EQ(document.FirstChildElement() != nullptr, c.accepted) << c.depth;
    }
    const auto lines = TempProfile::logLines("log.txt");
    // One line for each of the two refused depths; the accepted one is silent.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "XML document refused, elements nested deeper than 256: savegame from peer");
}

TEST(XmlDocumentLoader, LoadsAFileNamedTheWayTheGameWritesIt)
{
    TempProfile profile(true);
    std::filesystem::create_directories(profile.path() + "/data");
    profile.writeFile("data/Good.xml", "<?xml version=\"1.0\"?>\r\n<root>\r\n<v>line</v>\r\n</root>\r\n");
    profile.writeFile("data/Broken.xml", "<root><v></root>");
    profile.writeFile("data/Deep.xml", nested(1000));
    profile.writeFile("data/Huge.xml", "");
    // Grows the empty file to one byte past the limit, 67108865 bytes, without building a string
    // of that size in the test.
    std::filesystem::resize_file(profile.path() + "/data/Huge.xml", XmlDocumentLoader::MAX_DOCUMENT_BYTES + 1);

    struct Case {
        const char* name;
        bool loaded;
        const char* logLine; // empty: nothing logged
    } cases[] = {
        {"Good.xml", true, ""},
        {"Missing.xml", false, ""},
        {"Broken.xml", false, "XML parse error in "},
        {"Deep.xml", false, "XML document refused, elements nested deeper than 256: "},
        {"Huge.xml", false, "XML document refused, larger than 67108864 bytes: "},
    };
    for (const Case& c : cases) {
        // Each case must see only its own line, as the log would otherwise grow from case to case.
        clearLogFile("log.txt");
        // Backslashes, though the files were written with forward slashes: the loader has to
        // translate the separators to open the file, but log the name unchanged.
        const std::string gamePath = profile.path() + "\\data\\" + c.name;
        TiXmlDocument document;
        EXPECT_EQ(loadXmlDocument(document, gamePath), c.loaded) << c.name;
        const auto lines = TempProfile::logLines("log.txt");
        if (*c.logLine == '\0') {
            EXPECT_TRUE(lines.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(lines.size(), 1u) << c.name;
        // rfind from position 0 can match only at the start, so this is a prefix test; the rest of
        // the line varies with the temporary folder.
        EXPECT_EQ(lines[0].rfind(c.logLine, 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(gamePath), std::string::npos) << "the name as the game spells it";
    }

    TiXmlDocument good;
    ASSERT_TRUE(loadXmlDocument(good, profile.path() + "\\data\\Good.xml"));
    EXPECT_EQ(good.FirstChildElement("root")->FirstChildElement("v")->GetText(), std::string("line"));
}

TEST(XmlDocumentLoader, LineEndsOfEveryKindReadAsOneNewline)
{
    TempProfile profile(true);
    std::filesystem::create_directories(profile.path() + "/data");
    // All four spell the same text. In the mixed case the pairs and the lone carriage return each
    // become one newline: a, pair, b, lone return, pair, c gives one break after a and two after
    // b.
    const struct {
        const char* file;
        const char* written;
    } cases[] = {
        {"Unix.xml", "<v>a\nb\n\nc</v>"},
        {"Windows.xml", "<v>a\r\nb\r\n\r\nc</v>"},
        {"Mac.xml", "<v>a\rb\r\rc</v>"},
        {"Mixed.xml", "<v>a\r\nb\r\r\nc</v>"},
    };
    const bool condensed = TiXmlBase::IsWhiteSpaceCondensed();
    // The setting is static and shared by every TinyXML document. With condensing on, the newlines
    // would collapse into single spaces and the comparison could not see them; the old value is
    // put back after the loop.
    TiXmlBase::SetCondenseWhiteSpace(false);
    for (const auto& c : cases) {
        profile.writeFile(std::string("data/") + c.file, c.written);
        TiXmlDocument document;
        ASSERT_TRUE(XmlDocumentLoader::loadFile(document, profile.path() + "\\data\\" + c.file)) << c.file;
        const TiXmlElement* v = document.FirstChildElement("v");
        ASSERT_NE(v, nullptr) << c.file;
        EXPECT_STREQ(v->GetText(), "a\nb\n\nc") << c.file;
    }
    TiXmlBase::SetCondenseWhiteSpace(condensed);
}

// Documents are parsed without row and column stamps; a broken one still logs where TinyXML found the fault.
TEST(XmlDocumentLoader, BrokenDocumentLogsTheRowAndColumnOfTheFault)
{
    TempProfile profile(true);
    const std::string text = "<root>\n  <a>1</a>\n  <b x=\"2\">\n    <c></b>\n</root>\n";
    // Parsed by TinyXML directly, with its default position tracking, to supply the expected
    // description, row and column instead of fixed numbers.
    TiXmlDocument reference;
    reference.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_TRUE(reference.Error());
    // A fault on the first row would not show that line breaks were counted.
    ASSERT_GT(reference.ErrorRow(), 1) << "the fault lies past the first line";
    TiXmlDocument document;
    EXPECT_FALSE(parseXmlDocument(document, text, "broken peer file"));
    EXPECT_EQ(document.FirstChildElement(), nullptr);
    const auto lines = TempProfile::logLines("log.txt");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "XML parse error in broken peer file: " + std::string(reference.ErrorDesc()) + " (row " +
                            std::to_string(reference.ErrorRow()) + ", column " +
                            std::to_string(reference.ErrorCol()) + ")");

    // A good document read afterwards parses whole, the document's tab size as it was.
    EXPECT_TRUE(parseXmlDocument(document, "<root><a>1</a></root>", "good"));
    // The reference kept its tab size untouched, so equality shows that the loader restored the
    // value after both the failed and the good parse.
    EXPECT_EQ(document.TabSize(), reference.TabSize());
    EXPECT_STREQ(document.FirstChildElement("root")->FirstChildElement("a")->GetText(), "1");
}
