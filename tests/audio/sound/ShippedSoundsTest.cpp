// The shipped sound files through the real loader: every category has a channel, every race GUI bank holds
// every cue the widgets and GUI files name, and every file a layer names opens and decodes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <utility>

#include "audio/AudioTestSupport.h"
#include "audio/SoundMessage.h"
#include "audio/device/ISoundSource.h"
#include "audio/device/RecordingSoundEngine.h"
#include "audio/sound/SoundChannel.h"
#include "audio/sound/SoundManager.h"
#include "audio/sound/TimedSoundCue.h"
#include "core/SoundCategory.h"
#include "core/XmlDocumentLoader.h"

namespace {

std::string childText(const TiXmlElement* parent, const char* name)
{
    // A null parent, a missing child and a child without text all give an empty string, so callers
    // can chain lookups without checks.
    const TiXmlElement* element = parent ? parent->FirstChildElement(name) : nullptr;
    return element && element->GetText() ? element->GetText() : "";
}

// What the ship data files ask of the sound banks: every (bank, cue) and every category name.
struct ShipDataSounds {
    // Sets, because many records name the same sound and one check of each is enough.
    std::set<std::pair<std::string, std::string>> cues;
    std::set<std::string> categories;

    // A cue belongs to the nearest enclosing element that names a soundbank.
    void visit(const TiXmlElement& element, std::string bank)
    {
        // The element's own bank replaces the inherited one for everything below it. The bank is
        // passed by value, so the change does not reach siblings. A cue deep inside a weapon's
        // sounds block is thus filed under the weapon's bank.
        const std::string own = childText(&element, "soundbank");
        if (!own.empty())
            bank = own;
        for (const TiXmlElement* c = element.FirstChildElement(); c; c = c->NextSiblingElement()) {
            const std::string name = c->Value();
            const std::string value = c->GetText() ? c->GetText() : "";
            if (name == "cue" && !value.empty())
                cues.insert({bank, value});
            // The shortened ending matches both \"category\" and \"soundCategory\", whatever the
            // case of the C. The length check comes first because size() - 7 would wrap around for
            // a shorter name.
            if (name.size() >= 7 && name.compare(name.size() - 7, 7, "ategory") == 0 && !value.empty() &&
                value != "unknown")
                categories.insert(value);
            visit(*c, bank);
        }
    }
};

class ShippedSoundsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The shipped files are named relative to the content folder, so the tests run from there.
        // The old folder is remembered because the working directory belongs to the whole process
        // and later tests rely on it.
        previous = std::filesystem::current_path();
        std::filesystem::current_path(VR_CONTENT_DIR);
        // Built only after the change of folder, since loading the banks depends on it.
        manager.reset(new SoundManager(engine, volume, listener, focus, period));
    }
    void TearDown() override
    {
        // The manager goes first, while its engine and the content folder are still in place.
        manager.reset();
        std::filesystem::current_path(previous);
    }

    SteppedClock clock;
    AudioSandbox sandbox;
    std::filesystem::path previous;
    RecordingSoundEngine engine;
    float volume = 1.0f, period = 100.0f;
    Ogre::Vector3 listener = Ogre::Vector3::ZERO, focus = Ogre::Vector3::ZERO;
    std::unique_ptr<SoundManager> manager;
};

TEST_F(ShippedSoundsTest, EveryCategoryHasAChannelAndTheLoaderLogsNothing)
{
    // SOUND_CATEGORY_NONE comes right after the last real category, so it serves as the end of the
    // loop.
    for (int category = 0; category < SOUND_CATEGORY_NONE; ++category)
        EXPECT_NE(manager->getChannel(category), nullptr) << soundCategoryName(category);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(sandbox.lines().empty()) << sandbox.lines().front();
    // The GUI sits above the battle, so no battle channel ducks it.
    const float gui = manager->getChannel(44)->getPriority();
    // A channel of higher priority ducks those below it. Every category from 0 to 42 must
    // therefore stay strictly under the GUI's 44; an equal priority would fail too.
    for (int category = 0; category < 43; ++category)
        EXPECT_LT(manager->getChannel(category)->getPriority(), gui) << soundCategoryName(category);
    EXPECT_GT(manager->getChannel(26)->getPriority(), manager->getChannel(20)->getPriority())
        << "explosions duck engines";
}

