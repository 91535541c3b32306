#pragma once
// The GUI manager with one visible overlay "Main" (800 x 600, events through the input core), a recorder
// of the sound and music requests an element sends, and a reader of one quad's texture coordinates.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../GuiManagerTestSupport.h"
#include "../GuiTestSupport.h"
#include "audio/MusicMessage.h"
#include "audio/SoundMessage.h"
#include "core/MessageReceiver.h"
#include "gui/GuiArrayVertexStore.h"
#include "gui/GuiRenderOperation.h"

// One line per request: "sound:<channel>:<bank>:<cue>:<category>:<object>" or "music:<channel>:<kind>:<amount>".
struct AudioRecorder : MessageReceiver {
    bool handleMessage(GameMessage& message) override
    {
        if (auto* sound = dynamic_cast<SoundMessage*>(&message)) {
            lines.push_back("sound:" + std::to_string(message.channel) + ":" + sound->soundBank + ":" + sound->cue +
                            ":" + std::to_string(sound->category) + ":" + std::to_string(sound->objectId));
        } else if (auto* music = dynamic_cast<MusicMessage*>(&message)) {
            char amount[32];
            std::snprintf(amount, sizeof amount, "%.2f", music->intensity);
            lines.push_back("music:" + std::to_string(message.channel) + ":" + std::to_string(music->eventKind) + ":" +
                            amount);
        }
        return false;
    }
    std::vector<std::string> lines;
};

// Texture coordinates of a batch's first quad: left u, top v, right u, bottom v.
inline std::vector<float> quadUv(const GuiRenderOperation& operation)
{
    const auto& store = static_cast<const GuiArrayVertexStore&>(*operation.getVertexBuffer());
    const float* bottomLeft = store.vertex(0);
    const float* topRight = store.vertex(4);
    return {bottomLeft[7], topRight[8], topRight[7], bottomLeft[8]};
}

class ControlsTest : public GuiManagerTest {
protected:
    void SetUp() override
    {
        GuiManagerTest::SetUp();
        files["gui\\Gui_InitOverlay.xml"] = [this](GuiLoader::ElementRegistry&, GuiLoader::OverlayRegistry& overlays) {
            main = overlay(overlays, "Main", 1);
        };
        manager->initOverlay();
        main->setVisible(true, false);
    }
    void TearDown() override
    {
        ResourceMananger::getSingleton()->releaseCategory("ToggleButtonGroups", true);
        GuiManagerTest::TearDown();
    }
    Panel* root() { return main->getContentPanel(); }
    // A texture of a W x H image whose drawn rectangle is (rx, ry, rw, rh); a zero rectangle is the whole image.
    GuiTextureInfo* atlas(int W, int H, int rx, int ry, int rw, int rh, const int border[4] = nullptr)
    {
        textures.push_back(std::make_unique<GuiTextureInfo>("atlas", "atlas.png", W, H, rx, ry, rw, rh, border));
        return textures.back().get();
    }
    template <class T>
    T* adopt(T* element)
    {
        root()->add(element);
        return element;
    }
    void press(int button = 0)
    {
        clock += 1000.0;
        input.mousePressed(button);
    }
    void release(int button = 0)
    {
        clock += 10.0;
        input.mouseReleased(button);
    }
    void clickWith(int button)
    {
        press(button);
        release(button);
    }

    ContentPane* main = nullptr;
};
