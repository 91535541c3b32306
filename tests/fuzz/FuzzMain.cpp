// The fuzz programs of the entry points in tests/e2e/support/FuzzEntryPoints. Built with libFuzzer
// (VR_LIBFUZZER) it fuzzes the entry point named by VR_FUZZ_TARGET; the plain build writes the entry points'
// seeds (the committed corpus) and replays files or folders through one entry point:
//   vr_fuzz seeds <folder>                 every entry point's seeds into <folder>/<entry point>/
//   vr_fuzz replay <entry point> <path>... each file (or each file of each folder) once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "e2e/support/FuzzEntryPoints.h"

namespace {

// Set up at the first input. libFuzzer ends the process with exit(): the world is never destroyed there, as
// the registries it stands on may be gone by then; the plain program releases it before main returns.
std::unique_ptr<FuzzWorld>& worldHolder()
{
    static auto* holder = new std::unique_ptr<FuzzWorld>();
    return *holder;
}

FuzzWorld* sharedWorld()
{
    std::unique_ptr<FuzzWorld>& world = worldHolder();
    if (!world) {
        world = std::make_unique<FuzzWorld>();
        if (!world->setUp()) {
            std::cerr << "vr_fuzz: " << world->error() << std::endl;
            std::exit(2);
        }
    }
    return world.get();
}

#ifndef VR_LIBFUZZER
void runFile(const FuzzEntryPoint& entry, const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    entry.run(*sharedWorld(), bytes.data(), bytes.size());
}
#endif

} // namespace

#ifdef VR_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const FuzzEntryPoint* entry = [] {
        const char* name = std::getenv("VR_FUZZ_TARGET");
        const FuzzEntryPoint* found = name ? findFuzzEntryPoint(name) : nullptr;
        if (!found) {
            std::cerr << "vr_fuzz: set VR_FUZZ_TARGET to one of:";
            for (const FuzzEntryPoint& known : fuzzEntryPoints())
                std::cerr << " " << known.name;
            std::cerr << std::endl;
            std::exit(2);
        }
        return found;
    }();
    entry->run(*sharedWorld(), data, size);
    return 0;
}
#else
int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "seeds" && argc == 3) {
        // The folder as given, before the environment moves into the content folder.
        const std::filesystem::path root = std::filesystem::absolute(argv[2]);
        for (const FuzzEntryPoint& entry : fuzzEntryPoints()) {
            const std::filesystem::path folder = root / entry.name;
            std::filesystem::create_directories(folder);
            for (const auto& seed : entry.seeds(*sharedWorld())) {
                std::ofstream out(folder / seed.first, std::ios::binary | std::ios::trunc);
                out.write(reinterpret_cast<const char*>(seed.second.data()),
                          static_cast<std::streamsize>(seed.second.size()));
                std::cout << entry.name << "/" << seed.first << ": " << seed.second.size() << " bytes\n";
            }
        }
        worldHolder().reset();
        return 0;
    }
    const FuzzEntryPoint* entry = argc > 2 && mode == "replay" ? findFuzzEntryPoint(argv[2]) : nullptr;
    if (!entry) {
        std::cerr << "usage: vr_fuzz seeds <folder> | vr_fuzz replay <entry point> <file or folder>...\n";
        return 2;
    }
    std::vector<std::string> files;
    for (int i = 3; i < argc; ++i) {
        const std::filesystem::path path = std::filesystem::absolute(argv[i]);
        if (std::filesystem::is_directory(path)) {
            for (const auto& file : std::filesystem::directory_iterator(path))
                if (file.is_regular_file())
                    files.push_back(file.path().string());
        } else {
            files.push_back(path.string());
        }
    }
    for (const std::string& file : files) {
        runFile(*entry, file);
        std::cout << file << ": ran\n";
    }
    worldHolder().reset();
    return 0;
}
#endif
