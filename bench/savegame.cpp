// Match persistence of a huge match: the savegame written and read back (time, file size), and the initial
// game-data payload written and read per faction (time, bytes before compression).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <tinyxml.h>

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
    for (int f = 0; f < kFactions; ++f) {
        auto* faction = new Faction(data.get());
        faction->id = f;
        faction->teamID = f + 1;
        faction->playerType = 3;
        faction->passiveBonuses = new PassiveBonusHolder();
        faction->resources = new Economy(faction, nullptr);
        faction->resources_on_round_start = new Economy(faction, nullptr);
        faction->setHomeSystemId(1000 + f);
        data->addFaction(faction);
    }
    for (const auto& entry : data->getGalaxy()->getStarsystemMap())
        for (Planet* planet : entry.second->planets)
            data->addSpaceUnit(planet, false);
    int32_t id = 300000;
    for (int f = 0; f < kFactions; ++f)
        for (int i = 0; i < kShipsPerFaction; ++i) {
            auto* ship = new Spaceship(SPACEUNIT_SPACESHIP);
            ship->id = id++;
            ship->factionID = f;
            ship->locationID = 1000 + (i % kSystems);
            ship->locationType = LOCATION_STARSYSTEM;
            data->addSpaceUnit(ship, false);
        }
    return data;
}

// The huge match as a loaded one: through its savegame element, its factions then made the slots, as the
// server does (the payload's reader needs definitions that make the factions).
GameData& match()
{
    static std::unique_ptr<GameData> data = [] {
        std::unique_ptr<GameData> built = hugeMatch();
        TiXmlElement element("gamedata");
        built->exchange(&element, true);
        auto loaded = std::make_unique<GameData>("Server");
        loaded->exchange(&element, false);
        loaded->getCreationParameters()->applyToGameData(*loaded);
        return loaded;
    }();
    return *data;
}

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
