/*
 * Converts numbers and text in both directions, splits strings, draws random numbers and reads
 * wide strings from binary files. The text-to-number readers use string streams under the classic
 * locale, so the global locale cannot change the decimal sign. The random functions share one
 * generator: randomInt and randomFloat draw through nextUniform, and randomUpTo goes through
 * randomFloat, so the order of calls decides which value each caller gets. getToken relies on
 * splitString, and readWideString passes its units to decodeUtf16.
 */
#include "core/Utilities.h"

#include "core/BinaryFile.h"

#include <cmath>
#include <limits>
#include <locale>
#include <memory>
#include <random>
#include <sstream>

#include "transport/Utf8Codec.h"

namespace {

// The one generator of the program; made by seedRandom, or with the generator's standard seed
// when something draws before the first seeding (so an early draw cannot hit a missing generator).
std::unique_ptr<std::mt19937>& generatorSlot() {
    // Being local to the function, the slot is constructed at its first use, so a draw made while
    // other globals are still being initialised finds a valid, empty pointer.
    static std::unique_ptr<std::mt19937> generator;
    return generator;
}

std::mt19937& generator() {
    std::unique_ptr<std::mt19937>& slot = generatorSlot();
    if (!slot) {
        slot = std::make_unique<std::mt19937>();
    }
    return *slot;
}

// Uniform float in [0, 1): output x 2^-32 rounded to float; a value that rounds up to 1 is redrawn.
float nextUniform() {
    for (;;) {
        // A double holds the 32-bit output exactly, but a float has 24 significant bits: outputs
        // from 4294967168 up round to 1.0f and reach the redraw.
        const double scaled = static_cast<double>(generator()()) * (1.0 / 4294967296.0);
        const float u = static_cast<float>(scaled);
        if (u < 1.0f) {
            return u;
        }
    }
}

// Digits grouped by three with "," between the groups, whatever the global locale says.
class GroupedPunct : public std::numpunct<char> {
protected:
    char do_thousands_sep() const override { return ','; }
    // The character's value 3 is the group size, not the digit '3'; the last size given repeats
    // for all higher groups.
    std::string do_grouping() const override { return "\3"; }
};

const wchar_t kReplacement = 0xFFFD;

// UTF-16 units to code points, cut at the first zero unit; a lone surrogate becomes U+FFFD.
std::wstring decodeUtf16(const std::vector<uint16_t>& units) {
    std::wstring out;
    for (size_t i = 0; i < units.size(); ++i) {
        const uint16_t unit = units[i];
        if (unit == 0) {
            break;
        }
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        // The bounds test comes first, so a high surrogate in last place counts as a lone one.
        // Example: 0xD83D, 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and the extra
        // increment skips the used low half.
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            const char32_t codePoint = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                                       (static_cast<char32_t>(units[i + 1]) - 0xDC00);
            out += static_cast<wchar_t>(codePoint);
            ++i;
        } else if (high || low) {
            out += kReplacement;
        } else {
            out += static_cast<wchar_t>(unit);
        }
    }
    return out;
}

}  // namespace

std::string intToString(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%d", value);
    return buffer;
}

std::string floatToString(float value) {
    char buffer[30];
    // Six significant digits, with an exponent when the number needs more: 1234567 gives
    // "1.23457e+06".
    std::snprintf(buffer, sizeof(buffer), "%.6g", static_cast<double>(value));
    return buffer;
}

std::string formatGrouped(int value) {
    std::ostringstream stream;
    // The locale owns the facet and deletes it with its last copy, so there is no matching delete
    // here.
    stream.imbue(std::locale(std::locale::classic(), new GroupedPunct));
    stream << value;
    return stream.str();
}

std::string formatPercent(float fraction) {
    // Negative fractions are shifted upwards too: -0.5 becomes about -49.5 and shows as -49.
    const double percent = (static_cast<double>(fraction) + static_cast<double>(0.005f)) * 100.0;
    // Converting an out-of-range double to int is undefined behaviour, so the range is tested
    // before the cast.
    const bool representable = std::isfinite(percent) && percent > -2147483648.0 && percent < 2147483648.0;
    return std::to_string(representable ? static_cast<int>(percent) : 0) + "[abbreviation_percent]";
}

std::string floatToStringPrecision(float value, int decimals) {
    const std::string format = "%." + std::to_string(decimals < 0 ? 0 : decimals) + "f";
    // Thirty bytes hold 29 characters and the end; a longer text is cut there.
    char buffer[30];
    std::snprintf(buffer, sizeof(buffer), format.c_str(), static_cast<double>(value));
    return buffer;
}

