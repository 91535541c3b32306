#pragma once
// What the client tests share: a temporary profile folder with the network log, a recording application
// host, recording screens and scenes, and a counter of the ready answers the client sends.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioSystem.h"
#include "client/Client.h"
#include "client/ClientHost.h"
#include "core/Logging.h"
#include "core/MessageReceiver.h"
#include "core/PlayerProfile.h"
#include "core/UserFolder.h"
#include "core/ValueMessage.h"
#include "gamedata/PlayerReadyMessage.h"
#include "gui/ContentPane.h"
#include "gui/GuiControl.h"
#include "gui/ScreenManager.h"
#include "scene/Scene.h"
#include "scene/SceneController.h"
#include "screens/MatchScreen.h"
#include "support/TestFiles.h"

// USERPROFILE points at a fresh folder while it lives; the logs are written there.
class TempHome {
public:
    // The order matters: USERPROFILE has to point at the new folder before logging is reset and
    // set up again, or the logs would go to the old place. Clearing the files comes last, once
    // their folder is known.
    TempHome()
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and the
        // pattern then holds the real path. If it fails, root stays empty.
        std::string pattern = (std::filesystem::temp_directory_path() / "vr-client-test-XXXXXX").string();
        root = mkdtemp(&pattern[0]) ? pattern : std::string();
        // The value is copied because setenv may invalidate the pointer getenv returned. hadOld
        // keeps a variable that was unset apart from one that was set to nothing, so the
        // destructor can restore either.
        const char* old = getenv("USERPROFILE");
        hadOld = old != nullptr;
        if (old)
            oldValue = old;
        setenv("USERPROFILE", root.c_str(), 1);
        resetLoggingForTest();
        setupLogFolder("ClientTest");
        clearLogFiles();
    }
    ~TempHome()
    {
        // Logging lets go of the folder before it is deleted. The error_code form of remove_all
        // reports a failure instead of throwing, which would end the program from inside a
        // destructor.
        resetLoggingForTest();
        if (hadOld)
            setenv("USERPROFILE", oldValue.c_str(), 1);
        else
            unsetenv("USERPROFILE");
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    // A copy would remove the same folder and restore the variable a second time.
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    // How often the line occurs in "logNetwork.txt".
    static int countNetworkLines(const std::string& line)
    {
        int count = 0;
        // Matches any part of a line, so a caller can leave out what stands before or after the
        // text. Each line counts once, even if it holds the text twice.
        for (const std::string& entry : logFileLines("logNetwork.txt"))
            if (entry.find(line) != std::string::npos)
                ++count;
        return count;
    }

private:
    std::string root;
    std::string oldValue;
    bool hadOld = false;
};

// Counts the ready answers (type 206 on channel 0) and keeps their first ids.
struct ReadyCounter : MessageReceiver {
    bool handleMessage(GameMessage& message) override
    {
        if (dynamic_cast<PlayerReadyMessage*>(&message) && message.channel == 0)
            ids.push_back(message.firstId);
        return false;
    }
    size_t count() const { return ids.size(); }
    std::vector<int32_t> ids;
};

// Keeps a copy of every value message it hears, with its channel.
struct ValueRecorder : MessageReceiver {
    bool handleMessage(GameMessage& message) override
    {
        // The vector stores a copy, since the sender's message may be a local that is gone when
        // the test looks. Other message types are passed over.
        if (auto* value = dynamic_cast<ValueMessage*>(&message))
            messages.push_back(*value);
        return false;
    }
    std::vector<ValueMessage> messages;
};

// One list for the whole program, made on first use. It outlives the single test, so entries stay
// until something clears them, as the constructor of RecordingHost does.
inline std::vector<std::string>& hostTrace()
{
    static std::vector<std::string> calls;
    return calls;
}

// A scene without camera or ships: it answers null and an empty list. Asking for the camera or the
// star system leaves no trace entry.
struct RecordingScene : Scene {
    explicit RecordingScene(int view, int starsystem = -1) : Scene(nullptr, nullptr, view), starsystem(starsystem) {}
    Ogre::Camera* createCamera() override { return nullptr; }
    std::vector<SpaceUnit*> collectSpaceships() override
    {
        hostTrace().push_back("scene.collectSpaceships");
        return {};
    }
    void updateStarlaneLines() override { hostTrace().push_back("scene.updateStarlaneLines"); }
    int getStarsystem() const override { return starsystem; }
    int starsystem;
};

