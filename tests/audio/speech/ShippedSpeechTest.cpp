// The shipped voice-over through the real loader: every persona of both languages loads, every phrase the
// speech commands name is in each persona's three lists, every call-sign character and race word is
// spelled by each pilot, every campaign sentence has its recording, and every named recording opens and decodes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "audio/AudioTestSupport.h"
#include "audio/device/OggVorbisFile.h"
#include "audio/device/RecordingSoundEngine.h"
#include "audio/speech/SpeechManager.h"
#include "core/Utilities.h"
#include "core/XmlDocumentLoader.h"
#include "core/XmlExchange.h"

namespace {

// Gathers the ids in two passes, first the three phrases of each complex command, then the entries
// under the fails and success groups. Repeated ids are kept, so the size counts entries, not
// distinct phrases. The path is relative to the content directory, which the fixture enters in
// SetUp.
std::vector<std::string> commandPhraseIds()
{
    TiXmlDocument document;
    // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and cannot be
    // used in a function that returns one.
    EXPECT_TRUE(loadXmlDocument(document, "media/audio/speech/commands.xml"));
    std::vector<std::string> ids;
    const TiXmlElement* root = document.RootElement();
    const TiXmlElement* commands = root ? root->FirstChildElement("complexCommands") : nullptr;
    for (const TiXmlElement* c = commands ? commands->FirstChildElement("command") : nullptr; c;
         c = c->NextSiblingElement("command"))
        for (const char* tag : {"request", "reply", "info"})
            ids.push_back(getElementText(c->FirstChildElement(tag)));
    // Children of these groups are taken whatever their tag, unlike the commands above, where only
    // three named tags are read.
    for (const char* group : {"fails", "success"})
        for (const TiXmlElement* e = root->FirstChildElement(group) ? root->FirstChildElement(group)->FirstChildElement()
                                                                    : nullptr;
             e; e = e->NextSiblingElement())
            ids.push_back(getElementText(e));
    // Asked for by its own key, outside the command table: a ship's report of the enemy it destroyed.
    ids.push_back("INFO_BATTLE_TARGET_DESTROYED");
    return ids;
}

// Each key joins alphabet name and character with a colon. The persona test uses the whole key for
// the lookup and the part before the colon to pick the alphabet.
std::vector<std::string> alphabetKeys()
{
    TiXmlDocument document;
    EXPECT_TRUE(loadXmlDocument(document, "data/alphabets/Alphabets.xml"));
    std::vector<std::string> keys;
    for (const TiXmlElement* a = document.RootElement()->FirstChildElement("alphabet"); a;
         a = a->NextSiblingElement("alphabet"))
        for (const TiXmlElement* c = a->FirstChildElement("character"); c; c = c->NextSiblingElement("character"))
            keys.push_back(getElementText(a->FirstChildElement("alphabetName")) + ":" + getElementText(c));
    return keys;
}

// The race words of every race's call-sign patterns ("humans:unit"), and the leader word the battle voices add.
std::set<std::string> callSignWords(const std::string& race)
{
    TiXmlDocument document;
    EXPECT_TRUE(loadXmlDocument(document, "data/alphabets/Alphabets.xml"));
    // These three words are there even if the race is not found in the file, so the result is
    // never empty. The test's minimum of 7 therefore needs at least four more words from the XML.
    std::set<std::string> words = {race + ":leader", race + ":fleet", race + ":group"};
    const TiXmlElement* races = document.RootElement()->FirstChildElement("races");
    for (const TiXmlElement* r = races ? races->FirstChildElement("race") : nullptr; r; r = r->NextSiblingElement("race")) {
        if (getElementText(r->FirstChildElement("id")) != race)
            continue;
        // Walks all elements below the race with an explicit stack, so patterns are found at any
        // depth. The order of visits does not matter because the words end up in a set.
        std::vector<const TiXmlElement*> open = {r};
        while (!open.empty()) {
            const TiXmlElement* e = open.back();
            open.pop_back();
            std::vector<std::string> tokens;
            // A pattern may hold several words separated by spaces. Only tokens that start with
            // the race's own prefix are kept: for humans "humans:unit" stays, while a word of
            // another race or plain text is dropped.
            splitString(getElementText(e), " ", tokens);
            for (const std::string& token : tokens)
                if (token.rfind(race + ":", 0) == 0)
                    words.insert(token);
            for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
                open.push_back(c);
        }
    }
    return words;
}

// Collects the id of every sentence element at any depth. A document that does not load gives an
// empty list without failing the test here.
std::vector<std::string> sentenceIds()
{
    std::vector<std::string> ids;
    TiXmlDocument document;
    if (!loadXmlDocument(document, "data/missions/CampaignDialogs.xml"))
        return ids;
    // The root may be null for an empty document; the check on e in the loop below then ends the
    // walk without children.
    std::vector<const TiXmlElement*> open = {document.RootElement()};
    while (!open.empty()) {
        const TiXmlElement* e = open.back();
        open.pop_back();
        for (const TiXmlElement* c = e ? e->FirstChildElement() : nullptr; c; c = c->NextSiblingElement()) {
            // A sentence without an id is skipped, but its children are still visited.
            if (std::string(c->Value()) == "sentence" && c->Attribute("id"))
                ids.push_back(c->Attribute("id"));
            open.push_back(c);
        }
    }
    return ids;
}

// The voice-overs the shipped missions' video goals name ("Video:<file> audio:<id> ..." in a node label).
std::vector<std::string> videoVoiceOvers()
{
    std::vector<std::string> ids;
    // Searches subdirectories too, and throws if the missions directory does not exist.
    for (const auto& entry : std::filesystem::recursive_directory_iterator("data/missions")) {
        if (entry.path().extension() != ".graphml")
            continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The leading ">" accepts only text that begins right after a tag, so "Video:" in the
        // middle of a label is not matched.
        for (size_t at = text.find(">Video:"); at != std::string::npos; at = text.find(">Video:", at + 1)) {
            // The label runs to the next "<", where its closing tag starts.
            const std::string label = text.substr(at, text.find('<', at) - at);
            // " audio:" is 7 characters long, so the id starts 7 after its position and ends
            // before the next space. In ">Video:intro audio:vo1 x" the match is at 12, the id
            // starts at 19, the space is at 22, and 22 - 7 - 12 = 3 characters give "vo1". With no
            // space after the id the count becomes huge and substr stops at the end of the label.
            const size_t audio = label.find(" audio:");
            if (audio != std::string::npos)
                ids.push_back(label.substr(audio + 7, label.find(' ', audio + 7) - audio - 7));
        }
    }
    return ids;
}

// Merging into a set drops duplicates, so a recording shared by several phrases or personas is
// decoded once.
void collect(const FileChoice& choice, std::set<std::string>& files)
{
    files.insert(choice.files.begin(), choice.files.end());
}

// Runs every test from the content directory, because the speech, alphabet and mission files are
// all named relative to it, and puts the old directory back afterwards. Managers are built on the
// recording engine instead of an OpenAL device.
class ShippedSpeechTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = std::filesystem::current_path();
        std::filesystem::current_path(VR_CONTENT_DIR);
    }
    void TearDown() override { std::filesystem::current_path(previous); }

    AudioSandbox sandbox;
    RecordingSoundEngine engine;
    float volume = 1.0f;
    std::filesystem::path previous;
};

