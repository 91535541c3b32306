// The shipped intro video over the rig's viewport at the reference size, on a stepped clock: the picture
// in the second's colour with black bars beside it, the subtitle band with its text while its entry runs,
// and the viewport again once the clip has ended. The pictures are kept in the build folder
// ("video-window-test-*.png"). Needs a display (xvfb-run).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "audio/video/SubTitles.h"
#include "audio/video/TheoraDecoder.h"
#include "audio/video/VideoManager.h"
#include "core/HighResTimer.h"
#include "gui/GuiLoader.h"
#include "gui/GuiManager.h"
#include "gui/Panel.h"

#include <OgreMaterialManager.h>
#include <RTShaderSystem/OgreShaderGenerator.h>

#include "app/ShaderSystemSetup.h"

#include "GuiWindowRig.h"

namespace {

const int64_t kTicksPerMs = 10000;
int64_t videoTicks = 0;
double subtitleMicroseconds()
{
    return static_cast<double>(videoTicks) / 10.0;
}

bool loadVideoGui(GuiLoader::ElementRegistry& elements, GuiLoader::OverlayRegistry& overlays,
                  ChangeListener* listener, float scale)
{
    char here[4096];
    if (!getcwd(here, sizeof here) || chdir(VR_CONTENT_DIR) != 0)
        return false;
    GuiLoader::guiScale = scale;
    GuiLoader::loadTextureFile("gui\\init\\Gui_InitTextures.xml");
    GuiLoader::loadTextAreaModelFile("gui\\general\\Gui_FrontEndTextareaModels.xml");
    GuiLoader::loadTemplateFile("gui\\general\\Gui_VideoTemplates.xml", elements);
    GuiLoader::loadOverlays("gui\\overlays\\GlassPane.xml", elements, overlays, listener);
    return chdir(here) == 0;
}

class VideoWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display: run under xvfb-run";
        GuiWindowRig::Options options = GuiWindowRig::shippedLook("VideoWindowTest", "video-window-test.log");
        options.locations.push_back({"/usr/share/OGRE/Media/RTShaderLib/GLSL", "RTSS"});
        options.locations.push_back({"/usr/share/OGRE/Media/ShadowVolume", "RTSS"});
        ASSERT_TRUE(rig.open(options));
        // As in the game: GL3+ draws the clip's material through the shader generator's technique.
        ASSERT_TRUE(ShaderSystemSetup::initialise());
        shaders = true;
        Ogre::RTShader::ShaderGenerator::getSingleton().addSceneManager(rig.sceneManager);
        rig.viewport->setMaterialScheme(Ogre::RTShader::ShaderGenerator::DEFAULT_SCHEME_NAME);
        rig.startGui([](const std::string& file, GuiLoader::ElementRegistry& elements,
                        GuiLoader::OverlayRegistry& overlays, ChangeListener* listener, float scale) {
            return file == "gui\\Gui_InitOverlay.xml" && loadVideoGui(elements, overlays, listener, scale);
        });
        ASSERT_TRUE(rig.manager->show("GlassPane"));
        videoTicks = 0;
        HighResTimer::setTestClock(&subtitleMicroseconds);
        videos = new VideoManager();
        videos->setVideoFolder(std::string(VR_CONTENT_DIR) + "/media/videos/");
        videos->setDecoderFactory([] { return std::unique_ptr<VideoDecoder>(new TheoraDecoder([] { return videoTicks; })); });
        videos->loadSubtitleOverview();
    }
    void TearDown() override
    {
        if (clip)
            videos->destroyClip(clip);
        subtitles.destroyPanel();
        delete videos;
        HighResTimer::setTestClock(nullptr);
        rig.stopGui();
        if (shaders)
            ShaderSystemSetup::shutdown();
        rig.close();
    }
    // One frame of the application at that many milliseconds into the video.
    void frameAt(int ms)
    {
        videoTicks = ms * kTicksPerMs;
        videos->update();
        if (clip && !clip->isRunning()) {
            subtitles.stop();
            videos->destroyClip(clip);
            clip = nullptr;
        }
        subtitles.update();
        rig.manager->update(0.0f);
    }

    GuiWindowRig rig;
    bool shaders = false;
    VideoManager* videos = nullptr;
    VideoClip* clip = nullptr;
    SubTitles subtitles;
};

}  // namespace

