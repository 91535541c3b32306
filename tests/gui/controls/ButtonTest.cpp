// Buttons: the state looks, clicks by kind, sounds and music, and toggle groups.
#include "ControlsTestSupport.h"

#include "gui/Button.h"
#include "gui/ToggleButtonGroup.h"

namespace {

// Expected slice of the texture for one state. The edges are fractions from 0 to 1 of the button's
// own atlas rectangle, not of the whole image, so the test has to scale and shift them before
// comparing.
struct Region {
    int state;
    float l, t, r, b;
};

}  // namespace

// Every button made through this fixture reports to one shared recorder, so tests with several
// buttons tell them apart by the command string, which is the button's id unless a test sets
// another.
class ButtonTest : public ControlsTest {
protected:
    // Adds the recorder as the button's action listener straight away, so a test sees every
    // command from the first event on. Pass toggleable as true for buttons that go into a group.
    Button* button(const std::string& id, const GuiRect& rect, bool toggleable = false)
    {
        auto* made = adopt(new Button(id, rect, id, atlas(64, 64, 0, 0, 0, 0), toggleable));
        made->addActionListener(&actions);
        return made;
    }
    // Builds the state batches directly, for a button that was never put into the overlay's panel
    // tree and so is not reached by a collection pass.
    void createOperations(Button& b) { b.createRenderOperation(); }

    RecordingActions actions;
};

