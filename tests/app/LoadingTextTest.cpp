// The loading text goes to the loading overlay's text area of the GUI files when the GUI manager has it.
#include <gtest/gtest.h>

#include "RecordingStandIns.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/TextArea.h"
#include "gui/TextAreaModel.h"

namespace {

class TextLoader : public Loader {
public:
    TextLoader() : Loader(nullptr) {}
    void show(const std::string& text) { showLoadingText(text); }
};

TEST(LoadingText, ShownInTheLoadingOverlaysTextArea)
{
    // Without a font the area keeps its text and lays out nothing: no engine is needed.
    static TextAreaModel bare;
    bare.font = nullptr;
    GuiManager::replaceSingleton(new GuiManager());
    GuiManager* gui = GuiManager::getSingleton();
    gui->setFileLoader([](const std::string& file, GuiLoader::ElementRegistry& elements,
                          GuiLoader::OverlayRegistry& overlays, ChangeListener*, float) {
        if (file != "gui\\Gui_InitOverlay.xml")
            return false;
        auto* pane = new ContentPane("InitOverlay");
        overlays["InitOverlay"] = pane;
        auto* area = new TextArea("InitOverlay/InitTextTA", "InitTextTA", &bare);
        pane->getContentPanel()->add(area);
        elements[area->getId()] = area;
        return true;
    });
    ASSERT_TRUE(gui->loadGuiFile("gui\\Gui_InitOverlay.xml"));
    {
        TextLoader loader;
        loader.show("[loading] ... PlayerProfile");
        TextArea* area = gui->getTextArea("InitOverlay/InitTextTA");
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->getSourceText(), L"[loading] ... PlayerProfile");
    }
    GuiManager::destroySingleton();
}

} // namespace