TEST_F(VideoWindowTest, TheIntroPlaysOverTheViewportWithItsSubtitlesAndEnds)
{
    const int w = GuiWindowRig::REFERENCE_WIDTH, h = GuiWindowRig::REFERENCE_HEIGHT;
    subtitles.setShowOption([] { return true; });
    subtitles.createPanel();
    ASSERT_TRUE(subtitles.hasPanel()) << "the shipped template";
    clip = videos->createClip("VideoControl", rig.viewport, w, h, 0, 0);
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(clip->open("intro.ogv"));
    EXPECT_EQ(clip->getDuration(), 8000 * kTicksPerMs);
    subtitles.setSubtitles(videos->getSubtitles("intro.ogv"));
    clip->run();
    subtitles.start();

    // Before the first entry's pause has passed: the picture, no band.
    frameAt(200);
    rig.renderAndRead("video-window-test-start.png");
    const std::vector<int> firstSecond = rig.at(w / 2, h / 3);
    EXPECT_NEAR(firstSecond[0], 8, 14);
    EXPECT_NEAR(firstSecond[1], 10, 14);
    EXPECT_NEAR(firstSecond[2], 40, 14);
    EXPECT_EQ(rig.at(40, h / 2), (std::vector<int>{0, 0, 0})) << "the bar left of a 4:3 picture";
    EXPECT_EQ(rig.at(w - 40, h / 2), (std::vector<int>{0, 0, 0})) << "the bar right of it";
    // The band's text line, left of the planet (which rises into the lower third).
    const GuiRect band{w / 10 + 60, static_cast<int>(h * 0.76) + 8, w * 8 / 10 - 120, static_cast<int>(h * 0.09) - 16};
    EXPECT_FALSE(subtitles.getPanel()->isVisible()) << "the first entry is a pause";

    // 2.5 s: the third second's colour; the first subtitle runs.
    for (int ms = 300; ms <= 2500; ms += 200)
        frameAt(ms);
    rig.renderAndRead("video-window-test-subtitle.png");
    const std::vector<int> thirdSecond = rig.at(w / 2, h / 3);
    EXPECT_NEAR(thirdSecond[0], 40, 14);
    EXPECT_NEAR(thirdSecond[1], 16, 14);
    EXPECT_NEAR(thirdSecond[2], 80, 14);
    EXPECT_TRUE(subtitles.getPanel()->isVisible());
    // The translucent band darkens the picture at its edge; white text inks its middle.
    const std::vector<int> bandEdge = rig.at(w / 2, static_cast<int>(h * 0.76) + 3);
    EXPECT_LT(bandEdge[2], 60) << "the band over the second's colour (40, 16, 80)";
    EXPECT_GT(bandEdge[2], 10) << "translucent: the picture shows through";
    int white = 0;
    for (int y = band.y; y < band.y + band.h; ++y)
        for (int x = band.x; x < band.x + band.w; ++x) {
            const std::vector<int> p = rig.at(x, y);
            white += p[0] > 180 && p[1] > 180 && p[2] > 180 ? 1 : 0;
        }
    EXPECT_GT(white, 300) << "the subtitle's text in its band";

    // Past the end: the clip ends and the viewport shows again.
    for (int ms = 2700; ms <= 8200 && clip; ms += 250)
        frameAt(ms);
    EXPECT_EQ(clip, nullptr) << "the end event ended the clip";
    frameAt(8400);
    rig.renderAndRead("video-window-test-ended.png");
    EXPECT_EQ(rig.at(w / 2, h / 3), (std::vector<int>{64, 64, 64}));
    EXPECT_EQ(rig.at(40, h / 2), (std::vector<int>{64, 64, 64}));
}
