// Computer opponents among themselves: two computer factions whose fleets meet fight the battle out (it runs,
// one side loses ships) and the match goes on to its next rounds; their attack orders reach the server only
// when a ship's target changes, not on every tick of the battle.
#include <map>
#include <memory>
#include <string>

#include "E2eMatchTest.h"
#include "e2e/support/ComputerMatch.h"
#include "e2e/support/PlayerScript.h"
#include "network/BattleRecord.h"
#include "network/GamePhase.h"
#include "network/Server.h"
#include "ships/BulletDatas.h"
#include "support/TestFiles.h"

namespace {

int linesWith(const std::string& text)
{
    int count = 0;
    for (const std::string& line : logFileLines("logNetwork.txt"))
        count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}

// The fight itself takes simulated minutes; the phases around it far less.
constexpr int BATTLE_BUDGET = 6000;

class ComputerBattleMatch : public E2eMatchTest {
protected:
    void describeFailure() override
    {
        if (match)
            std::cout << "  phases: " << match->host().describePhases() << "\n";
        if (match && match->host().getServer())
            for (const auto& entry : match->host().getServer()->getBattles())
                if (entry.second && entry.second->physics)
                    std::cout << "  battle " << entry.first << ": " << entry.second->physics->units.size()
                              << " units, " << entry.second->elapsed << " s, finished "
                              << entry.second->physics->finished << "\n";
        for (int32_t faction : computers)
            std::cout << "  faction " << faction << ": " << match->shipsOf(faction) << " ships\n";
        for (const auto& entry : statesSeen) {
            std::cout << "  battle " << entry.first << " states:";
            for (int state : entry.second)
                std::cout << " " << state;
            std::cout << "\n";
        }
    }
    void releaseMatch() override { match.reset(); }

    // The server's battle states as they change.
    void noteBattleStates()
    {
        for (const auto& entry : match->host().getServer()->getBattles()) {
            if (!entry.second)
                continue;
            std::vector<int>& states = statesSeen[entry.first];
            if (states.empty() || states.back() != entry.second->state)
                states.push_back(entry.second->state);
        }
    }
    bool ran() const
    {
        for (const auto& entry : statesSeen)
            for (int state : entry.second)
                if (state == BattleRecord::STATE_RUNNING)
                    return true;
        return false;
    }

    std::unique_ptr<ComputerMatch> match;
    std::vector<int32_t> computers;
    std::map<int, std::vector<int>> statesSeen;
};

} // namespace

TEST_F(ComputerBattleMatch, TwoComputerFleetsThatMeetFightItOutAndTheMatchGoesOn)
{
    match = std::make_unique<ComputerMatch>(environment);
    ASSERT_TRUE(match->start(2)) << match->error();
    computers = match->computerFactions();
    ASSERT_EQ(computers.size(), 2u);
    const int before = match->shipsOf(computers[0]) + match->shipsOf(computers[1]);
    ASSERT_GT(match->shipsOf(computers[0]), 0);
    ASSERT_GT(match->shipsOf(computers[1]), 0);
    ASSERT_TRUE(match->bringTogether(computers[0], computers[1]));

    const int firstRound = match->script().round();
    const bool roundsPlayed = match->runUntil(
        [&] {
            noteBattleStates();
            return match->script().round() >= firstRound + 2;
        },
        BATTLE_BUDGET);
    EXPECT_TRUE(ran()) << "the computers' battle never ran";
    // One order per ship and target: each ship may take a new target as the nearest one dies or another comes
    // nearer, but an order equal to the one it holds is not sent again (it used to be, ten times a second).
    const int attackOrders = linesWith("taken: command 4");
    std::cout << "  attack orders taken: " << attackOrders << " for " << before << " ships\n";
    EXPECT_GT(attackOrders, 0) << "the computers gave no attack order";
    EXPECT_LE(attackOrders, before * 8) << "attack orders repeated on every tick";
    EXPECT_LT(match->shipsOf(computers[0]) + match->shipsOf(computers[1]), before) << "nobody lost a ship";
    EXPECT_TRUE(roundsPlayed) << "the match stalled; phases: " << match->host().describePhases();
}