// Each state's batch shows its row (and column) of the texture, mapped into the atlas rectangle.
TEST_F(ButtonTest, EachStateDrawsItsSliceOfTheTextureRectangle)
{
    // A 64 x 32 rectangle at (32, 16) of a 128 x 64 image.
    const float ox = 32.0f / 128, oy = 16.0f / 64, w = 64.0f / 128, h = 32.0f / 64;
    // One texture layout with the slice expected for each of the seven states.
    struct Case {
        bool twoColumns;
        std::vector<Region> regions;
    };
    // Worked example: ox, oy, w and h come to 0.25, 0.25, 0.5 and 0.5. State 0 with two columns
    // then runs from u 0.25 to 0.25 + 0.5 * 0.5 = 0.5, and from v 0.25 + 0.75 * 0.5 = 0.625 to
    // 0.75.
    const Case cases[] = {
        {true,
         {{0, 0, 0.75f, 0.5f, 1}, {1, 0, 0, 0.5f, 0.25f}, {2, 0, 0.5f, 0.5f, 0.75f}, {3, 0, 0.25f, 0.5f, 0.5f},
          {4, 0.5f, 0, 1, 0.25f}, {5, 0.5f, 0.5f, 1, 0.75f}, {6, 0.5f, 0.25f, 1, 0.5f}}},
        // Without the second column the toggled states show the untoggled rows.
        {false,
         {{0, 0, 0.75f, 1, 1}, {1, 0, 0, 1, 0.25f}, {2, 0, 0.5f, 1, 0.75f}, {3, 0, 0.25f, 1, 0.5f},
          {4, 0, 0, 1, 0.25f}, {5, 0, 0.5f, 1, 0.75f}, {6, 0, 0.25f, 1, 0.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.twoColumns);
        // The button is toggleable in both cases, so the column flag passed to buildStateRegions
        // is the only thing that differs between them.
        Button b("b", GuiRect{10, 10, 100, 40}, "b", atlas(128, 64, 32, 16, 64, 32), true);
        // The regions have to be set before the batches are built, because the texture coordinates
        // checked below come from them.
        b.buildStateRegions(c.twoColumns);
        createOperations(b);
        // An assertion rather than an expectation, since the lookups by state below need an entry
        // for each of the states 0 to 6.
        ASSERT_EQ(b.getStateRenderOperations().size(), 7u);
        for (const Region& r : c.regions) {
            SCOPED_TRACE(r.state);
            const GuiRenderOperation* operation = b.getStateRenderOperations().at(r.state);
            // The four values are read in the order left, top, right, bottom, matching the fields
            // of Region.
            const std::vector<float> uv = quadUv(*operation);
            EXPECT_FLOAT_EQ(uv[0], ox + r.l * w);
            EXPECT_FLOAT_EQ(uv[1], oy + r.t * h);
            EXPECT_FLOAT_EQ(uv[2], ox + r.r * w);
            EXPECT_FLOAT_EQ(uv[3], oy + r.b * h);
            const size_t tiled = GuiRenderer::TILED_CAPACITY;
            // The buffer has the tiled capacity in every state, even though only the corners of
            // one quad are compared here.
            EXPECT_EQ(operation->getVertexBuffer()->getNumVertices(), tiled);
        }
    }
}

TEST_F(ButtonTest, AStateChangeOnlyPicksAnotherBatch)
{
    Button* b = button("b", {10, 10, 100, 40});
    std::vector<GuiRenderOperation*> normal, top;
    // Collecting once before the map is read means the comparison starts from batches that have
    // already been through a drawing pass.
    root()->collectRenderOperations(normal, top);
    // A copy of the map, not a reference. It keeps the old batch pointers, so the comparison after
    // the state change fails if any batch was rebuilt or replaced.
    const auto built = b->getStateRenderOperations();
    EXPECT_EQ(b->getRenderOperation(), built.at(Button::NORMAL));
    b->setState(Button::HOVER);
    // The list must be emptied first: a NORMAL batch left over from the first pass would make the
    // last check fail. The list named top is not examined, so it is left as it is.
    normal.clear();
    root()->collectRenderOperations(normal, top);
    EXPECT_EQ(b->getStateRenderOperations(), built);
    EXPECT_NE(std::find(normal.begin(), normal.end(), built.at(Button::HOVER)), normal.end());
    EXPECT_EQ(std::find(normal.begin(), normal.end(), built.at(Button::NORMAL)), normal.end());
}

TEST_F(ButtonTest, ColourLookTintsByStateAndFallsBackToNotFound)
{
    // The fallback texture has to be registered before the button is constructed, because the
    // constructor looks up "no such texture" and must find NotFound in its place.
    ResourceMananger::getSingleton()->addResource<GuiTextureInfo>("Gui/Textures", "NotFound", atlas(8, 8, 0, 0, 0, 0));
    Button b("c", L"Caption", "c", "no such texture", GuiRect{0, 0, 50, 20});
    // The atlas call above put its texture last in the fixture's list, so the back entry is the
    // NotFound texture.
    EXPECT_EQ(b.getTextureInfo(), textures.back().get());
    EXPECT_EQ(b.getLookMode(), 1);
    EXPECT_EQ(b.getColour(), Ogre::ColourValue(0.8f, 0.8f, 0.8f, 1));
    b.setState(Button::PRESSED);
    EXPECT_EQ(b.getColour(), Ogre::ColourValue(1, 0.3f, 0.3f, 1));
    b.setState(Button::TOGGLED);  // not a toggle: no colour for it
    EXPECT_EQ(b.getColour(), Ogre::ColourValue::White);
    // The fixture's texture list still holds the NotFound entry, so the category is released with
    // false. Releasing it also keeps the entry out of later tests that use the same registry.
    ResourceMananger::getSingleton()->releaseCategory("Gui/Textures", false);
}

TEST_F(ButtonTest, ClicksByActionTypeAndButton)
{
    struct Case {
        int actionType;
        int oisButton;
        int expectedClicks;
    };
    // The mouse-over row expects no command because the recorder is emptied after the pointer has
    // entered, so only what the click itself causes is counted.
    const Case cases[] = {{Button::ON_CLICK, 0, 1}, {Button::ON_CLICK, 1, 0}, {Button::ON_RIGHT_CLICK, 1, 1},
                          {Button::ON_RIGHT_CLICK, 0, 0}, {Button::ON_MOUSE_OVER, 0, 0}};
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index);
        // The position uses the index before it is raised and the id uses it afterwards: the first
        // button is b1 at x 20, the second b2 at x 110. At 80 wide, neighbours stay 10 pixels
        // apart and never share a click.
        const int x = 20 + 90 * index++;
        Button* b = button("b" + std::to_string(index), {x, 10, 80, 40});
        b->actionType = c.actionType;
        moveTo(x + 5, 20);
        // Entering an ON_MOUSE_OVER button already fires its command, so the recorder is cleared
        // between the move and the click.
        actions.commands.clear();
        // The view counts the clicks that get past the GUI. An unchanged count shows that the
        // button swallows the click even when its action type does not react to that mouse button.
        const size_t seenByView = view.channels.size();
        clickWith(c.oisButton);
        EXPECT_EQ(static_cast<int>(actions.commands.size()), c.expectedClicks);
        EXPECT_EQ(view.channels.size(), seenByView);  // the GUI consumed the click
        // Leaves the button before the next one is made, so each case starts with the pointer
        // outside all buttons.
        moveTo(x + 5, 300);
    }
}

