// Computer opponents play a skirmish on their own: three computer factions on the tiny star cluster (the
// host's own faction takes part in nothing), at war with each other, round after round, at most 40. Each
// finishes research, builds on its planets, founds a colony and sends ships out of its home system, and two of
// them fight a battle in which the attack orders of both pass the server's checks and ships are hit; the
// match stops at the first round where all of that holds. Frames are counted, not real time; every phase has
// the harness's frame budget, so a stall fails instead of hanging.
#include <chrono>
#include <iostream>
#include <map>
#include <memory>
#include <set>

#include "E2eMatchTest.h"
#include "ai/AIAgent.h"
#include "ai/AISystem.h"
#include "ai/planner/AIAction.h"
#include "ai/planner/AIPlanPool.h"
#include "core/Utilities.h"
#include "e2e/support/ComputerMatch.h"
#include "e2e/support/PlayerScript.h"
#include "gamedata/DiplomacyStatus.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/UnitCommandType.h"
#include "network/BattleRecord.h"
#include "network/Server.h"

namespace {

// Counted from the round the match opens in, not as an absolute round number: opening in round 1,
// the loop plays rounds 1 to 40 and stops once the script reports round 41.
constexpr int MAX_ROUNDS = 40;

// A snapshot of one faction. The first three figures mean something only against an earlier
// snapshot; shipsAway is judged by itself, as being zero or not.
struct FactionCounts {
    size_t technologies = 0;
    int planets = 0;
    int finishedComponents = 0;
    int shipsAway = 0;
};

class ComputerOnlyMatch : public E2eMatchTest {
protected:
    void describeFailure() override
    {
        if (!match)
            return;
        std::cout << "  phases: " << match->host().describePhases() << "\n";
        for (int32_t faction : computers) {
            // Counted afresh here, so the arrows show the state at the moment of failure. If the
            // test stopped before the starting figures were stored, start[faction] creates an
            // entry of zeros and the line reads "0 -> now".
            const FactionCounts now = count(faction);
            std::cout << "  faction " << faction << ": technologies " << start[faction].technologies << " -> "
                      << now.technologies << ", planets " << start[faction].planets << " -> " << now.planets
                      << ", finished components " << start[faction].finishedComponents << " -> "
                      << now.finishedComponents << ", ships away " << now.shipsAway << ", attacking "
                      << (attacked.count(faction) ? "yes" : "no") << "\n";
        }
        std::cout << "  battles between computers: " << computerBattles << ", hits seen: " << hit << "\n";
        if (!AISystem::exists())
            return;
        for (int i = 0; i < AISystem::getInstance()->getAgentCount(); ++i) {
            AIAgent* agent = AISystem::getInstance()->getAgent(i);
            if (!agent)
                continue;
            std::cout << "  agent of faction " << agent->getFactionId() << ":";
            AIPlanPool& pool = agent->getPlanPool();
            for (int slot = 0; slot < pool.getSlotCount(); ++slot) {
                const AIPlan& plan = pool.getSlot(slot).getPlan();
                // A goal index of -1 marks a slot without a plan to print.
                if (plan.goalIndex() == -1)
                    continue;
                // The step index is checked against the plan's step list before it is used, and
                // the step's action for null; if either check fails, "?" is printed in place of an
                // action name.
                const int step = plan.getCurrentStep();
                std::cout << " [goal " << plan.goalIndex() << " step "
                          << (step >= 0 && step < static_cast<int>(plan.getSteps().size()) &&
                                      plan.getSteps()[step].action
                                  ? actionName(plan.getSteps()[step].action->getIndex())
                                  : std::string("?"))
                          << "]";
            }
            std::cout << "\n";
        }
        int shown = 0;
        // The counter rises only for lines that match, because && stops before it otherwise; with
        // the increment ahead of the comparison, at most 39 lines are printed.
        for (const std::string& line : logFileLines("logNetwork.txt"))
            if ((line.find("refused") != std::string::npos || line.find("Error") != std::string::npos) &&
                ++shown < 40)
                std::cout << "  refused: " << line << "\n";
        for (const auto& entry : match->serverMatch().getSpaceUnits()) {
            const SpaceUnit* unit = entry.second;
            if (unit && unit->unitType == SPACEUNIT_SPACESHIP && unit->factionID == computers[0])
                std::cout << "  ship " << unit->id << " at " << unit->locationType << "/" << unit->locationID
                          << " commands " << unit->getCommands().size()
                          << (unit->getCommands().empty() ? -1 : unit->getCommands().front().type) << "\n";
        }
        for (const std::string& line : logFileLines("logAI.txt"))
            if (++aiLines < 80)
                std::cout << "  ai: " << line << "\n";
    }
    // A member rather than a local, so the cap of 79 printed AI lines holds for the fixture's
    // whole life, not for each call.
    int aiLines = 0;
    void releaseMatch() override { match.reset(); }

