// A button of a small GUI file in a real window, with the real audio system on OpenAL Soft's wave writer:
// xdotool hovers and clicks it, and the capture, high-passed above 2 kHz, is quiet before the hover, soft
// while hovering and carries the race GUI bank's click within half a second of the click. The capture is
// kept in the build folder ("screenshots/gui-sound-capture.wav"). Needs a display (xvfb-run).
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "audio/AudioSystem.h"
#include "audio/AudioSystemSetup.h"
#include "audio/AudioTestSupport.h"
#include "audio/sound/SoundManager.h"
#include "gui/Button.h"
#include "gui/GuiManager.h"
#include "window/WaveCapture.h"

#include "GuiWindowRig.h"

namespace {

using namespace wavecapture;

// Sets a variable for the test's life and puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : name(name)
    {
        if (const char* old = std::getenv(name)) {
            had = true;
            previous = old;
        }
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment()
    {
        if (had)
            setenv(name, previous.c_str(), 1);
        else
            unsetenv(name);
    }

private:
    const char* name;
    bool had = false;
    std::string previous;
};

class GuiSoundWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display: run under xvfb-run";
        capture = std::filesystem::path(VR_BINARY_DIR) / "screenshots" / "gui-sound-capture.wav";
        std::filesystem::create_directories(capture.parent_path());
        std::filesystem::remove(capture);
        const std::filesystem::path config = std::filesystem::path(VR_BINARY_DIR) / "gui-sound-alsoft.conf";
        std::ofstream(config) << "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\n"
                                 "period_size = 256\n[wave]\nfile = "
                              << capture.string() << "\n";
        alsoftConf.reset(new ScopedEnvironment("ALSOFT_CONF", config.string()));
        alsoftDrivers.reset(new ScopedEnvironment("ALSOFT_DRIVERS", "wave"));

        ASSERT_TRUE(rig.open(GuiWindowRig::shippedLook("GuiSoundWindowTest", "gui-sound-window-test.log")));
        // The shipped sound configuration names its banks and files from the install root; the buttons must
        // find the sound manager's receiver when they are built, so the audio system comes first.
        fixtures = std::filesystem::current_path();
        std::filesystem::current_path(VR_CONTENT_DIR);
        AudioSystemSetup setup = AudioSystemSetup::standard();
        setup.createMusicCore = nullptr;
        audio.reset(new AudioSystem("en_US", setup));
        audio->setSoundVolume(1.0f);
        audio->getSoundManager()->selectSoundbank("humans");
        std::filesystem::current_path(fixtures);
        rig.startGui(GuiWindowRig::indexLoader("gui\\Gui_Sound.xml"));
        manager = rig.manager;
        std::filesystem::current_path(VR_CONTENT_DIR);
    }
    void TearDown() override
    {
        if (!rig.isOpen())
            return;
        rig.stopGui();
        audio.reset();
        rig.close();
        std::filesystem::current_path(fixtures);
    }

    // Real time passes with the GUI and the audio ticking, as in the game's frame.
    void runFor(int ms)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            rig.input->update();
            manager->update(0.01f);
            audio->tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    void moveMouse(int x, int y)
    {
        rig.moveMouse(x, y);
        manager->update(0.0f);
        audio->tick();
    }
    size_t capturedFrames() const { return framesSoFar(capture.string()); }

    AudioSandbox logs;
    std::unique_ptr<ScopedEnvironment> alsoftConf, alsoftDrivers;
    std::filesystem::path capture, fixtures;
    GuiWindowRig rig;
    std::unique_ptr<AudioSystem> audio;
    GuiManager* manager = nullptr;
};

} // namespace

TEST_F(GuiSoundWindowTest, HoveringAndClickingAButtonSoundTheRaceBanksCues)
{
    ASSERT_TRUE(manager->show("Sound"));
    Button* button = manager->getButton("Play");
    ASSERT_NE(button, nullptr);
    rig.calibrateMouse();
    moveMouse(100, 650);
    runFor(600);
    const size_t quietFrom = capturedFrames();
    runFor(600);
    const size_t hoverAt = capturedFrames();
    moveMouse(640, 360);
    runFor(600);
    rig.renderAndRead("gui-sound-window-test.png");
    const size_t clickAt = capturedFrames();
    rig.clickMouse();
    audio->tick();
    runFor(700);

    const Capture all = readCapture(capture.string());
    ASSERT_GT(all.rate, 0) << "no capture at " << capture;
    const std::vector<float> high = highPass(all.mono, all.rate, 2000.0);
    const size_t halfSecond = static_cast<size_t>(all.rate / 2);
    const double quiet = peakLevel(high, quietFrom, hoverAt, all.rate);
    const double hover = peakLevel(high, hoverAt, clickAt, all.rate);
    const double click = peakLevel(high, clickAt, clickAt + halfSecond, all.rate);
    std::cout << "levels above 2 kHz: quiet " << quiet << ", hover " << hover << ", click " << click << "\n";
    EXPECT_LT(quiet, 0.01) << "nothing sounds before the hover";
    EXPECT_GT(hover, 2.0 * quiet + 0.005) << "the hover cue: " << hover;
    EXPECT_GT(click, 0.05) << "the click cue within half a second: " << click;
    EXPECT_LT(hover, click) << "hovers are softer than clicks";
    EXPECT_EQ(logs.count("could not"), 0u);
    EXPECT_EQ(logs.count("Could not"), 0u);
}
