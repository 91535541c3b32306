// Subtitle files (the time rule, integers from leading digits, both log lines) and the display over a stepped
// clock: texts and pauses one entry a frame, the option off, start twice, stop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../gui/GuiTextSupport.h"
#include "audio/video/SubTitles.h"
#include "audio/video/VideoManager.h"
#include "gui/TextArea.h"

// Found by the standard algorithms through the segment's own namespace.
static bool operator==(const SubtitleSegment& a, const SubtitleSegment& b)
{
    return a.endTime == b.endTime && a.text == b.text;
}

namespace {

// The timer takes a plain function, which cannot carry state of its own, so the time lives in this
// variable and the tests set it directly.
double clockMicroseconds = 0.0;
double steppedClock()
{
    return clockMicroseconds;
}

std::vector<SubtitleSegment> segmentsOf(const SubtitleSet& set)
{
    return set.segments;
}

class SubtitleFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run side by side out of each other's folder.
        folder = std::filesystem::temp_directory_path() / ("vr-subtitles-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string write(const std::string& name, const std::string& text)
    {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is handed back.
        std::ofstream(folder / name) << text;
        return (folder / name).string();
    }
    std::filesystem::path folder;
    GuiLogSandbox logs;
};

const char* const kExample = R"(<video><file>intro.ogv</file>
  <segment><locID>a</locID><runtime>2000</runtime><delay>500</delay></segment>
  <segment><delay>1000</delay></segment>
  <segment><locID>b</locID><runtime>1500</runtime><delay>0</delay></segment>
</video>)";

TEST_F(SubtitleFiles, SegmentsBecomeEntriesWithRisingEndTimes)
{
    std::unique_ptr<SubtitleSet> set = VideoManager::loadSubtitles(write("intro.xml", kExample));
    ASSERT_TRUE(set);
    EXPECT_EQ(set->file, "intro.ogv");
    // End times are running sums: 2000, plus delay 500 is 2500, plus 1000 is 3500, plus runtime
    // 1500 is 5000. The last delay of 0 adds no entry after "b".
    const std::vector<SubtitleSegment> expected = {{2000, "a"}, {2500, ""}, {3500, ""}, {5000, "b"}};
    EXPECT_EQ(segmentsOf(*set), expected);
}

TEST_F(SubtitleFiles, IntegersAreReadFromTheirLeadingDigits)
{
    // "250ms" reads as 250 and "soon" as 0, which adds no pause after "a". "+40" raises the sum to
    // 290, where it stays: -300 and a missing runtime both add nothing. A segment without locID
    // still gives an empty entry, even with no delay.
    std::unique_ptr<SubtitleSet> set = VideoManager::loadSubtitles(write("odd.xml", R"(<video><file>v.ogv</file>
  <segment><locID>a</locID><runtime>250ms</runtime><delay>soon</delay></segment>
  <segment><delay>+40</delay></segment>
  <segment><locID>b</locID><runtime>-300</runtime><delay>-5</delay></segment>
  <segment><locID>c</locID></segment>
  <segment></segment>
</video>)"));
    ASSERT_TRUE(set);
    // A negative count reads as 0, with a line each: the end times never fall.
    const std::vector<SubtitleSegment> expected = {{250, "a"}, {290, ""}, {290, "b"}, {290, "c"}, {290, ""}};
    EXPECT_EQ(segmentsOf(*set), expected);
    // The two lines belong to -300 and -5. Text without digits and missing elements read as 0
    // silently.
    EXPECT_EQ(logs.lines("log.txt").size(), 2u);
}

TEST_F(SubtitleFiles, TheOverviewStoresSetsUnderTheirOwnVideoAndLogsWhatIsMissing)
{
    write("intro.xml", kExample);
    // The file name and the video name differ on purpose: the set must be found under "wide.ogv"
    // and not under "other.xml".
    write("other.xml", "<video><file>wide.ogv</file><segment><locID>w</locID><runtime>10</runtime></segment></video>");
    write("video_overview.xml",
          "<videos><file>intro.xml</file><file>other.xml</file><file>gone.xml</file></videos>");
    VideoManager manager;
    // The trailing slash is needed, because file names are appended to the folder as it stands, as
    // the path in the last log check shows.
    manager.setVideoFolder(folder.string() + "/");
    manager.loadSubtitleOverview();
    ASSERT_NE(manager.getSubtitles("intro.ogv"), nullptr);
    ASSERT_NE(manager.getSubtitles("wide.ogv"), nullptr) << "other.xml names wide.ogv";
    EXPECT_EQ(manager.getSubtitles("other.xml"), nullptr);
    const std::vector<std::string> lines = logs.lines("log.txt");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("VIDEO: Subtitles for the following video could not be loaded: "), std::string::npos);
    EXPECT_NE(lines[0].find("gone.xml"), std::string::npos);

    // The folder "none" is never created, so the overview itself is missing. The log keeps its
    // earlier line, which is why the new one is expected at index 1.
    VideoManager empty;
    empty.setVideoFolder(folder.string() + "/none/");
    empty.loadSubtitleOverview();
    const std::vector<std::string> after = logs.lines("log.txt");
    ASSERT_EQ(after.size(), 2u);
    EXPECT_NE(after[1].find("VIDEO: Subtitle overview could not be loaded: " + folder.string() + "/none/video_overview.xml"),
              std::string::npos);
}

