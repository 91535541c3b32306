// Savegames over the network: a player's request for the running match, and the host's upload that replaces
// the lobby's match and sends every player back to choosing a slot.
#include "FrontendTestSupport.h"

#include <filesystem>

#include "network/ProtocolFrame.h"
#include "network/SavegamePayloads.h"
#include "network/ServerClock.h"

namespace {

// Checks both directions of savegame transfer between a server and two joined players. A request
// makes the server write its current match and send it back, at most once per player in ten
// seconds, or answer with a failure when there is no match. An upload is loaded only from the host
// and only in the lobby; it then frees the slots and tells both clients in a fixed order. The
// fixture attaches no match, so tests that need one call attach first, and the others can read a
// null getGameData as "nothing loaded". This constant is the smallest document the upload tests
// use.
const char* const kSavegame = "<?xml version=\"1.0\"?><savegame><head><name>x</name></head><gamedata/></savegame>";

class SavegameTest : public FrontendTest {
protected:
    void SetUp() override
    {
        FrontendTest::SetUp();
        ASSERT_EQ(0, startServer(true));
        host = &join(L"Ann", true);
        guest = &join(L"Bob");
        // Each join sends the host a client list. Waiting for the second one before forgetting
        // keeps late join packets out of the packet lists that the tests examine.
        ASSERT_TRUE(pumpUntil([&] { return host->count(ID_CLIENTS_MSG) >= 2; }));
        host->forget();
        guest->forget();
    }
    // The payload writer takes a file path, so the content goes through a file in the temporary
    // profile. The check is an EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    BitStream upload(const std::string& content)
    {
        const std::string file = profile.writeFile("upload.xml", content);
        BitStream stream;
        EXPECT_TRUE(SavegamePayloads::writeSavegameUpload(stream, file));
        return stream;
    }
    // Reads the newest result packet. Call it only after waiting for one, since last() gives an
    // empty stream when none came.
    static bool loadResult(const ScriptedClient& client)
    {
        bool success = true;
        BitStream stream = client.last(ID_SAVEGAME_LOAD_RESULT_MSG);
        EXPECT_TRUE(SavegamePayloads::readSavegameLoadResult(stream, success));
        return success;
    }

