// A whole computer-only match: three computer factions on the tiny star cluster (the host's own faction takes
// part in nothing) play through the real server and AI system to a winner or to round 100, at the lobby's
// settings. Judged as a whole, not by its first good round: colonies are still founded after round 30, ships
// still change system in the last 20 rounds, Attack plans run, no ship holds one order queue for more than 10
// rounds, no battle runs its whole combat turn without a hit, research goes on after round 15, and the match
// has a winner. Each check prints its figures; the ones whose repair has not landed report as waiting. That
// the match runs its rounds at all, every phase answered within the harness's frame budget, must hold now.
#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>

#include "E2eMatchTest.h"
#include "client/Client.h"
#include "core/Utilities.h"
#include "e2e/support/ComputerMatch.h"
#include "e2e/support/LongMatchRecord.h"
#include "e2e/support/PlayerScript.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/UnitCommandType.h"
#include "network/BattleRecord.h"
#include "network/Server.h"
#include "statistics/BattleLogData.h"
#include "support/RepairStatus.h"

namespace {

constexpr int LAST_ROUND = 100;
constexpr int COLONY_ROUND = 30;    // colonies founded after this round
constexpr int MOVING_ROUNDS = 20;   // ships change system in this many last rounds
constexpr int HOLD_ROUNDS = 10;     // no queue held longer
constexpr int RESEARCH_ROUND = 15;  // research goes on after this round
constexpr int DEEP_TREE_ROUND = 80; // the trees hold something to research until here
// A round is its phases, each within the harness's budget; one battle_main at most takes a whole budget.
constexpr int ROUND_FRAME_LIMIT = 3 * ComputerMatch::BATTLE_BUDGET;

using FactionRound = LongMatchRecord::FactionRound;

class ComputerLongMatch : public E2eMatchTest {
protected:
    void describeFailure() override
    {
        if (match)
            std::cout << "  phases: " << match->host().describePhases() << "\n";
    }
    void releaseMatch() override
    {
        record.reset();
        match.reset();
    }

    // Sums a figure of the computer factions over rounds first..last (1-based, clipped to the rounds played).
    template <typename Figure>
    int sum(int32_t faction, int first, int last, Figure figure) const
    {
        int total = 0;
        const auto& rounds = record->rounds();
        for (int round = std::max(first, 1); round <= std::min<int>(last, rounds.size()); ++round) {
            const auto found = rounds[round - 1].find(faction);
            if (found != rounds[round - 1].end())
                total += figure(found->second);
        }
        return total;
    }
    int played() const { return static_cast<int>(record->rounds().size()); }

    // Every ten rounds: planets / living ships (built so far) / technologies (researchable) / battles so far
    // per faction.
    void printRounds() const
    {
        for (int round = 1; round <= played(); ++round) {
            if (round != 1 && round % 10 != 0 && round != played())
                continue;
            std::cout << "  round " << round << ":";
            for (int32_t faction : record->computers()) {
                const FactionRound& at = record->rounds()[round - 1].at(faction);
                int battles = 0;
                for (const LongMatchRecord::Battle& battle : record->battles())
                    battles += battle.round <= round && std::count(battle.factions.begin(), battle.factions.end(), faction)
                                   ? 1
                                   : 0;
                std::cout << " | faction " << faction << " " << at.planets << " planets, " << at.livingShips
                          << " ships (" << at.shipsBuilt << " built), " << at.technologies << " technologies ("
                          << at.researchable << " open" << (at.researching ? ", researching" : "") << "), "
                          << battles << " battles";
            }
            std::cout << "\n";
        }
    }

    std::unique_ptr<ComputerMatch> match;
    std::unique_ptr<LongMatchRecord> record;
};

} // namespace

