// Group labels: the plain and the editor form, the galaxy map's colour and home-system highlight, renaming
// from the text box, the hover sound, and names shown exactly as written whatever they hold.
#include "gui/GuiTextSupport.h"

#include "core/GameMessage.h"
#include "core/KeyMessage.h"
#include "core/MessageReceiver.h"
#include "core/StartupOptions.h"
#include "core/Utilities.h"
#include "audio/SoundMessage.h"
#include "gamedata/Faction.h"
#include "gamedata/StarsystemGroup.h"
#include "gui/BorderLayout.h"
#include "gui/TextArea.h"
#include "gui/TextBox.h"
#include "starsystem/StarsystemGroupPanel.h"

namespace {

// Builds group labels in their plain, editor and galaxy map forms and checks text, colour, events
// and sounds. The global editor flag is set just before a panel is constructed, because the
// constructor picks a text area or a text box by it. The fixture owns the panels its helpers
// create and destroys them before the text resources go. Sound messages are copied by a receiver
// that returns false, leaving them unconsumed, while listeners record the mouse events.
class SoundRecorder : public MessageReceiver {
public:
    bool handleMessage(GameMessage& message) override
    {
        if (auto* sound = dynamic_cast<SoundMessage*>(&message))
            sounds.push_back({sound->soundBank, sound->cue, sound->objectId, message.channel});
        return false;
    }
    // Copies of the message fields, so they can be checked after the message itself is gone.
    struct Heard {
        std::string bank, cue;
        int32_t objectId;
        int32_t channel;
    };
    std::vector<Heard> sounds;
};

class StarsystemGroupPanelTest : public GuiTextTest {
protected:
    void SetUp() override
    {
        GuiTextTest::SetUp();
        // White is the colour of a label without highlight, which the colour tests compare
        // against.
        addModel("Default/TextXXL", 24, 2, Ogre::ColourValue::White);
        for (const char* id : {"Default/TextBox", "Default/TextBox/Hover", "WhiteTrans33"})
            ResourceMananger::getSingleton()->addResource<GuiTextureInfo>(
                "Gui/Textures", id, new GuiTextureInfo(id, std::string(id) + ".png", 32, 32, 0, 0, 0, 0, nullptr));
        // The faction's home system 7 is in this list, which makes this the home group.
        home.starsystems = {4, 7, 9};
        faction.homeSystemID = 7;
    }
    void TearDown() override
    {
        // Panels go first, while the resources set up by the base still exist; the editor flag is
        // global and would otherwise leak into later tests.
        panels.clear();
        StartupOptions::getSingleton()->editor = false;
        GuiTextTest::TearDown();
    }
    // The returned pointer is borrowed: the vector owns the panel, and it stays valid until the
    // vector is cleared, even when more panels are added.
    StarsystemGroupPanel* make(bool editor, StarsystemGroup& group)
    {
        StartupOptions::getSingleton()->editor = editor;
        panels.push_back(std::make_unique<StarsystemGroupPanel>(&group, group.name));
        return panels.back().get();
    }
    // The empty tag argument selects the galaxy map constructor. The faction may be null, in which
    // case no group counts as home.
    StarsystemGroupPanel* galaxyForm(bool editor, StarsystemGroup& group, const Faction* local)
    {
        StartupOptions::getSingleton()->editor = editor;
        panels.push_back(
            std::make_unique<StarsystemGroupPanel>(StarsystemGroupPanel::GalaxyMapForm{}, &group, local));
        return panels.back().get();
    }
    // The colour the label's text is drawn in.
    static Ogre::ColourValue labelColour(const StarsystemGroupPanel& panel)
    {
        return panel.getTextBox() ? panel.getTextBox()->getTextArea()->getColour() : panel.getTextArea()->getColour();
    }