    ScriptedClient* host = nullptr;
    ScriptedClient* guest = nullptr;
};

TEST_F(SavegameTest, ARequestGetsTheMatchWrittenNow)
{
    server->attach(makeMatch({{0, 0, OCCUPIED, HUMAN}, {1, 1, OCCUPIED, HUMAN}}));
    BitStream request;
    ProtocolFrame::begin(request, ID_SAVEGAME_REQUEST_MSG);
    guest->send(request);
    ASSERT_TRUE(pumpUntil([&] { return guest->has(ID_SAVEGAME_DATA_MSG); }));
    const std::string received = profile.path() + "/received.xml";
    bool success = false;
    BitStream answer = guest->last(ID_SAVEGAME_DATA_MSG);
    // The reader stores the received savegame at the path it is given, which is why the file can
    // be examined below.
    ASSERT_TRUE(SavegamePayloads::readSavegameAnswer(answer, success, received));
    EXPECT_TRUE(success);
    EXPECT_NE(std::string::npos, TempProfile::readFile(received).find("<savegame>"));
    EXPECT_TRUE(logged("RakNetServer:: savegame request from client1"));
}

TEST_F(SavegameTest, AFailedWriteNeverSendsAnOlderFile)
{
    // A stale file from an earlier request, and nothing to save now (no match in the lobby).
    const std::string stale = RakNetServer::tempSaveGamePosixPath();
    std::filesystem::create_directories(std::filesystem::path(stale).parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the request goes out.
    std::ofstream(stale) << "old match";
    BitStream request;
    ProtocolFrame::begin(request, ID_SAVEGAME_REQUEST_MSG);
    guest->send(request);
    ASSERT_TRUE(pumpUntil([&] { return guest->has(ID_SAVEGAME_DATA_MSG); }));
    // Starts as true so that the false expected below must have come from the packet.
    bool success = true;
    BitStream answer = guest->last(ID_SAVEGAME_DATA_MSG);
    ASSERT_TRUE(SavegamePayloads::readSavegameAnswer(answer, success, profile.path() + "/received.xml"));
    EXPECT_FALSE(success);
    // Dividing bits by 8 ignores up to seven padding bits and counts whole bytes only.
    EXPECT_EQ(0u, answer.getNumberOfUnreadBits() / 8) << "no file blob follows a failure";
}

namespace {
// Time stands still until a test sets it, so ten seconds can pass without waiting.
struct SteppedClock : ServerClock {
    double getMicroseconds() override { return microseconds; }
    double microseconds = 0.0;
};
} // namespace

TEST_F(SavegameTest, APlayerGetsOneSavegameInTenSeconds)
{
    server->attach(makeMatch({{0, 0, OCCUPIED, HUMAN}, {1, 1, OCCUPIED, HUMAN}}));
    auto* clock = new SteppedClock();
    server->setClock(clock);
    BitStream request;
    ProtocolFrame::begin(request, ID_SAVEGAME_REQUEST_MSG);
    // Only answered requests start the ten seconds. The guest is served at 0.0 and refused at 9.9;
    // at 10.0 exactly ten seconds have passed since 0.0, so he is served again, which would fail
    // if the refusal at 9.9 counted. At 12.0 only two seconds have passed since 10.0.
    const struct {
        double at;  // seconds
        ScriptedClient* who;
        bool answered;
    } cases[] = {
        {0.0, guest, true}, {0.5, guest, false}, {9.9, guest, false},
        {9.9, host, true},  // another player's own allowance
        {10.0, guest, true}, {12.0, guest, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.at) + (c.who == guest ? " guest" : " host"));
        clock->microseconds = c.at * 1.0e6;
        // Drops the answer to an earlier request, which would otherwise count as the answer to
        // this one.
        c.who->forget();
        c.who->send(request);
        if (c.answered) {
            EXPECT_TRUE(pumpUntil([&] { return c.who->has(ID_SAVEGAME_DATA_MSG); }));
        } else {
            settle();
            EXPECT_FALSE(c.who->has(ID_SAVEGAME_DATA_MSG));
        }
    }
    EXPECT_TRUE(logged("RakNetServer:: refused savegame request from client1: the last one was less than 10 s ago"));
}

TEST_F(SavegameTest, OnlyTheHostsUploadIsLoaded)
{
    const BitStream stream = upload(kSavegame);
    guest->send(stream);
    ASSERT_TRUE(pumpUntil([&] { return guest->has(ID_SAVEGAME_LOAD_RESULT_MSG); }));
    EXPECT_FALSE(loadResult(*guest));
    EXPECT_EQ(nullptr, server->getGameData()) << "nothing loaded";
    EXPECT_FALSE(host->has(ID_SAVEGAME_LOADED_MSG));
}

TEST_F(SavegameTest, TheHostsUploadInTheLobbyReplacesTheMatchAndFreesEverySlot)
{
    const BitStream stream = upload(kSavegame);
    host->send(stream);
    ASSERT_TRUE(pumpUntil([&] { return host->has(ID_SAVEGAME_LOAD_RESULT_MSG) && guest->has(ID_SAVEGAME_LOADED_MSG) &&
                                       guest->has(ID_GAMECREATIONPARAMETERS_MSG); }));
    EXPECT_TRUE(loadResult(*host));
    ASSERT_NE(nullptr, server->getGameData());
    for (ScriptedClient* client : {host, guest}) {
        const std::vector<uint8_t> ids = client->ids();
        const std::vector<uint8_t> expected = {ID_CLIENT_INFO_MSG, ID_SAVEGAME_LOADED_MSG, ID_CLIENTS_MSG,
                                               ID_GAMECREATIONPARAMETERS_MSG};
        std::vector<uint8_t> seen;
        // Other packets may arrive in between, so only the four expected ids are kept. The
        // comparison then checks their order and also that none came twice.
        for (uint8_t id : ids)
            if (std::find(expected.begin(), expected.end(), id) != expected.end())
                seen.push_back(id);
        EXPECT_EQ(expected, seen);
        // Starts as 0, a valid faction, so that -1, meaning no slot chosen, must have been read
        // from the packet.
        int32_t faction = 0;
        BitStream info = client->last(ID_CLIENT_INFO_MSG);
        ASSERT_TRUE(ConnectionPayloads::readClientInfo(info, faction));
        EXPECT_EQ(-1, faction);
    }
    EXPECT_EQ(-1, server->getFactionOfClient(0));
    EXPECT_EQ(L"[SAVEGAME_LOADED_CHOOSE_FACTION]", server->chat.back());
}

TEST_F(SavegameTest, AnUploadOutsideTheLobbyOrABrokenOneLoadsNothing)
{
    server->forcePhase(PHASE_STRATEGY_MAIN);
    host->send(upload(kSavegame));
    ASSERT_TRUE(pumpUntil([&] { return host->has(ID_SAVEGAME_LOAD_RESULT_MSG); }));
    EXPECT_FALSE(loadResult(*host));
    EXPECT_TRUE(logged("SERVER: ignored load savegame request due to invalid phase"));

    // Back in the lobby, so the next upload cannot be turned down for its phase and must fail on
    // its content.
    server->forcePhase(PHASE_PREGAME_LOBBY);
    host->forget();
    // The message ends four bytes after its id, with no savegame content behind them.
    const std::vector<uint8_t> cut = {ID_SAVEGAME_DATA_MSG, 0, 0, 0, 9};
    host->send(BitStream(cut.data(), cut.size()));
    ASSERT_TRUE(pumpUntil([&] { return host->has(ID_SAVEGAME_LOAD_RESULT_MSG); }));
    EXPECT_FALSE(loadResult(*host));
    EXPECT_TRUE(logged("Server:: error saving game in file"));
    EXPECT_EQ(nullptr, server->getGameData());
}

} // namespace
