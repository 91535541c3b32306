// The switch of the GUI look to the profile's race: the sound bank on every call, the log lines, the
// unload of the old look and the load of the new one, and the text models applied again.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <stdlib.h>

#include "RecordingStandIns.h"
#include "audio/SoundMessage.h"
#include "core/Logging.h"
#include "core/PlayerProfile.h"
#include "core/RaceTypes.h"
#include "gui/ResourceGroupLoader.h"

namespace {

// Keeps the sound bank messages as text with their channel, for example "xor on 9". Messages of
// other types are passed over by the cast.
struct BankListener : MessageReceiver {
    bool handleMessage(GameMessage& message) override
    {
        if (auto* sound = dynamic_cast<SoundMessage*>(&message))
            banks.push_back(sound->soundBank + " on " + std::to_string(message.channel));
        return false;
    }
    std::vector<std::string> banks;
};

class RaceApp : public TestApp {
public:
    // The GUI manager is replaced before its pointer is taken, so each application starts with a
    // new one. loadedLook plays the look an earlier load left behind, and the listener is added
    // here so that it hears the first switch too.
    RaceApp(const std::string& loadedLook, int profileRace)
    {
        GuiManager::replaceSingleton(new GuiManager());
        guiManager = GuiManager::getSingletonPtr();
        guiManager->setGuiRace(loadedLook);
        playerProfile = new PlayerProfile();
        playerProfile->race = profileRace;
        soundDispatcher.addReceiver(&sounds, false);
    }
    std::string guiRace() const { return guiManager->getGuiRace(); }
    BankListener sounds;

protected:
    // The three overrides write to one trace instead of loading, which lets the tests compare the
    // order across them.
    void loadResourceGroup(const std::string& group) override { record("load " + group); }
    bool loadGuiLookFile(const std::string& file) override
    {
        record("loadGui " + file);
        return true;
    }
    void reapplyTextModels() override { record("reapplyTextModels"); }
};

class RaceGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        trace().clear();
        char pattern[] = "/tmp/vr_racegui_XXXXXX";
        home = mkdtemp(pattern);
        for (const char* name : {"USERPROFILE", "USERNAME"}) {
            const char* old = getenv(name);
            previous.emplace_back(name, old ? old : "");
        }
        setenv("USERPROFILE", home.c_str(), 1);
        setenv("USERNAME", "racetest", 1);
        // Logging is set up only after the variables point to the temporary home, so the GUI log
        // starts out empty for each test.
        resetLoggingForTest();
        setupLogFolder("RaceGuiTest");
    }
    void TearDown() override
    {
        resetLoggingForTest();
        for (const auto& entry : previous)
            setenv(entry.first.c_str(), entry.second.c_str(), 1);
        // A switch can create this loader. Destroying it keeps the non-null check in
        // HumanLookBecomesXor from passing on one left by an earlier test.
        ResourceGroupLoader::destroyInstance();
        system(("rm -rf " + home).c_str());
    }
    static std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string guiLog() const { return read(getLogFolder() + "logGui.txt"); }
    std::string home;
    std::vector<std::pair<std::string, std::string>> previous;
};

TEST_F(RaceGui, SameRaceTwiceSelectsTheBankTwiceAndChangesNothing)
{
    // The loading steps write "humans", this switch "human": one look.
    for (const char* loaded : {"human", "humans"}) {
        trace().clear();
        RaceApp app(loaded, 0);
        app.changeGuiRace();
        app.changeGuiRace();
        // Two calls give two bank messages even though the look stays the same. The stored name
        // also keeps its spelling, "human" or "humans".
        EXPECT_EQ(app.sounds.banks, (std::vector<std::string>{"humans on 9", "humans on 9"})) << loaded;
        EXPECT_TRUE(steps().empty()) << loaded;
        EXPECT_EQ(app.guiRace(), loaded);
    }
    EXPECT_EQ(guiLog(), "");
}

TEST_F(RaceGui, HumanLookBecomesXor)
{
    RaceApp app("humans", 1);
    app.changeGuiRace();
    EXPECT_EQ(app.sounds.banks, std::vector<std::string>{"xor on 9"});
    // The old textures go before the new GUI file and its textures come in. The text models are
    // applied last, when the new look is in place.
    EXPECT_EQ(steps(), (std::vector<std::string>{"unload TEXTURES_GUI_HUMANS", "loadGui gui\\Gui_Xor.xml",
                                                 "load TEXTURES_GUI_XOR", "reapplyTextModels"}));
    EXPECT_NE(ResourceGroupLoader::getInstance(), nullptr) << "the texture bank needs the loader";
    EXPECT_EQ(app.guiRace(), "xor");
    EXPECT_EQ(guiLog(), read(std::string(VR_FIXTURES_DIR) + "/app/gui_humans_to_xor.txt"));
}

// The loader falls back to the human look for race 9, but this switch does not: the old textures
// are unloaded, nothing is loaded, and the stored name stays "arthrox".
TEST_F(RaceGui, RaceWithoutALookUnloadsTheCurrentOneOnly)
{
    RaceApp app("arthrox", 9);
    app.changeGuiRace();
    EXPECT_EQ(steps(), (std::vector<std::string>{"unload TEXTURES_GUI_ARTHROX", "reapplyTextModels"}));
    EXPECT_EQ(app.guiRace(), "arthrox") << "no new look, no new name";
    EXPECT_NE(guiLog().find("##    change gui from arthrox to " + raceTypeToString(9)), std::string::npos);

    // The second application writes to the same trace, so the steps of the first are dropped here.
    trace().clear();
    RaceApp fresh("", 2);
    fresh.changeGuiRace();
    EXPECT_EQ(steps(), (std::vector<std::string>{"loadGui gui\\Gui_Arthrox.xml", "load TEXTURES_GUI_ARTHROX",
                                                 "reapplyTextModels"}))
        << "before any look nothing is unloaded";
    EXPECT_EQ(fresh.guiRace(), "arthrox");
}

} // namespace
