// The translation table's two costs: expanding a GUI text against a full table, and loading a large table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/Localization.h"
#include "core/ResourceMananger.h"

namespace {

const int kTranslations = 5000;

// One table line with four cells: a "#" marker, the key, and the English and German texts. The
// named cells tell which column holds which.
std::string row(int index)
{
    const std::string key = "key_" + std::to_string(index);
    return "<Row><Cell><Data>#</Data></Cell><Cell><Data>" + key +
           "</Data><NamedCell ss:Name=\"template_id\"/></Cell><Cell><Data>Text number " + std::to_string(index) +
           "</Data><NamedCell ss:Name=\"en_US\"/></Cell><Cell><Data>Text Nummer " + std::to_string(index) +
           "</Data><NamedCell ss:Name=\"de_DE\"/></Cell></Row>\n";
}

// A spreadsheet file of kTranslations rows in the system's temporary folder; removed at exit.
const std::string& tableFile()
{
    // The lambda runs on the first call only, so later calls just return the path. Its stream
    // closes when it returns, so the file is complete before anyone reads it.
    static const std::string path = [] {
        const std::string file = (std::filesystem::temp_directory_path() / "vr-bench-translations.xml").string();
        std::ofstream out(file);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Workbook><Worksheet><Table>\n";
        for (int i = 0; i < kTranslations; ++i)
            out << row(i);
        out << "</Table></Worksheet></Workbook>\n";
        // atexit takes a plain function pointer, so the lambda cannot capture the path and builds
        // it again. Both spellings of the file name must stay the same.
        std::atexit([] { std::remove((std::filesystem::temp_directory_path() / "vr-bench-translations.xml").c_str()); });
        return file;
    }();
    return path;
}

void releaseTable()
{
    ResourceMananger::getSingleton()->releaseCategory("Localization", true);
}

// About 2 KB of text holding 20 bracketed keys spread over the table.
std::string guiText()
{
    std::string text;
    // Steps of 250 give key_0 to key_4750, all below kTranslations, so each key has a row in the
    // table.
    for (int i = 0; i < 20; ++i)
        text += "Some plain words before the key, enough to fill the line: [key_" + std::to_string(i * 250) +
                "] and after it.\n";
    while (text.size() < 2048)
        text += "Trailing words without any key in them. ";
    return text;
}

void BM_ParseLocalizationTemplate(benchmark::State& state)
{
    // Starts from an empty category, whatever ran before.
    releaseTable();
    loadTranslations(tableFile(), "en_US");
    const std::string text = guiText();
    for (auto _ : state)
        benchmark::DoNotOptimize(parseLocalizationTemplate(text, false));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    releaseTable();
}
BENCHMARK(BM_ParseLocalizationTemplate);

void BM_LoadTranslations(benchmark::State& state)
{
    // Writes the file ahead of the loop, so the first iteration does not pay for it.
    tableFile();
    for (auto _ : state) {
        loadTranslations(tableFile(), "en_US");
        // Releasing is untimed, and it makes every iteration load into an empty table.
        state.PauseTiming();
        releaseTable();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kTranslations);
}
BENCHMARK(BM_LoadTranslations)->Unit(benchmark::kMillisecond);

} // namespace