TEST_F(ButtonTest, OnMouseOverFiresOnEveryEnter)
{
    Button* b = button("b", {10, 10, 80, 40});
    b->actionType = Button::ON_MOUSE_OVER;
    // Each round enters, moves inside and leaves. Three rounds must give exactly three commands,
    // so a firing on the inner move would show as six.
    for (int i = 0; i < 3; ++i) {
        moveTo(20, 20);
        moveTo(25, 22);  // inside still: no second firing
        moveTo(300, 300);
    }
    EXPECT_EQ(actions.commands, (std::vector<std::string>(3, "b")));
}

TEST_F(ButtonTest, OnlyTheLeftButtonShowsThePressedLook)
{
    Button* b = button("b", {10, 10, 80, 40});
    moveTo(20, 20);
    EXPECT_EQ(b->getState(), Button::HOVER);
    press(1);
    EXPECT_EQ(b->getState(), Button::HOVER);
    // The right button is let go before the left one goes down, so the pressed look can only come
    // from the left button.
    release(1);
    press(0);
    EXPECT_EQ(b->getState(), Button::PRESSED);
    release(0);
    EXPECT_EQ(b->getState(), Button::HOVER);
    moveTo(300, 300);
    EXPECT_EQ(b->getState(), Button::NORMAL);
}

TEST_F(ButtonTest, DisabledButtonIgnoresTheMouseButFiresFromCode)
{
    Button* b = button("b", {10, 10, 80, 40});
    // The recorder listens to both dispatchers before the button is disabled, so the empty list
    // also rules out enter, press and exit sounds while it is disabled.
    AudioRecorder audio;
    b->getSoundDispatcher().addReceiver(&audio, false);
    b->getMusicDispatcher().addReceiver(&audio, false);
    b->setEnabled(false);
    EXPECT_EQ(b->getState(), Button::DISABLED);
    moveTo(20, 20);
    clickWith(0);
    moveTo(300, 300);
    EXPECT_EQ(b->getState(), Button::DISABLED);
    EXPECT_TRUE(actions.commands.empty());
    EXPECT_TRUE(audio.lines.empty());
    // Calling click from code bypasses the enabled check that holds for the mouse, so the command
    // is delivered although the button is still DISABLED.
    b->click();
    EXPECT_EQ(actions.commands, (std::vector<std::string>{"b"}));
}

TEST_F(ButtonTest, AnOpenPopupTakesTheClick)
{
    button("b", {10, 10, 80, 40});
    // The popup covers 400 to 450 on both axes, far from the click at (20, 20). The button is
    // therefore blocked by the popup being open, not by being covered.
    Panel popup("popup", "popup", GuiRect{400, 400, 50, 50}, texture());
    root()->add(&popup);
    moveTo(20, 20);
    manager->addPopup(&popup);
    clickWith(0);
    EXPECT_TRUE(actions.commands.empty());
    // The popup lives on the stack, so it must be taken out of the manager and out of the root
    // panel before the test returns. Passing false keeps the panel from deleting it.
    manager->removePopup(&popup);
    root()->removeChild(&popup, false);
}

