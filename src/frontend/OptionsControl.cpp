/*
 * Runs the options screen: it fills the game settings, video, audio and controls pages from the
 * player profile, the application settings, the display and the key configuration, and carries out
 * the commands their elements send. init() takes the elements over from the main menu and must
 * find the profile and the settings before it fills the pages. Audio changes are heard at once and
 * stored in the profile. Display changes leave a save request that the next update() carries out.
 * The key rows are built when the screen is first activated.
 */
#include "frontend/OptionsControl.h"

#include <algorithm>
#include <exception>

#include <OgreException.h>
#include <OgreString.h>

#include "audio/AudioSystem.h"
#include "audio/AudioSystemMessage.h"
#include "core/ApplicationSettings.h"
#include "core/KeyConfig.h"
#include "core/KeyNames.h"
#include "core/Logging.h"
#include "core/PlayerProfile.h"
#include "core/Utilities.h"
#include "frontend/KeyConfigPanel.h"
#include "frontend/MainMenuControl.h"
#include "frontend/OgreVideoModeSource.h"
#include "gui/ActionEvent.h"
#include "gui/ActionSource.h"
#include "gui/CheckBox.h"
#include "gui/ComboBox.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/GuiManager.h"
#include "gui/List.h"
#include "gui/ListRow.h"
#include "gui/MessageDialog.h"
#include "gui/ScreenManager.h"
#include "gui/Slider.h"
#include "gui/TextArea.h"
#include "gui/TextBox.h"
#include "screens/ScreenHost.h"

namespace {

const char* const kOptionsPanel = "MainMenu/OptionsPanel";
const char* const kScreenName = "MainMenu/Options";
const char* const kGameSettingsPage = "OptionsPanel/Gamesettings";
const char* const kVideoPage = "OptionsPanel/Video";
const char* const kAudioPage = "OptionsPanel/Audio";
const char* const kControlsPage = "OptionsPanel/Controls";
const char* const kResolutionBox = "Options/Video/Resolution/ComboBox";
const char* const kFullScreenBox = "Options/Video/Fullscreen/Checkbox";
const char* const kSubtitlesBox = "Options/Audio/ShowSubtitles/Checkbox";
const char* const kNameBox = "Options/Gamesettings/PlayerName/InputBox";
const char* const kPortBox = "Options/Gamesettings/ServerPort/InputBox";
const char* const kRestartDialog = "RestartGameDialog";
const char* const kResetDialog = "Controls/ResetControls";
const char* const kColourCut = " @ 32-bit colour";
// Narrower modes are left out of the resolution list; a width of exactly 1024 is still listed.
const int kMinimumWidth = 1024;
const int kLargestMode = 100000;

// The elements whose actions this screen takes over from the main menu.
const char* const kTakenOver[] = {
    "MainMenu/Options/Button/Gamesettings", "MainMenu/Options/Button/Video", "MainMenu/Options/Button/Audio",
    "MainMenu/Options/Button/Back", "MainMenu/Options/Button/Controls", "Options/Gamesettings/PlayerName/SaveBtn",
    "Options/Gamesettings/ServerPort/SaveBtn", "Options/Controls/ResetButton", kResolutionBox, kFullScreenBox,
    "Options/Audio/MasterOff/Checkbox", "Options/Audio/MusicOff/Checkbox", "Options/Audio/SoundOff/Checkbox",
    "Options/Audio/SpeechOff/Checkbox", kSubtitlesBox, "Options/Audio/MasterVolume/Slider",
    "Options/Audio/MusicVolume/Slider", "Options/Audio/SoundVolume/Slider", "Options/Audio/SpeechVolume/Slider",
};

// Ties a GUI background to one of the binding lists in KeyConfig. The pointer to member lets
// buildKeyRows run the same loop for the three groups.
struct KeyGroup {
    const char* background;
    const char* label;
    const char* headline;
    KeyBindingList KeyConfig::*list;
};
const KeyGroup kKeyGroups[] = {
    {"Options/Controls/General/Background", "GeneralLabel", "[keyconfig_headline_general]", &KeyConfig::general},
    {"Options/Controls/Camera/Background", "CameraLabel", "[keyconfig_headline_camera]", &KeyConfig::camera},
    {"Options/Controls/Battle/Background", "BattleLabel", "[keyconfig_headline_realtime_battle]", &KeyConfig::battle},
};

// The engine's split at blank and "x": empty pieces are dropped, so "1024 x  768" gives two numbers.
std::vector<std::string> modeTokens(const std::string& text) { return Ogre::StringUtil::split(text, " x"); }

// Accepts 1 to 100000 written in digits alone. The length check comes before std::stoi, so a long
// row of digits cannot make it throw. "768" passes, while "0", "-5" and "100001" fail. The value
// may have been written even when the result is false.
bool wholeNumber(const std::string& text, int& value)
{
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoi(text);
    return value > 0 && value <= kLargestMode;
}

// Width and height of a mode text ("1920 x 1080", "1024 x  768 @ 32-bit colour"); false when the first two
// pieces are no pixel counts.
bool modeSize(const std::string& text, int& width, int& height)
{
    const std::vector<std::string> tokens = modeTokens(text);
    return tokens.size() >= 2 && wholeNumber(tokens[0], width) && wholeNumber(tokens[1], height);
}

// "1024 x  768 @ 32-bit colour" becomes "1024 x  768"; a text without that ending comes back
// unchanged.
std::string cutColour(const std::string& text)
{
    const size_t at = text.find(kColourCut);
    return at == std::string::npos ? text : text.substr(0, at);
}

} // namespace

