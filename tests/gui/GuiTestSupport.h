#pragma once
// Fresh GUI manager and animator per test, mouse events at a point, and a listener that records kinds.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/MouseMessage.h"
#include "gui/GuiAnimator.h"
#include "gui/GuiElementListener.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/Panel.h"

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GuiManager::replaceSingleton(new GuiManager());
        GuiAnimator::replaceSingleton(new GuiAnimator());
    }
    void TearDown() override
    {
        GuiManager::destroySingleton();
        GuiAnimator::destroySingleton();
    }

    // channel: 1 moved, 2 pressed, 3 released, 4 dragged, 5 double click.
    std::unique_ptr<MouseMessage> mouseAt(int x, int y, int channel = 1, int button = 0)
    {
        state.x = x;
        state.y = y;
        return std::make_unique<MouseMessage>(&state, button, &keys, channel);
    }

    GuiTextureInfo* texture()
    {
        const int border[4] = {2, 3, 4, 5};
        textures.push_back(std::make_unique<GuiTextureInfo>("t", "t.png", 64, 64, 0, 0, 0, 0, border));
        return textures.back().get();
    }

    MouseState state;
    KeyboardState keys;
    std::vector<std::unique_ptr<GuiTextureInfo>> textures;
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
