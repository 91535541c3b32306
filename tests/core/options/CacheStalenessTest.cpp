/*
 * Checks when the game's binary caches for ship hulls, ship models and technologies count as older
 * than their source files. Each test writes small files with chosen write times into a temporary
 * folder that is also the working folder, because the game's paths are relative. The usual start
 * is freshInstall, where nothing is stale; a test then makes one file newer and looks at the
 * answer. Technologies have a second step: when no fixed source is newer, the tree files named in
 * the index are compared too.
 */
#include "core/CacheStaleness.h"

#include "core/StartupOptions.h"
#include "platform/Paths.h"
#include "platform/TempFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {
// An arbitrary fixed moment for the caches; sources are dated relative to it, so the result does
// not depend on the clock.
const time_t cacheTime = 1700000000;
// One millisecond in nanoseconds, the unit that setWriteTime takes.
const long ms = 1000000L;
}

// Runs each test in a fresh temporary game folder, as the game runs in its install folder.
class CacheStalenessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With a null buffer getcwd allocates the string itself, so it must be freed after the
        // copy.
        char* old = getcwd(nullptr, 0);
        ASSERT_NE(old, nullptr);
        previous = old;
        free(old);
        ASSERT_EQ(chdir(temp.path().c_str()), 0);
    }
    // Runs before the temp member is destroyed, so the process has left the folder by the time it
    // goes away.
    void TearDown() override { ASSERT_EQ(chdir(previous.c_str()), 0); }

    // Writes a file named as the game names it, with the given last-write time.
    void file(const std::string& gamePath, time_t seconds, long nanoseconds = 0, const std::string& text = "x")
    {
        // Tests name files with backslashes as the game does; the conversion gives the path on
        // disk.
        const std::string path = temp.write(toPosixPath(gamePath), text);
        ASSERT_TRUE(TempFolder::setWriteTime(path, seconds, nanoseconds)) << gamePath;
    }

    // Every fixed source a second older than its cache, so only what a test changes can decide.
    void freshInstall()
    {
        file("data\\SpaceshipHulls.bin", cacheTime);
        for (const std::string& source : CacheStaleness::hullSources())
            file(source, cacheTime - 1);
        file("data\\ShipModels.bin", cacheTime);
        file("data\\ShipModels.xml", cacheTime - 1);
        file("techxml\\Techs.bin", cacheTime);
        for (const std::string& source : CacheStaleness::techSources())
            file(source, cacheTime - 1);
    }

    // The index is dated a second before the cache, so its own time cannot make the cache stale
    // and only its content counts.
    void techIndex(const std::string& xml) { file("techxml\\TechIndex.xml", cacheTime - 1, 0, xml); }

    TempFolder temp;
    std::string previous;
};

// A missing cache is stale even without a source, while a missing source alone is not. The cache
// is written at half a second past cacheTime: a source at .999 of the same second is later but not
// stale, one at the next full second is.
TEST_F(CacheStalenessTest, ComparesToTheSecondIgnoringMilliseconds)
{
    const struct {
        const char* label;
        bool cache, source;
        time_t sourceSeconds;
        long sourceNanoseconds;
        bool stale;
    } cases[] = {
        {"same second", true, true, cacheTime, 0, false},
        {"later only in milliseconds", true, true, cacheTime, 999 * ms, false},
        {"one second later", true, true, cacheTime + 1, 0, true},
        {"a day later", true, true, cacheTime + 86400, 0, true},
        {"older", true, true, cacheTime - 1, 999 * ms, false},
        {"cache missing", false, true, cacheTime, 0, true},
        {"source missing", true, false, 0, 0, false},
        {"both missing", false, false, 0, 0, true},
    };
    for (const auto& c : cases) {
        // Files from the case before would otherwise stand in for the ones this case wants
        // missing.
        std::remove(temp.at("data/a.bin").c_str());
        std::remove(temp.at("data/a.xml").c_str());
        if (c.cache)
            file("data\\a.bin", cacheTime, 500 * ms);
        if (c.source)
            file("data//a.xml", c.sourceSeconds, c.sourceNanoseconds);
        EXPECT_EQ(isCacheStale("data//a.xml", "data\\a.bin"), c.stale) << c.label;
    }
}

TEST_F(CacheStalenessTest, AFreshInstallNeedsNoRebuildAndNoCachesNeedAll)
{
    StartupOptions options;
    // The folder is still empty, so all three flags are set because their caches are missing.
    CacheStaleness::update(options);
    EXPECT_TRUE(options.hullCacheStale);
    EXPECT_TRUE(options.modelCacheStale);
    EXPECT_TRUE(options.techCacheStale);

    freshInstall();
    techIndex("<techindex><treeFile>techxml\\TechtreeHumans.xml</treeFile></techindex>");
    // The same options object is used again, so this also shows that update clears flags that no
    // longer hold.
    CacheStaleness::update(options);
    EXPECT_FALSE(options.hullCacheStale);
    EXPECT_FALSE(options.modelCacheStale);
    EXPECT_FALSE(options.techCacheStale);
}