// Indexed by VolumeKind, so the rows must keep the order of the enum. The last number is the
// channel broadcastVolume sends on, and it is not the row index: sound uses 3 and speech 2.
const OptionsControl::VolumeElements OptionsControl::kVolumes[VOLUME_KINDS] = {
    {"Options/Audio/MasterVolume/Slider", "Options/Audio/MasterVolume/SliderPercent", "Options/Audio/MasterOff/Checkbox",
     "options_audio_master_volume", "options_audio_master_off", 0},
    {"Options/Audio/MusicVolume/Slider", "Options/Audio/MusicVolume/SliderPercent", "Options/Audio/MusicOff/Checkbox",
     "options_audio_music_volume", "options_audio_music_off", 1},
    {"Options/Audio/SoundVolume/Slider", "Options/Audio/SoundVolume/SliderPercent", "Options/Audio/SoundOff/Checkbox",
     "options_audio_sound_volume", "options_audio_sound_off", 3},
    {"Options/Audio/SpeechVolume/Slider", "Options/Audio/SpeechVolume/SliderPercent",
     "Options/Audio/SpeechOff/Checkbox", "options_audio_speech_volume", "options_audio_speech_off", 2},
};

OptionsControl::OptionsControl(GuiManager* manager, ContentPane* overlay) : GuiControl(manager, overlay)
{
    keyRows.max_load_factor(1.0f);
    keyRows.rehash(8);
}

OptionsControl::~OptionsControl() = default;

// Call this before init(), which fills the video page and creates the engine's own source when
// none has been set.
void OptionsControl::setVideoModeSource(std::unique_ptr<VideoModeSource> source) { videoModes = std::move(source); }

// ---- look-ups ----

Panel* OptionsControl::element(const std::string& name) const
{
    return mGuiManager ? mGuiManager->getElement(name) : nullptr;
}

// Null when the element is missing or is no check box, so callers test the result.
CheckBox* OptionsControl::checkBox(const std::string& name) const { return dynamic_cast<CheckBox*>(element(name)); }

float OptionsControl::scale() const { return mGuiManager ? mGuiManager->getScale() : 1.0f; }

InputCore* OptionsControl::getKeyInput() const { return mGuiManager ? mGuiManager->getInput() : nullptr; }

// Returns a reference into the profile, so assigning to it changes the profile. The profile must
// be set; the callers check that first.
bool& OptionsControl::offFlag(VolumeKind kind)
{
    switch (kind) {
    case MASTER: return profile->masterVolumeOff;
    case MUSIC: return profile->musicVolumeOff;
    case SOUND: return profile->soundFxOff;
    default: return profile->speechVolumeOff;
    }
}

