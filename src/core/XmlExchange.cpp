/*
 * Moves values between variables and TinyXML nodes, with one function per type for both
 * directions: the write flag chooses saving or loading, so both use the same names. Child elements
 * pass through writeChildText and readChildText, and numbers also through exchangeNumber, which is
 * given a formatter and a parser. When loading, a missing or unparsable number is replaced by a
 * default. Writing appends a new child each time while reading takes the first of that name, so an
 * element written twice reads back its first value.
 */
#include "core/XmlExchange.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/Utilities.h"

namespace {

// Numbers go through strtol/strtoul/strtof so a text outside the target type is detected (no atoi or
// sscanf overflow); each caller gets its own buffer.

bool parseSignedText(const std::string& text, int base, int& out)
{
    // Base 0 takes the base from the prefix, so "0x1F" is 31 and "010" is 8; base 10 reads "010"
    // as 10. Text after the number is ignored, and out is untouched on failure.
    const char* start = text.c_str();
    char* end = nullptr;
    // strtol sets errno only on an error, so an old ERANGE would otherwise look like an overflow
    // of this text.
    errno = 0;
    const long parsed = std::strtol(start, &end, base);
    if (end == start || errno == ERANGE)
        return false;
    // Where long is wider than int, 3000000000 raises no ERANGE and is caught only here.
    if (parsed < std::numeric_limits<int>::min() || parsed > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(parsed);
    return true;
}

bool parseUnsignedText(const std::string& text, unsigned long maximum, unsigned long& out)
{
    const char* start = text.c_str();
    // strtoul skips white space itself; doing it first brings the sign to the front, so " -1" is
    // refused as well.
    while (*start == ' ' || *start == '\t' || *start == '\n' || *start == '\r')
        ++start;
    // strtoul would turn "-1" into the largest value.
    if (*start == '-')
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long parsed = std::strtoul(start, &end, 10);
    if (end == start || errno == ERANGE || parsed > maximum)
        return false;
    out = parsed;
    return true;
}

bool parseFloatText(const std::string& text, float& out)
{
    const char* start = text.c_str();
    char* end = nullptr;
    // An overflow comes back as infinity, so the finite test refuses it together with texts such
    // as "inf" and "nan".
    const float parsed = std::strtof(start, &end);
    if (end == start || !std::isfinite(parsed))
        return false;
    out = parsed;
    return true;
}

std::string formatUnsigned(unsigned long value) { return std::to_string(value); }

// The decimal digits of value written backwards, ending at end; returns the first digit.
char* writeDigitsBackwards(unsigned __int128 value, char* end)
{
    const uint64_t chunk = 10000000000000000000ull; // 10^19: floats above 1.8e19 pass 64 bits
    while (value >= chunk) {
        uint64_t low = static_cast<uint64_t>(value % chunk);
        value /= chunk;
        // Exactly 19 digits are written, leading zeros included, because higher digits follow to
        // the left; stopping at low == 0 would shift them.
        for (int i = 0; i < 19; ++i) {
            *--end = static_cast<char>('0' + low % 10u);
            low /= 10u;
        }
    }
    uint64_t rest = static_cast<uint64_t>(value);
    // The body runs at least once, so a zero whole part still gives the "0" in "0.500000".
    do {
        *--end = static_cast<char>('0' + rest % 10u);
        rest /= 10u;
    } while (rest != 0);
    return end;
}

// "%f" of the float as a double, byte for byte, without printf (a savegame writes some million of them):
// a finite float is m * 2^e with m below 2^24, so its exact value times 10^6 is rounded in integers, half to
// even as printf rounds. NaN and infinity keep printf's own spelling.
std::string formatFloat(float value)
{
    if (!std::isfinite(value)) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(value));
        return buffer;
    }
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // Taken from the sign bit rather than a comparison with 0, so negative zero keeps its minus as
    // in printf: "-0.000000".
    const bool negative = (bits >> 31) != 0;
    const uint32_t biased = (bits >> 23) & 0xffu;
    uint32_t mantissa = bits & 0x7fffffu;
    int exponent = -149; // subnormal
    if (biased != 0) {
        mantissa |= 0x800000u;
        // The value is mantissa x 2^exponent. 150 is the exponent bias 127 plus the 23 stored
        // mantissa bits: 1.0 has biased 127, giving 0x800000 x 2^-23.
        exponent = static_cast<int>(biased) - 150;
    }
    unsigned __int128 whole = 0;
    uint64_t micros = 0;
    if (exponent >= 0) {
        // The largest finite float has exponent 254 - 150 = 104, and 24 + 104 = 128 bits just fit.
        whole = static_cast<unsigned __int128>(mantissa) << exponent;
    } else {
        const int shift = -exponent; // 1..149
        // From shift 24 on the value is below 1 and all of the mantissa is fraction; the test also
        // avoids shifting a 32-bit number by 32 or more. Example: 2.5 is 10485760 x 2^-22, so
        // whole is 2, fraction is 2097152 and micros becomes 500000.
        const uint64_t fraction = shift >= 24 ? mantissa : mantissa & ((1u << shift) - 1u);
        whole = shift >= 24 ? 0u : mantissa >> shift;
        const uint64_t scaled = fraction * 1000000u; // below 2^44
        // Past 2^45 even the largest fraction is under half a millionth: it rounds to zero.
        if (shift < 46) {
            micros = scaled >> shift;
            // rest is what the shift dropped. Exact ties go to the even digit: 1/128 is 7812.5
            // millionths and gives 0.007812, while 3/128 is 23437.5 and gives 0.023438.
            const uint64_t rest = scaled & ((uint64_t(1) << shift) - 1u);
            const uint64_t half = uint64_t(1) << (shift - 1);
            if (rest > half || (rest == half && (micros & 1u) != 0))
                ++micros;
            // Rounding can fill the whole fraction: 0.9999999f rounds to 1000000 millionths, which
            // must carry over to print "1.000000".
            if (micros == 1000000u) {
                micros = 0;
                ++whole;
            }
        }
    }
    // The longest result is a sign, 39 digits, the point and six decimals, 47 characters. The text
    // is built from the end of the buffer towards its start.
    char buffer[64];
    char* const end = buffer + sizeof buffer;
    char* first = end - 7;
    first[0] = '.';
    for (int i = 6; i >= 1; --i) {
        first[i] = static_cast<char>('0' + micros % 10u);
        micros /= 10u;
    }
    first = writeDigitsBackwards(whole, first);
    if (negative)
        *--first = '-';
    return std::string(first, end);
}