TEST_F(ButtonTest, SoundsAndMusicOnEnterPressAndExit)
{
    Button* b = button("b", {10, 10, 80, 40});
    b->setSound(Button::SOUND_ENTERED, "entered");
    b->setSound(Button::SOUND_CLICKED, "confirmed");
    b->setSound(Button::SOUND_LEFT, "left");
    // Two different non-zero amounts, so that each can be recognised in the recorded music lines
    // as 0.50 and 0.25.
    b->musicHighlight = 0.5f;
    b->musicShock = 0.25f;
    AudioRecorder audio;
    b->getSoundDispatcher().addReceiver(&audio, false);
    b->getMusicDispatcher().addReceiver(&audio, false);
    // The sound lines end with the button's serial number, which is only known at run time, so the
    // expected text is put together from it.
    const std::string id = std::to_string(b->getSerialNumber());
    moveTo(20, 20);
    clickWith(0);
    moveTo(300, 300);
    // The whole list is compared, so the order counts as well: on leaving, the line for the
    // entered sound has to come before the one for the left sound.
    EXPECT_EQ(audio.lines, (std::vector<std::string>{
                               "sound:0:gui:entered:44:" + id, "music:0:7:-1.00",         // enter: hover impact
                               "sound:0:gui:confirmed:44:" + id, "music:0:4:-1.00",       // press: press impact
                               "music:7:0:0.50", "music:5:0:0.25",                     // the non-zero amounts
                               "sound:3:gui:entered:44:" + id, "sound:0:gui:left:44:" + id}));
}

TEST_F(ButtonTest, ATogglePlaysToggleSoundsAndNoClickedSound)
{
    Button* b = button("t", {10, 10, 80, 40});
    b->setSound(Button::SOUND_CLICKED, "confirmed");
    // The clicked sound is set before the switch to the toggle layout, so its absence below shows
    // that a toggle does not play it even when one was given.
    b->useToggleLayout(true);
    AudioRecorder audio;
    // Only the sound dispatcher is recorded, so the music impacts of entering and pressing do not
    // appear in the expected list.
    b->getSoundDispatcher().addReceiver(&audio, false);
    moveTo(20, 20);
    // Two clicks without leaving in between: the first turns the button on, the second off again,
    // one sound each.
    clickWith(0);
    clickWith(0);
    const std::string id = std::to_string(b->getSerialNumber());
    EXPECT_EQ(audio.lines, (std::vector<std::string>{"sound:0:gui:toggle_on:44:" + id,
                                                     "sound:0:gui:toggle_off:44:" + id}));
    EXPECT_FALSE(b->isToggled());
}

// Groups

class ToggleGroupTest : public ButtonTest {
protected:
    // The group is never constructed here. The first addButton call with the name "g" brings it
    // into the registry, which is why it can only be looked up after the loop. The members sit at
    // x 10, 110 and 210.
    void SetUp() override
    {
        ButtonTest::SetUp();
        for (int i = 0; i < 3; ++i) {
            members[i] = button("m" + std::to_string(i), {10 + 100 * i, 10, 80, 40}, true);
            ToggleButtonGroup::addButton("g", members[i], false);
        }
        group = ResourceMananger::getSingleton()->getResource<ToggleButtonGroup>("ToggleButtonGroups", "g");
    }
    // One flag per current member, in the group's order. The vector shrinks when a member goes, so
    // comparing it checks the membership count and the choice together.
    std::vector<bool> on() const
    {
        std::vector<bool> flags;
        for (Button* b : group->getButtons())
            flags.push_back(b->isToggled());
        return flags;
    }
    // Member i starts at x 10 + 100 * i, so the click lands 10 pixels inside it. The pointer then
    // goes below the row, so the next click begins with a fresh enter.
    void clickMember(int i)
    {
        moveTo(20 + 100 * i, 20);
        clickWith(0);
        moveTo(20, 300);
    }

    Button* members[3] = {};
    // Points at the registry's entry and must not be used once the category has been released.
    ToggleButtonGroup* group = nullptr;
};

