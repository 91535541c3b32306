// The speech manager's data files: the persona and storyline overviews, the persona files with their
// phrase lists and alphabets. Read once, when the manager is made.
#include <tinyxml.h>

#include "audio/speech/SpeechManager.h"
#include "audio/speech/SpeechPaths.h"
#include "core/Logging.h"
#include "core/XmlDocumentLoader.h"
#include "core/XmlExchange.h"

namespace {

// A null parent or a missing child is meant to read as empty text, so optional tags need no test
// at the call.
std::string text(const TiXmlElement* parent, const char* name)
{
    return parent ? getElementText(parent->FirstChildElement(name)) : std::string();
}

// A folder part read from a speech file; an empty one is allowed. Refused names are logged.
bool folderAllowed(const std::string& directory, const std::string& where)
{
    // Empty is tested first because a missing fileDirectory tag is legal and means no subfolder
    // name.
    if (directory.empty() || isSafeSpeechName(directory))
        return true;
    logAudio("SPEECH: refused the folder " + directory + " in " + where);
    return false;
}

bool fileAllowed(const std::string& name, const std::string& where)
{
    if (isSafeSpeechName(name))
        return true;
    logAudio("SPEECH: refused the file name " + name + " in " + where);
    return false;
}

// The recording rule: folder + persona id + "_" + text + extension, named persona id + "_" + text.
bool addRecording(FileChoice& choice, const std::string& folder, const Persona& persona, const std::string& file,
                  const std::string& extension, const std::string& where)
{
    if (!fileAllowed(file, where))
        return false;
    choice.files.push_back(folder + persona.personaID + "_" + file + extension);
    return true;
}

} // namespace

// Fills the persona table and the storyline folder for one language. False means that an overview
// could not be loaded or the storyline one was not usable; personas read before a storyline
// failure stay in the table. A persona overview with the wrong root or a refused folder only
// leaves the table without personas, and loading goes on.
bool SpeechManager::loadOverview(const std::string& baseFolder, const std::string& requestedLanguage,
                                 std::string& storylineFolder, PersonaTable& table)
{
    // An empty request and a refused one both read the en_US folder, but only the refused one is
    // logged.
    std::string language = requestedLanguage.empty() ? "en_US" : requestedLanguage;
    if (!isSafeSpeechName(language)) {
        logAudio("SPEECH: refused the language folder " + language + "; en_US is used");
        language = "en_US";
    }
    const std::string languageFolder = baseFolder + language + "/";
    TiXmlDocument overview;
    if (!loadXmlDocument(overview, languageFolder + "persona_overview.xml")) {
        logAudio("SPEECH: Could not load persona overview " + languageFolder + "persona_overview.xml");
        return false;
    }
    const TiXmlElement* root = overview.RootElement();
    if (root && std::string(root->Value()) == "persona") {
        const std::string directory = text(root, "fileDirectory");
        if (folderAllowed(directory, "persona_overview.xml")) {
            const std::string personaFolder = languageFolder + directory + "/";
            for (const TiXmlElement* file = root->FirstChildElement("file"); file;
                 file = file->NextSiblingElement("file")) {
                const std::string name = getElementText(file);
                // One refused or unreadable persona is skipped, and the rest of the list still
                // loads.
                if (!fileAllowed(name, "persona_overview.xml"))
                    continue;
                // The persona keeps the language it was asked for (may be empty).
                if (Persona* persona = loadPersona(name, requestedLanguage, personaFolder))
                    table[persona->race][persona->type].personas.push_back(persona);
            }
        }
    }

    TiXmlDocument storyline;
    // This overview lies in the base folder and is shared by the languages, while the recordings
    // it points to are looked for under the language folder.
    if (!loadXmlDocument(storyline, baseFolder + "storyline_overview.xml")) {
        logAudio("SPEECH: Could not load storyline overview " + baseFolder + "storyline_overview.xml");
        return false;
    }
    const TiXmlElement* story = storyline.RootElement();
    if (!story || std::string(story->Value()) != "storyline")
        return false;
    const std::string directory = text(story, "fileDirectory");
    if (!folderAllowed(directory, "storyline_overview.xml"))
        return false;
    // Assigned only when all checks have passed, so the caller's string is unchanged after a
    // failure. The closing slash is needed because storylineFile adds none.
    storylineFolder = languageFolder + directory + "/";
    return true;
}