// text must not refer to an element of out, because out is cleared before text is read. Example:
// "a,,b," split at "," returns 3 with the pieces "a" and "b". A text made only of delimiters
// returns their count and leaves out empty.
int splitString(const std::string& text, const std::string& delimiter, std::vector<std::string>& out) {
    out.clear();
    out.push_back(text);
    if (text.empty() || delimiter.empty()) {
        return 0;
    }
    std::vector<std::string> pieces;
    int occurrences = 0;
    size_t pieceStart = 0;
    for (size_t found = text.find(delimiter); found != std::string::npos;
         found = text.find(delimiter, pieceStart)) {
        ++occurrences;
        if (found > pieceStart) {
            pieces.push_back(text.substr(pieceStart, found - pieceStart));
        }
        pieceStart = found + delimiter.size();
    }
    if (occurrences == 0) {
        return 0;
    }
    if (pieceStart < text.size()) {
        pieces.push_back(text.substr(pieceStart));
    }
    out.swap(pieces);
    return occurrences;
}

std::string getToken(const std::string& text, int index, const std::string& delimiter) {
    std::vector<std::string> tokens;
    splitString(text, delimiter, tokens);
    // The index counts the non-empty pieces, so index 1 of "a,,b" is "b". The negative test must
    // precede the cast, which would turn -1 into a huge index.
    if (index < 0 || static_cast<size_t>(index) >= tokens.size()) {
        return std::string();
    }
    return tokens[static_cast<size_t>(index)];
}

std::wstring utf8ToWide(const std::string& text) {
    std::wstring out;
    Utf8Codec::toWide(text, out);
    return out;
}

std::wstring utf8ToWide(const char* text) {
    // Constructing a std::string from a null pointer is undefined, so null is answered here with
    // an empty text.
    if (text == nullptr) {
        return std::wstring();
    }
    return utf8ToWide(std::string(text));
}

std::string wideToUtf8(const std::wstring& text) {
    return Utf8Codec::fromWide(text);
}

std::wstring wideSubstring(const std::wstring& text, size_t start, size_t count) {
    // substr throws when start is beyond the end; this test keeps that exception away from
    // callers.
    if (start >= text.size()) {
        return std::wstring();
    }
    return text.substr(start, count);
}

float parseFloat(const std::string& text) {
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    float value = 0.0f;
    // An overflowing number also sets the fail state, so "1e50" gives 0 here, while stringToFloat
    // clamps it to the largest float.
    if (!(stream >> value)) {
        return 0.0f;
    }
    return value;
}

float stringToFloat(const std::string& text) {
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    // Reading into a double leaves room to compare with the float limits: "1e39" is still finite
    // here and is clamped below. A failed extraction leaves 0, so the stream state needs no test.
    double value = 0.0;
    stream >> value;  // on overflow the stream stores the largest double of that sign
    if (!std::isfinite(value))
        return 0.0f;
    const double limit = std::numeric_limits<float>::max();
    if (value > limit)
        return std::numeric_limits<float>::max();
    if (value < -limit)
        return -std::numeric_limits<float>::max();
    return static_cast<float>(value);
}

int32_t stringToInt(const std::string& text) {
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    // The wider type lets the clamp see values past 32 bits: "5000000000" gives 2147483647. Text
    // after the number is ignored, so "12abc" gives 12.
    long long value = 0;
    stream >> value;  // on overflow the stream stores the limit of that sign
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

int roundToInt(float value) {
    // Relies on lrint's default mode, ties to even: 1.5 gives 3.5, then 4, then 2. The shift
    // rounds down for negatives where a division would not: -0.8 gives -1.1, then -1, then -1.
    return static_cast<int>(std::lrint(2.0f * value + 0.5f) >> 1);
}

void seedRandom(uint32_t seed) {
    generatorSlot() = std::make_unique<std::mt19937>(seed);
}

int randomInt(int low, int high) {
    // The difference is taken in 64 bits because high - low can overflow int. When low > high the
    // span is negative and results run down from low.
    const float span = static_cast<float>(static_cast<int64_t>(high) - static_cast<int64_t>(low));
    return low + roundToInt(span * nextUniform());
}

float randomFloat(float low, float high) {
    if (low > high) {
        return 0.0f;
    }
    return low + (high - low) * nextUniform();
}

float randomUpTo(float max) {
    // A negative max also gives 0 without a draw, through randomFloat's low > high test.
    if (max == 0.0f) {
        return 0.0f;
    }
    return randomFloat(0.0f, max);
}

bool readWideString(std::FILE* file, std::wstring& out) {
    if (file == nullptr) {
        return false;
    }
    uint32_t count = 0;
    // The count is checked before it sizes a buffer, so a damaged file cannot demand a huge
    // allocation. On failure the file position stays wherever reading stopped.
    if (!readUInt32LE(file, count) || count >= kMaxWideStringUnits) {
        return false;
    }
    std::vector<unsigned char> bytes(static_cast<size_t>(count) * 2);
    if (count > 0 && std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        return false;
    }
    std::vector<uint16_t> units(count);
    for (uint32_t i = 0; i < count; ++i) {
        // Low byte first, whatever the host's byte order: 0x41, 0x04 gives 0x0441.
        units[i] = static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    out = decodeUtf16(units);
    return true;
}

void eraseFirstInt(int32_t value, std::vector<int32_t>& values)
{
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (*it == value) {
            // erase invalidates the iterator, so the loop must end here.
            values.erase(it);
            return;
        }
    }
}
