/*
 * Tests the helpers that move single values between variables and TinyXML elements or attributes.
 * Most take a flag that picks the direction: true writes the variable into the parent, false reads
 * it back and falls back to a default when the value is missing or unusable. Reading is checked
 * against tables of texts, writing against the printed XML, and some values go through both. The
 * written text is compared to the byte, and number parsing differs between the helpers, so the
 * tables also record which rule belongs to which one.
 */
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "core/XmlDocumentLoader.h"
#include "core/XmlExchange.h"

namespace {

// A parent holding one child "v" with the given text (no text node at all for an empty text).
struct OneValue {
    explicit OneValue(const std::string& text)
    {
        // Linked nodes belong to their parent in TinyXML, so the child and its text are freed
        // together with parent and need no delete.
        TiXmlElement* v = new TiXmlElement("v");
        if (!text.empty())
            v->LinkEndChild(new TiXmlText(text));
        parent.LinkEndChild(v);
    }
    TiXmlElement parent{"record"};
};

std::string printed(const TiXmlNode& node)
{
    TiXmlPrinter printer;
    // Stream printing leaves out indentation and line breaks, so the expected XML can be written
    // as one string.
    printer.SetStreamPrinting();
    node.Accept(&printer);
    return printer.Str();
}

} // namespace

TEST(XmlExchange, IntReadsLikeTheCScanner)
{
    // The base follows the prefix: 010 is octal and gives 8, 0x1A is hexadecimal and gives 26.
    // Reading stops at the first character that does not fit, so 12abc gives 12. A number outside
    // 32 bits counts as not found and yields the default 99 instead of wrapping or saturating.
    struct Case {
        const char* text;
        int expected;
        bool found;
    } cases[] = {
        {"010", 8, true},          {"0x1A", 26, true},         {"12abc", 12, true},
        {"-7", -7, true},          {"2147483647", 2147483647, true},
        {"letters", 99, false},    {"", 99, false},
        {"2147483648", 99, false}, {"-2147483649", 99, false}, {"99999999999999999999", 99, false},
    };
    for (const Case& c : cases) {
        OneValue xml(c.text);
        int value = 0;
        EXPECT_EQ(xmlExchangeInt(&xml.parent, "v", value, false, 99), c.found) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
    }
}

TEST(XmlExchange, UnsignedAndByteRejectWhatDoesNotFit)
{
    // Each text is read by both helpers. 4294967295 is the largest unsigned value, one more gives
    // the default 5, and -1 is refused instead of wrapping. The byte helper takes no default and
    // stores 0 for what exceeds 255; cutting 4294967295 down to its low byte would have given 255.
    struct Case {
        const char* text;
        unsigned int expectedUnsigned;
        uint8_t expectedByte;
    } cases[] = {
        {"42", 42, 42},
        {"255", 255, 255},
        {"256", 256, 0},
        {"4294967295", 4294967295u, 0},
        {"4294967296", 5, 0},
        {"-1", 5, 0},
        {"x", 5, 0},
    };
    for (const Case& c : cases) {
        OneValue xml(c.text);
        unsigned int u = 0;
        // Neither 0 nor a value in the table, so a byte the helper failed to write would show.
        uint8_t b = 77;
        xmlExchangeUnsigned(&xml.parent, "v", u, false, 5);
        xmlExchangeByte(&xml.parent, "v", b, false);
        EXPECT_EQ(u, c.expectedUnsigned) << c.text;
        EXPECT_EQ(b, c.expectedByte) << c.text;
    }
    uint8_t held = 200;
    TiXmlElement empty("record");
    // A missing element overwrites the old value with 0 as well; callers cannot rely on it being
    // kept.
    EXPECT_FALSE(xmlExchangeByte(&empty, "missing", held, false));
    EXPECT_EQ(held, 0);
}

TEST(XmlExchange, FloatReadsFiniteNumbersOnly)
{
    // A numeric start is enough, so -0.25xyz reads as -0.25. The words for NaN and infinity, and
    // 1e39, which is beyond the largest float of about 3.4e38, give the default and report not
    // found.
    struct Case {
        const char* text;
        float expected;
        bool found;
    } cases[] = {
        {"1.5", 1.5f, true}, {"2.5e1", 25.0f, true}, {"-0.25xyz", -0.25f, true}, {"nan", -3.0f, false},
        {"inf", -3.0f, false}, {"-infinity", -3.0f, false}, {"1e39", -3.0f, false}, {"abc", -3.0f, false},
    };
    for (const Case& c : cases) {
        OneValue xml(c.text);
        float value = 0.0f;
        EXPECT_EQ(xmlExchangeFloat(&xml.parent, "v", value, false, -3.0f), c.found) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
    }
}