// Reads one persona file into a new Persona, whose ownership passes to the caller; loadOverview
// stores the pointer in the table. Null when the file cannot be loaded, its root is not "persona"
// or its folder is refused. Refused names deeper in the file cost only the folder, phrase variant
// or recording concerned.
Persona* SpeechManager::loadPersona(const std::string& file, const std::string& language,
                                    const std::string& personaFolder)
{
    const std::string path = personaFolder + file;
    TiXmlDocument document;
    // Stays null when loading fails, so one test below covers both a missing file and a wrong
    // root.
    const TiXmlElement* root = nullptr;
    if (loadXmlDocument(document, path))
        root = document.RootElement();
    if (!root || std::string(root->Value()) != "persona") {
        logAudio("SPEECH: Could not load persona " + path);
        return nullptr;
    }
    const std::string extension = text(root, "fileExtension");
    const std::string directory = text(root, "fileDirectory");
    // Checked before the Persona is allocated, so this return has nothing to free.
    if (!folderAllowed(directory, path))
        return nullptr;
    const std::string ownFolder = personaFolder + directory + "/";
    Persona* persona = new Persona(text(root, "personaID"), text(root, "race"), text(root, "type"), language);
    const std::string pause = text(root, "pause");
    if (!pause.empty() && fileAllowed(pause, path))
        persona->pauseFile = pause + extension;
    for (const TiXmlElement* alphabets = root->FirstChildElement("alphabets"); alphabets;
         alphabets = alphabets->NextSiblingElement("alphabets")) {
        const std::string alphabetsDirectory = text(alphabets, "fileDirectory");
        // A refused folder drops this group of alphabets only.
        if (!folderAllowed(alphabetsDirectory, path))
            continue;
        const std::string alphabetsFolder = ownFolder + alphabetsDirectory + "/";
        for (const TiXmlElement* alphabet = alphabets->FirstChildElement("alphabet"); alphabet;
             alphabet = alphabet->NextSiblingElement("alphabet")) {
            Alphabet loaded = loadAlphabet(*persona, extension, alphabet, alphabetsFolder);
            const std::string id = loaded.alphabetID;
            // A later alphabet with the same id replaces the earlier one, characters included.
            persona->alphabets[id] = std::move(loaded);
        }
    }
    // The list tag also selects the persona's map inside loadPhrases, so these strings must match
    // the comparisons there.
    loadPhrases(*persona, "requests", "request", root, ownFolder, extension);
    loadPhrases(*persona, "replies", "reply", root, ownFolder, extension);
    loadPhrases(*persona, "infos", "info", root, ownFolder, extension);
    loadPhrases(*persona, "generics", "generic", root, ownFolder, extension);
    return persona;
}