TEST_F(ToggleGroupTest, TheFirstMemberIsOnAndAClickMovesTheChoice)
{
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(on(), (std::vector<bool>{true, false, false}));
    clickMember(1);
    EXPECT_EQ(on(), (std::vector<bool>{false, true, false}));
    // A second click on the chosen member leaves it on, unlike a toggle outside a group, which
    // would go off. This keeps one member chosen at all times.
    clickMember(1);
    EXPECT_EQ(on(), (std::vector<bool>{false, true, false}));
    RecordingActions forwarded;
    // A listener on the group's own source receives the clicks of its members under the member's
    // command, so one listener can serve the whole group.
    group->getActionSource().addActionListener(&forwarded);
    clickMember(2);
    EXPECT_EQ(forwarded.commands, (std::vector<std::string>{"m2"}));
}

TEST_F(ToggleGroupTest, RemovingTheToggledMemberTurnsTheFirstRemainingOn)
{
    clickMember(1);
    // Members 0 and 2 remain. Taking out the chosen one would leave nothing on, so the group turns
    // on the first of those left.
    group->removeButton(members[1]);
    EXPECT_EQ(on(), (std::vector<bool>{true, false}));
    EXPECT_EQ(members[0]->getState(), Button::TOGGLED_HOVER);
}

TEST_F(ToggleGroupTest, ALaterDefaultIsTheOneMemberOn)
{
    // This button is already a member. Adding it again with the default flag moves the choice to
    // it without listing it twice, so there are still three flags.
    ToggleButtonGroup::addButton("g", members[2], true);
    EXPECT_EQ(on(), (std::vector<bool>{false, false, true}));
    Button* late = button("late", {400, 10, 80, 40}, true);
    ToggleButtonGroup::addButton("g", late, true);
    EXPECT_EQ(on(), (std::vector<bool>{false, false, false, true}));
    // A default already on stays on.
    ToggleButtonGroup::addButton("g", late, true);
    EXPECT_EQ(on(), (std::vector<bool>{false, false, false, true}));
}

TEST_F(ToggleGroupTest, ADeletedMemberLeavesItsGroup)
{
    clickMember(1);
    // Passing true deletes the button, so members[1] dangles from here on and must not be touched.
    // The group has to drop it as well, or the next click would reach a deleted member.
    root()->removeChild(members[1], true);
    EXPECT_EQ(group->getButtons().size(), 2u);
    clickMember(2);
    EXPECT_EQ(on(), (std::vector<bool>{false, true}));
}

TEST_F(ToggleGroupTest, AGroupEmptiedFromTheRegistryLeavesItsMembers)
{
    // Passing true destroys the group together with its entry. The members outlive it, so it has
    // to remove its listener from each of them first.
    ResourceMananger::getSingleton()->releaseCategory("ToggleButtonGroups", true);
    for (Button* b : members)
        EXPECT_TRUE(b->getActionListeners().size() == 1u);  // only the test's recorder
    // No check follows: the click only has to get through without a member calling back into the
    // destroyed group.
    clickMember(1);
}

// A sweep along a row of touching buttons: at every step exactly the button under the pointer is lit, and
// each button plays its exit sound once per pass over it, whichever way the pointer goes.
TEST_F(ButtonTest, HoverFollowsThePointerAlongARowOfButtons)
{
    AudioRecorder audio;
    std::vector<Button*> row;
    // Each button is 60 wide and starts where the last one ends, at x 10, 70, 130 and 190, so the
    // row runs without gaps up to x 250.
    for (int i = 0; i < 4; ++i) {
        Button* b = button("b" + std::to_string(i), {10 + 60 * i, 10, 60, 30});
        b->setSound(Button::SOUND_LEFT, "left" + std::to_string(i));
        b->getSoundDispatcher().addReceiver(&audio, false);
        row.push_back(b);
    }
    // Joins the indices of all lit buttons, so two lit at once would read "01" and none would read
    // "". Comparing with a single index therefore checks that exactly one is lit.
    auto litButtons = [&] {
        std::string lit;
        for (size_t i = 0; i < row.size(); ++i)
            if (row[i]->getState() == Button::HOVER)
                lit += std::to_string(i);
        return lit;
    };
    // The positions end in 5 and so never fall on an edge. At x 65 the index is 55 / 60 = 0, at x
    // 75 it is 65 / 60 = 1.
    for (int x = 15; x < 250; x += 10) {
        moveTo(x, 20);
        ASSERT_EQ(litButtons(), std::to_string((x - 10) / 60)) << "left to right at x " << x;
    }
    for (int x = 245; x > 10; x -= 10) {
        moveTo(x, 20);
        ASSERT_EQ(litButtons(), std::to_string((x - 10) / 60)) << "right to left at x " << x;
    }
    // The way back ends at x 15, over button 0, so this move gives that button its second exit.
    moveTo(400, 400);
    EXPECT_EQ(litButtons(), "");
    std::map<std::string, int> exits;
    // Keeps only the lines of the exit sounds. The prefix "sound:0:gui:" is 12 characters long, so
    // the five characters after it are the sound's name, such as "left2".
    for (const std::string& line : audio.lines)
        if (line.rfind("sound:0:gui:left", 0) == 0)
            ++exits[line.substr(12, 5)];
    // Out and back: the three first buttons are left twice, the last one (where the sweep turns) once.
    EXPECT_EQ(exits, (std::map<std::string, int>{{"left0", 2}, {"left1", 2}, {"left2", 2}, {"left3", 1}}));
}

