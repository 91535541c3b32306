// Configuring the renderer from the settings: the desktop size fills an open resolution, a narrow
// desktop stops before any window, and the engine's refusals are reported.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include <unistd.h>

#include "core/ApplicationSettings.h"
#include "app/RendererChoice.h"
#include "platform/Desktop.h"
#include "platform/MessageBox.h"

namespace {

// Plays the engine's side with answers set by the test: `known` decides whether the name is
// accepted, and a text in `rejection` refuses the options. What the code under test asked for
// stays readable afterwards, even when the answer was a refusal.
struct FakePort : RenderSystemPort {
    bool known = true;
    std::string rejection;
    std::string selected;
    std::map<std::string, std::string> options;
    bool current = false;

    bool selectByName(const std::string& name) override
    {
        selected = name;
        return known;
    }
    void setOption(const std::string& name, const std::string& value) override { options[name] = value; }
    std::string validateOptions() override { return rejection; }
    void makeCurrent() override { current = true; }
};

class RendererChoice : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running side by side out of each other's directory.
        // Tests within one process reuse the path, which TearDown empties for the next.
        home = std::filesystem::temp_directory_path() / ("vr-renderer-" + std::to_string(::getpid()));
        std::filesystem::create_directories(home);
        // The profile path is built from these two variables: the last test finds its file below
        // USERPROFILE in a folder named after USERNAME.
        setenv("USERPROFILE", home.c_str(), 1);
        setenv("USERNAME", "tester", 1);
        // The sink captures the fixture, so TearDown has to remove it; a message box shown later
        // would otherwise write into a destroyed object.
        setMessageBoxSinkForTest([this](const std::string& text, const std::string& caption) {
            boxes.push_back(caption + "|" + text);
        });
        settings.renderSystem = "OpenGL 3+ Rendering Subsystem";
        settings.fsaa = "0";
        settings.fullScreen = "No";
        settings.usingOgreCfg = "No";
    }
    void TearDown() override
    {
        setDesktopRectForTest(nullptr);
        setMessageBoxSinkForTest(nullptr);
        std::filesystem::remove_all(home);
    }
    void desktop(int right, int bottom)
    {
        // The address of a member is handed over, not a local's, because the rectangle must stay
        // valid until TearDown resets it.
        rect = {right, bottom};
        setDesktopRectForTest(&rect);
    }

    std::filesystem::path home;
    std::vector<std::string> boxes;
    ApplicationSettings settings;
    DesktopRect rect{0, 0};
    FakePort port;
};

TEST_F(RendererChoice, OpenResolutionTakesTheDesktopSize)
{
    struct Case {
        int width, height;
    };
    // One missing side is enough to make the resolution open, and then both sides are replaced:
    // 800 x 0 becomes 1920 x 1080, not 800 x 1080.
    for (const Case c : {Case{0, 0}, Case{800, 0}, Case{0, 600}}) {
        desktop(1920, 1080);
        // Set again for each case because configureRenderer writes the resolution it used back
        // into the settings.
        settings.width = c.width;
        settings.height = c.height;
        // Without this the video mode left by the case before could satisfy the check below.
        port.options.clear();
        EXPECT_EQ(configureRenderer(settings, port), RendererChoiceResult::Configured);
        EXPECT_EQ(port.options["Video Mode"], "1920 x 1080 @ 32-bit colour") << c.width << "x" << c.height;
        EXPECT_EQ(settings.width, 1920);
        EXPECT_EQ(settings.height, 1080);
        EXPECT_TRUE(port.current);
    }
    EXPECT_TRUE(boxes.empty());
}

// The desktop is smaller than the resolution asked for, which shows that a given resolution is
// neither cut to the desktop nor refused for it. The desktop's width counts when the resolution is
// open.
TEST_F(RendererChoice, GivenResolutionIsUsedAsItIs)
{
    desktop(800, 600);
    settings.width = 1280;
    settings.height = 720;
    EXPECT_EQ(configureRenderer(settings, port), RendererChoiceResult::Configured);
    EXPECT_EQ(port.options["Video Mode"], "1280 x 720 @ 32-bit colour");
    EXPECT_EQ(port.options["FSAA"], "0");
    EXPECT_EQ(port.options["Full Screen"], "No");
    EXPECT_EQ(port.selected, "OpenGL 3+ Rendering Subsystem");
}

TEST_F(RendererChoice, NarrowDesktopStopsBeforeAnyWindow)
{
    desktop(1000, 800);
    settings.width = 0;
    settings.height = 0;
    EXPECT_EQ(configureRenderer(settings, port), RendererChoiceResult::ResolutionNotSupported);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "An exception has occurred!|Resolution not supported.");
    EXPECT_FALSE(port.current);
    // Asked with count because operator[] would insert the missing entry.
    EXPECT_EQ(port.options.count("Video Mode"), 0u);
}

// The two refusals come at different stages, the name first and then the options, so the name has
// to be accepted again before the second can be reached. In both cases makeCurrent must not have
// been called.
TEST_F(RendererChoice, RefusalsLeaveTheEngineWithoutARenderSystem)
{
    settings.width = 1280;
    settings.height = 720;
    port.known = false;
    EXPECT_EQ(configureRenderer(settings, port), RendererChoiceResult::UnknownRenderSystem);
    EXPECT_FALSE(port.current);

    port.known = true;
    port.rejection = "Video mode not supported";
    EXPECT_EQ(configureRenderer(settings, port), RendererChoiceResult::OptionsRejected);
    EXPECT_FALSE(port.current);
}

TEST_F(RendererChoice, SuccessWritesTheResolutionUsedToTheProfile)
{
    desktop(1920, 1080);
    settings.width = 0;
    settings.height = 0;
    ASSERT_EQ(configureRenderer(settings, port), RendererChoiceResult::Configured);

    // Reads into a fresh object, so the values below come from the written file and not from the
    // settings still in memory. The resolution was open, so 1920 x 1080 can have come from nowhere
    // but the desktop.
    ApplicationSettings stored;
    readApplicationSettings((home / "Documents/My Games/Halcyrex Studios/Vardane Reach/profiles/tester/Application.xml").string(),
                            stored);
    EXPECT_EQ(stored.width, 1920);
    EXPECT_EQ(stored.height, 1080);
    EXPECT_EQ(stored.renderSystem, "OpenGL 3+ Rendering Subsystem");
    EXPECT_EQ(stored.profile, "tester");
}

} // namespace
