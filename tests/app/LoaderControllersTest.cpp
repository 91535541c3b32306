// The loading step that makes the view controllers: the current controller's keys are heard once, and one
// controller serves the star-system and the battle views.
#include <gtest/gtest.h>

#include "RecordingStandIns.h"

namespace {

class ControllerLoader : public Loader {
public:
    explicit ControllerLoader(VardaneApp* app) : Loader(app) { guiManager = nullptr; }
    void makeControllers() { createSceneControllers(); }
};

class ControllerApp : public TestApp {
public:
    ControllerApp()
    {
        inputManager = new RecordingInput();
        controller = new RecordingController();
        sceneControllers[IDLE] = controller;
        currentController = controller;
    }
    SceneController* controllerOf(int view) { return sceneControllers[view]; }
};

TEST(LoaderControllers, CurrentControllerKeysOnceAndOneControllerForStarSystemAndBattle)
{
    StartupOptions::getSingleton()->editor = false;
    ControllerApp app;
    ControllerLoader loader(&app);
    loader.makeControllers();
    InputManager* input = app.getInputManager();
    EXPECT_TRUE(input->keyDispatcher.hasReceiver(app.getCurrentController()->getKeyListener()));
    app.registerControllerKeyListener();
    EXPECT_EQ(input->keyDispatcher.getReceiverCount(), 1u);
    ASSERT_NE(app.controllerOf(GALAXY_MAP), nullptr);
    ASSERT_NE(app.controllerOf(STARSYSTEM), nullptr);
    EXPECT_EQ(app.controllerOf(BATTLE), app.controllerOf(STARSYSTEM));
    EXPECT_NE(app.controllerOf(GALAXY_MAP), app.controllerOf(STARSYSTEM));
    // The galaxy map's scene changes (into a star system) reach the application.
    EXPECT_TRUE(app.controllerOf(GALAXY_MAP)->getEventSender().hasReceiver(app.getSceneRequestReceiver()));
}

} // namespace
