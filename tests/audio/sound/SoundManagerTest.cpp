/*
 * Drives a SoundManager through its messages, with banks, presets and configuration written as XML
 * into a sandbox folder, and checks what the recording engine, the channels and the log show
 * afterwards. The helpers depend on an order: banks are written first, build() loads them into a
 * new manager, play() or another message starts or stops cues, and step() moves fades, cool-downs
 * and ducking on. Sounds run on the stepped clock, which is advanced separately from the manager.
 * The second half derives a fixture for cues with a special fader, which moves both clocks
 * together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "audio/AudioTestSupport.h"
#include "audio/ComplexSoundMessage.h"
#include "audio/SoundMessage.h"
#include "audio/device/RecordingSoundEngine.h"
#include "audio/sound/SoundChannel.h"
#include "audio/sound/SoundManager.h"
#include "audio/sound/TimedSoundCue.h"

namespace {

// A cue element with one layer of the given files; pitch elements written unless told otherwise.
std::string cue(const std::string& id, const std::string& files, bool is3D = false, bool loop = false,
                bool pitch = true)
{
    // The files text goes into the XML unchanged, so a caller can pass several elements of
    // different kinds. With pitch false both pitch elements are left out, which the loader reads
    // as 0.
    return "<cue><id>" + id + "</id><sound3D>" + (is3D ? "true" : "false") + "</sound3D>" +
           (pitch ? "<minPitch>1</minPitch><maxPitch>1</maxPitch>" : "") + "<layers><layer><loop>" +
           (loop ? "true" : "false") + "</loop><files>" + files + "</files></layer></layers></cue>";
}

std::string preset(const std::string& id, const std::string& extra, bool mixer = true)
{
    // The extra text is placed as it is before the mixer block. With mixer false the preset has no
    // channelMixer element, and the loader is then expected to create no channel for it.
    return "<preset><id>" + id + "</id><range>100</range>" + extra +
           (mixer ? "<channelMixer><thresholdMin>0.5</thresholdMin><thresholdMax>1.0</thresholdMax>"
                    "<rateDown>100</rateDown><rateUp>100</rateUp></channelMixer>"
                  : "") +
           "</preset>";
}

// The manager is declared last, so it is destroyed before the engine and the values it was built
// with. Keep that order: the manager works on the engine, and the focus test changes focus_ in
// place and expects the manager to see it.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old working folder is saved before the switch. Bank, preset and sound paths in these
        // tests are relative, so they resolve only while the sandbox is the current folder.
        previous = std::filesystem::current_path();
        std::filesystem::create_directories(sandbox.files());
        std::filesystem::current_path(sandbox.files());
        // The three files have the same content under different names, so a test can tell from the
        // source name which variant was picked.
        sandbox.copy(toneFixture(), "snd/tone.ogg");
        sandbox.copy(toneFixture(), "snd/tone2.ogg");
        sandbox.copy(toneFixture(), "snd/tone3.ogg");
        sandbox.copy(toneFixture(), "common/c.ogg");
    }
    void TearDown() override
    {
        // The manager goes while the sandbox is still the working folder, and the folder is left
        // before the sandbox member itself is destroyed.
        manager.reset();
        std::filesystem::current_path(previous);
    }

    // The fixed fileDirectory turns a plain file entry such as tone.ogg into snd/tone.ogg. A
    // non-empty race makes the bank one that a SELECT_SOUNDBANK message can choose.
    void bank(const std::string& file, const std::string& id, const std::string& cues, const std::string& race = "")
    {
        sandbox.write(file, "<soundbank><id>" + id + "</id><raceGuiBank>" + race +
                                "</raceGuiBank><fileDirectory>snd</fileDirectory>" + cues + "</soundbank>");
    }
    // Bank files must already be on disk, because the constructor loads everything named here. The
    // focus text is a whole focus element or nothing.
    void build(const std::vector<std::string>& banks, const std::string& presets,
               const std::string& focus = "")
    {
        std::string list;
        for (const std::string& b : banks)
            list += "<file>" + b + "</file>";
        sandbox.write("config.xml", "<sound><commonFilesDirectory>common</commonFilesDirectory>" + focus +
                                        "<soundbanks>" + list + "</soundbanks></sound>");
        sandbox.write("presets.xml", "<soundbankPresets>" + presets + "</soundbankPresets>");
        // The new manager is constructed before reset() destroys the old one, so both exist for a
        // moment when a test builds twice. Tests that want the old one gone first call
        // manager.reset() themselves.
        manager.reset(new SoundManager(engine, volume, listener, focus_, period, 15.0f, "config.xml", "presets.xml"));
    }
    // The message's channel field carries the command, while category picks the sound channel. The
    // message is handled before this returns, so tests check the result at once, without a step.
    void play(int object, const std::string& bankId, const std::string& cueId, int category,
              const Ogre::Vector3& position = Ogre::Vector3::ZERO, int command = SoundMessage::PLAY_CUE)
    {
        SoundMessage message(object, bankId, cueId, category, position, Ogre::Vector3::ZERO, 1.0f);
        message.channel = command;
        manager->getSoundReceiver()->handleMessage(message);
    }
    size_t playing() const
    {
        size_t n = 0;
        for (auto& sound : engine.getSounds())
            if (!sound->isFinished())
                ++n;
        return n;
    }

    SteppedClock clock;
    AudioSandbox sandbox;
    std::filesystem::path previous;
    RecordingSoundEngine engine;
    float volume = 1.0f;
    Ogre::Vector3 listener = Ogre::Vector3::ZERO;
    Ogre::Vector3 focus_ = Ogre::Vector3::ZERO;
    float period = 100.0f;
    std::unique_ptr<SoundManager> manager;
};

TEST_F(SoundManagerTest, LoaderReadsPitchCurvesAliasesAndVariantsAsTheFilesSay)
{
    // The cue dup is defined twice, first with one file and then with three, to show that the
    // later definition replaces the earlier one. The complex cue has two sounds with two files
    // each, one file for each relative distance.
    bank("b.xml", "b",
         cue("nopitch", "<file>tone.ogg</file>", false, false, false) + cue("dup", "<file>tone.ogg</file>") +
             cue("dup", "<file>tone.ogg</file><file>tone2.ogg</file><commonFile>c.ogg</commonFile>") +
             "<cue><id>complex</id><minPitch>1</minPitch><maxPitch>1</maxPitch><layers><layer><complexSound>"
             "<relativeDistances><relativeDistance>0.2</relativeDistance><relativeDistance>0.6</relativeDistance>"
             "</relativeDistances><sound><file>tone.ogg</file><file>tone2.ogg</file></sound>"
             "<sound><file>tone3.ogg</file><specificFile>x/y.ogg</specificFile></sound></complexSound>"
             "</layer></layers></cue>");
    // Each preset carries one special case: zero values that fall back to defaults, a count above
    // the limit with a curve of its own, an unknown category name, and a missing mixer.
    build({"b.xml"}, preset("beam_light", "<fadeChangeRate>0</fadeChangeRate><cueCount>0</cueCount>") +
                         preset("missile_small",
                                "<fadeChangeRate>250</fadeChangeRate><cueCount>1000</cueCount><fallOffCurve>"
                                "<point><x>10</x><y>0.8</y></point><point><x>50</x><y>0.2</y></point></fallOffCurve>") +
                         preset("no_such_category", "<cueCount>1</cueCount>") +
                         preset("atmo", "<cueCount>1</cueCount>", false));

    const CueDefinition* nopitch = manager->findCue("b", "nopitch");
    ASSERT_NE(nopitch, nullptr);
    EXPECT_EQ(nopitch->minPitch, 0.0f);
    EXPECT_EQ(nopitch->maxPitch, 0.0f);

    const CueDefinition* dup = manager->findCue("b", "dup");
    ASSERT_NE(dup, nullptr);
    // Three variants mean the second definition won. Each simple file entry becomes a variant
    // holding one path, and a commonFile is joined to the common folder instead of the bank's own.
    ASSERT_EQ(dup->layers[0].variants.size(), 3u);
    EXPECT_EQ(dup->layers[0].variants[0], std::vector<std::string>{"snd/tone.ogg"});
    EXPECT_EQ(dup->layers[0].variants[2], std::vector<std::string>{"common/c.ogg"});

    const CueDefinition* complex = manager->findCue("b", "complex");
    ASSERT_NE(complex, nullptr);
    // A complex layer has one variant for each sound element, not for each file. The second
    // variant keeps its files in order, and the specificFile path stays as written, without snd/
    // in front.
    ASSERT_EQ(complex->layers[0].variants.size(), 2u);
    EXPECT_EQ(complex->layers[0].variants[1], (std::vector<std::string>{"snd/tone3.ogg", "x/y.ogg"}));
    EXPECT_EQ(complex->layers[0].relativeDistances, (std::vector<float>{0.2f, 0.6f}));

    SoundChannel* beam = manager->getChannel(0);
    ASSERT_NE(beam, nullptr);
    // The rate is a change per millisecond, the reciprocal of the fadeChangeRate time. The 0 in
    // the preset would have no reciprocal, so the default of 500 ms is used, giving 1/500.
    EXPECT_FLOAT_EQ(beam->getPreset().fadeRate, 1.0f / 500.0f);
    EXPECT_EQ(beam->getPoolSize(), 10u);
    // A preset without a curve gets a straight line from full volume at 0 to silence at its range
    // of 100.
    EXPECT_EQ(beam->getPreset().fallOffCurve, (std::vector<std::pair<float, float>>{{0, 1}, {100, 0}}));
    SoundChannel* missile = manager->getChannel(40);
    ASSERT_NE(missile, nullptr);
    EXPECT_FLOAT_EQ(missile->getPreset().fadeRate, 1.0f / 250.0f);
    // The preset asks for 1000 cues and is held to 256.
    EXPECT_EQ(missile->getPoolSize(), 256u);
    // The two written points lie between added end points: full volume at distance 0 and silence
    // at the range, 100.
    EXPECT_EQ(missile->getPreset().fallOffCurve,
              (std::vector<std::pair<float, float>>{{0, 1}, {10, 0.8f}, {50, 0.2f}, {100, 0}}));
    // A preset with an unknown name still makes a channel, filed under the category for none, and
    // is reported in the log as well.
    EXPECT_NE(manager->getChannel(SOUND_CATEGORY_NONE), nullptr);
    EXPECT_EQ(manager->getChannel(45), nullptr);

    EXPECT_EQ(sandbox.count("SoundLoader: ActiveCue count could not be set! Setting to 10 for preset beam_light"), 1u);
    EXPECT_EQ(sandbox.count("SoundLoader: ActiveCue count above 256, using 256 for preset missile_small"), 1u);
    EXPECT_EQ(sandbox.count("SoundLoader: SoundCategory unknown for preset no_such_category"), 1u);
    EXPECT_EQ(sandbox.count("Sound channel could not be created: atmo"), 1u);
}

TEST_F(SoundManagerTest, LoadFailuresWriteTheirLines)
{
    sandbox.write("broken.xml", "<soundbank><id>");
    // One cue has no layers element at all and the other has a layer without files; each takes a
    // different failure path with its own log line.
    bank("nolayers.xml", "n", "<cue><id>bare</id></cue><cue><id>empty</id><layers><layer/></layers></cue>");
    sandbox.write("config.xml", "<sound><commonFilesDirectory>common</commonFilesDirectory><soundbanks>"
                                "<file>broken.xml</file><file>nolayers.xml</file></soundbanks></sound>");
    manager.reset(new SoundManager(engine, volume, listener, focus_, period, 15.0f, "config.xml", "missing.xml"));
    // The line names the path under the common folder, although nolayers.xml in the same list is
    // found in the working folder itself.
    EXPECT_EQ(sandbox.count("Could not load XML file common//broken.xml"), 1u);
    EXPECT_EQ(sandbox.count("SoundLayer could not be loadedn bare"), 1u);
    EXPECT_EQ(sandbox.count("Could not load sound a sound layer!"), 1u);
    EXPECT_EQ(sandbox.count("Could not load XML-File sound_presets.xml"), 1u);
    EXPECT_TRUE(manager->getChannels().empty());
    // A cue that lost its layers stays in its bank, so a lookup may return a definition with
    // nothing to play.
    ASSERT_NE(manager->findCue("n", "bare"), nullptr);

    // A missing configuration goes to the main log; the focus defaults stay and no bank loads.
    manager.reset();
    // The log is emptied so that lines from the first manager cannot be counted for the second.
    clearLogFiles();
    manager.reset(new SoundManager(engine, volume, listener, focus_, period, 15.0f, "nowhere.xml", "missing.xml"));
    size_t lines = 0;
    for (const std::string& line : logFileLines("log.txt"))
        lines += line.find("Could not load XML file: nowhere.xml") != std::string::npos;
    EXPECT_EQ(lines, 1u);
    EXPECT_TRUE(manager->getSoundbanks().empty());
    EXPECT_EQ(manager->absoluteRangeMax2, 1.0f);
    EXPECT_EQ(manager->rangeOffset, 0.3f);
}

TEST_F(SoundManagerTest, GuiNamesTheSelectedRaceBankAndMissingCuesLogByCommand)
{
    bank("gui.xml", "gui", cue("plain", "<file>tone.ogg</file>"));
    // Two banks carry the same cue id for different races, with different files. The name gui then
    // stands for whichever race bank is selected, which is why the bank's own id is checked below.
    bank("h.xml", "gui_h", cue("confirmed", "<file>tone.ogg</file>"), "humans");
    bank("x.xml", "gui_x", cue("confirmed", "<file>tone2.ogg</file>"), "xor");
    build({"gui.xml", "h.xml", "x.xml"}, preset("generic", "<cueCount>4</cueCount>"));

    EXPECT_NE(manager->findCue("gui", "plain"), nullptr);
    SoundMessage select("xor");
    select.channel = SoundMessage::SELECT_SOUNDBANK;
    manager->getSoundReceiver()->handleMessage(select);
    // After the selection, gui no longer reaches the bank whose real id is gui, so its cue plain
    // cannot be found.
    EXPECT_EQ(manager->findCue("gui", "plain"), nullptr);
    EXPECT_EQ(manager->findCue("gui", "confirmed")->soundbank, "gui_x");
    SoundMessage unknown("nobody");
    unknown.channel = SoundMessage::SELECT_SOUNDBANK;
    // A race no bank belongs to leaves the earlier selection in force.
    manager->getSoundReceiver()->handleMessage(unknown);
    EXPECT_EQ(manager->findCue("gui", "confirmed")->soundbank, "gui_x");

    // The last two columns are the expected counts of each log line. A plain play reports a
    // missing bank and also the missing cue; an attached play reports only a missing bank and is
    // silent about a missing cue.
    struct Case {
        int command;
        std::string bank, cue;
        size_t bankLines, cueLines;
    } cases[] = {
        {SoundMessage::PLAY_CUE, "nobank", "c", 1, 1},
        {SoundMessage::PLAY_CUE, "gui_h", "nocue", 0, 1},
        {SoundMessage::PLAY_ATTACHED_CUE, "nobank", "c", 1, 0},
        {SoundMessage::PLAY_ATTACHED_CUE, "gui_h", "nocue", 0, 0},
    };
    for (const Case& c : cases) {
        // Without clearing, the counts of earlier cases would add up.
        clearLogFiles();
        play(1, c.bank, c.cue, 44, Ogre::Vector3::ZERO, c.command);
        EXPECT_EQ(sandbox.count("A sound cue could not be found! Soundbank: "), c.bankLines) << c.command << c.cue;
        EXPECT_EQ(sandbox.count("SOUND: The following cue could not be found: "), c.cueLines) << c.command << c.cue;
    }
    clearLogFiles();
    // The cue exists this time, but only the generic preset was loaded, so there is no channel for
    // this category. The request ends with one log line and no sound.
    play(1, "gui", "confirmed", SOUND_CATEGORY_NONE);
    EXPECT_EQ(sandbox.count("SoundManager: could not find channel unknown"), 1u);
    EXPECT_EQ(engine.getSoundCount(), 0u);
}

// Missing pitch elements read as 0, and a playback speed of 0 is refused. The sound must then keep
// its own speed of 1, or it would never reach its end and would hold its place in the pool.
TEST_F(SoundManagerTest, MissingPitchPlaysAtTheSoundsOwnSpeedAndFinishes)
{
    bank("b.xml", "b", cue("nopitch", "<file>tone.ogg</file>", false, false, false));
    build({"b.xml"}, preset("generic", "<cueCount>2</cueCount>"));
    play(1, "b", "nopitch", 44);
    ASSERT_EQ(engine.getSoundCount(), 1u);
    EXPECT_EQ(engine.getSounds()[0]->getPlaybackSpeed(), 1.0f);
    // A second object plays the same file, so the refusal happens twice while the log still holds
    // one line.
    play(2, "b", "nopitch", 44);
    EXPECT_EQ(sandbox.count("SOUND: playback speed 0.000000 refused for snd/tone.ogg"), 1u) << "one line a file";
    // The clock that sounds run on is moved here by hand; step() does not do it.
    SteppedClock::advanceMs(1100);
    manager->step(1100);
    manager->step(15);
    SoundChannel* channel = manager->getChannel(44);
    EXPECT_EQ(channel->getActiveCount(), 0u) << "both one-shots finished and went back to the pool";
    EXPECT_EQ(channel->getPoolSize(), 2u);
}

TEST_F(SoundManagerTest, CoolDownPoolAndOneCuePerObjectAndId)
{
    bank("b.xml", "b", cue("c", "<file>tone.ogg</file>") + cue("far", "<file>tone.ogg</file>", true, true));
    build({"b.xml"}, preset("beam_light", "<cueCount>2</cueCount><coolDown>200</coolDown>") +
                         preset("generic", "<cueCount>2</cueCount>"));
    SoundChannel* beam = manager->getChannel(0);
    // Object -1 stands for no object, so the rule of one cue per object and id does not remove
    // earlier cues, and only the cool-down and the pool can refuse a start.
    play(-1, "b", "c", 0);
    EXPECT_EQ(beam->getActiveCount(), 1u);
    // Seven steps of 15 ms are 105 ms, well inside the cool-down of 200.
    for (int i = 0; i < 7; ++i)  // about 100 ms
        manager->step(15);
    play(-1, "b", "c", 0);
    EXPECT_EQ(beam->getActiveCount(), 1u) << "inside the cool-down";
    // Ten more steps bring the time since the first start to 255 ms, so the cool-down is over.
    for (int i = 0; i < 10; ++i)  // past 250 ms
        manager->step(15);
    play(-1, "b", "c", 0);
    EXPECT_EQ(beam->getActiveCount(), 2u) << "cues of no object overlap";
    // Another 300 ms rule out the cool-down as the reason for the next refusal, leaving only the
    // full pool.
    for (int i = 0; i < 20; ++i)
        manager->step(15);
    play(-1, "b", "c", 0);
    EXPECT_EQ(beam->getActiveCount(), 2u) << "the pool of two is used up";

    // A virtual start (a looping cue out of range) does not restart the cool-down.
    manager.reset();
    // The pool is raised to four so that only a cool-down could stop the second start below.
    build({"b.xml"}, preset("beam_light", "<cueCount>4</cueCount><coolDown>200</coolDown>"));
    beam = manager->getChannel(0);
    const size_t before = engine.getSoundCount();
    // At distance 500 with a range of 100 the looping cue cannot be heard, yet it counts as
    // active.
    play(-1, "b", "far", 0, Ogre::Vector3(500, 0, 0));
    EXPECT_EQ(beam->getActiveCount(), 1u);
    EXPECT_EQ(engine.getSoundCount(), before) << "a virtual cue opens no sound";
    // No step lies between the two starts, so a cool-down begun by the virtual cue would refuse
    // this one.
    play(-1, "b", "c", 0);
    EXPECT_EQ(beam->getActiveCount(), 2u);

    // One object keeps one cue per cue id: the first fades out when the second starts.
    SoundChannel* generic = manager->getChannel(44);
    manager.reset();
    build({"b.xml"}, preset("generic", "<cueCount>4</cueCount><fadeChangeRate>100</fadeChangeRate>"));
    // A rebuilt manager has channels of its own, so a pointer taken from the earlier one must be
    // fetched again.
    generic = manager->getChannel(44);
    play(5, "b", "c", 44);
    play(5, "b", "c", 44);
    // Ten steps make 150 ms, longer than the fade of 100 ms, so the replaced cue has left the
    // channel by then.
    for (int i = 0; i < 10; ++i)
        manager->step(15);
    EXPECT_EQ(generic->getActiveCount(), 1u);
}

// Objects come and go many times over the pool: each new object's entry holds its own cues only, and the
// one-cue-per-id rule still holds on an entry that served an earlier object.
TEST_F(SoundManagerTest, ObjectsThatComeAndGoKeepTheirOwnCues)
{
    bank("b.xml", "b", cue("c", "<file>tone.ogg</file>") + cue("d", "<file>tone.ogg</file>"));
    // The pool holds three cues while twelve objects pass through the loop, so cues have to be
    // reused between rounds.
    build({"b.xml"}, preset("generic", "<cueCount>3</cueCount><fadeChangeRate>100</fadeChangeRate>"));
    SoundChannel* channel = manager->getChannel(44);
    for (int round = 0; round < 6; ++round) {
        // Each round uses fresh ids: 1 and 2, then 11 and 12, up to 51 and 52.
        const int first = 10 * round + 1, second = 10 * round + 2;
        play(first, "b", "c", 44);
        play(second, "b", "d", 44);
        // This is a reference to the channel's live map, so the wait loop below sees entries
        // vanish as the manager steps.
        const auto& active = channel->getActive();
        ASSERT_EQ(active.size(), 2u) << "round " << round;
        ASSERT_EQ(active.count(first) + active.count(second), 2u) << "round " << round;
        EXPECT_EQ(active.at(first).size(), 1u);
        EXPECT_EQ(active.at(first).front()->objectId, first);
        EXPECT_EQ(active.at(second).front()->objectId, second);
        for (int object : {first, second}) {
            SoundMessage stop(object, 1.0f);
            stop.channel = SoundMessage::STOP_OBJECT_SOUNDS;
            manager->getSoundReceiver()->handleMessage(stop);
        }
        // The fade takes 100 ms and the loop allows up to 300, ending early once the map is empty.
        // The bound keeps a cue that never leaves from hanging the test.
        for (int i = 0; i < 20 && !active.empty(); ++i)
            manager->step(15);
        ASSERT_TRUE(active.empty()) << "round " << round;
        EXPECT_EQ(channel->getPoolSize(), 3u);
    }
    play(7, "b", "c", 44);
    play(7, "b", "d", 44);
    // The second c needs the third and last place in the pool, since the first c keeps its own
    // until it has faded out.
    play(7, "b", "c", 44);
    for (int i = 0; i < 20; ++i)
        manager->step(15);
    ASSERT_EQ(channel->getActive().count(7), 1u);
    ASSERT_EQ(channel->getActiveCount(), 2u) << "the first c faded out, d and the second c play";
}

TEST_F(SoundManagerTest, AttachedCuesNeedTheirInstanceAndPivotCoolDownIsPerInstance)
{
    bank("b.xml", "b", cue("c", "<file>tone.ogg</file>", true));
    build({"b.xml"}, preset("bullet_light", "<cueCount>8</cueCount><coolDown>200</coolDown>"
                                            "<pivotCoolDown>true</pivotCoolDown>"));
    SoundChannel* channel = manager->getChannel(7);
    // The fourth argument is the instance the cue is attached to and the fifth the category. Both
    // can be 7 here, but they are unrelated numbers.
    auto attached = [&](int instance) {
        SoundMessage message(1, "b", "c", instance, 7, Ogre::Vector3::ZERO);
        message.channel = SoundMessage::PLAY_ATTACHED_CUE;
        manager->getSoundReceiver()->handleMessage(message);
    };
    // An attached cue for an unknown instance is dropped without starting, and the start below
    // shows that it did not begin a cool-down either.
    attached(7);
    EXPECT_EQ(channel->getActiveCount(), 0u) << "instance 7 is not registered";
    // The first move of an id registers the instance and a later one updates it, so 7, 7, 8 leave
    // two instances.
    for (int id : {7, 7, 8}) {
        SoundMessage move(id, Ogre::Vector3(1, 0, 0), Ogre::Vector3::ZERO);
        move.channel = SoundMessage::MOVE_INSTANCE;
        manager->getSoundReceiver()->handleMessage(move);
    }
    EXPECT_EQ(manager->getInstanceCount(), 2u);
    // The manager mirrors x when it stores a position, so 1 becomes -1.
    EXPECT_EQ(manager->findInstance(7)->position, Ogre::Vector3(-1, 0, 0));
    attached(7);
    attached(7);
    attached(8);
    EXPECT_EQ(channel->getActiveCount(), 2u) << "instance 7 cools down, 8 does not";
    // Fifteen steps are 225 ms, just past the cool-down of 200.
    for (int i = 0; i < 15; ++i)
        manager->step(15);
    attached(7);
    EXPECT_EQ(channel->getActiveCount(), 3u) << "instance 7's cool-down has run out";
}

TEST_F(SoundManagerTest, LoudHigherChannelsDuckLowerOnesFully)
{
    bank("b.xml", "b", cue("c", "<file>tone.ogg</file>"));
    build({"b.xml"}, preset("explosion_small", "<priority>90</priority><cueCount>4</cueCount>") +
                         preset("engine_fighter", "<priority>10</priority><cueCount>4</cueCount>"));
    // The channel with the higher priority number comes first in the list, here 90 before 10.
    EXPECT_EQ(manager->getChannels()[0]->getCategory(), 26);
    // Two cues at full volume put the upper channel past its maximum threshold of 1.0, so ducking
    // is complete and not partial.
    play(-1, "b", "c", 26);
    play(-1, "b", "c", 26);
    play(-1, "b", "c", 20);
    // The 300 ms of steps are well over the mixer's rate of 100, so the factor has settled.
    for (int i = 0; i < 20; ++i)
        manager->step(15);
    // The factor is kept by the channel that causes the ducking but acts on those below it:
    // channel 20 drops to 0.1 while channel 26 itself stays at 1.
    EXPECT_FLOAT_EQ(manager->getChannel(26)->getMixerFactor(), 0.1f);
    EXPECT_NEAR(manager->getChannel(20)->getVolume(), 0.1f, 1e-4);
    EXPECT_FLOAT_EQ(manager->getChannel(26)->getVolume(), 1.0f);
}

TEST_F(SoundManagerTest, FallOffAndFocusAtTheirDistances)
{
    bank("b.xml", "b", cue("c", "<file>tone.ogg</file>", true));
    build({"b.xml"}, preset("generic", "<cueCount>4</cueCount>"),
          "<focus><absoluteRangeMin>10</absoluteRangeMin><absoluteRangeMax>100</absoluteRangeMax>"
          "<rangeOffset>0.3</rangeOffset><volumeMax>1</volumeMax></focus>");
    // Ranges are squared. At 50 the focus range is 50 x 50 / 2 = 1250 and the inner one 0.3 of it,
    // 375. At 200 the result 20000 is limited to 100 x 100, and at 5 the result 12.5 is raised to
    // 10 x 10.
    struct Focus {
        float distance, range2, inner2;
    } focusCases[] = {{50, 1250, 375}, {200, 10000, 3000}, {5, 100, 30}};
    for (const Focus& c : focusCases) {
        focus_ = Ogre::Vector3(c.distance, 0, 0);
        manager->updateFocus();
        EXPECT_FLOAT_EQ(manager->focusRange2, c.range2) << c.distance;
        EXPECT_FLOAT_EQ(manager->innerFocusRange2, c.inner2) << c.distance;
    }
    focus_ = Ogre::Vector3::ZERO;
    manager->updateFocus();
    // Both ranges are made huge so that the focus does not lower the volume and only the fall-off
    // is measured. This must come after updateFocus(), which computes the same two fields.
    manager->innerFocusRange2 = 1.0e6f;
    manager->focusRange2 = 2.0e6f;
    // The manager mirrors x: a request at x = -25 plays at 25.
    play(-1, "b", "c", 44, Ogre::Vector3(-25, 0, 0));
    ASSERT_EQ(engine.getSoundCount(), 1u);
    // On the default line from 1 at distance 0 to 0 at 100, a distance of 25 gives 0.75.
    EXPECT_NEAR(engine.getSounds()[0]->getVolume(), 0.75f, 1e-5);
    play(-1, "b", "c", 44, Ogre::Vector3(-100, 0, 0));
    EXPECT_EQ(engine.getSoundCount(), 1u) << "a one-shot out of range is not played";
}

TEST(SoundCueMath, CrossfadeWeightsAtTheBandCentres)
{
    const std::vector<float> r{0.2f, 0.6f};
    struct Case {
        float b, first, second;
    } cases[] = {{0.4f, 0.5f, 0.5f}, {0.2f, 1.0f, 0.0f}, {0.6f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}, {0.9f, 0.0f, 1.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(SoundCue::crossfadeWeight(r, 0, 2, c.b), c.first, 1e-5) << c.b;
        EXPECT_NEAR(SoundCue::crossfadeWeight(r, 1, 2, c.b), c.second, 1e-5) << c.b;
    }
    // Equal centres give a step, never a division by zero.
    const std::vector<float> same{0.5f, 0.5f};
    // With both centres at 0.5, the first file has all the weight at 0.5 itself and the second
    // takes over above it.
    EXPECT_EQ(SoundCue::crossfadeWeight(same, 0, 2, 0.5f), 1.0f);
    EXPECT_EQ(SoundCue::crossfadeWeight(same, 1, 2, 0.6f), 1.0f);
    EXPECT_EQ(SoundCue::crossfadeWeight(same, 0, 2, 0.6f), 0.0f);
}

TEST_F(SoundManagerTest, FilterGainFollowsDistance)
{
    bank("b.xml", "b", cue("c", "<file>tone.ogg</file>", true, true));
    // The preset is written out because preset() fixes the range at 100, and the farthest case
    // here plays at 200.
    build({"b.xml"}, "<preset><id>generic</id><range>1000</range><cueCount>4</cueCount><filter>"
                     "<centerFrequency>4000</centerFrequency><bandwidth>12</bandwidth><dampening>12</dampening>"
                     "<minRange>50</minRange><maxRange>150</maxRange></filter><channelMixer/></preset>");
    manager->innerFocusRange2 = 1.0e9f;
    manager->focusRange2 = 2.0e9f;
    // The gain falls from 0 at minRange to minus the dampening at maxRange. At 100 it is -12 x
    // (100 - 50) / (150 - 50) = -6; nearer than 50 it stays 0 and beyond 150 it stays -12.
    struct Case {
        float distance, gain;
    } cases[] = {{40, 0}, {100, -6}, {200, -12}};
    for (const Case& c : cases) {
        play(-1, "b", "c", 44, Ogre::Vector3(-c.distance, 0, 0));
        bool found = false;
        // Looping cues of earlier cases are still active under the same object id, so the right
        // one is picked by its distance.
        for (auto& entry : manager->getChannel(44)->getActive())
            for (SoundCue* cueIn : entry.second)
                if (std::abs(cueIn->distance - c.distance) < 1e-3) {
                    EXPECT_NEAR(cueIn->filterGain(), c.gain, 1e-4) << c.distance;
                    found = true;
                }
        // Without this check a case whose cue never started would pass, as the gain would not be
        // compared at all.
        EXPECT_TRUE(found) << c.distance;
    }
}

TEST_F(SoundManagerTest, PathsOutsideTheWorkingFolderAreRefused)
{
    // The two entries reach the path check differently: file is joined to the bank's folder,
    // giving snd/../tone.ogg, while specificFile is passed on as the absolute path it is.
    bank("b.xml", "b", cue("up", "<file>../tone.ogg</file>") + cue("abs", "<specificFile>/etc/passwd</specificFile>"));
    build({"b.xml"}, preset("generic", "<cueCount>4</cueCount>"));
    play(1, "b", "up", 44);
    play(2, "b", "abs", 44);
    EXPECT_EQ(engine.getSoundCount(), 0u);
    EXPECT_EQ(sandbox.count("Could not load sound from file: snd/../tone.ogg"), 1u);
    EXPECT_EQ(sandbox.count("Could not load sound from file: /etc/passwd"), 1u);
}

TEST_F(SoundManagerTest, NoVariantTwiceInARowAndLoopsFadeIn)
{
    bank("b.xml", "b",
         cue("v", "<file>tone.ogg</file><file>tone2.ogg</file><file>tone3.ogg</file>") +
             cue("loop", "<file>tone.ogg</file>", false, true));
    // The pool of 64 has room for the 40 one-shots, which are never stepped to their end, and for
    // the loop after them.
    build({"b.xml"}, preset("generic", "<cueCount>64</cueCount><fadeChangeRate>300</fadeChangeRate>"));
    std::string last;
    // Three variants are enough to allow a different one each time; forty plays make a repeat very
    // likely if the last choice were not excluded.
    for (int i = 0; i < 40; ++i) {
        play(-1, "b", "v", 44);
        const std::string path = engine.getSounds().back()->getSoundSource()->getName();
        EXPECT_NE(path, last);
        last = path;
    }
    play(9, "b", "loop", 44);
    auto sound = engine.getSounds().back();
    EXPECT_TRUE(sound->isLooped());
    EXPECT_EQ(sound->getVolume(), 0.0f);
    // Ten steps are 150 of the 300 ms fade, which gives 0.5; the next ten complete it.
    for (int i = 0; i < 10; ++i)
        manager->step(15);
    EXPECT_NEAR(sound->getVolume(), 0.5f, 1e-4);
    for (int i = 0; i < 10; ++i)
        manager->step(15);
    EXPECT_FLOAT_EQ(sound->getVolume(), 1.0f);
}

TEST_F(SoundManagerTest, AStereoFileOfA3DCuePlaysIn2DAndKeepsItsDistanceVolume)
{
    sandbox.copy(std::string(VR_FIXTURES_DIR) + "/audio/tone_440_stereo.ogg", "snd/stereo.ogg");
    bank("b.xml", "b", cue("wide", "<file>stereo.ogg</file>", true) + cue("narrow", "<file>tone.ogg</file>", true));
    build({"b.xml"}, preset("generic", "<cueCount>4</cueCount>"));
    manager->innerFocusRange2 = 1.0e6f;
    manager->focusRange2 = 2.0e6f;
    // Both cues play at the same distance, so the mono file serves as the measure for the stereo
    // one.
    play(1, "b", "wide", 44, Ogre::Vector3(-25, 0, 0));
    play(2, "b", "narrow", 44, Ogre::Vector3(-25, 0, 0));
    ASSERT_EQ(engine.getSoundCount(), 2u);
    std::vector<std::string> plays;
    for (const std::string& call : engine.calls)
        if (call.rfind("play", 0) == 0)
            plays.push_back(call.substr(0, call.find(' ', 7)));
    EXPECT_EQ(plays, (std::vector<std::string>{"play2D snd/stereo.ogg", "play3D snd/tone.ogg"}));
    EXPECT_NEAR(engine.getSounds()[0]->getVolume(), 0.75f, 1e-5) << "the stereo file still falls off";
    EXPECT_NEAR(engine.getSounds()[1]->getVolume(), 0.75f, 1e-5);
}

TEST_F(SoundManagerTest, AOneShotStartsAtItsBeginningAtFullVolume)
{
    bank("b.xml", "b", cue("c", "<file>tone.ogg</file>"));
    // The fade time of 300 ms is there to show that it does not apply: looping layers fade in, a
    // one-shot begins at full volume.
    build({"b.xml"}, preset("generic", "<cueCount>2</cueCount><fadeChangeRate>300</fadeChangeRate>"));
    play(1, "b", "c", 44);
    ASSERT_EQ(engine.getSoundCount(), 1u);
    EXPECT_EQ(engine.getSounds()[0]->getPlayPosition(), 0.0);
    EXPECT_FLOAT_EQ(engine.getSounds()[0]->getVolume(), 1.0f);
    EXPECT_FALSE(engine.getSounds()[0]->getIsPaused()) << "unpaused once the channel has taken it";
}

TEST_F(SoundManagerTest, AStopAskedTwiceFadesOutOnce)
{
    bank("b.xml", "b", cue("loop", "<file>tone.ogg</file>", false, true));
    build({"b.xml"}, preset("generic", "<cueCount>2</cueCount><fadeChangeRate>100</fadeChangeRate>"));
    // The value multiplies the fade speed. With a fade of 100 ms and value 1, two steps take off
    // 0.3 and the third 0.15, giving 0.7 and 0.55. With value 2 the steps take off twice as much,
    // giving 0.4 and 0.1.
    struct Case {
        int command;
        float value;
        float afterFirst, afterSecond;
    } cases[] = {
        {SoundMessage::STOP_CUE, 1.0f, 0.7f, 0.55f},
        {SoundMessage::STOP_OBJECT_SOUNDS, 2.0f, 0.4f, 0.1f},
    };
    for (const Case& c : cases) {
        play(4, "b", "loop", 44);
        auto sound = engine.getSounds().back();
        // The loop must finish its own fade-in of 100 ms first, or the fade-out would not start
        // from 1.
        for (int i = 0; i < 10; ++i)
            manager->step(15);
        ASSERT_FLOAT_EQ(sound->getVolume(), 1.0f);
        auto stop = [&](int command, float value) {
            SoundMessage message(4, "b", "loop", 44, Ogre::Vector3::ZERO, Ogre::Vector3::ZERO, value);
            message.channel = command;
            manager->getSoundReceiver()->handleMessage(message);
        };
        stop(c.command, c.value);
        for (int i = 0; i < 2; ++i)
            manager->step(15);
        EXPECT_NEAR(sound->getVolume(), c.afterFirst, 1e-4) << c.command;
        // Neither a second command 3 (it looks for a cue not yet fading) nor a plain command 12 restarts it.
        stop(SoundMessage::STOP_CUE, 2.0f);
        // A restart would show in the next step: in the first case a switch to double speed would
        // leave 0.4 instead of 0.55, and in the second a return to plain speed would leave 0.25
        // instead of 0.1.
        stop(SoundMessage::STOP_OBJECT_SOUNDS, 1.0f);
        manager->step(15);
        EXPECT_NEAR(sound->getVolume(), c.afterSecond, 1e-4) << c.command << ": the fade goes on as it began";
        // This also lets the cue leave the channel, so the next case starts a fresh one for the
        // same object.
        for (int i = 0; i < 10; ++i)
            manager->step(15);
        EXPECT_EQ(manager->getChannel(44)->getActiveCount(), 0u);
    }
}

TEST_F(SoundManagerTest, ALayerPitchMovesAtItsChangeRate)
{
    // A change rate of 1000 moves the layer's pitch by 1 in 1000 ms. From 1.0 to 1.5 therefore
    // takes 500 ms, passing 1.25 at 250.
    bank("b.xml", "b",
         "<cue><id>hum</id><minPitch>0.8</minPitch><maxPitch>0.8</maxPitch><pitchChangeRate>1000</pitchChangeRate>"
         "<layers><layer><loop>true</loop><files><file>tone.ogg</file></files></layer></layers></cue>");
    build({"b.xml"}, preset("engine_fighter", "<cueCount>2</cueCount>"));
    ComplexSoundMessage start(3, "b", "hum", 20);
    start.channel = ComplexSoundMessage::PLAY;
    manager->getComplexReceiver()->handleMessage(start);
    ASSERT_EQ(engine.getSoundCount(), 1u);
    auto sound = engine.getSounds()[0];
    EXPECT_FLOAT_EQ(sound->getPlaybackSpeed(), 0.8f);
    // The list with 1.5 holds the new pitch for the cue's single layer. It is multiplied by the
    // cue's own pitch of 0.8, so the sound ends at 1.2.
    ComplexSoundMessage change(3, -1, "b", "hum", Ogre::Vector3::ZERO, Ogre::Vector3::ZERO, {}, {1.5f}, 20, false);
    change.channel = ComplexSoundMessage::UPDATE;
    manager->getComplexReceiver()->handleMessage(change);
    manager->step(250);
    EXPECT_NEAR(sound->getPlaybackSpeed(), 1.25f * 0.8f, 1e-4) << "half way after 250 ms";
    manager->step(250);
    EXPECT_NEAR(sound->getPlaybackSpeed(), 1.5f * 0.8f, 1e-4);
    manager->step(250);
    EXPECT_NEAR(sound->getPlaybackSpeed(), 1.5f * 0.8f, 1e-4) << "and stays there";
}

TEST_F(SoundManagerTest, StopSoundbankFadesOnlyThatBanksCues)
{
    bank("a.xml", "a", cue("loop", "<file>tone.ogg</file>", false, true));
    bank("b.xml", "b", cue("loop", "<file>tone2.ogg</file>", false, true));
    build({"a.xml", "b.xml"}, preset("generic", "<cueCount>4</cueCount><fadeChangeRate>30</fadeChangeRate>"));
    play(1, "a", "loop", 44);
    play(2, "b", "loop", 44);
    // The id that no bank has comes first, while both loops still play, so a stop that ignored the
    // id would be noticed.
    for (const char* id : {"unused", "a"}) {
        SoundMessage message(0, id, "", 44);
        message.channel = SoundMessage::STOP_SOUNDBANK;
        manager->getSoundReceiver()->handleMessage(message);
        for (int i = 0; i < 10; ++i)
            manager->step(15);
        if (std::string(id) == "unused") {
            EXPECT_EQ(manager->getChannel(44)->getActiveCount(), 2u) << "a bank no cue uses changes nothing";
        }
    }
    EXPECT_EQ(manager->getChannel(44)->getActiveCount(), 1u);
    // Sounds are listed in the order they were started: the first belongs to bank a, the second to
    // bank b.
    EXPECT_TRUE(engine.getSounds()[0]->isFinished());
    EXPECT_FALSE(engine.getSounds()[1]->isFinished());
}

TEST_F(SoundManagerTest, TheInterpolationFractionIsZeroWhileInterpolationIsOff)
{
    build({}, preset("generic", "<cueCount>1</cueCount>"));
    // The accessor returns a reference, so the test can put the clock at a known start.
    manager->getInterpolationClock() = 0.0f;
    manager->step(30);
    EXPECT_EQ(manager->getInterpolationFraction(), 0.0f);
    SoundMessage on(1);
    on.channel = SoundMessage::SET_INTERPOLATION;
    manager->getSoundReceiver()->handleMessage(on);
    // The clock also ran while interpolation was off, so the earlier 30 ms count: 30 + 20 = 50.
    manager->step(20);
    EXPECT_FLOAT_EQ(manager->getInterpolationFraction(), 0.5f) << "50 ms of a period of 100";
}

// Sound files are data anyone can edit: degenerate thresholds, curves and numbers never divide by zero.
TEST_F(SoundManagerTest, DegenerateMixerCurveAndNumbersStayFinite)
{
    bank("b.xml", "b", cue("c", "<file>tone.ogg</file>", true));
    // Two curve points share x = 20 and both thresholds are 0.5, so a plain interpolation in
    // either place would divide by a width of zero.
    build({"b.xml"},
          "<preset><id>explosion_small</id><range>100</range><priority>9</priority><cueCount>4</cueCount>"
          "<fadeChangeRate>nan</fadeChangeRate><fallOffCurve><point><x>20</x><y>0.9</y></point>"
          "<point><x>20</x><y>0.3</y></point></fallOffCurve><channelMixer><thresholdMin>0.5</thresholdMin>"
          "<thresholdMax>0.5</thresholdMax></channelMixer></preset>" +
              preset("engine_fighter", "<priority>1</priority><cueCount>2</cueCount>"));
    manager->innerFocusRange2 = 1.0e6f;
    manager->focusRange2 = 2.0e6f;
    SoundChannel* loud = manager->getChannel(26);
    EXPECT_FLOAT_EQ(loud->getPreset().fadeRate, 1.0f / 500.0f) << "a number that is not finite reads its default";
    EXPECT_EQ(sandbox.count("SoundLoader: fadeChangeRate is not a finite number, using its default"), 1u);
    // At 10 the volume is half way from 1 to 0.9. At 20 the later of the two points counts, giving
    // 0.3. At 60 it is half way from 0.3 at 20 down to 0 at 100, giving 0.15.
    struct Case {
        float distance, volume;
    } cases[] = {{10, 0.95f}, {20, 0.3f}, {60, 0.15f}};
    for (const Case& c : cases) {
        play(-1, "b", "c", 26, Ogre::Vector3(-c.distance, 0, 0));
        EXPECT_NEAR(engine.getSounds().back()->getVolume(), c.volume, 1e-5) << "at " << c.distance;
    }
    for (int i = 0; i < 40; ++i)
        manager->step(15);
    EXPECT_FLOAT_EQ(loud->getMixerFactor(), 0.1f) << "above the minimum it ducks fully";
    EXPECT_NEAR(manager->getChannel(20)->getVolume(), 0.1f, 1e-4);
}

TEST_F(SoundManagerTest, UnloadingDropsTheSourcesNoActiveCueUses)
{
    // The three cues cover a source in use, one opened but finished, and one that was never
    // opened.
    bank("b.xml", "b",
         cue("loop", "<file>tone.ogg</file>", false, true) + cue("once", "<file>tone2.ogg</file>") +
             cue("never", "<file>tone3.ogg</file>"));
    build({"b.xml"}, preset("generic", "<cueCount>4</cueCount>"));
    play(1, "b", "loop", 44);
    play(2, "b", "once", 44);
    SteppedClock::advanceMs(1500);
    manager->step(15);
    manager->step(15);
    ASSERT_EQ(manager->getChannel(44)->getActiveCount(), 1u) << "the one-shot has finished";
    // Earlier calls are dropped so that the comparison sees only what the unloading asks of the
    // engine.
    engine.calls.clear();
    manager->unloadUnusedSources();
    EXPECT_EQ(engine.calls, std::vector<std::string>{"removeSoundSource snd/tone2.ogg"})
        << "the looping cue's file stays, a file never opened is not asked for";
    EXPECT_EQ(engine.getSoundSource("snd/tone2.ogg", false), nullptr);
    EXPECT_NE(engine.getSoundSource("snd/tone.ogg", false), nullptr);
}

TEST_F(SoundManagerTest, AnEmptyBankOrCueNameIsLoggedAndDropped)
{
    bank("b.xml", "b", cue("c", "<file>tone.ogg</file>"));
    build({"b.xml"}, preset("generic", "<cueCount>4</cueCount>"));
    // Either name alone being empty is enough, and both cases share one log line, hence the count
    // of 2.
    play(1, "", "c", 44);
    play(1, "b", "", 44);
    EXPECT_EQ(sandbox.count("A sound cue could not be found! Either soundbank name or cue name was empty!"), 2u);
    EXPECT_EQ(engine.getSoundCount(), 0u);
}

TEST_F(SoundManagerTest, ALoopingLayerStartsAtARandomPointOfItsLength)
{
    bank("b.xml", "b", cue("loop", "<file>tone.ogg</file>", false, true));
    // The pool has a place for each of the 16 objects, so each play opens a new sound.
    build({"b.xml"}, preset("generic", "<cueCount>16</cueCount>"));
    std::set<double> starts;
    for (int object = 1; object <= 16; ++object) {
        play(object, "b", "loop", 44);
        auto sound = engine.getSounds().back();
        const double at = sound->getPlayPosition();
        EXPECT_GE(at, 0.0);
        EXPECT_LT(at, sound->getPlayLength());
        EXPECT_EQ(at, std::floor(at)) << "whole milliseconds";
        starts.insert(at);
    }
    // The starts are random and may repeat, so the test asks for at least nine different ones and
    // not for sixteen.
    EXPECT_GT(starts.size(), 8u) << "the starts are spread over the length";
}

} // namespace

// ---- timed cues: the special fader of the camera's motion sound ----

namespace {

// The pitch limits inside specialFader are the ones the trigger intensity moves between; the cue's
// own pitch is fixed at 1 so that it does not change the result. The looping layer keeps the sound
// alive while its level is 0.
std::string timedCue(int fadeIn, int fadeOut, int hold, bool silent, float minPitch = 1.0f, float maxPitch = 1.0f)
{
    return "<cue><id>hum</id><sound3D>false</sound3D><minPitch>1</minPitch><maxPitch>1</maxPitch><specialFader>"
           "<fadeInSpeed>" + std::to_string(fadeIn) + "</fadeInSpeed><fadeOutSpeed>" + std::to_string(fadeOut) +
           "</fadeOutSpeed><hold>" + std::to_string(hold) + "</hold><silentStart>" + (silent ? "true" : "false") +
           "</silentStart><minPitch>" + std::to_string(minPitch) + "</minPitch><maxPitch>" +
           std::to_string(maxPitch) + "</maxPitch></specialFader><layers><layer><loop>true</loop><files>"
           "<file>tone.ogg</file></files></layer></layers></cue>";
}

} // namespace

// The helpers agree on object 7, bank camera, cue hum and category 44, so one that changes any of
// these must change in all of them.
class TimedSoundCueTest : public SoundManagerTest {
protected:
    // The looping layer fades in over fadeInMs of the channel.
    void start(const std::string& definition, int fadeInMs = 10)
    {
        bank("cam.xml", "camera", definition);
        // The same fadeChangeRate also sets how long a stopped cue takes to fade out.
        build({"cam.xml"}, preset("generic", "<cueCount>2</cueCount><fadeChangeRate>" + std::to_string(fadeInMs) +
                                                 "</fadeChangeRate>"));
        play(7, "camera", "hum", 44);
        sound = engine.getSounds().back();
    }
    // The default of 30 ms exceeds the default fade-in of 10 ms. It has to pass before trigger(),
    // since triggers during the fade-in are ignored.
    void settleFadeIn(int ms = 30)
    {
        for (int t = 0; t < ms; t += 10)
            tick();
    }
    // The audio clock and the cue's own clock move together.
    void tick(int ms = 10)
    {
        SteppedClock::advanceMs(ms);
        manager->step(static_cast<float>(ms));
    }
    void trigger(float value)
    {
        SoundMessage message(7, "camera", "hum", 44, Ogre::Vector3::ZERO, Ogre::Vector3::ZERO, value);
        message.channel = SoundMessage::TRIGGER_CUE;
        manager->getSoundReceiver()->handleMessage(message);
    }
    // Looks the cue up anew at each call and returns null once it has left the channel, so tests
    // should not keep the pointer across ticks. Within this fixture the name hides the free
    // function cue() that writes XML.
    TimedSoundCue* cue() const
    {
        const auto& active = manager->getChannel(44)->getActive();
        auto found = active.find(7);
        return found == active.end() || found->second.empty() ? nullptr
                                                                : dynamic_cast<TimedSoundCue*>(found->second[0]);
    }
    std::shared_ptr<ISound> sound;
};

TEST_F(TimedSoundCueTest, TheLevelRisesInTimesSetByTheIntensityAndStopsAtIt)
{
    // At intensity 1 the rise takes 200 ms. At 0.5 the rate is 1/600, so 150 ms give 0.25 and 300
    // ms reach 0.5, where the level stops. A trigger of 1.7 counts as 1.
    struct Case {
        float trigger;
        int atMs;
        float level;
    } cases[] = {
        {1.0f, 100, 0.5f}, {1.0f, 200, 1.0f}, {1.0f, 400, 1.0f},
        // 1 / (0.5 x 800 + 200) a millisecond, held at 0.5.
        {0.5f, 300, 0.5f}, {0.5f, 150, 0.25f}, {0.5f, 600, 0.5f},
        {1.7f, 200, 1.0f}, {1.7f, 100, 0.5f},
    };
    for (const Case& c : cases) {
        // Each case builds a new manager and cue, so no level is left over. The hold of 2000 ms
        // outlasts the longest case of 600, so no fall begins.
        start(timedCue(200, 1000, 2000, true));
        settleFadeIn();
        ASSERT_NE(cue(), nullptr);
        EXPECT_EQ(cue()->getLevel(), 0.0f) << "silent until the first trigger";
        EXPECT_EQ(sound->getVolume(), 0.0f);
        trigger(c.trigger);
        EXPECT_EQ(cue()->getIntensity(), std::min(c.trigger, 1.0f));
        for (int t = 0; t < c.atMs; t += 10)
            tick();
        EXPECT_NEAR(cue()->getLevel(), c.level, 1e-3) << c.trigger << " at " << c.atMs;
        EXPECT_NEAR(sound->getVolume(), c.level, 1e-3) << "the level is a factor of the sound's volume";
    }
}

TEST_F(TimedSoundCueTest, AfterTheHoldTheLevelFallsAndItsQuietTailIsEightTimesSlower)
{
    start(timedCue(200, 1000, 300, true));
    settleFadeIn();
    trigger(1.0f);
    // The 310 ms cover the rise of 200 and go just past the hold of 300, but the level has not yet
    // begun to fall.
    for (int t = 0; t < 310; t += 10)
        tick();
    ASSERT_FALSE(cue()->isRising());
    EXPECT_FLOAT_EQ(cue()->getLevel(), 1.0f);
    // 400 ms at 1/1000 a millisecond take off 0.4.
    for (int i = 0; i < 40; ++i)
        tick();
    EXPECT_NEAR(cue()->getLevel(), 0.6f, 1e-3) << "1 / fadeOut a millisecond";
    while (cue()->getLevel() >= 0.2f)
        tick();
    const float tail = cue()->getLevel();
    // Below 0.2 the rate is 1/8000, so these 80 ms take off only 0.01.
    for (int i = 0; i < 8; ++i)
        tick();
    EXPECT_NEAR(tail - cue()->getLevel(), 80.0f / 8000.0f, 1e-4);
    // From 0.2 the tail needs about 1600 ms, or 160 ticks, so 200 are enough and still bound the
    // loop.
    for (int i = 0; i < 200 && cue()->isActive(); ++i)
        tick();
    EXPECT_FALSE(cue()->isActive());
    EXPECT_FALSE(cue()->isTriggered());
    EXPECT_EQ(cue()->getLevel(), 0.0f);
    EXPECT_EQ(sound->getVolume(), 0.0f);
    EXPECT_FALSE(sound->isFinished()) << "silent, the loop plays on until the cue is stopped";
    trigger(0.5f);
    EXPECT_TRUE(cue()->isTriggered()) << "triggered again at the next request";
}

TEST_F(TimedSoundCueTest, TriggersDuringTheFadeInAreIgnoredAndThePitchFollowsTheIntensityAtOnce)
{
    // The channel's fade-in is lengthened to 300 ms so that the first trigger falls inside it.
    start(timedCue(200, 1000, 2000, true, 0.8f, 1.2f), 300);
    trigger(0.5f);
    tick();
    EXPECT_FALSE(cue()->isActive()) << "the looping layer still fades in";
    settleFadeIn(300);
    trigger(0.5f);
    tick();
    EXPECT_TRUE(cue()->isActive());
    // Intensity 0.5 is half way between 0.8 and 1.2, so the speed is 1.0 after one tick, while the
    // level has risen by only about 0.017.
    EXPECT_FLOAT_EQ(sound->getPlaybackSpeed(), 1.0f);
    EXPECT_LT(cue()->getLevel(), 0.1f) << "the level is still rising";
    trigger(1.0f);
    tick();
    EXPECT_FLOAT_EQ(sound->getPlaybackSpeed(), 1.2f);
}

TEST_F(TimedSoundCueTest, WithoutSilentStartItPlaysAtFullLevelUntilAHoldHasPassed)
{
    start(timedCue(200, 1000, 300, false));
    settleFadeIn();
    EXPECT_FLOAT_EQ(cue()->getLevel(), 1.0f);
    EXPECT_FLOAT_EQ(sound->getVolume(), 1.0f);
    // 500 ms is longer than the hold of 300, so a hold counted from the start of the cue would
    // already have let the level drop.
    for (int i = 0; i < 50; ++i)
        tick();
    EXPECT_FLOAT_EQ(cue()->getLevel(), 1.0f) << "no trigger yet: nothing falls";
    trigger(0.5f);
    // The intensity of 0.5 lies below the present level, so it falls at 1/1000 a millisecond: 100
    // ms take it to 0.9.
    for (int i = 0; i < 10; ++i)
        tick();
    EXPECT_NEAR(cue()->getLevel(), 0.9f, 1e-3) << "down toward the intensity at 1 / fadeOut";
}

TEST_F(TimedSoundCueTest, MadePerRequestOutsideThePoolAndGoneAfterItsFadeOut)
{
    start(timedCue(200, 1000, 300, true), 100);
    SoundChannel* channel = manager->getChannel(44);
    // A pooled cue would have left one place here; the count stays 2 while the cue plays and after
    // it has gone.
    EXPECT_EQ(channel->getPoolSize(), 2u) << "the pool is untouched";
    settleFadeIn(100);
    trigger(1.0f);
    // Half of the 200 ms rise, so the level stops between its limits, where a change in either
    // direction would show.
    for (int i = 0; i < 10; ++i)
        tick();
    const float level = cue()->getLevel();
    SoundMessage stop(7, 1.0f);
    stop.channel = SoundMessage::STOP_OBJECT_SOUNDS;
    manager->getSoundReceiver()->handleMessage(stop);
    tick();
    ASSERT_NE(cue(), nullptr);
    EXPECT_FALSE(cue()->isActive());
    EXPECT_FLOAT_EQ(cue()->getLevel(), level) << "the level holds while the cue fades out";
    trigger(1.0f);
    EXPECT_FALSE(cue()->isActive()) << "no trigger while fading out";
    // With the tick above this makes 160 ms, longer than the channel's fade of 100.
    for (int i = 0; i < 15; ++i)
        tick();
    EXPECT_EQ(cue(), nullptr);
    EXPECT_EQ(channel->getActiveCount(), 0u);
    EXPECT_EQ(channel->getPoolSize(), 2u);
    EXPECT_TRUE(sound->isFinished());
}

TEST_F(TimedSoundCueTest, ZeroFadeTimesAndANonNumberTriggerNeverDivideByZeroOrPoisonTheLevel)
{
    start(timedCue(0, 0, 50, true));
    settleFadeIn();
    trigger(0.5f);
    tick();
    EXPECT_FLOAT_EQ(cue()->getLevel(), 0.5f) << "a fade-in of 0 reaches the intensity at once";
    // Together with the first tick this makes 90 ms, past the hold of 50.
    for (int i = 0; i < 8; ++i)
        tick();
    EXPECT_EQ(cue()->getLevel(), 0.0f) << "a fade-out of 0 falls at once after the hold";
    // Only finiteness is checked, since a value that is not a number would otherwise spread from
    // the level to the sound's volume; which level results is left open.
    trigger(std::nanf(""));
    tick();
    EXPECT_TRUE(std::isfinite(cue()->getLevel()));
    EXPECT_TRUE(std::isfinite(sound->getVolume()));
}
