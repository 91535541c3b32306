// Text boxes and texture banks: one keystroke (a typed character, then Backspace) into a focused box of
// 500 to 10,000 characters, each edit with the next frame's redraw of the box's overlay (the cost must stay
// flat in the text's length); and the declaration of 2,000 textures in 20 banks into an in-memory engine
// (per-texture time must stay flat as the count grows).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/KeyMessage.h"
#include "core/KeyboardState.h"
#include "core/Keymap.h"
#include "core/ResourceMananger.h"
#include "core/ScreenSize.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/GuiAnimator.h"
#include "gui/GuiFont.h"
#include "gui/GuiManager.h"
#include "gui/GuiRenderer.h"
#include "gui/GuiResourceGroups.h"
#include "gui/GuiTextureInfo.h"
#include "gui/ResourceGroupLoader.h"
#include "gui/TextAreaModel.h"
#include "gui/TextBox.h"
#include "gui/TextureBank.h"

#include "GuiBenchBackend.h"
#include "GuiBenchFont.h"

namespace {

constexpr int32_t kKeyA = 0;
constexpr int32_t kKeyBack = 58;

// The box's text model with a font of half-size-wide glyphs, and the key map "0" that types "a".
void registerTextResources()
{
    GuiBenchFont::registerWithModels({"Default/TextL/Left"});
    auto* keys = new Keymap();
    keys->characters["A"] = L"a";
    ResourceMananger::getSingleton()->addResource<Keymap>("Keymap", "0", keys);
}

// Words of five letters and a space, as typed prose; the caret in the middle of the text, so an edit moves
// half of what follows it.
void BM_KeystrokeIntoLongTextBox(benchmark::State& state)
{
    const int length = static_cast<int>(state.range(0));
    ScreenSize::getSingleton()->width = 1920;
    ScreenSize::getSingleton()->height = 1080;
    GuiAnimator::replaceSingleton(new GuiAnimator());
    GuiManager::replaceSingleton(new GuiManager());
    registerTextResources();
    {
        GuiRenderer renderer(std::make_unique<GuiBenchBackend>());
        ContentPane pane("Bench");
        auto* box = new TextBox("box", "box", -1, true);
        pane.getContentPanel()->setBounds(0, 0, 1920, 1080);
        pane.getContentPanel()->add(box, -1, false);
        box->setBounds(10, 10, 1800, 24);
        std::string text;
        for (int i = 0; i < length; ++i)
            text += i % 6 == 5 ? ' ' : 'x';
        box->setText(text);
        box->setFocus(true);
        box->setSelection(static_cast<unsigned int>(length / 2), static_cast<unsigned int>(length / 2));
        pane.rebuildRenderLists();
        KeyboardState keyboard;
        KeyMessage typed(&keyboard, kKeyA, 1);
        KeyMessage back(&keyboard, kKeyBack, 1);
        // Typing steadily: the text's batch has once grown past the first character typed.
        box->keyPressed(typed);
        pane.rebuildRenderLists();
        box->keyPressed(back);
        pane.rebuildRenderLists();
        for (auto _ : state) {
            box->keyPressed(typed);
            pane.rebuildRenderLists();
            box->keyPressed(back);
            pane.rebuildRenderLists();
            benchmark::DoNotOptimize(pane.getNormalList().data());
        }
        box->setFocus(false);
    }
    GuiManager::destroySingleton();
    GuiAnimator::destroySingleton();
    ResourceMananger* registry = ResourceMananger::getSingleton();
    for (const char* category : {"Gui/TextareaModels", "fonts", "Keymap"})
        registry->releaseCategory(category, true);
    ResourceMananger::destroySingleton();
    ScreenSize::destroySingleton();
    state.SetComplexityN(length);
    // Two keystrokes, each with its redraw, per iteration.
    state.counters["per_keystroke"] = benchmark::Counter(
        2.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_KeystrokeIntoLongTextBox)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(10000)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

// Every group exists, uninitialised, with every file in its locations.
class MemoryGroups : public GuiResourceGroups {
public:
    bool isInitialised(const std::string&) override { return false; }
    bool fileExists(const std::string&, const std::string&) override { return true; }
    bool holdsTexture(const std::string& group, const std::string& image) override
    {
        const auto found = declared.find(group);
        return found != declared.end() && found->second.count(image) > 0;
    }
    void createTexture(const std::string& image, const std::string& group) override { declared[group].insert(image); }
    void declareTexture(const std::string& image, const std::string& group) override { declared[group].insert(image); }
    void loadGroup(const std::string&) override {}
    void unloadGroup(const std::string&) override {}

    std::unordered_map<std::string, std::unordered_set<std::string>> declared;
};

void BM_DeclareTexturesInTwentyBanks(benchmark::State& state)
{
    const int textures = static_cast<int>(state.range(0));
    const char* const prefixes[] = {"Humans", "SharedHumans", "Xor", "SharedXor", "Arthrox", "SharedArthrox", "General"};
    std::vector<std::unique_ptr<GuiTextureInfo>> records;
    ResourceMananger* registry = ResourceMananger::getSingleton();
    std::vector<TextureBank*> banks;
    for (int b = 0; b < 20; ++b) {
        const std::string id = std::string(prefixes[b % 7]) + "/Bank" + std::to_string(b);
        banks.push_back(new TextureBank(id));
        registry->addResource<TextureBank>("Gui/TextureBank", id, banks.back());
    }
    for (int t = 0; t < textures; ++t) {
        const std::string id = "T" + std::to_string(t);
        records.push_back(std::make_unique<GuiTextureInfo>(id, id + ".png", 8, 8, 0, 0, 0, 0, nullptr));
        banks[static_cast<size_t>(t % 20)]->textures[id] = records.back().get();
    }
    MemoryGroups engine;
    GuiResourceGroups* before = GuiResourceGroups::install(&engine);
    for (auto _ : state) {
        state.PauseTiming();
        engine.declared.clear();
        ResourceGroupLoader::destroyInstance();
        state.ResumeTiming();
        declareGuiTextureBank();
    }
    GuiResourceGroups::install(before);
    ResourceGroupLoader::destroyInstance();
    registry->releaseCategory("Gui/TextureBank", true);
    ResourceMananger::destroySingleton();
    state.SetComplexityN(textures);
    state.SetItemsProcessed(state.iterations() * textures);
}
BENCHMARK(BM_DeclareTexturesInTwentyBanks)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
