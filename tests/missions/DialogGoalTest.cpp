// The campaign dialogs file and the Dialog goal, against a fake host (speech, keys, speaking marks), a GUI
// access that records the panel, letterbox and round button, and a stepped test clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/HighResTimer.h"
#include "core/KeyMessage.h"
#include "core/ResourceMananger.h"
#include "core/SceneType.h"
#include "missions/DialogTemplates.h"
#include "missions/Mission.h"
#include "missions/MissionGuiAccess.h"
#include "missions/MissionHost.h"
#include "missions/MissionManager.h"
#include "missions/MissionSpeechListener.h"
#include "missions/goals/GoalDialog.h"
#include "MissionTestSupport.h"
#include "support/TestFiles.h"

namespace {

// Time in the tests moves only through this value, so a pause lasts exactly as long as a test
// says. SetUp sets it back to 0 before each test.
double gClock = 0.0;  // microseconds
double steppedClock() { return gClock; }
// The timer's clock counts in microseconds, so the 800 ms pause after s1 is a step of 800000.
void advanceMs(double ms) { gClock += ms * 1000.0; }

// Stands in for the game's speech, key and marking services. It keeps the last signal, mode and
// pan and lists the sentences and marks in order. It holds one speech listener and one key
// listener, so a null pointer after the end proves that the goal unregistered itself.
struct SpeechHost : MissionHost {
    int getCurrentSceneType() const override { return sceneType; }
    void speakStorylineSentence(const std::string& content, const std::string& signal, int32_t mode,
                                float pan) override
    {
        spoken.push_back(content);
        lastSignal = signal;
        lastMode = mode;
        lastPan = pan;
    }
    void stopAllSpeech() override { ++stops; }
    void addSpeechListener(MissionSpeechListener* l) override { listener = l; }
    void removeSpeechListener(MissionSpeechListener* l) override
    {
        // Only the listener that is registered can take itself off, so a goal that unregisters
        // late does not remove its successor.
        if (listener == l)
            listener = nullptr;
    }
    void addKeyListener(MessageReceiver* l) override { keys = l; }
    void removeKeyListener(MessageReceiver* l) override
    {
        if (keys == l)
            keys = nullptr;
    }
    void setUnitSpeaking(int32_t id, bool on) override
    {
        // Switching on and off go into one list, so a test can check their order as well as their
        // number.
        marks.push_back(std::to_string(id) + (on ? " on" : " off"));
    }
    // The speech manager reports on the message (channel as its event).
    void report(int event, const std::string& content)
    {
        // With no listener registered the report is dropped. The tests follow a report with
        // checkAfter(0), because the goal shows its reaction at its next check.
        if (listener)
            listener->post(event, content);
    }
    void release(int32_t code)
    {
        KeyMessage key(nullptr, code, 2);
        // The key goes straight to the registered receiver, as no input loop runs here. Before a
        // start and after a stop there is none, and the key is lost.
        if (keys)
            keys->handleMessage(key);
    }

    int sceneType = STARSYSTEM;
    std::vector<std::string> spoken;
    std::string lastSignal;
    // The mode and the pan start at -9, which no test expects, so a check on them passes only if a
    // sentence was really spoken.
    int32_t lastMode = -9;
    float lastPan = -9.0f;
    int stops = 0;
    MissionSpeechListener* listener = nullptr;
    MessageReceiver* keys = nullptr;
    std::vector<std::string> marks;
};

// Records what the goal asks of the screen. Overlays, screens and shown panels are appended to one
// list of texts, while the panel's visibility and the round button are kept as their latest state.
struct DialogGui : MissionGuiAccess {
    void showOverlay(const std::string& name) override { calls.push_back("show " + name); }
    void hideOverlay(const std::string& name) override { calls.push_back("hide " + name); }
    // The answer comes from the name a test puts in active. Hiding a screen does not clear it, so
    // the screen counts as active until the test changes the name.
    bool isScreenActive(const std::string& name) const override { return name == active; }
    void hideScreen(const std::string& name) override { calls.push_back("hideScreen " + name); }
    void showScreen(const std::string& name) override { calls.push_back("showScreen " + name); }
    void showMissionText(const std::string&, const std::string&) override {}
    void hideMissionText(const std::string&) override {}
    void showTransmission(const std::string& id, const std::string& persona) override
    {
        calls.push_back("panel " + persona + " " + id);
        panelShown = true;
    }
    // Hiding changes the flag and leaves no entry in calls. A "panel ..." entry therefore still
    // matches after the panel is gone, and visibility has to be checked through panelShown.
    void hideTransmission() override { panelShown = false; }
    void removeTransmission() override { ++removals; }
    void setRoundButtonEnabled(bool enabled) override { roundEnabled = enabled; }

