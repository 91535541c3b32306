// Star-system groups: members that repeat, removal of the first occurrence, the centre over the members that
// exist, and both forms.
#include "galaxy/GalaxyWorld.h"
#include "gamedata/StarsystemGroup.h"
#include "support/BitStreamCuts.h"
#include "transport/BitStream.h"

namespace {
// Keeps a game data with an empty galaxy, into which tests put systems with ids they choose
// themselves.
class StarsystemGroupTest : public GalaxyTest {
protected:
    // addSystem goes through the galaxy, so one must be installed before a test body runs.
    StarsystemGroupTest() { data.setGalaxy(new GalaxyData(&data)); }
    GameData data{"Editor"};
};
} // namespace

TEST_F(StarsystemGroupTest, RemovingDropsTheFirstOccurrenceOnly)
{
    Starsystem* a = addSystem(data, 1);
    Starsystem* b = addSystem(data, 2);
    Starsystem* absent = addSystem(data, 3);
    StarsystemGroup group(L"Alpha 0");
    group.addStarsystem(a);
    group.addStarsystem(b);
    group.addStarsystem(a);

    group.removeStarsystem(absent);
    // Removing a system that isn't a member leaves the list alone.
    EXPECT_EQ((std::vector<int32_t>{1, 2, 1}), group.starsystems);
    group.removeStarsystem(a);
    // From 1, 2, 1 only the leading 1 goes and the order of the rest stays. System 1 is therefore
    // still a member, as the next check shows.
    EXPECT_EQ((std::vector<int32_t>{2, 1}), group.starsystems);
    EXPECT_TRUE(group.containsStarsystem(a));
    EXPECT_FALSE(group.containsStarsystem(absent));
}

TEST_F(StarsystemGroupTest, TheCentreAveragesTheMembersTheTableHolds)
{
    // System 1 lies at the origin, so it adds nothing to the sum but still counts in the divisor.
    addSystem(data, 1, {0, 0, 0});
    addSystem(data, 2, {30, 3, -6});
    const auto& table = data.getGalaxy()->getStarsystemMap();
    struct Case {
        const char* what;
        std::vector<int32_t> members;
        Ogre::Vector3 center;
    };
    // With 2, 1, 2 the sum is (60, 6, -12) over three members, giving (20, 2, -4). The unknown id
    // 99 adds to neither sum nor count, so 1, 99, 2 gives the same centre as 1, 2.
    const Case cases[] = {
        {"two members", {1, 2}, {15, 1.5f, -3}},
        {"a member held twice counts twice", {2, 1, 2}, {20, 2, -4}},
        {"an unknown member is skipped", {1, 99, 2}, {15, 1.5f, -3}},
        {"no member found keeps the centre", {98, 99}, {5, 5, 5}},
        {"no member at all keeps the centre", {}, {5, 5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StarsystemGroup group;
        // A start value other than zero tells a centre that was kept from one that was reset.
        // Keeping it also avoids a division by zero when no member is found.
        group.center = {5, 5, 5};
        group.starsystems = c.members;
        group.updateCenter(table);
        EXPECT_TRUE(group.center.positionEquals(c.center, 1e-4f)) << group.center;
    }
}

TEST_F(StarsystemGroupTest, AMemberWithoutDigitsReadsZero)
{
    TiXmlDocument document;
    document.Parse("<starsystemGroup><name>Gamma 2</name><starsystem>12</starsystem><starsystem>north</starsystem>"
                   "<starsystem/><starsystem>7</starsystem><center x=\"1\" y=\"2\"/></starsystemGroup>");
    StarsystemGroup group;
    group.exchange(document.RootElement(), false);
    EXPECT_EQ(L"Gamma 2", group.name);
    // The text "north" and the empty element become 0 instead of being dropped, so the list keeps
    // its length and order. The missing z reads as 0 in the same way.
    EXPECT_EQ((std::vector<int32_t>{12, 0, 0, 7}), group.starsystems);
    EXPECT_EQ(Ogre::Vector3(1, 2, 0), group.center);
}

TEST_F(StarsystemGroupTest, BothFormsGiveTheSameGroup)
{
    // The non-ASCII letter tests the text conversion, and the repeated, unsorted ids show that the
    // members are neither sorted nor made unique.
    StarsystemGroup source(L"Zeta \u00e9 3");
    source.starsystems = {10004, 10001, 10004};
    source.center = {1.5f, -2.25f, 300.0f};

    TiXmlElement element("starsystemGroup");
    // The flag gives the direction: true writes the group into the element, false reads it back.
    source.exchange(&element, true);
    StarsystemGroup fromXml;
    fromXml.exchange(&element, false);

    BitStream stream;
    source.writeToBitStream(stream);
    StarsystemGroup fromStream;
    EXPECT_TRUE(fromStream.readFromBitStream(stream));

    for (const StarsystemGroup* read : {&fromXml, &fromStream}) {
        EXPECT_EQ(source.name, read->name);
        EXPECT_EQ(source.starsystems, read->starsystems);
        EXPECT_EQ(source.center, read->center);
    }
    // Each shorter prefix, from 0 bits to one bit less than the whole, has to be refused, so a cut
    // in the middle of any field is noticed.
    for (size_t bits = 0; bits < stream.getNumberOfBitsUsed(); ++bits) {
        BitStream cut = firstBitsOf(stream, bits);
        StarsystemGroup read;
        EXPECT_FALSE(read.readFromBitStream(cut)) << bits << " bits";
    }
}

TEST_F(StarsystemGroupTest, AHostileMemberCountIsRefused)
{
    // One negative count, one just above the limit, and one that is in range but claims three
    // members where a single one follows.
    for (int32_t count : {-5, StarsystemGroup::MAX_STREAM_MEMBERS + 1, 3}) {
        BitStream stream;
        // The stream order is name, three floats for the centre, the member count and then the
        // members; the fields before the count are valid, so only the count can cause the refusal.
        stream.writeCompressedString("g");
        for (int i = 0; i < 3; ++i)
            stream.writeFloat(0.0f);
        stream.writeInt32(count);
        stream.writeInt32(1); // one member where more are claimed
        StarsystemGroup read;
        EXPECT_FALSE(read.readFromBitStream(stream)) << count;
    }
}