// Like offFlag, this needs a profile and gives direct access to its field.
float& OptionsControl::storedVolume(VolumeKind kind)
{
    switch (kind) {
    case MASTER: return profile->masterVolume;
    case MUSIC: return profile->musicVolume;
    case SOUND: return profile->soundVolume;
    default: return profile->speechVolume;
    }
}

std::string OptionsControl::percentText(float volume)
{
    // Half a percent is added before the fraction is cut off, so a float slightly below a whole
    // percent does not show one less: 0.29 becomes 29.5 and shows "29%", 0.996 becomes 100.1 and
    // shows "100%".
    return std::to_string(static_cast<int>((volume + 0.005f) * 100.0f)) + "%";
}

// ---- life cycle ----

void OptionsControl::init()
{
    GuiControl::init();
    ScreenHost* host = ScreenHost::get();
    AudioSystem* audio = host ? host->getAudioSystem() : nullptr;
    // The receiver is added once, so a second init() does not make the audio system hear each
    // volume twice.
    if (MessageReceiver* receiver = audio ? audio->getCommandReceiver() : nullptr)
        if (!audioDispatcher.hasReceiver(receiver))
            audioDispatcher.addReceiver(receiver, false);
    // The main menu must be known before takeOverElements, which removes it as listener.
    mainMenu = dynamic_cast<MainMenuControl*>(ScreenManager::getSingleton()->getScreen("MainMenu"));
    takeOverElements();
    settings = host ? host->getApplicationSettings() : nullptr;
    profile = host ? host->getPlayerProfile() : nullptr;
    currentPage = kGameSettingsPage;
    // A source set earlier is kept. The video page below reads its modes from here.
    if (!videoModes)
        videoModes = std::make_unique<OgreVideoModeSource>();
    fillVideoPage();
    fillGameSettingsPage();
    fillAudioPage();
}

void OptionsControl::takeOverElements()
{
    // A missing element is logged and skipped, so the rest of the screen still works with an
    // incomplete layout.
    for (const char* name : kTakenOver) {
        Panel* panel = element(name);
        ActionSource* source = panel ? panel->getActionSource() : nullptr;
        if (!source) {
            logGui(std::string("OptionsControl: element missing: ") + name);
            continue;
        }
        // Without this the main menu would go on receiving the commands this screen now handles.
        if (mainMenu)
            source->removeActionListener(mainMenu);
        source->addActionListener(this);
        // Sliders report their value through a listener of their own, which ends in valueChanged;
        // the action listener alone would not bring it.
        if (auto* slider = dynamic_cast<Slider*>(panel))
            slider->addSliderListener(this);
    }
}

void OptionsControl::release()
{
    // The sliders are looked up again by name, so one that is already gone is passed over.
    for (const VolumeElements& kind : kVolumes)
        if (Slider* slider = mGuiManager ? mGuiManager->getSlider(kind.slider) : nullptr)
            slider->removeSliderListener(this);
    // From here on applyResolution and applyFullScreen find no settings to write to.
    settings = nullptr;
    GuiControl::release();
}

void OptionsControl::reset()
{
    // Brings back the starting page. It leaves currentPage alone; init(), back() and deactivation
    // set that to the same page.
    if (mGuiManager) {
        mGuiManager->show(kGameSettingsPage);
        for (const char* page : {kVideoPage, kAudioPage, kControlsPage})
            mGuiManager->hide(page);
    }
}

void OptionsControl::setActive(bool active)
{
    const bool wasActive = mActive;
    GuiControl::setActive(active);
    (void)wasActive;
    if (active) {
        reset();
        // The rows are built once, at the first activation, and kept for later ones.
        if (!keyRowsBuilt)
            buildKeyRows();
        if (Panel* panel = element(kOptionsPanel))
            panel->showAsPopup(false);
        return;
    }
    // Must match the page reset() shows at the next activation. With an old value here, showPage
    // would hide the wrong page and leave two visible.
    currentPage = kGameSettingsPage;
    if (mGuiManager)
        mGuiManager->hide(kOptionsPanel);
}