    bool has(const std::string& call) const
    {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    std::vector<std::string> calls;
    std::string active;
    bool panelShown = false;
    bool roundEnabled = true;
    int removals = 0;
};

// Each dialog is one case for the loader or the goal: a full sentence, one with a ship and a zero
// wait, a bare one, an id with a leading zero, an id that is a word, a dialog without sentences
// and a repeated id. The numbers in the tests, such as three dialogs loaded and pauses of 800 and
// 50 ms, depend on this text.
const char* const kDialogs = R"(<dialogs>
  <dialog id="1">
    <sentence id="s1" speakerId="commander" wait="800" signalID="humans:1" signalType="begin" panning="0.5"/>
    <sentence id="s2" speakerId="pilot" spaceshipID="10020" wait="0"/>
    <sentence id="s3"/>
  </dialog>
  <dialog id="07"><sentence id="lead"/></dialog>
  <dialog id="empty"/>
  <dialog id="3"/>
  <dialog id="1"><sentence id="second"/></dialog>
</dialogs>)";

class DialogGoalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gClock = 0.0;
        HighResTimer::setTestClock(&steppedClock);
        MissionHost::set(&host);
        MissionManager::setGuiAccess(&gui);
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folder.
        folder = std::filesystem::temp_directory_path() / ("vr-dialogs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        write(kDialogs);
    }
    void TearDown() override
    {
        // The goal goes first, while the host and the GUI access it calls are still installed.
        // Both are members of the fixture, so the global pointers to them must be cleared before
        // the fixture is destroyed.
        goal.reset();
        DialogTemplates::release();
        MissionHost::set(nullptr);
        MissionManager::setGuiAccess(nullptr);
        HighResTimer::setTestClock(nullptr);
        MissionManager::destroySingleton();
        std::error_code ignored;
        // The error code overload does not throw, so a folder that cannot be removed does not fail
        // the test.
        std::filesystem::remove_all(folder, ignored);
    }
    std::string write(const std::string& text)
    {
        const std::string path = (folder / "CampaignDialogs.xml").string();
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before a test loads it. An earlier file of that name is replaced.
        std::ofstream(path) << text;
        return path;
    }
    int load() { return DialogTemplates::load((folder / "CampaignDialogs.xml").string()); }
    // Starts a goal the way a running mission would and keeps it in the fixture for checkAfter.
    // The dialogs must be loaded before this call, or the id is not found.
    GoalDialog& startGoal(const std::string& id, bool cinema = false)
    {
        goal = std::make_unique<GoalDialog>(id);
        // The mood has to be set before start, because start itself brings up the letterbox.
        goal->cinemaMood = cinema;
        goal->start();
        return *goal;
    }
    // Moves the clock on, then checks once.
    bool checkAfter(double ms)
    {
        advanceMs(ms);
        return goal->check();
    }

    MissionLogSandbox logs;
    SpeechHost host;
    DialogGui gui;
    std::filesystem::path folder;
    std::unique_ptr<GoalDialog> goal;
};