TEST_F(CacheStalenessTest, EachHullSourceRebuildsTheHullCache)
{
    ASSERT_EQ(CacheStaleness::hullSources().size(), 6u);
    EXPECT_EQ(CacheStaleness::hullSources().back(), "data\\shiphullsGeneral.graphml");
    for (const std::string& source : CacheStaleness::hullSources()) {
        // Rewrites all times in each round, which makes the source from the round before old
        // again; otherwise that one would explain the result.
        freshInstall();
        file(source, cacheTime + 1);
        EXPECT_TRUE(CacheStaleness::isHullCacheStale()) << source;
        EXPECT_FALSE(CacheStaleness::isModelCacheStale()) << source;
    }
}

TEST_F(CacheStalenessTest, ANewerShipModelFileRebuildsTheModelCache)
{
    freshInstall();
    file("data\\ShipModels.xml", cacheTime + 1);
    EXPECT_TRUE(CacheStaleness::isModelCacheStale());
    EXPECT_FALSE(CacheStaleness::isHullCacheStale());
}

TEST_F(CacheStalenessTest, ANewerTreeFileOfTheIndexRebuildsTheTechnologyCache)
{
    freshInstall();
    // Mixes the element kinds and separators: the path with a slash and a double slash must lead
    // to the same file as the backslash form written below.
    techIndex("<techindex>\n"
              "  <techFile>techxml\\Technologies.xml</techFile>\n"
              "  <treeFile>techxml\\TechtreeHumans.xml</treeFile>\n"
              "  <treeFile>techxml/mods//TechtreeExtra.xml</treeFile>\n"
              "</techindex>\n");
    file("techxml\\mods\\TechtreeExtra.xml", cacheTime - 1);
    // Newer than the cache but absent from the index, so it must not count.
    file("techxml\\Unlisted.xml", cacheTime + 1);
    EXPECT_FALSE(CacheStaleness::isTechCacheStale()) << "a newer file the index does not name";

    file("techxml\\mods\\TechtreeExtra.xml", cacheTime + 1);
    EXPECT_TRUE(CacheStaleness::isTechCacheStale());
}

TEST_F(CacheStalenessTest, AFixedTechnologySourceDecidesBeforeTheIndex)
{
    freshInstall();
    // A broken index counts as not stale, so the true result below can come only from the fixed
    // source.
    techIndex("not xml <");
    file("techxml\\TechtreeNanotech.xml", cacheTime + 1);
    EXPECT_TRUE(CacheStaleness::isTechCacheStale());
}

TEST_F(CacheStalenessTest, AnUnreadableIndexCountsAsNotStale)
{
    // New.xml is newer than the cache in each case, so an index that could be read would give
    // true; false shows that it was not used.
    const std::string newerTree = "<techindex><treeFile>techxml\\New.xml</treeFile></techindex>";
    const struct {
        const char* label;
        std::string index; // empty: no index file
    } cases[] = {
        {"broken XML", "<techindex><treeFile>techxml\\New.xml</treeFile>"},
        {"too large", newerTree + std::string(CacheStaleness::maxIndexFileSize, ' ')},
        {"missing", ""},
    };
    // The too large case adds the maximum size in spaces to valid XML, so it is over the limit
    // while still well formed, and size alone rejects it.
    for (const auto& c : cases) {
        freshInstall();
        file("techxml\\New.xml", cacheTime + 1);
        if (c.index.empty())
            std::remove(temp.at("techxml/TechIndex.xml").c_str());
        else
            techIndex(c.index);
        EXPECT_FALSE(CacheStaleness::isTechCacheStale()) << c.label;
    }
    // The loop left New.xml newer than the cache. With a readable index the answer turns to true,
    // which shows that the cases above failed for the index and nothing else.
    techIndex(newerTree);
    EXPECT_TRUE(CacheStaleness::isTechCacheStale()) << "the same index, readable";
}

TEST_F(CacheStalenessTest, ReadsTreeFilesInDocumentOrder)
{
    // Just the two direct treeFile children with text are taken, b.xml before a.xml; the techFile,
    // the nested and the empty element are passed over.
    techIndex("<techindex>"
              "<treeFile>b.xml</treeFile><techFile>t.xml</techFile><treeFile>a.xml</treeFile>"
              "<group><treeFile>nested.xml</treeFile></group><treeFile></treeFile>"
              "</techindex>");
    std::vector<std::string> treeFiles;
    ASSERT_TRUE(CacheStaleness::readTreeFiles("techxml\\TechIndex.xml", treeFiles));
    EXPECT_EQ(treeFiles, (std::vector<std::string>{"b.xml", "a.xml"}));
}
