// How the speech manager turns a queued item into recordings: the identity part and the content phrase
// of a persona, spelled names, or one storyline recording; then the paused sounds and the first started.
#include <string>
#include <vector>

#include "audio/device/ISound.h"
#include "audio/device/ISoundEngine.h"
#include "audio/speech/SpeechManager.h"
#include "audio/speech/SpeechPaths.h"
#include "core/Logging.h"
#include "core/Utilities.h"

namespace {

// Keys into a persona's generics. If the entry or its pre recordings are missing, the identity
// forms that use it fail.
const char* const kIdentifier = "GENERIC_PERSONA_IDENTIFIER";
const char* const kConnector = "GENERIC_CONNECTOR";

// The next identity form: not the one used last (kinds 1 to 3), never form 2 for de_DE replies and infos.
int chooseForm(Persona& persona, SpeechKind kind)
{
    // Kinds other than request, reply and info keep form 0 and leave lastForm alone.
    int form = 0;
    if (kind == SPEECH_REQUEST) {
        form = randomInt(0, 2);
        // A repeat moves to the next form, or back one at the top: rolling 0 after 0 gives 1,
        // rolling 2 after 2 gives 1.
        if (form == persona.lastForm)
            form = form + 1 == 3 ? form - 1 : form + 1;
        persona.lastForm = form;
    } else if (kind == SPEECH_REPLY || kind == SPEECH_INFO) {
        form = randomInt(0, 4);
        // The same rule over five forms: rolling 4 after 4 gives 3.
        if (form == persona.lastForm)
            form = form + 1 == 5 ? form - 1 : form + 1;
        persona.lastForm = form;
        // German has no word order for this form.
        if (persona.language == "de_DE" && form == 2) {
            form = 1;
            // lastForm is overwritten as well, so the next call avoids the form really used and
            // not the one rolled.
            persona.lastForm = form;
        }
    }
    return form;
}

} // namespace

// Adds no slash, so storylineFolder must end in one, as loadOverview builds it. The content goes
// into the path as it is; createMessage checks it before calling.
std::string SpeechManager::storylineFile(const std::string& content) const
{
    return storylineFolder + content + ".ogg";
}

// Points into the persona instead of copying, so the last-variant counters in its phrases persist
// between messages. Null for kinds without a phrase list, which callers must test.
std::unordered_map<std::string, Phrase>* SpeechManager::phraseList(Persona& persona, SpeechKind kind)
{
    switch (kind) {
    case SPEECH_REQUEST: return &persona.requests;
    case SPEECH_REPLY: return &persona.replies;
    case SPEECH_INFO: return &persona.infos;
    default: return nullptr;
    }
}

// Chooses one entry of a phrase part and lets it add its recording to both lists. The counter is
// passed by reference from the phrase, so simple, pre and post each have their own. An empty part
// gives false and adds nothing.
bool SpeechManager::pickVariant(std::vector<FileChoice>& part, int& last, std::vector<std::string>& files,
                                std::vector<std::string>& names)
{
    if (part.empty())
        return false;
    const int index = pickIndexAvoiding(static_cast<int>(part.size()), last);
    return part[static_cast<size_t>(index)].pick(files, names);
}

// Generic phrases are taken from their pre part only; simple or post recordings of a generic are
// not looked at here.
bool SpeechManager::pickGeneric(Persona& persona, const char* id, std::vector<std::string>& files,
                                std::vector<std::string>& names)
{
    auto found = persona.generics.find(id);
    if (found == persona.generics.end() || found->second.pre.empty())
        return false;
    return pickVariant(found->second.pre, found->second.lastPre, files, names);
}

// Spells a name made of space-separated tokens such as "X:1 X:2 X:3", adding one recording per
// token. Mode 0 is a name standing alone (in, mid, out), mode 1 one that ends a group (mid, mid,
// out), mode 2 one that opens a group (in, mid, mid). Unknown tokens are skipped and make the
// result false, but the recordings found stay in the lists. An empty name adds nothing and gives
// true.
bool SpeechManager::spellName(std::vector<std::string>& files, std::vector<std::string>& names, Persona& persona,
                              const std::string& name, int mode)
{
    std::vector<std::string> tokens;
    splitString(name, " ", tokens);
    std::vector<std::string> kept;
    for (const std::string& token : tokens)
        if (!token.empty())
            kept.push_back(token);
    bool allFound = true;
    const size_t n = kept.size();
    for (size_t k = 0; k < n; ++k) {
        const std::string& token = kept[k];
        // The part before the first colon names the alphabet, while the whole token is the
        // character key: "X:1" looks up "X", then "X:1". Without a colon the whole token is taken
        // as the alphabet id.
        const std::string alphabetId = token.substr(0, token.find(':'));
        auto alphabet = persona.alphabets.find(alphabetId);
        if (alphabet == persona.alphabets.end()) {
            allFound = false;
            continue;
        }
        auto character = alphabet->second.characters.find(token);
        if (character == alphabet->second.characters.end()) {
            allFound = false;
            continue;
        }
        // Position counts all kept tokens, including unknown ones: if the first is missing, the
        // second still gets the mid intonation. A single token is both first and last; modes 0 and
        // 2 then use in, mode 1 uses out.
        const bool first = k == 0;
        const bool last = k + 1 == n;
        FileChoice* intonation = &character->second.mid;
        if (mode == 0)
            intonation = first ? &character->second.in : last ? &character->second.out : &character->second.mid;
        else if (mode == 1)
            intonation = last ? &character->second.out : &character->second.mid;
        else if (mode == 2)
            intonation = first ? &character->second.in : &character->second.mid;
        // A known character without a recording for this intonation is passed over and does not
        // count as missing.
        if (!intonation->files.empty())
            intonation->pick(files, names);
    }
    return allFound;
}