TEST_F(ShippedSoundsTest, EveryRaceGuiBankHoldsEveryGuiCue)
{
    const char* const cues[] = {"entered", "confirmed", "confirmed_02", "confirmed_03", "abort", "error", "warning",
                                "toggle_on", "toggle_off", "list_over", "list_select", "open", "close",
                                "tabbed_panel", "drag_snap", "drag_start", "drag_loop", "drag_abort",
                                "construction_start"};
    for (const char* race : {"humans", "xor", "arthrox"}) {
        // The name \"gui\" stands for the bank of the selected race, so the lookups below reach a
        // different bank in each round.
        manager->selectSoundbank(race);
        ASSERT_NE(manager->getRaceGuiBank(), nullptr) << race;
        // Makes sure that the selection took effect; otherwise the cues of one race could be
        // checked three times over.
        EXPECT_EQ(manager->getRaceGuiBank()->raceGuiBank, race);
        for (const char* cue : cues) {
            const CueDefinition* found = manager->findCue("gui", cue);
            ASSERT_NE(found, nullptr) << race << " " << cue;
            // The two limits must form a usable range: above zero, and the upper one not below the
            // lower.
            EXPECT_GT(found->minPitch, 0.0f) << race << " " << cue;
            EXPECT_GE(found->maxPitch, found->minPitch) << race << " " << cue;
        }
    }
}

// Every cue a shipped GUI file gives an element in its sounds block is in all three race banks.
TEST_F(ShippedSoundsTest, EveryCueTheShippedGuiFilesNameIsInEveryRaceBank)
{
    std::set<std::string> named;
    // A std::function, because the lambda calls itself and needs a name to do so. It captures by
    // reference, so all files add to the same set.
    std::function<void(const TiXmlElement&)> visit = [&](const TiXmlElement& element) {
        for (const TiXmlElement* c = element.FirstChildElement(); c; c = c->NextSiblingElement()) {
            // Each child of a sounds block holds a cue name as its text. The text \"none\" stands
            // for no sound and is no cue to look for.
            if (c->ValueStr() == "sounds")
                for (const TiXmlElement* sound = c->FirstChildElement(); sound; sound = sound->NextSiblingElement())
                    if (sound->GetText() && std::string(sound->GetText()) != "none")
                        named.insert(sound->GetText());
            visit(*c);
        }
    };
    for (const auto& entry : std::filesystem::recursive_directory_iterator("gui")) {
        if (entry.path().extension() != ".xml")
            continue;
        TiXmlDocument document;
        // A document that does not load or has no root is passed over, as this test is about cue
        // names only.
        if (loadXmlDocument(document, entry.path().string()) && document.RootElement())
            visit(*document.RootElement());
    }
    // Guards the loops below: with an empty set they would check nothing and still pass.
    EXPECT_TRUE(named.count("entered") && named.count("confirmed")) << "the GUI files name their sounds";
    for (const char* race : {"humans", "xor", "arthrox"}) {
        manager->selectSoundbank(race);
        for (const std::string& cue : named)
            EXPECT_NE(manager->findCue("gui", cue), nullptr) << race << " " << cue;
    }
}

TEST_F(ShippedSoundsTest, EveryFileALayerNamesDecodesAndThreeDimensionalCuesAreMono)
{
    // Counts the files so that banks without any cannot pass as a success.
    size_t files = 0;
    for (const auto& bank : manager->getSoundbanks())
        for (const auto& cue : bank.second->cues)
            for (const auto& layer : cue.second->layers) {
                // A cue is made of layers, a layer of variants and a variant of file paths. A
                // layer without variants would have nothing to play.
                EXPECT_FALSE(layer.variants.empty()) << bank.first << " " << cue.first;
                for (const auto& variant : layer.variants)
                    for (const std::string& path : variant) {
                        ++files;
                        // With true the engine loads the file if it does not hold it yet, so this
                        // line is where a missing or broken file shows up.
                        ISoundSource* source = engine.getSoundSource(path, true);
                        ASSERT_NE(source, nullptr) << path;
                        EXPECT_GT(source->getPlayLength(), 0.0) << path;
                        // OpenAL places only mono buffers in space; a stereo file would be heard
                        // from everywhere at once.
                        if (cue.second->is3D) {
                            EXPECT_EQ(source->getChannelCount(), 1) << path;
                        }
                    }
            }
    EXPECT_GT(files, 0u);
}

