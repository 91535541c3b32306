#pragma once
// Plays voice-over one message at a time: persona messages assembled from recorded phrases and spelled
// names, storyline and video voice-over recordings, each optionally over a radio signal. Requests arrive
// as SpeechMessage commands (its receiver, queued or direct); events go out on its own dispatcher.
// Created and owned by the audio system; a fixed pool of items, nothing allocated per message.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "audio/speech/Persona.h"
#include "audio/speech/SignalSet.h"
#include "audio/speech/SpeechCommandReceiver.h"
#include "audio/speech/SpeechItem.h"
#include "core/HighResTimer.h"
#include "core/MessageDispatcher.h"

class ISoundEngine;
class SpeechEventMessage;

// Race name -> persona type -> the personas of that kind in file order and the rotation index.
struct PersonaEntry {
    std::vector<Persona*> personas;
    int rotation = -1;
};
using PersonaTable = std::unordered_map<std::string, std::unordered_map<int, PersonaEntry>>;

class SpeechManager : public SpeechCommandReceiver, public MessageDispatcher {
public:
    static const int kPoolSize = 25;

    // baseFolder holds the overviews, the language folders and signals.xml ("media/audio/speech/").
    SpeechManager(ISoundEngine& engine, const float& volume, const std::string& language, int poolSize = kPoolSize,
                  float intervalMs = 25.0f, const std::string& baseFolder = "media/audio/speech/");
    ~SpeechManager() override;
    SpeechManager(const SpeechManager&) = delete;
    SpeechManager& operator=(const SpeechManager&) = delete;

    // The last speech manager made, or null once it is gone.
    static SpeechManager* getSingleton();

    // Data files. The overview is true when both overview files were read.
    static bool loadOverview(const std::string& baseFolder, const std::string& language,
                             std::string& storylineFolder, PersonaTable& personas);
    static Persona* loadPersona(const std::string& file, const std::string& language,
                                const std::string& personaFolder);
    static void loadPhrases(Persona& persona, const char* listTag, const char* itemTag, const TiXmlElement* root,
                            const std::string& folder, const std::string& extension);
    static Alphabet loadAlphabet(const Persona& persona, const std::string& extension, const TiXmlElement* alphabet,
                                 const std::string& alphabetsFolder);

    // The commands.
    void queueKind1(SpeechMessage& message) override;
    void queueKind2(SpeechMessage& message) override;
    void queueKind3(SpeechMessage& message) override;
    void queueKind4(SpeechMessage& message) override;
    void interruptAndQueue(SpeechMessage& message) override;
    void stopAll(SpeechMessage& message) override;
    void stopObject(SpeechMessage& message) override;
    void moveObject(SpeechMessage& message) override;

    void enqueue(const SpeechMessage& message, SpeechKind kind);
    // The personaID of the next persona of that race and type in turn; empty when there is none.
    const std::string& nextPersonaName(const std::string& race, int type);
    // Every audio tick: sounds advance at most every 20 ms, the queue at most every interval.
    void update();
    // The audio system's unload: every radio signal stopped with its recordings' sources removed.
    void unloadSignals() { signals->stopAll(true); }

    // Assembly.
    bool createMessage(SpeechItem& item);
    bool buildGenericPhrase(Persona& persona, std::vector<std::string>& files, std::vector<std::string>& names,
                            const std::string& sender, const std::string& receiver, const std::string& content,
                            const std::string& object, SpeechKind kind);
    bool buildSimplePhrase(SpeechKind kind, Persona& persona, std::vector<std::string>& files,
                           std::vector<std::string>& names, const std::string& content);
    bool spellName(std::vector<std::string>& files, std::vector<std::string>& names, Persona& persona,
                   const std::string& name, int mode);
    std::string storylineFile(const std::string& content) const;

    SignalSet& getSignals() { return *signals; }
    const PersonaTable& getPersonas() const { return personas; }
    const std::string& getStorylineFolder() const { return storylineFolder; }
    size_t getFreeItemCount() const { return pool.size(); }
    const std::vector<SpeechItem*>& getPending() const { return pending; }
    const std::vector<SpeechItem*>& getFading() const { return fading; }
    SpeechItem* getCurrent() const { return current; }

private:
    void broadcastEvent(const SpeechItem& item, int channel, bool withNames = false);
    void reportDropped(SpeechItem& item);
    void addFinished(SpeechItem& item);
    void releaseFinished();
    void advanceItem(SpeechItem& item, float dtMs);
    void stopItem(SpeechItem& item);
    void stopEach(const std::vector<SpeechItem*>& items);
    void removeFromObjects(SpeechItem& item);
    void returnToPool(SpeechItem& item);
    // A waiting item of lower priority than the message gives up its item (null when none is lower).
    SpeechItem* takeFromWaiting(int32_t priority);
    bool playList(SpeechItem& item, bool effects);
    void logSummary(const SpeechItem& item);
    bool pickVariant(std::vector<FileChoice>& part, int& last, std::vector<std::string>& files,
                     std::vector<std::string>& names);
    bool pickGeneric(Persona& persona, const char* id, std::vector<std::string>& files,
                     std::vector<std::string>& names);
    std::unordered_map<std::string, Phrase>* phraseList(Persona& persona, SpeechKind kind);

    ISoundEngine& engine;
    std::unique_ptr<SignalSet> signals;
    const float& volume;
    std::vector<std::unique_ptr<SpeechItem>> items;
    std::deque<SpeechItem*> pool;
    std::vector<SpeechItem*> pending;
    std::vector<SpeechItem*> fading;
    std::unordered_map<int32_t, std::vector<SpeechItem*>> byObject;
    PersonaTable personas;
    std::vector<SpeechItem*> finished;
    SpeechItem* current = nullptr;
    bool startNext = false;
    float interval;
    HighResTimer stepTimer;
    HighResTimer updateTimer;
    std::string storylineFolder;
    const std::string noName;
    uint64_t queued = 0;
};
