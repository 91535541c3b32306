// The game-state, save and campaign instructions: resources and diplomacy in both copies, the technology
// requests by channel, mission variables, the pending scenario, the checkpoint's name and file, and the
// campaign progress in the profile.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/Logging.h"
#include "core/LocalStatisticsRecord.h"
#include "gamedata/DiplomacyStatus.h"
#include "gamedata/ResourceType.h"
#include "gamedata/SaveGameFile.h"
#include "gamedata/TechCores.h"
#include "gamedata/Technology.h"
#include "missions/Campaign.h"
#include "missions/Instruction.h"
#include "missions/InstructionFactory.h"
#include "missions/instructions/InstructionSave.h"
#include "platform/Paths.h"
#include "MissionMatchFixture.h"

namespace {

// Turns a label into instructions and takes ownership of the raw pointers the parser returns. A
// label that yields nothing fails the test, since otherwise a misspelt one would run no
// instruction and pass unnoticed.
std::vector<std::unique_ptr<Instruction>> parse(const std::string& label)
{
    std::vector<std::unique_ptr<Instruction>> made;
    for (Instruction* instruction : parseInstructionLabel(label))
        made.emplace_back(instruction);
    EXPECT_FALSE(made.empty()) << label;
    return made;
}

// The instructions live only for this call. A test that has to execute the same object twice keeps
// the result of parse instead.
void run(const std::string& label)
{
    for (auto& instruction : parse(label))
        instruction->execute();
}

bool validates(const std::string& label, GameData* data)
{
    bool result = true;
    for (auto& instruction : parse(label))
        result = instruction->validate(data) && result;
    return result;
}

// Reads the stock without checking for null, so the faction must exist in the given copy and have
// its resources.
float ore(const GameData& data, int32_t faction)
{
    return data.getFaction(faction)->resources->resources.get(resourceTypeFromString("ore"));
}

using GameStateInstructions = MissionMatchTest;

TEST_F(GameStateInstructions, AddResourceAddsToTheLocalFactionInBothCopies)
{
    // The same object is executed twice: 50 and 50 make 100 in the server's and the client's copy,
    // so each run adds exactly once per copy. Without a factionID the local faction gets the ore
    // and faction 1 stays at 0.
    auto adding = parse("AddResource(resourceType:ore amount:50)");
    adding.front()->execute();
    adding.front()->execute();
    EXPECT_FLOAT_EQ(100.0f, ore(*server, LOCAL));
    EXPECT_FLOAT_EQ(100.0f, ore(*client, LOCAL));
    EXPECT_FLOAT_EQ(0.0f, ore(*server, 1));
    run("AddResource(resourceType:ore amount:-30 factionID:1)");
    EXPECT_FLOAT_EQ(-30.0f, ore(*server, 1)) << "a negative amount still subtracts";
    EXPECT_FLOAT_EQ(-30.0f, ore(*client, 1));
}

TEST_F(GameStateInstructions, AddResourceValidationLines)
{
    EXPECT_TRUE(validates("AddResource(resourceType:ore amount:5)", server.get()));
    EXPECT_FALSE(validates("AddResource(amount:5)", server.get()));
    EXPECT_FALSE(validates("AddResource(resourceType:gold amount:5)", server.get()));
    // Validation refuses a negative amount with the same line as a missing one, although executing
    // it subtracts, as the test above shows. The valid label logs nothing, so three lines answer
    // the three refused ones.
    EXPECT_FALSE(validates("AddResource(resourceType:ore amount:-5)", server.get()));
    EXPECT_EQ((std::vector<std::string>{"ERROR: InstructionAddResource missing 'resourceType'",
                                        "ERROR: InstructionAddResource has unknown ResourceType 'gold'",
                                        "ERROR: InstructionAddResource missing 'amount'"}),
              logs.lines());
}

TEST_F(GameStateInstructions, SetDiplomacyStateSetsEveryPairInBothCopies)
{
    // Three ids make three pairs: 0-1, 0-2 and 1-2. Each is read in both directions and in both
    // copies, so twelve values must be war.
    run("SetDiplomacyState(factionIDs:0,1,2 state:war)");
    for (GameData* data : {server.get(), client.get()})
        for (auto pair : {std::make_pair(0, 1), std::make_pair(0, 2), std::make_pair(1, 2)}) {
            EXPECT_EQ(DIPLOMACY_WAR, data->getDiplomacyStatus(pair.first, pair.second)) << data->getName();
            EXPECT_EQ(DIPLOMACY_WAR, data->getDiplomacyStatus(pair.second, pair.first)) << data->getName();
        }
    // Ids outside the table or without a faction are skipped; the others still pair.
    run("SetDiplomacyState(factionIDs:0,16,9,1 state:alliance)");
    // The pair 0-1 was at war from the step above, so alliance here proves that the second
    // instruction changed it despite the two ids it skips.
    EXPECT_EQ(DIPLOMACY_ALLIANCE, server->getDiplomacyStatus(0, 1));
    EXPECT_EQ(DIPLOMACY_ALLIANCE, client->getDiplomacyStatus(1, 0));
}

TEST_F(GameStateInstructions, SetFactionInvisibleInBothCopies)
{
    run("SetFactionInvisible(factionID:2)");
    EXPECT_TRUE(server->getFaction(2)->InvisibleForDiplomacy);
    EXPECT_TRUE(client->getFaction(2)->InvisibleForDiplomacy);
    // Faction 7 does not exist in the match, which validation reports with the id. The valid run
    // before it logged nothing.
    EXPECT_FALSE(validates("SetFactionInvisible(factionID:7)", server.get()));
    EXPECT_EQ(std::vector<std::string>{"ERROR: InstructionSetFactionInvisible has unknown FactionID: 7"},
              logs.lines());
}

TEST_F(GameStateInstructions, TechnologyRequestsGoOutOnTheirChannels)
{
    auto technology = std::make_unique<Technology>("laser_1", 31);
    // The registry gets a plain pointer while the test keeps the ownership. The category must
    // therefore be released at the end, before the technology is destroyed, or the registry would
    // point to freed memory.
    ResourceMananger::getSingleton()->addResource<Technology>("Technologies", "laser_1", technology.get());
    struct Case {
        const char* label;
        int32_t channel;
        int32_t value;
        int32_t core;
    };
    // The parameters given decide the channel. A technology goes out on 3 with its number 31, a
    // core with a level on 6 with the level first and the core second, a core alone on 2 with the
    // core first, and a level alone on 5. Where there is no second value it is -1.
    const std::vector<Case> cases = {
        {"SetTechnologyAvailable(tech:laser_1)", 3, 31, -1},
        {"SetTechnologyAvailable(core:Laser level:2)", 6, 2, 4},
        {"SetTechnologyAvailable(core:Plasma)", 2, 7, -1},
        {"SetTechnologyAvailable(level:3)", 5, 3, -1},
    };
    for (const Case& c : cases) {
        // Emptied for each row, so that exactly one message can be expected from each label.
        host.technology.heard.clear();
        run(c.label);
        ASSERT_EQ(1u, host.technology.heard.size()) << c.label;
        EXPECT_EQ(MSG_TECHNOLOGY, host.technology.heard[0].type);
        EXPECT_EQ(c.channel, host.technology.heard[0].channel) << c.label;
        EXPECT_EQ(c.value, host.technology.heard[0].first) << c.label;
        EXPECT_EQ(c.core, host.technology.heard[0].second) << c.label;
    }
    host.technology.heard.clear();
    // None of these sends a request: no parameters, an unknown technology, and a core name in the
    // wrong case, as "laser" does not match "Laser". Only the last one writes to the technology
    // log.
    for (const char* nothing : {"SetTechnologyAvailable()", "SetTechnologyAvailable(tech:warp_9)",
                                "SetTechnologyAvailable(core:laser level:2)"})
        run(nothing);
    EXPECT_TRUE(host.technology.heard.empty());
    EXPECT_EQ(std::vector<std::string>{"## ERROR - TechCores ## techcore 'laser' not found."},
              logFileLines("logTechnology.txt"));
    ResourceMananger::getSingleton()->releaseCategory("Technologies", false);
}

TEST_F(GameStateInstructions, TheTechnologyListenerIsRegisteredOnce)
{
    auto requests = parse("SetTechnologyAvailable(level:3)");
    auto* source = dynamic_cast<EventSource*>(requests.front().get());
    ASSERT_NE(nullptr, source);
    requests.front()->execute();
    requests.front()->execute();
    // One receiver and two messages belong together: if each execution registered the listener
    // again, the second request would be heard twice and the count would be 3.
    EXPECT_EQ(1u, source->getReceiverCount());
    EXPECT_EQ(2u, host.technology.heard.size());
}

TEST_F(GameStateInstructions, SetBoolAndNewScenario)
{
    // Without a value the variable becomes true.
    run("SetBool(id:m01_won)");
    run("SetBool(id:m01_seen value:false)");
    EXPECT_TRUE(MissionManager::getSingleton()->getBoolVar("m01_won"));
    // Setting false stores a variable as well, so there are two after the two calls. Setting
    // m01_won again below changes its value and adds no third.
    ASSERT_EQ(2u, MissionManager::getSingleton()->mBoolVars.size());
    run("SetBool(id:m01_won value:false)");
    EXPECT_FALSE(MissionManager::getSingleton()->getBoolVar("m01_won"));
    EXPECT_EQ(2u, MissionManager::getSingleton()->mBoolVars.size());

    // The instruction only leaves the names with the manager as pending; the test sees no mission
    // loaded by it.
    run("NewScenario(campaign:human scenario:episode-02)");
    EXPECT_EQ("human", MissionManager::getSingleton()->pendingCampaign);
    EXPECT_EQ("episode-02", MissionManager::getSingleton()->pendingScenario);
}

// A null pointer means that there is no campaign or no mission at all, while the text "null" is an
// id that is set but treated as absent. The name is the expected path, empty if it is refused.
struct SaveCase {
    const char* campaign;
    const char* mission;
    const char* name;
};

TEST_F(GameStateInstructions, SaveNamesTheCheckpointByCampaignAndMission)
{
    // The path takes the campaign and the mission where they exist and falls back to the skirmish
    // folder if both are absent. A slash, ".." and a space cannot be part of a folder name here,
    // so the last three rows give an empty name and one log line each, in this order.
    const std::vector<SaveCase> cases = {
        {"human", "episode-01", "missions\\human\\episode-01\\checkpoint.xml"},
        {"human", "null", "missions\\human\\checkpoint.xml"},
        {"human", nullptr, "missions\\human\\checkpoint.xml"},
        {"null", "mission-01", "missions\\mission-01\\checkpoint.xml"},
        {nullptr, "mission-01", "missions\\mission-01\\checkpoint.xml"},
        {nullptr, "null", "skirmish\\checkpoint.xml"},
        {nullptr, nullptr, "skirmish\\checkpoint.xml"},
        {"hu/man", "episode-01", ""},
        {"human", "..", ""},
        {nullptr, "a b", ""},
    };
    MissionManager* manager = MissionManager::getSingleton();
    for (const SaveCase& c : cases) {
        // This campaign lives for one turn of the loop and the manager only points to it, so the
        // pointer is cleared again at the end of the turn.
        Campaign named(c.campaign ? c.campaign : "");
        manager->currentCampaign = c.campaign ? &named : nullptr;
        if (c.mission) {
            auto* mission = manager->createEmptyMission();
            mission->id = c.mission;
            manager->setMission(mission);
        } else {
            manager->setMission(nullptr);
        }
        EXPECT_EQ(c.name, InstructionSave::checkpointName())
            << (c.campaign ? c.campaign : "-") << " / " << (c.mission ? c.mission : "-");
        manager->currentCampaign = nullptr;
    }
    // The refused part is named in the line, whether it came from the campaign or from the
    // mission.
    EXPECT_EQ((std::vector<std::string>{"ERROR: InstructionSave: 'hu/man' cannot name a folder",
                                        "ERROR: InstructionSave: '..' cannot name a folder",
                                        "ERROR: InstructionSave: 'a b' cannot name a folder"}),
              logs.lines());
}

TEST_F(GameStateInstructions, SaveWritesTheCheckpointAndIgnoresItsParameters)
{
    Campaign human("human");
    MissionManager* manager = MissionManager::getSingleton();
    manager->currentCampaign = &human;
    auto* mission = manager->createEmptyMission();
    mission->id = "episode-01";
    manager->setMission(mission);
    // The parameters name a different campaign and scenario on purpose. The file must appear under
    // the current campaign and mission, and none under xor and other.
    run("Save(campaign:xor scenario:other)");
    // Save names use backslashes, so the path is converted before the file system is asked for it.
    const std::string written = toPosixPath(saveGamePath("missions\\human\\episode-01\\checkpoint.xml"));
    EXPECT_TRUE(std::filesystem::exists(written)) << written;
    EXPECT_FALSE(std::filesystem::exists(toPosixPath(saveGamePath("missions\\xor\\other\\checkpoint.xml"))));
    // The campaign is a local object, so the manager must let go of it before the test returns.
    manager->currentCampaign = nullptr;
}

// The profile before the instruction, the label to run, and the profile expected afterwards with
// the number of times it was written.
struct ProgressCase {
    const char* storedCampaign;
    int storedEpisode;
    const char* label;
    const char* campaign;
    int episode;
    int writes;
};

TEST_F(GameStateInstructions, SetNextScenarioMovesTheProfileForwardOnly)
{
    // The rows place human before xor before arthrox. Arthrox 1 stays when xor 2 is set, and human
    // 3 stays when human 2 is set, but both profiles are still written once. "humans" is not one
    // of the three, so its episode 4 does not count and xor 2 replaces it. With episode 0, or none
    // given, nothing is changed or written.
    const std::vector<ProgressCase> cases = {
        {"arthrox", 1, "SetNextScenario(nextCampaign:xor nextEpisode:2)", "arthrox", 1, 1},
        {"humans", 4, "SetNextScenario(nextCampaign:xor nextEpisode:2)", "xor", 2, 1},
        {"human", 1, "SetNextScenario(nextCampaign:human nextEpisode:2)", "human", 2, 1},
        {"human", 3, "SetNextScenario(nextCampaign:human nextEpisode:2)", "human", 3, 1},
        {"human", 1, "SetNextScenario(nextCampaign:human nextEpisode:0)", "human", 1, 0},
        {"human", 1, "SetNextScenario(nextCampaign:human)", "human", 1, 0},
    };
    for (const ProgressCase& c : cases) {
        PlayerProfile profile;
        profile.actualCampaign = c.storedCampaign;
        profile.actualEpisode = c.storedEpisode;
        // The host points to a profile that lives for one turn of the loop, so each row starts
        // from its own stored values.
        host.profile = &profile;
        host.profileWrites = 0;
        run(c.label);
        EXPECT_EQ(c.campaign, profile.actualCampaign) << c.label << " after " << c.storedCampaign;
        EXPECT_EQ(c.episode, profile.actualEpisode) << c.label << " after " << c.storedCampaign;
        EXPECT_EQ(c.writes, host.profileWrites) << c.label;
    }
    // Removes the pointer to the last row's profile and at the same time sets up the case without
    // one. The write count is not reset here: it is still 0 from the last row, so a row added at
    // the end that writes would upset the check below.
    host.profile = nullptr;
    run("SetNextScenario(nextCampaign:xor nextEpisode:2)");
    EXPECT_EQ(0, host.profileWrites) << "no profile, nothing written";
}

// Counts the submits instead of sending anything. The three completed flags are those of the base
// record, so the instruction sets them as it would in the game.
struct RecordingStats : LocalStatisticsRecord {
    void submit() override { ++submits; }
    int submits = 0;
};

// The campaign's last episodes report the reached milestone to the statistics service and store it; a
// campaign outside the races takes the profile over and reports nothing.
TEST_F(GameStateInstructions, SetNextScenarioReportsTheThreeMilestonesWhenTheCampaignIsComplete)
{
    // The three flags are the milestones expected in the statistics. stores counts the submits to
    // them and writes counts the saves of the profile, which can differ.
    struct Case {
        const char* storedCampaign;
        int storedEpisode;
        const char* label;
        const char* campaign;
        int episode;
        bool human, xorDone, arthrox;
        int stores;
        int writes;
    };
    // The milestone follows from the profile as it stands after the step: xor 1 means human is
    // complete, arthrox 1 means xor is, and arthrox 5 means arthrox is. So human 4 moving to xor 1
    // sets the human flag, while arthrox 2 moving to 3 sets none but is still submitted. Without
    // campaignComplete the profile moves and is written with no submit, and episode 0 stops
    // everything.
    const std::vector<Case> cases = {
        {"human", 4, "SetNextScenario(nextCampaign:xor nextEpisode:1 campaignComplete:true)", "xor", 1,
         true, false, false, 1, 1},
        {"xor", 4, "SetNextScenario(nextCampaign:arthrox nextEpisode:1 campaignComplete:true)", "arthrox", 1,
         false, true, false, 1, 1},
        {"arthrox", 4, "SetNextScenario(nextCampaign:arthrox nextEpisode:5 campaignComplete:true)", "arthrox", 5,
         false, false, true, 1, 1},
        // Stored without a milestone: nothing set, stored all the same.
        {"arthrox", 2, "SetNextScenario(nextCampaign:arthrox nextEpisode:3 campaignComplete:true)", "arthrox", 3,
         false, false, false, 1, 1},
        // Progress that does not move still reports what the profile holds.
        {"arthrox", 5, "SetNextScenario(nextCampaign:xor nextEpisode:1 campaignComplete:true)", "arthrox", 5,
         false, false, true, 1, 1},
        {"human", 4, "SetNextScenario(nextCampaign:xor nextEpisode:1)", "xor", 1, false, false, false, 0, 1},
        {"human", 4, "SetNextScenario(nextCampaign:xor nextEpisode:0 campaignComplete:true)", "human", 4,
         false, false, false, 0, 0},
        {"arthrox", 5, "SetNextScenario(nextCampaign:tellur nextEpisode:2 campaignComplete:true)", "tellur", 2,
         false, false, false, 0, 1},
        {"tellur", 2, "SetNextScenario(nextCampaign:human nextEpisode:2)", "human", 2, false, false, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " after " + c.storedCampaign + " " + std::to_string(c.storedEpisode));
        // A new record for each row starts without milestones, so a flag set by one row cannot
        // satisfy the next.
        RecordingStats stats;
        LocalStatisticsRecord::registerInstance(&stats);
        PlayerProfile profile;
        profile.actualCampaign = c.storedCampaign;
        profile.actualEpisode = c.storedEpisode;
        host.profile = &profile;
        host.profileWrites = 0;
        run(c.label);
        // Unregistered right after the run, because the record is destroyed at the end of this
        // turn. The checks below read the local object directly.
        LocalStatisticsRecord::registerInstance(nullptr);
        EXPECT_EQ(c.campaign, profile.actualCampaign);
        EXPECT_EQ(c.episode, profile.actualEpisode);
        EXPECT_EQ(c.human, stats.completedHumanCampaign);
        EXPECT_EQ(c.xorDone, stats.completedXorCampaign);
        EXPECT_EQ(c.arthrox, stats.completedArthroxCampaign);
        EXPECT_EQ(c.stores, stats.submits);
        EXPECT_EQ(c.writes, host.profileWrites);
    }
    host.profile = nullptr;
}

TEST_F(GameStateInstructions, AddTechTeachesOnlyTheClientsCopy)
{
    auto technology = std::make_unique<Technology>("laser_1", 31);
    ResourceMananger::getSingleton()->addResource<Technology>("Technologies", "laser_1", technology.get());
    // Unlike AddResource, this changes one copy only: the local faction knows the technology on
    // the client and not on the server.
    run("AddTech(techID:laser_1)");
    EXPECT_TRUE(client->getFaction(LOCAL)->hasTechnology(technology.get()));
    EXPECT_FALSE(server->getFaction(LOCAL)->hasTechnology(technology.get()));
    EXPECT_TRUE(validates("AddTech(techID:laser_1)", server.get()));
    // Cleared so that the comparison below sees only the line of the refused id.
    logs.clear();
    EXPECT_FALSE(validates("AddTech(techID:warp_9)", server.get()));
    EXPECT_EQ(std::vector<std::string>{"InstructionAddTech has unknown TechID 'warp_9'"}, logs.lines());
    // The registry has to drop its pointer before the technology, which the test owns, is
    // destroyed on return.
    ResourceMananger::getSingleton()->releaseCategory("Technologies", false);
}

} // namespace
