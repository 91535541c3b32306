// Starts the real game with OpenAL Soft's wave writer as its sound device and listens to the capture: once
// the main menu is up, the menu theme plays at its level and the audio log reports no load failure.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include "GameWindowRig.h"

namespace {

// The samples of a WAV file as floats in [-1, 1] (16-bit integer or 32-bit float PCM); empty when the
// file is not one.
std::vector<float> readWave(const std::string& path, int& channels, int& rate)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples;
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return samples;
    int bits = 0;
    bool isFloat = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        uint32_t size = 0;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        const char* body = bytes.data() + at + 8;
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16) {
            uint16_t format = 0, count = 0, width = 0;
            uint32_t perSecond = 0;
            std::memcpy(&format, body, 2);
            std::memcpy(&count, body + 2, 2);
            std::memcpy(&perSecond, body + 4, 4);
            std::memcpy(&width, body + 14, 2);
            channels = count;
            rate = static_cast<int>(perSecond);
            bits = width;
            isFloat = format == 3;
            if (format == 0xFFFE && size >= 40) {
                uint16_t sub = 0;
                std::memcpy(&sub, body + 24, 2);
                isFloat = sub == 3;
            }
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            // The writer may not have closed the chunk: take what is there.
            const size_t length = std::min<size_t>(size, bytes.size() - (at + 8));
            if (bits == 16)
                for (size_t i = 0; i + 2 <= length; i += 2) {
                    int16_t value = 0;
                    std::memcpy(&value, body + i, 2);
                    samples.push_back(value / 32768.0f);
                }
            else if (bits == 32 && isFloat)
                for (size_t i = 0; i + 4 <= length; i += 4) {
                    float value = 0;
                    std::memcpy(&value, body + i, 4);
                    samples.push_back(value);
                }
            break;
        }
        at += 8 + size + (size & 1);
    }
    return samples;
}

double rms(const std::vector<float>& samples, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to && i < samples.size(); ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

} // namespace

TEST(MenuMusicWindow, TheMenuThemePlaysOnceTheMainMenuIsUp)
{
    GameWindowRig rig;
    if (!rig.open("MenuMusicWindow"))
        GTEST_SKIP() << "no display: run under xvfb-run";
    const std::filesystem::path capture = std::filesystem::path(VR_BINARY_DIR) / "screenshots" / "menu-music-capture.wav";
    std::filesystem::remove(capture);
    const std::filesystem::path config = rig.home() / "alsoft.conf";
    std::ofstream(config) << "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\n[wave]\nfile = "
                          << capture.string() << "\n";
    rig.setEnvironment("ALSOFT_CONF", config.string());
    rig.setEnvironment("ALSOFT_DRIVERS", "wave");
    ASSERT_TRUE(rig.startToMainMenu({"-log"}))
        << rig.log("log.txt");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // Past the start screen to the main menu (its first button's face), where the menu theme goes on.
    ASSERT_TRUE(rig.click(640, 500));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_TRUE(near(rig.pixel(140, 222), GameWindowRig::Colour{60, 90, 140}, 12)) << "the main menu shows";
    std::this_thread::sleep_for(std::chrono::seconds(4));
    rig.screenshot("menu-music-window-test");
    const int code = rig.closeAndWait();
    if (HasFailure() || code != 0)
        rig.keepLogs("MenuMusicWindow");
    EXPECT_EQ(0, code);

    const std::string audioLog = rig.log("logAudio.txt");
    EXPECT_EQ(std::string::npos, audioLog.find("Could not")) << audioLog;
    EXPECT_EQ(std::string::npos, audioLog.find("could not")) << audioLog;
    EXPECT_EQ(std::string::npos, audioLog.find("missing loop")) << audioLog;

    int channels = 0, rate = 0;
    const std::vector<float> samples = readWave(capture.string(), channels, rate);
    ASSERT_GT(channels, 0) << "the capture " << capture;
    ASSERT_GT(rate, 0);
    const size_t perSecond = static_cast<size_t>(rate) * static_cast<size_t>(channels);
    ASSERT_GT(samples.size(), 4 * perSecond) << "at least four seconds captured";
    // The last three seconds before the window closed, in the main menu: its theme at full intensity.
    const size_t end = samples.size() - perSecond / 2;
    const double level = rms(samples, end - 3 * perSecond, end);
    EXPECT_GT(level, 0.02) << "the menu theme is heard";
    EXPECT_LT(level, 0.9) << "and does not clip";
}
