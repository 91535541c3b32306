/*
 * Checks the number, text, random and wide-string helpers of core/Utilities.h and the stopwatch of
 * core/HighResTimer.h, mostly with tables of inputs and expected results. The random helpers share
 * one generator for the whole process, so each random test seeds it before its first draw and does
 * not depend on what ran earlier. The wide-string reader takes a C file handle, so a small helper
 * class writes the bytes into a temporary file, rewinds it and lends the handle to the reader.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <vector>

#include "core/HighResTimer.h"
#include "core/Utilities.h"

namespace {

TEST(RoundToIntTest, HalvesRoundUpOthersToNearest) {
    // Ties go towards positive infinity, not away from zero: 2.5 gives 3 but -2.5 gives -2, where
    // std::round would give -3.
    const struct {
        float value;
        int expected;
    } cases[] = {{2.5f, 3}, {-0.5f, 0}, {-1.5f, -1}, {-2.5f, -2}, {1.5f, 2}, {0.49f, 0}, {-0.51f, -1}, {7.0f, 7}};
    for (const auto& c : cases) {
        EXPECT_EQ(roundToInt(c.value), c.expected) << c.value;
    }
}

// The return value counts delimiters found, not tokens kept: "a,,b" has two commas and two tokens,
// while "," has one comma and no token. Text without any delimiter comes back whole as one token,
// even when it is empty, and an empty delimiter never matches.
TEST(SplitStringTest, SkipsEmptyPiecesButCountsEveryDelimiter) {
    const struct {
        const char* text;
        const char* delimiter;
        std::vector<std::string> tokens;
        int count;
    } cases[] = {
        {"a,,b", ",", {"a", "b"}, 2},
        {",a,", ",", {"a"}, 2},
        {"abc", ",", {"abc"}, 0},
        {"", ",", {""}, 0},
        {"a,b", "", {"a,b"}, 0},
        {"x::y::", "::", {"x", "y"}, 2},
        {"aaaa", "aa", {}, 2},  // occurrences do not overlap
        {",", ",", {}, 1},
    };
    for (const auto& c : cases) {
        // The old entry must disappear, which shows that the vector is replaced rather than
        // appended to.
        std::vector<std::string> out = {"stale"};
        EXPECT_EQ(splitString(c.text, c.delimiter, out), c.count) << c.text;
        EXPECT_EQ(out, c.tokens) << c.text;
    }
}

TEST(SplitStringTest, GetTokenPastTheLastTokenIsEmpty) {
    // The index counts kept tokens only, so the empty piece between the commas takes no number and
    // "b" is token 1.
    EXPECT_EQ(getToken("a,,b", 1, ","), "b");
    EXPECT_EQ(getToken("a,,b", 2, ","), "");
    EXPECT_EQ(getToken("a,,b", -1, ","), "");
}

TEST(FormatTest, NumbersAsText) {
    EXPECT_EQ(formatGrouped(1234567), "1,234,567");
    EXPECT_EQ(formatGrouped(-1234567), "-1,234,567");
    EXPECT_EQ(formatGrouped(999), "999");
    // The sign is no digit for the grouping: the separator falls after three digits from the
    // right, and the minus stays in front.
    EXPECT_EQ(formatGrouped(-1000), "-1,000");
    EXPECT_EQ(formatGrouped(0), "0");
    // The lowest int is written as a subtraction because 2147483648 does not fit an int, so its
    // negation would have a wider type.
    EXPECT_EQ(intToString(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(floatToString(0.1f), "0.1");
    // Six significant digits are kept, and larger magnitudes switch to exponent form.
    EXPECT_EQ(floatToString(1234567.0f), "1.23457e+06");
}

TEST(FormatTest, PercentOfAFractionIsTruncatedAfterTheFloatHalfPercent) {
    // The results fit half a percent being added in float before the cut towards zero: -0.2
    // becomes -0.195, which is -19.5 percent and shows as -19. With 0.125 the float sum lies just
    // below 0.13, so 12 is shown and not 13.
    const struct {
        float fraction;
        const char* shown;
    } cases[] = {{0.5f, "50"}, {0.996f, "100"}, {0.125f, "12"}, {-0.2f, "-19"}, {0.0f, "0"}, {0.3f, "30"}};
    for (const auto& c : cases)
        EXPECT_EQ(formatPercent(c.fraction), std::string(c.shown) + "[abbreviation_percent]") << c.fraction;
    // NaN and values beyond the int range must be caught before the conversion, which C++ leaves
    // undefined for them; both show as 0.
    EXPECT_EQ(formatPercent(std::numeric_limits<float>::quiet_NaN()), "0[abbreviation_percent]");
    EXPECT_EQ(formatPercent(1e30f), "0[abbreviation_percent]");
}

TEST(FormatTest, FloatWithDecimalsRoundsAndIsCutAt29Characters) {
    // Rounding works on the exact binary value, and exact ties go to the even digit: 0.25 gives
    // 0.2 and 2.5 gives 2, while 0.35f is stored slightly below 0.35 and gives 0.3. A negative
    // number of decimals acts like 0.
    const struct {
        float value;
        int decimals;
        const char* shown;
    } cases[] = {{0.25f, 1, "0.2"}, {0.35f, 1, "0.3"}, {1.0f, 1, "1.0"}, {2.5f, 0, "2"},
                 {-0.06f, 1, "-0.1"}, {3.14159f, 3, "3.142"}, {7.0f, -2, "7"}};
    for (const auto& c : cases)
        EXPECT_EQ(floatToStringPrecision(c.value, c.decimals), c.shown) << c.value << " " << c.decimals;
    // In full this would be 31 digits, the point and two decimals, 34 characters, so the tail is
    // lost. The next case would need 42.
    EXPECT_EQ(floatToStringPrecision(1e30f, 2).size(), 29u);
    EXPECT_EQ(floatToStringPrecision(0.5f, 40).size(), 29u);
}

TEST(FormatTest, ParseFloatOfNoNumberIsZero) {
    EXPECT_FLOAT_EQ(parseFloat("1.5"), 1.5f);
    // Leading blanks are skipped, and reading stops at the first character that cannot belong to
    // the number.
    EXPECT_FLOAT_EQ(parseFloat(" 2.25xyz"), 2.25f);
    EXPECT_FLOAT_EQ(parseFloat("abc"), 0.0f);
    EXPECT_FLOAT_EQ(parseFloat(""), 0.0f);
}

TEST(WideTextTest, ValidUtf8RoundTrips) {
    // One character each of one, two, three and four bytes: U+0061, U+00E9, U+20AC and U+1F600.
    const std::string utf8 = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    const std::wstring wide = L"a\u00E9\u20AC\U0001F600";
    EXPECT_EQ(utf8ToWide(utf8), wide);
    EXPECT_EQ(utf8ToWide(utf8.c_str()), wide);
    EXPECT_EQ(wideToUtf8(wide), utf8);
    // The cast picks the pointer overload, which has to accept null.
    EXPECT_EQ(utf8ToWide(static_cast<const char*>(nullptr)), L"");
}

// One bad sequence discards the whole text: "ok" followed by a cut sequence gives nothing, not
// "ok".
TEST(WideTextTest, InvalidUtf8GivesTheEmptyString) {
    const char* broken[] = {
        "ok\xC3",              // cut sequence
        "\xC0\xAF",            // overlong
        "\xED\xA0\x80",        // surrogate
        "\xF4\x90\x80\x80",    // beyond U+10FFFF
        "\xFF",                // no lead byte
        "a\x80",               // stray continuation
    };
    for (const char* text : broken) {
        EXPECT_EQ(utf8ToWide(std::string(text)), L"") << text;
    }
}

// Encoding is more lenient than decoding: a lone surrogate and a value past U+10FFFF each turn
// into U+FFFD, bytes EF BF BD, and the valid "a" before them survives.
TEST(WideTextTest, CodePointsUtf8CannotCarryBecomeReplacement) {
    std::wstring text = L"a";
    text += static_cast<wchar_t>(0xD800);
    // This value needs a wchar_t of 32 bits; a 16-bit one would cut it to zero.
    text += static_cast<wchar_t>(0x110000);
    EXPECT_EQ(wideToUtf8(text), "a\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(wideSubstring(L"abcdef", 2, 3), L"cde");
    // A start past the end gives empty text, where std::wstring::substr would throw.
    EXPECT_EQ(wideSubstring(L"abc", 5, 1), L"");
}

TEST(RandomTest, SeedGivesTheGeneratorsStandardSequence) {
    std::mt19937 raw(5489u);
    const uint32_t first = raw();
    EXPECT_EQ(first, 3499211612u);
    seedRandom(5489u);
    // One float uses one 32-bit draw divided by 2^32, here 3499211612 / 4294967296, about 0.8147.
    // Changing the scaling or the number of draws would change every seeded sequence.
    EXPECT_EQ(randomFloat(0.0f, 1.0f), static_cast<float>(first * (1.0 / 4294967296.0)));
}

TEST(RandomTest, SameSeedSameRandomIntSequence) {
    std::vector<int> first;
    std::vector<int> second;
    seedRandom(77u);
    for (int i = 0; i < 50; ++i) {
        first.push_back(randomInt(-10, 10));
    }
    seedRandom(77u);
    for (int i = 0; i < 50; ++i) {
        second.push_back(randomInt(-10, 10));
    }
    EXPECT_EQ(first, second);
    // Both ends of the range are allowed results.
    for (int value : first) {
        EXPECT_GE(value, -10);
        EXPECT_LE(value, 10);
    }
}

TEST(RandomTest, RandomFloatWithLowAboveHighDrawsNothing) {
    seedRandom(9u);
    const float expected = randomFloat(0.0f, 1.0f);
    seedRandom(9u);
    // The inverted range returns 0 without advancing the generator. That is why the next draw
    // still equals the first one after the same seed.
    EXPECT_EQ(randomFloat(5.0f, 1.0f), 0.0f);
    EXPECT_EQ(randomFloat(0.0f, 1.0f), expected);
}

TEST(RandomTest, UniformDrawsStayBelowOne) {
    seedRandom(1u);
    for (int i = 0; i < 2000; ++i) {
        const float u = randomFloat(0.0f, 1.0f);
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
    }
    EXPECT_EQ(randomInt(4, 4), 4);
}

// A binary file in the wide-string form: u32 little-endian count, then the UTF-16 units.
class WideStringFile {
public:
    // The object owns the stream and closes it in its destructor, and the temporary file vanishes
    // with it. Pointers from rewound() are only lent and must not be closed by the test.
    WideStringFile() : file(std::tmpfile()) {}
    ~WideStringFile() { std::fclose(file); }

    void writeCount(uint32_t count) {
        // Shifting fixes the byte order whatever the host uses: 2047 is 0x7FF and is written as FF
        // 07 00 00.
        const unsigned char bytes[4] = {static_cast<unsigned char>(count), static_cast<unsigned char>(count >> 8),
                                        static_cast<unsigned char>(count >> 16),
                                        static_cast<unsigned char>(count >> 24)};
        std::fwrite(bytes, 1, 4, file);
    }
    void writeUnits(const std::vector<uint16_t>& units) {
        for (uint16_t unit : units) {
            const unsigned char bytes[2] = {static_cast<unsigned char>(unit), static_cast<unsigned char>(unit >> 8)};
            std::fwrite(bytes, 1, 2, file);
        }
    }
    // The count is in UTF-16 units, not characters, so a surrogate pair counts as two.
    void writeString(const std::vector<uint16_t>& units) {
        writeCount(static_cast<uint32_t>(units.size()));
        writeUnits(units);
    }
    std::FILE* rewound() {
        // C requires a repositioning between writing and reading on one stream; the rewind
        // provides it as well as going back to the start.
        std::rewind(file);
        return file;
    }

    // Public so that a test can write a count that is itself cut short.
    std::FILE* file;
};

TEST(ReadWideStringTest, SurrogatePairsAndTheFirstZeroUnit) {
    WideStringFile data;
    // The pair D83D DE00 joins to 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, so four units become
    // three characters.
    data.writeString({'A', 0xD83D, 0xDE00, 0x00E9});
    data.writeString({'a', 'b', 0, 'c'});
    data.writeString({'z'});
    data.writeString({});
    std::FILE* file = data.rewound();
    std::wstring text;
    ASSERT_TRUE(readWideString(file, text));
    EXPECT_EQ(text, L"A\U0001F600\u00E9");
    ASSERT_TRUE(readWideString(file, text));
    EXPECT_EQ(text, L"ab");
    ASSERT_TRUE(readWideString(file, text));  // the cut string still consumed all of its units
    EXPECT_EQ(text, L"z");
    ASSERT_TRUE(readWideString(file, text));
    EXPECT_EQ(text, L"");
}

// 2047 units is the largest accepted count; the next test shows 2048 being refused although all
// its units are present.
TEST(ReadWideStringTest, LongestCountIsRead) {
    WideStringFile data;
    data.writeString(std::vector<uint16_t>(2047, 'x'));
    std::wstring text;
    ASSERT_TRUE(readWideString(data.rewound(), text));
    EXPECT_EQ(text.size(), 2047u);
}

TEST(ReadWideStringTest, RefusesLongCountsAndShortFiles) {
    WideStringFile tooLong;
    tooLong.writeString(std::vector<uint16_t>(2048, 'x'));
    WideStringFile shortUnits;
    // The count promises five units but only three follow.
    shortUnits.writeCount(5);
    shortUnits.writeUnits({'a', 'b', 'c'});
    WideStringFile shortCount;
    std::fwrite("\x01\x00", 1, 2, shortCount.file);
    WideStringFile hugeCount;
    hugeCount.writeCount(0xFFFFFFFFu);
    for (WideStringFile* data : {&tooLong, &shortUnits, &shortCount, &hugeCount}) {
        // A failed read must leave the caller's text alone, even when some units were already
        // read.
        std::wstring text = L"unchanged";
        EXPECT_FALSE(readWideString(data->rewound(), text));
        EXPECT_EQ(text, L"unchanged");
    }
}

TEST(HighResTimerTest, StoppedTimerKeepsItsReading) {
    HighResTimer unstarted;
    EXPECT_EQ(unstarted.getElapsedMicroseconds(), 0.0);
    HighResTimer timer(true);
    EXPECT_FALSE(timer.isStopped());
    const double running = timer.getElapsedMicroseconds();
    EXPECT_GE(running, 0.0);
    // Equality is allowed because two readings may fall on the same clock tick.
    EXPECT_GE(timer.getElapsedMicroseconds(), running);
    timer.stop();
    const double stopped = timer.getElapsedMicroseconds();
    // Exact comparison is fine here: a stopped timer returns a fixed reading instead of asking the
    // clock again.
    EXPECT_EQ(timer.getElapsedMicroseconds(), stopped);
    EXPECT_DOUBLE_EQ(timer.getElapsedMilliseconds(), stopped * 0.001);
    timer.start();
    EXPECT_FALSE(timer.isStopped());
}

}  // namespace
