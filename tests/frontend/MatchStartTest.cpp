// A whole match start over the network: a scripted client that answers every phase takes a human and a
// computer faction from the lobby to the strategic round and gets its faction's first copy of the match.
#include "FrontendTestSupport.h"

#include "core/ResourceMananger.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/PlanetModel.h"
#include "gamedata/Technology.h"
#include "missions/Mission.h"
#include "network/GameFlowPayloads.h"
#include "network/GameStatePayloads.h"
#include "network/MatchFounder.h"

namespace {

// Checks the founding of a match at three depths: through phases answered by a networked client,
// through runStartGame called directly for a mission, and through a MatchFounder working alone on
// a finished match. The fixture fills the ResourceMananger singleton with four technologies and
// one colony module before a server exists, and the expectations about what a faction knows rest
// on those records. After the network run the tests read the server's own GameData in the same
// process, so they compare pointers as well as values.
class MatchStartTest : public FrontendTest {
protected:
    void SetUp() override
    {
        FrontendTest::SetUp();
        // The registry is a process-wide singleton, so it is dropped and created anew; records
        // left from elsewhere would otherwise mix with the four technologies below.
        ResourceMananger::destroySingleton();
        ResourceMananger* registry = ResourceMananger::getSingleton();
        // Humans play tree 2: two technologies inside the starting level, one above it, one of another tree.
        struct Spec {
            const char* id;
            int tree;
            int level;
        } specs[] = {{"HumanBasics", 2, 0}, {"HumanLevel1", 2, 1}, {"HumanLevel3", 2, 3}, {"XorBasics", 0, 0}};
        // Numbers run from 900 to 903, so no two technologies share one.
        int number = 900;
        for (const Spec& spec : specs) {
            auto* technology = new Technology(spec.id, number++);
            technology->techCore = spec.tree;
            technology->level = spec.level;
            // The start test expects this same 50 back as the research progress of a granted
            // technology.
            technology->researchPoints = 50;
            registry->addResource<Technology>("Technologies", spec.id, technology);
        }
        // The id comes from MatchFounder itself, so the record sits under the very id the founder
        // asks for.
        auto* colony = new PlanetComponentDefinition(MatchFounder::colonyModuleId(0), STRUCTURE_ORBITAL_MODULE);
        colony->onetime.set(MatchFounder::POPULATION_PROPERTY, 1500.0f);
        registry->addResource<PlanetComponentDefinition>("PlanetComponents", colony->id, colony);
    }
    void TearDown() override
    {
        // The base teardown comes first: a match still standing would hold pointers to the
        // technologies released below.
        FrontendTest::TearDown();
        // The registry's own teardown frees its tables, not the records they hold.
        ResourceMananger::getSingleton()->releaseCategory("Technologies", true);
        ResourceMananger::getSingleton()->releaseCategory("PlanetComponents", true);
        ResourceMananger::destroySingleton();
    }
    // Hands out the registry's own pointer. Factions key their technologies and progress by
    // pointer, so an equal but separate object would not be found.
    const Technology* technology(const char* id) const
    {
        return ResourceMananger::getSingleton()->getResource<Technology>("Technologies", id);
    }

};

TEST_F(MatchStartTest, AClientAnsweringEveryPhaseReachesTheRoundWithItsFactionsFirstData)
{
    ASSERT_EQ(0, startServer(true, {{0, OPEN, HUMAN}, {1, OCCUPIED, AI_HARD}}));
    GameCreationParameters* parameters = server->getGameCreationParameters();
    // Set before the player joins, so it is in place when the match is founded. With level 1, the
    // human technologies of level 0 and 1 are granted and the one of level 3 is not.
    parameters->gameSettings.startingTechlevel = 1;
    // Race and tree numbers differ: race 0 researches the technologies whose techCore is 2, while
    // techCore 0 belongs to another race.
    parameters->getFactionDefinition(0)->setRace(0);
    parameters->getFactionDefinition(1)->setRace(1);
    ScriptedClient& player = join(L"Ann", true);
    ASSERT_TRUE(playUntil(player, PHASE_STRATEGY_MAIN)) << gamePhaseName(server->getPhase());

    // The faction's data, in order, after the phase that announces it.
    std::vector<uint8_t> order;
    // Repeats are kept, so a message sent twice fails the comparison just as a wrong order does.
    for (uint8_t id : player.ids())
        if (id == ID_GAMEDATA_BEGIN_MSG || id == ID_GAMEDATA_MSG || id == ID_FACTION_TECH_MSG ||
            id == ID_KNOWN_STARSYSTEMS_MSG)
            order.push_back(id);
    EXPECT_EQ(std::vector<uint8_t>({ID_GAMEDATA_BEGIN_MSG, ID_GAMEDATA_MSG, ID_FACTION_TECH_MSG, ID_KNOWN_STARSYSTEMS_MSG}),
              order);
    BitStream data = player.last(ID_GAMEDATA_MSG);
    EXPECT_NE(nullptr, GameStatePayloads::readGameData(data)) << "the blob decompresses";
    BitStream tech = player.last(ID_FACTION_TECH_MSG);
    // Starts at -1 so that the 0 expected below can only come from the stream.
    int32_t techFaction = -1;
    ASSERT_TRUE(GameStatePayloads::readFactionTechHeader(tech, techFaction));
    EXPECT_EQ(0, techFaction) << "its own faction's, not the computer's";
    EXPECT_TRUE(logged("Server: Sending initial gamedata"));

    GameData* match = server->getGameData();
    ASSERT_NE(nullptr, match);
    // Compares addresses: server and match must share one object, not hold equal copies.
    EXPECT_EQ(match->getCreationParameters(), server->getGameCreationParameters()) << "the match owns them now";
    Faction* faction = match->getFaction(0);
    ASSERT_NE(nullptr, faction);
    // HumanBasics (0) and HumanLevel1 (1) pass the limit of 1, HumanLevel3 does not. XorBasics has
    // level 0 and would pass too, so its absence shows that the tree is checked as well.
    EXPECT_TRUE(faction->hasTechnology(technology("HumanBasics")));
    EXPECT_TRUE(faction->hasTechnology(technology("HumanLevel1")));
    EXPECT_FALSE(faction->hasTechnology(technology("HumanLevel3"))) << "above the starting level";
    EXPECT_FALSE(faction->hasTechnology(technology("XorBasics"))) << "another race's tree";
    // The full 50 researchPoints: a technology granted at the start counts as researched to its
    // end.
    EXPECT_EQ(50, faction->researchProgress[technology("HumanLevel1")]);

    // The cast gives null both for an unknown id and for a unit that is no planet, so one
    // assertion covers both.
    const auto* planet = dynamic_cast<const Planet*>(match->getSpaceUnit(faction->homePlanetID));
    ASSERT_NE(nullptr, planet) << "the home planet";
    EXPECT_EQ(0, planet->factionID);
    bool colonyBuilt = false;
    // Which slot the colony takes is left open; one slot with an order and a finished building is
    // enough.
    for (const auto& slot : planet->getSlots())
        if (slot.second->getOrder() && slot.second->buildingFinished)
            colonyBuilt = true;
    EXPECT_TRUE(colonyBuilt);
    ASSERT_NE(nullptr, planet->getDynamics());
    EXPECT_FLOAT_EQ(1.0f, planet->getDynamics()->moral);
    const int size = planet->getModel() ? planet->getModel()->size : 0;
    EXPECT_EQ(faction->homeSystemID, faction->cameraStarsystemID);
    // The division is done in whole numbers before the cast. A size of 100 gives 100 / 40 = 2 and
    // 100 / 85 = 1, so the offset is (2, 1, 0); without a model the size is 0 and the offset
    // vanishes.
    EXPECT_EQ(planet->position + Ogre::Vector3(static_cast<float>(size / 40), static_cast<float>(size / 85), 0.0f),
              faction->position);
    EXPECT_EQ(planet->position, faction->pivot);

    ASSERT_EQ(1u, server->getAIClients().size()) << "the computer faction has its opponent";
    EXPECT_EQ(L"AIClient 1", server->getAIClients()[0]->mName);
}

TEST_F(MatchStartTest, AMissionMatchGetsTechnologiesButNoColony)
{
    auto* mission = new Mission();
    mission->id = "scenario";
    // The mission is in place before the server is created and the start runs, as it is what sets
    // this match apart from an ordinary one.
    MissionManager::getSingleton()->setMission(mission);
    server = std::make_unique<RecordingServer>(false, true);
    setSlots({{0, OPEN, HUMAN}});
    server->getGameCreationParameters()->getFactionDefinition(0)->setRace(0);
    server->runStartGame();
    GameData* match = server->getGameData();
    ASSERT_NE(nullptr, match);
    EXPECT_EQ(match->getCreationParameters(), server->getGameCreationParameters());
    Faction* faction = match->getFaction(0);
    ASSERT_NE(nullptr, faction);
    // This test sets no starting level, so it asks just for the technology of level 0.
    EXPECT_TRUE(faction->hasTechnology(technology("HumanBasics")));
    // -1 stands for no home planet, which shows that the colony step was left out.
    EXPECT_EQ(-1, faction->homePlanetID);
}

TEST_F(MatchStartTest, AMissingShipFileEndsTheLoadingForThatFactionAndTheRest)
{
    // Run from the fixtures folder: no initial-ship files there, so every faction is left without ships.
    server = std::make_unique<RecordingServer>(makeMatch({{0, 0, OCCUPIED, HUMAN}, {1, 1, OCCUPIED, HUMAN}}), true);
    // The founder is run on the match directly, without phases or clients, so the log lines below
    // come from this one step.
    MatchFounder founder(*server->getGameData());
    founder.loadInitialSpaceships();
    EXPECT_TRUE(server->getGameData()->getSpaceUnits().empty());
    EXPECT_TRUE(logged("Server: cannot load data\\initialSpaceships\\humansSpaceships.xml"));
    EXPECT_FALSE(logged("xorSpaceships.xml")) << "the loading stopped at the first missing file";
}

} // namespace
