/*
 * Gives a GUI test its surroundings and takes them down again. The fixture installs fresh
 * singletons and a renderer whose backend logs its calls; its helpers build mouse messages and
 * textures from storage the fixture owns, so both must be used before the fixture goes. A derived
 * fixture calls this SetUp first and this TearDown last. The listener and the log sandbox are
 * independent helpers that a test creates itself.
 */
#pragma once
// Fresh GUI manager, animator and renderer (on a recording backend) per test with an 800 x 600 window,
// mouse events at a point, a listener that records kinds, and a log sandbox in a temporary profile.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GuiRecordingBackend.h"
#include "core/Logging.h"
#include "core/MouseMessage.h"
#include "core/ScreenSize.h"
#include "gui/GuiAnimator.h"
#include "gui/GuiElementListener.h"
#include "gui/GuiManager.h"
#include "gui/GuiRenderer.h"
#include "gui/GuiTextureInfo.h"
#include "gui/Panel.h"
#include "support/TestFiles.h"

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GuiManager::replaceSingleton(new GuiManager());
        GuiAnimator::replaceSingleton(new GuiAnimator());
        ScreenSize::getSingleton()->width = 800;
        ScreenSize::getSingleton()->height = 600;
        auto recorder = std::make_unique<GuiRecordingBackend>();
        // The raw pointer is taken before the move, which leaves recorder empty. It stays usable
        // only as long as the renderer that now owns the backend.
        backend = recorder.get();
        renderer = std::make_unique<GuiRenderer>(std::move(recorder));
    }
    void TearDown() override
    {
        GuiManager::destroySingleton();
        GuiAnimator::destroySingleton();
        renderer.reset();
        ScreenSize::destroySingleton();
    }

    // channel: 1 moved, 2 pressed, 3 released, 4 dragged, 5 double click.
    std::unique_ptr<MouseMessage> mouseAt(int x, int y, int channel = 1, int button = 0)
    {
        // The one state member serves every message, so a second call also moves the position that
        // an earlier message was built from.
        state.x = x;
        state.y = y;
        return std::make_unique<MouseMessage>(&state, button, &keys, channel);
    }

    GuiTextureInfo* texture()
    {
        // Four different border values, so that mixed-up sides give a different result.
        const int border[4] = {2, 3, 4, 5};
        textures.push_back(std::make_unique<GuiTextureInfo>("t", "t.png", 64, 64, 0, 0, 0, 0, border));
        return textures.back().get();
    }

    MouseState state;
    KeyboardState keys;
    std::vector<std::unique_ptr<GuiTextureInfo>> textures;
    GuiRecordingBackend* backend = nullptr;
    std::unique_ptr<GuiRenderer> renderer;
};

struct RecordingListener : GuiElementListener {
    bool onGuiEvent(GuiElementEvent& event, int kind) override
    {
        kinds.push_back(kind);
        sources.push_back(event.source);
        return consume;
    }
    std::vector<int> kinds;
    std::vector<VardaneContainer*> sources;
    bool consume = false;
};

// Logging into a temporary profile folder while it lives (USERPROFILE restored after).
class GuiLogSandbox {
public:
    GuiLogSandbox()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vr-gui-test-XXXXXX").string();
        // mkdtemp replaces the X characters in place, hence the writable string; on failure root
        // stays empty.
        root = mkdtemp(&pattern[0]) ? pattern : std::string();
        if (const char* old = std::getenv("USERPROFILE")) {
            hadProfile = true;
            // Copied at once, because the setenv below may invalidate the pointer from getenv.
            oldProfile = old;
        }
        setenv("USERPROFILE", root.c_str(), 1);
        resetLoggingForTest();
        setupLogFolder("Halcyrex Studios\\Vardane Reach");
        clearLogFiles();
    }
    ~GuiLogSandbox()
    {
        resetLoggingForTest();
        if (hadProfile)
            setenv("USERPROFILE", oldProfile.c_str(), 1);
        else
            unsetenv("USERPROFILE");
        // The overload with an error code reports a failed removal without throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    GuiLogSandbox(const GuiLogSandbox&) = delete;
    GuiLogSandbox& operator=(const GuiLogSandbox&) = delete;

    std::vector<std::string> lines(const std::string& file) const { return logFileLines(file); }

private:
    std::string root;
    std::string oldProfile;
    bool hadProfile = false;
};