bool OptionsControl::update(float)
{
    // The request is taken and cleared before it runs, so a save that fails is not tried again on
    // every update.
    const SaveRequest request = pendingSave;
    pendingSave = SAVE_NONE;
    runSave(request);
    mDirty = false;
    return true;
}

// Both kinds of request write the settings and the engine configuration, in opposite order. When a
// second change replaces a waiting request, nothing is lost but the order of the first.
void OptionsControl::runSave(SaveRequest request)
{
    if (request == SAVE_NONE)
        return;
    ScreenHost* host = ScreenHost::get();
    auto writeSettings = [host] {
        if (host)
            host->saveApplicationSettings();
    };
    // A failure is logged and does not leave update(). If the first of the two writes throws, the
    // second is skipped.
    try {
        if (request == SAVE_SETTINGS_THEN_ENGINE) {
            writeSettings();
            if (videoModes)
                videoModes->saveEngineConfig();
        } else {
            if (videoModes)
                videoModes->saveEngineConfig();
            writeSettings();
        }
    } catch (const std::exception& error) {
        logGui(std::string("OptionsControl: the display settings were not saved: ") + error.what());
    }
}

// ---- pages ----

void OptionsControl::fillGameSettingsPage()
{
    // The boxes show profile values, so without a profile they keep what they have.
    if (!profile)
        return;
    if (TextBox* name = mGuiManager ? mGuiManager->getTextBox(kNameBox) : nullptr) {
        name->setTextWide(profile->name);
        // Start and end of the selection both lie behind the last character, so no text is marked.
        name->setSelection(name->getText().size(), name->getText().size());
    }
    if (TextBox* port = mGuiManager ? mGuiManager->getTextBox(kPortBox) : nullptr) {
        port->setText(std::to_string(profile->serverPort));
        port->setSelection(port->getText().size(), port->getText().size());
    }
}

void OptionsControl::fillVideoPage()
{
    // The list is read anew at each fill, and the positions in it become the values of the combo
    // box items below.
    listedModes = videoModes ? videoModes->possibleModes() : std::vector<std::string>();
    ComboBox* box = mGuiManager ? mGuiManager->getComboBox(kResolutionBox) : nullptr;
    if (box) {
        box->clear();
        std::vector<std::string> labels;
        for (size_t i = 0; i < listedModes.size(); ++i) {
            const std::vector<std::string> tokens = modeTokens(listedModes[i]);
            // "1024 x  768 @ 16-bit colour" splits into "1024", "768", "@", "16-bit" and "colour",
            // so the colour depth is the fourth piece. A text without a depth has fewer pieces and
            // passes.
            if (tokens.size() > 3 && tokens[3] == "16-bit")
                continue;
            int width = 0;
            int height = 0;
            if (!modeSize(listedModes[i], width, height) || width < kMinimumWidth)
                continue;
            const std::string label = cutColour(listedModes[i]);
            // Modes that differ only in the part that was cut off would otherwise appear twice;
            // the first one stands for them.
            if (std::find(labels.begin(), labels.end(), label) != labels.end())
                continue;
            labels.push_back(label);
            // The item carries the position in the full mode list, not in the filtered one,
            // because applyResolution uses it as an index into possibleModes(). If the first mode
            // is 800 wide and skipped, the first item shown carries 1.
            box->addItem(label, label, static_cast<int>(i), nullptr);
        }
        // The current value is the game's own text, which no listed value equals: the size decides.
        int currentWidth = 0;
        int currentHeight = 0;
        if (modeSize(videoModes ? videoModes->currentMode() : std::string(), currentWidth, currentHeight))
            for (const std::string& label : labels) {
                int width = 0;
                int height = 0;
                if (modeSize(label, width, height) && width == currentWidth && height == currentHeight) {
                    box->selectItem(label);
                    break;
                }
            }
    }
    // Without a source the box is cleared.
    if (CheckBox* fullScreen = checkBox(kFullScreenBox))
        fullScreen->setChecked(videoModes && videoModes->isFullScreen());
}