TEST_F(ShippedSpeechTest, EveryPersonaSaysEveryCommandAndEveryPilotSpellsEveryCharacter)
{
    const std::vector<std::string> phrases = commandPhraseIds();
    const std::vector<std::string> characters = alphabetKeys();
    // Guards the loops below: with an empty list they would check nothing and still pass.
    ASSERT_GE(phrases.size(), 24u);
    ASSERT_EQ(characters.size(), 36u);
    for (const char* language : {"en_US", "de_DE"}) {
        SpeechManager manager(engine, volume, language);
        // The sandbox is shared by both languages, so a message counted for the first one would
        // show up again under the second.
        EXPECT_EQ(sandbox.count("SPEECH:"), 0u) << language;
        const PersonaTable& table = manager.getPersonas();
        for (const char* race : {"humans", "xor", "arthrox"}) {
            // ASSERT, because the at() calls further down would throw on a missing race or type.
            ASSERT_EQ(table.count(race), 1u) << race;
            for (int type : {0, 1, 2}) {
                ASSERT_EQ(table.at(race).count(type), 1u) << race << " " << type;
                const auto& personas = table.at(race).at(type).personas;
                // Humans have two personas of type 0; every other combination of race and type has
                // exactly one.
                EXPECT_EQ(personas.size(), std::string(race) == "humans" && type == 0 ? 2u : 1u) << race << type;
                for (const Persona* p : personas) {
                    for (const std::string& id : phrases) {
                        EXPECT_EQ(p->requests.count(id), 1u) << p->personaID << " " << id;
                        EXPECT_EQ(p->replies.count(id), 1u) << p->personaID << " " << id;
                        EXPECT_EQ(p->infos.count(id), 1u) << p->personaID << " " << id;
                    }
                    // A generic phrase needs at least one choice in its pre list. A missing entry
                    // makes at() throw, which also fails the test.
                    for (const char* generic : {"GENERIC_PERSONA_IDENTIFIER", "GENERIC_CONNECTOR"})
                        EXPECT_FALSE(p->generics.at(generic).pre.empty()) << p->personaID;
                    // Types 1 and 2 need the command phrases and generics only; the spelling
                    // checks below apply to type 0.
                    if (type != 0)
                        continue;
                    // Call signs are spelled by the race's own pilots.
                    const std::set<std::string> words = callSignWords(race);
                    EXPECT_GE(words.size(), 7u) << race;
                    for (const std::string& word : words) {
                        // The race's words are looked up in the alphabet that carries the race's
                        // own name, and must be present before at() reads it.
                        ASSERT_EQ(p->alphabets.count(race), 1u) << p->personaID;
                        EXPECT_EQ(p->alphabets.at(race).characters.count(word), 1u) << p->personaID << " " << word;
                    }
                    // Every type 0 persona must know the characters of all alphabets in the file,
                    // not just those of its own race.
                    for (const std::string& key : characters) {
                        const std::string alphabet = key.substr(0, key.find(':'));
                        ASSERT_EQ(p->alphabets.count(alphabet), 1u) << p->personaID << " " << alphabet;
                        // The map is keyed by the full "alphabet:character" text, so the prefix is
                        // not cut off for this lookup.
                        EXPECT_EQ(p->alphabets.at(alphabet).characters.count(key), 1u) << p->personaID << " " << key;
                    }
                }
            }
        }
    }
}

