// The research choice: the priority pass over every candidate, the fall-back to the first candidate with
// its one random draw, and the request, which reaches the research service through the server as a
// player's does.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ai/AIAgent.h"
#include "ai/modules/AIResearchModule.h"
#include "ai/planner/AIActionTable.h"
#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "core/xml/TempProfile.h"
#include "gamedata/TEchnologyManager.h"
#include "gamedata/Technology.h"
#include "gamedata/TechnologyListener.h"
#include "server/ServerTestSupport.h"

// Subclassing gives access to the server's own members, so the tests can run a request the whole
// way from the module through the server into Faction::actualResearch.
class ResearchServer : public TestServer {
public:
    using TestServer::TestServer;
    // The research service as the server sets it up for a match.
    void startResearchService()
    {
        // The service is a singleton that outlives a single test, so it is handed this server's
        // match each time. mGameData is passed as it stands at the call, which is why SetUp runs
        // attach(match) first.
        mResearchService = TEchnologyManager::getSingleton();
        mResearchService->setGameData(mGameData);
        technologySource.addReceiver(static_cast<TechnologyListener*>(mResearchService), false);
    }
};

// What the computer player sends: "channel first second value".
class SentTechnology : public TechnologyListener {
public:
    void technologyHook(TechnologyMessage& message) override
    {
        // The fields are copied into text at once, because the message is passed by reference and
        // a later receiver may change it.
        sent.push_back(std::to_string(message.channel) + " " + std::to_string(message.firstId) + " " +
                       std::to_string(message.secondId) + " " + std::to_string(message.value));
    }
    std::vector<std::string> sent;
};

class AIResearchModuleTest : public ServerCoreTest {
protected:
    void SetUp() override
    {
        ServerCoreTest::SetUp();
        ResourceMananger::getSingleton()->releaseCategory("TechnologiesNumberId", false);
        match = makeMatch({{1, 0, OCCUPIED, AI_HARD}});
        server.attach(match);
        server.startResearchService();
        // Ahead of the server, so it sees the request as sent (the server stamps the faction into it).
        player.technologySource.addReceiver(&sent, false);
        attachPlayer(server, player, 20, 1);
        faction = match->getFaction(1);
        faction->maxTechlevel = 10;
        // The faction owns the root, which makes the root's followers the candidates. Their level
        // 1 lies below the maxTechlevel of 10 set above.
        root = technology("Humans/Root");
        faction->addTechnology(root);
        agent.setOwner(&player);
    }
    void TearDown() override
    {
        // The player is declared before the recorder and so is destroyed after it; without this
        // its source would still point to a dead receiver.
        player.technologySource.removeReceiver(&sent);
        ResourceMananger::getSingleton()->releaseCategory("TechnologiesNumberId", false);
        ServerCoreTest::TearDown();
    }

    // A technology that follows the root, registered under its number id.
    Technology* follower(const std::string& id)
    {
        Technology* made = technology(id);
        // The link also enters the new technology in root->followTechnologies. Creation order is
        // therefore candidate order, and the follower made first is the one the fall-back takes.
        Technology::linkRequirement(made, root);
        return made;
    }
    Technology* technology(const std::string& id)
    {
        // The size is read before the new element is added: the root from SetUp gets 300, the
        // first follower 301, the next 302.
        technologies.push_back(std::make_unique<Technology>(id, static_cast<int32_t>(technologies.size()) + 300));
        Technology* made = technologies.back().get();
        made->level = 1;
        ResourceMananger::getSingleton()->addResource<Technology>("TechnologiesNumberId",
                                                                   std::to_string(made->numberId), made);
        return made;
    }
    std::string idOf(const Technology* chosen) const { return chosen ? chosen->id : "none"; }

    TempProfile profile{true};
    // Owns the technologies, while the registry, the faction and the root's list hold plain
    // pointers. That is why the category is released with false.
    std::vector<std::unique_ptr<Technology>> technologies;
    ResearchServer server;
    GameData* match = nullptr;
    RecordingPlayer player{true, 3};
    SentTechnology sent;
    AIActionTable actions;
    AIAgent agent{actions};
    Faction* faction = nullptr;
    Technology* root = nullptr;
};

