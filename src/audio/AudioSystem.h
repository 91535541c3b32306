#pragma once
// The root of everything that sounds: the sound device, the music core and the music manager, the master
// volume and the three volume faders, and the receiver through which every audio-system request arrives.
// One per process, created by the application's start-up and published before it initialises.
#include <memory>
#include <string>

#include <OgreVector.h>

#include "audio/AudioCommandReceiver.h"
#include "audio/AudioSystemSetup.h"
#include "audio/VolumeFader.h"
#include "core/HighResTimer.h"

class ISoundEngine;
class MessageReceiver;
class MusicCore;
class MusicManager;
class SoundManager;
class SpeechManager;

class PlayerProfile;

class AudioSystem {
public:
    explicit AudioSystem(const std::string& language);
    AudioSystem(const std::string& language, const AudioSystemSetup& setup);
    virtual ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The one audio system, or null before it exists.
    static AudioSystem* getSingleton();

    // Once per frame (and right after command 9 at a battle's start and end): the queued requests, the
    // music, sound and speech managers, the device's own step, then the faders at most every 35 ms.
    virtual void tick();
    virtual MessageReceiver* getCommandReceiver() { return &commandReceiver; }
    const std::string& getLanguage() const { return language; }

    // The commands 0 to 9.
    void setMasterVolume(float value);
    void setMusicVolume(float value);
    void setSpeechVolume(float value);
    void setSoundVolume(float value);
    // The profile's four volumes, each 0 while its off flag is set: at start-up, before any options screen.
    void applyProfileVolumes(const PlayerProfile& profile);
    void setListener(const Ogre::Vector3& position, const Ogre::Vector3& lookDirection,
                     const Ogre::Vector3& velocity, const Ogre::Vector3& up);
    void setFocusPoint(const Ogre::Vector3& position);
    void fadeSound(float value, bool flag);
    void fadeMusic(float value, bool flag);
    void fadeSpeech(float value, bool flag);
    void unloadSounds(bool all);

    float getMasterVolume() const { return masterVolume; }
    VolumeFader* getSoundFader() { return soundFader.get(); }
    VolumeFader* getMusicFader() { return musicFader.get(); }
    VolumeFader* getSpeechFader() { return speechFader.get(); }
    float getInterpolationPeriod() const { return interpolationPeriod; }
    const std::shared_ptr<ISoundEngine>& getEngine() const { return engine; }
    MusicCore* getMusicCore() const { return musicCore.get(); }
    MusicManager* getMusicManager() const { return musicManager.get(); }
    SoundManager* getSoundManager() const { return soundManager.get(); }
    SpeechManager* getSpeechManager() const { return speechManager.get(); }
    const Ogre::Vector3& getListenerPosition() const { return listenerPosition; }
    const Ogre::Vector3& getFocusPoint() const { return focusPoint; }

private:
    void init(const AudioSystemSetup& setup);
    void createMusicCore(const AudioSystemSetup& setup);
    // The player's setting of one kind, clamped to [0, 1].
    void setUserVolume(VolumeFader* fader, float value, const char* what);
    void fade(VolumeFader* fader, float value, bool flag, const char* what);

    std::string language;
    AudioCommandReceiver commandReceiver;
    float masterVolume = 1.0f;
    std::unique_ptr<VolumeFader> soundFader;
    std::unique_ptr<VolumeFader> musicFader;
    std::unique_ptr<VolumeFader> speechFader;
    float interpolationPeriod = 100.0f;
    HighResTimer faderClock;
    std::shared_ptr<ISoundEngine> engine;
    std::unique_ptr<MusicCore> musicCore;
    Ogre::Vector3 listenerPosition = Ogre::Vector3::ZERO;
    Ogre::Vector3 focusPoint = Ogre::Vector3::ZERO;
    std::unique_ptr<MusicManager> musicManager;
    std::unique_ptr<SoundManager> soundManager;
    std::unique_ptr<SpeechManager> speechManager;
};