    StarsystemGroup home{L"Inner Worlds"};
    Faction faction{nullptr};
    std::vector<std::unique_ptr<StarsystemGroupPanel>> panels;
};

TEST_F(StarsystemGroupPanelTest, ThePlainFormIsATextAreaWithTheName)
{
    StarsystemGroupPanel* panel = make(false, home);
    // The id is a fixed prefix plus the group's name, and the full name puts "GalaxyMap/" before
    // it.
    EXPECT_EQ(panel->getId(), "StarsystemGroupPanelInner Worlds");
    EXPECT_EQ(panel->getName(), "GalaxyMap/StarsystemGroupPanelInner Worlds");
    EXPECT_EQ(panel->getSize(), std::make_pair(130, 75));
    EXPECT_NE(dynamic_cast<BorderLayout*>(panel->getLayout()), nullptr);
    EXPECT_TRUE(panel->isVisible());
    // Stops the test here if the label is missing, since the lines below dereference it.
    ASSERT_NE(panel->getTextArea(), nullptr);
    EXPECT_EQ(panel->getTextBox(), nullptr);
    EXPECT_EQ(panel->getLabel(), panel->getTextArea());
    EXPECT_EQ(panel->getTextArea()->getName(), "StarsystemGroup");
    EXPECT_EQ(panel->getTextArea()->getParent(), panel);
    EXPECT_EQ(panel->getTextArea()->getModel()->id, "Default/TextXXL");
    EXPECT_EQ(panel->getTextArea()->getDisplayText(), L"Inner Worlds");
}

TEST_F(StarsystemGroupPanelTest, TheEditorFormIsATextBoxThatRenamesTheGroup)
{
    StarsystemGroupPanel* panel = make(true, home);
    TextBox* box = panel->getTextBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(panel->getTextArea(), nullptr);
    EXPECT_EQ(box->getName(), "StarsystemGroup");
    EXPECT_EQ(box->getMaxCharCount(), 32);
    EXPECT_EQ(box->getSize(), std::make_pair(130, 30));
    EXPECT_EQ(box->getText(), L"Inner Worlds");
    // The caret starts behind the last character: "Inner Worlds" has 5 + 1 + 6 = 12.
    EXPECT_EQ(box->getCaret(), 12u);

    box->setFocus(true);
    box->setTextWide(L"Outer Rim");
    KeyboardState keys;
    // Return commits the text: the group's own name is checked after this key, not just the box.
    KeyMessage enter(&keys, 50, 1); // Return
    EXPECT_TRUE(box->keyPressed(enter));
    EXPECT_EQ(home.name, L"Outer Rim");
    box->setFocus(false);
}

TEST_F(StarsystemGroupPanelTest, TheEditorsGroupCreationShowsTheGroupsNameInItsContainer)
{
    StartupOptions::getSingleton()->editor = true;
    Panel container("content", "content");
    // This constructor adds the panel to the container itself and takes the name from the group.
    // The fixture does not own this panel, so the removal below passes true to have it deleted.
    auto* panel = new StarsystemGroupPanel(&container, &home);
    EXPECT_EQ(panel->getParent(), &container);
    EXPECT_EQ(panel->getTextBox()->getText(), L"Inner Worlds");
    container.removeChild(panel, true);
}

TEST_F(StarsystemGroupPanelTest, HighlightActsOnlyInEditorMode)
{
    StarsystemGroupPanel* editor = make(true, home);
    // Turns the global flag off while the first panel exists. That panel still highlights below,
    // so the form is fixed at construction.
    StarsystemGroupPanel* plain = make(false, home);
    editor->setHighlighted(true);
    plain->setHighlighted(true);
    EXPECT_EQ(labelColour(*editor), Ogre::ColourValue(0.525f, 0.047f, 0.0f, 1.0f));
    EXPECT_EQ(labelColour(*plain), Ogre::ColourValue::White);
    editor->setHighlighted(false);
    EXPECT_EQ(labelColour(*editor), Ogre::ColourValue::White);
}

TEST_F(StarsystemGroupPanelTest, TheGalaxyMapHighlightsTheHomeGroupInTheEditorOnly)
{
    StarsystemGroup elsewhere{L"Far Reach"};
    elsewhere.starsystems = {1, 2};
    const Ogre::ColourValue highlight(0.525f, 0.047f, 0.0f, 1.0f);
    // One row meets all three conditions: editor mode, a local faction, and its home system in the
    // group. The others each break one: {1, 2} lacks system 7, the faction is null, or the editor
    // is off.
    const struct {
        bool editor;
        StarsystemGroup* group;
        const Faction* local;
        bool highlighted;
    } cases[] = {{true, &home, &faction, true},    {true, &elsewhere, &faction, false},
                 {true, &home, nullptr, false},    {false, &home, &faction, false}};
    for (const auto& c : cases) {
        StarsystemGroupPanel* panel = galaxyForm(c.editor, *c.group, c.local);
        EXPECT_EQ(labelColour(*panel) == highlight, c.highlighted)
            << (c.editor ? "editor, " : "game, ") << wideToUtf8(c.group->name);
    }
}

TEST_F(StarsystemGroupPanelTest, OnlyTheGalaxyMapFormPassesItsColourToTheLabel)
{
    const Ogre::ColourValue dim(0.1f, 0.1f, 0.1f, 0.3f);
    StarsystemGroupPanel* galaxy = galaxyForm(false, home, &faction);
    StarsystemGroupPanel* plain = make(false, home);
    galaxy->setColour(dim, true);
    plain->setColour(dim, true);
    EXPECT_EQ(galaxy->getColour(), dim);
    EXPECT_EQ(labelColour(*galaxy), dim);
    EXPECT_EQ(labelColour(*plain), Ogre::ColourValue::White);
    // No faction is passed, so the home highlight cannot mix with the colour under test.
    StarsystemGroupPanel* editorGalaxy = galaxyForm(true, home, nullptr);
    editorGalaxy->setColour(dim);
    EXPECT_EQ(labelColour(*editorGalaxy), dim);
}

TEST_F(StarsystemGroupPanelTest, HoverTellsTheListenersThenPlaysTheHoverCue)
{
    StarsystemGroupPanel* panel = make(false, home);
    RecordingListener listener;
    panel->addGuiElementListener(&listener);
    SoundRecorder recorder;
    panel->getSoundDispatcher().addReceiver(&recorder, false);
    auto move = mouseAt(10, 10);

    EXPECT_TRUE(panel->mouseEntered(*move)) << "consumed without a sound";
    EXPECT_TRUE(recorder.sounds.empty());
    // A cue has to be non-empty to be played; setting a sound number alone is not enough.
    panel->setSound(1, "");
    EXPECT_TRUE(panel->mouseEntered(*move));
    EXPECT_TRUE(recorder.sounds.empty()) << "an empty cue plays nothing";

    panel->setSound(1, "gui_hover");
    EXPECT_TRUE(panel->mouseEntered(*move));
    ASSERT_EQ(recorder.sounds.size(), 1u);
    EXPECT_EQ(recorder.sounds[0].bank, "gui");
    EXPECT_EQ(recorder.sounds[0].cue, "gui_hover");
    // The sound carries the panel's serial number, which ties it to the panel that was entered.
    EXPECT_EQ(recorder.sounds[0].objectId, panel->getSerialNumber());
    EXPECT_EQ(recorder.sounds[0].channel, 0) << "play";
    // Three entries for three calls: listeners hear the two silent ones as well.
    EXPECT_EQ(listener.kinds, std::vector<int>({GUI_EVENT_ENTERED, GUI_EVENT_ENTERED, GUI_EVENT_ENTERED}));
    // The recorder and the listener are locals, while the panel lives until TearDown, so both are
    // unregistered before they go out of scope.
    panel->getSoundDispatcher().removeReceiver(&recorder);
    panel->removeGuiElementListener(&listener);
}

TEST_F(StarsystemGroupPanelTest, NamesFromFilesAndPeersAreShownAsWritten)
{
    // Text that resembles a lookup key, markup or format codes, then an empty name, non-ASCII
    // letters, and 200 characters against the box's limit of 32.
    const std::wstring names[] = {L"[menu_quit]", L"<b>Bold</b> {0} %s", L"", L"\u00dcber-Sterne \u2605",
                                  std::wstring(200, L'W')};
    for (const std::wstring& name : names) {
        StarsystemGroup group{name};
        StarsystemGroupPanel* plain = make(false, group);
        EXPECT_EQ(plain->getTextArea()->getDisplayText(), name);
        StarsystemGroupPanel* editor = make(true, group);
        EXPECT_EQ(editor->getTextBox()->getText(), name) << "the limit is on typing; a long name is not cut";
        // Drops both panels while the group they were given, a local of this loop pass, still
        // exists.
        panels.clear();
    }
}

TEST_F(StarsystemGroupPanelTest, RepeatedNamesGiveSeparatePanelsEachWithItsOwnEvents)
{
    StarsystemGroup twin{L"Twin"};
    Panel content("content", "content");
    StarsystemGroupPanel* first = make(false, twin);
    StarsystemGroupPanel* second = make(false, twin);
    content.add(first);
    content.add(second);
    RecordingListener firstHeard;
    RecordingListener secondHeard;
    first->addGuiElementListener(&firstHeard);
    second->addGuiElementListener(&secondHeard);
    auto move = mouseAt(5, 5);
    // The second panel is entered first, so an event sent to the wrong twin would show in the
    // first listener.
    second->mouseEntered(*move);
    EXPECT_TRUE(firstHeard.kinds.empty());
    EXPECT_EQ(secondHeard.kinds.size(), 1u);
    first->mouseEntered(*move);
    EXPECT_EQ(firstHeard.kinds.size(), 1u);
    // Serial numbers tell the twins apart where their names cannot.
    EXPECT_NE(first->getSerialNumber(), second->getSerialNumber());
    // The container is a local and the panels outlive it, so those still attached are taken out
    // first. Passing false leaves them alive for the vector that owns them.
    for (StarsystemGroupPanel* panel : {first, second})
        if (panel->getParent() == &content)
            content.removeChild(panel, false);
    first->removeGuiElementListener(&firstHeard);
    second->removeGuiElementListener(&secondHeard);
}

} // namespace