    // Reads the server's match data as it stands now. A faction the data does not know gives all
    // zeros, and zero is never above a starting figure, so everyCheckHolds() then says no.
    FactionCounts count(int32_t factionId) const
    {
        FactionCounts counts;
        GameData& data = match->serverMatch();
        const Faction* faction = data.getFaction(factionId);
        if (!faction)
            return counts;
        counts.technologies = faction->technologies.size();
        for (const Planet* planet : faction->getPlanets()) {
            ++counts.planets;
            // The && chain yields a bool, so a slot adds 1 or 0 whatever getOrder() returns; a
            // finished slot without an order adds nothing.
            for (const auto& slot : planet->getSlots())
                counts.finishedComponents += slot.second && slot.second->buildingFinished && slot.second->getOrder();
        }
        for (const auto& entry : data.getSpaceUnits()) {
            const SpaceUnit* unit = entry.second;
            // locationType has to be tested along with locationID: the id is compared with the
            // home system's id, which makes sense only for a ship located in a star system. Ships
            // with another location type are left out.
            if (unit && unit->factionID == factionId && unit->unitType == SPACEUNIT_SPACESHIP && !unit->destroyed &&
                unit->locationType == LOCATION_STARSYSTEM && unit->locationID != faction->homeSystemID)
                ++counts.shipsAway;
        }
        return counts;
    }

    // What the running battles show this frame: computer battles, accepted attack orders, hits.
    void watchBattles()
    {
        // Battles are sampled, so this has to run on every frame: an order may sit at the front of
        // a queue only briefly. Nothing noted here is taken back, and the facts add up across
        // battles and rounds.
        GameData& data = match->serverMatch();
        for (const auto& entry : match->host().getServer()->getBattles()) {
            const BattleRecord* battle = entry.second;
            if (!battle || battle->state != BattleRecord::STATE_RUNNING)
                continue;
            int computersIn = 0;
            for (int32_t faction : battle->factions)
                computersIn += std::count(computers.begin(), computers.end(), faction) ? 1 : 0;
            // Other factions add nothing to the count, so a battle between the host and one
            // computer gives 1 and is passed over.
            if (computersIn < 2)
                continue;
            // The same battle turns up frame after frame; insert() reports true only the first
            // time its id is seen, so it is counted once.
            if (battlesSeen.insert(battle->id).second)
                ++computerBattles;
            GameData::UnitMap units;
            data.getSpaceUnitsInStarsystem(units, battle->starsystemId);
            for (const auto& unit : units) {
                const SpaceUnit* ship = unit.second;
                if (!ship || ship->unitType != SPACEUNIT_SPACESHIP)
                    continue;
                const auto& queue = ship->getCommands();
                // Only the order at the front counts. An attack waiting behind another order is
                // noted once it moves up, if the battle is still running then.
                if (!queue.empty() && queue.front().type == UNITCOMMAND_ATTACK)
                    attacked.insert(ship->factionID);
                // Measured against the ship's maximum, not against an earlier frame, so a single
                // look is enough: 80 of 100 hitpoints sets it, and it stays set.
                hit = hit || ship->hitpoints < ship->hitpointsmax || ship->destroyed;
            }
        }
    }

