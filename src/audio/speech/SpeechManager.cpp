/*
 * Turns speech commands into items taken from a fixed pool and plays them one after another, front
 * of the pending list first. Calling update drives it on two beats: a fine one moves sounds and
 * fades forward, a slower one takes in messages, recycles ended items, starts the next message and
 * drops those that waited too long. An ended or dropped item is put on the finished list and goes
 * back to the pool on a later slow beat, so that lists are not torn apart while in use. The flag
 * startNext links the two beats: the end of a message sets it, a successful createMessage clears
 * it.
 */
#include "audio/speech/SpeechManager.h"

#include <algorithm>

#include "audio/SpeechMessage.h"
#include "audio/device/ISound.h"
#include "audio/speech/SpeechEventMessage.h"
#include "core/Logging.h"

namespace {

SpeechManager* published = nullptr;

// Sounds advance at most this often.
const double kStepMs = 20.0;
// A stopped voice-over loses this much gain per millisecond: 2 s from full volume.
const float kFadePerMs = 0.0005f;

// Removes the pointer wherever it occurs; a list that does not hold the item stays as it is.
void eraseItem(std::vector<SpeechItem*>& list, SpeechItem* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

bool contains(const std::vector<SpeechItem*>& list, const SpeechItem* item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace

SpeechManager* SpeechManager::getSingleton() { return published; }

SpeechManager::SpeechManager(ISoundEngine& engine, const float& volume, const std::string& language, int poolSize,
                             float intervalMs, const std::string& baseFolder)
    : engine(engine), volume(volume), interval(intervalMs)
{
    published = this;
    loadOverview(baseFolder, language, storylineFolder, personas);
    signals.reset(new SignalSet(engine, volume, baseFolder + "signals.xml"));
    // The items vector owns the objects for the manager's whole life, while pool, pending, fading,
    // byObject and finished hold plain pointers to them.
    for (int i = 0; i < poolSize; ++i) {
        items.emplace_back(new SpeechItem(engine));
        pool.push_back(items.back().get());
    }
    stepTimer.start();
    updateTimer.start();
}

SpeechManager::~SpeechManager()
{
    // The items' sounds and sources go first, then the signals' and the personas.
    items.clear();
    signals.reset();
    // The table holds plain pointers, so clearing it would free none of the personas.
    for (auto& race : personas)
        for (auto& type : race.second)
            for (Persona* persona : type.second.personas)
                delete persona;
    // Game code reads the pointer to register its dispatchers: it must not outlive the manager.
    if (published == this)
        published = nullptr;
}

// ---- commands ----

void SpeechManager::queueKind1(SpeechMessage& message) { enqueue(message, SPEECH_REQUEST); }
void SpeechManager::queueKind2(SpeechMessage& message) { enqueue(message, SPEECH_REPLY); }
void SpeechManager::queueKind3(SpeechMessage& message) { enqueue(message, SPEECH_INFO); }
void SpeechManager::queueKind4(SpeechMessage& message) { enqueue(message, SPEECH_STORYLINE); }

void SpeechManager::stopEach(const std::vector<SpeechItem*>& list)
{
    // Each item of the list as it was, once, although stopping a voice-over changes the lists.
    const std::vector<SpeechItem*> snapshot = list;
    for (SpeechItem* item : snapshot)
        stopItem(*item);
}

// Stops all that plays or waits in pending before the voice-over is queued. Voice-overs already
// fading have left pending and go on fading under the new one.
void SpeechManager::interruptAndQueue(SpeechMessage& message)
{
    stopEach(pending);
    enqueue(message, SPEECH_VOICEOVER);
}

// The message's playNext flag has another use here: when set, the radio signals are silenced too.
void SpeechManager::stopAll(SpeechMessage& message)
{
    stopEach(pending);
    if (message.playNext)
        signals->stopAll();
}

void SpeechManager::stopObject(SpeechMessage& message)
{
    // A fading voice-over has already left this map, so a stop for its object no longer reaches
    // it.
    auto found = byObject.find(message.objectId);
    if (found != byObject.end())
        stopEach(found->second);
}

// Speech plays without position: the new place of an object changes nothing.
void SpeechManager::moveObject(SpeechMessage&) {}

// ---- queue ----

void SpeechManager::broadcastEvent(const SpeechItem& item, int channel, bool withNames)
{
    // The channel tells listeners what happened: 3 for a dropped message, 2 for one played to its
    // end, 0 for one that ended after being stopped.
    SpeechEventMessage event(item.objectId, item.sender, item.receiver, item.object, item.content,
                             withNames ? item.names : std::vector<std::string>());
    broadcast(event, channel);
}

// An item listed twice would be returned to the pool twice, and two later messages would then
// share it.
void SpeechManager::addFinished(SpeechItem& item)
{
    if (!contains(finished, &item))
        finished.push_back(&item);
}

// The item keeps its place in pending and byObject until releaseFinished takes it out.
void SpeechManager::reportDropped(SpeechItem& item)
{
    broadcastEvent(item, 3);
    addFinished(item);
}

// Must run before the item is reset, because the reset wipes the objectId used as the key. An
// emptied list is erased, so the map does not grow with each object that once spoke.
void SpeechManager::removeFromObjects(SpeechItem& item)
{
    auto found = byObject.find(item.objectId);
    if (found == byObject.end())
        return;
    eraseItem(found->second, &item);
    if (found->second.empty())
        byObject.erase(found);
}

void SpeechManager::returnToPool(SpeechItem& item)
{
    item.reset();
    pool.push_back(&item);
}

// Finds the waiting item with the lowest priority below the given one, the newest among equals.
// With a message of priority 5 and waiting items of priority 4, 2 (sequence 7) and 2 (sequence 9),
// the last is taken. Equal priority is not enough, so then the new message is the one that is
// dropped. The item goes straight to the caller without passing through the pool.
SpeechItem* SpeechManager::takeFromWaiting(int32_t priority)
{
    SpeechItem* chosen = nullptr;
    for (SpeechItem* item : pending) {
        // An item on the finished list is due for release; if it were reused now, that release
        // would wipe the new message.
        if (item->started || item->stopped || item->finished || item == current || contains(finished, item))
            continue;
        if (item->priority >= priority)
            continue;
        if (!chosen || item->priority < chosen->priority ||
            (item->priority == chosen->priority && item->sequence > chosen->sequence))
            chosen = item;
    }
    if (!chosen)
        return nullptr;
    eraseItem(pending, chosen);
    removeFromObjects(*chosen);
    // The event reads the item's texts, so it has to go out before the reset.
    broadcastEvent(*chosen, 3);
    chosen->reset();
    return chosen;
}

// Gives the message an item, resolves its persona and places it in pending. A message that cannot
// be queued is reported on channel 3; before an item exists, that event is built from the message
// itself.
void SpeechManager::enqueue(const SpeechMessage& message, SpeechKind kind)
{
    if (message.content.empty()) {
        SpeechEventMessage dropped(message.objectId, message.sender, message.receiver, message.object,
                                   message.content);
        broadcast(dropped, 3);
        return;
    }
    SpeechItem* item = nullptr;
    if (!pool.empty()) {
        item = pool.front();
        pool.pop_front();
    } else {
        item = takeFromWaiting(message.priority);
    }
    if (!item) {
        SpeechEventMessage dropped(message.objectId, message.sender, message.receiver, message.object,
                                   message.content);
        broadcast(dropped, 3);
        return;
    }
    item->start(message, kind, ++queued);
    bool playNext = message.playNext;
    bool failed = false;
    // Requests, replies and infos need a persona, looked up by race, then type, then personaID.
    // Storyline and voice-over skip this and are treated as playNext whatever the message says.
    if (kind >= SPEECH_REQUEST && kind <= SPEECH_INFO) {
        auto race = personas.find(message.race);
        if (race == personas.end()) {
            logAudio("SPEECH: Race " + message.race + " could not be found in persona list. Persona is " +
                     message.persona + ".");
            failed = true;
        } else {
            auto type = race->second.find(message.personaType);
            if (type == race->second.end()) {
                logAudio("SPEECH: given PersonaType could not be mapped to persona " + message.persona + ".");
                failed = true;
            } else {
                for (Persona* persona : type->second.personas)
                    if (persona->personaID == message.persona) {
                        item->persona = persona;
                        item->personaName = persona->personaID;
                        break;
                    }
                if (!item->persona) {
                    logAudio("SPEECH: Persona " + message.persona + " could not be found for race " + message.race);
                    failed = true;
                }
            }
        }
    } else {
        playNext = true;
    }
    if (!message.signal.empty() && !failed) {
        item->signal = message.signal;
        item->signalMode = message.signalMode;
    }
    // The item is in neither pending nor byObject yet, so it can go straight back to the pool
    // instead of through the finished list.
    if (failed) {
        broadcastEvent(*item, 3);
        returnToPool(*item);
        return;
    }
    byObject[item->objectId].push_back(item);
    if (pending.empty()) {
        pending.push_back(item);
        startNext = true;
    } else if (playNext) {
        // Insert first, stop second: stopping a voice-over takes it out of pending, and if it was
        // the only entry, begin() + 1 would then lie beyond the end.
        pending.insert(pending.begin() + 1, item);
        if (current)
            stopItem(*current);
    } else {
        // The message that plays keeps its place in front: only the waiting ones are ordered, so that a
        // later playNext message still lands directly behind it.
        const auto first = pending[0] == current ? pending.begin() + 1 : pending.begin();
        // The sort is stable, so waiting messages of equal priority keep their order.
        std::stable_sort(first, pending.end(),
                         [](const SpeechItem* a, const SpeechItem* b) { return a->priority > b->priority; });
        pending.push_back(item);
    }
}

// Steps through the personas in a circle: with three of them the rotation goes from -1 to 0, 1, 2
// and back to 0. A lone persona is returned directly and sets the rotation back to -1.
const std::string& SpeechManager::nextPersonaName(const std::string& race, int type)
{
    auto byRace = personas.find(race);
    if (byRace == personas.end())
        return noName;
    auto entry = byRace->second.find(type);
    if (entry == byRace->second.end() || entry->second.personas.empty())
        return noName;
    PersonaEntry& list = entry->second;
    if (list.personas.size() == 1) {
        list.rotation = -1;
        return list.personas[0]->personaID;
    }
    if (list.rotation < -1 || list.rotation >= static_cast<int>(list.personas.size()) - 1)
        list.rotation = 0;
    else
        ++list.rotation;
    return list.personas[static_cast<size_t>(list.rotation)]->personaID;
}

// ---- update ----

void SpeechManager::update()
{
    const double dt = stepTimer.getElapsedMilliseconds();
    if (dt > kStepMs) {
        // The whole time since the last step is passed on, so the speed of a fade does not depend
        // on how often update is called.
        const float step = static_cast<float>(dt);
        signals->update(step);
        // While startNext is set, current has either ended or not been assembled yet, so it is not
        // advanced.
        if (current && !startNext)
            advanceItem(*current, step);
        const std::vector<SpeechItem*> fadingNow = fading;
        for (SpeechItem* item : fadingNow)
            advanceItem(*item, step);
        stepTimer.start();
    }
    if (updateTimer.getElapsedMilliseconds() < interval)
        return;
    updateTimer.start();
    processMessages();
    // Releasing comes before the start below, so that pending[0] is no longer a message that has
    // ended.
    if (!finished.empty())
        releaseFinished();
    if (startNext && !pending.empty()) {
        current = pending[0];
        // If assembly fails, startNext stays set and the next beat tries whatever is then in
        // front.
        if (createMessage(*current))
            startNext = false;
        else
            signals->stopAll();
    } else if (pending.empty()) {
        current = nullptr;
        return;
    }
    for (SpeechItem* item : std::vector<SpeechItem*>(pending)) {
        if (item->started || item->stopped)
            continue;
        // Whole milliseconds are compared, so a timeout of 5000 drops the item once the clock
        // reads 5001.
        if (static_cast<uint32_t>(item->waitClock.getElapsedMilliseconds()) > item->timeoutMs)
            reportDropped(*item);
    }
}

void SpeechManager::releaseFinished()
{
    // Works on a copy because the loop erases from finished. Each item leaves the other lists
    // before returnToPool, whose reset clears the objectId and fading flag needed to find it
    // there.
    const std::vector<SpeechItem*> done = finished;
    for (SpeechItem* item : done) {
        removeFromObjects(*item);
        eraseItem(pending, item);
        if (item->fading)
            eraseItem(fading, item);
        if (current == item)
            current = nullptr;
        returnToPool(*item);
        eraseItem(finished, item);
    }
}

void SpeechManager::advanceItem(SpeechItem& item, float dt)
{
    if (item.finished)
        return;
    Signal* signal = item.signal.empty() ? nullptr : signals->find(item.signal);
    if (item.started) {
        // Set anew on each step: volume is a reference to a value kept elsewhere, and gain shrinks
        // during a fade.
        for (auto& sound : item.sounds)
            if (sound)
                sound->setVolume(volume * item.volumeFactor * item.gain);
        if (signal && signal->getState() != Signal::IDLE)
            signal->volumeFactor = item.volumeFactor * item.gain;
    }
    if (item.soundIndex < item.sounds.size() && item.sounds[item.soundIndex] &&
        item.sounds[item.soundIndex]->isFinished()) {
        if (item.soundIndex + 1 >= item.sounds.size()) {
            item.finished = true;
            // A fading voice-over ends without an event and without startNext, since stopItem
            // already let the next message start when the fade began.
            if (item.fading) {
                addFinished(item);
            } else {
                broadcastEvent(item, item.stopped ? 0 : 2);
                addFinished(item);
                startNext = true;
            }
            if (!item.signal.empty())
                signals->endSignal(item.signal, item.signalMode);
            return;
        }
        // The sounds of one message were made paused; each is released when the one before it has
        // finished, which keeps the phrases in sequence.
        ++item.soundIndex;
        if (item.sounds[item.soundIndex])
            item.sounds[item.soundIndex]->setIsPaused(false);
    }
    if (item.fading) {
        // A step of 25 ms takes 0.0125 off the gain, so 80 such steps, or 2000 ms, silence a full
        // gain of 1.
        item.gain -= dt * kFadePerMs;
        if (item.gain <= 0.0f) {
            item.finished = true;
            addFinished(item);
        }
    }
}

// Handles three cases: an item not yet started is dropped, a started persona or storyline message
// has its sounds stopped, and a started voice-over begins to fade.
void SpeechManager::stopItem(SpeechItem& item)
{
    if (!item.started) {
        // Reported once: an item already dropped is only waiting for its release.
        if (item.stopped || contains(finished, &item))
            return;
        item.stopped = true;
        reportDropped(item);
        return;
    }
    if (item.kind != SPEECH_VOICEOVER) {
        signals->stopAll();
        for (auto& sound : item.sounds)
            if (sound)
                sound->stop();
        // The item stays in front of pending; advanceItem still detects its end, reports it on
        // channel 0 and asks for the next message.
        item.stopped = true;
        return;
    }
    // Leaving pending and current lets the next message play during the fade. The check keeps a
    // second stop from adding the item to fading twice.
    if (!item.fading) {
        item.fading = true;
        eraseItem(pending, &item);
        removeFromObjects(item);
        if (current == &item)
            current = nullptr;
        fading.push_back(&item);
        startNext = true;
    }
    item.stopped = true;
}
