// The options screen on the shipped GUI files: the video list and the display writes, the player name and
// port, the volumes, the key rows and the reset dialog, the way back.
#include <fstream>
#include <sstream>

#include <tinyxml.h>

#include "OptionsFixture.h"

#include "core/KeyConfig.h"
#include "core/KeyMessage.h"
#include "core/KeyNames.h"
#include "core/Localization.h"
#include "core/ResourceMananger.h"
#include "core/ResourceTable.h"
#include "core/MouseMessage.h"
#include "core/PlayerProfile.h"
#include "core/UserFolder.h"
#include "core/Utilities.h"
#include "core/XmlDocumentLoader.h"
#include "frontend/KeyConfigPanel.h"
#include "frontend/MainMenuControl.h"
#include "frontend/OptionsControl.h"
#include "gui/ActionEvent.h"
#include "gui/CheckBox.h"
#include "gui/ComboBox.h"
#include "gui/GuiManager.h"
#include "gui/List.h"
#include "gui/ListRow.h"
#include "gui/MessageDialog.h"
#include "gui/ScreenManager.h"
#include "gui/Slider.h"
#include "gui/SliderEvent.h"
#include "gui/TextArea.h"
#include "gui/TextBox.h"

namespace {

using Options = OptionsFixture;

// Key codes and an action number of the default set. The capture cases below tie 13 to "N" and 44
// to "F9"; 79 is already bound in another group than the next-turn action.
const int32_t kKeyN = 13;
const int32_t kKeyF9 = 44;
const int32_t kKeyDel = 79;
const int32_t kNextTurn = 10;  // "keyaction_next_turn", N in the shipped set

// A list row reduced to what the video cases compare: its id as the label, and its value, which is
// the mode's index in the source's full list.
struct Item {
    std::string label;
    int value;
};

// Returns the rows in list order. The cast relies on the box holding ListRow objects.
std::vector<Item> items(ComboBox* box)
{
    std::vector<Item> result;
    for (Panel* row : box->getList()->getRows())
        result.push_back({row->getId(), static_cast<ListRow*>(row)->mValue});
    return result;
}

// With no current row the marker is returned, so a comparison fails with a readable text instead
// of a null access.
std::string selected(ComboBox* box)
{
    Panel* row = box->getList()->getCurrentRow();
    return row ? row->getId() : std::string("<none>");
}

// Parses the saved User.xml into a fresh profile, so a value seen through it was really written
// and not merely set in host.profile. A file that can't be loaded fails the test but still returns
// a profile.
PlayerProfile reread()
{
    PlayerProfile profile;
    TiXmlDocument document;
    EXPECT_TRUE(XmlDocumentLoader::loadFile(document, profileFilePath("User.xml")));
    parseUserProfile(document, profile);
    return profile;
}

// One display setup: the modes offered and the running mode's text go in; the expected rows with
// their indexes and the expected selection come out.
struct VideoCase {
    const char* what;
    std::vector<std::string> modes;
    std::string current;
    std::vector<std::pair<std::string, int>> listed;
    std::string selected;
};

// Narrow modes are left out, but the remaining rows keep their index in the unfiltered list. In
// the colour depth case, index 0 is too narrow, 1 and 2 share one size and give a single row with
// value 2, and 3 has no numbers, so the rows carry 2 and 4.
TEST_F(Options, VideoListKeepsWideModesWithTheirIndexInTheFullList)
{
    const VideoCase cases[] = {
        {"GL's padded form",
         {" 800 x  600", "1024 x  768", "1280 x 1024", "1920 x 1080"},
         "1280 x 1024 @ 32-bit colour",
         {{"1024 x  768", 1}, {"1280 x 1024", 2}, {"1920 x 1080", 3}},
         "1280 x 1024"},
        {"colour depth form",
         {"800 x 600 @ 32-bit colour", "1280 x 1024 @ 16-bit colour", "1280 x 1024 @ 32-bit colour",
          "wide x tall @ 32-bit colour", "1600 x 900 @ 32-bit colour"},
         "1600 x 900 @ 32-bit colour",
         {{"1280 x 1024", 2}, {"1600 x 900", 4}},
         "1600 x 900"},
        {"the game's current text against a padded mode",
         {"1024 x  768", "1280 x  720"},
         "1024 x 768 @ 32-bit colour",
         {{"1024 x  768", 0}, {"1280 x  720", 1}},
         "1024 x  768"},
    };
    for (const VideoCase& c : cases) {
        // createOptions moves the source into the screen, so each case needs a new one.
        pendingModes = std::make_unique<ListedVideoModes>();
        pendingModes->modes = c.modes;
        pendingModes->current = c.current;
        // The screen of the previous case is taken out before another is built on the same
        // overlay. On the first pass none has been built yet.
        ScreenManager::getSingleton()->removeScreen("MainMenu/Options");
        createOptions();
        ComboBox* box = gui->getComboBox("Options/Video/Resolution/ComboBox");
        ASSERT_NE(box, nullptr);
        const std::vector<Item> listed = items(box);
        // Fatal on purpose: the loop below indexes both lists with the same counter.
        ASSERT_EQ(listed.size(), c.listed.size()) << c.what;
        for (size_t i = 0; i < listed.size(); ++i) {
            EXPECT_EQ(listed[i].label, c.listed[i].first) << c.what;
            EXPECT_EQ(listed[i].value, c.listed[i].second) << c.what;
        }
        // In the last case "1024 x 768" has to select the row "1024 x  768", so the sizes must
        // match even though the spacing differs.
        EXPECT_EQ(selected(box), c.selected) << c.what;
    }
}

// A command only leaves a request, and the next update writes the files. The order depends on the
// request: a resolution writes Application.xml and then ogre.cfg, full screen writes them the
// other way round.
TEST_F(Options, ResolutionAndFullScreenAreWrittenByTheNextUpdateInTheirOrder)
{
    createOptions();
    openOptions();
    optionsCommand("options_video_resolution", "1600 x 900");
    EXPECT_TRUE(host.writes.empty()) << "nothing before the next frame";
    ASSERT_NE(options->getRestartDialog(), nullptr);
    EXPECT_TRUE(options->getRestartDialog()->isVisible());
    options->update(0.02f);
    EXPECT_EQ(host.writes, (std::vector<std::string>{"Application.xml", "ogre.cfg"}));
    // Read back from disk, because the writes list shows only that a save was called, not what it
    // stored.
    ApplicationSettings written;
    readApplicationSettings(profileFilePath("Application.xml"), written);
    EXPECT_EQ(written.width, 1600);
    EXPECT_EQ(written.height, 900);

    host.writes.clear();
    gui->getElement("Options/Video/Fullscreen/Checkbox");
    // The box is set first because the command itself carries no on or off state.
    static_cast<CheckBox*>(gui->getElement("Options/Video/Fullscreen/Checkbox"))->setChecked(true);
    optionsCommand("options_video_fullscreen");
    // The switch happens within the command, before any update. The source still reports 1280 x
    // 720 as current, so that size is used and not the 1600 x 900 chosen above.
    EXPECT_EQ(modes->switches, (std::vector<std::string>{"on 1280 720"})) << "the running mode's size";
    options->update(0.02f);
    EXPECT_EQ(host.writes, (std::vector<std::string>{"ogre.cfg", "Application.xml"}));
    EXPECT_EQ(host.settings.fullScreen, "Yes");

    // Cleared so that a repeated write by the second update would show up.
    host.writes.clear();
    options->update(0.02f);
    EXPECT_TRUE(host.writes.empty()) << "a request is carried out once";
}

// There is one pending request, not a queue. The full-screen command replaces the resolution's, so
// two writes follow instead of four, in the full-screen order, yet the chosen width of 1920 still
// reaches the settings.
TEST_F(Options, TwoChangesInOneFrameLeaveTheSecondRequest)
{
    createOptions();
    openOptions();
    optionsCommand("options_video_resolution", "1920 x 1080");
    optionsCommand("options_video_fullscreen");
    options->update(0.02f);
    EXPECT_EQ(host.writes, (std::vector<std::string>{"ogre.cfg", "Application.xml"}));
    EXPECT_EQ(host.settings.width, 1920);
}

// Two choices that must leave no request behind: the mode already running, and a row whose mode
// the source no longer offers.
TEST_F(Options, TheCurrentModeOrAStaleItemWritesNothing)
{
    createOptions();
    openOptions();
    optionsCommand("options_video_resolution", "1280 x 720");
    EXPECT_NE(options->getRestartDialog(), nullptr) << "the dialog comes all the same";
    // The render system offers fewer modes than when the list was filled.
    modes->modes.resize(1);
    // This mode was the third of three when the box was filled. Only the first is left now, so the
    // choice is dropped and the width stays 1280.
    optionsCommand("options_video_resolution", "1920 x 1080");
    options->update(0.02f);
    EXPECT_TRUE(host.writes.empty());
    EXPECT_EQ(host.settings.width, 1280);
}

// The source throws while the command runs. The screen has to catch that itself, since an escaping
// exception would fail the test, and it must leave no request for the update to write.
TEST_F(Options, AFailedWindowSwitchStoresNothing)
{
    createOptions();
    modes->throwOnSwitch = true;
    optionsCommand("options_video_fullscreen");
    options->update(0.02f);
    EXPECT_TRUE(host.writes.empty());
    EXPECT_EQ(host.settings.fullScreen, "No");
}

TEST_F(Options, RestartDialogClosesFromTheGlassPane)
{
    createOptions();
    optionsCommand("options_video_resolution", "1600 x 900");
    // Kept in a local because the screen's own pointer is null once the dialog has been answered.
    MessageDialog* dialog = options->getRestartDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getId(), "RestartGameDialog");
    EXPECT_EQ(dialog->getCaptionArea()->getSourceText(), L"Restart Game");
    optionsCommand("RestartGameDialog", "OK");
    EXPECT_EQ(options->getRestartDialog(), nullptr);
    // The closed dialog is hidden but still readable here, so this check has to come before
    // processRemovals.
    EXPECT_FALSE(dialog->isVisible());
    gui->processRemovals();
}

