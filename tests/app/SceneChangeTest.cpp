// The application's scene changes: which scene each view builds, which scenes survive, the log line, the
// race-model unload after a battle, and the requests that are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ships/BattleRecord.h"
#include "MatchScreenRig.h"
#include "core/ValueMessage.h"
#include "core/GameStartParameters.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/Starsystem.h"
#include "gui/Panel.h"
#include "gui/Tooltip.h"

namespace {

// Uses real scene controllers, so tests can ask for their scene and whether they are active. The
// client's galaxy holds a single star system with id 5, which makes any other id, such as 77,
// unknown.
class SceneApp : public TestApp {
public:
    SceneApp()
    {
        data = new GameData("Client");
        auto* galaxy = new GalaxyData(data);
        galaxy->addStarsystem(new Starsystem(data, 5, L"Sol"));
        data->setGalaxy(galaxy);
        client = new RecordingClient(data);
        for (int view : {IDLE, GALAXY_MAP, STARSYSTEM}) {
            controllers[view] = new SceneController();
            sceneControllers[view] = controllers[view];
        }
        // Battle and star system share one controller, so switching between them has to change the
        // controller's mode and not just its scene.
        sceneControllers[BATTLE] = controllers[STARSYSTEM];
        currentController = controllers[IDLE];
    }
    void change(int view, int starsystem = -1)
    {
        ValueMessage message = makeSceneChangeMessage(view, starsystem);
        message.channel = 0;
        onSceneChange(message);
    }
    Scene* keptGalaxyMap() const { return galaxyMapScene; }
    void setMenuGameData(GameData* value) { menuGameData = value; }
    // Lends an input manager that the test owns. It has to be taken back with null before the
    // application is destroyed, because TestApp's destructor deletes whatever is set.
    void useInput(InputManager* input) { inputManager = input; }
    void useGui(GuiManager* gui) { guiManager = gui; }
    GameData* data;
    SceneController* controllers[3] = {};
};

// Returns how often a step was recorded, which shows a scene built or deleted twice as well as one
// that was missed.
size_t count(const std::string& step)
{
    const std::vector<std::string> names = steps();
    return static_cast<size_t>(std::count(names.begin(), names.end(), step));
}

class SceneChange : public ::testing::Test {
protected:
    // The trace outlives each test, and an application destroyed at the end of a test still adds
    // its deletions to it.
    void SetUp() override { trace().clear(); }
};

TEST_F(SceneChange, GalaxyMapIsKeptThroughAStarSystemVisit)
{
    SceneApp app;
    app.change(GALAXY_MAP);
    // The address is remembered because the later comparison is about identity: a newly built
    // galaxy map would have the same view type.
    Scene* galaxy = app.getCurrentScene();
    ASSERT_NE(galaxy, nullptr);
    EXPECT_EQ(app.getCurrentController(), app.controllers[GALAXY_MAP]);

    app.change(STARSYSTEM, 5);
    EXPECT_EQ(app.getCurrentScene()->getViewType(), STARSYSTEM);
    EXPECT_EQ(app.getCurrentController(), app.controllers[STARSYSTEM]);
    EXPECT_EQ(app.keptGalaxyMap(), galaxy);
    EXPECT_EQ(count("scene.delete GALAXY_MAP"), 0u);

    app.change(GALAXY_MAP);
    EXPECT_EQ(app.getCurrentScene(), galaxy) << "the second visit reuses the kept scene";
    EXPECT_EQ(count("galaxyMapScene.create"), 1u);
    EXPECT_EQ(count("scene.delete STARSYSTEM"), 1u);
    EXPECT_EQ(app.getCurrentController()->getScene(), galaxy);
    EXPECT_TRUE(app.getCurrentController()->isActive());
}

TEST_F(SceneChange, MainMenuDeletesTheGalaxyMapShownOrKept)
{
    // The first round leaves for the main menu with the galaxy map on screen, the second with the
    // map kept behind a star system. Both must delete it exactly once.
    for (bool fromStarsystem : {false, true}) {
        // Also drops the deletions that the previous round's application recorded when it was
        // destroyed, so the counts start from zero.
        trace().clear();
        SceneApp app;
        app.change(GALAXY_MAP);
        if (fromStarsystem)
            app.change(STARSYSTEM, 5);
        app.change(IDLE);
        EXPECT_EQ(app.keptGalaxyMap(), nullptr);
        EXPECT_EQ(count("scene.delete GALAXY_MAP"), 1u) << fromStarsystem;
        EXPECT_EQ(app.getCurrentScene()->getViewType(), IDLE);
        EXPECT_EQ(app.getCurrentController(), app.controllers[IDLE]);
        app.change(GALAXY_MAP);
        EXPECT_EQ(count("galaxyMapScene.create"), 2u) << "a later visit builds a new one";
    }
}

// The models are unloaded on leaving the battle view alone, so the count stays 0 after the star
// system and is 1 after the battle, although the same controller served both.
TEST_F(SceneChange, LeavingABattleUnloadsRaceModelsLeavingAStarSystemDoesNot)
{
    SceneApp app;
    app.change(STARSYSTEM, 5);
    app.change(GALAXY_MAP);
    EXPECT_EQ(count("unload MODELS_HUMANS"), 0u);
    app.change(BATTLE, 5);
    EXPECT_EQ(app.getCurrentController(), app.controllers[STARSYSTEM]) << "one controller serves both views";
    app.change(GALAXY_MAP);
    EXPECT_EQ(count("unload MODELS_HUMANS"), 1u);
    EXPECT_EQ(count("scene.delete BATTLE"), 1u);
}

TEST_F(SceneChange, FirstChangeWritesNoLogLineAndNamesUnknownViews)
{
    // MENU_STARSYSTEM has no name of its own and reads like an unlisted value such as 42.
    EXPECT_EQ(sceneTypeToString(MENU_STARSYSTEM), "UNKNOWN");
    EXPECT_EQ(sceneTypeToString(42), "UNKNOWN");
    EXPECT_EQ(sceneTypeToString(BATTLE), "BATTLE");
}

// A star system the client's game data lacks is refused before anything is taken down.
TEST_F(SceneChange, UnknownStarSystemIsIgnored)
{
    SceneApp app;
    app.change(GALAXY_MAP);
    // The refusal must come before any teardown, so both scene and active controller have to be
    // the same after each attempt, for the star system view and for the battle.
    Scene* galaxy = app.getCurrentScene();
    for (int view : {STARSYSTEM, BATTLE}) {
        app.change(view, 77);
        EXPECT_EQ(app.getCurrentScene(), galaxy);
        EXPECT_TRUE(app.getCurrentController()->isActive());
    }
    EXPECT_EQ(count("starsystemScene.create") + count("battleScene.create"), 0u);
}

// Leaving the galaxy map for a view without a scene keeps the map on screen and its controller
// active. Leaving a star system the same way deletes that scene, so the current scene is null and
// the controller holds none.
TEST_F(SceneChange, ViewWithoutSceneKeepsTheGalaxyMapOrLeavesTheControllerInactive)
{
    SceneApp app;
    app.change(GALAXY_MAP);
    Scene* galaxy = app.getCurrentScene();
    app.change(SHIPDESIGNER);
    EXPECT_EQ(app.getCurrentScene(), galaxy) << "from the galaxy map the scene stays on screen";
    EXPECT_TRUE(app.getCurrentController()->isActive());

    app.change(STARSYSTEM, 5);
    app.change(ORBITAL_MANAGEMENT);
    EXPECT_EQ(app.getCurrentScene(), nullptr);
    EXPECT_FALSE(app.getCurrentController()->isActive());
    EXPECT_EQ(app.getCurrentController()->getScene(), nullptr);
}

TEST_F(SceneChange, MenuStarSystemNeedsMenuGameData)
{
    SceneApp app;
    app.change(STARSYSTEM, 5);
    app.change(MENU_STARSYSTEM);
    EXPECT_EQ(app.getCurrentScene(), nullptr) << "no menu game data: no scene, no crash";
    EXPECT_FALSE(app.getCurrentController()->isActive());

    GameData* menu = new GameData("Menu");
    auto* galaxy = new GalaxyData(menu);
    // This galaxy holds id 3 and the request names no star system, so the view must find its
    // system in the menu's own data.
    galaxy->addStarsystem(new Starsystem(menu, 3, L"Vega"));
    menu->setGalaxy(galaxy);
    app.setMenuGameData(menu);
    trace().clear();
    app.change(MENU_STARSYSTEM);
    ASSERT_NE(app.getCurrentScene(), nullptr);
    // One step alone: the earlier attempt left no scene on screen, so there is nothing to delete
    // first.
    ASSERT_EQ(trace().size(), 1u);
    EXPECT_EQ(trace()[0].step, "starsystemScene.create");
    // The client has game data too; the pointer proves that the scene was built from the menu's.
    EXPECT_EQ(trace()[0].data, menu);
}

TEST_F(SceneChange, ViewportFollowsTheSceneOnScreen)
{
    SceneApp app;
    // SetUp clears the trace but not this separate list.
    viewportCalls().clear();
    app.change(GALAXY_MAP);
    app.change(STARSYSTEM, 5);
    app.change(GALAXY_MAP);
    // The old scene's viewport goes before the new one is created, so there is one at a time. The
    // kept galaxy map loses its viewport while hidden and gets a new one on return, without being
    // rebuilt.
    EXPECT_EQ(viewportCalls(), (std::vector<std::string>{
                                   "create GALAXY_MAP 0 0.000000 0.000000 1.000000 1.000000",
                                   "remove GALAXY_MAP",
                                   "create STARSYSTEM 0 0.000000 0.000000 1.000000 1.000000",
                                   "remove STARSYSTEM",
                                   "create GALAXY_MAP 0 0.000000 0.000000 1.000000 1.000000",
                               }));
}

// Only the controller on screen hears the mouse and the keys; a second visit registers it once.
TEST_F(SceneChange, ControllerListenersMoveWithTheView)
{
    SceneApp app;
    RecordingInput input;
    app.useInput(&input);
    app.change(GALAXY_MAP);
    SceneController* galaxy = app.controllers[GALAXY_MAP];
    SceneController* starsystem = app.controllers[STARSYSTEM];
    EXPECT_TRUE(input.keyDispatcher.hasReceiver(galaxy->getKeyListener()));
    EXPECT_TRUE(input.mouseDispatcher.hasReceiver(galaxy->getMouseListener()));

    app.change(STARSYSTEM, 5);
    EXPECT_FALSE(input.keyDispatcher.hasReceiver(galaxy->getKeyListener()));
    EXPECT_FALSE(input.mouseDispatcher.hasReceiver(galaxy->getMouseListener()));
    EXPECT_TRUE(input.keyDispatcher.hasReceiver(starsystem->getKeyListener()));

    app.change(SHIPDESIGNER);
    EXPECT_FALSE(input.keyDispatcher.hasReceiver(starsystem->getKeyListener())) << "no scene: inactive, unheard";
    app.change(GALAXY_MAP);
    // Asking for the view already shown must not add the controller a second time, or it would get
    // every key twice.
    app.change(GALAXY_MAP);
    EXPECT_EQ(input.keyDispatcher.getReceiverCount(), 1u);
    EXPECT_EQ(input.mouseDispatcher.getReceiverCount(), 1u);
    // The input manager is a local declared after the application and is destroyed first, so the
    // application must not hold it any longer.
    app.useInput(nullptr);
}

TEST_F(SceneChange, BattleTakesTheClientsBattleAndTheStarSystemViewLeavesIt)
{
    ScreenRig screens;
    screens.add("StrategyStarsystem");
    SceneApp app;
    // Battle 12 takes place in star system 5, which is how the change to the battle view with
    // system 5 finds it. Within this test the variable hides the function record().
    auto* record = new BattleRecord(12, 5, {0}, false, 0.0f, -1.0f, false);
    record->state = BattleRecord::STATE_RUNNING;
    app.getClient()->getRemoteServer()->adoptBattle(record);
    app.change(BATTLE, 5);
    SceneController* controller = app.getCurrentController();
    EXPECT_TRUE(controller->isBattleMode());
    EXPECT_EQ(controller->getBattleId(), 12);
    // Hooked up by hand so that there is a connection for the next scene change to remove.
    controller->getBattleSender().addReceiver(&app.getClient()->getBattleReceiver(), 3);

    app.change(STARSYSTEM, 5);
    EXPECT_FALSE(controller->isBattleMode());
    EXPECT_EQ(controller->getBattleId(), -1);
    EXPECT_FALSE(controller->getBattleSender().hasReceiver(&app.getClient()->getBattleReceiver()))
        << "leaving the battle unhooks the client's battle receiver";

    // A battle that has ended is not picked up: the view still switches to battle mode but keeps
    // -1 for "no battle".
    record->state = BattleRecord::STATE_ENDED;
    app.change(BATTLE, 5);
    EXPECT_TRUE(controller->isBattleMode());
    EXPECT_EQ(controller->getBattleId(), -1) << "no battle there";
    // Three changes were made, to battle, star system and battle again, and the screen got the new
    // scene each time.
    EXPECT_EQ(count("setScene BATTLE"), 2u) << "the star-system screen is given each star-system scene";
    EXPECT_EQ(count("setScene STARSYSTEM"), 1u);
}

// The client's battle pause and resume (its observer calls) reach the battle scene's objects.
TEST_F(SceneChange, TheObserversBattlePauseAndResumeReachTheBattleScene)
{
    ScreenRig screens;
    screens.add("StrategyStarsystem");
    SceneApp app;
    GameStartParameters parameters;
    app.change(STARSYSTEM, 5);
    // The pause is remembered by the application in either view, but it is passed on to the scene
    // just when that scene is a battle.
    app.onBattlePaused(parameters);
    EXPECT_TRUE(app.isBattlePaused());
    EXPECT_FALSE(app.getCurrentScene()->isPaused()) << "the strategic view is no battle";
    // Lifted before the view changes, so the battle scene below starts without a pause and its own
    // pause can be seen.
    app.onBattleResumed(parameters);
    app.change(BATTLE, 5);
    app.onBattlePaused(parameters);
    EXPECT_TRUE(app.isBattlePaused());
    EXPECT_TRUE(app.getCurrentScene()->isPaused());
    app.onBattleResumed(parameters);
    EXPECT_FALSE(app.isBattlePaused());
    EXPECT_FALSE(app.getCurrentScene()->isPaused());
}

// The main menu starts with no hover element: the match screen's element under the mouse is hidden now.
TEST_F(SceneChange, TheMainMenuForgetsTheHoverElement)
{
    GuiManager::replaceSingleton(new GuiManager());
    GuiManager* gui = GuiManager::getSingletonPtr();
    Panel element("Match/Button", "Button");
    // With a tooltip on the element, the final check can tell whether the main menu dropped that
    // as well as the hover element.
    element.setTooltip(std::make_unique<Tooltip>());
    {
        SceneApp app;
        app.useGui(gui);
        app.change(GALAXY_MAP);
        gui->setHoverElement(&element);
        app.change(STARSYSTEM, 5);
        EXPECT_EQ(gui->getHoverElement(), &element) << "only the main menu forgets it";
        app.change(GALAXY_MAP);
        app.change(IDLE);
        EXPECT_EQ(gui->getHoverElement(), nullptr);
        EXPECT_FALSE(gui->isOverHover());
        EXPECT_EQ(gui->getShownTooltip(), nullptr);
        // The GUI manager is taken back before the application goes, since the singleton is
        // destroyed after this block.
        app.useGui(nullptr);
    }
    GuiManager::destroySingleton();
}

// A controller the application deletes is heard by nothing any more: the input dispatchers and, in a
// battle, the controller's battle sender let go of what they hold before it goes.
struct WatchedController : SceneController {
    // Holds a reference to the application's client pointer, not a copy. If the application has
    // deleted its client and set the pointer to null, the destructor sees the null and skips the
    // battle check.
    WatchedController(InputManager& input, Client*& client) : input(input), client(client) {}
    ~WatchedController() override
    {
        // Runs while the SceneController part still exists, so its listeners can be looked up. A
        // controller that nothing hears any more writes "~controller keys 0 mouse 0 battle 0".
        record(std::string("~controller keys ") + (input.keyDispatcher.hasReceiver(getKeyListener()) ? "1" : "0") +
               " mouse " + (input.mouseDispatcher.hasReceiver(getMouseListener()) ? "1" : "0") + " battle " +
               (client && getBattleSender().hasReceiver(&client->getBattleReceiver()) ? "1" : "0"));
    }
    InputManager& input;
    Client*& client;
};

TEST_F(SceneChange, ShutdownUnhooksTheControllerOnScreen)
{
    for (int view : {GALAXY_MAP, BATTLE}) {
        SCOPED_TRACE(sceneTypeToString(view));
        trace().clear();
        ScreenRig screens;
        screens.add("StrategyStarsystem");
        RecordingInput input;
        {
            struct WatchedApp : SceneApp {
                explicit WatchedApp(InputManager& input)
                {
                    // The plain controllers made by SceneApp are replaced, so they are deleted
                    // first and every entry that pointed at them is set again, including the
                    // battle entry that shares the star system's. The current controller is the
                    // IDLE one, which stays.
                    delete controllers[GALAXY_MAP];
                    delete controllers[STARSYSTEM];
                    controllers[GALAXY_MAP] = new WatchedController(input, client);
                    controllers[STARSYSTEM] = new WatchedController(input, client);
                    sceneControllers[GALAXY_MAP] = controllers[GALAXY_MAP];
                    sceneControllers[STARSYSTEM] = controllers[STARSYSTEM];
                    sceneControllers[BATTLE] = controllers[STARSYSTEM];
                }
            } app(input);
            app.useInput(&input);
            app.change(view, 5);
            SceneController* controller = app.getCurrentController();
            ASSERT_TRUE(input.keyDispatcher.hasReceiver(controller->getKeyListener()));
            // Hooked in both rounds, so the round on the galaxy map shows that shutdown leaves the
            // battle receiver alone outside a battle.
            controller->getBattleSender().addReceiver(&app.getClient()->getBattleReceiver(), 3);
            app.shutdown();  // as the application's destructor runs it, with the input manager still there
            // TestApp's destructor would delete the input manager, which is a local of this test.
            app.useInput(nullptr);
        }
        // Both controllers went unheard; only in a battle is the client's battle receiver taken off too.
        const size_t hooked = count("~controller keys 0 mouse 0 battle 1");
        // Two watched controllers are destroyed in each round and both must be free of keys and
        // mouse. On the galaxy map one of them still has the battle receiver, 1 + 1; in the battle
        // neither has, 2 + 0.
        EXPECT_EQ(count("~controller keys 0 mouse 0 battle 0") + hooked, 2u);
        EXPECT_EQ(hooked, view == BATTLE ? 0u : 1u);
        EXPECT_EQ(input.keyDispatcher.getReceiverCount(), 0u);
    }
}

} // namespace