// Loads the stored volumes into the working copies, shows them and sends them to the audio system,
// so the sound matches the profile from init() on.
void OptionsControl::fillAudioPage()
{
    if (!profile)
        return;
    for (int i = 0; i < VOLUME_KINDS; ++i) {
        const VolumeKind kind = static_cast<VolumeKind>(i);
        volumes[kind] = storedVolume(kind);
        if (Slider* slider = mGuiManager ? mGuiManager->getSlider(kVolumes[kind].slider) : nullptr)
            slider->setValue(volumes[kind]);
        showPercent(kind);
        if (CheckBox* off = checkBox(kVolumes[kind].offBox))
            off->setChecked(offFlag(kind));
        // A kind that is switched off is sent as 0, while its slider and working copy keep the
        // stored volume for switching it on again.
        broadcastVolume(kind, offFlag(kind) ? 0.0f : volumes[kind]);
    }
    if (Panel* background = element("Options/Audio/Volume/Background"))
        background->pack(true, true);
    if (CheckBox* subtitles = checkBox(kSubtitlesBox))
        subtitles->setChecked(profile->showSubtitles);
}

void OptionsControl::buildKeyRows()
{
    // Set before the work starts, so a missing background is logged once and the groups that were
    // built are not added a second time.
    keyRowsBuilt = true;
    const float s = scale();
    KeyConfig* config = KeyConfig::getSingleton();
    for (const KeyGroup& group : kKeyGroups) {
        Panel* background = element(group.background);
        if (!background) {
            logGui(std::string("OptionsControl: element missing: ") + group.background);
            continue;
        }
        auto* heading = new TextArea(group.label, group.label, "Default/Caption2/Left");
        heading->mAutoSize = false;
        // Sizes are given for scale 1: at a scale of 1.5 the heading becomes 750 by 75.
        heading->setSize(static_cast<int>(500 * s), static_cast<int>(50 * s));
        heading->setTextUtf8(group.headline);
        background->add(heading, -1, true);
        for (const KeyBinding& binding : config->*group.list) {
            // The row starts with the key from the configuration and gets this screen passed in.
            auto* row = new KeyConfigPanel(binding.action, binding.key, static_cast<int>(500 * s),
                                           static_cast<int>(50 * s), this);
            background->add(row, -1, true);
            // Kept under the action name, by which saveKeyRows and refreshKeyRows match rows to
            // bindings. If two groups share an action, the later row takes the entry.
            keyRows[binding.action] = row;
        }
        // Packed after the last row, so the size covers the whole group.
        background->pack(true, false);
    }
    // The scrolled panel that holds the groups grows with them.
    Panel* first = element(kKeyGroups[0].background);
    if (auto* groups = first ? dynamic_cast<Panel*>(first->getParent()) : nullptr)
        groups->pack(true, false);
    // The scroll pane has to lay itself out again, since its content has just changed size.
    if (Panel* pane = element("Controls/Center/ScrollPane"))
        pane->invalidateLayout();
}

// Copies the keys shown in the rows into the configuration and then writes it to disk. An action
// that occurs in several lists gets the same key in all of them.
void OptionsControl::saveKeyRows()
{
    KeyConfig* config = KeyConfig::getSingleton();
    for (const auto& row : keyRows)
        for (KeyBindingList* list : {&config->general, &config->camera, &config->battle})
            for (KeyBinding& binding : *list)
                if (binding.action == row.first)
                    binding.key = row.second->getKey();
    // A failed write is logged; the new keys stay in force in memory.
    if (!saveKeyConfig())
        logGui("OptionsControl: KeyConfig.xml could not be written");
}

