// GUI files and text: reading 30 overlay files of 100 elements each, a wrapped 2 KB text, and a grid
// pass over 500 children.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/ResourceMananger.h"
#include "gui/ContentPane.h"
#include "gui/GridLayout.h"
#include "gui/GuiFont.h"
#include "gui/GuiLoader.h"
#include "gui/GuiTextureInfo.h"
#include "gui/Panel.h"
#include "gui/TextArea.h"
#include "gui/TextAreaModel.h"

namespace {

// 30 overlay files of 100 panels (every tenth a text area) and their index, in a temporary folder.
std::filesystem::path writeOverlayFiles()
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vr-gui-files-bench";
    std::filesystem::create_directories(folder / "gui");
    // Streams close when they go out of scope: each overlay at the end of its pass, the index on
    // return, so the files are complete once the caller has the folder.
    std::ofstream index(folder / "gui" / "Index.xml");
    index << "<gui><overlays>\n";
    for (int file = 0; file < 30; ++file) {
        const std::string name = "Overlay" + std::to_string(file);
        // The entries are relative to the folder above gui, which is why the benchmark makes that
        // folder the current one before loading.
        index << "<file>gui\\" << name << ".xml</file>\n";
        std::ofstream overlay(folder / "gui" / (name + ".xml"));
        overlay << "<overlay><name>" << name << "</name><zindex>" << file << "</zindex><childElements>\n";
        for (int i = 0; i < 100; ++i) {
            const std::string id = name + "/E" + std::to_string(i);
            // Elements 9, 19 and so on to 99 are text areas: 10 in each file, 300 in all.
            const char* tag = i % 10 == 9 ? "textarea" : "panel";
            overlay << "<" << tag << "><id>" << id << "</id><name>E" << i << "</name>"
                    << "<position x=\"" << i << "\" y=\"" << i << "\"/><size width=\"20\" height=\"10\"/>";
            // Text areas get a text of their own, and E0 gets neither key because it is the
            // element the others refer to. The remaining 89 panels of a file are each "like" E0,
            // so no chain is longer than one step.
            if (i % 10 == 9)
                overlay << "<text>Label " << i << "</text>";
            else if (i > 0)
                overlay << "<like>" << name << "/E0</like>";
            overlay << "</" << tag << ">\n";
        }
        overlay << "</childElements></overlay>\n";
    }
    index << "</overlays></gui>\n";
    return folder;
}

// Both benchmarks that need text call this, and the library may enter a benchmark function several
// times while it settles the iteration count. The static flag makes the registration happen once
// per process; neither caller releases the resources, so later calls find them in place.
void registerTextModel()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    auto* font = new GuiFont("BenchFont");
    font->setTexture(new GuiTextureInfo("FontTexture", "font.png", 0, 0, 0, 0, 0, 0, nullptr));
    const float uv[4] = {0, 0, 0.1f, 0.1f};
    // Codes 32 to 126, which is 95 glyphs that share one texture rectangle and one width.
    for (unsigned int c = 32; c < 127; ++c)
        font->createGlyph(c, uv, 0.5f);
    ResourceMananger::getSingleton()->addResource<GuiFont>("fonts", "BenchFont", font);
    auto* model = new TextAreaModel();
    model->id = "Default/Text";
    model->font = font;
    model->fontSize = 14;
    model->lineSpacing = 2;
    ResourceMananger::getSingleton()->addResource<TextAreaModel>("Gui/TextareaModels", model->id, model);
}

void BM_LoadThirtyOverlayFiles(benchmark::State& state)
{
    registerTextModel();
    const std::filesystem::path folder = writeOverlayFiles();
    const std::filesystem::path back = std::filesystem::current_path();
    // The index path and the entries inside it are relative, so loading works only from this
    // folder.
    std::filesystem::current_path(folder);
    for (auto _ : state) {
        GuiLoader::ElementRegistry elements;
        GuiLoader::OverlayRegistry overlays;
        GuiLoader::loadIndex("gui\\Index.xml", elements, overlays, nullptr, 1.0f);
        benchmark::DoNotOptimize(elements.size());
        // The overlays are held by plain pointers and are deleted here off the clock. The two
        // registries themselves go out of scope after ResumeTiming, so their own destruction is
        // measured.
        state.PauseTiming();
        for (auto& entry : overlays)
            delete entry.second;
        state.ResumeTiming();
    }
    // The old directory is restored before the removal, because some platforms refuse to delete a
    // process's current directory.
    std::filesystem::current_path(back);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadThirtyOverlayFiles)->Unit(benchmark::kMillisecond);

void BM_SetTextWrapped2KB(benchmark::State& state)
{
    registerTextModel();
    std::wstring text;
    // One sentence is 80 characters with its tags, so the loop stops after 26 copies at 2,080
    // characters.
    while (text.size() < 2048)
        text += L"The quick brown fox jumps over the lazy dog <smaller>again</smaller> and again. ";
    TextArea area("bench", "bench", "Default/Text");
    area.mLocalize = false;
    area.mMultiLine = true;
    // The width is set before the text so that wrapping has its 300 units to work with from the
    // first setText.
    area.setSize(300, 0);
    for (auto _ : state) {
        area.setText(text);
        benchmark::DoNotOptimize(area.getGlyphCount());
    }
}
BENCHMARK(BM_SetTextWrapped2KB)->Unit(benchmark::kMicrosecond);

void BM_GridLayoutOf500Children(benchmark::State& state)
{
    Panel container("grid", "grid");
    container.setSize(1000, 1000);
    container.setLayout(std::make_unique<GridLayout>(25, 2, 2, 0, 0, 3));
    for (int i = 0; i < 500; ++i) {
        auto* child = new Panel("c" + std::to_string(i), "c" + std::to_string(i));
        // Widths run from 10 to 16 and heights from 10 to 14. As 7 and 5 share no factor, 35
        // different sizes pass before the pattern repeats, so neighbouring cells differ.
        child->setSize(10 + i % 7, 10 + i % 5);
        container.add(child, -1, false);
    }
    for (auto _ : state) {
        // The pass is called directly on the layout, so nothing else is timed. From the second
        // iteration on, it works on children that the previous pass has already placed.
        container.getLayout()->doLayout();
        // No result of the pass is read, so this makes the compiler treat its writes to memory as
        // used.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GridLayoutOf500Children)->Unit(benchmark::kMicrosecond);

}  // namespace