// Reads one phrase list into the persona map chosen by its tag. A missing list or a refused folder
// leaves that map as it was. Phrases are stored even when no recording was accepted; their mask is
// then 0, which buildGenericPhrase takes as a reason to reject the message.
void SpeechManager::loadPhrases(Persona& persona, const char* listTag, const char* itemTag, const TiXmlElement* root,
                                const std::string& folder, const std::string& extension)
{
    const TiXmlElement* list = root ? root->FirstChildElement(listTag) : nullptr;
    if (!list)
        return;
    // Any tag other than the three named ones ends in generics, so a new list needs its own branch
    // here.
    std::unordered_map<std::string, Phrase>& phrases = std::string(listTag) == "requests" ? persona.requests
                                                       : std::string(listTag) == "replies" ? persona.replies
                                                       : std::string(listTag) == "infos"   ? persona.infos
                                                                                           : persona.generics;
    const std::string directory = text(list, "fileDirectory");
    const std::string where = persona.personaID + " " + listTag;
    if (!folderAllowed(directory, where))
        return;
    // The slash is added only with a folder name: "p/" and "" give "p/", while "p/" and "req" give
    // "p/req/".
    const std::string listFolder = folder + directory + (directory.empty() ? "" : "/");
    static const struct {
        const char* tag;
        int bit;
    } kParts[] = {{"simple", Phrase::SIMPLE}, {"pre", Phrase::PRE}, {"post", Phrase::POST}};
    for (const TiXmlElement* item = list->FirstChildElement(itemTag); item; item = item->NextSiblingElement(itemTag)) {
        Phrase phrase;
        phrase.phraseID = text(item, "phraseID");
        for (const auto& part : kParts) {
            std::vector<FileChoice>& variants = part.bit == Phrase::SIMPLE ? phrase.simple
                                                : part.bit == Phrase::PRE  ? phrase.pre
                                                                           : phrase.post;
            const TiXmlElement* element = item->FirstChildElement(part.tag);
            // The children are walked without a tag name, so whatever element stands inside
            // simple, pre or post counts as a variant.
            for (const TiXmlElement* variant = element ? element->FirstChildElement() : nullptr; variant;
                 variant = variant->NextSiblingElement()) {
                const std::string file = getElementText(variant);
                // A variant holds a single recording, unlike an alphabet intonation, which may
                // collect several files.
                FileChoice choice;
                choice.name = persona.personaID + "_" + file;
                if (!addRecording(choice, listFolder, persona, file, extension, where))
                    continue;
                variants.push_back(std::move(choice));
                // The bit is set only after a variant was stored, so a set bit means a non-empty
                // list. buildGenericPhrase relies on this when it picks a part by the mask:
                // accepted simple and post variants give 5.
                phrase.parts |= part.bit;
            }
        }
        const std::string id = phrase.phraseID;
        // A repeated phraseID replaces the earlier phrase; the variants are not merged.
        phrases[id] = std::move(phrase);
    }
}

// Reads one alphabet, with up to three intonations per character. The element must not be null. A
// refused folder returns the alphabet with its id but no characters; loadPersona still stores it,
// and spellName then reports its tokens as missing.
Alphabet SpeechManager::loadAlphabet(const Persona& persona, const std::string& extension,
                                     const TiXmlElement* element, const std::string& alphabetsFolder)
{
    Alphabet alphabet;
    alphabet.alphabetID = text(element, "alphabetID");
    const std::string directory = text(element, "fileDirectory");
    const std::string where = persona.personaID + " alphabet " + alphabet.alphabetID;
    if (!folderAllowed(directory, where))
        return alphabet;
    const std::string folder = alphabetsFolder + directory + "/";
    for (const TiXmlElement* character = element->FirstChildElement("character"); character;
         character = character->NextSiblingElement("character")) {
        AlphabetCharacter entry;
        // The key has the form of the tokens that spellName looks up: alphabet "X" with sign "1"
        // gives "X:1". As spellName splits names at spaces and takes the id up to the first colon,
        // an id must not contain a colon, and neither part a space.
        entry.key = alphabet.alphabetID + ":" + text(character, "sign");
        const TiXmlElement* intonations = character->FirstChildElement("intonations");
        // The two arrays run in parallel: index 0 is in, 1 is mid, 2 is out. Reordering one
        // without the other would file recordings under the wrong intonation.
        FileChoice* parts[] = {&entry.in, &entry.mid, &entry.out};
        const char* tags[] = {"in", "mid", "out"};
        for (int i = 0; i < 3; ++i) {
            parts[i]->name = entry.key;
            // A missing intonation leaves its choice without files, which spellName skips
            // silently.
            const TiXmlElement* intonation = intonations ? intonations->FirstChildElement(tags[i]) : nullptr;
            for (const TiXmlElement* file = intonation ? intonation->FirstChildElement("file") : nullptr; file;
                 file = file->NextSiblingElement("file"))
                addRecording(*parts[i], folder, persona, getElementText(file), extension, where);
        }
        const std::string key = entry.key;
        alphabet.characters[key] = std::move(entry);
    }
    return alphabet;
}
