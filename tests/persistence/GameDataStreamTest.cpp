/*
 * Checks how a server match is sent to one client. The fixture builds a server GameData,
 * writeGameDataStream writes the payload for one faction, and a second GameData built from those
 * bits is compared with the server. The later tests cut the payload or put parts of it together by
 * hand and expect the client to stay uninitialised. They depend on the stream's order: creation
 * parameters, one int32, the faction count and, further on, the unit count with the units behind
 * it.
 */
#include <set>

#include <gtest/gtest.h>

#include "gamedata/GameDataStream.h"
#include "gamedata/Rocket.h"
#include "gamedata/ShipLayoutCategory.h"
#include "ships/SpaceshipLayout.h"
#include "persistence/PersistenceWorld.h"
#include "support/BitStreamCuts.h"
#include "transport/BitStream.h"

namespace {
// A server match of three slots: 0 and 1 open computer opponents, 2 a closed human slot (no faction).
class GameDataStreamTest : public PersistenceTest {
protected:
    GameDataStreamTest()
    {
        setKey("network/lobby/initialOpenFactions", "2");
        auto* parameters = new GameCreationParameters();
        parameters->galaxyCreationParameters = galaxyParameters(0, 0);
        // The definitions are trimmed before the match is built, as the factions come from them
        // and are used from the next lines on.
        server = std::make_unique<GameData>(trimmed(parameters), "Server");
        // Ships of both factions, not in id order of creation.
        for (int32_t id : {50003, 50001})
            place(*server, new Spaceship(SPACEUNIT_SPACESHIP), id, 1, server->getFaction(1)->homeSystemID);
        // The only ship of faction 0. A payload for faction 1 must leave it out.
        place(*server, new Spaceship(SPACEUNIT_SPACESHIP), 50002, 0, server->getFaction(0)->homeSystemID);
        place(*server, new DeepSpaceStructure(), 50004, 1, server->getFaction(1)->homeSystemID);
        server->setDiplomacyStatus(0, 1, 3);
        server->setDiplomacyRequestStatus(0, 1, 2, false);
        // The first test expects the client to take over this round time but to start at round 1,
        // not 9.
        server->roundTime = 33;
        server->round = 9;
    }

    // Only slots 0..2 remain.
    static GameCreationParameters* trimmed(GameCreationParameters* parameters)
    {
        // Copied by value, because the loop still reads the old definitions after the parameters
        // are cleared.
        const auto keep = parameters->getFactionDefinitions();
        parameters->clearFactionDefinitions();
        for (int id = 0; id < 3; ++id) {
            const FactionDefinition& d = *keep.at(id);
            auto copy = parameters->addFactionDefinition(id, d.teamID, d.name, d.race, d.primary, d.secondary,
                                                         d.cameraStarsystemID, d.position, d.pivot);
            // addFactionDefinition takes neither of these two values. Without copying them the
            // slots would lose the open, closed and player kinds that decide which of them get a
            // faction.
            copy->slotStatus = d.slotStatus;
            copy->playerType = d.playerType;
        }
        return parameters;
    }

    BitStream payloadFor(int32_t factionID) const
    {
        BitStream stream;
        writeGameDataStream(*server, factionID, stream);
        return stream;
    }

    std::unique_ptr<GameData> server;
};

// Filters by kind so that other entries of the unit table, such as planets, stay out of the
// comparison. The result is a set, so the order of arrival does not matter.
std::set<int32_t> unitIdsOfKinds(const GameData& data, std::set<int32_t> kinds)
{
    std::set<int32_t> ids;
    for (const auto& entry : data.getSpaceUnits())
        if (kinds.count(entry.second->unitType))
            ids.insert(entry.first);
    return ids;
}
} // namespace

