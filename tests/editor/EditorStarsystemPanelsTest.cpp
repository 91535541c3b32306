// The editor's star-system name line, sky box list, slider listener and marker alias request on the shipped
// editor screen, and the ships view's panels beside the tool bar.
#include <string>
#include <vector>

#include "EditorWorld.h"
#include "core/Globals.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Marker.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/Starsystem.h"
#include "gui/Button.h"
#include "gui/Slider.h"
#include "gui/SliderEvent.h"
#include "gui/TextBoxListener.h"

namespace {

// These tests drive the editor by calling its handlers with hand-built events or commands, then
// read the result back from the screen's widgets and from the editor's and galaxy's own fields.
// Most cases open the small galaxy first, because the system, ship or marker they change is looked
// up there by ID. The text and slide helpers form the two ends of that path: one reads a label,
// the other sends a slider value to the editor. The last test sends no events and only compares
// the screen rectangles of panels.
class EditorStarsystemPanelsTest : public EditorTest {
protected:
    // A missing text area yields a marker string, so a comparison fails with a readable value
    // instead of dereferencing null. The source text is read, which is why keys such as
    // [abbreviation_percent] appear literally in expectations.
    std::string text(const std::string& id) const
    {
        TextArea* area = gui->getTextArea(id);
        return area ? wideToUtf8(area->getSourceText()) : "<missing>";
    }

