// The speech data files: folders by language, the persona table by race and type, the parts masks, the
// recording name rule, character keys, the pause file, and persona files that are broken or name paths
// outside the speech folder.
#include "audio/speech/SpeechTestSupport.h"

namespace {

// Reads the speech data files straight through the static loadOverview(), without a running
// manager. Each test writes its files, calls load() and inspects the filled persona table, the
// storyline folder and the log. The table holds plain pointers that the test has to delete, either
// in TearDown() or before emptying the table itself.
class SpeechDataTest : public SpeechFixture {
protected:
    PersonaTable table;
    std::string storyline;

    // The personas are freed before the base class takes its own things down. Clearing the table
    // would free only the pointers' storage, not the personas.
    void TearDown() override
    {
        for (auto& race : table)
            for (auto& type : race.second)
                for (Persona* persona : type.second.personas)
                    delete persona;
        SpeechFixture::TearDown();
    }
    bool load(const std::string& language)
    {
        return SpeechManager::loadOverview("media/audio/speech/", language, storyline, table);
    }
};

TEST_F(SpeechDataTest, AnEmptyLanguageReadsEnUsAndTheStorylineOverviewFromTheBaseFolder)
{
    writeStandard("en_US");
    EXPECT_TRUE(load(""));
    EXPECT_EQ(storyline, "media/audio/speech/en_US/story/");
    ASSERT_EQ(table.count("humans"), 1u);
    EXPECT_EQ(table["humans"][PERSONA_PILOT].personas[0]->personaID, "p1");
    // The rotation starts before the first entry, so that its first step lands on index 0.
    EXPECT_EQ(table["humans"][PERSONA_PILOT].rotation, -1);
    // The persona keeps the language as it was given.
    EXPECT_EQ(table["humans"][PERSONA_PILOT].personas[0]->language, "");
}

TEST_F(SpeechDataTest, PersonasAreFiledByRaceAndTypeInFileOrder)
{
    writePersona("de_DE", "b", "xor", "pilot");
    writePersona("de_DE", "a", "xor", "pilot");
    writePersona("de_DE", "i", "xor", "installation");
    // "admiral" is not a known type. Such a persona is kept under PERSONA_NONE, as the last check
    // shows, instead of being dropped.
    writePersona("de_DE", "odd", "xor", "admiral");
    // This list decides the order within a type: b comes before a because it is named first, not
    // by alphabet.
    writeOverview("de_DE", {"b.xml", "a.xml", "i.xml", "odd.xml"});
    EXPECT_TRUE(load("de_DE"));
    EXPECT_EQ(storyline, "media/audio/speech/de_DE/story/");
    // The trailing underscore is needed because xor is an operator word in C++.
    auto& xor_ = table["xor"];
    ASSERT_EQ(xor_[PERSONA_PILOT].personas.size(), 2u);
    EXPECT_EQ(xor_[PERSONA_PILOT].personas[0]->personaID, "b");
    EXPECT_EQ(xor_[PERSONA_PILOT].personas[1]->personaID, "a");
    EXPECT_EQ(xor_[PERSONA_INSTALLATION].personas[0]->personaID, "i");
    EXPECT_EQ(xor_[PERSONA_NONE].personas[0]->personaID, "odd");
}

TEST_F(SpeechDataTest, PartsMasksNamesKeysAndThePauseFollowTheRules)
{
    writeStandard();
    ASSERT_TRUE(load("en_US"));
    Persona& p = *table["humans"][PERSONA_PILOT].personas[0];
    // The mask adds 1 for a plain recording, 2 for one said before the object and 4 for one said
    // after it: 1 + 2 + 4 = 7 for "full", and 2 + 4 = 6 for "prepost".
    const struct {
        const char* id;
        int mask;
    } masks[] = {{"hello", 1}, {"postonly", 4}, {"full", 7}, {"prepost", 6}, {"empty", 0}};
    for (const auto& c : masks)
        EXPECT_EQ(p.infos.at(c.id).parts, c.mask) << c.id;
    EXPECT_EQ(p.requests.size(), 5u);
    EXPECT_EQ(p.replies.size(), 5u);
    const FileChoice& variant = p.replies.at("hello").simple[1];
    EXPECT_EQ(variant.files, std::vector<std::string>{"media/audio/speech/en_US/personas/p1/p/p1_hello_b.ogg"});
    // The name of a recording is its file name without folder and extension, whereas a spelled
    // character goes by its key, as checked below.
    EXPECT_EQ(variant.name, "p1_hello_b");
    const AlphabetCharacter& two = p.alphabets.at("numbers").characters.at("numbers:2");
    EXPECT_EQ(two.out.files, std::vector<std::string>{"media/audio/speech/en_US/personas/p1/a/numbers/p1_2_out.ogg"});
    EXPECT_EQ(two.in.name, "numbers:2");
    EXPECT_EQ(p.pauseFile, "media/audio/speech/pause.ogg");
    EXPECT_EQ(p.generics.at("GENERIC_CONNECTOR").parts, 2);
}

TEST_F(SpeechDataTest, ABrokenPersonaFileIsSkippedWithItsLine)
{
    writePersona("en_US", "p1", "humans", "pilot");
    // The root element is never closed, so the file is not well-formed XML.
    write("media/audio/speech/en_US/personas/broken.xml", "<persona><personaID>x</personaID>");
    // The good persona comes last, after a broken file and one that was never written, to show
    // that loading goes on past both.
    writeOverview("en_US", {"broken.xml", "gone.xml", "p1.xml"});
    EXPECT_TRUE(load("en_US"));
    EXPECT_EQ(sandbox.count("SPEECH: Could not load persona media/audio/speech/en_US/personas/broken.xml"), 1u);
    EXPECT_EQ(sandbox.count("SPEECH: Could not load persona media/audio/speech/en_US/personas/gone.xml"), 1u);
    EXPECT_EQ(table["humans"][PERSONA_PILOT].personas.size(), 1u);
}

TEST_F(SpeechDataTest, MissingOverviewsLoadNothing)
{
    writeStandard();
    std::filesystem::remove("media/audio/speech/storyline_overview.xml");
    EXPECT_FALSE(load("en_US"));
    EXPECT_TRUE(storyline.empty());
    // The result is false because one overview is missing, yet the personas were still read. A
    // caller can therefore get a filled table along with a failure.
    EXPECT_EQ(table.size(), 1u);
    // The second load needs an empty table, and the personas must be deleted before clear() loses
    // the last pointers to them.
    for (auto& race : table)
        for (auto& type : race.second)
            for (Persona* persona : type.second.personas)
                delete persona;
    table.clear();
    EXPECT_FALSE(load("fr_FR"));
    EXPECT_TRUE(table.empty());
}

TEST_F(SpeechDataTest, NamesThatLeaveTheSpeechFolderAreRefused)
{
    writePersona("en_US", "p1", "humans", "pilot", false,
                 {{"hello", {"hello_a", "../../../../secret"}, {}, {}}, {"abs", {"/etc/passwd"}, {}, {}}});
    writeOverview("en_US", {"p1.xml", "../../../outside.xml", "/tmp/abs.xml"});
    EXPECT_TRUE(load("en_US"));
    ASSERT_EQ(table["humans"][PERSONA_PILOT].personas.size(), 1u);
    Persona& p = *table["humans"][PERSONA_PILOT].personas[0];
    // Only the refused recording is left out; the phrase keeps its other one. A phrase whose sole
    // recording is refused stays in the map with an empty mask.
    EXPECT_EQ(p.infos.at("hello").simple.size(), 1u);
    EXPECT_EQ(p.infos.at("abs").parts, 0);
    // Two refused recordings, each met under requests, replies and infos, give 3 * 2 = 6 lines,
    // and the two persona files make it 8.
    EXPECT_EQ(sandbox.count("SPEECH: refused the file name"), 3u * 2u + 2u);
    // A refused language folder does not make the load fail: it returns true, and the refusal
    // shows in the log.
    EXPECT_TRUE(load("../en_US"));
    EXPECT_EQ(sandbox.count("SPEECH: refused the language folder ../en_US"), 1u);
}

} // namespace