// The opposite direction of saveKeyRows: the rows take their keys from the configuration. The
// lists are searched in the order general, camera, battle, and the first known key wins. An action
// without one shows KEY_UNKNOWN.
void OptionsControl::refreshKeyRows()
{
    KeyConfig* config = KeyConfig::getSingleton();
    for (const auto& row : keyRows) {
        int32_t key = KEY_UNKNOWN;
        for (const KeyBindingList* list : {&config->general, &config->camera, &config->battle})
            for (const KeyBinding& binding : *list)
                if (binding.action == row.first && key == KEY_UNKNOWN)
                    key = binding.key;
        row.second->setKey(key);
    }
}

void OptionsControl::showPage(const std::string& page)
{
    if (mGuiManager) {
        // Hiding comes first, so choosing the page that is already open leaves it visible.
        mGuiManager->hide(currentPage);
        mGuiManager->show(page);
    }
    currentPage = page;
}

// ---- commands ----

void OptionsControl::handleAction(ActionEvent& event)
{
    GuiControl::handleAction(event);
    const std::string& command = event.mCommand;
    if (command == "options_back") {
        back();
    } else if (command == "options_gamesettings") {
        showPage(kGameSettingsPage);
    } else if (command == "options_video") {
        showPage(kVideoPage);
    } else if (command == "options_audio") {
        showPage(kAudioPage);
    } else if (command == "options_controls") {
        showPage(kControlsPage);
    } else if (command == kRestartDialog) {
        // The dialogs report under the command they were created with, which is why their names
        // are compared here.
        closeDialog(restartDialog);
    } else if (command == "options_gamesettings_standard") {
        ScreenManager::getSingleton()->hideScreen(kScreenName);
    } else if (command == "options_gamesettings_save_playername") {
        savePlayerName();
    } else if (command == "options_gamesettings_save_serverport") {
        saveServerPort();
    } else if (command == "options_video_resolution") {
        // This stores the new size but does not change the running window, hence the message about
        // a restart.
        applyResolution(event.mText);
        showRestartDialog();
    } else if (command == "options_video_fullscreen") {
        CheckBox* box = checkBox(kFullScreenBox);
        // A missing check box counts as not checked, which means windowed mode.
        applyFullScreen(box && box->isChecked());
    } else if (command == "options_audio_master_off") {
        switchVolumeOff(MASTER);
    } else if (command == "options_audio_music_off") {
        switchVolumeOff(MUSIC);
    } else if (command == "options_audio_sound_off") {
        switchVolumeOff(SOUND);
    } else if (command == "options_audio_speech_off") {
        switchVolumeOff(SPEECH);
    } else if (command == "options_audio_showsubtitles") {
        CheckBox* box = checkBox(kSubtitlesBox);
        if (profile && box) {
            profile->showSubtitles = box->isChecked();
            writeProfile();
        }
    } else if (command == "options_controls_reset_config") {
        showResetDialog();
    } else if (command == kResetDialog) {
        // The command is the same for both buttons; the text of the event tells which answer was
        // given.
        answerReset(event.mText);
    }
}

void OptionsControl::back()
{
    // Opened from a running game, the screen returns to the in-game menu; otherwise the main menu
    // closes its direct connection panel and gets its headline back.
    if (openedFromGame) {
        if (mGuiManager)
            mGuiManager->show("IngameMainMenu/MainPanel");
    } else if (mainMenu) {
        mainMenu->closeDirectConnect();
        mainMenu->setHeadline("[mainmenu]");
    }
    if (mGuiManager)
        mGuiManager->hide(kOptionsPanel);
    ScreenManager* screens = ScreenManager::getSingleton();
    // The panel can be shown without the screen being active, so the screen manager is asked
    // first.
    if (screens->isScreenActive(kScreenName))
        screens->hideScreen(kScreenName);
    currentPage = kGameSettingsPage;
}

void OptionsControl::writeProfile()
{
    // The host does the writing; without one the change lasts in memory only.
    if (ScreenHost* host = ScreenHost::get())
        host->saveUserProfile();
}

void OptionsControl::savePlayerName()
{
    TextBox* box = mGuiManager ? mGuiManager->getTextBox(kNameBox) : nullptr;
    if (!box || !profile)
        return;
    profile->name = box->getText();
    writeProfile();
}

