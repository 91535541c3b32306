// The star-system and lane panels of the editor screen over the galaxy map editor on a headless root: Explored
// and Active act on every selected system with its marks, a missing local faction changes nothing, and a
// lane's type change redraws its line.
#include <gtest/gtest.h>

#include "EditorWorld.h"
#include "GalaxyMapEditorWorld.h"
#include "gamedata/Faction.h"
#include "gamedata/Starlane.h"
#include "gui/Button.h"
#include "starsystem/MarkerBillboard.h"

namespace {

// Adds the two answers the context panels need beyond EditorHost. Both are plain pointers to
// objects of the fixture, and a test may set local to null.
struct MapHost : EditorHost {
    Faction* getLocalFaction() const override { return local; }
    SceneController* getCurrentController() const override { return controller; }
    Faction* local = nullptr;
    SceneController* controller = nullptr;
};

class GalaxyContextPanelsTest : public GalaxyMapEditorWorld {
protected:
    void SetUp() override
    {
        // Places systems 1, 2 and 3 at x = -100, 0 and 100.
        for (int32_t id : {1, 2, 3})
            addSystem(data, id, Ogre::Vector3(-200.0f + 100.0f * static_cast<float>(id), 0.0f, 0.0f));
        lane = addLane(*galaxy, 1, 2);
        // Starts at 1 so that choosing STARLANE, which is type 0, is a real change.
        lane->type = 1;
        // Systems and lane are added first so that the map is opened with them in place.
        open();
        ScreenManager::getSingleton()->setGuiManager(gui);
        ScreenHost::set(&host);
        editor = new Editor(gui, gui->getOverlay("Editor"));
        editor->init();
        // Borrowed from the fixture, which is why TearDown clears it again.
        editor->mGameData = &data;
        host.controller = controller.get();
        host.local = local;
        // Selects systems 1 and 2. System 3 stays out as the control that the commands must not
        // touch.
        for (int32_t id : {1, 2})
            controller->add(scene->getMarker(id));
        ASSERT_TRUE(editor->openStarsystemContext(1, 100, 100, true));
    }
    void TearDown() override
    {
        // The galaxy is the world's, not the editor's.
        editor->mGameData = nullptr;
        // The host is a member of this fixture and is about to go.
        ScreenHost::set(nullptr);
    }

    // The button toggled as a click toggles it, then its command.
    void press(const char* name, const char* command)
    {
        Button* button = gui->getButton(name);
        ASSERT_NE(button, nullptr) << name;
        button->toggle(false);
        ActionEvent event(command, -1, button, std::string(), std::wstring());
        editor->handleCommand(event);
    }

    MapHost host;
    Editor* editor = nullptr;
    Starlane* lane = nullptr;
};

TEST_F(GalaxyContextPanelsTest, ExploredAndActiveActOnEverySelectedSystemWithItsMark)
{
    // Unexplored at the start, so the first press switches the state on.
    ASSERT_FALSE(local->hasExplored(1));
    press("StarsystemContextPanel/Buttons/Explored", "cmd_StarsystemExplored");
    for (int32_t id : {1, 2}) {
        EXPECT_TRUE(local->hasExplored(id)) << id;
        EXPECT_TRUE(scene->getMarker(id)->getKnownRing()->isShown()) << id;
    }
    EXPECT_FALSE(local->hasExplored(3));

    // The systems start active, so here the first press switches off, the reverse of Explored.
    press("StarsystemContextPanel/Buttons/Active", "cmd_StarsystemActive");
    for (int32_t id : {1, 2}) {
        EXPECT_FALSE(galaxy->getStarsystem(id)->active) << id;
        EXPECT_FALSE(scene->getMarker(id)->getActiveRing()->isShown()) << id;
    }
    EXPECT_TRUE(galaxy->getStarsystem(3)->active);

    // A second press takes the exploration back; the flag is checked on one selected system and
    // the ring on the other.
    press("StarsystemContextPanel/Buttons/Explored", "cmd_StarsystemExplored");
    EXPECT_FALSE(local->hasExplored(1));
    EXPECT_FALSE(scene->getMarker(2)->getKnownRing()->isShown());
}

TEST_F(GalaxyContextPanelsTest, WithoutALocalFactionExploredShowsOffAndChangesNothing)
{
    host.local = nullptr;
    // Opened again after the faction is removed, so that the panel sets its buttons without one.
    ASSERT_TRUE(editor->openStarsystemContext(1, 100, 100, true));
    EXPECT_FALSE(gui->getButton("StarsystemContextPanel/Buttons/Explored")->isToggled());
    press("StarsystemContextPanel/Buttons/Explored", "cmd_StarsystemExplored");
    // The fixture's own local still points to the faction that the host no longer names, so a
    // change to it would show here.
    for (int32_t id : {1, 2, 3})
        EXPECT_FALSE(local->hasExplored(id)) << id;
    // press() has toggled the button on before the command runs, so the handler itself must switch
    // it off again.
    EXPECT_FALSE(gui->getButton("StarsystemContextPanel/Buttons/Explored")->isToggled())
        << "the button is left pressed though nothing was explored";
}

TEST_F(GalaxyContextPanelsTest, ALaneTypeChangeRedrawsItsLine)
{
    ASSERT_TRUE(editor->openStarlaneContext(lane, 10, 10));
    ComboBox* type = gui->getComboBox("StarlaneContextPanel/Type/ComboBox");
    ASSERT_NE(type, nullptr);
    type->selectItem("STARLANE");
    // The event carries the box and the picked row, as in EditorTest::pick.
    ActionEvent event("cmd_StarlaneType", -1, type, "STARLANE", std::wstring());
    editor->handleCommand(event);
    EXPECT_EQ(lane->type, 0);
    // A chainIndex of -1 means the lane has no line, so any other value shows that one was drawn.
    EXPECT_NE(lane->chainIndex, -1) << "the lane's line was not drawn again";
}

} // namespace