// Builds the long form: who speaks to whom, a pause, then the content phrase with the object
// spelled before or after it. The identity part needs both sender and receiver; otherwise only the
// content is built. Both lists are appended to, so they must start empty, and after false they may
// hold leftovers that createMessage clears before its fallback.
bool SpeechManager::buildGenericPhrase(Persona& persona, std::vector<std::string>& files,
                                       std::vector<std::string>& names, const std::string& sender,
                                       const std::string& receiver, const std::string& content,
                                       const std::string& object, SpeechKind kind)
{
    bool identityFailed = false;
    if (!sender.empty() && !receiver.empty()) {
        const int form = chooseForm(persona, kind);
        auto pause = [&]() {
            files.push_back(persona.pauseFile);
            names.push_back(" ");
        };
        switch (form) {
        case 0:
            spellName(files, names, persona, receiver, 2);
            // In these chains the order of the operands is the order of the recordings, and the
            // first failing piece stops the rest from being added.
            identityFailed = !pickGeneric(persona, kIdentifier, files, names) ||
                             !spellName(files, names, persona, sender, 1);
            break;
        case 1:
            identityFailed = !spellName(files, names, persona, sender, 2) ||
                             !pickGeneric(persona, kConnector, files, names) ||
                             !spellName(files, names, persona, receiver, 1);
            break;
        case 2:
            identityFailed = !pickGeneric(persona, kIdentifier, files, names) ||
                             !spellName(files, names, persona, sender, 1) ||
                             !pickGeneric(persona, kConnector, files, names) ||
                             !spellName(files, names, persona, receiver, 1);
            break;
        case 3:
            identityFailed = !pickGeneric(persona, kIdentifier, files, names) ||
                             !spellName(files, names, persona, sender, 1);
            break;
        default:
            identityFailed = !spellName(files, names, persona, receiver, 0);
            break;
        }
        if (!identityFailed)
            pause();
    }

    std::unordered_map<std::string, Phrase>* list = phraseList(persona, kind);
    auto found = list ? list->find(content) : std::unordered_map<std::string, Phrase>::iterator();
    // Content without a phrase is not an error if the identity part was built: the message then
    // consists of that part alone. The test of list comes first because found is not a usable
    // iterator when list is null.
    if (!list || found == list->end())
        return !identityFailed && !files.empty();
    Phrase& phrase = found->second;
    // An entry that has no accepted recording rejects the whole message, so the identity pieces
    // already added are dropped too.
    if (phrase.parts == 0) {
        files.clear();
        names.clear();
        return false;
    }
    if (identityFailed)
        return false;
    int part = 0;  // 0 simple, 1 pre, 2 post
    // Without an object the simple wording is preferred, whatever other parts the phrase has.
    if (object.empty() && !phrase.simple.empty()) {
        part = 0;
    } else {
        // parts is a bit mask: 1 simple, 2 pre, 4 post. A choice is made only among parts that are
        // present: 6 means pre and post, so the roll is between 1 and 2; 5 has no pre, so a roll
        // of 2 selects post directly.
        switch (phrase.parts) {
        case 1: part = 0; break;
        case 2: part = 1; break;
        case 3: part = randomInt(0, 1); break;
        case 4: part = 2; break;
        case 5: part = randomInt(1, 2) == 1 ? 0 : 2; break;
        case 6: part = randomInt(1, 2); break;
        default: part = randomInt(0, 2); break;
        }
    }
    if (part == 0) {
        pickVariant(phrase.simple, phrase.lastSimple, files, names);
    } else if (part == 1) {
        pickVariant(phrase.pre, phrase.lastPre, files, names);
        // The object follows the pre wording and closes the sentence, hence mode 1; below it opens
        // the sentence before the post wording, hence mode 2.
        spellName(files, names, persona, object, 1);
    } else {
        spellName(files, names, persona, object, 2);
        pickVariant(phrase.post, phrase.lastPost, files, names);
    }
    return !files.empty();
}