void OptionsControl::saveServerPort()
{
    TextBox* box = mGuiManager ? mGuiManager->getTextBox(kPortBox) : nullptr;
    if (!box || !profile)
        return;
    // parsePort gives -1 for anything but a whole number from 1 to 65535. "70000" is therefore
    // refused, the profile keeps its port and the box goes back to it.
    const long port = MainMenuControl::parsePort(wideToUtf8(box->getText()));
    if (port <= 0) {
        // Only a port someone can listen on is stored; the box shows the stored one again.
        logGui("OptionsControl: the server port must be a whole number from 1 to 65535; kept " +
               std::to_string(profile->serverPort));
        box->setText(std::to_string(profile->serverPort));
        box->setSelection(box->getText().size(), box->getText().size());
        return;
    }
    // The cast loses nothing, since the port is at most 65535 here.
    profile->serverPort = static_cast<uint16_t>(port);
    writeProfile();
}

// Turns the chosen item back into a mode through the list position stored in its row. The size
// goes into the settings, and update() writes the files later.
void OptionsControl::applyResolution(const std::string& itemName)
{
    ComboBox* box = mGuiManager ? mGuiManager->getComboBox(kResolutionBox) : nullptr;
    auto* row = box && box->getList() ? dynamic_cast<ListRow*>(box->getList()->findItem(itemName)) : nullptr;
    if (!row || !videoModes)
        return;
    try {
        const std::vector<std::string> modes = videoModes->possibleModes();
        // The modes are read again here and may be fewer than when the page was filled, so the
        // stored position is checked before it is used.
        if (row->mValue < 0 || static_cast<size_t>(row->mValue) >= modes.size()) {
            logGui("OptionsControl: the chosen video mode is not offered any more");
            return;
        }
        int width = 0;
        int height = 0;
        int currentWidth = 0;
        int currentHeight = 0;
        if (!modeSize(modes[row->mValue], width, height))
            return;
        // The result may be ignored: an unreadable current mode leaves a size that no valid mode
        // has, so the choice counts as a change.
        modeSize(videoModes->currentMode(), currentWidth, currentHeight);
        // Choosing the size already in use changes no setting and requests no save.
        if (width == currentWidth && height == currentHeight)
            return;
        if (settings) {
            settings->width = width;
            settings->height = height;
        }
        // The save waits for update(), so the files are not written in the middle of handling the
        // event.
        pendingSave = SAVE_SETTINGS_THEN_ENGINE;
    } catch (const Ogre::Exception&) {
    }
}

void OptionsControl::applyFullScreen(bool fullScreen)
{
    if (!videoModes)
        return;
    try {
        int width = 0;
        int height = 0;
        // The switch keeps the current resolution; only the window mode is meant to change.
        modeSize(videoModes->currentMode(), width, height);
        videoModes->setFullScreen(fullScreen, static_cast<unsigned int>(width), static_cast<unsigned int>(height));
        // The setting is stored as the text "Yes" or "No", not as a truth value.
        if (settings)
            settings->fullScreen = fullScreen ? "Yes" : "No";
        // Reached only when the engine did not throw, so a refused switch leaves the settings as
        // they were and saves nothing.
        pendingSave = SAVE_ENGINE_THEN_SETTINGS;
    } catch (const Ogre::Exception&) {
    }
}

// ---- audio ----

void OptionsControl::broadcastVolume(VolumeKind kind, float value)
{
    // Sends the value and stores nothing; the callers keep the working copy and the profile up to
    // date.
    AudioSystemMessage message(value, Ogre::Vector3::ZERO, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_Y);
    audioDispatcher.broadcast(message, kVolumes[kind].channel);
}

void OptionsControl::showPercent(VolumeKind kind)
{
    // Reads the working copy, so volumes[kind] must be set before this is called.
    if (TextArea* label = mGuiManager ? mGuiManager->getTextArea(kVolumes[kind].label) : nullptr)
        label->setTextUtf8(percentText(volumes[kind]));
}

