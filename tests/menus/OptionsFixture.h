#pragma once
// The options screen on the shipped GUI files: the menu fixture plus an input core for the key rows, the
// shipped default key set, a recording audio system, a display of listed video modes, and the screen built
// and initialised after the main menu as the loading steps do.
#include <memory>
#include <string>
#include <vector>

#include "MenuFixture.h"

#include "audio/AudioSystem.h"
#include "core/InputCore.h"
#include "core/MessageReceiver.h"
#include "frontend/VideoModeSource.h"

class OptionsControl;

// A list of modes in place of the engine; it notes its configuration writes in the host's list.
struct ListedVideoModes : VideoModeSource {
    std::vector<std::string> modes;
    std::string current;
    bool fullScreen = false;
    bool throwOnSwitch = false;
    std::vector<std::string>* writes = nullptr;
    std::vector<std::string> switches;  // "on W H" / "off W H"

    std::vector<std::string> possibleModes() const override { return modes; }
    std::string currentMode() const override { return current; }
    bool isFullScreen() const override { return fullScreen; }
    void setFullScreen(bool on, unsigned int width, unsigned int height) override;
    void saveEngineConfig() override
    {
        if (writes)
            writes->push_back("ogre.cfg");
    }
};

// The audio system's receiver: every volume message with its channel.
struct RecordingAudio : AudioSystem, MessageReceiver {
    struct Volume {
        int channel;
        float value;
    };
    RecordingAudio() : AudioSystem("en_US") {}
    MessageReceiver* getCommandReceiver() override { return this; }
    bool handleMessage(GameMessage& message) override;
    std::vector<Volume> volumes;
};

class OptionsFixture : public MenuFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds and initialises the screen; the profile and modes are read then.
    void createOptions();
    void optionsCommand(const std::string& name, const std::string& text = std::string());
    // Opens the options from the main menu, as its button does.
    void openOptions();
    std::string keyConfigText() const;

    InputCore input;
    RecordingAudio audio;
    ListedVideoModes* modes = nullptr;  // owned by the screen
    std::unique_ptr<ListedVideoModes> pendingModes;
    OptionsControl* options = nullptr;
};
