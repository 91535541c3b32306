// The controls in a real window at the reference size, driven by xdotool through the game's input
// manager: the shipped state looks of buttons and toggles, the progress bar, a slider's pusher and the
// clipping of a scroll pane, checked on the read-back picture. The picture is kept in the build folder
// ("gui-controls-window-test.png"). Needs a display (xvfb-run).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <OgreRenderWindow.h>

#include "core/MouseEventListener.h"
#include "core/ResourceMananger.h"
#include "core/ScreenSize.h"
#include "core/app/InputManager.h"
#include "gui/Button.h"
#include "gui/GuiAnimator.h"
#include "gui/GuiLoader.h"
#include "gui/GuiManager.h"
#include "gui/GuiRenderHook.h"
#include "gui/ProgressBar.h"
#include "gui/RenderWindowSize.h"

#include "GuiWindowRig.h"

namespace {

const int kWidth = 1280;
const int kHeight = 720;
using Rgb = std::vector<int>;
const Rgb kBackground{64, 64, 64};
// The row colours of the shipped control images (tools/make_gui_images.py).
const Rgb kNormal{60, 90, 140}, kHover{90, 130, 200}, kDisabled{80, 80, 80};
const Rgb kToggled{40, 160, 60}, kToggledHover{80, 210, 100};
const Rgb kForeground{40, 200, 80}, kBarBackground{51, 51, 51}, kPusher{110, 140, 190}, kContent{230, 153, 25};

struct MouseProbe : MouseEventListener {
    bool handleMessage(GameMessage& message) override
    {
        channels.push_back(message.channel);
        return false;
    }
    std::vector<int> channels;
};

bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

class GuiControlsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display: run under xvfb-run";
        GuiWindowRig::Options options;
        options.name = "GuiControlsWindowTest";
        options.logFile = "gui-controls-window-test.log";
        options.width = kWidth;
        options.height = kHeight;
        options.background = Ogre::ColourValue(0.25f, 0.25f, 0.25f);
        options.locations = {{std::string(VR_CONTENT_DIR) + "/gui/initial", "TEXTURES_INITIAL_GUI"}};
        ASSERT_TRUE(rig.open(options));
        ScreenSize::getSingleton()->width = kWidth;
        ScreenSize::getSingleton()->height = kHeight;
        setGuiRenderWindow(rig.window);
        rig.window->getCustomAttribute("WINDOW", &windowId);
        input = std::make_unique<InputManager>();
        input->attachToWindow(windowId, kWidth, kHeight);
        input->addMouseListener(&probe, true);
        GuiAnimator::replaceSingleton(new GuiAnimator());
        manager = new GuiManager(input.get());
        GuiManager::replaceSingleton(manager);
        manager->setFileLoader([](const std::string& file, GuiLoader::ElementRegistry& elements,
                                  GuiLoader::OverlayRegistry& overlays, ChangeListener* listener, float scale) {
            return file == "gui\\Gui_InitOverlay.xml" &&
                   GuiLoader::loadIndex("gui\\Gui_Controls1.xml", elements, overlays, listener, scale);
        });
        manager->initOverlay();
        manager->getRenderListener()->attach(rig.sceneManager, rig.viewport);
    }
    void TearDown() override
    {
        if (!rig.isOpen())
            return;
        GuiManager::destroySingleton();
        GuiAnimator::destroySingleton();
        input.reset();
        ResourceMananger::destroySingleton();
        ScreenSize::destroySingleton();
        setGuiRenderWindow(nullptr);
        rig.close();
    }

    bool captureUntil(const std::function<bool()>& done)
    {
        for (int attempt = 0; attempt < 300 && !done(); ++attempt) {
            input->update();
            usleep(10 * 1000);
        }
        return done();
    }
    bool at(int x, int y) const { return input->mouseState.x == x && input->mouseState.y == y; }
    // OIS reports relative motion: the far corner and back to the origin pin the input manager's position.
    void calibrateMouse()
    {
        probe.channels.clear();
        ASSERT_TRUE(run("xdotool mousemove --window " + std::to_string(windowId) + " " +
                        std::to_string(kWidth - 1) + " " + std::to_string(kHeight - 1)));
        ASSERT_TRUE(captureUntil([&] { return !probe.channels.empty(); }));
        moveMouse(0, 0);
    }
    void moveMouse(int x, int y)
    {
        ASSERT_TRUE(run("xdotool mousemove --window " + std::to_string(windowId) + " " + std::to_string(x) + " " +
                        std::to_string(y)));
        ASSERT_TRUE(captureUntil([&] { return at(x, y); })) << input->mouseState.x << "," << input->mouseState.y;
    }
    void clickMouse()
    {
        probe.channels.clear();
        ASSERT_TRUE(run("xdotool click 1"));
        ASSERT_TRUE(captureUntil([&] {
            return std::find(probe.channels.begin(), probe.channels.end(), 3) != probe.channels.end();
        }));
        manager->update(0.0f);
    }
    void expectColour(const char* what, int x, int y, const Rgb& colour) const
    {
        const Rgb seen = rig.at(x, y);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(seen[c], colour[c], 3) << what << " at " << x << "," << y;
    }

    GuiWindowRig rig;
    size_t windowId = 0;
    std::unique_ptr<InputManager> input;
    MouseProbe probe;
    GuiManager* manager = nullptr;
};

}  // namespace

TEST_F(GuiControlsWindowTest, StateLooksBarPusherAndClippingAsThePlayerSeesThem)
{
    ASSERT_TRUE(manager->show("Controls1"));
    auto* progress = dynamic_cast<ProgressBar*>(manager->getElement("Progress"));
    ASSERT_NE(progress, nullptr);
    progress->setProgress(0.5f);
    calibrateMouse();
    rig.renderAndRead("gui-controls-window-test.png");
    expectColour("normal button", 80, 40, kNormal);
    expectColour("disabled button", 220, 40, kDisabled);
    expectColour("progress at 25 %", 350, 160, kForeground);
    expectColour("progress at 75 %", 450, 160, kBarBackground);
    expectColour("horizontal slider's pusher", 120, 158, kPusher);
    expectColour("scroll pane content", 700, 200, kContent);
    expectColour("below the scroll pane", 700, 320, kBackground);

    moveMouse(80, 40);
    rig.renderAndRead();
    expectColour("hovered button", 80, 40, kHover);

    Button* toggle = manager->getButton("Toggle");
    ASSERT_NE(toggle, nullptr);
    moveMouse(80, 100);
    clickMouse();
    EXPECT_TRUE(toggle->isToggled());
    rig.renderAndRead();
    expectColour("toggled under the mouse", 80, 100, kToggledHover);
    moveMouse(80, 400);
    rig.renderAndRead();
    expectColour("toggled", 80, 100, kToggled);
    expectColour("the hover left the button", 80, 40, kNormal);
}