TEST(XmlExchange, BoolIsTrueOnlyForTrue)
{
    // Any text other than the lower-case word reads as false and still counts as found, even 1 or
    // TRUE. Only the element without text falls back to the default, which is true here.
    struct Case {
        const char* text;
        bool expected;
        bool found;
    } cases[] = {
        {"true", true, true}, {"TRUE", false, true}, {"1", false, true}, {"false", false, true}, {"", true, false},
    };
    for (const Case& c : cases) {
        OneValue xml(c.text);
        // Starts as the opposite of the expected result, so a call that leaves it untouched fails.
        bool value = !c.expected;
        EXPECT_EQ(xmlExchangeBool(&xml.parent, "v", value, false, true), c.found) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
    }
}

TEST(XmlExchange, WritesUseTheCFormatsAndAlwaysAppend)
{
    TiXmlElement parent("record");
    float f = 1.5f;
    int i = -26;
    unsigned int u = 4000000000u;
    uint8_t b = 255;
    bool yes = true;
    std::string s = "text";
    xmlExchangeFloat(&parent, "f", f, true, 0.0f);
    xmlExchangeInt(&parent, "i", i, true, 0);
    xmlExchangeUnsigned(&parent, "u", u, true, 0);
    xmlExchangeByte(&parent, "b", b, true);
    xmlExchangeBool(&parent, "t", yes, true, false);
    xmlExchangeString(&parent, "s", s, true, "");
    // A second write under the same name adds another element; the first is neither found nor
    // changed. Writing twice into one parent therefore duplicates the value.
    xmlExchangeString(&parent, "s", s, true, "");
    EXPECT_EQ(printed(parent), "<record><f>1.500000</f><i>-26</i><u>4000000000</u><b>255</b><t>true</t>"
                               "<s>text</s><s>text</s></record>");
}

// Floats are formatted without printf; the text must be printf's "%f" to the byte, or savegames change.
TEST(XmlExchange, FloatTextIsPrintfsToTheByte)
{
    const auto viaPrintf = [](float value) {
        // The longest result is the negative largest float: a sign, 39 digits, the point and 6
        // decimals make 47 characters, which fits with the terminator.
        char text[64];
        std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
        return std::string(text);
    };
    const auto written = [](float value) {
        TiXmlElement parent("record");
        xmlExchangeFloat(&parent, "f", value, true, 0.0f);
        // Takes the raw text of the element, since reading it back as a number would hide a
        // difference in digits.
        return getElementText(parent.FirstChildElement("f"));
    };
    // 0.0078125 is 7812.5 millionths and ends as 0.007812, while 0.0234375 is 23437.5 millionths
    // and ends as 0.023438. Negative zero, the infinities and NaN are included because their sign
    // and spelling must match as well.
    const float cases[] = {
        0.0f, -0.0f, 1.0f, -1.0f, 0.1f, 2000.0f, 1234.5678f, -98765.4321f,
        // exact halves of the sixth decimal round to the even digit, as printf does
        0.0078125f, 0.0234375f, -0.0078125f, 0.00000050000002f, 0.0000005f, 0.0000015f,
        // carries through every digit
        0.9999995f, 9.9999995f, 999999.94f, -0.99999994f,
        // below half a millionth, subnormal, the smallest and largest float, past 2^64
        0.00000049f, 1e-30f, std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::min(),
        std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), 1.8446744e19f, 3.0e25f, 16777217.0f,
        std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN()};
    for (const float value : cases)
        EXPECT_EQ(written(value), viaPrintf(value)) << viaPrintf(value);
    // A spread over every exponent: random bit patterns of the whole float range.
    std::mt19937 random(20261217u);
    int differing = 0;
    // Stops after five differences, so that a broken formatter does not flood the output with up
    // to 200000 failures.
    for (int i = 0; i < 200000 && differing < 5; ++i) {
        const uint32_t bits = static_cast<uint32_t>(random());
        float value = 0.0f;
        // Copies the bits unchanged into the float; a numeric conversion would produce whole
        // numbers only and miss fractions, subnormals and NaN.
        std::memcpy(&value, &bits, sizeof value);
        if (written(value) != viaPrintf(value)) {
            ++differing;
            ADD_FAILURE() << "bits " << bits << ": " << written(value) << " instead of " << viaPrintf(value);
        }
    }
}

