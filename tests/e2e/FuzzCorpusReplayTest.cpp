// The committed fuzz corpus (tests/fuzz/corpus, one folder per entry point) through the entry points the
// libFuzzer programs run: every input goes through without a crash or a sanitizer's report, and the live
// match the packet inputs went into still plays on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e/support/FuzzEntryPoints.h"
#include "e2e/support/HostileMatch.h"
#include "missions/MissionManager.h"
#include "network/GamePhase.h"
#include "network/Server.h"
#include "statistics/StatisticsManager.h"

namespace {

std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file())
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(FuzzCorpusReplay, EveryCommittedInputRunsThroughItsEntryPoint)
{
    MissionManager::destroySingleton();
    StatisticsManager::destroySingleton();
    {
        FuzzWorld world;
        ASSERT_TRUE(world.setUp()) << world.error();
        for (const FuzzEntryPoint& entry : fuzzEntryPoints()) {
            const std::vector<std::string> files = filesIn(fuzzCorpusFolder() + "/" + entry.name);
            EXPECT_FALSE(files.empty()) << "no committed corpus for " << entry.name;
            for (const std::string& file : files) {
                SCOPED_TRACE(file);
                std::ifstream in(file, std::ios::binary);
                const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
                entry.run(world, bytes.data(), bytes.size());
            }
        }
        HostileMatch* match = world.liveMatch();
        ASSERT_NE(match, nullptr) << world.error();
        EXPECT_TRUE(match->playNextRound())
            << "the match plays no further round after the corpus; " << match->where();
    }
    MissionManager::destroySingleton();
    StatisticsManager::destroySingleton();
}

} // namespace
