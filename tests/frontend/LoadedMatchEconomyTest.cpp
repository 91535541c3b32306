// A match resumed from a savegame: its players get their faction's saved economy with their first copy of
// the match, since that copy's stream carries none and the client would otherwise hold the starting stock
// until the first round end.
#include "FrontendTestSupport.h"

#include "gamedata/Economy.h"
#include "network/GameFlowPayloads.h"
#include "network/UnitPayloads.h"

namespace {

const int RACE1 = 3;
const int RACE2 = 4;

class LoadedMatchEconomyTest : public FrontendTest {
protected:
    // A loaded single-player match whose one human faction holds a stock no starting setting gives.
    void startLoadedServer()
    {
        GameData* match = makeMatch({{0, 0, OCCUPIED, HUMAN}});
        Faction* faction = match->getFaction(0);
        ASSERT_NE(nullptr, faction);
        if (!faction->resources)
            faction->resources = new Economy(faction, nullptr);
        faction->resources->resources.set(RACE1, 1234.0f);
        faction->resources->resources.set(RACE2, 10.0f);
        faction->resources->militaryBudget = 0.25f;
        server = std::make_unique<RecordingServer>(match, true);
        server->getGameCreationParameters()->multiplayer = false;
        profileRecord.serverPort = freeUdpPort();
        server->setPlayerProfile(&profileRecord);
        ASSERT_EQ(0, server->start(nullptr));
        ASSERT_EQ(PHASE_PREGAME_RESUME_GAME, server->getPhase());
    }
};

TEST_F(LoadedMatchEconomyTest, TheFirstCopyOfAResumedMatchComesWithTheSavedEconomy)
{
    startLoadedServer();
    if (HasFatalFailure())
        return;
    ScriptedClient& player = join(L"Ann", true);
    ASSERT_EQ(0, idOf(player).factionId) << "the host takes the match's human faction";
    ASSERT_TRUE(playUntil(player, PHASE_INIT_FINISH)) << gamePhaseName(server->getPhase());
    settle();

    const std::vector<uint8_t> ids = player.ids();
    const auto known = std::find(ids.begin(), ids.end(), ID_KNOWN_STARSYSTEMS_MSG);
    ASSERT_NE(ids.end(), known) << "the first copy was sent";
    EXPECT_NE(ids.end(), std::find(known, ids.end(), ID_ROUND_END_FACTION_MSG)) << "the economy follows it";

    BitStream stream = player.last(ID_ROUND_END_FACTION_MSG);
    Faction received(nullptr);
    received.resources = new Economy(nullptr, nullptr);
    ASSERT_TRUE(UnitPayloads::readRoundEndFaction(stream, received));
    EXPECT_FLOAT_EQ(1234.0f, received.resources->resources.get(RACE1));
    EXPECT_FLOAT_EQ(10.0f, received.resources->resources.get(RACE2));
    EXPECT_FLOAT_EQ(0.25f, received.resources->militaryBudget);
}

} // namespace
