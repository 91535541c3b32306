// A match started from a savegame is hosted the way this start asks, not the way the saved match was: a
// multiplayer autosave loaded as a single-player game gives its host the saved faction instead of refusing
// it for want of an open slot.
#include <gtest/gtest.h>

#include <memory>

#include <tinyxml.h>

#include "RecordingStandIns.h"
#include "core/PlayerProfile.h"
#include "core/XmlExchange.h"
#include "gamedata/GameCreationParameters.h"

namespace {

// A match read from savegame text whose creation parameters carry the given multiplayer flag.
GameData* savedMatch(bool multiplayer)
{
    GameCreationParameters saved;
    saved.multiplayer = multiplayer;
    TiXmlElement element("gamedata");
    saved.exchange(xmlExchangeChild(&element, "gameCreationParameters", true), true);
    auto* match = new GameData("Saved");
    match->exchange(&element, false);
    return match;
}

class SavegameApp : public TestApp {
public:
    SavegameApp() { playerProfile = new PlayerProfile(); }
    bool savedAsMultiplayer = true;

protected:
    GameData* readSavegame(const std::string&) override { return savedMatch(savedAsMultiplayer); }
    int startServer(const std::string&) override { return 0; }
    void showMessage(const std::string&) override {}
};

TEST(LoadedMatchStartMode, TheStartDecidesWhetherTheLoadedMatchIsMultiplayer)
{
    struct Case {
        bool saved;
        bool started;
    };
    for (const Case& c : {Case{true, false}, Case{false, true}, Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(std::string("saved ") + (c.saved ? "multiplayer" : "single") + ", started " +
                     (c.started ? "multiplayer" : "single"));
        SavegameApp app;
        app.savedAsMultiplayer = c.saved;
        ASSERT_TRUE(app.createServer("skirmish\\autosave", c.started, 0, false, "", ""));
        ASSERT_NE(app.getServer(), nullptr);
        GameCreationParameters* parameters = app.getServer()->getGameCreationParameters();
        ASSERT_NE(parameters, nullptr);
        EXPECT_EQ(parameters->multiplayer, c.started);
        EXPECT_EQ(app.getServer()->getPhase(), 3) << "a loaded match waits in pregame_resume_game";
    }
}

} // namespace
