#pragma once
// The audio system: sound, music and speech managers and the command receiver that the application's
// audio dispatcher feeds; owned by the application. For now it plays nothing and has no receivers.
#include <string>

class MessageReceiver;

class AudioSystem {
public:
    explicit AudioSystem(const std::string& language) : language(language) {}
    virtual ~AudioSystem() = default;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The audio step of the application's update: drains the queued commands, advances fades.
    virtual void tick() {}
    // Receives audio-system commands (queued); null while the audio system has none.
    virtual MessageReceiver* getCommandReceiver() { return nullptr; }
    const std::string& getLanguage() const { return language; }

private:
    std::string language;
};
