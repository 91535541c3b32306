#pragma once
// The hosting side of a whole match without a window: the application object starting a multiplayer server
// with a password and its own client over loopback, as the server browser's create-game flow does, and the
// frame loop (client, server, fleet spawning in the application's order, 0.05 s per frame). Owned by the
// test or benchmark; needs an E2eEnvironment set up in the process.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/VardaneApp.h"

class E2eEnvironment;

// What the host sets up in its lobby before anyone joins: open human slots first, then computer slots; the
// galaxy's type and size (-1 keeps the default).
struct E2eLobbySetup {
    int humanSlots = 1;
    int computerSlots = 0;
    int galaxyType = -1;  // 0 star cluster, 1 spiral, 2 disc
    int galaxySize = -1;  // 0 tiny .. 4 giant
};

class E2eHost : public VardaneApp {
public:
    static constexpr float FRAME_SECONDS = 0.05f;
    static constexpr int START_ATTEMPTS = 5;

    explicit E2eHost(E2eEnvironment& environment);
    ~E2eHost() override;

    // createServer (a new multiplayer game, the given password) then startGame joining it over loopback;
    // a port in use (start result 5) probes a new free port and tries again. The lobby gets `humanSlots` open
    // human slots and nothing else, as the host sets it up. False with the reason in error().
    bool host(const std::string& password, int humanSlots = 1);
    // The same with the lobby of `setup`.
    bool host(const std::string& password, const E2eLobbySetup& setup);
    // A scenario as the menus start it (the mission files scanned, the scenario's folder as the savegame
    // path), hosted like a multiplayer game with the scenario galaxy's own factions.
    bool hostScenario(const std::string& campaign, const std::string& scenario, const std::string& password);
    // The lobby's round-time control: the host's client changes its copy of the settings and sends them
    // (136). Only in the lobby; false when there is no client or its copy has no settings.
    bool setRoundTime(int seconds);
    // One frame: client, server, fleet spawning; a return to the main menu asked meanwhile runs after the
    // client's update, as in the application's frame.
    void frame();
    // Frames until the condition holds; false when the client's phase stays unchanged for `budget` frames
    // (the phases seen tell where the match stopped).
    bool runUntil(const std::function<bool()>& done, int budget);
    // Frames until the host's client is in `phase` (same budget rule).
    bool runUntilPhase(int phase, int budget);
    // How often the host's client has entered `phase`.
    int timesSeen(int phase) const;
    // The lobby's ready button and the main bar's round button: a game-flow message on channel 0.
    void pressReadyButton();
    // The views' scenes built on this engine root (the environment's headless one) as the application builds
    // them on its window's; without it a view has no scene manager.
    void useEngineRoot(Ogre::Root* engine) { root = engine; }
    // The loading step that makes the views' controllers (the galaxy map's, the star system's), as the
    // application's loader runs it; before host().
    void createViewControllers();

    // Every phase the host's client was in, in order (consecutive repeats folded).
    const std::vector<int>& phasesSeen() const { return phases; }
    std::string describePhases() const;
    const std::vector<std::string>& messagesShown() const { return messages; }
    const std::string& error() const { return failure; }
    int startResult() const { return lastStartResult; }

protected:
    void showMessage(const std::string& text) override { messages.push_back(text); }
    int startServer(const std::string& password) override;

private:
    void notePhase();
    void setUpLobby(const E2eLobbySetup& setup);

    E2eEnvironment& environment;
    std::vector<int> phases;
    std::vector<std::string> messages;
    std::string failure;
    int lastStartResult = -1;
    struct ScenarioStart {
        std::string savegame, campaign, scenario;
    } scenarioStart;
};
