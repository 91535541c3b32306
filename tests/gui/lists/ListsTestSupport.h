/*
 * Prepares the resources first and leaves the widgets to each test: the base set-up runs, then the
 * textures and the scrollbar model are registered, so they are there before a test body creates a
 * list or combo box. A test then hangs an ActionLog on the widget, drives it with `clickAt` and
 * compares the recorded entries. Registration and lookup use the same "Gui/Textures" group, so
 * `textureNamed` gives the pointer to compare with a widget's texture.
 */
#pragma once
// The controls fixture with what lists and combo boxes look up (row, toggle, remove and combo textures,
// the "Scrollbar01" model), a recorder of action events, and the end-of-frame removals run before the
// manager goes.
#include <memory>
#include <string>
#include <vector>

#include "../controls/ControlsTestSupport.h"
#include "gui/ActionEvent.h"
#include "gui/ActionListener.h"
#include "gui/ScrollbarModel.h"

// One entry per action: command, value and text.
struct ActionLog : ActionListener {
    struct Entry {
        std::string command;
        int value;
        std::string text;
        // Lets EXPECT_EQ compare single entries and whole vectors of them.
        bool operator==(const Entry& other) const
        {
            return command == other.command && value == other.value && text == other.text;
        }
    };
    void handleAction(ActionEvent& event) override { entries.push_back({event.mCommand, event.mValue, event.mText}); }
    std::vector<Entry> entries;
};

// GoogleTest prints a failed comparison through this operator instead of dumping raw bytes.
inline std::ostream& operator<<(std::ostream& out, const ActionLog::Entry& e)
{
    return out << "(" << e.command << ", " << e.value << ", " << e.text << ")";
}

class ListsTest : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        for (const char* id : {"Default/List/Button", "Default/Button2/Toggle", "Default/Button3", "Remove",
                               "Default/ComboBox/Background", "Default/ComboBox/Background/Disabled",
                               "Default/ComboBox/List", "Default/ComboBox/Button/Open", "bar", "pusher"})
            registerTexture(id);
        auto* model = new ScrollbarModel("Scrollbar01");
        model->thickness = 10;
        // Both directions share one texture, so a test cannot tell a vertical bar from a
        // horizontal one by its look.
        model->vScrollbarTexture = model->hScrollbarTexture = textureNamed("bar");
        model->vPusherTexture = model->hPusherTexture = textureNamed("pusher");
        ResourceMananger::getSingleton()->addResource<ScrollbarModel>("Gui/ScrollbarModels", "Scrollbar01", model);
    }
    void TearDown() override
    {
        manager->processRemovals();
        ControlsTest::TearDown();
    }
    GuiTextureInfo* registerTexture(const std::string& id)
    {
        auto* info = new GuiTextureInfo(id, id + ".png", 32, 32, 0, 0, 0, 0, nullptr);
        ResourceMananger::getSingleton()->addResource<GuiTextureInfo>("Gui/Textures", id, info);
        return info;
    }
    GuiTextureInfo* textureNamed(const std::string& id)
    {
        return ResourceMananger::getSingleton()->getResource<GuiTextureInfo>("Gui/Textures", id);
    }
    void clickAt(int x, int y)
    {
        // Pressing takes no position of its own, so the pointer has to be moved first.
        moveTo(x, y);
        press();
        release();
    }
};