// Builds the short form: one simple recording of the content, without sender, receiver or object.
// False when the kind has no list, the content is unknown or it has no simple recording.
bool SpeechManager::buildSimplePhrase(SpeechKind kind, Persona& persona, std::vector<std::string>& files,
                                      std::vector<std::string>& names, const std::string& content)
{
    std::unordered_map<std::string, Phrase>* list = phraseList(persona, kind);
    if (!list)
        return false;
    auto found = list->find(content);
    if (found == list->end() || found->second.simple.empty())
        return false;
    pickVariant(found->second.simple, found->second.lastSimple, files, names);
    return !files.empty();
}

// Creates one paused sound per file, in file order, so that createMessage can release the first
// alone. It stops at the first file that gives no sound; those created before it stay in
// item.sounds and the caller must release them.
bool SpeechManager::playList(SpeechItem& item, bool effects)
{
    for (const std::string& path : item.files) {
        std::shared_ptr<ISound> sound = engine.play2D(path, false, true, effects);
        if (!sound) {
            logAudio("Speech: Could not play the following file: " + path);
            return false;
        }
        if (item.effects)
            for (const auto& effect : *item.effects)
                effect->apply(*sound);
        // The three factors multiply: volume 0.8, volumeFactor 0.7 and gain 1.0 give 0.56.
        sound->setVolume(volume * item.volumeFactor * item.gain);
        if (item.pan != 0.0f)
            sound->setPan(item.pan);
        item.sounds.push_back(sound);
    }
    return true;
}

void SpeechManager::logSummary(const SpeechItem& item)
{
    logAudio("SPEECH SUMMARY - Message could not be created:");
    if (item.persona)
        logAudio("Persona " + item.persona->personaID);
    logAudio("Sender: " + item.sender);
    logAudio("Receiver: " + item.receiver);
    logAudio("Content: " + item.content);
    logAudio("Object: " + item.object);
    if (item.files.empty())
        logAudio("Filenames are empty!");
    for (const std::string& path : item.files)
        logAudio("The following file could not be found: " + path);
    logAudio("");
}

// Turns a queued item into playing sound. The long phrase or the storyline recording is tried
// first; the simple phrase replaces it when the item asks for content only, the long form cannot
// be built or played, or the random choice says so. On success the first sound runs and the
// started event is sent; on failure the item is logged, emptied and passed to stopItem.
bool SpeechManager::createMessage(SpeechItem& item)
{
    bool useSimple = item.contentOnly;
    item.soundIndex = 0;
    Signal* signal = item.signal.empty() ? nullptr : signals->find(item.signal);
    const bool effects = signal && !signal->effects.empty();
    // Borrowed from the Signal, which the signal set owns; the pointer is valid only as long as
    // that Signal exists. An unknown signal key gives no effects.
    item.effects = effects ? &signal->effects : nullptr;
    bool failed = false;
    if (!useSimple) {
        if (item.persona) {
            if (!buildGenericPhrase(*item.persona, item.files, item.names, item.sender, item.receiver, item.content,
                                    item.object, item.kind))
                useSimple = true;
            else if (randomUpTo(1.0f) > 0.5f)
                useSimple = true;
        } else if (item.kind == SPEECH_STORYLINE || item.kind == SPEECH_VOICEOVER) {
            // The content comes from mission and video files: it must stay inside the storyline folder.
            if (isSafeSpeechName(item.content)) {
                item.files.push_back(storylineFile(item.content));
            } else {
                logAudio("SPEECH: refused the recording name " + item.content);
                failed = true;
            }
        } else {
            logAudio("No persona has been found for that message: " + item.receiver + " " + item.sender + " " +
                     item.content + " " + item.object + ". Further creation will fail!" + item.personaName);
            useSimple = true;
        }
    }
    item.sounds.clear();
    bool played = false;
    if (!failed && !useSimple) {
        played = playList(item, effects);
        if (!played)
            useSimple = true;
    }
    // A refused recording name does not get here, and without a persona there is no phrase list to
    // fall back on.
    if (!failed && !played && useSimple && item.persona) {
        // Sounds, files and names of the first attempt must go before the simple phrase is built,
        // or its pieces would be played along with the new one.
        item.releaseSounds();
        item.files.clear();
        item.names.clear();
        if (buildSimplePhrase(item.kind, *item.persona, item.files, item.names, item.content))
            played = playList(item, effects);
    }
    if (!played) {
        // Logged before the lists are cleared, because the summary prints the file paths.
        logSummary(item);
        item.releaseSounds();
        item.files.clear();
        failed = true;
    }
    // Started only once sounds exist, so a message that failed makes no radio noise. It gets the
    // same item factors as the speech.
    if (!item.signal.empty() && !item.sounds.empty())
        signals->startSignal(item.signal, item.signalMode, item.volumeFactor * item.gain);
    if (failed || item.sounds.empty()) {
        stopItem(item);
        return false;
    }
    item.started = true;
    // The item has left the queue state, so its waiting time no longer counts.
    item.waitClock.stop();
    // Only the first piece is released; the others stay paused, and soundIndex 0 marks this one as
    // current.
    item.sounds[0]->setIsPaused(false);
    broadcastEvent(item, 1, true);
    return true;
}