// First gathers file names from both languages into one set, then opens each distinct file once. A
// recording that neither the personas, the story line nor the radio signals name is not looked at.
TEST_F(ShippedSpeechTest, EveryNamedRecordingOpensAndDecodes)
{
    std::set<std::string> files;
    for (const char* language : {"en_US", "de_DE"}) {
        SpeechManager manager(engine, volume, language);
        for (const auto& race : manager.getPersonas())
            for (const auto& type : race.second)
                for (const Persona* p : type.second.personas) {
                    files.insert(p->pauseFile);
                    // Requests, replies, infos and generics have the same shape, so one loop over
                    // pointers covers all four maps and, inside them, the simple, pre and post
                    // parts.
                    for (const auto* list : {&p->requests, &p->replies, &p->infos, &p->generics})
                        for (const auto& phrase : *list)
                            for (const auto* part : {&phrase.second.simple, &phrase.second.pre, &phrase.second.post})
                                for (const FileChoice& choice : *part)
                                    collect(choice, files);
                    // A character has separate choices for in, mid and out, and all three have to
                    // be collected.
                    for (const auto& alphabet : p->alphabets)
                        for (const auto& character : alphabet.second.characters) {
                            collect(character.second.in, files);
                            collect(character.second.mid, files);
                            collect(character.second.out, files);
                        }
                }
        const std::vector<std::string> sentences = sentenceIds();
        // The ids are the same for both languages, but each is resolved by the current language's
        // manager, so the file behind it can differ.
        for (const std::string& id : sentences)
            files.insert(manager.storylineFile(id));
        const std::vector<std::string> voiceOvers = videoVoiceOvers();
        EXPECT_FALSE(voiceOvers.empty()) << "mission-01's intro names its voice-over";
        for (const std::string& id : voiceOvers)
            files.insert(manager.storylineFile(id));
        for (const char* race : {"humans", "xor", "arthrox"}) {
            // The lookup can return null, so it is asserted before the start, end and loop files
            // are read.
            Signal* signal = manager.getSignals().find(std::string(race) + ":radio");
            ASSERT_NE(signal, nullptr) << race;
            files.insert(signal->startFile);
            files.insert(signal->endFile);
            files.insert(signal->loopFiles.begin(), signal->loopFiles.end());
        }
    }
    // Catches a walk that found next to nothing, which the loop below would otherwise pass without
    // complaint.
    EXPECT_GT(files.size(), 1000u);
    for (const std::string& file : files) {
        OggVorbisFile ogg;
        // A file that does not open ends the test at once, since nothing can be read from it; the
        // two expectations after it let the remaining files be checked.
        ASSERT_TRUE(ogg.open(file)) << file;
        EXPECT_GT(ogg.getLengthMs(), 0.0) << file;
        EXPECT_FALSE(ogg.readAll(1u << 20).empty()) << file;
    }
}

