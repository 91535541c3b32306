// The view, interface and music instructions: the black screen and the letterbox with the cursor and the
// star system's heads-up screen, the camera on its targets, the mission's view flags, the scene requests,
// the way back to the menu and the music requests.
#include <gtest/gtest.h>

#include <memory>

#include "core/SceneType.h"
#include "missions/Instruction.h"
#include "missions/InstructionFactory.h"
#include "missions/SpeechSignalType.h"
#include "MissionMatchFixture.h"

namespace {

// Feeds instruction labels through the parser, executes or validates what comes out, and compares
// the calls and log lines that the fixture's GUI, host and log recorded. The run helper executes a
// label's instructions in order and deletes them, as the parser returns raw pointers; an empty
// parse fails, so a misspelt name cannot pass as an instruction without effect. The validates
// helper checks them against game data instead. Recordings pile up within a test, so an expected
// list covers everything since the last clear.
void run(const std::string& label)
{
    std::vector<Instruction*> made = parseInstructionLabel(label);
    EXPECT_FALSE(made.empty()) << label;
    for (Instruction* instruction : made) {
        instruction->execute();
        delete instruction;
    }
}

bool validates(const std::string& label, GameData* data)
{
    // The result starts as true, so a label that parses to nothing counts as valid here, whereas
    // run fails on it.
    bool result = true;
    for (Instruction* instruction : parseInstructionLabel(label)) {
        // validate stands left of the && so that it runs for every instruction, even after one has
        // failed; otherwise the later ones would log no errors.
        result = instruction->validate(data) && result;
        delete instruction;
    }
    return result;
}

using ViewInstructions = MissionMatchTest;

TEST_F(ViewInstructions, AllBlackHidesTheCursorUnderTheBlackAndBringsItBack)
{
    run("AllBlack(enabled:true)");
    run("AllBlack(enabled:false)");
    // The comparison includes the order: the cursor goes off before the black appears and is back
    // before the black is taken away.
    EXPECT_EQ((std::vector<std::string>{"cursor off", "show GlassPane/Black", "cursor on", "hide GlassPane/Black"}),
              gui.calls);
}

TEST_F(ViewInstructions, CinemaMoodTakesTheHudAwayAndBringsItBackOnlyInTheStarSystem)
{
    // The instruction names no screen; the one that is active when the mood starts is the one
    // expected to be hidden.
    gui.activeScreen = "StrategyStarsystem";
    run("CinemaMood(enabled:true)");
    EXPECT_EQ((std::vector<std::string>{"hideScreen StrategyStarsystem", "show GlassPane/LetterBoxTop",
                                        "show GlassPane/LetterBoxBottom"}),
              gui.calls);
    gui.calls.clear();
    // With the galaxy map as the scene, switching the mood off removes the two bars but must not
    // ask for the star system's screen.
    host.sceneType = GALAXY_MAP;
    run("CinemaMood(enabled:false)");
    EXPECT_EQ((std::vector<std::string>{"hide GlassPane/LetterBoxTop", "hide GlassPane/LetterBoxBottom"}), gui.calls);
    gui.calls.clear();
    host.sceneType = STARSYSTEM;
    // The mood goes off a second time without having been switched on again, and the screen is
    // still asked for: the scene type at switch-off decides.
    run("CinemaMood(enabled:false)");
    EXPECT_EQ((std::vector<std::string>{"showScreen StrategyStarsystem", "hide GlassPane/LetterBoxTop",
                                        "hide GlassPane/LetterBoxBottom"}),
              gui.calls);
}

TEST_F(ViewInstructions, CameraLooksAtTheCentreOfItsTargets)
{
    addShip(5, 0, 1)->position = Ogre::Vector3(0, 0, 0);
    addShip(6, 1, 1, L"Flagship")->position = Ogre::Vector3(10, 0, 0);
    // The ships at x 0 and x 10 give the centre (0 + 10) / 2 = 5, the look-at point in the second
    // half of the recorded move; the first half is the camera's own position.
    run("Camera(position:0,50,0 targetIDs:5,6)");
    run("Camera(position:1,2,3 targetAliasess:Flagship)");
    run("Camera(position:1,2,3 pivot:4,5,6)");
    // No ship has the ID 99, so four cameras leave three moves. The fatal size check below also
    // protects the indexing after it.
    run("Camera(position:1,2,3 targetIDs:99)");
    ASSERT_EQ(3u, host.cameraMoves.size()) << "a camera without a found target does not move";
    EXPECT_EQ(Ogre::Vector3(0, 50, 0), host.cameraMoves[0].first);
    EXPECT_EQ(Ogre::Vector3(5, 0, 0), host.cameraMoves[0].second);
    EXPECT_EQ(Ogre::Vector3(10, 0, 0), host.cameraMoves[1].second);
    EXPECT_EQ(Ogre::Vector3(4, 5, 6), host.cameraMoves[2].second);
}

TEST_F(ViewInstructions, CameraValidatesItsTargets)
{
    addShip(5, 0, 1, L"Flagship");
    EXPECT_TRUE(validates("Camera(targetAliasess:Flagship targetIDs:5)", server.get()));
    // Both wrong targets must be reported: validation goes on after the unknown alias and logs the
    // unknown ID too, in that order.
    EXPECT_FALSE(validates("Camera(targetAliasess:Ghost targetIDs:77)", server.get()));
    EXPECT_EQ((std::vector<std::string>{"ERROR: InstructionCamera uses unknown SpaceUnitAlias: Ghost",
                                        "ERROR: InstructionCamera uses unknown SpaceUnitID: 77"}),
              logs.lines());
}

TEST_F(ViewInstructions, TheFlagsGoToTheCurrentMissionAndNowhereWithoutOne)
{
    // Executed before a mission is set, the instructions have to do nothing. The later check of
    // fixedCamera on the new mission shows that the value was not kept for it.
    run("FixedCamera(enabled:true) GalaxyMapEnabled(enabled:false) SetPauseEnabled(enabled:false)");
    MissionManager* manager = MissionManager::getSingleton();
    manager->setMission(manager->createEmptyMission());
    Mission* mission = manager->getMission();
    EXPECT_FALSE(mission->fixedCamera);
    run("FixedCamera(enabled:true) GalaxyMapEnabled(enabled:false) SetPauseEnabled(enabled:false)");
    run("SkipBattleInitMenu()");
    EXPECT_TRUE(mission->fixedCamera);
    EXPECT_FALSE(mission->galaxyMapAllowed);
    EXPECT_FALSE(mission->pauseEnabled);
    EXPECT_TRUE(mission->skipBattleInitMenu);
    // The opposite values show that the flags are assigned from the label and not merely latched
    // by the first instruction.
    run("FixedCamera(enabled:false) GalaxyMapEnabled(enabled:true)");
    EXPECT_FALSE(mission->fixedCamera);
    EXPECT_TRUE(mission->galaxyMapAllowed);
}

TEST_F(ViewInstructions, SceneRequestsAndTheWayBackToTheMenu)
{
    run("SwitchToGalaxymap()");
    // With both given the alias wins: Kelvar leads to system 1 although the ID says 2. The ID
    // alone gives 2, and an unknown alias still sends a request, with -1.
    run("SwitchToStarsystem(starsystemID:2 starsystemAlias:Kelvar)");
    run("SwitchToStarsystem(starsystemID:2)");
    run("SwitchToStarsystem(starsystemAlias:Nowhere)");
    const std::vector<std::pair<int32_t, int32_t>> wanted = {{GALAXY_MAP, 0}, {STARSYSTEM, 1}, {STARSYSTEM, 2},
                                                             {STARSYSTEM, -1}};
    ASSERT_EQ(wanted.size(), host.scenes.heard.size());
    for (size_t i = 0; i < wanted.size(); ++i) {
        EXPECT_EQ(MSG_SCENE_CHANGE, host.scenes.heard[i].type);
        EXPECT_EQ(0, host.scenes.heard[i].channel);
        EXPECT_EQ(wanted[i].first, host.scenes.heard[i].first) << i;
        EXPECT_EQ(wanted[i].second, host.scenes.heard[i].second) << i;
    }
    // An unknown alias is logged as an error, yet validation returns true, so the log has to be
    // checked as well as the result.
    EXPECT_TRUE(validates("SwitchToStarsystem(starsystemAlias:Nowhere)", server.get()));
    EXPECT_EQ(std::vector<std::string>{"ERROR: InstructionSwitchToStarsystem has unknown SpaceUnitAlias 'Nowhere'"},
              logs.lines());
    run("BackToMainMenu()");
    EXPECT_EQ(1, host.returnRequests);
}

TEST_F(ViewInstructions, TriggerMusicKeepsWhatItDoesNotName)
{
    run("TriggerMusic(intensity:0.5)");
    // What a label leaves out reaches the host as a value of its own: -3 for the theme in the
    // first request and -1 for the intensity in this one, while hold falls back to false.
    run("TriggerMusic(themeID:4 holdIntensity:true)");
    ASSERT_EQ(2u, host.music.size());
    EXPECT_EQ(-3, host.music[0].theme);
    EXPECT_FLOAT_EQ(0.5f, host.music[0].intensity);
    EXPECT_FALSE(host.music[0].hold);
    EXPECT_EQ(4, host.music[1].theme);
    EXPECT_FLOAT_EQ(-1.0f, host.music[1].intensity);
    EXPECT_TRUE(host.music[1].hold);
}

TEST(SpeechSignalType, TheFourWordsAndNothingElse)
{
    // Whole words are matched with their case: "Single" and "holding" both give -1, although each
    // resembles a valid word.
    const std::vector<std::pair<const char*, int32_t>> cases = {
        {"single", 0}, {"end", 1}, {"begin", 2}, {"hold", 3}, {"", -1}, {"Single", -1}, {"holding", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(c.second, speechSignalTypeFromString(c.first)) << c.first;
}

} // namespace