TEST_F(ComputerLongMatch, ThreeComputersPlayAWholeMatchOnTheTinyCluster)
{
    const auto began = std::chrono::steady_clock::now();
    seedRandom(102);
    match = std::make_unique<ComputerMatch>(environment);
    ASSERT_TRUE(match->start(3)) << match->error();
    const std::vector<int32_t> computers = match->computerFactions();
    ASSERT_EQ(computers.size(), 3u);
    record = std::make_unique<LongMatchRecord>(*match->host().getServer(), computers);

    // The match itself: every round reaches the next one's strategy_main, no phase staying longer than the
    // frame budget and no round longer than a few budgets (phases going round without the round ending).
    long frames = 0;
    int stalledAt = 0;
    int32_t winner = -1;
    ASSERT_EQ(match->script().round(), 1);
    record->recordRound(1);
    while (match->script().round() < LAST_ROUND && winner == -1) {
        const int round = match->script().round();
        int roundFrames = 0;
        const bool next = match->runUntil(
            [&] {
                ++frames;
                record->recordFrame();
                return match->script().round() > round || ++roundFrames > ROUND_FRAME_LIMIT;
            },
            ComputerMatch::BATTLE_BUDGET);
        if (!next || match->script().round() == round) {
            stalledAt = round;
            break;
        }
        ASSERT_EQ(match->script().round(), round + 1) << "a round was skipped";
        record->recordRound(match->script().round());
        winner = record->winner();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::cout << "  computer-only match: " << played() << " rounds, " << frames << " frames, " << seconds
              << " s\n";
    printRounds();
    ASSERT_EQ(stalledAt, 0) << "round " << stalledAt << " never ended; phases: " << match->host().describePhases();
    ASSERT_TRUE(winner != -1 || played() == LAST_ROUND) << "the match ended after " << played() << " rounds";

    // Colonies after round 30: planets gained from nobody in rounds 31 on. Colony ships left frozen in enemy
    // homes (stale orders after battles) stop colonisation: AI behaviour, 106.
    {
        const auto founded = [](const FactionRound& r) { return r.founded; };
        const auto taken = [](const FactionRound& r) { return r.taken; };
        std::ostringstream figures;
        int late = 0;
        for (int32_t faction : computers) {
            const int after = sum(faction, COLONY_ROUND + 1, LAST_ROUND, founded);
            figures << " faction " << faction << ": " << sum(faction, 1, COLONY_ROUND, founded) << " founded by round "
                    << COLONY_ROUND << ", " << after << " after, " << sum(faction, 1, LAST_ROUND, taken) << " taken;";
            late += after;
        }
        const int unowned = record->unownedPlanetsAt(COLONY_ROUND);
        figures << " unowned planets at round " << COLONY_ROUND << ": " << unowned;
        std::cout << "  colonies:" << figures.str() << "\n";
        // (A match won by round 30, or a galaxy with every planet taken, has nothing left to found.)
        repair_status::step(late > 0 || played() <= COLONY_ROUND || unowned == 0, 106,
                            "no colony founded after round " + std::to_string(COLONY_ROUND) + ";" + figures.str());
    }

    // Ships moving in the last 20 rounds: every faction with ships moves one. Ships frozen by leftover orders:
    // AI behaviour, 106.
    {
        const int first = std::max(1, played() - MOVING_ROUNDS + 1);
        std::ostringstream figures;
        bool allMoved = true;
        for (int32_t faction : computers) {
            const int early = sum(faction, 1, first - 1, [](const FactionRound& r) { return r.shipsChangedSystem; });
            const int late = sum(faction, first, played(), [](const FactionRound& r) { return r.shipsChangedSystem; });
            const int ships = sum(faction, first, played(), [](const FactionRound& r) { return r.livingShips; });
            figures << " faction " << faction << ": " << early << " system changes in rounds 1-" << first - 1 << ", "
                    << late << " in " << first << "-" << played() << ";";
            allMoved = allMoved && (late > 0 || ships == 0);
        }
        std::cout << "  ships moving:" << figures.str() << "\n";
        repair_status::step(allMoved, 106, "a faction moved no ship in the last rounds;" + figures.str());
    }

    // Attack plans: held at a round's start by any agent. The goal can never be chosen without the enemy's
    // ships among the facts: AI behaviour, 106.
    {
        std::ostringstream figures;
        int attacks = 0;
        for (int32_t faction : computers) {
            figures << " faction " << faction << ":";
            for (int goal = 1; goal < AI_GOAL_COUNT; ++goal) {
                const int held =
                    sum(faction, 1, played(), [goal](const FactionRound& r) { return r.plansByGoal[goal]; });
                figures << " " << LongMatchRecord::goalName(goal) << " " << held;
                attacks += goal == AI_GOAL_ATTACK ? held : 0;
            }
            figures << ";";
        }
        std::cout << "  plans held at round starts:" << figures.str() << "\n";
        repair_status::step(attacks > 0, 106, "no Attack plan ran;" + figures.str());
    }

    // Queues held unchanged: a move that waits for ever behind a battle's last order. AI behaviour, 106.
    {
        LongMatchRecord::HeldQueue worst;
        int over = 0;
        for (const auto& entry : record->longestHolds()) {
            over += entry.second.rounds > HOLD_ROUNDS ? 1 : 0;
            if (entry.second.rounds > worst.rounds)
                worst = entry.second;
        }
        std::ostringstream figures;
        figures << " " << over << " of " << record->longestHolds().size() << " ships held one queue over "
                << HOLD_ROUNDS << " rounds; longest: ship " << worst.ship << " (faction " << worst.faction << ") "
                << worst.rounds << " rounds to round " << worst.lastRound << ":" << worst.queue;
        std::cout << "  held queues:" << figures.str() << "\n";
        repair_status::step(over == 0, 106, "ships held one queue too long;" + figures.str());
    }

    // Battles through their whole combat turn without a hit: battles of units that cannot hurt each other
    // should end.
    {
        const float turn = record->combatTurnSeconds();
        int ran = 0, full = 0, idle = 0;
        size_t hits = 0, idleShots = 0;
        int silent = 0;
        std::set<int> fullRounds;
        std::string example, firing;
        for (const LongMatchRecord::Battle& battle : record->battles()) {
            if (!battle.running)
                continue;
            ++ran;
            hits += battle.hits;
            const bool wholeTurn = turn > 0.0f && battle.elapsed >= turn - 1.0f;
            full += wholeTurn ? 1 : 0;
            if (wholeTurn)
                fullRounds.insert(battle.round);
            if (wholeTurn && battle.hits == 0) {
                idleShots += battle.shots;
                silent += battle.shots == 0 ? 1 : 0;
                if (battle.shots > 0 && firing.empty())
                    firing = " first that fired: round " + std::to_string(battle.round) + ", system " +
                             std::to_string(battle.starsystem) + ", " + std::to_string(battle.shots) + " shots;" +
                             battle.present;
            }
            if (wholeTurn && battle.hits == 0 && ++idle == 1)
                example = " first: round " + std::to_string(battle.round) + ", system " +
                          std::to_string(battle.starsystem) + ", " + std::to_string(battle.factions.size()) +
                          " factions, " + std::to_string(battle.shots) + " shots;" + battle.present;
        }
        std::ostringstream figures;
        figures << " " << ran << " battles ran, " << full << " for the whole " << turn << " s turn (in "
                << fullRounds.size() << " rounds), " << idle << " of them without a hit (" << silent
                << " without a shot, " << idleShots << " shots fired in the others); " << hits << " hits in all;"
                << example << firing;
        std::cout << "  battles:" << figures.str() << "\n";
        // A battle whose ships never fire is one whose computers never brought their ships within reach of
        // each other (AI behaviour, 106); one that fires for its whole turn and never hits is the battles'.
        repair_status::step(silent == 0, 106, "battles ran their whole turn without a shot;" + figures.str());
        repair_status::step(idle - silent == 0, 103, "battles fired for their whole turn without a hit;" + figures.str());
    }

    // Research after round 15. A computer takes a technology whenever one is open (it does today, so that
    // must hold); a faction with nothing left to research before round 80 is the trees' fault (content, 107).
    {
        std::ostringstream figures;
        int idleWithChoices = 0, dry = 0;
        for (int32_t faction : computers) {
            const int researching = sum(faction, RESEARCH_ROUND + 1, played(), [](const FactionRound& r) {
                return r.researching ? 1 : 0;
            });
            const int idleOpen = sum(faction, RESEARCH_ROUND + 1, played(), [](const FactionRound& r) {
                return !r.researching && r.researchable > 0 ? 1 : 0;
            });
            const int empty = sum(faction, RESEARCH_ROUND + 1, DEEP_TREE_ROUND, [](const FactionRound& r) {
                return !r.researching && r.researchable == 0 ? 1 : 0;
            });
            const FactionRound& at = record->rounds()[std::min(RESEARCH_ROUND, played()) - 1].at(faction);
            const FactionRound& end = record->rounds().back().at(faction);
            figures << " faction " << faction << ": " << at.technologies << " technologies at round " << RESEARCH_ROUND
                    << ", " << end.technologies << " at the end, researching in " << researching << " rounds after "
                    << RESEARCH_ROUND << ", idle with choices in " << idleOpen << ", nothing left in " << empty
                    << " rounds before " << DEEP_TREE_ROUND + 1 << ";";
            idleWithChoices += idleOpen;
            dry += empty;
        }
        std::cout << "  research:" << figures.str() << "\n";
        EXPECT_EQ(idleWithChoices, 0) << "computers left research open;" << figures.str();
        repair_status::step(dry == 0, 107, "research ran dry;" + figures.str());
    }

    // A winner by the victory monitor within the 100 rounds: computers that attack, 106.
    std::cout << "  winner: " << (winner == -1 ? std::string("none") : "faction " + std::to_string(winner))
              << " after " << played() << " rounds\n";
    repair_status::step(winner != -1, 106, "no winner in " + std::to_string(played()) + " rounds");
}

// A skirmish's opponent: one computer against the host, who stays at home and only ends rounds, on the tiny
// cluster at the lobby's settings. Within 25 rounds the computer's armed ships should come to the host's home
// and fight there (a battle in that system with both sides and an armed ship of the computer); the computer's
// armed ships, the rounds it first explored the host's home and saw a ship of the host are printed.
TEST_F(ComputerLongMatch, OneComputerComesToThePlayersHomeAndFights)
{
    constexpr int ATTACK_ROUNDS = 25;
    seedRandom(102);
    match = std::make_unique<ComputerMatch>(environment);
    ASSERT_TRUE(match->start(1)) << match->error();
    ASSERT_EQ(match->computerFactions().size(), 1u);
    const int32_t computer = match->computerFactions().front();
    const int32_t player = match->host().getServer()->getFactionOfClient(match->host().getClient()->getClientId());
    GameData& server = match->serverMatch();
    const Faction* own = server.getFaction(player);
    const Faction* opponent = server.getFaction(computer);
    ASSERT_TRUE(own && opponent);
    const int32_t home = own->homeSystemID;

    int explored = 0, sighted = 0, battleRound = 0;
    size_t shots = 0;
    const auto armedShips = [&] {
        int count = 0;
        for (const auto& entry : server.getSpaceUnits()) {
            const SpaceUnit* unit = entry.second;
            count += unit && unit->factionID == computer && unit->unitType == SPACEUNIT_SPACESHIP && !unit->destroyed &&
                             unit->isCommandAllowed(UNITCOMMAND_ATTACK)
                         ? 1
                         : 0;
        }
        return count;
    };
    while (match->script().round() < ATTACK_ROUNDS && battleRound == 0) {
        const int round = match->script().round();
        ASSERT_TRUE(match->runUntil(
            [&] {
                for (const auto& entry : match->host().getServer()->getBattles()) {
                    const BattleRecord* battle = entry.second;
                    if (battle && battle->starsystemId == home && battle->hasFaction(computer) &&
                        battle->hasFaction(player)) {
                        // Armed ships of the computer there: a colony ship or miner that strays in is no attack.
                        GameData::UnitMap present;
                        server.getSpaceUnitsInStarsystem(present, home);
                        for (const auto& unit : present)
                            if (unit.second && unit.second->factionID == computer && !unit.second->destroyed &&
                                unit.second->unitType == SPACEUNIT_SPACESHIP &&
                                unit.second->isCommandAllowed(UNITCOMMAND_ATTACK))
                                battleRound = round;
                        if (battle->log)
                            shots = std::max(shots, battle->log->shots.size());
                    }
                }
                if (!explored && opponent->hasExplored(home))
                    explored = round;
                for (const auto& entry : server.getSpaceUnits())
                    if (!sighted && entry.second && entry.second->factionID == player &&
                        entry.second->unitType == SPACEUNIT_SPACESHIP && opponent->knowsSpaceUnit(entry.first))
                        sighted = round;
                return match->script().round() > round;
            },
            ComputerMatch::BATTLE_BUDGET))
            << "round " << round << " never ended";
    }
    std::cout << "  one computer against a player at home: home explored in round " << explored
              << ", a ship of the player seen in round " << sighted << ", " << armedShips()
              << " armed ships of the computer in round " << match->script().round() << ", battle with its armed ships at home in round "
              << battleRound << " (" << shots << " shots)\n";
    repair_status::step(battleRound > 0, 106,
                        "the computer's armed ships come to the player's home and fight within " +
                            std::to_string(ATTACK_ROUNDS) + " rounds (home explored in round " +
                            std::to_string(explored) + ", a ship of the player seen in round " +
                            std::to_string(sighted) + ")");
}
