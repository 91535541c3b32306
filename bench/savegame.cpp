// Match persistence of a huge match: the savegame written and read back (time, file size), and the initial
// game-data payload written and read per faction (time, bytes before compression). savegame_large does the
// savegame of a built giant spiral (the match builder: 8 founded factions with 200 extra ships each; file
// bytes, peak resident memory).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <tinyxml.h>
#include <unistd.h>

#include "BenchE2eEnvironment.h"
#include "core/Globals.h"
#include "e2e/support/MatchBuilder.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/GameData.h"
#include "gamedata/PassiveBonusHolder.h"
#include "gamedata/Planet.h"
#include "gamedata/SaveGameFile.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starsystem.h"
#include "platform/Paths.h"
#include "ships/Spaceship.h"
#include "transport/BitStream.h"

namespace {
const int kFactions = 8;
const int kSystems = 200;
const int kShipsPerFaction = 1000;

// A savegame folder of its own, so the benchmark never writes into a real profile.
const std::string& profileFolder()
{
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "vr-savegame-bench-XXXXXX").string();
        const std::string made = mkdtemp(&pattern[0]) ? pattern : std::string(".");
        setenv("USERPROFILE", made.c_str(), 1);
        return made;
    }();
    return folder;
}

// Factions 0..count-1, computer players, each at the home system of its index.
void addFactions(GameData& data, int count, const std::vector<int32_t>& homeSystems)
{
    for (int f = 0; f < count; ++f) {
        auto* faction = new Faction(&data);
        faction->id = f;
        faction->teamID = f + 1;
        faction->playerType = 3;
        faction->passiveBonuses = new PassiveBonusHolder();
        faction->resources = new Economy(faction, nullptr);
        faction->resources_on_round_start = new Economy(faction, nullptr);
        faction->setHomeSystemId(homeSystems[static_cast<size_t>(f) % homeSystems.size()]);
        data.addFaction(faction);
    }
}

// Every planet of the galaxy as a unit of the match.
void registerPlanets(GameData& data)
{
    for (const auto& entry : data.getGalaxy()->getStarsystemMap())
        for (Planet* planet : entry.second->planets)
            data.addSpaceUnit(planet, false);
}

// shipsEach ships per faction, ids from firstId, spread over the systems systemOf(faction, index) names.
template <typename SystemOf>
void addShips(GameData& data, int factions, int shipsEach, int32_t firstId, SystemOf systemOf)
{
    int32_t id = firstId;
    for (int f = 0; f < factions; ++f)
        for (int i = 0; i < shipsEach; ++i) {
            auto* ship = new Spaceship(SPACEUNIT_SPACESHIP);
            ship->id = id++;
            ship->factionID = f;
            ship->locationID = systemOf(f, i);
            ship->locationType = LOCATION_STARSYSTEM;
            data.addSpaceUnit(ship, false);
        }
}

std::unique_ptr<GameData> hugeMatch()
{
    auto data = std::make_unique<GameData>("Server");
    data->setGalaxy(new GalaxyData(data.get()));
    for (int i = 0; i < kSystems; ++i) {
        auto* system = new Starsystem(data.get(), 1000 + i, L"System " + std::to_wstring(i));
        system->position = Ogre::Vector3(static_cast<float>(i), 0.0f, static_cast<float>(i % 17));
        data->getGalaxy()->addStarsystem(system);
        auto* planet = new Planet();
        planet->id = 200000 + i;
        planet->factionID = i % kFactions;
        planet->locationID = system->id;
        planet->locationType = LOCATION_STARSYSTEM;
        system->planets.push_back(planet);
    }
    std::vector<int32_t> homes;
    for (int f = 0; f < kFactions; ++f)
        homes.push_back(1000 + f);
    addFactions(*data, kFactions, homes);
    registerPlanets(*data);
    addShips(*data, kFactions, kShipsPerFaction, 300000, [](int, int i) { return 1000 + (i % kSystems); });
    return data;
}

// A built match as a loaded one: through its savegame element, its factions then made the slots, as the
// server does (the payload's reader needs definitions that make the factions).
std::unique_ptr<GameData> asLoaded(GameData& built)
{
    TiXmlElement element("gamedata");
    built.exchange(&element, true);
    auto loaded = std::make_unique<GameData>("Server");
    loaded->exchange(&element, false);
    loaded->getCreationParameters()->applyToGameData(*loaded);
    return loaded;
}

GameData& match()
{
    static std::unique_ptr<GameData> data = asLoaded(*hugeMatch());
    return *data;
}

// ---- savegame_large: a built giant spiral -------------------------------------------------------------

const int kLargeFactions = 8;
const int kLargeShipsPerFaction = 200;
const char* const kLargeName = "bench\\large";

// The giant spiral founded as the server founds a match, each faction with 200 ships of its default race
// layout beside its initial ships; null (the reason in error) when it cannot be built.
std::unique_ptr<GameData> largeSpiral(std::string& error)
{
    MatchBuilder builder;
    builder.factions(kLargeFactions).galaxySize(4).extraShipsEach(kLargeShipsPerFaction);
    std::unique_ptr<GameData> data = builder.build();
    error = builder.error();
    return data;
}

double peakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0; // kilobytes on Linux
}

// Argument 0: writeSaveGame, 1: loadSaveGameFile of the written file.
void BM_SavegameLarge(benchmark::State& state)
{
    if (!benche2e::environment()) {
        state.SkipWithError("no match setting");
        return;
    }
    std::string error;
    std::unique_ptr<GameData> data = largeSpiral(error);
    if (!data) {
        state.SkipWithError(error.c_str());
        return;
    }
    const bool write = state.range(0) == 0;
    if (!writeSaveGame(data.get(), kLargeName)) {
        state.SkipWithError("the savegame was not written");
        return;
    }
    const std::string path = saveGamePath(kLargeName);
    for (auto _ : state) {
        if (write) {
            benchmark::DoNotOptimize(writeSaveGame(data.get(), kLargeName));
        } else {
            std::unique_ptr<GameData> read(loadSaveGameFile(path, false));
            if (!read) {
                state.SkipWithError("the savegame did not load");
                return;
            }
            benchmark::DoNotOptimize(read.get());
        }
    }
    state.SetLabel(write ? "writeSaveGame" : "loadSaveGameFile");
    // The saved path is in the game's own form (backslashes); the file system wants the native one.
    std::error_code sizeError;
    const auto bytes = std::filesystem::file_size(toPosixPath(path), sizeError);
    state.counters["fileBytes"] = sizeError ? 0.0 : static_cast<double>(bytes);
    state.counters["units"] = static_cast<double>(data->getSpaceUnits().size());
    state.counters["peakResidentBytes"] = peakResidentBytes();
}
BENCHMARK(BM_SavegameLarge)->Name("savegame_large")->ArgName("load")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The yardstick beside savegame_large: TinyXML alone parsing the same file and printing it again, with no
// match behind it. Write plus load of savegame_large over this is the cost our persistence adds.
void BM_SavegameLargeTinyXml(benchmark::State& state)
{
    if (!benche2e::environment()) {
        state.SkipWithError("no match setting");
        return;
    }
    std::string error;
    std::unique_ptr<GameData> data = largeSpiral(error);
    if (!data || !writeSaveGame(data.get(), kLargeName)) {
        state.SkipWithError(data ? "the savegame was not written" : error.c_str());
        return;
    }
    data.reset();
    const std::string file = toPosixPath(saveGamePath(kLargeName));
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t printed = 0;
    for (auto _ : state) {
        TiXmlDocument document;
        document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
        if (document.Error()) {
            state.SkipWithError("TinyXML could not parse the savegame");
            return;
        }
        TiXmlPrinter printer;
        document.Accept(&printer);
        printed = printer.Size();
        benchmark::DoNotOptimize(printed);
    }
    state.SetLabel("TinyXML parse + print");
    state.counters["fileBytes"] = static_cast<double>(text.size());
    state.counters["printedBytes"] = static_cast<double>(printed);
}
BENCHMARK(BM_SavegameLargeTinyXml)->Name("savegame_large_tinyxml")->Unit(benchmark::kMillisecond);

void BM_WriteSaveGame(benchmark::State& state)
{
    profileFolder();
    for (auto _ : state)
        benchmark::DoNotOptimize(writeSaveGame(&match(), "bench\\huge"));
    state.counters["fileBytes"] =
        static_cast<double>(std::filesystem::file_size(profileFolder() + "/Documents/My Games/Halcyrex Studios/"
                                                                          "Vardane Reach/savegames/bench/huge.xml"));
}
BENCHMARK(BM_WriteSaveGame)->Unit(benchmark::kMillisecond);

void BM_ReadSaveGame(benchmark::State& state)
{
    profileFolder();
    writeSaveGame(&match(), "bench\\huge");
    for (auto _ : state) {
        std::unique_ptr<GameData> read(loadSaveGameFile(saveGamePath("bench\\huge"), false));
        benchmark::DoNotOptimize(read.get());
    }
}
BENCHMARK(BM_ReadSaveGame)->Unit(benchmark::kMillisecond);

void BM_WriteGameDataPayload(benchmark::State& state)
{
    size_t bytes = 0;
    for (auto _ : state) {
        BitStream stream;
        match().writeToBitStream(stream, static_cast<int32_t>(state.range(0)));
        bytes = stream.getNumberOfBytesUsed();
    }
    state.counters["payloadBytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteGameDataPayload)->Arg(0)->Arg(7)->Unit(benchmark::kMillisecond);

void BM_ReadGameDataPayload(benchmark::State& state)
{
    BitStream written;
    match().writeToBitStream(written, 0);
    for (auto _ : state) {
        BitStream stream(written.getData(), written.getNumberOfBytesUsed());
        GameData client("Client", stream);
        benchmark::DoNotOptimize(client.isInitialised());
    }
}
BENCHMARK(BM_ReadGameDataPayload)->Unit(benchmark::kMillisecond);
} // namespace