class SubtitleDisplay : public GuiTextTest {
protected:
    void SetUp() override
    {
        GuiTextTest::SetUp();
        clockMicroseconds = 0.0;
        // Installed before any start(), so the stopwatch runs on clockMicroseconds from its first
        // reading.
        HighResTimer::setTestClock(&steppedClock);
        panel = std::make_unique<Panel>("subtitlePanel_01", "subtitlePanel_01");
        area = new TextArea("SubTitles/SubTitlesArea/TextArea", "text", "Default/Text");
        panel->add(area);
        subtitles.usePanel(panel.get(), area);
        // The lambda reads the member whenever it is called, so a test can change option before it
        // hands over a set.
        subtitles.setShowOption([this] { return option; });
        // The same timing as in kExample: "a" to 2000 ms, two pauses to 2500 and 3500, "b" to
        // 5000.
        for (const SubtitleSegment& s : std::vector<SubtitleSegment>{{2000, "a"}, {2500, ""}, {3500, ""}, {5000, "b"}})
            set.addSegment(s.endTime, s.text);
    }
    void TearDown() override
    {
        // The test clock is shared by all timers, so it is taken out again; timers in later tests
        // would otherwise stand still on this variable.
        HighResTimer::setTestClock(nullptr);
        panel.reset();
        GuiTextTest::TearDown();
    }
    // What a player sees after a frame at that many milliseconds: the text, or "-" for nothing.
    std::string frameAt(double ms)
    {
        // The clock counts microseconds, the tests count milliseconds.
        clockMicroseconds = ms * 1000.0;
        subtitles.update();
        return panel->isVisible() ? std::string(area->getSourceText().begin(), area->getSourceText().end()) : "-";
    }
    bool option = true;
    SubtitleSet set;
    SubTitles subtitles;
    std::unique_ptr<Panel> panel;
    TextArea* area = nullptr;
};

TEST_F(SubtitleDisplay, ShowsEachTextInItsTimeOneEntryAFrame)
{
    // The panel starts hidden, so a visible text in the first frame is the display's own doing.
    panel->setVisible(false, false);
    subtitles.setSubtitles(&set);
    subtitles.start();
    std::vector<std::string> seen = {frameAt(0)};
    // An end time still belongs to its entry: at 2000 "a" is shown, at 2001 the pause begins. 3000
    // moves on to the second pause, 3501 to "b", and 5001 ends the display.
    for (double ms : {1000.0, 2000.0, 2001.0, 3000.0, 3500.0, 3501.0, 4999.0, 5001.0, 9000.0})
        seen.push_back(frameAt(ms));
    const std::vector<std::string> expected = {"[a]", "[a]", "[a]", "-", "-", "-", "[b]", "[b]", "-", "-"};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(subtitles.isRunning());

    // A late frame advances one entry only.
    subtitles.setSubtitles(&set);
    // The clock goes back before start(), since times are measured from there.
    clockMicroseconds = 0.0;
    subtitles.start();
    // At 4000 ms the time already belongs to "b", but each update moves one entry: from 0 to 1,
    // then to 2, both pauses, and only the third frame reaches "b".
    EXPECT_EQ(frameAt(4000.0), "-");
    EXPECT_EQ(subtitles.getIndex(), 1);
    EXPECT_EQ(frameAt(4000.0), "-");
    EXPECT_EQ(frameAt(4000.0), "[b]");
}

TEST_F(SubtitleDisplay, WithTheOptionOffNothingShowsButTheEntriesAdvance)
{
    option = false;
    panel->setVisible(false, false);
    subtitles.setSubtitles(&set);
    option = true;  // copied when the set was given
    subtitles.start();
    // Each of these times passes one more end time, so the index runs 0, 1, 2, 3 while the panel
    // stays hidden.
    for (double ms : {0.0, 2001.0, 2501.0, 3501.0})
        EXPECT_EQ(frameAt(ms), "-") << ms;
    EXPECT_EQ(subtitles.getIndex(), 3);
    subtitles.stop();
    EXPECT_EQ(subtitles.getIndex(), -1);
    EXPECT_FALSE(subtitles.isRunning());
}

TEST_F(SubtitleDisplay, StartingTwiceDoesNotRestartTheTiming)
{
    subtitles.setSubtitles(&set);
    subtitles.start();
    EXPECT_EQ(frameAt(2001.0), "-");
    subtitles.start();
    EXPECT_EQ(subtitles.getIndex(), 1) << "not back to the first entry";
    EXPECT_EQ(frameAt(2501.0), "-");
    // Had the second start set the stopwatch to zero at 2001, only 1500 ms would have passed here
    // and "b" would not be due.
    EXPECT_EQ(frameAt(3501.0), "[b]") << "the stopwatch went on";
}

TEST_F(SubtitleDisplay, AFirstPauseShowsNothingAndStopEndsTheDisplay)
{
    SubtitleSet paused;
    paused.addSegment(1000, "");
    paused.addSegment(2000, "x");
    panel->setVisible(false, false);
    subtitles.setSubtitles(&paused);
    subtitles.start();
    EXPECT_EQ(frameAt(0), "-");
    // 1000 is the last moment of the opening pause; "x" comes one millisecond later.
    EXPECT_EQ(frameAt(1000), "-");
    EXPECT_EQ(frameAt(1001), "[x]");
    subtitles.stop();
    EXPECT_EQ(frameAt(1500), "-");
    subtitles.start();
    EXPECT_EQ(frameAt(1600), "-") << "stop forgot the set";

    // Without a set nothing starts.
    SubTitles bare;
    // A null set is accepted, and start() then has to leave the display stopped. This object has
    // no panel either.
    bare.setSubtitles(nullptr);
    bare.start();
    EXPECT_FALSE(bare.isRunning());
}

} // namespace