TEST_F(DialogGoalTest, FileKeysAreTheIdsAsNumbersAndTheFirstOfAKeyStays)
{
    EXPECT_EQ(load(), 3);  // "1", "7", "3"; the word and the second "1" are refused
    ASSERT_NE(DialogTemplates::find("1"), nullptr);
    // Three sentences show that the first dialog "1" stayed, as the repeated one has a single
    // sentence.
    ASSERT_EQ(DialogTemplates::find("1")->size(), 3u);
    EXPECT_EQ(DialogTemplates::find("1")->front().id, "s1");
    ASSERT_NE(DialogTemplates::find("7"), nullptr);
    // The lookup takes its text as it is, while the loader stores the id as a number: "07" in the
    // file is kept as "7" and found only under that.
    EXPECT_EQ(DialogTemplates::find("07"), nullptr);
    EXPECT_TRUE(DialogTemplates::find("3")->empty());
    // The two refusals go to different logs: the id that is no number to the general one, the
    // repeated id to the one for resources.
    const std::vector<std::string> log = logFileLines("log.txt");
    EXPECT_NE(std::find(log.begin(), log.end(), "ERROR: dialog id 'empty' is not a number"), log.end());
    const std::vector<std::string> registry = logFileLines("logResources.txt");
    EXPECT_NE(std::find(registry.begin(), registry.end(), "resource '1' already exists"), registry.end());
}

TEST_F(DialogGoalTest, UnreadableFileWritesItsPathToTheConsoleAndRegistersNothing)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(DialogTemplates::load((folder / "missing.xml").string()), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    // A search backwards from position 0 can match only at the very start, so this tests that the
    // output begins with the message and its two line breaks.
    EXPECT_EQ(out.rfind("\n\nCould not load XML-File", 0), 0u) << out;
    EXPECT_NE(out.find("missing.xml"), std::string::npos);
    EXPECT_EQ(DialogTemplates::find("1"), nullptr);
}

// The file grows to its size by a sparse tail of zero bytes (the document ends at the first): read at the cap,
// refused one byte over it.
TEST_F(DialogGoalTest, AFileOver16MiBIsNotRead)
{
    struct Case {
        std::uintmax_t size;
        int registered;
    };
    for (const Case& c : {Case{DialogTemplates::MAX_FILE_BYTES, 3}, Case{DialogTemplates::MAX_FILE_BYTES + 1, 0}}) {
        SCOPED_TRACE(c.size);
        const std::string path = write(kDialogs);
        std::filesystem::resize_file(path, c.size);
        // Each size starts with an empty log, so the lines of one round cannot be taken for those
        // of the other.
        clearLogFile("log.txt");
        EXPECT_EQ(DialogTemplates::load(path), c.registered);
        EXPECT_EQ(DialogTemplates::find("1") != nullptr, c.registered > 0);
        const std::vector<std::string> log = logFileLines("log.txt");
        const std::string refused = "ERROR: dialogs file '" + path + "' is larger than 16 MiB: not read";
        // The comparison works both ways: the refusal must be logged when nothing was registered
        // and must be absent when the file was read.
        EXPECT_EQ(std::find(log.begin(), log.end(), refused) != log.end(), c.registered == 0);
        // Without the release, dialogs registered in the first round could still answer find in
        // the second, where none may be there.
        DialogTemplates::release();
    }
}

TEST_F(DialogGoalTest, ADialogKeepsAtMost256Sentences)
{
    std::string text = "<dialogs><dialog id=\"9\">";
    // 300 sentences, x0 to x299, are 44 more than the limit. The dialog is still registered with
    // the first 256, so its last one is x255.
    for (int i = 0; i < 300; ++i)
        text += "<sentence id=\"x" + std::to_string(i) + "\"/>";
    write(text + "</dialog></dialogs>");
    EXPECT_EQ(load(), 1);
    ASSERT_NE(DialogTemplates::find("9"), nullptr);
    EXPECT_EQ(DialogTemplates::find("9")->size(), DialogTemplates::MAX_SENTENCES);
    EXPECT_EQ(DialogTemplates::find("9")->back().id, "x255");
}

