#pragma once
// Test helpers of the server browser: a screen that records what the client shows, a clock the test sets,
// a browser that records its connection results, and a fixture that runs in a temporary user folder (the
// client's log lands in its logs folder), which is also its working folder, with the network globals of a
// temporary file and a stand-in master server.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/Globals.h"
#include "core/xml/TempProfile.h"
#include "lan/support/StandinMasterServer.h"
#include "network/GameInfoRecord.h"
#include "network/LanBroadcast.h"
#include "network/ServerBrowserScreen.h"
#include "network/ServerClock.h"
#include "support/TestFiles.h"

const char* const MASTER_PASSWORD = "0123456789abcdef";

class RecordingScreen : public ServerBrowserScreen {
public:
    void addOpenGame(const GameInfoRecord& record) override
    {
        games.push_back(record);
        events.push_back("game");
    }
    void setRefreshEnabled(bool enabled) override { events.push_back(enabled ? "on" : "off"); }
    void showPasswordRequest() override { events.push_back("password"); }

    std::vector<GameInfoRecord> games;
    std::vector<std::string> events;
};

class TestClock : public ServerClock {
public:
    double getMicroseconds() override { return static_cast<double>(seconds) * 1e6; }
    int64_t getSeconds() override { return seconds; }
    int64_t seconds = 1000;
};

class RecordingBrowser : public LanBroadcast {
public:
    using LanBroadcast::LanBroadcast;
    void onConnectionFailed(int reason) override
    {
        reasons.push_back(reason);
        LanBroadcast::onConnectionFailed(reason);
    }
    void onGameListComplete() override
    {
        ++listsComplete;
        LanBroadcast::onGameListComplete();
    }
    std::vector<int> reasons;
    int listsComplete = 0;
};

class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char buffer[4096];
        oldFolder = getcwd(buffer, sizeof(buffer)) ? buffer : "";
        ASSERT_EQ(chdir(profile.path().c_str()), 0);
        writeGlobals(MASTER_PASSWORD, 0);
    }
    void TearDown() override
    {
        Globals::destroySingleton();
        if (!oldFolder.empty()) {
            EXPECT_EQ(chdir(oldFolder.c_str()), 0);
        }
    }

    // network/connection with the master password and the broadcast port (0: none).
    void writeGlobals(const std::string& password, uint16_t broadcastPort)
    {
        std::string xml = "<network><connection>";
        if (broadcastPort)
            xml += "<broadcastport value=\"" + std::to_string(broadcastPort) + "\"/>";
        xml += "<remotepassword string=\"" + password + "\"/></connection></network>";
        Globals::destroySingleton();
        ASSERT_TRUE(Globals::getSingleton()->load(profile.writeFile("globals.xml", xml)));
    }

    // Polls the master and the given clients until done holds or two seconds pass.
    bool pumpUntil(const std::function<bool()>& done, std::vector<ServerBrowserCLI*> clients,
                   int milliseconds = 2000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end) {
            master.poll();
            for (ServerBrowserCLI* client : clients)
                client->update();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    static std::vector<std::string> logLines()
    {
        std::vector<std::string> lines;
        std::istringstream in(readTextFile(ServerBrowserCLI::logPath()));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // The log's texts without their time stamps.
    static std::vector<std::string> logTexts()
    {
        std::vector<std::string> texts;
        for (const std::string& line : logLines()) {
            const size_t mark = line.find(" - ");
            texts.push_back(mark == std::string::npos ? line : line.substr(mark + 3));
        }
        return texts;
    }
    static bool logged(const std::string& text)
    {
        for (const std::string& line : logTexts())
            if (line == text)
                return true;
        return false;
    }

    TempProfile profile{true};
    std::string oldFolder;
    StandinMasterServer master;
    TestClock clock;
};
