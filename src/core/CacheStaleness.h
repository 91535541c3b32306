#pragma once
// Decides at start whether each binary cache of game data (hulls, ship models, technologies) is older than
// one of the XML files it is built from, by last-write time to the second in local time. Paths are the
// game's own ("data\shiphulldata.xml"), relative to the working folder; stateless, static functions only.
#include <string>
#include <vector>

class StartupOptions;

// True when the cache is missing, or the source exists and was written in a later second than the cache.
bool isCacheStale(const std::string& source, const std::string& cache);

class CacheStaleness {
public:
    // The largest technology index read for its tree-file list; a bigger file counts as unreadable.
    static constexpr size_t maxIndexFileSize = 4u * 1024u * 1024u;

    // Sets hullCacheStale, modelCacheStale and techCacheStale of the options.
    static void update(StartupOptions& options);

    static bool isHullCacheStale();
    static bool isModelCacheStale();
    static bool isTechCacheStale();

    static const std::vector<std::string>& hullSources();
    static const std::vector<std::string>& techSources();
    // In order; the first source that is newer decides.
    static bool isAnySourceNewer(const std::vector<std::string>& sources, const std::string& cache);
    // The texts of the index's treeFile elements, in document order; false when the index cannot be read.
    static bool readTreeFiles(const std::string& indexPath, std::vector<std::string>& treeFiles);
};