void OptionsControl::switchVolumeOff(VolumeKind kind)
{
    CheckBox* box = checkBox(kVolumes[kind].offBox);
    if (!box || !profile)
        return;
    const bool off = box->isChecked();
    // The working copy stays untouched while the kind is off. With the slider at 0.6, checking the
    // box sends 0 and clearing it sends 0.6 again.
    broadcastVolume(kind, off ? 0.0f : volumes[kind]);
    offFlag(kind) = off;
    writeProfile();
}

// Finds the volume kind by the slider's action command, then sends, shows and stores the new
// value. Moving a slider also switches its kind on again. A slider with an unknown command changes
// nothing.
void OptionsControl::valueChanged(SliderEvent& event)
{
    if (!event.source || !profile)
        return;
    for (int i = 0; i < VOLUME_KINDS; ++i) {
        const VolumeKind kind = static_cast<VolumeKind>(i);
        if (event.source->mActionCommand != kVolumes[kind].sliderCommand)
            continue;
        const float value = event.getValue();
        broadcastVolume(kind, value);
        volumes[kind] = value;
        CheckBox* off = checkBox(kVolumes[kind].offBox);
        if (off && off->isChecked())
            off->setChecked(false);
        // The cleared box is stored with the volume, so the next start is as loud as the screen showed.
        offFlag(kind) = false;
        showPercent(kind);
        // The profile must hold both the flag and the volume before it is written in the next
        // step.
        storedVolume(kind) = value;
        writeProfile();
        return;
    }
}

// ---- dialogs ----

void OptionsControl::showRestartDialog()
{
    // A dialog still open from an earlier choice is closed first, so restartDialog refers to the
    // one dialog on screen.
    closeDialog(restartDialog);
    // The glass pane is the overlay that takes the dialog; without it none is created and the
    // pointer stays null.
    ContentPane* glass = mGuiManager ? mGuiManager->getOverlay(GuiManager::GLASS_PANE) : nullptr;
    if (!glass)
        return;
    // The dialog's size follows the GUI scale, 400 by 200 at scale 1.
    const float s = scale();
    restartDialog = new MessageDialog(kRestartDialog, "RestartGameDialogName", this, L"Restart Game",
                                      MessageDialog::OK, L"[options_game_restart_message]",
                                      static_cast<int>(400 * s), static_cast<int>(200 * s), -1);
    glass->getContentPanel()->add(restartDialog, restartDialog->layoutConstraint, true);
    restartDialog->showAsPopup(false);
}

void OptionsControl::showResetDialog()
{
    // As with the restart dialog, asking again replaces the open question.
    closeDialog(resetDialog);
    ContentPane* glass = mGuiManager ? mGuiManager->getOverlay(GuiManager::GLASS_PANE) : nullptr;
    if (!glass)
        return;
    const float s = scale();
    // The same text serves as command and name, and handleAction passes the answer to answerReset.
    resetDialog = new MessageDialog(kResetDialog, kResetDialog, this, L"[reset_controls_to_default]",
                                    MessageDialog::YES_NO, L"", static_cast<int>(400 * s), static_cast<int>(150 * s),
                                    -1);
    glass->getContentPanel()->add(resetDialog, resetDialog->layoutConstraint, true);
    resetDialog->showAsPopup(false);
}

// Takes the pointer by reference so that the member itself becomes null, which makes a second call
// harmless.
void OptionsControl::closeDialog(MessageDialog*& dialog)
{
    if (!dialog)
        return;
    dialog->setVisible(false, false);
    // The call can come from the dialog's own button by way of handleAction, so the dialog is
    // hidden now and removed later, when its event is no longer being handled.
    if (mGuiManager)
        mGuiManager->removeLater(dialog);
    dialog = nullptr;
}

void OptionsControl::answerReset(const std::string& answer)
{
    if (answer == "YES") {
        KeyConfig::getSingleton()->loadDefaults();
        // The rows still show the old keys after the defaults are loaded. Without this step, a
        // later saveKeyRows would write those old keys over the defaults.
        refreshKeyRows();
    }
    // Every answer closes the dialog; those other than "YES" leave the keys alone.
    closeDialog(resetDialog);
}