// A button's hover and pressed looks last only while the pointer is over it: a panel hidden under the pointer
// (a menu left by one of its own buttons) shows its buttons plain when it comes back, and so does a pointer
// moved away; the look follows the pointer again afterwards.
TEST_F(ButtonTest, HoverAndPressedLooksEndWhenThePanelHidesOrThePointerLeaves)
{
    // The field lit is the look expected while the pointer is over the button, plain the one after
    // the panel was hidden or the pointer left.
    struct Case {
        const char* name;
        bool toggledFirst;
        bool pressed;
        bool hideParent;  // else the pointer moves away
        int lit, plain;
    };
    const Case cases[] = {
        {"hovered, panel hidden", false, false, true, Button::HOVER, Button::NORMAL},
        {"pressed, panel hidden", false, true, true, Button::PRESSED, Button::NORMAL},
        {"toggled and hovered, panel hidden", true, false, true, Button::TOGGLED_HOVER, Button::TOGGLED},
        {"hovered, pointer away", false, false, false, Button::HOVER, Button::NORMAL},
        {"pressed, pointer away", false, true, false, Button::PRESSED, Button::NORMAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* panel = adopt(new Panel("menu", "menu", GuiRect{0, 0, 200, 100}, texture()));
        // The button is made toggleable only in the case that switches it on first; its plain look
        // is then TOGGLED, not NORMAL.
        auto* b = new Button("b", GuiRect{10, 10, 80, 40}, "b", atlas(64, 64, 0, 0, 0, 0), c.toggledFirst);
        panel->add(b);
        b->addActionListener(&actions);
        if (c.toggledFirst)
            b->toggle(false);
        moveTo(20, 20);
        if (c.pressed)
            press(0);
        ASSERT_EQ(b->getState(), c.lit);
        if (c.hideParent) {
            // The panel comes back with the pointer still at (20, 20), above the button. The look
            // must have been dropped on hiding and must not return until the mouse moves.
            panel->setVisible(false, true);
            panel->setVisible(true, true);
        } else {
            moveTo(300, 300);
        }
        EXPECT_EQ(b->getState(), c.plain);
        // After the hidden case the pointer is still over the button, so it is moved away before
        // the release. Let go on top of it, the mouse button could complete a click.
        moveTo(300, 300);
        if (c.pressed)
            release(0);
        EXPECT_EQ(b->getState(), c.plain);
        // Neither the press that was broken off nor the toggle call in the set-up may have fired a
        // command.
        EXPECT_TRUE(actions.commands.empty());
        moveTo(30, 20);
        EXPECT_EQ(b->getState(), c.toggledFirst ? Button::TOGGLED_HOVER : Button::HOVER);
        moveTo(300, 300);
        EXPECT_EQ(b->getState(), c.plain);
        // Deletes the panel together with its button, since the next case puts a new pair in the
        // same place.
        root()->removeChild(panel, true);
    }
}
