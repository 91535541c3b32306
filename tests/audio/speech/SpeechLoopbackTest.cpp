// A persona message on OpenAL Soft's loopback device: what is rendered holds its pieces one after another,
// each as long as its recording, with the pause between the identity and the content silent.
#include "audio/speech/SpeechTestSupport.h"

#include <cmath>

#include "audio/device/OpenAlSoundEngine.h"

namespace {

const int kRate = 44100;
const int kStepMs = 25;

std::string fixture(const std::string& name) { return std::string(VR_FIXTURES_DIR) + "/audio/" + name; }

class SpeechLoopbackTest : public SpeechFixture {};

TEST_F(SpeechLoopbackTest, ThePiecesOfAPersonaMessageFollowOneAnother)
{
    std::shared_ptr<OpenAlSoundEngine> loopback = OpenAlSoundEngine::openLoopback(kRate);
    ASSERT_NE(loopback, nullptr) << "OpenAL Soft's loopback device";
    writePersona("en_US", "p1", "humans", "pilot", true, {{"msg", {"msg"}, {}, {}}});
    writeOverview("en_US", {"p1.xml"});
    const std::string own = "media/audio/speech/en_US/personas/p1/";
    for (const char* sign : {"1", "2", "3"})
        for (const char* tone : {"in", "mid", "out"})
            sandbox.copy(fixture("speech_tone_300ms.ogg"), own + "a/numbers/p1_" + sign + "_" + tone + ".ogg");
    for (const char* generic : {"ident", "conn"})
        sandbox.copy(fixture("speech_tone_300ms.ogg"), own + "p/p1_" + generic + ".ogg");
    sandbox.copy(fixture("speech_tone_600ms.ogg"), own + "p/p1_msg.ogg");
    sandbox.copy(fixture("speech_silence_250ms.ogg"), "media/audio/speech/pause.ogg");

    float full = 1.0f;
    // A seed whose message is said in full, identity first.
    std::vector<std::string> names;
    for (uint32_t seed = 1; seed < 40 && (names.empty() || names.size() < 4); ++seed) {
        manager.reset();
        seedRandom(seed);
        manager.reset(new SpeechManager(*loopback, full, "en_US"));
        manager->addReceiver(&events, false);
        events.events.clear();
        SpeechMessage message = says("p1", "msg");
        message.sender = "numbers:1 numbers:2";
        message.receiver = "numbers:3";
        send(message, 0);
        SteppedClock::advanceMs(kStepMs);
        manager->update();
        names = events.count(1) ? events.events[0].names : std::vector<std::string>();
    }
    ASSERT_GE(names.size(), 4u);
    ASSERT_EQ(names.back(), "p1_msg");

    // Loud and quiet runs of the rendered mix, in steps.
    std::vector<bool> loud;
    for (int t = 0; t < 6000 && events.count(2) == 0; t += kStepMs) {
        double sum = 0.0;
        const std::vector<float> block = loopback->render(kRate * kStepMs / 1000);
        for (float f : block)
            sum += static_cast<double>(f) * f;
        loud.push_back(std::sqrt(sum / static_cast<double>(block.size())) > 0.05);
        SteppedClock::advanceMs(kStepMs);
        manager->update();
    }
    ASSERT_EQ(events.count(2), 1u) << "the message finished";
    std::vector<std::pair<bool, int>> runs;
    for (bool step : loud) {
        if (runs.empty() || runs.back().first != step)
            runs.push_back({step, 0});
        ++runs.back().second;
    }
    if (!runs.empty() && !runs.front().first)
        runs.erase(runs.begin());
    std::vector<int> expectedLoud;
    for (const std::string& name : names)
        if (name != " ")
            expectedLoud.push_back(name == "p1_msg" ? 600 : 300);
    std::vector<int> heardLoud;
    int pauseMs = 0;
    for (const auto& run : runs) {
        if (run.first)
            heardLoud.push_back(run.second * kStepMs);
        else
            pauseMs = std::max(pauseMs, run.second * kStepMs);
    }
    ASSERT_EQ(heardLoud.size(), expectedLoud.size());
    for (size_t i = 0; i < heardLoud.size(); ++i)
        EXPECT_NEAR(heardLoud[i], expectedLoud[i], 2 * kStepMs) << "piece " << i << " " << names[i];
    // The pause sits between the identity and the content, about as long as its recording.
    EXPECT_NEAR(pauseMs, 250, 3 * kStepMs);
    manager.reset();
}

} // namespace
