// The lobby's messages: the client list, the game creation parameters and one faction's lobby settings.
// Each survives a round trip, and a cut or out-of-bounds message changes nothing.
#include <gtest/gtest.h>

#include <functional>

#include "gamedata/GameCreationParameters.h"
#include "network/LobbyPayloads.h"
#include "support/BitStreamCuts.h"
#include "transport/BitStream.h"

namespace {

std::shared_ptr<FactionDefinition> definition(int id, const std::wstring& name, int race)
{
    auto d = std::make_shared<FactionDefinition>();
    d->id = id;
    d->teamID = id + 1;
    d->name = name;
    d->setRace(race);
    d->primary = id;
    d->secondary = 13 - id;
    return d;
}

LobbyPayloads::ClientList sampleList()
{
    LobbyPayloads::ClientList list;
    list.definitions = {definition(0, L"Hüter", 0), definition(3, L"Xor", 1)};
    list.players = {{7, 0, 0, true, L"Receiver"}, {8, 3, 0, false, L"Zweiter"}, {-1, 5, 1, true, L"AI"}};
    return list;
}

TEST(LobbyPayloads, ClientListRoundTripNamesEveryPlayerAndDefinition)
{
    BitStream stream;
    LobbyPayloads::writeClientList(stream, sampleList());
    LobbyPayloads::ClientList read;
    ASSERT_TRUE(LobbyPayloads::readClientList(stream, read));
    ASSERT_EQ(read.definitions.size(), 2u);
    EXPECT_EQ(read.definitions[0]->name, L"Hüter");
    EXPECT_EQ(read.definitions[1]->id, 3);
    EXPECT_EQ(read.definitions[1]->race, 1);
    ASSERT_EQ(read.players.size(), 3u);
    EXPECT_EQ(read.players[0].clientId, 7) << "the receiving player is listed too";
    EXPECT_TRUE(read.players[0].ready);
    EXPECT_EQ(read.players[1].name, L"Zweiter");
    EXPECT_EQ(read.players[2].computerPlayer, 1);
    EXPECT_EQ(stream.getNumberOfUnreadBits(), 0u);
}

TEST(LobbyPayloads, CutClientListChangesNothing)
{
    BitStream whole;
    LobbyPayloads::writeClientList(whole, sampleList());
    for (size_t bits = 0; bits < whole.getNumberOfBitsUsed(); bits += 7) {
        BitStream cut = firstBitsOf(whole, bits);
        LobbyPayloads::ClientList read;
        read.players = {{1, 1, 0, false, L"kept"}};
        EXPECT_FALSE(LobbyPayloads::readClientList(cut, read)) << bits;
        ASSERT_EQ(read.players.size(), 1u);
        EXPECT_EQ(read.players[0].name, L"kept");
        EXPECT_EQ(cut.getReadOffset(), 0u);
    }
}

TEST(LobbyPayloads, ClientListBoundsAreChecked)
{
    struct Case {
        const char* what;
        std::function<void(LobbyPayloads::ClientList&)> spoil;
    };
    const Case cases[] = {
        {"65 players", [](LobbyPayloads::ClientList& l) { l.players.resize(65); }},
        {"faction id 16", [](LobbyPayloads::ClientList& l) { l.definitions[0]->id = 16; }},
        {"17 definitions", [](LobbyPayloads::ClientList& l) {
             l.definitions.clear();
             for (int i = 0; i < 17; ++i)
                 l.definitions.push_back(definition(i % 16, L"d", 0));
         }},
    };
    for (const Case& c : cases) {
        LobbyPayloads::ClientList list = sampleList();
        c.spoil(list);
        BitStream stream;
        LobbyPayloads::writeClientList(stream, list);
        LobbyPayloads::ClientList read;
        EXPECT_FALSE(LobbyPayloads::readClientList(stream, read)) << c.what;
        EXPECT_TRUE(read.players.empty()) << c.what;
    }

    // A count that claims more players than the bits could hold is refused before anything is made.
    BitStream forged;
    forged.writeUInt8(135);
    forged.writeBit(false);  // no definitions
    forged.writeInt32(60);   // and nothing behind the count
    LobbyPayloads::ClientList read;
    EXPECT_FALSE(LobbyPayloads::readClientList(forged, read));
}

TEST(LobbyPayloads, GameCreationParametersRoundTripAndACutOneChangesNothing)
{
    GameCreationParameters sent;
    sent.multiplayer = true;
    sent.gameSettings.gameName = L"Nebelkrieg";
    sent.gameSettings.startingTechlevel = 3;
    BitStream whole;
    LobbyPayloads::writeGameCreationParameters(whole, sent);

    GameCreationParameters received;
    ASSERT_TRUE(LobbyPayloads::readGameCreationParameters(whole, received));
    EXPECT_TRUE(received.multiplayer);
    EXPECT_EQ(received.gameSettings.gameName, L"Nebelkrieg");
    EXPECT_EQ(received.gameSettings.startingTechlevel, 3);
    EXPECT_EQ(received.getFactionDefinitions().size(), sent.getFactionDefinitions().size());

    GameCreationParameters kept;
    kept.gameSettings.gameName = L"kept";
    const auto before = kept.getFactionDefinition(0);
    for (size_t bits = 0; bits < whole.getNumberOfBitsUsed(); bits += 13) {
        BitStream cut = firstBitsOf(whole, bits);
        EXPECT_FALSE(LobbyPayloads::readGameCreationParameters(cut, kept)) << bits;
    }
    EXPECT_FALSE(kept.multiplayer);
    EXPECT_EQ(kept.gameSettings.gameName, L"kept");
    EXPECT_EQ(kept.getFactionDefinition(0), before) << "the definitions a lobby holds stay the same objects";
}

TEST(LobbyPayloads, FactionBaseUpdateRoundTripAndRefusals)
{
    BitStream stream;
    LobbyPayloads::writeFactionBaseUpdate(stream, 2, *definition(2, L"Arthrox", 2));
    int32_t id = -1;
    FactionDefinition read;
    ASSERT_TRUE(LobbyPayloads::readFactionBaseUpdate(stream, id, read));
    EXPECT_EQ(id, 2);
    EXPECT_EQ(read.name, L"Arthrox");
    EXPECT_EQ(read.race, 2);

    for (int32_t bad : {-1, 16, 1000}) {
        BitStream out;
        LobbyPayloads::writeFactionBaseUpdate(out, bad, *definition(1, L"x", 0));
        int32_t keptId = 9;
        EXPECT_FALSE(LobbyPayloads::readFactionBaseUpdate(out, keptId, read)) << bad;
        EXPECT_EQ(keptId, 9);
    }
}

} // namespace