// The name goes in front of the entry, so several controllers can be told apart in one trace: one
// named "galaxy" writes "galaxy.refresh".
struct RecordingController : SceneController {
    explicit RecordingController(const std::string& name) : name(name) {}
    void refresh() override { hostTrace().push_back(name + ".refresh"); }
    std::string name;
};

struct RecordingAudioSystem : AudioSystem {
    RecordingAudioSystem() : AudioSystem("en_US", AudioSystemSetup::silent()) {}
    // Returns a member, so this object has to outlive any client connected to it.
    MessageReceiver* getCommandReceiver() override { return &commands; }
    ValueRecorder commands;
};

// The application as the client sees it; installed while it lives.
struct RecordingHost : ClientHost {
    // Remembers the host installed before, so hosts can be nested if they end in reverse order:
    // after A and then B, the end of B puts A back.
    RecordingHost() : previous(ClientHost::get())
    {
        hostTrace().clear();
        ClientHost::set(this);
    }
    ~RecordingHost() override { ClientHost::set(previous); }

    Scene* getCurrentScene() const override { return scene; }
    Scene* getGalaxyMapScene() const override { return galaxyMap; }
    SceneController* getSceneController(int view) const override
    {
        // A view outside 0 to 3 gives null instead of reading past the array; a slot the test has
        // not filled gives null as well.
        return view >= 0 && view < 4 ? controllers[view] : nullptr;
    }
    Faction* getLocalFaction() const override { return faction; }
    PlayerProfile* getPlayerProfile() const override { return profile; }
    AudioSystem* getAudioSystem() const override { return audio; }
    void showMessage(const std::string& key) override { hostTrace().push_back("message " + key); }
    void changeGuiRace() override
    {
        // The race is read at the moment of the call, so the entry shows whether the profile was
        // changed before it. With race 2 it reads "changeGuiRace 2", without a profile
        // "changeGuiRace -1".
        hostTrace().push_back("changeGuiRace " + std::to_string(profile ? profile->race : -1));
    }
    void startPendingMission() override { hostTrace().push_back("startPendingMission"); }
    void requestPendingMissionStart() override { hostTrace().push_back("requestPendingMissionStart"); }
    void quitApplication() override { hostTrace().push_back("quit"); }

    ClientHost* previous;
    // The test fills in these pointers and keeps ownership; the host deletes none of them.
    Scene* scene = nullptr;
    Scene* galaxyMap = nullptr;
    SceneController* controllers[4] = {};
    Faction* faction = nullptr;
    PlayerProfile* profile = nullptr;
    AudioSystem* audio = nullptr;
};

// A screen that records the client's stand-in calls and its activation.
struct ClientScreen : GuiControl, MatchScreen {
    explicit ClientScreen(ContentPane* pane) : GuiControl(nullptr, pane) {}
    void openLobby(const std::string& lobby) override { hostTrace().push_back(getOverlayName() + ".openLobby " + lobby); }
    void resetScreen() override { hostTrace().push_back(getOverlayName() + ".resetScreen"); }
    void invalidate() override
    {
        ++invalidations;
        GuiControl::invalidate();
    }
    int invalidations = 0;
};

// A fresh screen manager with recording screens; tears the manager down before the overlays.
class ScreenBench {
public:
    ScreenBench() { ScreenManager::replaceSingleton(new ScreenManager()); }
    // The destructor body runs before the panes member is destroyed, which gives the needed order.
    ~ScreenBench() { ScreenManager::destroySingleton(); }
    ScreenBench(const ScreenBench&) = delete;
    ScreenBench& operator=(const ScreenBench&) = delete;

    ClientScreen* add(const std::string& name)
    {
        // Each pane has its own allocation, so the pointer given to the screen stays valid when
        // the vector grows.
        panes.emplace_back(new ContentPane(name));
        return new ClientScreen(panes.back().get());
    }
    void addAll(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            add(name);
    }
    ClientScreen* get(const std::string& name) const
    {
        // Null if the manager's screen of that name is not a ClientScreen.
        return dynamic_cast<ClientScreen*>(ScreenManager::getSingleton()->getScreen(name));
    }
    bool active(const std::string& name) const { return ScreenManager::getSingleton()->isScreenActive(name); }
    void show(const std::string& name) const { ScreenManager::getSingleton()->showScreen(name); }

private:
    std::vector<std::unique_ptr<ContentPane>> panes;
};