    // What the computers are held to: each finishes research and a planet component it ordered, founds a
    // colony and has ships in a star system other than its home, and two of them fight a battle in which
    // attack orders of both passed the server's checks and a ship was hit.
    bool everyCheckHolds() const
    {
        // The economy is judged on the present state, unlike the battle facts, which are
        // remembered. A faction starting with 1 planet needs 2 at the moment of the check; a
        // colony gained and lost again in between does not count.
        for (int32_t faction : computers) {
            const FactionCounts now = count(faction);
            const FactionCounts& before = start.at(faction);
            if (now.technologies <= before.technologies || now.finishedComponents <= before.finishedComponents ||
                now.planets <= before.planets || now.shipsAway == 0)
                return false;
        }
        return computerBattles > 0 && attacked.size() >= 2 && hit;
    }
    // What each faction reached, printed at the end.
    void printEconomy() const
    {
        for (int32_t faction : computers) {
            const FactionCounts now = count(faction);
            std::cout << "  faction " << faction << ": technologies " << start.at(faction).technologies << " -> "
                      << now.technologies << ", planets " << start.at(faction).planets << " -> " << now.planets
                      << ", finished components " << start.at(faction).finishedComponents << " -> "
                      << now.finishedComponents << ", ships away " << now.shipsAway << "\n";
        }
    }

    std::unique_ptr<ComputerMatch> match;
    std::vector<int32_t> computers;
    // Must hold an entry for each computer before everyCheckHolds() or printEconomy() runs: both
    // are const and use at(), which throws for a missing key.
    std::map<int32_t, FactionCounts> start;
    std::set<int> battlesSeen;
    std::set<int32_t> attacked;
    int computerBattles = 0;
    bool hit = false;
};

} // namespace

TEST_F(ComputerOnlyMatch, ThreeComputerFactionsResearchGoOutAndFightEachOther)
{
    const auto began = std::chrono::steady_clock::now();
    // Seeded before the match is created, so that random draws made while it starts already follow
    // this seed.
    seedRandom(61);
    match = std::make_unique<ComputerMatch>(environment);
    ASSERT_TRUE(match->start(3)) << match->error();
    computers = match->computerFactions();
    ASSERT_EQ(computers.size(), 3u);
    GameData& data = match->serverMatch();
    // Visits each pair once: for three factions (0,1), (0,2) and (1,2).
    for (size_t i = 0; i < computers.size(); ++i)
        for (size_t j = i + 1; j < computers.size(); ++j)
            data.setDiplomacyStatus(computers[i], computers[j], DIPLOMACY_WAR);
    // The baseline has to be taken before the first frame is run, or early progress would be
    // missing from the comparison.
    for (int32_t faction : computers)
        start[faction] = count(faction);

    const int firstRound = match->script().round();
    int frames = 0;
    bool held = false;
    bool ended = true;
    while (match->script().round() < firstRound + MAX_ROUNDS) {
        const int round = match->script().round();
        // The condition also does the watching: each time runUntil() evaluates it, a frame is
        // counted and the battles are sampled. It turns true as soon as the round number passes
        // the one noted above.
        ended = match->runUntil([&] {
            ++frames;
            watchBattles();
            return match->script().round() > round;
        }, ComputerMatch::BATTLE_BUDGET);
        if (!ended)
            break;
        // Checked once per finished round, since count() walks the planets and units of the whole
        // match for each faction.
        if (everyCheckHolds()) {
            held = true;
            break;
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    printEconomy();
    std::cout << "  computer-only match: " << match->script().round() - firstRound << " rounds, " << frames
              << " frames, " << computerBattles << " computer battles, " << seconds << " s\n";
    // A stall leaves the loop with held still false, so both expectations fail; this one comes
    // first and names the phases.
    EXPECT_TRUE(ended) << "a phase never ended; phases: " << match->host().describePhases();
    EXPECT_TRUE(held) << "not every behaviour was seen within " << MAX_ROUNDS << " rounds";
}