// A typed text, the port expected in the profile afterwards, and the text the box should then
// show.
struct PortCase {
    const char* typed;
    uint16_t stored;
    const char* shownAfter;
};

// A rejected text leaves the stored port alone and puts it back into the box. The range has to be
// checked before narrowing to 16 bits: 70000 would otherwise wrap to 4464 and look like a valid
// port.
TEST_F(Options, OnlyAWholePortFrom1To65535IsStored)
{
    const PortCase cases[] = {
        {"8080", 8080, "8080"}, {"65535", 65535, "65535"}, {"70000", 43210, "43210"}, {"0", 43210, "43210"},
        {"-1", 43210, "43210"}, {"40x", 43210, "43210"}, {"", 43210, "43210"},
    };
    createOptions();
    TextBox* box = gui->getTextBox("Options/Gamesettings/ServerPort/InputBox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getText(), L"43210");
    for (const PortCase& c : cases) {
        // Reset for each case, so a rejected text has a known port to fall back to and the save
        // count covers this case alone.
        host.profile.serverPort = 43210;
        host.profileSaves = 0;
        box->setText(c.typed);
        optionsCommand("options_gamesettings_save_serverport");
        EXPECT_EQ(host.profile.serverPort, c.stored) << c.typed;
        EXPECT_EQ(wideToUtf8(box->getText()), c.shownAfter) << c.typed;
        // One save for an accepted port, none for a rejected one.
        EXPECT_EQ(host.profileSaves, c.stored != 43210 ? 1 : 0) << c.typed;
    }
    // The file still holds the last accepted port. The later cases reset the profile in memory to
    // 43210, but their rejected texts caused no save.
    EXPECT_EQ(reread().serverPort, 65535);
}

TEST_F(Options, ANewPlayerNameIsInUserXml)
{
    createOptions();
    TextBox* box = gui->getTextBox("Options/Gamesettings/PlayerName/InputBox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getText(), L"Player");
    // The caret starts behind the last character: "Player" has six.
    EXPECT_EQ(box->getCaret(), 6u);
    box->setText("Admiral Zed");
    optionsCommand("options_gamesettings_save_playername");
    EXPECT_EQ(host.profile.name, L"Admiral Zed");
    // The first check covers the profile in memory; this one shows that the command also saved it.
    EXPECT_EQ(reread().name, L"Admiral Zed");
}

// Building the screen sends one volume per channel, so the audio system matches the profile, but
// it must not save or change the profile.
TEST_F(Options, FillingTheAudioPageTellsEachChannelAndWritesNothing)
{
    host.profile.masterVolume = 0.8f;
    host.profile.musicVolume = 0.6f;
    host.profile.musicVolumeOff = true;
    host.profile.soundVolume = 0.4f;
    host.profile.speechVolume = 0.2f;
    host.profile.showSubtitles = true;
    createOptions();
    ASSERT_EQ(audio.volumes.size(), 4u);
    // Messages come in the order master, music, sound, speech, which are channels 0, 1, 3 and 2.
    // Music is switched off, so its channel gets 0 although the profile keeps 0.6.
    const std::pair<int, float> expected[] = {{0, 0.8f}, {1, 0.0f}, {3, 0.4f}, {2, 0.2f}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(audio.volumes[i].channel, expected[i].first) << i;
        EXPECT_FLOAT_EQ(audio.volumes[i].value, expected[i].second) << i;
    }
    EXPECT_TRUE(static_cast<CheckBox*>(gui->getElement("Options/Audio/MusicOff/Checkbox"))->isChecked());
    EXPECT_TRUE(static_cast<CheckBox*>(gui->getElement("Options/Audio/ShowSubtitles/Checkbox"))->isChecked());
    // The percent text shows the kept volume and not the muted one.
    EXPECT_EQ(gui->getTextArea("Options/Audio/MusicVolume/SliderPercent")->getSourceText(), L"60%");
    EXPECT_FLOAT_EQ(gui->getSlider("Options/Audio/SoundVolume/Slider")->getValue(), 0.4f);
    // A value set by the program is no move of the player's.
    gui->getSlider("Options/Audio/MasterVolume/Slider")->setValue(0.1f);
    // Still the four messages from the start, so setValue has sent nothing further.
    EXPECT_EQ(audio.volumes.size(), 4u);
    EXPECT_EQ(host.profileSaves, 0);
    EXPECT_FLOAT_EQ(host.profile.masterVolume, 0.8f);
}

// Moving the slider of a muted channel has to clear the off flag in the box and in the saved
// profile as well. Otherwise the channel would be silent again at the next start.
TEST_F(Options, MovingASliderOfAMutedKindUnmutesItForTheNextStartToo)
{
    host.profile.masterVolumeOff = true;
    createOptions();
    // Drops the messages sent while the screen was built, so the count below covers the move
    // alone.
    audio.volumes.clear();
    Slider* slider = gui->getSlider("Options/Audio/MasterVolume/Slider");
    SliderEvent move(slider, 0.35f);
    // The event is handed to the screen directly to stand for a move by the player, since setValue
    // does not report one.
    options->valueChanged(move);
    ASSERT_EQ(audio.volumes.size(), 1u);
    EXPECT_EQ(audio.volumes[0].channel, 0);
    EXPECT_FLOAT_EQ(audio.volumes[0].value, 0.35f);
    EXPECT_FALSE(static_cast<CheckBox*>(gui->getElement("Options/Audio/MasterOff/Checkbox"))->isChecked());
    EXPECT_EQ(gui->getTextArea("Options/Audio/MasterVolume/SliderPercent")->getSourceText(), L"35%");
    EXPECT_EQ(host.profileSaves, 1);
    const PlayerProfile stored = reread();
    EXPECT_FALSE(stored.masterVolumeOff);
    // The volume has passed through the text of the XML file, so it is compared with a tolerance.
    EXPECT_NEAR(stored.masterVolume, 0.35f, 0.01f);
}

// Switching off sends 0 but keeps the volume in the profile, so switching on again can send the
// kept 0.7.
TEST_F(Options, AnOffBoxMutesAndGivesTheKeptVolumeBack)
{
    host.profile.speechVolume = 0.7f;
    createOptions();
    audio.volumes.clear();
    auto* box = static_cast<CheckBox*>(gui->getElement("Options/Audio/SpeechOff/Checkbox"));
    // The command has no state of its own, so the box must be changed before it is sent.
    box->setChecked(true);
    optionsCommand("options_audio_speech_off");
    box->setChecked(false);
    optionsCommand("options_audio_speech_off");
    ASSERT_EQ(audio.volumes.size(), 2u);
    EXPECT_EQ(audio.volumes[0].channel, 2);
    EXPECT_FLOAT_EQ(audio.volumes[0].value, 0.0f);
    EXPECT_FLOAT_EQ(audio.volumes[1].value, 0.7f);
    EXPECT_FALSE(reread().speechVolumeOff);
    // Muted once more, because a stored false alone could just be the default value.
    box->setChecked(true);
    optionsCommand("options_audio_speech_off");
    EXPECT_TRUE(reread().speechVolumeOff);
}

TEST(OptionsPercent, RoundsAtTheHalfPercent)
{
    const std::pair<float, const char*> cases[] = {{0.0f, "0%"},    {0.004f, "0%"},  {0.006f, "1%"},
                                                   {0.494f, "49%"}, {0.496f, "50%"}, {0.5f, "50%"},
                                                   {0.999f, "100%"}, {1.0f, "100%"}};
    for (const auto& c : cases)
        EXPECT_EQ(OptionsControl::percentText(c.first), c.second) << c.first;
}

TEST_F(Options, PagesSwitchAndBackReturnsToTheMainMenu)
{
    createOptions();
    openOptions();
    EXPECT_TRUE(options->isActive());
    EXPECT_TRUE(shown("MainMenu/OptionsPanel"));
    EXPECT_FALSE(shown("MainMenu/MainPanel/Background"));
    // The source text is the bracketed key, so this check does not depend on a language.
    EXPECT_EQ(text("MainMenu/Headline/SingleMenuTA"), L"[mainmenu_options]");
    optionsCommand("options_video");
    EXPECT_TRUE(shown("OptionsPanel/Video"));
    EXPECT_FALSE(shown("OptionsPanel/Gamesettings"));
    EXPECT_EQ(options->getCurrentPage(), "OptionsPanel/Video");
    optionsCommand("options_controls");
    EXPECT_TRUE(shown("OptionsPanel/Controls"));
    EXPECT_FALSE(shown("OptionsPanel/Video"));
    optionsCommand("options_back");
    EXPECT_FALSE(options->isActive());
    EXPECT_FALSE(shown("MainMenu/OptionsPanel"));
    EXPECT_TRUE(shown("MainMenu/MainPanel/Background"));
    EXPECT_EQ(text("MainMenu/Headline/SingleMenuTA"), L"[mainmenu]");
    // The page is already reset by going back, before the options are opened again.
    EXPECT_EQ(options->getCurrentPage(), "OptionsPanel/Gamesettings");
    openOptions();
    EXPECT_TRUE(shown("OptionsPanel/Gamesettings")) << "every opening starts on the game settings";
    EXPECT_FALSE(shown("OptionsPanel/Controls"));
}

// When the options were opened from a match, back closes them without bringing back the main panel
// or its headline.
TEST_F(Options, BackFromAMatchLeavesTheMainMenuAlone)
{
    createOptions();
    openOptions();
    options->setOpenedFromGame(true);
    optionsCommand("options_back");
    EXPECT_FALSE(options->isActive());
    EXPECT_FALSE(shown("MainMenu/MainPanel/Background"));
    EXPECT_EQ(text("MainMenu/Headline/SingleMenuTA"), L"[mainmenu_options]");
    // Opening through the main menu clears the flag, so an earlier visit from a match can't affect
    // where back leads.
    openOptions();
    EXPECT_FALSE(options->isOpenedFromGame()) << "the main menu's button says where back leads";
}

// ---- key rows ----

class KeyRows : public OptionsFixture {
protected:
    // Starts each key row test with the screen built, opened and on the controls page.
    void SetUp() override
    {
        OptionsFixture::SetUp();
        createOptions();
        openOptions();
        optionsCommand("options_controls");
    }

    // Null for an action without a row, so callers that need the row must check.
    KeyConfigPanel* row(int32_t action) const
    {
        auto found = options->getKeyRows().find(action);
        return found == options->getKeyRows().end() ? nullptr : found->second;
    }

    // Hands a mouse release to the row itself. In these tests button 1 is the left one and 2 the
    // right one.
    void release(KeyConfigPanel* target, int32_t button)
    {
        MouseMessage message(&input.mouseState, button, &input.keyboardState, 2);
        target->mouseReleased(message);
    }

    // A key goes down, up and completes its stroke, as the keyboard would send it.
    void press(int32_t code)
    {
        input.keyboardState.repeatKey = code;
        for (int32_t channel : {1, 2, 3}) {
            KeyMessage message(&input.keyboardState, code, channel);
            // Sent through the input core and not to a row, so the tests can tell which row, if
            // any, is listening for keys.
            input.dispatchKeyEvent(message);
        }
    }

    // Looks through the three groups and returns the key of the first match, or KEY_UNKNOWN if
    // none of them has the action.
    int32_t boundKey(int32_t action) const
    {
        KeyConfig* config = KeyConfig::getSingleton();
        for (const KeyBindingList* list : {&config->general, &config->camera, &config->battle})
            for (const KeyBinding& binding : *list)
                if (binding.action == action)
                    return binding.key;
        return KEY_UNKNOWN;
    }

    // Reads the binding from the saved file. The results tell the failures apart: "<no file>" if
    // it can't be loaded, "<no action>" if no section lists the action, and an empty text if the
    // entry has no key.
    std::string fileKey(int32_t action) const
    {
        TiXmlDocument document;
        if (!XmlDocumentLoader::loadFile(document, profileFilePath("KeyConfig.xml")))
            return "<no file>";
        for (const char* section : {"general", "camera", "battle"}) {
            const TiXmlElement* list = document.RootElement()->FirstChildElement(section);
            // A missing section gives a null start, so the loop is skipped and the next section is
            // tried.
            for (const TiXmlElement* a = list ? list->FirstChildElement("action") : nullptr; a;
                 a = a->NextSiblingElement("action"))
                if (a->Attribute("type") && a->Attribute("type") == keyActionName(action))
                    return a->Attribute("key") ? a->Attribute("key") : "";
        }
        return "<no action>";
    }

    // Looks only at the dialog of the next-turn row, the one the capture cases use.
    bool inUseDialogShown() const
    {
        KeyConfigPanel* r = row(kNextTurn);
        return r && r->getInUseDialog() && r->getInUseDialog()->isVisible();
    }
};

TEST_F(KeyRows, EveryActionOfTheThreeGroupsHasARowShowingItsKey)
{
    KeyConfig* config = KeyConfig::getSingleton();
    const size_t actions = config->general.size() + config->camera.size() + config->battle.size();
    // The rows are looked up by action, so equal counts also mean that no action appears in two
    // groups.
    EXPECT_EQ(options->getKeyRows().size(), actions);
    for (const auto& entry : options->getKeyRows()) {
        EXPECT_EQ(entry.second->getName(), "configPanel/" + keyActionName(entry.first));
        // The shown text is compared with the live binding, not with a fixed list, so this holds
        // for whatever the default set contains.
        EXPECT_EQ(entry.second->getKeyBox()->getSourceText(), utf8ToWide(keyBindingName(boundKey(entry.first))));
        EXPECT_EQ(entry.second->getLabel()->getSourceText(), utf8ToWide("[" + keyActionName(entry.first) + "]"));
    }
    ASSERT_NE(gui->getElement("Options/Controls/Battle/Background")->findByName("BattleLabel"), nullptr);
}

// The keys pressed during one capture and the state expected afterwards. Capture and dialog are
// separate fields because the dialog of a refused key can outlast the capture.
struct CaptureCase {
    const char* what;
    std::vector<int32_t> keys;
    int32_t boundAfter;
    bool capturingAfter;
    bool dialogAfter;
    const char* fileAfter;  // the action's key in KeyConfig.xml; "<no file>": not written
};

// A refused key opens the dialog but the capture goes on. For {79, 49}, key 79 belongs to another
// group and is refused, then ESC ends the capture with N still bound, the dialog still open and no
// file written. Pressing the row's own key does write the file, although the binding stays the
// same.
TEST_F(KeyRows, ACaptureBindsAFreeKeyAndRefusesAUsedOne)
{
    const CaptureCase cases[] = {
        {"ESC cancels", {49}, kKeyN, false, false, "<no file>"},
        {"its own key ends the capture", {kKeyN}, kKeyN, false, false, "N"},
        {"a free key binds", {kKeyF9}, kKeyF9, false, false, "F9"},
        {"another group's key is refused", {kKeyDel}, kKeyN, true, true, "<no file>"},
        {"after a refusal a free key binds", {kKeyDel, kKeyF9}, kKeyF9, false, true, "F9"},
        {"a key without a name is no binding", {KEY_UNKNOWN}, kKeyN, true, false, "<no file>"},
        {"ESC never becomes a binding", {kKeyDel, 49}, kKeyN, false, true, "<no file>"},
    };
    for (const CaptureCase& c : cases) {
        // Each case starts from the default keys, with rows that show them and no file on disk, so
        // "<no file>" afterwards means that this case wrote nothing.
        KeyConfig::getSingleton()->loadDefaults();
        options->refreshKeyRows();
        std::remove(profileFilePosixPath("KeyConfig.xml").c_str());
        KeyConfigPanel* target = row(kNextTurn);
        ASSERT_NE(target, nullptr);
        release(target, 1);
        ASSERT_TRUE(target->isCapturing()) << c.what;
        EXPECT_EQ(target->getKeyBox()->getSourceText(), L"<press a key>") << c.what;
        EXPECT_EQ(target->getColour(), KeyConfigPanel::CAPTURE_TINT) << c.what;
        for (int32_t key : c.keys)
            press(key);
        // The row and the key configuration hold the key separately, so both are checked.
        EXPECT_EQ(target->getKey(), c.boundAfter) << c.what;
        EXPECT_EQ(boundKey(kNextTurn), c.boundAfter) << c.what;
        EXPECT_EQ(target->isCapturing(), c.capturingAfter) << c.what;
        EXPECT_EQ(options->isKeyCaptureInProgress(), c.capturingAfter) << c.what;
        EXPECT_EQ(inUseDialogShown(), c.dialogAfter) << c.what;
        EXPECT_EQ(fileKey(kNextTurn), c.fileAfter) << c.what;
        if (!c.capturingAfter) {
            EXPECT_EQ(target->getKeyBox()->getSourceText(), utf8ToWide(keyBindingName(c.boundAfter))) << c.what;
            EXPECT_EQ(target->getColour(), Ogre::ColourValue::White) << c.what;
        } else {
            // ESC ends a capture that is still running, so the next case starts with an idle row.
            press(49);
        }
        // A refusal leaves its dialog behind. OK closes it here, so that it can't count as shown
        // in the next case.
        if (target->getInUseDialog()) {
            ActionEvent ok("KeyAlreadyInUse", -1, nullptr, "OK", std::wstring());
            target->handleAction(ok);
        }
        gui->processRemovals();
        // The capture is over: further keys reach the row no more.
        press(kKeyF9 + 1);
        EXPECT_EQ(target->getKey(), c.boundAfter) << c.what;
    }
}

// One new binding writes the complete key set, so the entries of unchanged actions must be in the
// file as well.
TEST_F(KeyRows, ABindingWritesEveryListOfKeyConfigXml)
{
    KeyConfigPanel* target = row(kNextTurn);
    release(target, 1);
    press(kKeyF9);
    for (const auto& entry : options->getKeyRows())
        EXPECT_EQ(fileKey(entry.first), keyBindingName(boundKey(entry.first))) << keyActionName(entry.first);
    const std::string file = keyConfigText();
    for (const char* section : {"<general>", "<camera>", "<battle>"})
        EXPECT_NE(file.find(section), std::string::npos) << section;
}

TEST_F(KeyRows, OnlyALeftReleaseWhileNoRowCapturesStartsACapture)
{
    KeyConfigPanel* first = row(kNextTurn);
    // Action 0 is F1 in the default set, key code 36, as the checks below confirm.
    KeyConfigPanel* second = row(0);
    ASSERT_NE(second, nullptr);
    release(first, 2);
    EXPECT_FALSE(first->isCapturing()) << "right button";
    release(first, 1);
    // Ignored because the first row is still capturing; its box must keep showing F1 and not the
    // prompt.
    release(second, 1);
    EXPECT_TRUE(first->isCapturing());
    EXPECT_FALSE(second->isCapturing()) << "one row at a time";
    EXPECT_EQ(second->getKeyBox()->getSourceText(), L"F1");
    press(kKeyF9);
    EXPECT_EQ(second->getKey(), 36) << "the key went to the capturing row only";
}

// Entering and leaving change the tint of an idle row only. During a capture both must keep the
// capture tint, which marks the row that waits for a key.
TEST_F(KeyRows, HoverTintsOnlyWhileIdle)
{
    KeyConfigPanel* target = row(kNextTurn);
    MouseMessage move(&input.mouseState, 0, &input.keyboardState, 0);
    target->mouseEntered(move);
    EXPECT_EQ(target->getColour(), KeyConfigPanel::HOVER_TINT);
    target->mouseExited(move);
    EXPECT_EQ(target->getColour(), Ogre::ColourValue::White);
    release(target, 1);
    target->mouseExited(move);
    target->mouseEntered(move);
    EXPECT_EQ(target->getColour(), KeyConfigPanel::CAPTURE_TINT);
}

TEST_F(KeyRows, ResetDialogYesRestoresTheDefaultsNoOnlyCloses)
{
    KeyConfigPanel* target = row(kNextTurn);
    // Binds F9 first, so that the reset has something to undo and a wrong reset on NO would be
    // noticed.
    release(target, 1);
    press(kKeyF9);
    ASSERT_EQ(target->getKey(), kKeyF9);

    optionsCommand("options_controls_reset_config");
    MessageDialog* dialog = options->getResetDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    // NO closes the dialog and leaves F9 both in the row and in the file.
    optionsCommand("Controls/ResetControls", "NO");
    EXPECT_EQ(options->getResetDialog(), nullptr);
    EXPECT_EQ(target->getKey(), kKeyF9);
    EXPECT_EQ(fileKey(kNextTurn), "F9");

    // The first dialog is gone after NO, so the reset has to be requested again before YES can be
    // given.
    optionsCommand("options_controls_reset_config");
    optionsCommand("Controls/ResetControls", "YES");
    EXPECT_EQ(options->getResetDialog(), nullptr);
    // The rows must follow the restored bindings too, not just the configuration behind them.
    for (const auto& entry : options->getKeyRows())
        EXPECT_EQ(entry.second->getKey(), boundKey(entry.first)) << keyActionName(entry.first);
    EXPECT_EQ(target->getKey(), kKeyN);
    EXPECT_EQ(target->getKeyBox()->getSourceText(), L"N");
    // The file held F9 before, so N shows that the reset was saved.
    EXPECT_EQ(fileKey(kNextTurn), "N");
    gui->processRemovals();
}

} // namespace

namespace {

// Every bracketed key the options and the credits show, from their GUI files and their code.
TEST(OptionsTexts, EveryKeyShownHasBothLanguages)
{
    // Collects keys used in code, the names of the key actions and the bracketed texts of two
    // overlay files, then looks each one up in both languages.
    std::vector<std::string> keys = {"options_game_restart_message", "reset_controls_to_default", "key_already_in_use",
                                     "keyconfig_headline_general", "keyconfig_headline_camera",
                                     "keyconfig_headline_realtime_battle"};
    // Action numbers run from 0 to KEY_ACTION_COUNT - 1, so a newly added action is covered
    // without a change here.
    for (int32_t action = 0; action < KEY_ACTION_COUNT; ++action)
        keys.push_back(keyActionName(action));
    for (const char* file : {"gui/overlays/MainMenu.xml", "gui/overlays/Credits.xml"}) {
        std::ifstream in(std::string(VR_CONTENT_DIR) + "/" + file);
        std::stringstream text;
        text << in.rdbuf();
        const std::string all = text.str();
        // The search text is 8 characters long, so the key starts at open + 8 and ends before the
        // next bracket. For "<label>[mainmenu]" at position 0 the bracket is at 16, and 16 - 0 - 8
        // gives the 8 letters of the key.
        for (size_t open = all.find("<label>["); open != std::string::npos; open = all.find("<label>[", open + 1))
            keys.push_back(all.substr(open + 8, all.find(']', open) - open - 8));
        // The same cut with an offset of 7, the length of this shorter tag with its bracket.
        for (size_t open = all.find("<text>["); open != std::string::npos; open = all.find("<text>[", open + 1))
            keys.push_back(all.substr(open + 7, all.find(']', open) - open - 7));
    }
    const std::filesystem::path previous = std::filesystem::current_path();
    // The translation file is named by a relative path, so the content folder must be the working
    // folder while it is loaded.
    std::filesystem::current_path(VR_CONTENT_DIR);
    for (const char* language : {"en_US", "de_DE"}) {
        loadTranslations("loc\\translations.xml", language);
        ResourceTable<std::wstring>* table = ResourceMananger::getSingleton()->getTable<std::wstring>("Localization");
        ASSERT_NE(table, nullptr);
        for (const std::string& key : keys)
            EXPECT_NE(table->get(key), nullptr) << language << ": " << key;
        // Releases the table before the next language is loaded, so a key missing in German can't
        // be found through its English entry.
        ResourceMananger::getSingleton()->releaseCategory("Localization", true);
    }
    // This test uses no fixture, so it has to remove the singleton and restore the working folder
    // itself.
    ResourceMananger::destroySingleton();
    std::filesystem::current_path(previous);
}

} // namespace
