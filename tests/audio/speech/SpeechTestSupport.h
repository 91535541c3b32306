/*
 * Runs a SpeechManager against data files on disk and a recording sound engine, and reads back
 * what it announced and played. SetUp enters the sandbox folder, the test writes its personas and
 * signals, make() builds the manager, send() hands it a request, and run() moves the clock and
 * calls update(). Results are read from events and played(). Clock, sandbox, engine and event log
 * last for the whole test, while make() may replace the manager several times, so what they
 * recorded adds up until a test clears it.
 */
#pragma once
// Speech fixtures: a small speech folder written into the sandbox (overviews, personas whose recordings
// are copies of the one-second test tone, a radio signal), the sandbox as working folder, a stepped
// clock, a seeded generator and a listener that keeps every speech event.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioTestSupport.h"
#include "audio/SpeechMessage.h"
#include "audio/device/RecordingSoundEngine.h"
#include "audio/speech/SpeechEventMessage.h"
#include "audio/speech/SpeechEventReceiver.h"
#include "audio/speech/SpeechManager.h"
#include "core/Utilities.h"

// Holds copies of the event's fields, so a record stays readable after the event object passed to
// the handler is gone.
struct HeardEvent {
    // Set from the handler that ran, 0 to 3, and not read from the event itself.
    int channel;
    int32_t objectId;
    std::string content;
    std::vector<std::string> names;
};

class EventLog : public SpeechEventReceiver {
public:
    void onStopped(SpeechEventMessage& e) override { keep(0, e); }
    void onStarted(SpeechEventMessage& e) override { keep(1, e); }
    void onFinished(SpeechEventMessage& e) override { keep(2, e); }
    void onDropped(SpeechEventMessage& e) override { keep(3, e); }
    // "started:A", "finished:A", ... in arrival order.
    std::vector<std::string> story() const
    {
        // Indexed by the channel that the handlers above pass to keep(), so both orders must
        // match. Only 0 to 3 are ever stored there, which keeps the index in range.
        static const char* const kNames[] = {"stopped", "started", "finished", "dropped"};
        std::vector<std::string> lines;
        for (const HeardEvent& e : events)
            lines.push_back(std::string(kNames[e.channel]) + ":" + e.content);
        return lines;
    }
    size_t count(int channel) const
    {
        size_t n = 0;
        for (const HeardEvent& e : events)
            n += e.channel == channel ? 1 : 0;
        return n;
    }
    std::vector<HeardEvent> events;

private:
    void keep(int channel, SpeechEventMessage& e) { events.push_back({channel, e.objectId, e.content, e.names}); }
};

// One phrase of a fixture persona: id and the variant texts of its simple, pre and post parts.
struct FixturePhrase {
    std::string id;
    // An empty list means the phrase lacks that part: its tag is then left out of the persona file
    // altogether.
    std::vector<std::string> simple, pre, post;
};

// One phrase for each combination the tests need: simple only with three variants, post only, all
// three parts, pre and post without simple, and no part at all.
inline std::vector<FixturePhrase> standardPhrases()
{
    return {{"hello", {"hello_a", "hello_b", "hello_c"}, {}, {}},
            {"postonly", {}, {}, {"postonly"}},
            {"full", {"full_s"}, {"full_pre"}, {"full_post"}},
            {"prepost", {}, {"pp_pre"}, {"pp_post"}},
            {"empty", {}, {}, {}}};
}

class SpeechFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = std::filesystem::current_path();
        // The folder has to exist before it can become the working folder, as current_path()
        // throws otherwise.
        std::filesystem::create_directories(sandbox.files());
        std::filesystem::current_path(sandbox.files());
        // A fixed seed makes the draws from this generator the same in every run.
        seedRandom(84);
        copyTone("media/audio/speech/pause.ogg");
        writeStoryline("story");
    }
    void TearDown() override
    {
        // The manager goes first, while the working folder is still the sandbox and its engine and
        // listener still exist. The sandbox member is destroyed after TearDown, when its folder is
        // no longer the working folder.
        manager.reset();
        std::filesystem::current_path(previous);
    }

    void copyTone(const std::string& relative) { sandbox.copy(toneFixture(), relative); }
    void write(const std::string& relative, const std::string& text) { sandbox.write(relative, text); }

    void writeStoryline(const std::string& directory)
    {
        write("media/audio/speech/storyline_overview.xml",
              "<storyline><fileDirectory>" + directory + "</fileDirectory></storyline>");
    }
    // The persona overview of a language listing these files.
    void writeOverview(const std::string& language, const std::vector<std::string>& files)
    {
        // The directory "personas" must agree with the folder in which writePersona() puts its
        // files.
        std::string text = "<persona><fileDirectory>personas</fileDirectory>";
        for (const std::string& file : files)
            text += "<file>" + file + "</file>";
        write("media/audio/speech/" + language + "/persona_overview.xml", text + "</persona>");
    }
    // A persona with the generics, the alphabet "numbers" (1, 2, 3; intonations "<n>_in", "_mid", "_out")
    // and the phrases in all three lists; recordings are written unless told otherwise.
    void writePersona(const std::string& language, const std::string& id, const std::string& race,
                      const std::string& type, bool recordings = true,
                      const std::vector<FixturePhrase>& phrases = standardPhrases())
    {
        const std::string folder = "media/audio/speech/" + language + "/personas/";
        const std::string own = folder + id + "/";
        // The pause is named without its extension; SetUp copies the tone to that path with ".ogg"
        // added.
        std::string text = "<persona><personaID>" + id + "</personaID><race>" + race + "</race><type>" + type +
                           "</type><fileExtension>.ogg</fileExtension><fileDirectory>" + id +
                           "</fileDirectory><pause>media/audio/speech/pause</pause>";
        text += "<alphabets><fileDirectory>a</fileDirectory><alphabet><alphabetID>numbers</alphabetID>"
                "<fileDirectory>numbers</fileDirectory>";
        for (const char* sign : {"1", "2", "3"}) {
            text += std::string("<character><sign>") + sign + "</sign><intonations>";
            for (const char* tone : {"in", "mid", "out"}) {
                // The XML names only the sign and tone, while the recording on disk also carries
                // the persona id and extension. For p1, sign 1 and tone "in", the tag holds "1_in"
                // and the file is personas/p1/a/numbers/p1_1_in.ogg.
                const std::string file = std::string(sign) + "_" + tone;
                text += std::string("<") + tone + "><file>" + file + "</file></" + tone + ">";
                if (recordings)
                    copyTone(own + "a/numbers/" + id + "_" + file + ".ogg");
            }
            text += "</intonations></character>";
        }
        text += "</alphabet></alphabets>";
        // Builds the XML of one part and, as a side effect, copies a tone for each variant:
        // "hello_a" of p1 becomes p/p1_hello_a.ogg. No variants give an empty string, not an empty
        // tag.
        auto part = [&](const char* tag, const std::vector<std::string>& variants) {
            if (variants.empty())
                return std::string();
            std::string out = std::string("<") + tag + ">";
            for (const std::string& v : variants) {
                out += "<variant>" + v + "</variant>";
                if (recordings)
                    copyTone(own + "p/" + id + "_" + v + ".ogg");
            }
            return out + "</" + tag + ">";
        };
        // The three lists share the directory "p" and the same phrases, so the tones are simply
        // copied again for the second and third list.
        for (const char* list : {"requests", "replies", "infos"}) {
            // The element name is not always the list name without its "s", hence the table. The
            // comparison goes through std::string because two char pointers would compare
            // addresses.
            const std::string item = std::string(list) == "requests" ? "request"
                                     : std::string(list) == "replies" ? "reply"
                                                                      : "info";
            text += std::string("<") + list + "><fileDirectory>p</fileDirectory>";
            for (const FixturePhrase& phrase : phrases)
                text += "<" + item + "><phraseID>" + phrase.id + "</phraseID>" + part("simple", phrase.simple) +
                        part("pre", phrase.pre) + part("post", phrase.post) + "</" + item + ">";
            text += std::string("</") + list + ">";
        }
        text += "<generics><fileDirectory>p</fileDirectory>"
                "<generic><phraseID>GENERIC_PERSONA_IDENTIFIER</phraseID>" +
                part("pre", {"ident"}) + "</generic><generic><phraseID>GENERIC_CONNECTOR</phraseID>" +
                part("pre", {"conn"}) + "</generic></generics></persona>";
        // The persona file lies beside the persona's own folder, so the overview has to list it as
        // "p1.xml".
        write(folder + id + ".xml", text);
    }
    // A signal "humans:radio" (start, one loop, end: the tone) with the given fades and effects.
    void writeSignal(float fadeIn = 0.0f, float fadeOut = 0.0f, const std::string& effects = std::string(),
                     const std::string& loopFile = "loop.ogg")
    {
        // The three tones are written whatever loopFile says. Another name there gives a loop
        // without a recording, unless the test adds one.
        for (const char* file : {"start.ogg", "loop.ogg", "end.ogg"})
            copyTone(std::string("media/audio/speech/signals/") + file);
        write("media/audio/speech/signals.xml",
              "<signals><fileDirectory>signals</fileDirectory><race><name>humans</name><preset><id>radio</id>"
              "<start>start.ogg</start><loop><file>" + loopFile + "</file></loop><end>end.ogg</end>"
              "<fadeInTime>" + std::to_string(fadeIn) + "</fadeInTime><fadeOutTime>" + std::to_string(fadeOut) +
              "</fadeOutTime>" + effects + "</preset></race></signals>");
    }
    // The standard set: two persona files of the humans (pilot "p1", notification "n1").
    void writeStandard(const std::string& language = "en_US")
    {
        writePersona(language, "p1", "humans", "pilot");
        writePersona(language, "n1", "humans", "notification");
        writeOverview(language, {"p1.xml", "n1.xml"});
    }
    SpeechManager& make(const std::string& language = "en_US")
    {
        // The new manager is constructed before reset() destroys the old one, so both exist for a
        // moment on the same engine.
        manager.reset(new SpeechManager(engine, volume, language));
        manager->addReceiver(&events, false);
        return *manager;
    }
    // Steps the clock in 30 ms steps, updating the manager after each.
    void run(double ms)
    {
        // The time is rounded up to whole steps: run(60) makes 2 updates, run(100) makes 4 and
        // moves the clock by 120 ms.
        for (double t = 0; t < ms; t += 30.0) {
            SteppedClock::advanceMs(30.0);
            manager->update();
        }
    }
    // A persona message of the humans.
    static SpeechMessage says(const std::string& persona, const std::string& content, int type = 0)
    {
        SpeechMessage message(persona, content, "humans");
        message.personaType = type;
        return message;
    }
    // Takes the message by value, so setting the channel leaves the caller's copy alone. It goes
    // straight to the manager without a dispatcher.
    void send(SpeechMessage message, int command)
    {
        message.channel = command;
        manager->handleMessage(message);
    }
    // The paths of the play2D calls made so far, without flags.
    std::vector<std::string> played() const
    {
        std::vector<std::string> paths;
        // A call reads "play2D <path> <flags>", and 7 is the length of "play2D ". In "play2D a.ogg
        // 0" the next space is at 12, so 5 characters are taken. A path containing a space would
        // be cut short.
        for (const std::string& call : engine.calls)
            if (call.rfind("play2D ", 0) == 0)
                paths.push_back(call.substr(7, call.find(' ', 7) - 7));
        return paths;
    }

    SteppedClock clock;
    AudioSandbox sandbox;
    RecordingSoundEngine engine;
    float volume = 0.8f;
    EventLog events;
    // Declared after engine and events, so it would be destroyed before them even without
    // TearDown.
    std::unique_ptr<SpeechManager> manager;
    std::filesystem::path previous;
};