TEST_F(DialogGoalTest, SentencesAreSpokenShownAndPausedInTurn)
{
    // Plays dialog "1" from start to end. Each sentence goes through the same steps: spoken with
    // its panel, held until its end is reported, panel hidden, pause, next sentence.
    load();
    GoalDialog& dialog = startGoal("1");
    EXPECT_FALSE(gui.roundEnabled);
    ASSERT_NE(host.keys, nullptr);
    ASSERT_NE(host.listener, nullptr);

    // The first check passes the start wait of 0 only once time moved on.
    EXPECT_FALSE(checkAfter(1));
    EXPECT_EQ(host.spoken, std::vector<std::string>{"s1"});
    EXPECT_EQ(host.lastSignal, "humans:1");
    EXPECT_EQ(host.lastMode, 2);
    EXPECT_FLOAT_EQ(host.lastPan, 0.5f);
    EXPECT_TRUE(gui.has("panel commander s1"));
    EXPECT_TRUE(gui.panelShown);

    // Still speaking: nothing more goes out, however long; another sentence's end is not this one's.
    EXPECT_FALSE(checkAfter(5000));
    host.report(MissionSpeechListener::FINISHED, "other");
    host.report(MissionSpeechListener::STARTED, "s1");
    EXPECT_FALSE(checkAfter(1));
    EXPECT_EQ(host.spoken.size(), 1u);
    EXPECT_TRUE(gui.panelShown);

    host.report(MissionSpeechListener::FINISHED, "s1");
    EXPECT_FALSE(checkAfter(0));  // the end is handled, the pause of 800 ms begins
    EXPECT_FALSE(gui.panelShown);
    // The pause must be exceeded, not just reached: after exactly 800 ms the goal still waits, and
    // at 801 ms it speaks s2. The 50 ms pauses below behave the same way at 50 and 51.
    EXPECT_FALSE(checkAfter(800));
    EXPECT_EQ(host.spoken.size(), 1u);
    EXPECT_FALSE(checkAfter(1));
    EXPECT_EQ(host.spoken, (std::vector<std::string>{"s1", "s2"}));
    EXPECT_TRUE(gui.has("panel pilot s2"));
    EXPECT_EQ(host.marks, std::vector<std::string>{"10020 on"});

    // "wait" 0 pauses 50 ms like a missing one; the sentence without a speaker shows no panel.
    host.report(MissionSpeechListener::FINISHED, "s2");
    EXPECT_FALSE(checkAfter(0));
    EXPECT_FALSE(checkAfter(50));
    EXPECT_EQ(host.marks, (std::vector<std::string>{"10020 on", "10020 off"}));
    EXPECT_FALSE(checkAfter(1));
    EXPECT_EQ(host.spoken.back(), "s3");
    EXPECT_FALSE(gui.panelShown);
    host.report(MissionSpeechListener::FINISHED, "s3");
    EXPECT_FALSE(checkAfter(0));
    EXPECT_FALSE(checkAfter(50));
    // The pause after the last sentence has to pass too before the goal counts as reached.
    EXPECT_TRUE(checkAfter(1));

    dialog.finish();
    EXPECT_TRUE(gui.roundEnabled);
    // Speech is stopped once even though every sentence had already finished.
    EXPECT_EQ(host.stops, 1);
    EXPECT_EQ(host.keys, nullptr);
    EXPECT_EQ(host.listener, nullptr);
    goal.reset();
    EXPECT_EQ(gui.removals, 1);
}

// A sentence whose speech is dropped or stopped never finishes: the dialog moves on as if it had.
class DialogSpeechEnd : public DialogGoalTest, public ::testing::WithParamInterface<int> {};

TEST_P(DialogSpeechEnd, EndsTheSentence)
{
    load();
    startGoal("1");
    checkAfter(1);
    host.report(GetParam(), "s1");
    EXPECT_FALSE(checkAfter(0));
    // One step of 801 ms passes the 800 ms pause of s1, so this check already speaks s2.
    EXPECT_FALSE(checkAfter(801));
    EXPECT_EQ(host.spoken, (std::vector<std::string>{"s1", "s2"}));
}

// The casts give the values the int type of the parameter. STARTED is left out because it does not
// end a sentence, as the test above shows.
INSTANTIATE_TEST_SUITE_P(Events, DialogSpeechEnd,
                         ::testing::Values(int(MissionSpeechListener::FINISHED), int(MissionSpeechListener::DROPPED),
                                           int(MissionSpeechListener::STOPPED)));