TEST_F(ShippedSoundsTest, EverySoundTheShipDataNamesHasACueAndEveryCategoryAChannel)
{
    ShipDataSounds named;
    std::set<std::string> extensions;
    // Collected before the hulls are read, because the names of the engine cues are built from the
    // extensions found here.
    for (const char* file : {"data/weapontemplates.xml", "data/explosiontemplates.xml", "data/shipcomponents.xml"}) {
        TiXmlDocument document;
        ASSERT_TRUE(loadXmlDocument(document, file)) << file;
        named.visit(*document.RootElement(), "");
        for (const TiXmlElement* record = document.RootElement()->FirstChildElement(); record;
             record = record->NextSiblingElement()) {
            const std::string extension = childText(record, "soundCueExtension");
            if (!extension.empty())
                extensions.insert(extension);
        }
    }
    // A hull plays its engine cue, or the variant its strongest engine names, and its impact cues.
    TiXmlDocument hulls;
    ASSERT_TRUE(loadXmlDocument(hulls, "data/shiphulldata.xml"));
    size_t hullCount = 0;
    for (const TiXmlElement* hull = hulls.RootElement()->FirstChildElement(); hull; hull = hull->NextSiblingElement()) {
        const std::string engines = childText(hull, "enginesoundbank"), engine = childText(hull, "enginesoundcue");
        if (!engine.empty()) {
            ++hullCount;
            named.cues.insert({engines, engine});
            // Every hull is paired with every extension: a hull whose cue is \"a\" and an
            // extension \"b\" demand both \"a\" and \"a_b\" from the hull's bank. A new extension
            // therefore needs a cue for each hull engine.
            for (const std::string& extension : extensions)
                named.cues.insert({engines, engine + "_" + extension});
        }
        const std::string impacts = childText(hull, "impactSoundbank");
        // A hull may leave out an impact sound; only the ones it names are demanded.
        for (const char* key : {"soundImpactLight", "soundImpactMedium", "soundImpactHeavy"})
            if (!childText(hull, key).empty())
                named.cues.insert({impacts, childText(hull, key)});
        const std::string category = childText(hull, "soundCategory");
        if (!category.empty())
            named.categories.insert(category);
        // The hull's category is the channel its engine plays in: an engine channel, which the battle's
        // impacts and explosions duck and whose hum never ducks the weapons.
        const int engineChannel = soundCategoryFromName(category);
        // Compares category numbers, which relies on the engine categories standing together in
        // the enumeration, from engine_fighter up to engine_capital_large. One inserted between
        // them that is no engine would be let through.
        if (!engine.empty())
            EXPECT_TRUE(engineChannel >= soundCategoryFromName("engine_fighter") &&
                        engineChannel <= soundCategoryFromName("engine_capital_large"))
                << childText(hull, "id") << " " << category;
    }
    // Without hulls or extensions the set would lack the engine cues, and the checks below would
    // prove little.
    ASSERT_GT(hullCount, 0u);
    ASSERT_FALSE(extensions.empty());
    std::set<std::string> banks;
    for (const auto& entry : named.cues) {
        banks.insert(entry.first);
        const CueDefinition* cue = manager->findCue(entry.first, entry.second);
        ASSERT_NE(cue, nullptr) << entry.first << " " << entry.second;
        EXPECT_TRUE(cue->is3D) << "battle sounds sound from where they are: " << entry.second;
        EXPECT_GT(cue->minPitch, 0.0f) << entry.second;
    }
    // Compares the whole set, so a bank name that is misspelt or new to the data fails here, as
    // does one of the four no longer used.
    EXPECT_EQ(banks, (std::set<std::string>{"Weapons", "Explosions", "Engines", "Impacts"}));
    EXPECT_TRUE(sandbox.lines().empty()) << sandbox.lines().front();
    for (const std::string& name : named.categories) {
        const int category = soundCategoryFromName(name);
        // A name the program does not know must not reach getChannel, so the number is checked
        // against the end of the real categories first.
        ASSERT_LT(category, SOUND_CATEGORY_NONE) << name;
        EXPECT_NE(manager->getChannel(category), nullptr) << name;
    }
}

// A weapon model plays its component's "fire" sound at every shot: each weapon names one, 3-D, on a weapon
// channel of its own kind (no weapon is silent in battle).
TEST_F(ShippedSoundsTest, EveryWeaponComponentFiresACueOfTheWeaponsBank)
{
    TiXmlDocument document;
    ASSERT_TRUE(loadXmlDocument(document, "data/shipcomponents.xml"));
    size_t weapons = 0;
    for (const TiXmlElement* weapon = document.RootElement()->FirstChildElement("weapon"); weapon;
         weapon = weapon->NextSiblingElement("weapon")) {
        ++weapons;
        const std::string id = childText(weapon, "id");
        std::string fire;
        const TiXmlElement* sounds = weapon->FirstChildElement("sounds");
        // A weapon without a sounds block skips the loop and leaves the name empty, which the next
        // ASSERT reports with the weapon's id. If several sounds are called \"fire\", the last one
        // counts.
        for (const TiXmlElement* sound = sounds ? sounds->FirstChildElement("sound") : nullptr; sound;
             sound = sound->NextSiblingElement("sound"))
            if (childText(sound, "name") == "fire")
                fire = childText(sound, "cue");
        ASSERT_FALSE(fire.empty()) << id << " has no fire sound";
        const CueDefinition* cue = manager->findCue(childText(weapon, "soundbank"), fire);
        ASSERT_NE(cue, nullptr) << id << " " << fire;
        EXPECT_TRUE(cue->is3D) << id;
        const int category = soundCategoryFromName(childText(weapon, "soundCategory"));
        // Channel names begin with the weapon type, except that rockets play on channels beginning
        // with \"missile_launch\".
        const std::string kind = childText(weapon, "weaponType") == "rocket" ? "missile_launch" : childText(weapon, "weaponType");
        // rfind with position 0 can match only at the very start, so this asks whether the
        // channel's name begins with the kind.
        EXPECT_EQ(std::string(soundCategoryName(category)).rfind(kind, 0), 0u) << id << " plays on " << soundCategoryName(category);
    }
    EXPECT_GT(weapons, 0u);
}

