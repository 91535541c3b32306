#pragma once
// The options screen, screen of the overlay "MainMenu/Options": player name and server port, resolution
// and full screen, the four volumes with their off boxes and the subtitles switch, and the key rows. Its
// elements lie in the main menu's "MainMenu/OptionsPanel" and are taken over at init. Every change is
// stored at once (User.xml, Application.xml with the engine's configuration, KeyConfig.xml). Built by the
// screen factory, owned by the screen manager; it owns its key rows (through the GUI tree) and its display
// source.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/MessageDispatcher.h"
#include "gui/GuiControl.h"
#include "gui/SliderListener.h"
#include "screens/MatchScreen.h"

class CheckBox;
class InputCore;
class KeyConfigPanel;
class MainMenuControl;
class MessageDialog;
class Panel;
class PlayerProfile;
class VideoModeSource;
struct ApplicationSettings;

class OptionsControl : public GuiControl, public MatchScreen, public SliderListener {
public:
    // The pending display write carried out by the next update.
    enum SaveRequest { SAVE_NONE = 0, SAVE_SETTINGS_THEN_ENGINE = 1, SAVE_ENGINE_THEN_SETTINGS = 2 };
    // The four volumes in the order the Audio page is filled.
    enum VolumeKind { MASTER = 0, MUSIC = 1, SOUND = 2, SPEECH = 3, VOLUME_KINDS = 4 };

    OptionsControl(GuiManager* manager, ContentPane* overlay);
    ~OptionsControl() override;

    void handleAction(ActionEvent& event) override;
    void init() override;
    void release() override;
    void reset() override;
    void setActive(bool active) override;
    bool update(float dt) override;

    void setOpenedFromGame(bool fromGame) override { openedFromGame = fromGame; }
    bool isOpenedFromGame() const { return openedFromGame; }

    // A move by the player; a value set by the program changes nothing.
    void valueChanged(SliderEvent& event) override;

    // The display the Video page shows and changes; the engine's unless replaced (before init).
    void setVideoModeSource(std::unique_ptr<VideoModeSource> source);

    // What the key rows use of their screen.
    bool isKeyCaptureInProgress() const { return keyCaptureInProgress; }
    void setKeyCaptureInProgress(bool value) { keyCaptureInProgress = value; }
    // Every row's key into each pair of the three key lists with the row's action, then KeyConfig.xml.
    void saveKeyRows();
    // Each row shows its action's key again from the key configuration.
    void refreshKeyRows();
    InputCore* getKeyInput() const;

    // "W%" of the volume's integer part of (volume + 0.005) times 100.
    static std::string percentText(float volume);

    const std::string& getCurrentPage() const { return currentPage; }
    SaveRequest getPendingSave() const { return pendingSave; }
    float getVolume(VolumeKind kind) const { return volumes[kind]; }
    const std::unordered_map<int32_t, KeyConfigPanel*>& getKeyRows() const { return keyRows; }
    MessageDispatcher& getAudioDispatcher() { return audioDispatcher; }
    MessageDialog* getRestartDialog() const { return restartDialog; }
    MessageDialog* getResetDialog() const { return resetDialog; }

private:
    struct VolumeElements {
        const char* slider;
        const char* label;
        const char* offBox;
        const char* sliderCommand;
        const char* offCommand;
        int32_t channel;
    };
    static const VolumeElements kVolumes[VOLUME_KINDS];

    void takeOverElements();
    void fillVideoPage();
    void fillGameSettingsPage();
    void fillAudioPage();
    void buildKeyRows();
    void showPage(const std::string& page);
    void back();
    void savePlayerName();
    void saveServerPort();
    void applyResolution(const std::string& itemName);
    void applyFullScreen(bool fullScreen);
    void switchVolumeOff(VolumeKind kind);
    void broadcastVolume(VolumeKind kind, float value);
    void showPercent(VolumeKind kind);
    void writeProfile();
    void runSave(SaveRequest request);
    void showRestartDialog();
    void showResetDialog();
    void closeDialog(MessageDialog*& dialog);
    void answerReset(const std::string& answer);
    bool& offFlag(VolumeKind kind);
    float& storedVolume(VolumeKind kind);
    CheckBox* checkBox(const std::string& name) const;
    Panel* element(const std::string& name) const;
    float scale() const;

    bool openedFromGame = false;
    bool keyRowsBuilt = false;
    bool keyCaptureInProgress = false;
    SaveRequest pendingSave = SAVE_NONE;
    MessageDialog* restartDialog = nullptr;
    MessageDialog* resetDialog = nullptr;
    MainMenuControl* mainMenu = nullptr;
    ApplicationSettings* settings = nullptr;
    PlayerProfile* profile = nullptr;
    std::string currentPage = "OptionsPanel/Gamesettings";
    float volumes[VOLUME_KINDS] = {1.0f, 1.0f, 1.0f, 1.0f};
    std::unordered_map<int32_t, KeyConfigPanel*> keyRows;
    std::vector<std::string> listedModes;
    std::unique_ptr<VideoModeSource> videoModes;
    MessageDispatcher audioDispatcher;
};