// Integer attributes are formatted without TinyXML's snprintf; the text must be TinyXML's own.
TEST(XmlExchange, IntAttributeTextIsTinyXmlsOwn)
{
    // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
    // It is also the value whose negation overflows, which a formatter that first strips the sign
    // has to handle.
    const int cases[] = {0, 7, -7, 10, 123456, -2147483647 - 1, 2147483647};
    for (const int value : cases) {
        TiXmlElement ours("v");
        TiXmlElement theirs("v");
        setXmlAttributeInt(&ours, "id", value);
        theirs.SetAttribute("id", value);
        EXPECT_EQ(printed(ours), printed(theirs)) << value;
    }
    TiXmlElement again("v");
    setXmlAttributeInt(&again, "id", 1);
    // Setting a name again replaces its value, unlike the element writers, which append.
    setXmlAttributeInt(&again, "id", 2);
    EXPECT_EQ(printed(again), "<v id=\"2\" />");
}

TEST(XmlExchange, MissingParentOrChildGivesTheDefault)
{
    TiXmlElement empty("record");
    std::string s = "held";
    int i = 5;
    // A null parent reads like a missing element: the default replaces the held text and the
    // result is false.
    EXPECT_FALSE(xmlExchangeString(nullptr, "s", s, false, "default"));
    EXPECT_EQ(s, "default");
    EXPECT_FALSE(xmlExchangeInt(&empty, "i", i, false, 3));
    EXPECT_EQ(i, 3);
    // Writing to a null parent has nowhere to go and is reported as false instead of failing.
    EXPECT_FALSE(xmlExchangeInt(nullptr, "i", i, true, 3));
    EXPECT_EQ(xmlExchangeChild(nullptr, "c", true), nullptr);
    // Reading does not create the child that it misses; only the writing direction does.
    EXPECT_EQ(xmlExchangeChild(&empty, "c", false), nullptr);
}

TEST(XmlExchange, ColourReadsOneForMissingComponents)
{
    TiXmlElement parent("record");
    // Holds r and g only. The colour starts at all zeros, so the ones expected for blue and alpha
    // must come from the helper.
    TiXmlElement* c = new TiXmlElement("colour");
    c->SetAttribute("r", "0.5");
    c->SetAttribute("g", "0.25");
    parent.LinkEndChild(c);

    Ogre::ColourValue colour(0, 0, 0, 0);
    EXPECT_TRUE(xmlExchangeColour(&parent, "colour", colour, false));
    EXPECT_EQ(colour, Ogre::ColourValue(0.5f, 0.25f, 1.0f, 1.0f));
    // Without the element the result is false, but the colour is still overwritten, with 1 in all
    // four components.
    EXPECT_FALSE(xmlExchangeColour(&parent, "missing", colour, false));
    EXPECT_EQ(colour, Ogre::ColourValue(1.0f, 1.0f, 1.0f, 1.0f));

    TiXmlElement written("record");
    Ogre::ColourValue out(0.1f, 0.2f, 0.3f, 0.4f), back;
    xmlExchangeColour(&written, "colour", out, true);
    xmlExchangeColour(&written, "colour", back, false);
    // The comparison has no tolerance, so the components have to survive the text form exactly.
    EXPECT_EQ(back, out);
}

TEST(XmlExchange, VectorDefaultsDependOnTheForm)
{
    TiXmlElement parent("record");
    TiXmlElement* plain = new TiXmlElement("p");
    plain->SetAttribute("y", "2");
    parent.LinkEndChild(plain);
    TiXmlElement* dims = new TiXmlElement("d");
    dims->SetAttribute("height", "4");
    dims->SetAttribute("x", "9");
    parent.LinkEndChild(dims);

    Ogre::Vector3 v;
    // The last argument chooses the attribute names. With false they are x, y and z, and a missing
    // one comes from the default: only y is present, so (7, 8, 9) becomes (7, 2, 9).
    xmlExchangeVector3Child(&parent, "p", v, false, Ogre::Vector3(7, 8, 9), false);
    EXPECT_EQ(v, Ogre::Vector3(7, 2, 9));
    // With true the names are length, height and width, and a missing one becomes 0 whatever
    // default was passed. The x attribute is ignored in this form, so the result is (0, 4, 0).
    xmlExchangeVector3Child(&parent, "d", v, false, Ogre::Vector3(7, 8, 9), true);
    EXPECT_EQ(v, Ogre::Vector3(0, 4, 0));

    TiXmlElement written("record");
    Ogre::Vector3 out(1.25f, -2.0f, 3.5f);
    // On writing, x goes to length, y to height and z to width.
    xmlExchangeVector3Child(&written, "size", out, true, Ogre::Vector3::ZERO, true);
    EXPECT_EQ(printed(written),
              "<record><size length=\"1.250000\" height=\"-2.000000\" width=\"3.500000\" /></record>");
}

