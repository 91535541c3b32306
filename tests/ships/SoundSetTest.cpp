// Sound sets: which sounds are kept, variants from the base cue, the two cache forms and damaged records.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "core/BinaryFile.h"
#include "ships/CacheIO.h"
#include "core/SoundCategory.h"
#include "ships/SoundSet.h"

namespace {

// unique_ptr skips its deleter when it holds null, so fclose never gets a null pointer even if
// std::tmpfile fails.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The stream is open for binary update, so one handle can write a record and read it back, and the
// file is removed when File closes it.
File scratchFile()
{
    return File(std::tmpfile());
}

// Reads from the start wherever the stream stood and leaves it at the start again, so a caller can
// go on to read the same record.
std::vector<unsigned char> contents(std::FILE* file)
{
    std::rewind(file);
    std::vector<unsigned char> bytes;
    // The int keeps a 0xFF byte apart from EOF; the -9 marker holds three such bytes, which a
    // signed char would take for the end.
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
        bytes.push_back(static_cast<unsigned char>(c));
    std::rewind(file);
    return bytes;
}

} // namespace

// A "small" name is an alias of its "light" one, so both missile_launch forms give 37. Matching is
// case-sensitive: "Beam_light" falls back to 46, as the empty name does.
TEST(SoundCategoryTest, NamesWithAliasesAndTheFallback)
{
    const struct {
        const char* name;
        int32_t category;
    } cases[] = {{"beam_light", 0},           {"bullet_heavy_impact", 15}, {"missile_launch_light", 37},
                 {"missile_launch_small", 37}, {"missile_light", 40},      {"missile_small", 40},
                 {"atmo", 45},                {"", 46},                    {"Beam_light", 46}};
    for (const auto& c : cases)
        EXPECT_EQ(c.category, soundCategoryFromName(c.name)) << c.name;
}

// Each of the first three calls leaves one part empty and must store nothing, neither as active
// nor as base sound.
TEST(SoundSetTest, ASoundNeedsNameBankAndCue)
{
    SoundSet set;
    set.addSound("engine", "bank", "");
    set.addSound("engine", "", "cue");
    set.addSound("", "bank", "cue");
    EXPECT_EQ(nullptr, set.getActiveSound("engine"));
    EXPECT_TRUE(set.getBaseSounds().empty());
    set.addSound("engine", "bank", "cue");
    ASSERT_NE(nullptr, set.getActiveSound("engine"));
    EXPECT_EQ(SoundSet::Sound("bank", "cue"), *set.getBaseSound("engine"));
}

// The active cue is the base cue, an underscore and the variant. Choosing "3" after "2" therefore
// gives "boom_3", not "boom_2_3".
TEST(SoundSetTest, VariantsAreAlwaysMadeFromTheBaseCue)
{
    SoundSet set;
    set.addSound("impact", "bank", "boom");
    set.selectVariant("impact", "2");
    EXPECT_EQ("boom_2", set.getActiveSound("impact")->second);
    EXPECT_EQ("boom", set.getBaseSound("impact")->second);
    set.selectVariant("impact", "3");
    EXPECT_EQ("boom_3", set.getActiveSound("impact")->second);
    // An empty variant keeps the earlier choice instead of going back to the base cue.
    set.selectVariant("impact", "");
    EXPECT_EQ("boom_3", set.getActiveSound("impact")->second);
    set.selectVariant("missing", "2");
    EXPECT_EQ(nullptr, set.getActiveSound("missing"));
}

// Numbers take four bytes, lowest first, so -9 becomes F7 FF FF FF. A text is its length, here 7,
// followed by its characters without a closing zero.
TEST(SoundSetTest, TheNewerCacheFormRoundTripsAfterTheMarker)
{
    SoundSet set;
    set.setCategory("default", 5);
    File file = scratchFile();
    ASSERT_TRUE(set.writeBinary(file.get()));
    // No sounds: two zero counts, the marker -9, one category "default" 5.
    const std::vector<unsigned char> expected = {0, 0, 0, 0, 0, 0, 0, 0, 0xF7, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0,
                                                 7, 0, 0, 0, 'd', 'e', 'f', 'a', 'u', 'l', 't', 5, 0, 0, 0};
    EXPECT_EQ(expected, contents(file.get()));

    // The variant makes the active cue "hum_2" while the base stays "hum", so a reader that mixed
    // up the two maps would fail the comparison.
    set.addSound("engine", "bank", "hum");
    set.selectVariant("engine", "2");
    File again = scratchFile();
    ASSERT_TRUE(set.writeBinary(again.get()));
    // C requires a repositioning call between writing and reading on the same update stream.
    std::rewind(again.get());
    SoundSet read;
    ASSERT_TRUE(read.readBinary(again.get()));
    EXPECT_EQ(set.getActiveSounds(), read.getActiveSounds());
    EXPECT_EQ(set.getBaseSounds(), read.getBaseSounds());
    EXPECT_EQ(set.getCategories(), read.getCategories());
}

TEST(SoundSetTest, TheOlderFormCarriesTheDefaultCategoryInPlaceOfTheMarker)
{
    File file = scratchFile();
    writeUInt32LE(file.get(), 0);
    writeUInt32LE(file.get(), 0);
    writeInt32LE(file.get(), 5);
    writeUInt32LE(file.get(), 77); // the next record's first field, not read as part of the set
    std::rewind(file.get());
    SoundSet read;
    ASSERT_TRUE(read.readBinary(file.get()));
    EXPECT_EQ(5, read.getCategory("default"));
    EXPECT_EQ(1u, read.getCategories().size());
    // Three fields of four bytes make 12. Consuming one more would shift every record that follows
    // in a cache.
    EXPECT_EQ(12, std::ftell(file.get()));
}

TEST(SoundSetTest, DamagedRecordsFailAndLeaveTheSetAlone)
{
    SoundSet original;
    original.addSound("engine", "bank", "hum");
    original.setCategory("default", 3);
    File whole = scratchFile();
    ASSERT_TRUE(original.writeBinary(whole.get()));
    const std::vector<unsigned char> bytes = contents(whole.get());

    // Every cut of the record ends in a failure.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        File file = scratchFile();
        std::fwrite(bytes.data(), 1, cut, file.get());
        std::rewind(file.get());
        // The "kept" category would vanish if readBinary cleared or filled the set before the
        // whole record had proved readable.
        SoundSet read;
        read.setCategory("kept", 1);
        EXPECT_FALSE(read.readBinary(file.get())) << cut;
        EXPECT_EQ(1, read.getCategory("kept"));
        EXPECT_TRUE(read.getActiveSounds().empty());
    }
    // A count far beyond the bytes left and a text above 2,047 bytes are refused before reading on.
    File huge = scratchFile();
    writeUInt32LE(huge.get(), 0x10000000u);
    std::rewind(huge.get());
    SoundSet read;
    EXPECT_FALSE(read.readBinary(huge.get()));
    // One sound is announced, then a text of 2,048 bytes. The filler is longer than that, so this
    // text cannot fail merely because the file ends.
    File longText = scratchFile();
    writeUInt32LE(longText.get(), 1);
    writeUInt32LE(longText.get(), 2048);
    std::vector<char> filler(4096, 'a');
    std::fwrite(filler.data(), 1, filler.size(), longText.get());
    std::rewind(longText.get());
    EXPECT_FALSE(read.readBinary(longText.get()));
}
