/*
 * Converts attribute and element text into numbers, flags, alignments and colours, and applies the
 * GUI scale. The compound readers go through guiAtoi or readFloatAttribute, so malformed text ends
 * in the same fallbacks everywhere. Scaling goes through truncateToInt, which bounds the result
 * before the cast. Readers that fill a caller's array mostly leave it alone for a null element, so
 * defaults set beforehand survive.
 */
#include "gui/GuiValueReaders.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <tinyxml.h>

int guiAtoi(const char* text)
{
    if (!text)
        return 0;
    // strtol sets errno on overflow but never clears it, so an older ERANGE would otherwise reject
    // a good number.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // ERANGE catches overflow where long has 32 bits, the comparisons where it has 64. "12px"
    // gives 12, but "3000000000" gives 0, not INT_MAX.
    if (end == text || errno == ERANGE || value > INT_MAX || value < INT_MIN)
        return 0;
    return static_cast<int>(value);
}

int readIntAttribute(const TiXmlElement* element, const char* name)
{
    return element ? guiAtoi(element->Attribute(name)) : 0;
}

float readFloatAttribute(const TiXmlElement* element, const char* name, float defaultValue)
{
    const char* text = element ? element->Attribute(name) : nullptr;
    float value = 0.0f;
    // "%f" also accepts "nan" and "inf", which isfinite turns into the default. Text after the
    // number is ignored: "1.5x" gives 1.5.
    if (!text || std::sscanf(text, "%f", &value) != 1 || !std::isfinite(value))
        return defaultValue;
    return value;
}

bool isTrueAttribute(const TiXmlElement* element, const char* name)
{
    const char* text = element ? element->Attribute(name) : nullptr;
    return text && std::string(text) == "true";
}

bool isTrueText(const TiXmlElement* element)
{
    const char* text = element ? element->GetText() : nullptr;
    return text && std::string(text) == "true";
}

int truncateToInt(double value)
{
    // The bounds are tested before the cast because converting NaN or an out-of-range double to
    // int is undefined. -3.7 gives -3.
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

int scaleByGuiScale(int value, float scale)
{
    // The product in float, as the files' sizes have always been scaled.
    return truncateToInt(static_cast<float>(value) * scale);
}

std::pair<int, int> scaleIntPair(std::pair<int, int> value, float scale)
{
    return {scaleByGuiScale(value.first, scale), scaleByGuiScale(value.second, scale)};
}

void scaleIntPairInPlace(int value[2], float scale)
{
    value[0] = scaleByGuiScale(value[0], scale);
    value[1] = scaleByGuiScale(value[1], scale);
}

// Each value is truncated on its own, so edges can shift: x 3 and width 3 at scale 1.5 become 4
// and 4, a right edge of 8 where scaling the edge 6 would give 9.
void scaleRect(int rect[4], float scale)
{
    for (int i = 0; i < 4; ++i)
        rect[i] = scaleByGuiScale(rect[i], scale);
}

void offsetRect(int rect[4], int x, int y, float scale)
{
    // Only the offset is scaled; the rectangle counts as scaled already. x 10 with offset 5 at
    // scale 1.5 gives 10 + 7 = 17. The sum is taken in 64 bits so that it cannot overflow before
    // it is clamped.
    const long long movedX = static_cast<long long>(rect[0]) + scaleByGuiScale(x, scale);
    const long long movedY = static_cast<long long>(rect[1]) + scaleByGuiScale(y, scale);
    rect[0] = truncateToInt(static_cast<double>(movedX));
    rect[1] = truncateToInt(static_cast<double>(movedY));
}

void readRectAttributes(const TiXmlElement* element, int rect[4])
{
    if (!element)
        return;
    rect[0] = readIntAttribute(element, "x");
    rect[1] = readIntAttribute(element, "y");
    rect[2] = readIntAttribute(element, "width");
    rect[3] = readIntAttribute(element, "height");
}

void readSizeAttributes(const TiXmlElement* element, int size[2])
{
    if (!element)
        return;
    size[0] = readIntAttribute(element, "width");
    size[1] = readIntAttribute(element, "height");
}

void parseBorder(const TiXmlElement* element, int border[4])
{
    if (!element)
        return;
    // The general value is written first so that a single side can override it: all="4" left="2"
    // gives 2, 4, 4, 4.
    if (const char* all = element->Attribute("all")) {
        const int value = guiAtoi(all);
        for (int i = 0; i < 4; ++i)
            border[i] = value;
    }
    const char* sides[4] = {"left", "top", "right", "bottom"};
    for (int i = 0; i < 4; ++i) {
        if (const char* side = element->Attribute(sides[i]))
            border[i] = guiAtoi(side);
    }
}

// Unlike the rectangle and border readers, this writes its array for a null element too, setting
// all four values to 1.0.
void parseTileUV(const TiXmlElement* element, float uv[4])
{
    const char* sides[4] = {"left", "top", "right", "bottom"};
    for (int i = 0; i < 4; ++i)
        uv[i] = readFloatAttribute(element, sides[i], 1.0f);
}

std::pair<float, float> readFloatPair(const TiXmlElement* element, const char* first, const char* second)
{
    return {readFloatAttribute(element, first, 0.0f), readFloatAttribute(element, second, 0.0f)};
}

int parseTextHAlign(const std::string& word)
{
    if (word == "center")
        return 1;
    if (word == "right")
        return 2;
    if (word == "block")
        return 3;
    return 0;
}

int parseTextVAlign(const std::string& word)
{
    if (word == "center")
        return 1;
    if (word == "bottom")
        return 2;
    return 0;
}

void readTextAlignment(const TiXmlElement* element, int& horizontal, int& vertical)
{
    if (!element)
        return;
    // A word that is present but unknown still overwrites the value, with 0.
    if (const char* h = element->Attribute("horizontal"))
        horizontal = parseTextHAlign(h);
    if (const char* v = element->Attribute("vertical"))
        vertical = parseTextVAlign(v);
}

Ogre::ColourValue readGuiColour(const TiXmlElement* parent, const char* child)
{
    const TiXmlElement* element = parent ? parent->FirstChildElement(child) : nullptr;
    if (!element)
        return Ogre::ColourValue::White;
    return Ogre::ColourValue(readFloatAttribute(element, "r", 1.0f), readFloatAttribute(element, "g", 1.0f),
                             readFloatAttribute(element, "b", 1.0f), readFloatAttribute(element, "a", 1.0f));
}

bool isSafeGuiFileName(const std::string& file)
{
    if (file.empty() || file[0] == '/' || file[0] == '\\' || file.find(':') != std::string::npos)
        return false;
    std::string::size_type start = 0;
    // Checks whole segments between either kind of slash: "a/../b" is refused, while "a..b/c"
    // passes because no segment is exactly "..".
    while (start <= file.size()) {
        std::string::size_type end = file.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = file.size();
        if (end - start == 2 && file.compare(start, 2, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}