// The text of the first child element of that name, when it has a non-empty text node first.
bool readChildText(TiXmlNode* parent, const std::string& name, std::string& out)
{
    if (!parent)
        return false;
    const TiXmlElement* child = parent->FirstChildElement(name);
    if (!child)
        return false;
    // Empty text counts as missing, so an empty string that was saved loads as the caller's
    // default. out may already be overwritten when this returns false, so callers assign their
    // default afterwards.
    out = getElementText(child);
    return !out.empty();
}

bool writeChildText(TiXmlNode* parent, const std::string& name, const std::string& text)
{
    if (!parent)
        return false;
    TiXmlElement* child = new TiXmlElement(name);
    // LinkEndChild hands the node to its new parent, which deletes it later; nothing here may free
    // it.
    child->LinkEndChild(new TiXmlText(text));
    parent->LinkEndChild(child);
    return true;
}

// Shared shape of the numeric element exchanges: write the formatted value, or read, parse, else default.
template <class T, class Format, class Parse>
bool exchangeNumber(TiXmlNode* parent, const std::string& name, T& value, bool write, T defaultValue,
                    Format format, Parse parse)
{
    if (write)
        return writeChildText(parent, name, format(value));
    std::string text;
    // A missing child and an unparsable text end alike, with the default and false, so the caller
    // cannot tell them apart.
    if (readChildText(parent, name, text) && parse(text, value))
        return true;
    value = defaultValue;
    return false;
}

bool readFloatAttribute(const TiXmlElement* element, const char* name, float& out)
{
    // Passing a std::string selects the Attribute overload that returns a string pointer, null
    // when the attribute is absent.
    const std::string* text = element->Attribute(std::string(name));
    return text && parseFloatText(*text, out);
}

} // namespace