TEST_F(GameDataStreamTest, ClientGetsItsOwnUnitsTheGalaxyAndTheTables)
{
    // Three slots but two factions, since the closed slot 2 makes none.
    ASSERT_EQ(server->getFactions().size(), 2u);
    BitStream stream = payloadFor(1);
    GameData client("Client", stream);
    ASSERT_TRUE(client.isInitialised());
    EXPECT_EQ(client.getFactions().size(), 2u);
    // Faction 1's two ships and its structure; 50002 belongs to faction 0 and must be missing.
    const std::set<int32_t> sent{50001, 50003, 50004};
    EXPECT_EQ(unitIdsOfKinds(client, {SPACEUNIT_SPACESHIP, SPACEUNIT_DEEPSPACESTRUCTURE}), sent);
    EXPECT_EQ(client.getFaction(1)->homeSystemID, server->getFaction(1)->homeSystemID);
    EXPECT_EQ(client.getFaction(1)->exploredStarsystems.count(server->getFaction(1)->homeSystemID), 1u);
    EXPECT_EQ(client.getGalaxy()->getStarsystemMap().size(), server->getGalaxy()->getStarsystemMap().size());
    EXPECT_EQ(client.roundTime, 33);
    EXPECT_EQ(client.round, 1);
    EXPECT_EQ(client.getDiplomacyStatus(0, 1), 3);
    EXPECT_EQ(client.getDiplomacyRequestStatus(0, 1), 2);
    // The request was set from 0 to 1 only, so the other direction must still be 0.
    EXPECT_EQ(client.getDiplomacyRequestStatus(1, 0), 0);
    EXPECT_TRUE(logHas("Client GameData init from stream: created faction 1"));
    EXPECT_TRUE(logHas("GameData::init: Got 3 units"));
    // Less than one byte may remain, which shows that the reader used up everything the writer
    // wrote.
    EXPECT_EQ(stream.getNumberOfUnreadBits() < 8, true);
}

TEST_F(GameDataStreamTest, DiagonalReadsAsOwnWhateverWasSent)
{
    // Differs from the expected 1, so a client that copied the table as sent would show 4 at (1,
    // 1).
    server->setDiplomacyStatus(1, 1, 4);
    BitStream stream = payloadFor(0);
    GameData client("Client", stream);
    ASSERT_TRUE(client.isInitialised());
    for (int32_t a = 0; a < GameData::DIPLOMACY_IDS; ++a)
        EXPECT_EQ(client.getDiplomacyStatus(a, a), 1);
}

TEST_F(GameDataStreamTest, FactionWithoutUnitsAndUnitsTheStreamCannotCarry)
{
    // A rocket of faction 0 has no stream form: it is left out and the count says so.
    auto* rocket = new Rocket();
    place(*server, rocket, 50010, 0, server->getFaction(0)->homeSystemID);
    // 50002 was the only unit of faction 0 that can be sent. With it gone just the rocket is left,
    // and the count written must be 0; a count of 1 would make the client look for a unit record
    // that is not there.
    for (int32_t id : {50002})
        server->removeAndDestroySpaceUnit(id, false);
    BitStream stream = payloadFor(0);
    GameData client("Client", stream);
    ASSERT_TRUE(client.isInitialised());
    EXPECT_TRUE(unitIdsOfKinds(client, {SPACEUNIT_SPACESHIP, SPACEUNIT_ROCKET}).empty());
    EXPECT_TRUE(logHas("GameData::init: Got 0 units"));
    EXPECT_TRUE(logHas("unit 50010 not sent"));
}

TEST_F(GameDataStreamTest, EveryCutPayloadIsRefused)
{
    const BitStream whole = payloadFor(1);
    const size_t bits = whole.getWriteOffset();
    // Cuts at every whole byte and always drops at least 8 bits. With 100 bits the cuts are 0, 8
    // and so on up to 88, as 96 + 8 is past the end.
    for (size_t cut = 0; cut + 8 <= bits; cut += 8) {
        SCOPED_TRACE(cut);
        BitStream shorter = firstBitsOf(whole, cut);
        GameData client("Client", shorter);
        ASSERT_FALSE(client.isInitialised());
    }
    EXPECT_TRUE(logHas("GameData::init: payload refused: "));
}