TEST(XmlExchange, WideStringSurvivesAFileRoundTrip)
{
    // Mixes characters that take two, three and four bytes in UTF-8, the last one lying beyond the
    // 16-bit range.
    const std::wstring original = L"Zo\u00eb \u00c4gir \u661f\u57df \U0001F680";
    TiXmlDocument written;
    TiXmlElement* root = xmlExchangeChild(&written, "profile", true);
    std::wstring value = original;
    ASSERT_TRUE(xmlExchangeWideString(root, "name", value, true, L""));

    const std::string text = printed(written);
    EXPECT_NE(text.find("Zo\xc3\xab"), std::string::npos) << "UTF-8 in the file";

    TiXmlDocument read;
    // Parses the printed text into a second document, so the encoding is tested through the text
    // and not just within one tree.
    ASSERT_TRUE(parseXmlDocument(read, text, "profile"));
    std::wstring back;
    EXPECT_TRUE(xmlExchangeWideString(read.FirstChildElement("profile"), "name", back, false, L"x"));
    EXPECT_EQ(back, original);
    // A missing element reads the default and still reports true.
    EXPECT_TRUE(xmlExchangeWideString(read.FirstChildElement("profile"), "other", back, false, L"dflt"));
    EXPECT_EQ(back, L"dflt");
}

TEST(XmlExchange, ElementIntAndText)
{
    // Decimal only, unlike xmlExchangeInt: 010 gives 10, and 0x1A stops at the x and gives 0. A
    // number that does not fit also gives 0, so a caller cannot tell it from a real zero.
    struct Case {
        const char* text;
        int expected;
    } cases[] = {{"12abc", 12}, {"-7", -7}, {"010", 10}, {"0x1A", 0}, {"99999999999", 0}, {"", 0}, {"abc", 0}};
    for (const Case& c : cases) {
        OneValue xml(c.text);
        EXPECT_EQ(getXmlElementInt(xml.parent.FirstChildElement("v")), c.expected) << c.text;
        EXPECT_EQ(getElementText(xml.parent.FirstChildElement("v")), c.text);
    }
    // Null is accepted, so the result of a child lookup can be passed on without a check.
    EXPECT_EQ(getXmlElementInt(nullptr), 0);
    EXPECT_EQ(getElementText(nullptr), "");
}

// Unlike the element text, an attribute number outside 32 bits saturates: ids read this way are then
// refused by their range checks instead of turning into id 0.
TEST(XmlExchange, AttributeIntSaturates)
{
    // The digits are read as in the element form, decimal and up to the first other character;
    // only the overflow differs, where 99999999999 becomes 2147483647 instead of 0.
    struct Case {
        const char* text;
        int32_t expected;
    } cases[] = {{"12abc", 12}, {"-7", -7}, {"010", 10}, {"0x1A", 0}, {"99999999999", 2147483647},
                 {"-99999999999", -2147483647 - 1}, {"", 0}, {"abc", 0}};
    for (const Case& c : cases) {
        TiXmlElement element("v");
        element.SetAttribute("id", c.text);
        EXPECT_EQ(getXmlAttributeInt(&element, "id"), c.expected) << c.text;
    }
    TiXmlElement bare("v");
    // A missing attribute and a null element both read as 0, the same as an attribute holding 0.
    EXPECT_EQ(getXmlAttributeInt(&bare, "id"), 0);
    EXPECT_EQ(getXmlAttributeInt(nullptr, "id"), 0);
}

TEST(XmlExchange, AttributesReadBackAndDefault)
{
    TiXmlElement e("e");
    std::string s = "name";
    float f = 0.5f;
    xmlExchangeStringAttribute(&e, "id", s, true);
    xmlExchangeFloatAttribute(&e, "scale", f, true, 0.0f);
    EXPECT_EQ(printed(e), "<e id=\"name\" scale=\"0.500000\" />");

    std::string s2 = "x";
    float f2 = 0.0f;
    EXPECT_TRUE(xmlExchangeStringAttribute(&e, "id", s2, false));
    EXPECT_TRUE(xmlExchangeFloatAttribute(&e, "scale", f2, false, 9.0f));
    EXPECT_EQ(s2, "name");
    EXPECT_EQ(f2, 0.5f);
    // The string form has no default to pass, so a missing attribute empties the variable. The
    // float form stores the 9 it was given. Both report false.
    EXPECT_FALSE(xmlExchangeStringAttribute(&e, "none", s2, false));
    EXPECT_FALSE(xmlExchangeFloatAttribute(&e, "none", f2, false, 9.0f));
    EXPECT_EQ(s2, "");
    EXPECT_EQ(f2, 9.0f);
}
