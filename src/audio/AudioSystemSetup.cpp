/*
 * Supplies the two ready-made setups as sets of factory functions; nothing is opened until the
 * audio system calls them.
 */
#include "audio/AudioSystemSetup.h"

#include <chrono>
#include <thread>

#include "audio/device/NullSoundEngine.h"
#include "audio/device/SoundDevice.h"
#include "audio/music/MusicManager.h"
#include "audio/music/OggMusicCore.h"

AudioSystemSetup AudioSystemSetup::standard()
{
    AudioSystemSetup setup;
    setup.createEngine = [] { return createSoundDevice(); };
    setup.createMusicCore = [](const std::shared_ptr<ISoundEngine>& engine,
                               const std::string& path) -> std::unique_ptr<MusicCore> {
        return OggMusicCore::create(engine, path);
    };
    setup.musicConfigPath = MusicManager::kConfigPath;
    setup.pauseWhileWaiting = [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); };
    return setup;
}

AudioSystemSetup AudioSystemSetup::silent()
{
    // Starts from the standard setup to keep its paths and wait settings. The null music factory
    // then makes AudioSystem::init() skip the core and the wait for it.
    AudioSystemSetup setup = standard();
    setup.createEngine = [] { return std::make_shared<NullSoundEngine>(); };
    setup.createMusicCore = nullptr;
    return setup;
}