// A story line a player can follow over the ships' hum: every dialog sentence and voice-over is recorded at
// the rate of the other sounds and about as loud as the engine loop of a ship at rest.
TEST_F(ShippedSpeechTest, EveryStorylineRecordingHasTheRateAndTheLevelOfTheShipSounds)
{
    // Returns the RMS as a fraction of 16-bit full scale and hands back the sample rate through
    // the second argument. Samples that all have the size 16384 give 16384 / 32768 = 0.5. A file
    // without samples gives 0, which then fails the lower bound below.
    auto level = [](const std::string& file, int& rate) {
        OggVorbisFile ogg;
        EXPECT_TRUE(ogg.open(file)) << file;
        rate = ogg.getSampleRate();
        const std::vector<int16_t> samples = ogg.readAll(1u << 22);
        // The sum is a double because one square can reach 2^30, so a few loud samples would
        // overflow a 32-bit integer.
        double sum = 0.0;
        for (int16_t sample : samples)
            sum += static_cast<double>(sample) * sample;
        return samples.empty() ? 0.0 : std::sqrt(sum / samples.size()) / 32768.0;
    };
    int engineRate = 0;
    // This local hides the fixture's sound engine of the same name, which is why the manager below
    // is built with this->engine.
    const double engine = level("media/audio/sounds/battle/humans_engine.ogg", engineRate);
    // Both limits are multiples of this level, so a silent or very quiet reference would make them
    // meaningless.
    ASSERT_GT(engine, 0.1);
    std::vector<std::string> ids = sentenceIds();
    const std::vector<std::string> voiceOvers = videoVoiceOvers();
    ids.insert(ids.end(), voiceOvers.begin(), voiceOvers.end());
    // Counts sentences and voice-overs together, so that a failed or nearly empty collection does
    // not pass unnoticed.
    EXPECT_GT(ids.size(), 30u) << "the twelve episodes' dialogs";
    for (const char* language : {"en_US", "de_DE"}) {
        SpeechManager manager(this->engine, volume, language);
        for (const std::string& id : ids) {
            int rate = 0;
            const double rms = level(manager.storylineFile(id), rate);
            EXPECT_EQ(rate, engineRate) << language << " " << id;
            // The limits are relative to the engine loop: if it measured 0.2, a recording would
            // have to lie between 0.12 and 0.24.
            EXPECT_GT(rms, engine * 0.6) << language << " " << id << " against the engine loop's " << engine;
            EXPECT_LT(rms, engine * 1.2) << language << " " << id << " against the engine loop's " << engine;
        }
    }
}

} // namespace
