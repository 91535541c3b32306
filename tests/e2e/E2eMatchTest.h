#pragma once
// The fixture of the whole-match tests: the process setting around each test (the mission and statistics
// singletons reset on both sides), the host if the test makes one, released after what the test releases
// first, and the network log's tail printed when a test fails.
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "e2e/support/E2eEnvironment.h"
#include "e2e/support/E2eHost.h"
#include "missions/MissionManager.h"
#include "statistics/StatisticsManager.h"
#include "support/TestFiles.h"

class E2eMatchTest : public ::testing::Test {
protected:
    static constexpr size_t LOG_TAIL_LINES = 40;

    void SetUp() override
    {
        resetSingletons();
        ASSERT_TRUE(environment.setUp()) << environment.error();
    }
    void TearDown() override
    {
        if (HasFailure()) {
            describeFailure();
            printTail("log", logFileLines("logNetwork.txt"));
        }
        releaseMatch();
        host.reset();
        resetSingletons();
        environment.tearDown();
    }
    // What a test adds to a failure's report, and what it releases before the host goes.
    virtual void describeFailure() {}
    virtual void releaseMatch() {}

    static void printTail(const std::string& label, const std::vector<std::string>& lines)
    {
        for (size_t i = lines.size() > LOG_TAIL_LINES ? lines.size() - LOG_TAIL_LINES : 0; i < lines.size(); ++i)
            std::cout << "  " << label << ": " << lines[i] << "\n";
    }

    E2eEnvironment environment;
    std::unique_ptr<E2eHost> host;

private:
    static void resetSingletons()
    {
        MissionManager::destroySingleton();
        StatisticsManager::destroySingleton();
    }
};
