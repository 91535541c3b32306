#pragma once
// The GUI manager with the overlays message boxes and drags need: "Main" (visible), "GlassPane" and
// "DnDOverlay"; the key and mouse events come through the input core as the game sends them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../GuiManagerTestSupport.h"
#include "../GuiTestSupport.h"
#include "gui/Button.h"
#include "gui/DnDOverlay.h"

// OIS scan codes of the keys the tests press.
const int OIS_SHIFT_LEFT = 0x2A;
const int OIS_RETURN = 0x1C;

// Records every action event it is told: command, text and value.
struct ResultRecorder : ActionListener {
    struct Result {
        std::string command;
        std::string text;
        int value;
        bool operator==(const Result& other) const
        {
            return command == other.command && text == other.text && value == other.value;
        }
    };
    void handleAction(ActionEvent& event) override
    {
        results.push_back({event.mCommand, event.mText, event.mValue});
        wideTexts.push_back(event.mWideText);
    }
    std::vector<Result> results;
    std::vector<std::wstring> wideTexts;
};

inline std::ostream& operator<<(std::ostream& out, const ResultRecorder::Result& r)
{
    return out << "(" << r.command << ", " << r.text << ", " << r.value << ")";
}

class DialogsTest : public GuiManagerTest {
protected:
    void SetUp() override
    {
        GuiManagerTest::SetUp();
        files["gui\\Gui_InitOverlay.xml"] = [this](GuiLoader::ElementRegistry& elements,
                                                   GuiLoader::OverlayRegistry& overlays) {
            main = overlay(overlays, "Main", 1);
            overlay(overlays, GuiManager::GLASS_PANE, 1000);
            if (withDragOverlay)
                overlay(overlays, DnDOverlay::OVERLAY_NAME, 1001);
            build(elements, main->getContentPanel());
        };
    }
    // Called after SetUp's changes: builds the GUI.
    void start()
    {
        manager->initOverlay();
        main->setVisible(true, false);
    }
    // Elements of the test on "Main", built while the initial file loads.
    virtual void build(GuiLoader::ElementRegistry&, Panel*) {}

    Panel* root() { return main->getContentPanel(); }
    ContentPanel* glass() { return manager->getOverlay(GuiManager::GLASS_PANE)->getContentPanel(); }
    DnDOverlay* dnd() { return manager->getDragAndDrop(); }

    void centreOf(const Panel& element)
    {
        const GuiRect rect = element.getScreenRect();
        moveTo(rect.x + rect.w / 2, rect.y + rect.h / 2);
    }
    void clickOn(const Panel& element)
    {
        centreOf(element);
        click();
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
    // A move with the button held: a drag once past the input core's threshold.
    void dragTo(int x, int y) { input.mouseMoved(x - input.mouseState.x, y - input.mouseState.y, 0); }

    ContentPane* main = nullptr;
    bool withDragOverlay = true;
};
