// The messages only the host may send, from a joined player who is not the host: each is refused and the
// network log says so, the savegame upload and the immunity flag as the game creation parameters already did.
// The packets enter the front end's own handling on a connection of their own, as the receive loop hands them.
#include "FrontendTestSupport.h"

#include "network/CommandPayloads.h"
#include "network/LobbyPayloads.h"
#include "network/ProtocolFrame.h"

namespace {

const ConnectionId GUEST = 900;

struct HostOnlyCase {
    const char* what;
    std::function<void(BitStream&)> write;
    const char* logged;
};

class HostOnlyRefusalTest : public FrontendTest {
protected:
    void SetUp() override
    {
        FrontendTest::SetUp();
        ASSERT_EQ(0, startServer(true));
        BitStream init;
        ConnectionPayloads::writeClientInit(init, L"Bob", 0);
        deliver(init);
        ASSERT_NE(server->frontEnd()->findPlayer(GUEST), nullptr);
        ASSERT_FALSE(server->frontEnd()->findPlayer(GUEST)->mIsHost);
        // A match to set flags in, once the guest holds its slot.
        server->attach(makeMatch({{0, 0, OCCUPIED, HUMAN}, {1, 1, OCCUPIED, HUMAN}}));
    }
    void deliver(const BitStream& stream)
    {
        TransportPacket packet;
        packet.data.assign(stream.getData(), stream.getData() + stream.getNumberOfBytesUsed());
        packet.connection = GUEST;
        server->frontEnd()->handlePacket(packet);
    }
};

TEST_F(HostOnlyRefusalTest, AHostOnlyMessageFromAnotherPlayerIsRefusedWithALogLine)
{
    const std::vector<HostOnlyCase> cases = {
        {"136", [](BitStream& out) { LobbyPayloads::writeGameCreationParameters(out, GameCreationParameters()); },
         "! Server (RaknetServer): ID_GAMECREATIONPARAMETERS_MSG from client that is not a host"},
        {"184",
         [](BitStream& out) {
             ProtocolFrame::begin(out, ID_SAVEGAME_DATA_MSG);
             out.writeInt32(10);
             out.writeInt32(0);
         },
         "! Server (RaknetServer): ID_SAVEGAME_DATA_MSG from client that is not a host"},
        {"184 cut after its id", [](BitStream& out) { ProtocolFrame::begin(out, ID_SAVEGAME_DATA_MSG); },
         "! Server (RaknetServer): ID_SAVEGAME_DATA_MSG from client that is not a host"},
        {"187", [](BitStream& out) { CommandPayloads::writeFactionFlag(out, 0, true); },
         "! Server (RaknetServer): ID_FACTION_FLAG_MSG from client that is not a host"},
        {"187 cut after its id", [](BitStream& out) { ProtocolFrame::begin(out, ID_FACTION_FLAG_MSG); },
         "! Server (RaknetServer): ID_FACTION_FLAG_MSG from client that is not a host"},
    };
    for (const HostOnlyCase& item : cases) {
        const size_t before = TempProfile::logLines("logNetwork.txt").size();
        BitStream stream;
        item.write(stream);
        deliver(stream);
        const std::vector<std::string> lines = TempProfile::logLines("logNetwork.txt");
        ASSERT_GT(lines.size(), before) << item.what << ": refused without a log line";
        EXPECT_NE(lines[before].find(item.logged), std::string::npos) << item.what << ": " << lines[before];
    }
    EXPECT_FALSE(server->getGameData()->getFaction(0)->invulnerable) << "the flag is the host's to set";
    EXPECT_FALSE(server->getGameData()->getFaction(1)->invulnerable);
}

} // namespace
