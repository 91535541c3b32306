// The server browser under a flood of answers: N open games arriving in one frame (the browse client bounds a
// list at 256), each added as a line of the real screen on the shipped GUI files, then that frame's update.
// The time per line should stay near flat as N grows, so a flood of answers cannot freeze the menu.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/ScreenSize.h"
#include "frontend/ServerBrowserControl.h"
#include "gui/GuiAnimator.h"
#include "gui/GuiFont.h"
#include "gui/GuiLoader.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/RenderWindowSize.h"
#include "network/GameInfoRecord.h"
#include "support/TestPaths.h"

namespace {

// The shipped GUI files with a font built in code under the shipped font's name, and the browser screen.
class BrowserSetup {
public:
    BrowserSetup()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vr-browser-bench-XXXXXX").string();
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
        browser = new ServerBrowserControl(gui, gui->getOverlay("MainMenu/ServerBrowser"));
        browser->init();
    }

    GuiManager* gui = nullptr;
    ServerBrowserControl* browser = nullptr;
};

BrowserSetup& setup()
{
    static BrowserSetup instance;
    return instance;
}

GameInfoRecord answer(int i)
{
    GameInfoRecord record;
    record.mHostAddress = SystemAddress(0, static_cast<uint16_t>(2000 + i));
    record.mBoundAddress = SystemAddress(0x0A000007, static_cast<uint16_t>(2000 + i));
    record.setText("GNME", "Game number " + std::to_string(i));
    record.setInt("PCNT", i % 8);
    record.setInt("VRSN", 1);
    return record;
}

void BM_AnswersInOneFrame(benchmark::State& state)
{
    BrowserSetup& s = setup();
    const int count = static_cast<int>(state.range(0));
    std::vector<GameInfoRecord> answers;
    for (int i = 0; i < count; ++i)
        answers.push_back(answer(i));
    for (auto _ : state) {
        state.PauseTiming();
        s.browser->clearList();
        s.gui->processRemovals();
        state.ResumeTiming();
        for (const GameInfoRecord& record : answers)
            s.browser->addOpenGame(record);
        s.browser->update(0.05f);
    }
    if (s.browser->getGameCount() != static_cast<size_t>(count))
        state.SkipWithError("not every answer was listed");
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["seconds_per_line"] =
        benchmark::Counter(static_cast<double>(state.iterations() * count), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_AnswersInOneFrame)->Arg(32)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond);

} // namespace
