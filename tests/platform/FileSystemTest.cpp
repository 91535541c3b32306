/*
 * Exercises folder creation, existence checks, write times and pattern searches against real
 * files, each test in a TempFolder of its own.
 */
#include "platform/FileSystem.h"

#include "platform/TempFolder.h"

#include <ctime>
#include <gtest/gtest.h>

using Names = std::vector<std::string>;

TEST(FileSystem, CreatesEveryMissingLevelOfAFolderPath)
{
    TempFolder temp;
    EXPECT_TRUE(createDirectoriesLevelByLevel(temp.at("Documents/My Games/Halcyrex Studios/logs/")));
    EXPECT_TRUE(folderExists(temp.at("Documents/My Games/Halcyrex Studios/logs")));
}

TEST(FileSystem, AFilePathGetsItsFoldersButNotTheFile)
{
    TempFolder temp;
    // Without a trailing slash the last part counts as a file name, so only the levels before it
    // are created.
    EXPECT_TRUE(createDirectoriesLevelByLevel(temp.at("profiles/ilsa/User.xml")));
    EXPECT_TRUE(folderExists(temp.at("profiles/ilsa")));
    EXPECT_FALSE(folderExists(temp.at("profiles/ilsa/User.xml")));
    EXPECT_FALSE(fileExists(temp.at("profiles/ilsa/User.xml")));
}

TEST(FileSystem, ExistingLevelsAreKeptAndAFileInTheWayFailsQuietly)
{
    TempFolder temp;
    const std::string kept = temp.write("profiles/old.txt", "kept");
    temp.write("blocker", "a file, not a folder");

    EXPECT_TRUE(createDirectoriesLevelByLevel(temp.at("profiles/new/")));
    EXPECT_TRUE(fileExists(kept));
    // A plain file stands where a folder is needed. The call must report false and leave that file
    // in place.
    EXPECT_FALSE(createDirectoriesLevelByLevel(temp.at("blocker/sub/")));
    EXPECT_TRUE(fileExists(temp.at("blocker")));
}

TEST(FileSystem, ExistenceAndReadability)
{
    TempFolder temp;
    const std::string file = temp.write("data/a.xml");
    const struct {
        std::string path;
        bool file, folder, readable;
    } cases[] = {
        {file, true, false, true},
        {temp.at("data"), false, true, false},
        {temp.at("data/missing.xml"), false, false, false},
        {"", false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fileExists(c.path), c.file) << c.path;
        EXPECT_EQ(folderExists(c.path), c.folder) << c.path;
        EXPECT_EQ(canOpenForReading(c.path), c.readable) << c.path;
    }
}

TEST(FileSystem, LastWriteTimeIsLocalTimeWithMilliseconds)
{
    TempFolder temp;
    const std::string file = temp.write("a.bin");
    const time_t written = 1700000000; // 2023-11-14 22:13:20 UTC
    // The nanoseconds are 250 ms plus 999 ns; the remainder is cut off, so 250 is expected below.
    ASSERT_TRUE(TempFolder::setWriteTime(file, written, 250 * 1000000L + 999));
    tm local;
    // The expected fields come from the machine's own time zone, so the test passes in any. tm
    // counts years from 1900 and months from 0, hence the corrections.
    ASSERT_NE(localtime_r(&written, &local), nullptr);

    LocalFileTime time{};
    ASSERT_TRUE(getLastWriteLocalTime(file, time));
    EXPECT_EQ(time.year, local.tm_year + 1900);
    EXPECT_EQ(time.month, local.tm_mon + 1);
    EXPECT_EQ(time.day, local.tm_mday);
    EXPECT_EQ(time.hour, local.tm_hour);
    EXPECT_EQ(time.minute, local.tm_min);
    EXPECT_EQ(time.second, 20);
    EXPECT_EQ(time.millisecond, 250);

    // A failed call must leave the output as it was, so callers can preset a fallback.
    LocalFileTime untouched{1, 2, 3, 4, 5, 6, 7};
    EXPECT_FALSE(getLastWriteLocalTime(temp.at("missing.bin"), untouched));
    EXPECT_EQ(untouched.year, 1);
}

TEST(FileSystem, SearchesFilesAndFoldersByPatternSorted)
{
    TempFolder temp;
    temp.write("galaxies/b.xml");
    temp.write("galaxies/a.xml");
    temp.write("galaxies/notes.txt");
    temp.write("galaxies/.hidden.xml");
    temp.write("galaxies/spiral.xml/inner.xml"); // a folder whose name matches the file pattern
    temp.write("galaxies/ring/x.xml");

    // The pattern also matches names with a leading dot, while the folder spiral.xml is left to
    // findFolders. Results are bare names in sorted order, although b.xml was written before
    // a.xml.
    EXPECT_EQ(findFiles(temp.at("galaxies"), "*.xml"), (Names{".hidden.xml", "a.xml", "b.xml"}));
    EXPECT_EQ(findFolders(temp.at("galaxies"), "*"), (Names{"ring", "spiral.xml"}));
    EXPECT_EQ(findFolders(temp.at("galaxies"), "*.xml"), (Names{"spiral.xml"}));
    // A missing folder gives an empty list, the same as a folder without matches.
    EXPECT_TRUE(findFiles(temp.at("missing"), "*").empty());
    EXPECT_TRUE(findFolders(temp.at("galaxies/ring"), "*").empty());
}