TEST_F(ShippedSoundsTest, TheCameraHumsThroughATimedCueAndThePlanetScreenHasItsAmbience)
{
    const CueDefinition* camera = manager->findCue("camera", "camera_movement");
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->hasSpecialFader);
    EXPECT_TRUE(camera->hasLoopingLayer);
    EXPECT_TRUE(camera->silentStart) << "quiet until the camera moves";
    // The hum has to die away faster than it rises.
    EXPECT_GT(camera->fadeOutSpeed, camera->fadeInSpeed);
    EXPECT_GT(camera->specialMinPitch, 0.0f);

    // The camera's road: play, then a trigger a frame; the hum rises with the motion and dies away after.
    SoundMessage start(1, "camera", "camera_movement", 44);
    // The message goes straight to the receiver without a dispatcher, so the channel a broadcast
    // would supply is set by hand.
    start.channel = SoundMessage::PLAY_CUE;
    manager->getSoundReceiver()->handleMessage(start);
    // 300 ms with no trigger, in which the cue must stay alive although it is silent.
    for (int i = 0; i < 20; ++i) {
        SteppedClock::advanceMs(15);
        manager->step(15);
    }
    const auto& active = manager->getChannel(44)->getActive();
    // The first argument of the message, 1, is the key under which the channel keeps the cue. The
    // ASSERT protects at() and front() below.
    ASSERT_EQ(active.count(1), 1u);
    // Gives null unless the manager built a timed cue, the kind that has a level to follow.
    auto* cue = dynamic_cast<TimedSoundCue*>(active.at(1).front());
    ASSERT_NE(cue, nullptr);
    float loudest = 0.0f;
    // 600 ms of motion with a fresh trigger in each step, as the camera sends one a frame.
    for (int i = 0; i < 40; ++i) {
        SoundMessage motion(1, "camera", "camera_movement", 0.8f);
        motion.channel = SoundMessage::TRIGGER_CUE;
        manager->getSoundReceiver()->handleMessage(motion);
        SteppedClock::advanceMs(15);
        manager->step(15);
        loudest = std::max(loudest, cue->getLevel());
    }
    // The highest level seen equals the strength of the trigger, so the fade reaches 0.8 and does
    // not overshoot it.
    EXPECT_NEAR(loudest, 0.8f, 1e-3);
    // Ends as soon as the cue goes inactive. The limit of 400 steps, or 6 seconds, keeps a cue
    // that never fades from hanging the test.
    for (int i = 0; i < 400 && cue->isActive(); ++i) {
        SteppedClock::advanceMs(15);
        manager->step(15);
    }
    EXPECT_EQ(cue->getLevel(), 0.0f) << "silent once the camera has stopped";

    const CueDefinition* ground = manager->findCue("planets", "planet_static");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->layers.size(), 4u) << "ice, rock, vegetation and water";
    for (const char* id : {"planet_type_solid", "planet_type_gas", "planet_dynamic_pollution",
                           "planet_dynamic_urban_humans", "planet_dynamic_urban_xor", "planet_dynamic_urban_arthrox"}) {
        const CueDefinition* ambience = manager->findCue("planets", id);
        ASSERT_NE(ambience, nullptr) << id;
        EXPECT_TRUE(ambience->hasLoopingLayer) << id;
    }
    for (const char* race : {"humans", "xor", "arthrox"}) {
        // The closing sound belongs to the race's own GUI bank, not to \"planets\", so it has to
        // be looked up once for each race.
        manager->selectSoundbank(race);
        EXPECT_NE(manager->findCue("gui", "planet_management_close"), nullptr) << race;
    }
}

} // namespace
