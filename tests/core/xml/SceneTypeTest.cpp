/*
 * Checks that scene types convert to names and back, alone and as a sceneType child element, and
 * that whatever has no exact name reads as -1.
 */
#include <gtest/gtest.h>

#include <tinyxml.h>

#include "core/SceneType.h"

namespace {

TEST(SceneTypeTest, NamesRoundTripAndTheNamelessKindsGiveUnknown)
{
    for (int type = IDLE; type <= MODEL_PREVIEW; ++type) {
        // Lies inside the range but has no name of its own, so it could not come back as itself.
        if (type == MENU_STARSYSTEM)
            continue;
        EXPECT_EQ(sceneTypeFromString(sceneTypeToString(type)), type) << type;
    }
    for (int nameless : {int(MENU_STARSYSTEM), 11, -1})
        EXPECT_EQ(sceneTypeToString(nameless), "UNKNOWN") << nameless;
}

TEST(SceneTypeTest, OnlyExactNamesAreKnown)
{
    // UNKNOWN is what nameless types are written as, yet it is no name for reading; case, spaces
    // and digits are not forgiven either.
    for (const char* text : {"galaxy_map", "GALAXY_MAP ", "", "UNKNOWN", "9", "Idle"})
        EXPECT_EQ(sceneTypeFromString(text), -1) << '"' << text << '"';
}

TEST(SceneTypeTest, ChildElementRoundTrip)
{
    struct Case {
        int written;
        const char* text;
        int read;
    };
    for (const Case& c : {Case{GALAXY_MAP, "GALAXY_MAP", GALAXY_MAP}, Case{MODEL_PREVIEW, "MODEL_PREVIEW", MODEL_PREVIEW},
                          Case{MENU_STARSYSTEM, "UNKNOWN", -1}, Case{42, "UNKNOWN", -1}}) {
        TiXmlElement node("instruction");
        int type = c.written;
        serializeSceneType(&node, type, true);
        const TiXmlElement* child = node.FirstChildElement("sceneType");
        ASSERT_NE(child, nullptr);
        ASSERT_NE(child->GetText(), nullptr);
        EXPECT_STREQ(child->GetText(), c.text);
        // Differs from -1, so the nameless cases prove that the read stores -1 instead of leaving
        // the variable alone.
        int back = 5;
        serializeSceneType(&node, back, false);
        EXPECT_EQ(back, c.read) << c.written;
    }
}

TEST(SceneTypeTest, MissingElementReadsAsNoView)
{
    TiXmlElement node("instruction");
    int type = GALAXY_MAP;
    serializeSceneType(&node, type, false);
    EXPECT_EQ(type, -1);
}

} // namespace
