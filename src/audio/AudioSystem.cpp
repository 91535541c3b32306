/*
 * Builds the sound engine, the faders, the optional music core and the three managers, then drives
 * them from tick(). Requests are worked off by the command receiver at the start of a tick, and
 * the setters here check their values before storing or passing them on. Listener and focus
 * positions are kept x-mirrored, and the managers are constructed from these members. Only the
 * engine and the faders are sure to exist after init(); the music core may stay null.
 */
#include "audio/AudioSystem.h"

#include <cmath>

#include "audio/device/ISoundEngine.h"
#include "audio/device/NullSoundEngine.h"
#include "audio/music/MusicCore.h"
#include "audio/music/MusicManager.h"
#include "audio/AudioManagers.h"
#include "audio/sound/SoundManager.h"
#include "audio/speech/SpeechManager.h"
#include "core/Logging.h"
#include "core/PlayerProfile.h"

namespace {

AudioSystem* current = nullptr;

// The faders advance at most this often.
const double kFaderStepMs = 35.0;

// Flips the x axis, so (3, 1, 2) becomes (-3, 1, 2). Listener and focus vectors both pass through
// it, so the two stay comparable, and their getters return mirrored values.
Ogre::Vector3 mirrored(const Ogre::Vector3& v) { return Ogre::Vector3(-v.x, v.y, v.z); }

bool finite(const Ogre::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

AudioSystem* AudioSystem::getSingleton() { return current; }

AudioSystem::AudioSystem(const std::string& language) : AudioSystem(language, AudioSystemSetup::standard()) {}

AudioSystem::AudioSystem(const std::string& language, const AudioSystemSetup& setup)
    : language(language), commandReceiver(*this)
{
    // Set before init(), so that code running during the construction of the parts already finds
    // this system through getSingleton().
    current = this;
    init(setup);
}

AudioSystem::~AudioSystem()
{
    // The speech manager reads the speech fader's volume: it goes before the faders.
    publishSpeechManagerReceiver(nullptr);
    speechManager.reset();
    soundFader.reset();
    musicFader.reset();
    speechFader.reset();
    // Withdrawn before the manager is destroyed, so that no sender can fetch a pointer to a dead
    // receiver.
    publishSoundManagerReceivers(nullptr, nullptr);
    soundManager.reset();
    // The music manager was given the core's raw pointer, so it has to go before the core.
    musicManager.reset();
    musicCore.reset();
    engine.reset();
    // A system constructed later has overwritten the pointer; its registration must survive the
    // end of this one.
    if (current == this)
        current = nullptr;
}

void AudioSystem::init(const AudioSystemSetup& setup)
{
    // The faders come first: the music core takes its starting volume from one, and the sound and
    // speech managers are constructed with the effective volume of theirs.
    musicFader.reset(new VolumeFader(VolumeFader::MUSIC, masterVolume, *this));
    soundFader.reset(new VolumeFader(VolumeFader::SOUND, masterVolume, *this));
    speechFader.reset(new VolumeFader(VolumeFader::SPEECH, masterVolume, *this));

    if (setup.createEngine)
        engine = setup.createEngine();
    // Covers both a missing factory and one that returned null. From here on engine is never null
    // until destruction, which setListener() and unloadSounds() rely on.
    if (!engine)
        engine = std::make_shared<NullSoundEngine>();
    engine->setRolloffFactor(0.0f);

    if (setup.createMusicCore)
        createMusicCore(setup);
    // musicCore.get() is null here when there is no factory, the creation failed or the wait ran
    // out; the manager is created all the same.
    musicManager.reset(new MusicManager(musicCore.get(), listenerPosition, 100.0f,
                                        setup.musicConfigPath.empty() ? MusicManager::kConfigPath
                                                                      : setup.musicConfigPath));
    soundManager.reset(new SoundManager(*engine, soundFader->effective, listenerPosition, focusPoint,
                                        interpolationPeriod, 15.0f,
                                        setup.soundConfigPath.empty() ? SoundManager::kConfigPath
                                                                      : setup.soundConfigPath,
                                        setup.soundPresetsPath.empty() ? SoundManager::kPresetsPath
                                                                       : setup.soundPresetsPath));
    publishSoundManagerReceivers(soundManager->getSoundReceiver(), soundManager->getComplexReceiver());
    speechManager.reset(new SpeechManager(*engine, speechFader->effective, language, SpeechManager::kPoolSize, 25.0f,
                                          setup.speechFolder.empty() ? "media/audio/speech/" : setup.speechFolder));
    publishSpeechManagerReceiver(speechManager.get());
    faderClock.start();
}

// Leaves musicCore either ready to play or null. The track path comes from the same configuration
// file that the music manager is given afterwards.
void AudioSystem::createMusicCore(const AudioSystemSetup& setup)
{
    const std::string path = MusicManager::readPsaiPath(
        setup.musicConfigPath.empty() ? MusicManager::kConfigPath : setup.musicConfigPath);
    musicCore = setup.createMusicCore(engine, path);
    if (!musicCore) {
        logAudio("MUSIC: Could not load sound track file: " + path);
        return;
    }
    musicCore->setVolume(musicFader->effective);
    // A core that never gets ready must not hold the start up.
    HighResTimer waited(true);
    // Asks at least once, so a core that is ready at once costs no wait. Without a pause function
    // the loop spins until the core is ready or readyWaitMs has passed.
    while (!musicCore->isReadyToPlay()) {
        if (waited.getElapsedMilliseconds() >= setup.readyWaitMs) {
            logAudio("MUSIC: music core not ready, going on without music");
            musicCore.reset();
            return;
        }
        if (setup.pauseWhileWaiting)
            setup.pauseWhileWaiting();
    }
}

void AudioSystem::tick()
{
    commandReceiver.processMessages();
    if (musicManager)
        musicManager->update();
    if (soundManager)
        soundManager->update();
    if (speechManager)
        speechManager->update();
    if (engine)
        engine->update();
    if (musicCore)
        musicCore->update();
    const double elapsed = faderClock.getElapsedMilliseconds();
    // The faders get the whole time since their last step, not a fixed 35 ms. With frames of 16
    // ms, the checks at 16 and 32 do nothing and the third passes 48 to each fader, then the clock
    // restarts.
    if (elapsed >= kFaderStepMs) {
        musicFader->update(elapsed);
        soundFader->update(elapsed);
        speechFader->update(elapsed);
        faderClock.start();
    }
}

void AudioSystem::setMasterVolume(float value)
{
    if (!std::isfinite(value)) {
        logAudio("AUDIO: master volume is not finite; ignored");
        return;
    }
    // Stored as given, without the clamping that setUserVolume() does, and before the apply()
    // calls so that the faders work with the new value.
    masterVolume = value;
    musicFader->apply();
    speechFader->apply();
    soundFader->apply();
}

void AudioSystem::setUserVolume(VolumeFader* fader, float value, const char* what)
{
    if (!std::isfinite(value)) {
        logAudio(std::string("AUDIO: ") + what + " volume is not finite; ignored");
        return;
    }
    // Clamps to [0, 1]: 1.7 becomes 1 and -0.2 becomes 0. NaN would fail both comparisons and get
    // through, which is why it is turned away above.
    fader->user = value > 1.0f ? 1.0f : value <= 0.0f ? 0.0f : value;
    fader->apply();
}

void AudioSystem::setMusicVolume(float value) { setUserVolume(musicFader.get(), value, "music"); }
void AudioSystem::setSpeechVolume(float value) { setUserVolume(speechFader.get(), value, "speech"); }
void AudioSystem::setSoundVolume(float value) { setUserVolume(soundFader.get(), value, "sound"); }

// An off flag only sends 0 to the setter. The profile keeps its stored volume, so applying it
// again with the flag cleared brings the old level back.
void AudioSystem::applyProfileVolumes(const PlayerProfile& profile)
{
    setMasterVolume(profile.masterVolumeOff ? 0.0f : profile.masterVolume);
    setMusicVolume(profile.musicVolumeOff ? 0.0f : profile.musicVolume);
    setSpeechVolume(profile.speechVolumeOff ? 0.0f : profile.speechVolume);
    setSoundVolume(profile.soundFxOff ? 0.0f : profile.soundVolume);
}

void AudioSystem::setListener(const Ogre::Vector3& position, const Ogre::Vector3& lookDirection,
                              const Ogre::Vector3& velocity, const Ogre::Vector3& up)
{
    // All four vectors are checked before anything is stored, so a bad one leaves the previous
    // listener wholly in place.
    if (!finite(position) || !finite(lookDirection) || !finite(velocity) || !finite(up)) {
        logAudio("AUDIO: listener is not finite; ignored");
        return;
    }
    listenerPosition = mirrored(position);
    engine->setListenerPosition(listenerPosition, mirrored(lookDirection), mirrored(velocity), mirrored(up));
    if (soundManager)
        soundManager->markDirty();
}

void AudioSystem::setFocusPoint(const Ogre::Vector3& position)
{
    if (!finite(position)) {
        logAudio("AUDIO: focus point is not finite; ignored");
        return;
    }
    // Stored before updateFocus(), which takes no argument; the sound manager was handed this
    // member when it was constructed.
    focusPoint = mirrored(position);
    if (soundManager)
        soundManager->updateFocus();
}

void AudioSystem::fade(VolumeFader* fader, float value, bool flag, const char* what)
{
    // The level is checked whatever the flag says, so a request with the flag clear is also
    // dropped when its level is NaN or infinite.
    if (!std::isfinite(value)) {
        logAudio(std::string("AUDIO: ") + what + " fade level is not finite; ignored");
        return;
    }
    fader->fade(value, flag);
}

void AudioSystem::fadeSound(float value, bool flag) { fade(soundFader.get(), value, flag, "sound"); }
void AudioSystem::fadeMusic(float value, bool flag) { fade(musicFader.get(), value, flag, "music"); }
void AudioSystem::fadeSpeech(float value, bool flag) { fade(speechFader.get(), value, flag, "speech"); }

void AudioSystem::unloadSounds(bool all)
{
    // A full unload goes straight to the engine and returns without asking the managers; otherwise
    // each manager decides what it can let go.
    if (all) {
        engine->removeAllSoundSources();
        return;
    }
    if (speechManager)
        speechManager->unloadSignals();
    if (soundManager)
        soundManager->unloadUnusedSources();
}