    // The handler is called directly with a temporary slider that lives only for this call, so no
    // slider on the screen moves. The command selects the reaction; the id matters where a label
    // is named after the slider, as with the planet fill slider below.
    void slide(const std::string& command, float value, const std::string& id = "test/Slider")
    {
        Slider slider(id, id);
        slider.mActionCommand = command;
        SliderEvent event(&slider, value);
        editor->onSliderChanged(event);
    }
};

TEST_F(EditorStarsystemPanelsTest, TheNameLinesNameTheSystemAndTheUnit)
{
    openSmallGalaxy();
    Starsystem* system = editor->mGameData->getGalaxy()->getStarsystem(101);
    editor->setSelectedStarsystem(system);
    EXPECT_TRUE(shown("Editor/StarsystemNamePanel"));
    EXPECT_EQ(text("Editor/StarsystemName"), "Starsystem: 101, " + wideToUtf8(system->getDisplayName()));
    // With a system selected but no unit shown yet, the unit line holds only its prefix.
    EXPECT_EQ(text("Editor/SpaceUnitName"), "SpaceUnit:");
    // Selecting a system also marks the spawn and fleet panels as out of date.
    EXPECT_TRUE(editor->mSpawnPanelDirty);
    EXPECT_TRUE(editor->mFleetPanelDirty);

    SpaceUnit* ship = editor->mGameData->getSpaceUnit(10020);
    ASSERT_NE(ship, nullptr);
    editor->showSpaceUnitName(ship);
    EXPECT_EQ(text("Editor/SpaceUnitName"), "spaceship: 10020, " + wideToUtf8(ship->getDisplayName()));

    editor->setSelectedStarsystem(nullptr);
    EXPECT_FALSE(shown("Editor/StarsystemNamePanel"));
    EXPECT_EQ(editor->mSelectedStarsystem, nullptr);
}

TEST_F(EditorStarsystemPanelsTest, TheSkyBoxListFollowsTheGlobalsAndASkyBoxItLacksKeepsTheSelection)
{
    // A new Globals instance is loaded from a two-entry file, so the expected rows don't depend on
    // what was loaded before.
    Globals::destroySingleton();
    Globals::getSingleton()->load(profile.writeFile(
        "skies.xml", "<?xml version=\"1.0\"?>\n<unused/>\n<skyboxes><materialNames><a string=\"Skybox/General/01\"/>"
                     "<b string=\"Skybox/Milkyway\"/></materialNames></skyboxes>"));
    // Emptying the box first keeps rows that are already there out of the comparison.
    gui->getComboBox("StarsystemPanel/Skybox")->clear();
    editor->fillSkyboxList();
    EXPECT_EQ(rows("StarsystemPanel/Skybox"), (std::vector<std::string>{"Skybox/General/01", "Skybox/Milkyway"}));
    std::vector<int> values;
    for (Panel* row : gui->getComboBox("StarsystemPanel/Skybox")->getList()->getRows())
        values.push_back(dynamic_cast<ListRow*>(row)->mValue);
    // Row values count from 1 in file order: the first sky box gets 1, the second 2.
    EXPECT_EQ(values, (std::vector<int>{1, 2}));

    openSmallGalaxy();
    Starsystem* system = editor->mGameData->getGalaxy()->getStarsystem(100);
    system->skyboxId = "Skybox/Milkyway";
    editor->setSelectedStarsystem(system);
    EXPECT_EQ(selected("StarsystemPanel/Skybox"), "Skybox/Milkyway");
    Starsystem* other = editor->mGameData->getGalaxy()->getStarsystem(101);
    // This name is not in the list, so selecting system 101 finds no row and the row chosen for
    // system 100 stays. The box then shows Milkyway although the system stores another name, which
    // is why system 100 has to be selected first.
    other->skyboxId = "Skybox/Nowhere";
    editor->setSelectedStarsystem(other);
    EXPECT_EQ(selected("StarsystemPanel/Skybox"), "Skybox/Milkyway");

    // A pick stores the name in the shown system.
    pick("StarsystemPanel/Skybox", "Skybox/General/01", "cmd_skybox_selected");
    EXPECT_EQ(other->skyboxId, "Skybox/General/01");
}

TEST_F(EditorStarsystemPanelsTest, TheSlidersInTheirOrder)
{
    // The slider counts from zero while a galaxy has at least one arm, so the stored count is the
    // value plus one: 0 gives 1 and 4 gives 5.
    slide("galaxy_arms_count", 0.0f);
    EXPECT_EQ(editor->mGameCreationParameters.galaxyCreationParameters.arms, 1);
    EXPECT_EQ(text("GalaxySettings/Arms/Value"), "1");
    slide("galaxy_arms_count", 4.0f);
    EXPECT_EQ(editor->mGameCreationParameters.galaxyCreationParameters.arms, 5);

    // Without a galaxy the size slider changes nothing; with one it sets the open galaxy, not the parameters.
    slide("cmd_galaxySize", 1.0f);
    openSmallGalaxy();
    // Taken after the galaxy is opened, so the later comparison covers the size slider alone.
    const int arms = editor->mGameCreationParameters.galaxyCreationParameters.arms;
    slide("cmd_galaxySize", 1.0f);
    // The radius is the slider's share of 5000: 1.0 gives 5000 and 0.25 gives 1250.
    EXPECT_FLOAT_EQ(editor->mGameData->getGalaxy()->galaxyRadius, 5000.0f);
    slide("cmd_galaxySize", 0.25f);
    EXPECT_FLOAT_EQ(editor->mGameData->getGalaxy()->galaxyRadius, 1250.0f);
    EXPECT_EQ(editor->mGameCreationParameters.galaxyCreationParameters.arms, arms);

    // The label shows one decimal, so 0.46 is rounded to 0.5. It is compared only if the screen
    // has that text area.
    slide("cmd_planetcontext_fill", 0.46f, "PlanetContextMenu/Fill/Slider");
    if (gui->getTextArea("PlanetContextMenu/Fill/Slider/Label"))
        EXPECT_EQ(text("PlanetContextMenu/Fill/Slider/Label"), "0.5");
    slide("some_other_slider", 3.0f);  // ignored
    // Had the unknown command been handled as the arms slider, 3.0 would have left 4 here.
    EXPECT_EQ(editor->mGameCreationParameters.galaxyCreationParameters.arms, 5);
}

TEST_F(EditorStarsystemPanelsTest, TheHitPointSliderRewritesItsShareLabelAndLeavesTheShipAlone)
{
    openSmallGalaxy();
    SpaceUnit* ship = editor->mGameData->getSpaceUnit(10020);
    ASSERT_NE(ship, nullptr);
    // 80 percent is not among the cases below, so a label left over from opening the panel cannot
    // satisfy them.
    ship->hitpoints = 80;
    ship->hitpointsmax = 100;
    ASSERT_TRUE(editor->openSpaceshipContext(ship, 0, 0));
    Slider* slider = gui->getSlider("SpaceshipContextPanel/Hitpoints/Slider");
    ASSERT_NE(slider, nullptr);
    // The events below carry this slider, and its command is what leads them to the hit point
    // label.
    ASSERT_EQ(slider->mActionCommand, "cmd_set_ship_hitpoints");
    const int arms = editor->mGameCreationParameters.galaxyCreationParameters.arms;
    // The slider's two ends and the rounding at the last half percent.
    const struct {
        // The label is the value times 100, rounded to a whole number: 0.994 is 99.4 and shows 99,
        // while 0.996 is 99.6 and shows 100.
        float value;
        const char* shown;
    } cases[] = {{0.0f, "0"}, {1.0f, "100"}, {0.5f, "50"}, {0.004f, "0"}, {0.994f, "99"}, {0.996f, "100"}};
    for (const auto& c : cases) {
        SliderEvent event(slider, c.value);
        editor->onSliderChanged(event);
        EXPECT_EQ(text("SpaceshipContextPanel/Hitpoints/Value"), std::string(c.shown) + "[abbreviation_percent]")
            << c.value;
    }
    // Only the label: the ship keeps its hit points until the panel is saved, the other rows keep theirs.
    EXPECT_EQ(ship->hitpoints, 80);
    EXPECT_EQ(ship->hitpointsmax, 100);
    EXPECT_EQ(editor->mGameCreationParameters.galaxyCreationParameters.arms, arms);
    EXPECT_TRUE(shown("SpaceshipContextPanel"));
    // The row is matched by its command, whatever slider reports it.
    slide("cmd_set_ship_hitpoints", 0.25f);
    EXPECT_EQ(text("SpaceshipContextPanel/Hitpoints/Value"), "25[abbreviation_percent]");
}

TEST_F(EditorStarsystemPanelsTest, TheAliasOkIsEnabledExactlyForAFreeAlias)
{
    openSmallGalaxy();
    auto* marker = new Marker();
    // This alias is now taken, which the cases below rely on.
    marker->alias = L"gate";
    marker->starsystemID = 100;
    ASSERT_TRUE(editor->mGameData->getGalaxy()->addMarker(marker));
    run({"cmd_create_marker"});
    EXPECT_TRUE(shown("Editor/MarkerAliasRequestPanel"));
    Button* ok = gui->getButton("MarkerAliasRequestPanel/Buttons/OK");
    TextBox* box = gui->getTextBox("Editor/MarkerAliasRequestPanel/Alias/TextBox");
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(box, nullptr);
    // OK starts disabled, before any text event has arrived.
    EXPECT_FALSE(ok->isEnabled());
    // Only a complete match counts as taken: "gat" and "gate2" both pass beside "gate". An empty
    // alias is refused, and the length limit lies between 64 and 65 characters.
    const struct {
        std::wstring alias;
        bool enabled;
    } cases[] = {{L"gate", false}, {L"gat", true}, {L"", false}, {L"gate2", true},
                 {std::wstring(64, L'a'), true}, {std::wstring(65, L'a'), false}};
    for (const auto& c : cases) {
        box->setTextWide(c.alias);
        // The event is delivered by hand after the text is set, and the handler decides from the
        // box's content whether OK is enabled.
        TextBoxEvent event{box};
        editor->onTextChanged(event);
        EXPECT_EQ(ok->isEnabled(), c.enabled) << wideToUtf8(c.alias);
    }
    // A taken alias on Return creates nothing and the request stays open.
    box->setTextWide(L"gate");
    // No text event is sent this time, so OK is still disabled from the 65-character case when the
    // command arrives.
    run({"cmd_marker_alias"});
    EXPECT_TRUE(shown("Editor/MarkerAliasRequestPanel"));
    EXPECT_FALSE(ok->isEnabled());
    run({"cmd_marker_alias_cancel"});
    EXPECT_FALSE(shown("Editor/MarkerAliasRequestPanel"));
}

// The ships view's panels leave the whole star-system tool bar free and fit on the reference screen.
TEST_F(EditorStarsystemPanelsTest, TheShipsPanelsLeaveTheToolBarFree)
{
    struct Box {
        float left, top, right, bottom;
    };
    // Turns a panel's position and size into screen edges. EXPECT is used because the ASSERT
    // macros need a function returning void; a missing panel is reported and gives an empty box.
    auto box = [this](const std::string& id) {
        Panel* panel = gui->getElement(id);
        EXPECT_NE(panel, nullptr) << id;
        if (!panel)
            return Box{0, 0, 0, 0};
        const Ogre::Vector2 at = panel->getScreenPosition();
        return Box{at.x, at.y, at.x + panel->getSize().first, at.y + panel->getSize().second};
    };
    const Box tools = box("Editor/StarsystemTools");
    // A tool bar without height would make the overlap check below meaningless, so the test stops
    // here.
    ASSERT_GT(tools.bottom, tools.top);
    for (const char* id : {"Editor/SpawnSpaceUnit", "Editor/FleetManagement"}) {
        const Box panel = box(id);
        // Two rectangles are apart as soon as one lies entirely to one side of the other. Touching
        // edges count as apart, so a panel may start exactly where the tool bar ends.
        const bool apart = panel.left >= tools.right || panel.right <= tools.left || panel.top >= tools.bottom ||
                           panel.bottom <= tools.top;
        EXPECT_TRUE(apart) << id << " covers the tool bar";
        // The reference screen is 1280 by 720.
        EXPECT_LE(panel.bottom, 720.0f) << id;
        EXPECT_LE(panel.right, 1280.0f) << id;
    }
}

} // namespace