TiXmlElement* xmlExchangeChild(TiXmlNode* parent, const std::string& name, bool write)
{
    if (!parent)
        return nullptr;
    // When reading, null means there is no such child. The element belongs to the parent in both
    // directions.
    if (!write)
        return parent->FirstChildElement(name);
    TiXmlElement* child = new TiXmlElement(name);
    parent->LinkEndChild(child);
    return child;
}

bool xmlExchangeString(TiXmlNode* parent, const std::string& name, std::string& value, bool write,
                       const std::string& defaultValue)
{
    if (write)
        return writeChildText(parent, name, value);
    if (readChildText(parent, name, value))
        return true;
    value = defaultValue;
    return false;
}

bool xmlExchangeWideString(TiXmlNode* parent, const std::string& name, std::wstring& value, bool write,
                           const std::wstring& defaultValue)
{
    if (write)
        return writeChildText(parent, name, wideToUtf8(value));
    std::string text;
    // The result is true even when the default was taken, so unlike xmlExchangeString it does not
    // tell whether the element existed. Text that is not valid UTF-8 gives an empty string, not
    // the default.
    value = readChildText(parent, name, text) ? utf8ToWide(text) : defaultValue;
    return true;
}

bool xmlExchangeBool(TiXmlNode* parent, const std::string& name, bool& value, bool write, bool defaultValue)
{
    if (write)
        return writeChildText(parent, name, value ? "true" : "false");
    std::string text;
    if (readChildText(parent, name, text)) {
        // Only the exact text "true" is true; "1" or "True" loads as false and still returns true,
        // because the default is kept for a missing or empty element.
        value = text == "true";
        return true;
    }
    value = defaultValue;
    return false;
}

bool xmlExchangeInt(TiXmlNode* parent, const std::string& name, int& value, bool write, int defaultValue)
{
    // Base 0 accepts hexadecimal and octal spellings when loading, while saving writes decimal.
    return exchangeNumber(
        parent, name, value, write, defaultValue, [](int v) { return std::to_string(v); },
        [](const std::string& text, int& out) { return parseSignedText(text, 0, out); });
}

bool xmlExchangeUnsigned(TiXmlNode* parent, const std::string& name, unsigned int& value, bool write,
                         unsigned int defaultValue)
{
    return exchangeNumber(
        parent, name, value, write, defaultValue, [](unsigned int v) { return formatUnsigned(v); },
        [](const std::string& text, unsigned int& out) {
            // Parsed in the wider type and limited before narrowing: 4294967295 is accepted,
            // 4294967296 leads to the default.
            unsigned long parsed = 0;
            if (!parseUnsignedText(text, std::numeric_limits<unsigned int>::max(), parsed))
                return false;
            out = static_cast<unsigned int>(parsed);
            return true;
        });
}

bool xmlExchangeByte(TiXmlNode* parent, const std::string& name, uint8_t& value, bool write)
{
    // The default is spelled uint8_t(0) because a plain 0 would make T deduce as int and conflict
    // with value. formatUnsigned writes the byte as a number, not as a character. A text of 256 or
    // more loads as 0 instead of wrapping.
    return exchangeNumber(
        parent, name, value, write, uint8_t(0), [](uint8_t v) { return formatUnsigned(v); },
        [](const std::string& text, uint8_t& out) {
            unsigned long parsed = 0;
            if (!parseUnsignedText(text, 255, parsed))
                return false;
            out = static_cast<uint8_t>(parsed);
            return true;
        });
}

bool xmlExchangeFloat(TiXmlNode* parent, const std::string& name, float& value, bool write, float defaultValue)
{
    // Six decimals are kept, so a value such as 0.0000001 is saved as "0.000000" and loads as 0.
    return exchangeNumber(parent, name, value, write, defaultValue, formatFloat, parseFloatText);
}

