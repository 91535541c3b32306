// The clip on a scripted decoder: the fit of the video into the window, one clip per name, files that do not
// open, the end event, and frames that are not of the video's size.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../AudioTestSupport.h"
#include "audio/video/VideoManager.h"
#include "support/TestFiles.h"

namespace {

// Drives VideoManager and VideoClip with a decoder whose answers are plain fields, so a test can
// change size, stride, frame bytes or the end event between two calls. ScriptedManager installs a
// factory that builds such a decoder and keeps a pointer to the newest one in last, through which
// the test reaches behind the clip. The paths a decoder was asked to open go into one static list
// that outlives the decoders and is emptied for each ScriptedManager. The missing-file test
// installs no factory and works on fixture files instead.
struct ScriptedDecoder : VideoDecoder {
    bool open(const std::string& path) override
    {
        // Recorded before the result is known, so a refused open leaves its path in the list too.
        opened.push_back(path);
        return opens;
    }
    int getWidth() const override { return width; }
    int getHeight() const override { return height; }
    int getStride() const override { return stride; }
    void run() override { running = true; }
    void pause() override { running = false; }
    void stop() override { running = false; }
    bool isRunning() const override { return running; }
    // Reading the event clears it: one set endEvent is reported once, then false until the test
    // sets it again.
    bool takeEndEvent() override
    {
        const bool had = endEvent;
        endEvent = false;
        return had;
    }
    int64_t getDuration() const override { return 0; }
    int64_t getPosition() const override { return 0; }
    void update() override {}
    bool currentFrame(const uint8_t*& data, size_t& size) const override
    {
        // With no frame, data and size stay untouched. Otherwise data points into the vector
        // itself, so it holds only until the test assigns frame again.
        if (frame.empty())
            return false;
        data = frame.data();
        size = frame.size();
        return true;
    }
    bool opens = true;
    // A stride of 12 for 4 pixels is 3 bytes a pixel, and 2 such rows make a frame of 24 bytes.
    int width = 4, height = 2, stride = 12;
    bool running = false;
    bool endEvent = false;
    std::vector<uint8_t> frame;
    std::vector<std::string>& opened = paths();
    static std::vector<std::string>& paths()
    {
        static std::vector<std::string> all;
        return all;
    }
};

struct ScriptedManager {
    ScriptedManager()
    {
        // The list is static and would otherwise still hold the paths of the test before.
        ScriptedDecoder::paths().clear();
        manager.setVideoFolder("media//videos//");
        // The lambda keeps this, so a ScriptedManager must stay where it was built. It reads opens
        // when a decoder is made; changing it later does not reach that decoder.
        manager.setDecoderFactory([this] {
            auto decoder = std::make_unique<ScriptedDecoder>();
            decoder->opens = opens;
            // Not owning: the decoder is handed over in the return, and last dangles once its new
            // owner drops it.
            last = decoder.get();
            return std::unique_ptr<VideoDecoder>(std::move(decoder));
        });
    }
    VideoManager manager;
    ScriptedDecoder* last = nullptr;
    bool opens = true;
};

TEST(VideoClip, FitsTheVideoIntoTheWindowKeepingItsAspect)
{
    struct Case {
        int w, h, W, H;
        int textureW, textureH;
        unsigned left, top, right, bottom;
    };
    // The texture is the video widened or heightened to the window's ratio, never scaled, with the
    // video centred in it. First row: 480 * 1280 / 720 = 853 wide, the bar (853 - 640) / 2 = 106,
    // the right edge 106 + 640 = 746. Second row: 720 high, (720 - 544) / 2 = 88, the bottom 88 +
    // 544 = 632. Fractions are cut off.
    const Case cases[] = {
        {640, 480, 1280, 720, 853, 480, 106, 0, 746, 480},     // narrower: bars left and right
        {1280, 544, 1280, 720, 1280, 720, 0, 88, 1280, 632},   // wider: bars above and below
        {720, 540, 1920, 1080, 960, 540, 120, 0, 840, 540},    // the intro at the reference size
        {960, 400, 1920, 1080, 960, 540, 0, 70, 960, 470},     // the wide clip
        {1280, 720, 1280, 720, 1280, 720, 0, 0, 1280, 720},    // the same ratio: no bars
    };
    for (const Case& c : cases) {
        const VideoFit fit = VideoClip::fit(c.w, c.h, c.W, c.H);
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
        EXPECT_EQ(fit.textureWidth, c.textureW) << what;
        EXPECT_EQ(fit.textureHeight, c.textureH) << what;
        EXPECT_EQ(fit.left, c.left) << what;
        EXPECT_EQ(fit.top, c.top) << what;
        EXPECT_EQ(fit.right, c.right) << what;
        EXPECT_EQ(fit.bottom, c.bottom) << what;
        EXPECT_EQ(fit.front, 0u);
        EXPECT_EQ(fit.back, 1u);
    }
}

TEST(VideoManager, ASecondClipOfOneNameIsRefusedAndTheFirstPlaysOn)
{
    ScriptedManager scripted;
    VideoClip* first = scripted.manager.createClip("VideoControl", nullptr, 1280, 720, 0, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->open("intro.ogv"));
    first->run();
    EXPECT_EQ(scripted.manager.createClip("VideoControl", nullptr, 1280, 720, 0, 0), nullptr);
    EXPECT_EQ(scripted.manager.getClip("VideoControl"), first);
    EXPECT_TRUE(first->isRunning());
    // A single entry shows two things: the folder is put in front of the name unchanged, double
    // slashes included, and the refused clip opened nothing.
    EXPECT_EQ(ScriptedDecoder::paths(), std::vector<std::string>{"media//videos//intro.ogv"});
    scripted.manager.destroyClip(first);
    EXPECT_EQ(scripted.manager.getClip("VideoControl"), nullptr);
    EXPECT_NE(scripted.manager.createClip("VideoControl", nullptr, 1280, 720, 0, 0), nullptr) << "the name is free";
    // The pointer of the clip made in the check above was not kept, so it is fetched by name.
    scripted.manager.destroyClip(scripted.manager.getClip("VideoControl"));
}

TEST(VideoClip, NamesOutsideTheFolderAreNotOpened)
{
    AudioSandbox sandbox;
    ScriptedManager scripted;
    // A step up, an absolute path, a path that enters a folder before climbing out of it, and an
    // empty name. The third would pass a check that looks at the start alone.
    for (const char* name : {"../secret.ogv", "/etc/intro.ogv", "videos/../../intro.ogv", ""}) {
        VideoClip* clip = scripted.manager.createClip("VideoControl", nullptr, 800, 600, 0, 0);
        EXPECT_FALSE(clip->open(name)) << name;
        // Frees the name for the next round, where createClip would otherwise return null.
        scripted.manager.destroyClip(clip);
    }
    EXPECT_TRUE(ScriptedDecoder::paths().empty()) << "the decoder never saw those names";
    // One log line for each of the four refused names.
    EXPECT_EQ(logFileLines("log.txt").size(), 4u);
}

TEST(VideoClip, AMissingFileOpensNothingOnTheRealDecoder)
{
    AudioSandbox sandbox;
    VideoManager manager;
    manager.setVideoFolder(std::string(VR_FIXTURES_DIR) + "/video/");
    VideoClip* clip = manager.createClip("VideoControl", nullptr, 800, 600, 0, 0);
    EXPECT_FALSE(clip->open("missing.ogv"));
    manager.destroyClip(clip);
    EXPECT_EQ(manager.getClip("VideoControl"), nullptr);
    // The name can be used again although the clip before it never opened a file.
    VideoClip* tiny = manager.createClip("VideoControl", nullptr, 800, 600, 0, 0);
    ASSERT_TRUE(tiny->open("tiny.ogv"));
    EXPECT_EQ(tiny->getVideoWidth(), 64);
    // 800 x 600 is 4:3, and 64 wide at 4:3 gives a texture 48 high.
    EXPECT_EQ(tiny->getFit().textureWidth, 64);
    EXPECT_EQ(tiny->getFit().textureHeight, 48);
    manager.destroyClip(tiny);
}

TEST(VideoClip, TheEndEventPausesTheDecoderAndEndsTheClip)
{
    ScriptedManager scripted;
    VideoClip* clip = scripted.manager.createClip("VideoControl", nullptr, 800, 600, 0, 0);
    ASSERT_TRUE(clip->open("intro.ogv"));
    clip->run();
    EXPECT_TRUE(clip->isRunning());
    scripted.last->endEvent = true;
    // No update runs in between: asking isRunning is itself what takes the end event and pauses
    // the decoder.
    EXPECT_FALSE(clip->isRunning());
    EXPECT_FALSE(scripted.last->running) << "paused";
    // The event was consumed by the first call, so this answer can't come from the event again.
    EXPECT_FALSE(clip->isRunning()) << "and stays ended";
    scripted.manager.destroyClip(clip);
}

TEST(VideoClip, FramesOfAnotherSizeAreSkippedWithOneLine)
{
    AudioSandbox sandbox;
    ScriptedManager scripted;
    VideoClip* clip = scripted.manager.createClip("VideoControl", nullptr, 800, 600, 0, 0);
    ASSERT_TRUE(clip->open("intro.ogv"));  // 4 x 2: 24 bytes a frame
    clip->run();
    scripted.manager.update();
    EXPECT_EQ(clip->getFramesTaken(), 0) << "no frame decoded yet";
    scripted.last->frame.assign(24, 7);
    scripted.manager.update();
    EXPECT_EQ(clip->getFramesTaken(), 1);
    // 32 bytes are two rows of 16, against the 24 expected, so the size alone gives this frame
    // away.
    scripted.last->frame.assign(32, 7);  // a padded stride
    scripted.manager.update();
    scripted.last->frame.assign(24, 7);
    // Here the byte count matches and the stride is the only difference, so both have to be
    // checked.
    scripted.last->stride = 16;  // the right size but rows laid out otherwise
    scripted.manager.update();
    EXPECT_EQ(clip->getFramesTaken(), 1);
    EXPECT_EQ(clip->getFramesSkipped(), 2);
    // Two frames were skipped, but only the first skip writes to the log.
    EXPECT_EQ(logFileLines("log.txt").size(), 1u);
    // The 24-byte frame is still set, so restoring the stride is enough: skipping does not stop
    // the clip from taking later frames.
    scripted.last->stride = 12;
    scripted.manager.update();
    EXPECT_EQ(clip->getFramesTaken(), 2);
    scripted.manager.destroyClip(clip);
}

} // namespace