// The priority technology is tried in last and then in first place. The first order is the telling
// one: a search that settled each candidate in turn would stop at Laser1.
TEST_F(AIResearchModuleTest, ThePriorityPassRunsOverEveryCandidateBeforeTheFallBack)
{
    follower("Humans/Weapons/Laser1");
    Technology* special = follower("Humans/Special/Tier1");
    AIResearchModule research(nullptr, &agent.getFactStore(), 1, match);
    EXPECT_EQ(special, research.chooseResearch(nullptr));

    std::reverse(root->followTechnologies.begin(), root->followTechnologies.end());
    EXPECT_EQ(special, research.chooseResearch(nullptr));
}

// Tier10 continues a name ending in Tier1, and the other id differs only in its small h. A prefix
// match or one that ignores case would choose one of them over Laser1.
TEST_F(AIResearchModuleTest, ACandidateThatOnlyContainsAPriorityNameIsNoPriority)
{
    Technology* first = follower("Humans/Weapons/Laser1");
    follower("Humans/ShipConstructions/Tier10");
    follower("humans/ShipConstructions/Tier1");
    AIResearchModule research(nullptr, &agent.getFactStore(), 1, match);
    EXPECT_EQ(first, research.chooseResearch(nullptr));
}

TEST_F(AIResearchModuleTest, TheFallBackDrawsOnceUnlessItsWeightIsZero)
{
    follower("Humans/Weapons/Laser1");
    struct Case {
        const char* weights;
        int draws;
    };
    // For Laser1 the Laser weight counts before the Weapons weight: 0 and 5 together give no draw.
    // A weight for Shield does not concern it, and a missing weight still costs one draw.
    const Case cases[] = {{"<Laser>2</Laser>", 1}, {"<Laser>0</Laser><Weapons>5</Weapons>", 0},
                          {"<Shield>0</Shield>", 1}, {"", 1}};
    for (const Case& c : cases) {
        TiXmlDocument document;
        document.Parse((std::string("<worldValues><research><weights>") + c.weights +
                        "</weights></research></worldValues>").c_str());
        AIResearchModule research(document.RootElement(), &agent.getFactStore(), 1, match);
        // Draws are counted by their trace in the random sequence: take the expected number from
        // seed 11, note the value after them, seed again, let the module choose and compare the
        // next value.
        seedRandom(11);
        for (int i = 0; i < c.draws; ++i)
            randomFloat(0.0f, 1.0f);
        const float expected = randomFloat(0.0f, 1.0f);
        seedRandom(11);
        research.chooseResearch(nullptr);
        EXPECT_EQ(expected, randomFloat(0.0f, 1.0f)) << c.weights;
    }
}

TEST_F(AIResearchModuleTest, TheRequestReachesTheResearchServiceThroughTheServerAsAPlayersDoes)
{
    Technology* colonization = follower("Humans/Special/Colonization1");
    AIResearchModule research(nullptr, &agent.getFactStore(), 1, match);
    research.update(&agent);
    EXPECT_EQ(std::vector<std::string>{"0 20 5 " + std::to_string(colonization->numberId)}, sent.sent);
    EXPECT_EQ(colonization, faction->actualResearch);

    // Nothing more while that research runs.
    follower("Humans/Special/Tier1");
    // Tier1 wins the priority pass in the first test, so its absence here shows that a running
    // research blocks even a preferred candidate.
    research.update(&agent);
    EXPECT_EQ(1u, sent.sent.size());
    EXPECT_EQ(colonization, faction->actualResearch);
}

TEST_F(AIResearchModuleTest, WithoutAnOwnerOrACandidateNothingIsSent)
{
    AIResearchModule research(nullptr, &agent.getFactStore(), 1, match);
    EXPECT_EQ("none", idOf(research.chooseResearch(&agent)));
    follower("Humans/Weapons/Laser1");
    // A candidate exists by now, so the missing owner is the one thing left that can hold the
    // request back.
    AIAgent ownerless(actions);
    research.update(&ownerless);
    EXPECT_TRUE(sent.sent.empty());
    EXPECT_EQ(nullptr, faction->actualResearch);
}
