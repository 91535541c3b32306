/*
 * Takes SteamLayer through three situations: no backend, a backend set by the test, and one read
 * from VARDANE_STEAM_LOCAL as language:persona. Nothing runs before init() succeeds, and language
 * and persona are empty while nothing runs. The layer's state outlives a test, so the fixture
 * resets it before and after each one.
 */
#include "platform/SteamLayer.h"

#include "platform/ScopedEnvironment.h"

#include <gtest/gtest.h>

class SteamLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A value from the developer's own shell would otherwise supply a backend; env puts it
        // back when the fixture goes.
        env.unset("VARDANE_STEAM_LOCAL");
        SteamLayer::resetForTest();
    }
    void TearDown() override { SteamLayer::resetForTest(); }
    ScopedEnvironment env;
};

TEST_F(SteamLayerTest, WithoutABackendSteamIsNotRunningButCallbacksAreCounted)
{
    EXPECT_FALSE(SteamLayer::init());
    EXPECT_FALSE(SteamLayer::isRunning());
    EXPECT_EQ(SteamLayer::getCurrentGameLanguage(), "");
    EXPECT_EQ(SteamLayer::getPersonaName(), L"");
    SteamLayer::runCallbacks();
    SteamLayer::runCallbacks();
    EXPECT_EQ(SteamLayer::getCallbackRunCount(), 2);
}

TEST_F(SteamLayerTest, TestBackendRunsUntilShutdown)
{
    SteamLayer::setLocalBackendForTest(true, "german", L"Ilsa \u00c4");
    EXPECT_FALSE(SteamLayer::isRunning()) << "nothing runs before init";
    ASSERT_TRUE(SteamLayer::init());
    EXPECT_EQ(SteamLayer::getCurrentGameLanguage(), "german");
    EXPECT_EQ(SteamLayer::getPersonaName(), L"Ilsa \u00c4");

    SteamLayer::shutdown();
    EXPECT_FALSE(SteamLayer::isRunning());
    EXPECT_EQ(SteamLayer::getPersonaName(), L"");
}

TEST_F(SteamLayerTest, TestBackendThatIsNotRunningOverridesTheEnvironment)
{
    // This setting alone would let init() succeed, so the failure below shows that the test
    // backend is asked first.
    env.set("VARDANE_STEAM_LOCAL", "german:Ilsa");
    SteamLayer::setLocalBackendForTest(false, "german", L"Ilsa");
    EXPECT_FALSE(SteamLayer::init());
    EXPECT_EQ(SteamLayer::getCurrentGameLanguage(), "");
}

TEST_F(SteamLayerTest, EnvironmentBackend)
{
    const std::wstring longPersona(64, L'n');
    // The first colon splits, so Kor:Vash keeps its own. Each invalid UTF-8 byte becomes U+FFFD,
    // and 100 letters are cut to 64. A missing part, capitals, other characters or 33 letters in
    // the language leave the layer stopped.
    const struct {
        std::string setting;
        bool running;
        std::string language;
        std::wstring persona;
    } cases[] = {
        {"german:Ilsa", true, "german", L"Ilsa"},
        {"english:Kor:Vash", true, "english", L"Kor:Vash"},
        {"english:J\xC3\xBCrgen", true, "english", L"J\u00fcrgen"},
        {"english:bad\xFF\xC3", true, "english", L"bad\ufffd\ufffd"},
        {"english:" + std::string(100, 'n'), true, "english", longPersona},
        {"german", false, "", L""},
        {":Ilsa", false, "", L""},
        {"german:", false, "", L""},
        {"GERMAN:Ilsa", false, "", L""},
        {"de;rm -rf:Ilsa", false, "", L""},
        {std::string(33, 'a') + ":Ilsa", false, "", L""},
    };
    for (const auto& c : cases) {
        env.set("VARDANE_STEAM_LOCAL", c.setting);
        EXPECT_EQ(SteamLayer::init(), c.running) << c.setting;
        EXPECT_EQ(SteamLayer::getCurrentGameLanguage(), c.language) << c.setting;
        EXPECT_EQ(SteamLayer::getPersonaName(), c.persona) << c.setting;
        SteamLayer::shutdown();
    }
}
