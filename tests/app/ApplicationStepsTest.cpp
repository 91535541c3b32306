// The start-up steps of the application base: their order, the stop at the first failure, and the game
// language taken from Steam when it runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/Application.h"
#include "platform/SteamLayer.h"

namespace {

// Replaces the start-up steps with ones that note their name and succeed or fail on demand, so the
// base's init runs its real sequence without Steam, input or sound.
class StepRecorder : public Application {
public:
    bool update(float) override { return true; }

    bool initSteamAndLanguage() override { return step("steam"); }
    bool initTranslations() override { return step("translations"); }
    bool initInput() override { return step("input"); }
    bool initGlobals() override { return step("globals"); }
    bool initFonts() override { return step("fonts"); }
    bool initSound() override { return step("sound"); }
    bool initOverlay() override { return step("overlay"); }

    std::string failing;
    std::vector<std::string> steps;

private:
    bool step(const std::string& name)
    {
        // Noted before the answer is given, so the failing step is itself in the list: with
        // failing set to "fonts" the list ends in "fonts", and "sound" and "overlay" are never
        // reached.
        steps.push_back(name);
        return name != failing;
    }
};

TEST(ApplicationSteps, RunInTheirOrderAndStopAtTheFirstFailure)
{
    StepRecorder all;
    EXPECT_TRUE(all.init());
    EXPECT_EQ(all.steps, (std::vector<std::string>{"steam", "translations", "input", "globals", "fonts", "sound",
                                                   "overlay"}));

    StepRecorder stopped;
    stopped.failing = "fonts";
    EXPECT_FALSE(stopped.init());
    EXPECT_EQ(stopped.steps, (std::vector<std::string>{"steam", "translations", "input", "globals", "fonts"}));
}

// Runs the real first step on a settings file whose language is "xx_XX".
class LanguageStep : public Application {
public:
    bool update(float) override { return true; }
    // The file has to be named before the step runs, since the step works on the settings and the
    // language is read back from them afterwards.
    std::string languageWith(const std::string& file)
    {
        setSettingsFile(file);
        initSteamAndLanguage();
        return getSettings()->language;
    }
};

class GameLanguage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test runs going on at the same time from sharing a file.
        file = "/tmp/vr-language-" + std::to_string(::getpid()) + ".xml";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a test reads it.
        std::ofstream(file) << "<application><usingOgreCfg>No</usingOgreCfg><language>xx_XX</language></application>";
        SteamLayer::resetForTest();
    }
    void TearDown() override
    {
        // The Steam layer's state is static and would otherwise reach the tests that run after
        // this one.
        SteamLayer::resetForTest();
        std::remove(file.c_str());
    }
    std::string file;
};

TEST_F(GameLanguage, ComesFromSteamWhenItRuns)
{
    struct Case {
        bool running;
        const char* steamLanguage;
        const char* expected;
    };
    // Without Steam the file's own language stays, even though a Steam language is set. With Steam
    // running, "german" gives de_DE, while "french" falls back to en_US and not to the file's
    // xx_XX.
    for (const Case c : {Case{false, "german", "xx_XX"}, Case{true, "german", "de_DE"},
                         Case{true, "french", "en_US"}, Case{true, "", "en_US"}}) {
        SteamLayer::resetForTest();
        SteamLayer::setLocalBackendForTest(c.running, c.steamLanguage, L"Tester");
        // A new application for each case, so no language chosen earlier is left in its settings.
        LanguageStep app;
        EXPECT_EQ(app.languageWith(file), c.expected) << c.running << " " << c.steamLanguage;
    }
}

} // namespace