TEST_F(GameDataStreamTest, HostileCountsAndUnknownKindsAreRefused)
{
    // Writes the start of a payload by hand, up to and including a claimed faction count.
    auto prefix = [&](int32_t factions) {
        BitStream stream;
        server->getCreationParameters()->writeToBitStream(stream);
        stream.writeInt32(0);
        stream.writeInt32(factions);
        return stream;
    };
    // The count 3 is small enough to look real, but is one more than the definitions make. The 64
    // zero words keep the stream from ending right behind the count.
    for (int32_t count : {INT32_MIN, -1, 17, INT32_MAX, 3}) {
        SCOPED_TRACE(count);
        BitStream stream = prefix(count);
        for (int i = 0; i < 64; ++i)
            stream.writeInt32(0);
        GameData client("Client", stream);
        EXPECT_FALSE(client.isInitialised());
    }
    // A valid payload whose unit count or first unit type is replaced.
    BitStream none = payloadFor(2);
    // Faction 2 has no units, so its payload ends with the 32-bit unit count. Cutting that off
    // leaves a valid beginning to which another count can be added.
    const size_t unitsAt = none.getWriteOffset() - 32;
    for (int32_t value : {INT32_MAX, 65537, -5}) {
        SCOPED_TRACE(value);
        BitStream stream = firstBitsOf(none, unitsAt);
        stream.writeInt32(value);
        GameData client("Client", stream);
        EXPECT_FALSE(client.isInitialised());
    }
    // Rocket and planet are real kinds that the client still must not build from a stream. The
    // zero words behind the kind give the reader data to go on with, so that the stream does not
    // end there.
    for (int32_t kind : {int32_t(SPACEUNIT_ROCKET), int32_t(SPACEUNIT_PLANET), 0, 99}) {
        SCOPED_TRACE(kind);
        BitStream stream = firstBitsOf(none, unitsAt);
        stream.writeInt32(1);
        stream.writeInt32(kind);
        for (int i = 0; i < 32; ++i)
            stream.writeInt32(0);
        GameData client("Client", stream);
        EXPECT_FALSE(client.isInitialised());
    }
    EXPECT_TRUE(logHas("Clientgamedata: createSpaceUnitFromStream: Unhandled unit type:rocket"));
    EXPECT_TRUE(logHas("GameData::init: payload refused: unit count out of range"));
    EXPECT_TRUE(logHas("GameData::init: payload refused: faction count out of range"));
}

TEST_F(GameDataStreamTest, MoreFactionsSentThanTheDefinitionsMakeIsRefused)
{
    // Three blocks claimed where the definitions make two.
    BitStream stream;
    server->getCreationParameters()->writeToBitStream(stream);
    stream.writeInt32(0);
    stream.writeInt32(3);
    // 91 zero words, so that the client meets the wrong count before it runs out of data.
    for (int i = 0; i < 3 * 9 + 64; ++i)
        stream.writeInt32(0);
    GameData client("Client", stream);
    EXPECT_FALSE(client.isInitialised());
    EXPECT_TRUE(logHas("3 factions sent, the definitions make 2"));
}

TEST_F(GameDataStreamTest, ClientFactionGetsTheServersLayoutCategoriesInPlaceOfItsOwn)
{
    Faction* sent = server->getFaction(1);
    // Leaves the server's faction with exactly one category, so that any category the client's
    // faction made for itself would show up in the count below.
    sent->layoutCategories.clear();
    sent->layoutCategories.getOrCreateCategory("_user_spaceships")
        ->putLayout("7", new SpaceshipLayout(L"Scout", 7, nullptr), false);
    BitStream stream = payloadFor(1);
    GameData client("Client", stream);
    ASSERT_TRUE(client.isInitialised());
    const auto& categories = client.getFaction(1)->layoutCategories.getCategories();
    ASSERT_EQ(categories.size(), 1u);
    ASSERT_EQ(categories.count("_user_spaceships"), 1u);
    const auto& layouts = categories.at("_user_spaceships")->layouts;
    ASSERT_EQ(layouts.size(), 1u);
    EXPECT_EQ(layouts.begin()->first, "7");
    EXPECT_EQ(layouts.begin()->second->name, L"Scout");
}
