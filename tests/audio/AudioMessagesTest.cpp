/*
 * Checks what each way of building a sound, music or audio system message puts into its fields,
 * and what the remaining fields default to. A fields() overload per message type prints the whole
 * message as one line, which is compared with a literal, so a value landing in the wrong field
 * shows as well as a missing one. The tests walk tables of messages and print the clone of each
 * too, which must give the same line. The last test covers the sound category names in both
 * directions.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "audio/AudioSystemMessage.h"
#include "audio/ComplexSoundMessage.h"
#include "audio/MusicMessage.h"
#include "audio/SoundMessage.h"
#include "core/SoundCategory.h"

namespace {

std::string v(const Ogre::Vector3& p)
{
    std::ostringstream out;
    out << p.x << "," << p.y << "," << p.z;
    return out.str();
}

// The part common to all messages. One that has not been broadcast has -1 for both ids and for the
// channel, so the expected lines begin with the type id and three times -1.
std::string head(const GameMessage& m)
{
    return std::to_string(m.typeId) + "/" + std::to_string(m.firstId) + "/" + std::to_string(m.secondId) + "/" +
           std::to_string(m.channel);
}

std::string fields(const SoundMessage& m)
{
    // Default stream formatting drops trailing zeros and prints bools as digits: 1.0f appears as
    // 1, 0.5f as 0.5, true as 1.
    std::ostringstream out;
    out << head(m) << " bank=" << m.soundBank << " cue=" << m.cue << " pos=" << v(m.position)
        << " vel=" << v(m.velocity) << " obj=" << m.objectId << " inst=" << m.instanceId << " mode=" << m.mode
        << " value=" << m.value << " cat=" << m.category;
    return out.str();
}

std::string fields(const AudioSystemMessage& m)
{
    std::ostringstream out;
    out << head(m) << " value=" << m.value << " flag=" << m.flag << " pos=" << v(m.position)
        << " look=" << v(m.lookDirection) << " vel=" << v(m.velocity) << " up=" << v(m.up);
    return out.str();
}

std::string fields(const MusicMessage& m)
{
    std::ostringstream out;
    out << head(m) << " intensity=" << m.intensity << " name=" << m.name << " pos=" << v(m.position)
        << " flag=" << m.flag << " theme=" << m.themeId << " kind=" << m.eventKind;
    return out.str();
}

std::string fields(const ComplexSoundMessage& m)
{
    std::ostringstream out;
    out << head(m) << " obj=" << m.objectId << " inst=" << m.instanceId << " bank=" << m.soundBank
        << " cue=" << m.cue << " pos=" << v(m.position) << " vel=" << v(m.velocity) << " volumes=";
    // Each layer value ends with a semicolon, so the text also shows the length of the list:
    // "1;0.5;" is two layers and an empty list prints nothing.
    for (float f : m.layerVolumes)
        out << f << ";";
    out << " pitches=";
    for (float f : m.layerPitches)
        out << f << ";";
    out << " reset=" << m.resetPitches << " cat=" << m.category;
    return out.str();
}

// P and V share no component, so swapped position and velocity arguments cannot produce the
// expected line.
const Ogre::Vector3 P(1, 2, 3);
const Ogre::Vector3 V(4, 5, 6);
const Ogre::Vector3 U(0, 1, 0);

} // namespace

TEST(SoundMessageTest, EveryFormSetsItsFieldsAndLeavesTheDefaults)
{
    // Several forms differ only in the order or type of their arguments. (3, P, V) sets the
    // instance, (P, 7, V) the object, (7, 0.25f) both, and a lone integer sets the mode. What a
    // form does not take stays at -1 for ids, 1 for the value and 46 for the category.
    const struct {
        SoundMessage message;
        const char* expected;
    } cases[] = {
        {SoundMessage(7, "gui", "click", 44),
         "102/-1/-1/-1 bank=gui cue=click pos=0,0,0 vel=0,0,0 obj=7 inst=-1 mode=0 value=1 cat=44"},
        {SoundMessage(7, "bank", "shot", 8, P, V, 0.5f),
         "102/-1/-1/-1 bank=bank cue=shot pos=1,2,3 vel=4,5,6 obj=7 inst=-1 mode=0 value=0.5 cat=8"},
        {SoundMessage(7, "bank", "gun", 3, 16, P),
         "102/-1/-1/-1 bank=bank cue=gun pos=1,2,3 vel=0,0,0 obj=7 inst=3 mode=0 value=1 cat=16"},
        {SoundMessage(3, P, V), "102/-1/-1/-1 bank= cue= pos=1,2,3 vel=4,5,6 obj=-1 inst=3 mode=0 value=1 cat=46"},
        {SoundMessage(P, 7, V), "102/-1/-1/-1 bank= cue= pos=1,2,3 vel=4,5,6 obj=7 inst=-1 mode=0 value=1 cat=46"},
        {SoundMessage(7, "bank", "engine", 2.0f),
         "102/-1/-1/-1 bank=bank cue=engine pos=0,0,0 vel=0,0,0 obj=7 inst=-1 mode=0 value=2 cat=46"},
        {SoundMessage(7, 0.25f), "102/-1/-1/-1 bank= cue= pos=0,0,0 vel=0,0,0 obj=7 inst=7 mode=0 value=0.25 cat=46"},
        {SoundMessage(1), "102/-1/-1/-1 bank= cue= pos=0,0,0 vel=0,0,0 obj=-1 inst=-1 mode=1 value=1 cat=46"},
        {SoundMessage(std::string("xor")),
         "102/-1/-1/-1 bank=xor cue= pos=0,0,0 vel=0,0,0 obj=-1 inst=-1 mode=0 value=1 cat=46"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, fields(c.message));
        // A field forgotten in clone() shows up here. The cast selects the fields() overload of
        // the concrete type.
        EXPECT_EQ(c.expected, fields(static_cast<const SoundMessage&>(*c.message.clone()))) << "clone";
    }
}

TEST(ComplexSoundMessageTest, TheFullFormTakesEveryFieldInOrderAndTheShortOneNone)
{
    // The two lists differ in length, two volumes against one pitch, so exchanging them would be
    // noticed. The 7 is the object and the 3 the instance.
    const ComplexSoundMessage full(7, 3, "bank", "charge", P, V, {1.0f, 0.5f}, {2.0f}, 44, true);
    const char* expected =
        "102/-1/-1/-1 obj=7 inst=3 bank=bank cue=charge pos=1,2,3 vel=4,5,6 volumes=1;0.5; pitches=2; reset=1 cat=44";
    EXPECT_EQ(expected, fields(full));
    EXPECT_EQ(expected, fields(static_cast<const ComplexSoundMessage&>(*full.clone())));
    // The short form takes object, bank, cue and category; the instance stays -1, both lists stay
    // empty and the pitch reset stays off.
    EXPECT_EQ("102/-1/-1/-1 obj=7 inst=-1 bank=b cue=c pos=0,0,0 vel=0,0,0 volumes= pitches= reset=0 cat=20",
              fields(ComplexSoundMessage(7, "b", "c", 20)));
}

TEST(AudioSystemMessageTest, EveryFormSetsItsFieldsAndLeavesTheDefaults)
{
    // The meaning of the second vector depends on the form: after a leading value it is the
    // velocity and the look direction stays zero, while in the form of four vectors it is the look
    // direction and the velocity comes third.
    const struct {
        AudioSystemMessage message;
        const char* expected;
    } cases[] = {
        {AudioSystemMessage(0.5f, P, V, U), "101/-1/-1/-1 value=0.5 flag=0 pos=1,2,3 look=0,0,0 vel=4,5,6 up=0,1,0"},
        {AudioSystemMessage(P, V, Ogre::Vector3(7, 8, 9), U),
         "101/-1/-1/-1 value=1 flag=0 pos=1,2,3 look=4,5,6 vel=7,8,9 up=0,1,0"},
        {AudioSystemMessage(P), "101/-1/-1/-1 value=1 flag=0 pos=1,2,3 look=0,0,0 vel=0,0,0 up=0,0,0"},
        {AudioSystemMessage(0.0f, true), "101/-1/-1/-1 value=0 flag=1 pos=0,0,0 look=0,0,0 vel=0,0,0 up=0,0,0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, fields(c.message));
        EXPECT_EQ(c.expected, fields(static_cast<const AudioSystemMessage&>(*c.message.clone()))) << "clone";
    }
}

TEST(MusicMessageTest, EveryFormSetsItsFieldsAndTheIntensityDefaultsToNone)
{
    // The argument type decides here: MusicMessage(4) sets the kind, MusicMessage(0.25f) the
    // intensity. Forms without an intensity leave it at -1, while the default constructor gives 1
    // and is the one with kind 10. The form with a position also sets the flag.
    const struct {
        MusicMessage message;
        const char* expected;
    } cases[] = {
        {MusicMessage(), "104/-1/-1/-1 intensity=1 name= pos=0,0,0 flag=0 theme=-1 kind=10"},
        {MusicMessage(2, P), "104/-1/-1/-1 intensity=-1 name= pos=1,2,3 flag=1 theme=-1 kind=2"},
        {MusicMessage(4), "104/-1/-1/-1 intensity=-1 name= pos=0,0,0 flag=0 theme=-1 kind=4"},
        {MusicMessage(0.25f), "104/-1/-1/-1 intensity=0.25 name= pos=0,0,0 flag=0 theme=-1 kind=0"},
        {MusicMessage(12, 0.5f, 1), "104/-1/-1/-1 intensity=0.5 name= pos=0,0,0 flag=1 theme=12 kind=0"},
        {MusicMessage::event("MainMenu", true), "104/-1/-1/-1 intensity=-1 name=MainMenu pos=0,0,0 flag=1 theme=-1 kind=0"},
        {MusicMessage::named("battleIdle", 0.5f),
         "104/-1/-1/-1 intensity=0.5 name=battleIdle pos=0,0,0 flag=0 theme=-1 kind=0"},
        {MusicMessage::flagged(true), "104/-1/-1/-1 intensity=-1 name= pos=0,0,0 flag=1 theme=-1 kind=0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, fields(c.message));
        EXPECT_EQ(c.expected, fields(static_cast<const MusicMessage&>(*c.message.clone()))) << "clone";
    }
}

TEST(SoundCategoryTest, NamesBothWays)
{
    // The last four rows lie around the end of the table: 45 is still a name, while 46, -1 and
    // 1000 all give "unknown".
    const struct {
        int32_t value;
        const char* name;
    } names[] = {{0, "beam_light"},          {10, "bullet_heavy_longrange"}, {11, "bullet_light_longrange"},
                 {12, "bullet_medium_longrange"}, {37, "missile_launch_light"}, {40, "missile_light"},
                 {45, "atmo"},               {46, "unknown"},               {-1, "unknown"},
                 {1000, "unknown"}};
    for (const auto& c : names)
        EXPECT_STREQ(c.name, soundCategoryName(c.value)) << c.value;
    // The round trip also demands that no two categories share a name, since the lookup by name
    // could return only one of them.
    for (int32_t value = 0; value < SOUND_CATEGORY_NONE; ++value)
        EXPECT_EQ(value, soundCategoryFromName(soundCategoryName(value))) << value;
    // Several values are called "unknown", but the way back always yields 46.
    EXPECT_EQ(46, soundCategoryFromName("unknown"));
}
