// Full-screen videos: the fade over the last milliseconds, the messages at start, end and skip, the ESC
// release consumed only while a video plays, and a playing video following the viewports of new scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingStandIns.h"
#include "audio/AudioSystemMessage.h"
#include "audio/MusicMessage.h"
#include "audio/SpeechMessage.h"
#include "audio/video/VideoClip.h"
#include "audio/video/VideoPanel.h"
#include "gui/RenderWindowSize.h"
#include "scene/SceneWorld.h"
#include "support/FakeRenderWindow.h"
#include "support/HeadlessEngine.h"
#include "core/KeyMessage.h"
#include "core/MessageReceiver.h"

namespace {

// Clip durations and positions use this unit while playVideo takes its fade time in milliseconds,
// so a fade of 2000 there covers 2 * kSecond here.
const int64_t kSecond = 10000000;  // 100-nanosecond units

// On the viewport it is given, so a test can see it move; without a decoder it plays as told.
struct ScriptedClip : VideoClip {
    // The opens flag fixes what open() reports, so the same class plays both a good file and one
    // that cannot be opened.
    ScriptedClip(bool opens, Ogre::Viewport* viewport)
        : VideoClip("VideoControl", viewport, 1280, 720, 0, 0, 50, nullptr, std::string()), opens(opens)
    {
    }
    bool open(const std::string&) override { return opens; }
    int64_t getDuration() const override { return 10 * kSecond; }
    // Moves only when a test writes to it, so every tick sees exactly the moment the test has
    // chosen.
    int64_t getPosition() const override { return position; }
    bool opens;
    int64_t position = 0;
};

struct ScriptedVideo : VideoManager {
    explicit ScriptedVideo(bool opens) : opens(opens) {}
    VideoClip* createClip(const std::string& name, Ogre::Viewport* viewport, int, int, int, int) override
    {
        // A name already in the map gets null, not a second clip, so an existing entry is never
        // overwritten.
        if (clips.count(name))
            return nullptr;
        auto* clip = new ScriptedClip(opens, viewport);
        clips[name] = clip;
        return clip;
    }
    bool opens;
};

// Writes "dispatcher:channel:value" for each message it gets.
struct Listener : MessageReceiver {
    explicit Listener(std::string name) : name(std::move(name)) {}
    bool handleMessage(GameMessage& message) override
    {
        // std::to_string writes six decimals, so 1.0f is "1.000000" and the cut to three
        // characters leaves "1.0". Music keeps four: an intensity of 1 reads "1.00", but -1 reads
        // "-1.0" because the sign takes a place.
        std::string value;
        if (auto* audio = dynamic_cast<AudioSystemMessage*>(&message))
            value = std::to_string(audio->value).substr(0, 3) + "/" + (audio->flag ? "set" : "clear");
        else if (auto* music = dynamic_cast<MusicMessage*>(&message))
            value = std::to_string(music->intensity).substr(0, 4) + "/" + std::to_string(music->themeId) + "/" +
                    std::to_string(music->flag);
        else if (auto* speech = dynamic_cast<SpeechMessage*>(&message))
            value = speech->content + "/" + speech->race;
        // A message of another type still leaves a line, with an empty value, so an unexpected one
        // breaks the comparison instead of passing unseen.
        got.push_back(name + ":" + std::to_string(message.channel) + ":" + value);
        return false;
    }
    std::string name;
    // All listeners write to the same list, which is what lets a test check the order of messages
    // across the three dispatchers.
    std::vector<std::string>& got = messages();
    static std::vector<std::string>& messages()
    {
        static std::vector<std::string> all;
        return all;
    }
};

// Puts recording parts in place of the application's own and opens its update, key and clip
// handling to the tests.
class VideoApp : public TestApp {
public:
    explicit VideoApp(bool opens)
    {
        inputManager = new RecordingInput();
        videoManager = new ScriptedVideo(opens);
        // Added with false, so a message reaches its listener inside the call that sends it and a
        // test can compare the list right after playVideo, release or tick.
        audioDispatcher.addReceiver(&audio, false);
        musicDispatcher.addReceiver(&music, false);
        speechDispatcher.addReceiver(&speech, false);
        // The list is static and outlives each app, so without this a test would start with the
        // lines of the one before it in the same process.
        Listener::messages().clear();
    }
    // The manager leaves its clips to their owner, as the application's shutdown does.
    ~VideoApp() override
    {
        videoManager->destroyClip(videoClip);
        // The base destructor runs after this one and must not find a pointer to the destroyed
        // clip.
        videoClip = nullptr;
    }
    void setVideoAlpha(float alpha) override { alphas.push_back(alpha); }
    // The downcast holds because ScriptedVideo creates nothing but ScriptedClip; with no video the
    // result is null.
    ScriptedClip* clip() { return static_cast<ScriptedClip*>(getVideoClip()); }
    void tick() { updateVideo(); }
    using VardaneApp::installVideoViewportHook;
    // Returns what keyUp answers: true when the application consumed the release. The tests use 49
    // as ESC.
    bool release(int key)
    {
        KeyboardState keys{};
        KeyMessage message(&keys, key, 2);
        return keyUp(message);
    }
    Listener audio{"audio"}, music{"music"}, speech{"speech"};
    std::vector<float> alphas;
};

TEST(VideoPlayback, FadesOverTheLastFadeTimeMilliseconds)
{
    VideoApp app(true);
    ASSERT_TRUE(app.playVideo("intro.ogv", "voice_intro", 2000, -1));
    EXPECT_EQ(app.alphas, std::vector<float>{1.0f});
    app.clip()->position = 7 * kSecond;
    app.tick();
    EXPECT_EQ(app.alphas.size(), 1u) << "3 s before the end the video is still opaque";
    app.clip()->position = 9 * kSecond;
    // At 9 s of 10 there are 1000 ms left of a 2000 ms fade, so the alpha is 1000 / 2000 = 0.5. At
    // 7 s the 3000 ms left exceed the fade time and no alpha is set at all.
    app.tick();
    ASSERT_EQ(app.alphas.size(), 2u);
    EXPECT_FLOAT_EQ(app.alphas.back(), 0.5f);
}

TEST(VideoPlayback, FadeTimeMinusOneNeverFades)
{
    VideoApp app(true);
    ASSERT_TRUE(app.playVideo("intro.ogv", "voice_intro", -1, -1));
    // One unit before the end, where a running fade would have brought the alpha close to 0. The
    // single entry is the opaque value set at the start.
    app.clip()->position = 10 * kSecond - 1;
    app.tick();
    EXPECT_EQ(app.alphas, std::vector<float>{1.0f});
}

TEST(VideoPlayback, StartAndEndSendTheirMessages)
{
    VideoApp app(true);
    // The last argument, 4, comes back as the theme id in the music line. The closing audio line,
    // command 6 with its flag set, fades the sound effects to 0 for the length of the video.
    ASSERT_TRUE(app.playVideo("intro.ogv", "voice_intro", 2000, 4));
    // The voice-over goes as the content form: the race "humans" with it.
    const std::vector<std::string> start = {"audio:8:1.0/set", "music:2:1.00/4/1", "speech:4:voice_intro/humans",
                                            "audio:6:0.0/set"};
    EXPECT_EQ(Listener::messages(), start);
    Listener::messages().clear();
    // The clip is stopped directly, behind the application's back, so it is the next tick that has
    // to notice the end and send the messages.
    app.clip()->stop();
    app.tick();
    EXPECT_EQ(app.getVideoClip(), nullptr);
    // Command 6 with the flag clear fades the sound effects back to their level before the video.
    const std::vector<std::string> end = {"audio:6:0.0/clear", "audio:8:1.0/clear", "music:3:-1.0/-1/0"};
    EXPECT_EQ(Listener::messages(), end);
}

TEST(VideoPlayback, FileThatCannotBeOpenedSendsNothing)
{
    VideoApp app(false);
    EXPECT_FALSE(app.playVideo("missing.ogv", "voice", 2000, 4));
    EXPECT_EQ(app.getVideoClip(), nullptr);
    // Start messages for a video that never plays would fade the sound effects out with no end to
    // bring them back.
    EXPECT_TRUE(Listener::messages().empty());
}

TEST(VideoPlayback, EscapeIsConsumedOnlyWhileAVideoPlays)
{
    VideoApp app(true);
    EXPECT_FALSE(app.release(49)) << "no video";
    ASSERT_TRUE(app.playVideo("intro.ogv", "voice_intro", 2000, -1));
    Listener::messages().clear();
    EXPECT_FALSE(app.release(50)) << "another key";
    EXPECT_TRUE(app.release(49));
    // The skip stops the clip but does not remove it yet, so clip() is still valid here.
    EXPECT_FALSE(app.clip()->isRunning());
    // A skip first sends a speech message with no content, then the same three as a natural end,
    // except that the music flag is 1 instead of 0.
    const std::vector<std::string> skip = {"speech:5:/humans", "audio:6:0.0/clear", "audio:8:1.0/clear",
                                           "music:3:-1.0/-1/1"};
    EXPECT_EQ(Listener::messages(), skip);
    EXPECT_FALSE(app.release(49)) << "the stopped video no longer takes ESC";
    app.tick();
    EXPECT_EQ(app.getVideoClip(), nullptr) << "the next update ends the video";
}

TEST(VideoPlayback, ASecondVideoLeavesThePlayingOneAlone)
{
    VideoApp app(true);
    ASSERT_TRUE(app.playVideo("intro.ogv", "voice_intro", 2000, 4));
    VideoClip* first = app.getVideoClip();
    Listener::messages().clear();
    EXPECT_FALSE(app.playVideo("wide.ogv", "voice_wide", 1000, 2));
    // A false result is not enough: the clip must be the same object and still running.
    EXPECT_EQ(app.getVideoClip(), first);
    EXPECT_TRUE(first->isRunning());
    EXPECT_TRUE(Listener::messages().empty()) << "no second start's messages";
}

TEST(VideoPlayback, APlayingVideoMovesOntoEachNewSceneViewportAndOffOnlyItsOwn)
{
    // Render system, engine and window are declared before the app, so they are destroyed after
    // it.
    FakeRenderSystem renderSystem;
    HeadlessEngine engine;
    engine.root->setRenderSystem(&renderSystem);
    FakeRenderWindow window;
    setGuiRenderWindow(&window);
    VideoApp app(true);
    app.installVideoViewportHook();
    // Without a video a new viewport has nothing to take.
    TestScene menu(engine.root.get(), 0, false, "menu");
    menu.createViewport(0, 0.0f, 0.0f, 1.0f, 1.0f);
    ASSERT_NE(menu.getViewport(), nullptr);
    ASSERT_TRUE(app.playVideo("intro.ogv", "voice_intro", 2000, -1));
    VideoPanel* panel = app.clip()->getPanel();
    ASSERT_NE(panel, nullptr);
    // The menu's viewport was made before the video started, so the hook had no panel to move
    // there. Placing it by hand gives the move below a starting point.
    panel->setViewport(menu.getViewport());

    // The new view's viewport takes it; the old one going afterwards leaves it there.
    TestScene map(engine.root.get(), 1, false, "map");
    map.createViewport(1, 0.0f, 0.0f, 1.0f, 1.0f);
    ASSERT_NE(map.getViewport(), nullptr);
    EXPECT_EQ(panel->getViewport(), map.getViewport());
    // Removing a viewport may detach the panel only when the panel is on that very viewport; by
    // now it is on the map's.
    menu.removeViewport();
    EXPECT_EQ(panel->getViewport(), map.getViewport());
    // Its own viewport going takes it off every viewport.
    map.removeViewport();
    EXPECT_EQ(panel->getViewport(), nullptr);

    // The hook and the GUI window are global state and would otherwise keep pointing at objects of
    // this test.
    Scene::setViewportHook(nullptr);
    setGuiRenderWindow(nullptr);
}

} // namespace
