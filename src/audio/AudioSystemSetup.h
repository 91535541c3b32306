#pragma once
// What the audio system is built on: the sound device, the music core made from the sound-track path, the
// music configuration and the bounded wait for the core. The game's setup opens the real device; the
// tests' setups put recording parts and a stepped clock in. A value type.
#include <functional>
#include <memory>
#include <string>

class ISoundEngine;
class MusicCore;

struct AudioSystemSetup {
    // The default OpenAL device (else the silent one) and our Ogg Vorbis music core.
    static AudioSystemSetup standard();
    // The silent device and no music core: for hosts that must not sound (tests of other parts).
    static AudioSystemSetup silent();

    std::function<std::shared_ptr<ISoundEngine>()> createEngine;
    // Null: no music.
    std::function<std::unique_ptr<MusicCore>(const std::shared_ptr<ISoundEngine>&, const std::string& path)>
        createMusicCore;
    std::string musicConfigPath;
    // Empty: the shipped sound configuration and presets.
    std::string soundConfigPath;
    std::string soundPresetsPath;
    // Empty: the shipped speech data under "media/audio/speech/".
    std::string speechFolder;
    // How long start-up waits for the core to become ready, and what it does between two questions.
    double readyWaitMs = 5000.0;
    std::function<void()> pauseWhileWaiting;
};
