// Computer factions think every round: in a match with two computer opponents, each has a research running on
// the server once the first strategy_main is reached and, a few rounds on, owns a technology it lacked at the
// start; no phase is held up by their thinking.
#include <map>
#include <memory>
#include <set>

#include "E2eMatchTest.h"
#include "ai/AIClient.h"
#include "ai/AISystem.h"
#include "e2e/support/ComputerMatch.h"
#include "e2e/support/PlayerScript.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/Technology.h"

namespace {

constexpr int MAX_ROUNDS = 10;

class ComputerResearchMatch : public E2eMatchTest {
protected:
    void describeFailure() override
    {
        if (!match)
            return;
        std::cout << "  phases: " << match->host().describePhases() << "\n";
        for (int32_t id : computers) {
            const Faction* faction = match->serverMatch().getFaction(id);
            std::cout << "  faction " << id << ": research "
                      << (faction && faction->actualResearch ? faction->actualResearch->id : "none") << ", "
                      << (faction ? faction->technologies.size() : 0) << " technologies";
            if (faction && faction->actualResearch) {
                const auto progress = faction->researchProgress.find(faction->actualResearch);
                std::cout << ", " << (progress != faction->researchProgress.end() ? progress->second : 0) << " of "
                          << faction->actualResearch->researchPoints << " points, "
                          << (faction->resources ? faction->resources->getResearchPointsPerRound() : -1)
                          << " a round";
            }
            if (faction)
                for (const Technology* each : faction->technologies)
                    std::cout << " [" << each->id << " " << each->level << "]";
            std::cout << "\n";
        }
    }
    void releaseMatch() override { match.reset(); }

    std::set<const Technology*> owned(int32_t id) const
    {
        const Faction* faction = match->serverMatch().getFaction(id);
        return faction ? std::set<const Technology*>(faction->technologies.begin(), faction->technologies.end())
                       : std::set<const Technology*>();
    }
    bool learnedSomething(int32_t id) const
    {
        for (const Technology* each : owned(id))
            if (!atStart.at(id).count(each))
                return true;
        return false;
    }

    std::unique_ptr<ComputerMatch> match;
    std::vector<int32_t> computers;
    std::map<int32_t, std::set<const Technology*>> atStart;
};

} // namespace

TEST_F(ComputerResearchMatch, EachComputerFactionResearchesFromTheFirstRoundAndFinishesATechnology)
{
    match = std::make_unique<ComputerMatch>(environment);
    ASSERT_TRUE(match->start(2)) << match->error();
    computers = match->computerFactions();
    ASSERT_EQ(computers.size(), 2u);
    ASSERT_TRUE(AISystem::exists());
    EXPECT_EQ(2, AISystem::getInstance()->getAgentCount()) << "one agent per computer opponent";
    for (int32_t id : computers)
        atStart[id] = owned(id);

    // The first strategy_main: the agents have thought once.
    ASSERT_TRUE(match->runUntil([&] { return match->script().round() >= 1; })) << match->host().describePhases();
    for (int32_t id : computers) {
        const Faction* faction = match->serverMatch().getFaction(id);
        ASSERT_NE(faction, nullptr);
        EXPECT_NE(faction->actualResearch, nullptr) << "faction " << id << " researches nothing in round 1";
    }

    // Round after round until each has finished a technology, within the bound; every phase completes.
    // Their fleets now go out and may meet: a battle between computers may last its full time.
    const bool learned = match->runUntil(
        [&] {
            if (match->script().round() > MAX_ROUNDS)
                return true;
            for (int32_t id : computers)
                if (!learnedSomething(id))
                    return false;
            return true;
        },
        ComputerMatch::BATTLE_BUDGET);
    EXPECT_TRUE(learned) << "a phase stalled; phases: " << match->host().describePhases();
    for (int32_t id : computers)
        EXPECT_TRUE(learnedSomething(id)) << "faction " << id << " finished no technology in " << MAX_ROUNDS
                                          << " rounds";
}