TEST_F(DialogGoalTest, ADialogStoppedInMidSentenceTakesTheMarkOffItsSpeaker)
{
    load();
    GoalDialog& dialog = startGoal("1");
    checkAfter(1);
    host.report(MissionSpeechListener::FINISHED, "s1");
    checkAfter(0);
    checkAfter(800);
    checkAfter(1);  // s2, spoken from ship 10020
    ASSERT_EQ(host.marks, std::vector<std::string>{"10020 on"});
    // The end of s2 was never reported, so it is finish that has to take the mark off.
    dialog.finish();
    EXPECT_EQ(host.marks, (std::vector<std::string>{"10020 on", "10020 off"}));
}

TEST_F(DialogGoalTest, EscapeInThePauseEndsTheDialogWithoutTheNextSentence)
{
    load();
    startGoal("1");
    checkAfter(1);
    host.report(MissionSpeechListener::FINISHED, "s1");
    // This check handles the end of s1 and so begins the pause. The 100 ms passed before it and do
    // not count towards the 800.
    checkAfter(100);
    host.release(1);  // another key: still playing
    EXPECT_FALSE(checkAfter(1));
    host.release(GoalDialog::ESCAPE_KEY);
    // 5000 ms are far beyond the pause, so s2 would have been spoken here if Escape had only
    // shortened the wait.
    EXPECT_TRUE(checkAfter(5000));
    EXPECT_EQ(host.spoken, std::vector<std::string>{"s1"});
}

TEST_F(DialogGoalTest, LeadingZerosAreNotPartOfTheKey)
{
    load();
    startGoal("07");
    EXPECT_TRUE(checkAfter(1));  // not found: reached at the first check
    EXPECT_TRUE(host.spoken.empty());
    EXPECT_FALSE(gui.roundEnabled);  // disabled from start to stop all the same
    goal->stop();
    EXPECT_TRUE(gui.roundEnabled);

    startGoal("7");
    EXPECT_FALSE(checkAfter(1));
    EXPECT_EQ(host.spoken, std::vector<std::string>{"lead"});
}

TEST_F(DialogGoalTest, CinemaMoodShowsTheLetterboxOnlyForSentencesButHidesItAtStopAlways)
{
    load();
    // The goal sets cinemaMood on the current mission, so there has to be one for the flag to be
    // checked.
    MissionManager::getSingleton()->setMission(MissionManager::getSingleton()->createEmptyMission());
    Mission* mission = MissionManager::getSingleton()->getMission();
    gui.active = "StrategyStarsystem";

    startGoal("3", true);  // no sentences
    EXPECT_FALSE(gui.has("show GlassPane/LetterBoxTop"));
    EXPECT_FALSE(mission->cinemaMood);
    // A dialog without sentences does not register for speech reports.
    EXPECT_EQ(host.listener, nullptr);
    goal->stop();
    EXPECT_TRUE(gui.has("hide GlassPane/LetterBoxTop"));
    EXPECT_TRUE(gui.has("hide GlassPane/LetterBoxBottom"));

    gui.calls.clear();
    startGoal("1", true);
    EXPECT_TRUE(gui.has("hideScreen StrategyStarsystem"));
    EXPECT_TRUE(gui.has("show GlassPane/LetterBoxTop"));
    EXPECT_TRUE(gui.has("show GlassPane/LetterBoxBottom"));
    EXPECT_TRUE(mission->cinemaMood);
    goal->stop();
    EXPECT_TRUE(gui.has("showScreen StrategyStarsystem"));
    EXPECT_FALSE(mission->cinemaMood);

    // Outside the star-system view the heads-up screen stays away.
    gui.calls.clear();
    // The list was cleared just before, since the "showScreen" entry of the round above would make
    // the last check fail. The screen is still named as active, so only the scene type differs
    // from that round.
    host.sceneType = GALAXY_MAP;
    startGoal("1", true);
    goal->stop();
    EXPECT_FALSE(gui.has("showScreen StrategyStarsystem"));
}

TEST_F(DialogGoalTest, ARestoredDialogIsReachedAtItsFirstCheck)
{
    load();
    goal = std::make_unique<GoalDialog>("1");
    // Resumes in place of starting, as after loading a saved game: the goal is reached without
    // speaking, and stop still has to work without a start before it.
    goal->resume();
    EXPECT_TRUE(goal->check());
    EXPECT_TRUE(host.spoken.empty());
    goal->stop();
    EXPECT_TRUE(gui.roundEnabled);
}

} // namespace
