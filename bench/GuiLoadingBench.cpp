// Loading a generated GUI file of N elements of many kinds, where every element but the first of each group
// of four is "like" the one before it (chains of three), so copies and own keys are both read. The time per
// element must stay flat as N grows to 2,000; glyph_bytes is the heap a laid-out glyph takes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/ResourceMananger.h"
#include "core/ScreenSize.h"
#include "gui/ContentPane.h"
#include "gui/GuiAnimator.h"
#include "gui/GuiFont.h"
#include "gui/GuiLoader.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/TextArea.h"
#include "gui/TextAreaModel.h"

#include "GuiBenchFont.h"

namespace {

// writeGuiFile picks from this table with a literal % 8, so the length and that number have to
// change together. The names are written out as the XML tags.
const char* const kKinds[] = {"panel", "button", "textarea", "textbox", "checkbox", "progressBar", "list", "combobox"};

std::filesystem::path writeGuiFile(int elements)
{
    // The element count is part of the folder name, so the runs for different sizes do not share
    // files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vr-gui-loading-bench-" + std::to_string(elements));
    std::filesystem::create_directories(folder / "gui");
    // The stream is a temporary that closes at the end of the statement, so the index is complete
    // before the overlay is begun.
    std::ofstream(folder / "gui" / "Index.xml") << "<gui><overlays><file>gui\\Elements.xml</file></overlays></gui>\n";
    std::ofstream overlay(folder / "gui" / "Elements.xml");
    overlay << "<overlay><name>Elements</name><zindex>1</zindex><childElements>\n";
    for (int i = 0; i < elements; ++i) {
        // Four elements in a row share a kind, and the kinds repeat after 32 elements. For i = 37,
        // 37 / 4 = 9 and 9 % 8 = 1, so E36 to E39 are buttons.
        const char* tag = kKinds[(i / 4) % 8];
        const std::string id = "E" + std::to_string(i);
        overlay << "<" << tag << "><id>" << id << "</id><name>" << id << "</name>";
        // The first of each four stands alone and the others refer to the element just before: E37
        // to E36, E38 to E37, E39 to E38. The reference is thus to an element of the same kind
        // that comes earlier in the file.
        if (i % 4 != 0)
            overlay << "<like>E" << (i - 1) << "</like>";
        // A grid of 40 columns, 20 apart, with rows 12 apart, leaves 2 between the 18 x 10
        // elements. E1999 lands at (780, 588).
        overlay << "<position x=\"" << (i % 40) * 20 << "\" y=\"" << (i / 40) * 12 << "\"/>"
                << "<size width=\"18\" height=\"10\"/><texture>look</texture>"
                << "<actionCommand>cmd_" << id << "</actionCommand>";
        if (std::string(tag) == "textarea" || std::string(tag) == "button")
            overlay << "<text>Label " << i << "</text>";
        overlay << "</" << tag << ">\n";
    }
    overlay << "</childElements></overlay>\n";
    return folder;
}

// Has to run before the load, since every generated element names the texture "look".
void registerLooks()
{
    ResourceMananger* registry = ResourceMananger::getSingleton();
    registry->addResource<GuiTextureInfo>("Gui/Textures", "look",
                                          new GuiTextureInfo("look", "look.png", 32, 32, 0, 0, 0, 0, nullptr));
    GuiBenchFont::registerWithModels({"Default/Text", "Default/Button", "Default/TextL/Left", "Default/TextM/Left"});
}

// The heap the loaded text areas hold for their glyphs (records and their words, spare capacity included),
// per glyph.
double glyphBytes()
{
    size_t glyphs = 0;
    size_t bytes = 0;
    for (const auto& overlay : GuiManager::getSingleton()->getOverlays()) {
        std::vector<VardaneContainer*> all;
        overlay.second->collectDescendants(all);
        for (VardaneContainer* element : all) {
            // The type check is what makes the cast below valid: static_cast does no check of its
            // own, and the overlays hold elements of many kinds.
            if (element->getElementType() != 14)
                continue;
            const TextGlyphRun& run = static_cast<TextArea*>(element)->getGlyphRun();
            glyphs += run.glyphs.size();
            bytes += run.glyphs.capacity() * sizeof(TextGlyphRun::Glyph) +
                     run.words.capacity() * sizeof(TextGlyphRun::Word);
        }
    }
    // A load without any glyphs gives 0 instead of a division by zero.
    return glyphs ? static_cast<double>(bytes) / static_cast<double>(glyphs) : 0.0;
}

void BM_LoadGeneratedGuiFile(benchmark::State& state)
{
    double bytesPerGlyph = 0.0;
    const int count = static_cast<int>(state.range(0));
    ScreenSize::getSingleton()->width = 1920;
    ScreenSize::getSingleton()->height = 1080;
    GuiAnimator::replaceSingleton(new GuiAnimator());
    const std::filesystem::path folder = writeGuiFile(count);
    const std::filesystem::path back = std::filesystem::current_path();
    // The index is opened by a relative path, so the load has to run from inside the generated
    // folder.
    std::filesystem::current_path(folder);
    for (auto _ : state) {
        // The game's path: the manager loads in bulk, registers the overlays and validates their trees.
        state.PauseTiming();
        // A new manager for each iteration makes every load start without overlays from the one
        // before. This and the registration are off the clock; only loadGuiFile is timed.
        GuiManager::replaceSingleton(new GuiManager());
        registerLooks();
        state.ResumeTiming();
        benchmark::DoNotOptimize(GuiManager::getSingleton()->loadGuiFile("gui\\Index.xml"));
        state.PauseTiming();
        // Read while the manager still exists, because the glyph runs are reached through its
        // overlays. Each iteration overwrites the value, so the counter shows the last load.
        bytesPerGlyph = glyphBytes();
        GuiLoader::releaseLoadDocuments();
        GuiManager::destroySingleton();
        ResourceMananger::getSingleton()->releaseCategory("fonts", true);
        state.ResumeTiming();
    }
    std::filesystem::current_path(back);
    std::filesystem::remove_all(folder);
    // The animator serves all iterations and goes only after the last manager has been destroyed.
    GuiAnimator::destroySingleton();
    ResourceMananger* registry = ResourceMananger::getSingleton();
    for (const char* category : {"Gui/Textures", "Gui/TextareaModels", "fonts", "Gui/Templates", "ToggleButtonGroups"})
        registry->releaseCategory(category, true);
    ResourceMananger::destroySingleton();
    ScreenSize::destroySingleton();
    state.SetComplexityN(count);
    state.counters["glyph_bytes"] = bytesPerGlyph;
    // Seconds per element through the rate and invert flags: 2,000 elements in 40 ms would show as
    // 20 microseconds. The same value at 500, 1,000 and 2,000 means that loading is linear.
    state.counters["per_element"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoadGeneratedGuiFile)->Arg(500)->Arg(1000)->Arg(2000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
