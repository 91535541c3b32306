// Phrase assembly: the identity forms, the content part by the parts mask, variants that never repeat,
// spelled names with their intonations, storyline recordings and the summary of a message that fails.
#include "audio/speech/SpeechTestSupport.h"

namespace {

// Checks how a phrase is put together from a persona's recordings. The builders fill two lists,
// the names of the pieces and the files to play, which the fixture shares between its checks and
// empties with clear() before a new phrase. Some tests call the builders directly on pilot(),
// where the form said last is kept between calls; others send a message and read the result from
// the events, the engine's sounds or the log.
class SpeechAssemblyTest : public SpeechFixture {
protected:
    // The reference belongs to the current manager, so it has to be fetched again after each
    // make(). A missing race, type or persona makes at() throw.
    Persona& pilot()
    {
        return *manager->getPersonas().at("humans").at(PERSONA_PILOT).personas.at(0);
    }
    std::vector<std::string> names;
    std::vector<std::string> files;
    void clear()
    {
        names.clear();
        files.clear();
    }
};

TEST_F(SpeechAssemblyTest, IdentityFormsNeverRepeatAndGermanRepliesNeverUseFormTwo)
{
    for (const char* language : {"en_US", "de_DE"}) {
        writeStandard(language);
        make(language);
        Persona& p = pilot();
        for (SpeechKind kind : {SPEECH_REQUEST, SPEECH_REPLY, SPEECH_INFO}) {
            std::set<int> seen;
            // The persona remembers its last form across kinds, so the first reply is compared
            // with the last request and not with a fresh start.
            int last = p.lastForm;
            for (int i = 0; i < 60; ++i) {
                clear();
                ASSERT_TRUE(manager->buildGenericPhrase(p, files, names, "numbers:1", "numbers:2", "hello", "", kind));
                // The German rule may turn a form 2 into the form 1 said last.
                if (std::string(language) == "en_US" || kind == SPEECH_REQUEST)
                    EXPECT_NE(p.lastForm, last) << language << " " << kind;
                last = p.lastForm;
                seen.insert(p.lastForm);
            }
            if (std::string(language) == "de_DE" && kind != SPEECH_REQUEST)
                EXPECT_EQ(seen.count(2), 0u) << kind;
            // Three different forms in sixty draws rule out a builder stuck on one form or
            // swapping between two, which the checks above could let through for German replies.
            EXPECT_GE(seen.size(), 3u) << language << " " << kind;
        }
    }
}

TEST_F(SpeechAssemblyTest, TheFormsSayTheirPiecesInOrder)
{
    writeStandard();
    make();
    Persona& p = pilot();
    // Form 4: the receiver alone, spelled in, mid, out, then the pause and the content.
    p.lastForm = 0;
    // The form is drawn at random, so the phrase is rebuilt up to fifty times until form 4 comes
    // up; the fixed seed is there to make the draws repeatable.
    seedRandom(3);
    clear();
    for (int tries = 0; tries < 50; ++tries) {
        clear();
        manager->buildGenericPhrase(p, files, names, "numbers:3", "numbers:1 numbers:2 numbers:3", "full", "", SPEECH_INFO);
        if (p.lastForm == 4)
            break;
    }
    ASSERT_EQ(p.lastForm, 4);
    // The sender numbers:3 was passed too, but this form leaves it out: the three numbers here are
    // the receiver's. A single space is the name of the pause.
    ASSERT_EQ(names, (std::vector<std::string>{"numbers:1", "numbers:2", "numbers:3", " ", "p1_full_s"}));
    // The intonation follows the place in the name: the first sign takes the "in" recording, the
    // last "out", and those between "mid".
    EXPECT_EQ(files[0], "media/audio/speech/en_US/personas/p1/a/numbers/p1_1_in.ogg");
    EXPECT_EQ(files[1], "media/audio/speech/en_US/personas/p1/a/numbers/p1_2_mid.ogg");
    EXPECT_EQ(files[2], "media/audio/speech/en_US/personas/p1/a/numbers/p1_3_out.ogg");
    EXPECT_EQ(files[3], "media/audio/speech/pause.ogg");
}

TEST_F(SpeechAssemblyTest, WithoutSenderTheContentStandsAloneAndMaskSixSpellsNothingForAnEmptyObject)
{
    writeStandard();
    make();
    Persona& p = pilot();
    clear();
    // Without a sender the receiver is not spoken either, although one is given, and only the
    // content remains.
    EXPECT_TRUE(manager->buildGenericPhrase(p, files, names, "", "numbers:1", "full", "", SPEECH_REQUEST));
    EXPECT_EQ(names, std::vector<std::string>{"p1_full_s"});
    // This phrase has recordings only for use before or after an object. With an empty object one
    // of the two is still said, alone.
    for (int i = 0; i < 10; ++i) {
        clear();
        EXPECT_TRUE(manager->buildGenericPhrase(p, files, names, "", "", "prepost", "", SPEECH_REPLY));
        ASSERT_EQ(names.size(), 1u);
        EXPECT_TRUE(names[0] == "p1_pp_pre" || names[0] == "p1_pp_post") << names[0];
    }
    // pre: the object ends the sentence; post: it starts it.
    std::set<std::vector<std::string>> said;
    // The set drops repeats, so twenty builds must come down to exactly the two orders, with no
    // third one.
    for (int i = 0; i < 20; ++i) {
        clear();
        manager->buildGenericPhrase(p, files, names, "", "", "prepost", "numbers:1 numbers:2", SPEECH_REPLY);
        said.insert(names);
    }
    EXPECT_EQ(said, (std::set<std::vector<std::string>>{{"p1_pp_pre", "numbers:1", "numbers:2"},
                                                        {"numbers:1", "numbers:2", "p1_pp_post"}}));
    clear();
    // A phrase with no recordings at all makes the build fail instead of giving an empty success.
    EXPECT_FALSE(manager->buildGenericPhrase(p, files, names, "", "", "empty", "", SPEECH_INFO));
    // A failed spelling is not rolled back: numbers:1 was found before the unknown key and stays
    // in the list. A caller that gets false must not take the lists as untouched.
    EXPECT_FALSE(manager->spellName(files, names, p, "numbers:1 words:x numbers:9", 0));
    EXPECT_EQ(names, std::vector<std::string>{"numbers:1"});
}

TEST_F(SpeechAssemblyTest, VariantsAndIntonationFilesAreNeverPickedTwiceInARow)
{
    writeStandard();
    make();
    Persona& p = pilot();
    std::string last;
    std::set<std::string> seen;
    for (int i = 0; i < 30; ++i) {
        clear();
        ASSERT_TRUE(manager->buildSimplePhrase(SPEECH_INFO, p, files, names, "hello"));
        EXPECT_NE(names[0], last);
        last = names[0];
        seen.insert(last);
    }
    // The phrase has three variants, and all of them must turn up; swapping between two would pass
    // the check in the loop.
    EXPECT_EQ(seen.size(), 3u);
    // The same rule is checked on the choice itself, without a persona around it.
    FileChoice choice;
    choice.files = {"x", "y", "z"};
    std::string lastFile;
    for (int i = 0; i < 30; ++i) {
        clear();
        ASSERT_TRUE(choice.pick(files, names));
        EXPECT_NE(files[0], lastFile);
        lastFile = files[0];
    }
    // With nothing to choose from, pick() reports false.
    FileChoice empty;
    EXPECT_FALSE(empty.pick(files, names));
}

TEST_F(SpeechAssemblyTest, AStorylineMessagePlaysItsRecordingWithoutNames)
{
    writeStandard();
    copyTone("media/audio/speech/en_US/story/e01_dlg_1.ogg");
    make();
    EXPECT_EQ(manager->storylineFile("e01_dlg_1"), "media/audio/speech/en_US/story/e01_dlg_1.ogg");
    // The arguments are persona, content and race. With persona and race empty, the content alone
    // names the recording in the storyline folder.
    SpeechMessage sentence(std::string(), "e01_dlg_1", std::string());
    sentence.pan = 3.0f;
    // In these tests 0 sends a persona message, 3 a storyline sentence and 4 a voice-over.
    send(sentence, 3);
    run(60);
    ASSERT_EQ(events.story(), std::vector<std::string>{"started:e01_dlg_1"});
    EXPECT_TRUE(events.events[0].names.empty());
    EXPECT_EQ(played(), std::vector<std::string>{"media/audio/speech/en_US/story/e01_dlg_1.ogg"});
    // A pan beyond the right edge is held there.
    EXPECT_FLOAT_EQ(engine.getSounds().back()->getPan(), 1.0f);
}

TEST_F(SpeechAssemblyTest, ContentThatLeavesTheStorylineFolderIsNotPlayed)
{
    writeStandard();
    make();
    // One name climbs out of the folder with relative steps, the other is an absolute path; both
    // must end the same way.
    for (const char* content : {"../../../../etc/passwd", "/etc/passwd"}) {
        events.events.clear();
        SpeechMessage sentence(std::string(), content, std::string());
        send(sentence, 3);
        run(60);
        // The message is reported as dropped under its content exactly as given, and the summary
        // in the log repeats that content once.
        EXPECT_EQ(events.story(), std::vector<std::string>{std::string("dropped:") + content});
        EXPECT_EQ(sandbox.count(std::string("Content: ") + content), 1u);
    }
    EXPECT_TRUE(played().empty());
}

TEST_F(SpeechAssemblyTest, AMessageThatCannotBePlayedWritesTheSummary)
{
    // The last argument leaves the recordings unwritten: the persona loads, but its phrase points
    // to a file that does not exist.
    writePersona("en_US", "mute", "humans", "pilot", false);
    writeOverview("en_US", {"mute.xml"});
    make();
    SpeechMessage message = says("mute", "full");
    message.sender = "numbers:1";
    message.receiver = "numbers:2";
    message.object = "numbers:3";
    send(message, 0);
    run(60);
    EXPECT_EQ(events.story(), std::vector<std::string>{"dropped:full"});
    const std::vector<std::string> lines = sandbox.lines();
    auto at = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("SPEECH SUMMARY - Message could not be created:") != std::string::npos;
    });
    // This has to stop the test when the heading is absent, because the lines after it are read
    // relative to this position.
    ASSERT_NE(at, lines.end());
    const std::vector<std::string> expected = {"Persona mute", "Sender: numbers:1", "Receiver: numbers:2",
                                               "Content: full", "Object: numbers:3",
                                               "The following file could not be found: "
                                               "media/audio/speech/en_US/personas/mute/p/mute_full_s.ogg"};
    // The heading and six expected lines need seven entries; asking for eight also keeps the
    // indexing below inside the list.
    ASSERT_GE(static_cast<size_t>(lines.end() - at), expected.size() + 2);
    // The lines must follow the heading in this order. Each is matched as a part of its log line,
    // so a prefix before the text does no harm.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NE(at[static_cast<long>(i + 1)].find(expected[i]), std::string::npos) << at[static_cast<long>(i + 1)];
    // A message that fails gives its item back, so the pool is full again.
    EXPECT_EQ(manager->getFreeItemCount(), 25u);
}

TEST_F(SpeechAssemblyTest, APersonaMessageStartsWithItsPiecesNamed)
{
    writeStandard();
    make();
    SpeechMessage message = says("p1", "hello");
    message.sender = "numbers:1";
    message.receiver = "numbers:2";
    send(message, 0);
    run(60);
    ASSERT_EQ(events.count(1), 1u);
    const std::vector<std::string>& heard = events.events[0].names;
    ASSERT_FALSE(heard.empty());
    // Searching backwards from position 0 is a test for the start of the string. The variant's
    // letter is random, so only the part before it is fixed.
    EXPECT_EQ(heard.back().rfind("p1_hello_", 0), 0u);
    // Each named piece has its own opened sound, a pause included.
    EXPECT_EQ(played().size(), heard.size());
    // Only the first piece plays; the others wait paused for their turn.
    size_t playing = 0;
    for (const auto& sound : engine.getSounds())
        playing += sound->getIsPaused() ? 0 : 1;
    EXPECT_EQ(playing, 1u);
}

} // namespace
