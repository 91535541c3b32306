#pragma once
// Small shared services: number and text formatting, splitting, UTF-8 <-> wide text, rounding,
// the one global random generator, and the reader of length-prefixed wide strings in binary files.
// Wide strings hold code points (wchar_t is 32-bit here). Everything is main-thread only.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// "%d" and "%.6g".
std::string intToString(int value);
std::string floatToString(float value);
// Digits grouped by three with "," between the groups: -1234567 gives "-1,234,567".
std::string formatGrouped(int value);
// A fraction as a whole percentage: (x + 0.005f) x 100 in double precision, truncated toward zero, then
// "[abbreviation_percent]" (0.125 gives "12[abbreviation_percent]": the float 0.005 lies just below 0.005).
// A value that is not finite, or beyond the int range, shows as 0.
std::string formatPercent(float fraction);
// The value with that many decimals ("%.<decimals>f"), cut to at most 29 characters; a negative count
// gives none.
std::string floatToStringPrecision(float value, int decimals);
// Returns the number of delimiters found (empty pieces are skipped but their delimiters counted).
// Without a delimiter in the text, out holds the whole text and 0 is returned.
int splitString(const std::string& text, const std::string& delimiter, std::vector<std::string>& out);
// The token of that index after splitString; empty when there are fewer tokens.
std::string getToken(const std::string& text, int index, const std::string& delimiter);
// Text that is not valid UTF-8 (broken, overlong, surrogates, beyond U+10FFFF) gives the empty string.
std::wstring utf8ToWide(const std::string& text);
std::wstring utf8ToWide(const char* text);
// Code points that UTF-8 cannot carry (surrogates, beyond U+10FFFF) become U+FFFD.
std::string wideToUtf8(const std::wstring& text);
// Empty when start lies past the end.
std::wstring wideSubstring(const std::wstring& text, size_t start, size_t count);
// Stream extraction in the C locale; 0 for a text that is no number.
float parseFloat(const std::string& text);
// The number at the start of the text as a string stream reads it (leading white space skipped); 0 for a
// text that does not start with one. Values beyond the 32-bit range are clamped to it; a float that is not
// finite reads 0. The one converter of every text read from mission files.
float stringToFloat(const std::string& text);
int32_t stringToInt(const std::string& text);

// Nearest integer with halves rounded up: lrint(2x + 0.5) >> 1 (2.5 -> 3, -0.5 -> 0, -1.5 -> -1).
int roundToInt(float value);

// Replaces the generator (MT19937) by one seeded with the seed. A draw before the first seeding
// uses the generator's standard seed 5489.
void seedRandom(uint32_t seed);
// low + roundToInt((high - low) x u), u uniform in [0, 1): the two ends come half as often.
int randomInt(int low, int high);
// 0 without drawing when low > high; else low + (high - low) x u.
float randomFloat(float low, float high);
// 0 without drawing when max is 0; else randomFloat (0, max).
float randomUpTo(float max);

// Counts of wide strings in binary files must stay below this.
const uint32_t kMaxWideStringUnits = 2048;

// Reads a 32-bit little-endian count and that many UTF-16 units; false on a short file or a count >= 2048.
// Surrogate pairs become one code point; the text is cut at the first zero unit. out is set only on success.
bool readWideString(std::FILE* file, std::wstring& out);

// Removes the first element equal to the value; the later ones move down in order, later equal ones stay.
void eraseFirstInt(int32_t value, std::vector<int32_t>& values);
