// The console keeps every line it printed: one more line with 100, 1,000 and 10,000 lines already in its
// pane, on the shipped GUI files. The time per added line should stay about flat as the pane fills; the
// frame that follows lays the pane out and scrolls it once (the second benchmark), whatever came in it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/ScreenSize.h"
#include "gui/GuiAnimator.h"
#include "gui/GuiFont.h"
#include "gui/GuiLoader.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/Panel.h"
#include "gui/RenderWindowSize.h"
#include "screens/ConsolePanel.h"
#include "support/TestPaths.h"

namespace {

// The shipped GUI files with a font built in code under the shipped font's name, and the console.
class ConsoleSetup {
public:
    ConsoleSetup()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vr-console-bench-XXXXXX").string();
        if (mkdtemp(&pattern[0]))
            setenv("USERPROFILE", pattern.c_str(), 1);
        setupLogFolder("Halcyrex Studios\\Vardane Reach");
        std::filesystem::current_path(VR_CONTENT_DIR);
        ScreenSize::getSingleton()->width = 1280;
        ScreenSize::getSingleton()->height = 720;
        setGuiRenderWindowSize(1280, 720);
        GuiAnimator::replaceSingleton(new GuiAnimator());
        GuiLoader::guiScale = 1.0f;
        gui = new GuiManager();
        GuiManager::replaceSingleton(gui);
        auto* font = new GuiFont("Humans/Font1");
        font->setTexture(new GuiTextureInfo("FontTexture", "font.png", 0, 0, 0, 0, 0, 0, nullptr));
        const float uv[4] = {0.0f, 0.0f, 0.1f, 0.1f};
        for (unsigned int c = 32; c <= 126; ++c)
            font->createGlyph(c, uv, 0.5f);
        ResourceMananger::getSingleton()->addResource<GuiFont>("fonts", "Humans/Font1", font);
        for (const char* file : {"gui\\Gui_InitOverlay.xml", "gui\\Gui_Humans.xml", "gui\\Gui_General.xml"})
            gui->loadGuiFile(file);
        console = new ConsolePanel(gui, gui->getOverlay("Console"));
        console->init();
    }

    size_t lineCount() const
    {
        Panel* inner = gui->getElement(ConsolePanel::INNER);
        return inner ? inner->getChildren().size() : 0;
    }

    void fillTo(size_t lines)
    {
        if (Panel* inner = gui->getElement(ConsolePanel::INNER))
            while (inner->getChildren().size() > lines)
                inner->removeChild(inner->getChildren().back(), true);
        while (lineCount() < lines)
            console->addLine(L"+++ command ok");
    }

    GuiManager* gui = nullptr;
    ConsolePanel* console = nullptr;
};

ConsoleSetup& setup()
{
    static ConsoleSetup instance;
    return instance;
}

void BM_AddLineToAFullPane(benchmark::State& state)
{
    ConsoleSetup& s = setup();
    const size_t already = static_cast<size_t>(state.range(0));
    s.fillTo(already);
    for (auto _ : state) {
        s.console->addLine(L"--- tech not found");
        state.PauseTiming();
        s.fillTo(already);
        state.ResumeTiming();
    }
    if (s.lineCount() != already)
        state.SkipWithError("the pane lost lines");
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_AddLineToAFullPane)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameAfterALine(benchmark::State& state)
{
    ConsoleSetup& s = setup();
    const size_t already = static_cast<size_t>(state.range(0));
    s.fillTo(already);
    s.console->update(0.05f);
    for (auto _ : state) {
        state.PauseTiming();
        s.fillTo(already - 1);
        s.console->addLine(L"--- tech not found");
        state.ResumeTiming();
        s.console->update(0.05f);
    }
}

BENCHMARK(BM_FrameAfterALine)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