bool xmlExchangeStringAttribute(TiXmlElement* element, const std::string& name, std::string& value, bool write)
{
    // Without an element, reading still resets the value so that no old content survives; writing
    // leaves the caller's value alone.
    if (!element) {
        if (!write)
            value.clear();
        return false;
    }
    if (write) {
        element->SetAttribute(name, value);
        return true;
    }
    const std::string* text = element->Attribute(name);
    value = text ? *text : std::string();
    // An attribute that is present but empty returns true, unlike an empty child element in
    // xmlExchangeString.
    return text != nullptr;
}

bool xmlExchangeFloatAttribute(TiXmlElement* element, const std::string& name, float& value, bool write,
                               float defaultValue)
{
    if (!element) {
        if (!write)
            value = defaultValue;
        return false;
    }
    if (write) {
        element->SetAttribute(name, formatFloat(value));
        return true;
    }
    // A failed read leaves value as it was, so the default has to be assigned after it.
    if (readFloatAttribute(element, name.c_str(), value))
        return true;
    value = defaultValue;
    return false;
}

bool xmlExchangeColour(TiXmlNode* parent, const std::string& name, Ogre::ColourValue& colour, bool write)
{
    TiXmlElement* element = xmlExchangeChild(parent, name, write);
    const char* keys[4] = {"r", "g", "b", "a"};
    float* parts[4] = {&colour.r, &colour.g, &colour.b, &colour.a};
    // Each part falls back by itself: an element with only r="0.5" loads as (0.5, 1, 1, 1). A
    // missing element needs no test here, because the attribute exchange accepts null and sets
    // each part to 1.
    for (int i = 0; i < 4; ++i)
        xmlExchangeFloatAttribute(element, keys[i], *parts[i], write, 1.0f);
    return element != nullptr;
}

bool xmlExchangeVector3(TiXmlElement* element, Ogre::Vector3& value, bool write, const Ogre::Vector3& defaultValue,
                        bool dimensions)
{
    static const char* const plainKeys[3] = {"x", "y", "z"};
    static const char* const dimensionKeys[3] = {"length", "height", "width"};
    // With dimensions set, x, y and z are stored as length, height and width, and missing ones
    // load as 0 whatever defaultValue holds.
    const char* const* keys = dimensions ? dimensionKeys : plainKeys;
    for (int i = 0; i < 3; ++i)
        xmlExchangeFloatAttribute(element, keys[i], value[i], write, dimensions ? 0.0f : defaultValue[i]);
    // Tells only whether the element exists; attributes replaced by defaults are not reported.
    return element != nullptr;
}

bool xmlExchangeVector3Child(TiXmlNode* parent, const std::string& name, Ogre::Vector3& value, bool write,
                             const Ogre::Vector3& defaultValue, bool dimensions)
{
    return xmlExchangeVector3(xmlExchangeChild(parent, name, write), value, write, defaultValue, dimensions);
}

int getXmlElementInt(const TiXmlElement* element)
{
    int value = 0;
    // A null element gives empty text and so 0. A number beyond the int range also gives 0, unlike
    // getXmlAttributeInt, which clamps it.
    if (!parseSignedText(getElementText(element), 10, value))
        return 0;
    return value;
}

int32_t getXmlAttributeInt(const TiXmlElement* element, const char* name)
{
    const char* text = element ? element->Attribute(name) : nullptr;
    if (!text)
        return 0;
    // strtoll returns 0 for a text without a number and its own limits on overflow, so the clamps
    // below also cover numbers too long for 64 bits.
    const long long value = std::strtoll(text, nullptr, 10);
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

void setXmlAttributeInt(TiXmlElement* element, const char* name, int value)
{
    // The longest int, "-2147483648", takes 11 characters. to_chars adds no terminator, so one
    // byte is held back for it. The element must not be null.
    char text[16];
    *std::to_chars(text, text + sizeof text - 1, value).ptr = '\0';
    element->SetAttribute(name, text);
}

std::string getElementText(const TiXmlElement* element)
{
    if (!element)
        return std::string();
    // Only the first child is examined: a comment or an element placed before the text makes the
    // result empty.
    const TiXmlNode* first = element->FirstChild();
    const TiXmlText* text = first ? first->ToText() : nullptr;
    return text ? text->ValueStr() : std::string();
}
