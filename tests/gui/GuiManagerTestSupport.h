#pragma once
// The GUI manager as the game runs it, headless: an 800 x 600 window, the input core on a fake clock with
// the manager registered first and a recording "3-D view" after it, a renderer on the recording backend,
// and GUI files built in code (a file name maps to a builder of overlays and elements).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GuiRecordingBackend.h"
#include "core/InputCore.h"
#include "core/KeyConfig.h"
#include "core/MouseEventListener.h"
#include "core/ResourceMananger.h"
#include "core/ScreenSize.h"
#include "gui/ActionEvent.h"
#include "gui/ActionListener.h"
#include "gui/ActionSource.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/GuiAnimator.h"
#include "gui/GuiManager.h"
#include "gui/GuiRenderer.h"
#include "gui/MouseCursor.h"
#include "gui/GuiTextureInfo.h"
#include "gui/Panel.h"
#include "gui/RenderWindowSize.h"
#include "gui/ScreenManager.h"

// The 3-D view behind the GUI: records the channels of the mouse events it gets and never consumes.
struct RecordingView : MouseEventListener {
    bool handleMessage(GameMessage& message) override
    {
        channels.push_back(message.channel);
        return false;
    }
    std::vector<int> channels;
};

// An element that fires its action on every release, as a button does.
struct ClickButton : Panel {
    ClickButton(const std::string& id, const GuiRect& rect, GuiTextureInfo* texture) : Panel(id, id, rect, texture)
    {
        source.mActionCommand = "cmd_" + id;
    }
    bool mouseReleased(GameMessage& event) override
    {
        Panel::mouseReleased(event);
        ActionEvent action(source.mActionCommand, source.mActionValue, this);
        source.fireAction(action);
        return true;
    }
    ActionSource* getActionSource() override { return &source; }
    ActionSource source;
};

// The renderer comes from the fixture instead of the engine.
class TestGuiManager : public GuiManager {
public:
    TestGuiManager(InputCore* input, std::function<GuiRenderer*()> makeRenderer)
        : GuiManager(input), makeRenderer(std::move(makeRenderer))
    {
    }

protected:
    GuiRenderer* createRenderer() override { return makeRenderer(); }

private:
    std::function<GuiRenderer*()> makeRenderer;
};

class GuiManagerTest : public ::testing::Test {
protected:
    using Builder = std::function<void(GuiLoader::ElementRegistry&, GuiLoader::OverlayRegistry&)>;

    GuiManagerTest() : input([this] { return clock; }) {}

    void SetUp() override
    {
        ScreenSize::getSingleton()->width = 800;
        ScreenSize::getSingleton()->height = 600;
        setGuiRenderWindowSize(800, 600);
        input.setWindowSize(800, 600);
        GuiAnimator::replaceSingleton(new GuiAnimator());
        manager = new TestGuiManager(&input, [this] {
            auto recorder = std::make_unique<GuiRecordingBackend>();
            backend = recorder.get();
            return new GuiRenderer(std::move(recorder));
        });
        GuiManager::replaceSingleton(manager);
        manager->setFileLoader([this](const std::string& file, GuiLoader::ElementRegistry& elements,
                                      GuiLoader::OverlayRegistry& overlays, ChangeListener*, float) {
            auto builder = files.find(file);
            if (builder == files.end())
                return false;
            builder->second(elements, overlays);
            return true;
        });
        input.mouseDispatcher.addReceiver(&view, false);
    }
    void TearDown() override
    {
        ScreenManager::destroySingleton();
        GuiManager::destroySingleton();
        KeyConfig::destroySingleton();
        GuiAnimator::destroySingleton();
        ResourceMananger::destroySingleton();
        ScreenSize::destroySingleton();
        clearGuiRenderWindowSize();
    }

    GuiTextureInfo* texture(const std::string& name = "t")
    {
        textures.push_back(std::make_unique<GuiTextureInfo>(name, name, 16, 16, 0, 0, 0, 0, nullptr));
        return textures.back().get();
    }

    // For builders: an overlay of that z-index, registered by name.
    static ContentPane* overlay(GuiLoader::OverlayRegistry& overlays, const std::string& name, int zIndex)
    {
        auto* pane = new ContentPane(name);
        pane->zIndex = zIndex;
        overlays[name] = pane;
        return pane;
    }
    // For builders: a textured element on the overlay's panel (or under a parent), registered by id.
    Panel* place(GuiLoader::ElementRegistry& elements, Panel* parent, const std::string& id, const GuiRect& rect)
    {
        return adopt(elements, parent, new Panel(id, id, rect, texture(id)));
    }
    ClickButton* placeButton(GuiLoader::ElementRegistry& elements, Panel* parent, const std::string& id,
                             const GuiRect& rect)
    {
        return adopt(elements, parent, new ClickButton(id, rect, texture(id)));
    }
    template <class T>
    static T* adopt(GuiLoader::ElementRegistry& elements, Panel* parent, T* element)
    {
        parent->add(element);
        elements[element->getId()] = element;
        return element;
    }

    void moveTo(int x, int y)
    {
        clock += 1000.0;
        input.mouseMoved(x - input.mouseState.x, y - input.mouseState.y, 0);
    }
    // Press and release of the left button where the mouse is, far from the previous click in time.
    void click()
    {
        clock += 1000.0;
        input.mousePressed(0);
        input.mouseReleased(0);
    }

    double clock = 0.0;
    InputCore input;
    RecordingView view;
    TestGuiManager* manager = nullptr;
    GuiRecordingBackend* backend = nullptr;
    std::map<std::string, Builder> files;
    std::vector<std::unique_ptr<GuiTextureInfo>> textures;
};

// Records the commands it is told, in order.
struct RecordingActions : ActionListener {
    void handleAction(ActionEvent& event) override { commands.push_back(event.mCommand); }
    std::vector<std::string> commands;
};
