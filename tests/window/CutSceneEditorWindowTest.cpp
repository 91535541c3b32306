// The cut-scene editor on the real game window: in the home system's view of a running skirmish the console
// command "enable cutsceneeditor" opens it; New draws the preview from the camera dummy with the scene's
// pixels; the dummy dragged in the view records its key frame; a drag on the time slider moves it back;
// "disable cutsceneeditor" closes it. Each stop is kept as a screenshot in the build folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>

#include "ContentCopy.h"
#include "GameWindowRig.h"

namespace {

void pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

const unsigned char* at(const GameWindowRig::Picture& picture, int x, int y)
{
    return &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
}

// The editor's panel and its preview at the reference size.
const int PANEL[4] = {56, 74, 1036, 414};
const int PREVIEW[4] = {772, 80, 1028, 336};
// Below the panel, where the camera dummy shows from the editor's camera.
const int BELOW[4] = {300, 424, 1260, 640};

int changedIn(const GameWindowRig::Picture& a, const GameWindowRig::Picture& b, const int box[4])
{
    int changed = 0;
    for (int y = box[1]; y < box[3] && y < a.height && y < b.height; ++y)
        for (int x = box[0]; x < box[2] && x < a.width && x < b.width; ++x) {
            const unsigned char* p = at(a, x, y);
            const unsigned char* q = at(b, x, y);
            changed += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60 ? 1 : 0;
        }
    return changed;
}

// Distinct colours (coarsely binned) in the box: a black or flat preview has one or two.
size_t coloursIn(const GameWindowRig::Picture& picture, const int box[4])
{
    std::set<int> bins;
    for (int y = box[1]; y < box[3] && y < picture.height; ++y)
        for (int x = box[0]; x < box[2] && x < picture.width; ++x) {
            const unsigned char* c = at(picture, x, y);
            bins.insert((c[0] / 16) * 256 + (c[1] / 16) * 16 + c[2] / 16);
        }
    return bins.size();
}

// The centre of the pixels that turned white (the dummy's self-lit outline) between the two pictures.
bool newWhiteCentre(const GameWindowRig::Picture& before, const GameWindowRig::Picture& after, const int box[4],
                    GameWindowRig::Point& centre, int& count)
{
    long sx = 0, sy = 0;
    count = 0;
    for (int y = box[1]; y < box[3] && y < after.height; ++y)
        for (int x = box[0]; x < box[2] && x < after.width; ++x)
            if (after.white(x, y) && !before.white(x, y)) {
                sx += x;
                sy += y;
                ++count;
            }
    if (count < 20)
        return false;
    centre.x = static_cast<int>(sx / count);
    centre.y = static_cast<int>(sy / count);
    return true;
}

int whiteNear(const GameWindowRig::Picture& picture, const GameWindowRig::Point& p, int radius)
{
    int count = 0;
    for (int y = std::max(0, p.y - radius); y < std::min(picture.height, p.y + radius); ++y)
        for (int x = std::max(0, p.x - radius); x < std::min(picture.width, p.x + radius); ++x)
            count += picture.white(x, y) ? 1 : 0;
    return count;
}

class CutSceneEditorWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!rig.open(::testing::UnitTest::GetInstance()->current_test_info()->name()))
            GTEST_SKIP() << "no display: run under xvfb-run";
        ASSERT_TRUE(content.fixGalaxySeed(4711));
        rig.setWorkingFolder(content.root);
        ASSERT_TRUE(rig.startToMainMenu({"-log"})) << rig.log("log.txt");
        pause(500);
    }
    void TearDown() override
    {
        if (HasFailure() && !rig.home().empty())
            rig.keepLogs(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void console(const std::string& line)
    {
        ASSERT_TRUE(rig.key("grave"));
        pause(800);
        ASSERT_TRUE(rig.type(line));
        ASSERT_TRUE(rig.key("Return"));
        pause(300);
        ASSERT_TRUE(rig.key("grave"));
        pause(1000);
    }

    ContentCopy content;
    GameWindowRig rig;
};

// Over 30 s: a skirmish start to the star-system view, then the console, the editor's New, its preview and the slider.
TEST_F(CutSceneEditorWindow, TheConsoleOpensItNewPreviewsTheDummyAndTheSliderMovesIt)
{
    ASSERT_TRUE(rig.enterSkirmish()) << "the skirmish's first round";
    ASSERT_TRUE(rig.enterHomeStarsystem("cse-0-galaxy-map")) << "the home system's view";
    pause(2000);
    const GameWindowRig::Picture view = rig.picture("cse-1-view");

    console("enable cutsceneeditor");
    GameWindowRig::Picture opened;
    ASSERT_TRUE(rig.waitFor([&] { opened = rig.picture("cse-2-open"); return changedIn(view, opened, PANEL) > 20000; }, 15))
        << "the editor's panel over the view";

    // New: the first time line, its dummy in the scene and the preview drawn from it.
    ASSERT_TRUE(rig.moveInPlace(514, 92));
    pause(800);
    ASSERT_TRUE(rig.clickInPlace(514, 92));
    GameWindowRig::Picture fresh;
    GameWindowRig::Point dummy;
    int outline = 0;
    ASSERT_TRUE(rig.waitFor([&] {
        fresh = rig.picture("cse-3-new");
        return newWhiteCentre(opened, fresh, BELOW, dummy, outline);
    }, 15)) << "the dummy's outline below the panel";
    EXPECT_GT(coloursIn(fresh, PREVIEW), 12u) << "the preview shows the scene";
    EXPECT_GT(changedIn(opened, fresh, PREVIEW), 1000) << "the preview looks from the dummy";

    // The dummy dragged to the left in the view: its key frame at 0 takes the new place.
    ASSERT_TRUE(rig.moveInPlace(dummy.x, dummy.y));
    pause(1000);
    ASSERT_TRUE(rig.dragInPlace(dummy.x, dummy.y, dummy.x - 250, dummy.y));
    pause(1500);
    const GameWindowRig::Picture dragged = rig.picture("cse-4-dragged");
    EXPECT_LT(whiteNear(dragged, dummy, 40), whiteNear(fresh, dummy, 40) / 2) << "the dummy left its place";

    // The slider dragged from 0 to the end: the dummy goes back to its key frame at 5.
    ASSERT_TRUE(rig.moveInPlace(70, 182));
    pause(1000);
    ASSERT_TRUE(rig.dragInPlace(70, 182, 766, 182));
    GameWindowRig::Picture scrubbed;
    EXPECT_TRUE(rig.waitFor([&] {
        scrubbed = rig.picture("cse-5-scrubbed");
        return whiteNear(scrubbed, dummy, 40) > whiteNear(dragged, dummy, 40) + 10;
    }, 10)) << "the dummy back at its key frame at 5";
    EXPECT_GT(changedIn(dragged, scrubbed, PREVIEW), 200) << "the preview moved with it";

    console("disable cutsceneeditor");
    GameWindowRig::Picture closed;
    EXPECT_TRUE(rig.waitFor([&] { closed = rig.picture("cse-6-closed"); return changedIn(scrubbed, closed, PREVIEW) > 5000; }, 15))
        << "the panel gone";
    EXPECT_TRUE(rig.running());
    EXPECT_EQ(rig.closeAndWait(), 0);
}

} // namespace
