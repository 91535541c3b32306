// The record's two transfer forms: the stream bits, the file's elements, the merge rules of reading and
// what a hostile stream or a hand-edited file does.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "statistics/FactionStatistics.h"
#include "statistics/LayoutStatistics.h"
#include "transport/BitStream.h"

namespace {

// Bits in writing order, for the expected stream forms.
struct Bits {
    Bits& bit(bool value)
    {
        out.push_back(value);
        return *this;
    }
    // Most significant bit first. The cast to unsigned gives negative values their two's
    // complement bits: -1 becomes 32 set bits.
    Bits& i32(int32_t value)
    {
        for (int i = 31; i >= 0; --i)
            out.push_back(((static_cast<uint32_t>(value) >> i) & 1u) != 0);
        return *this;
    }
    // A float travels as its 32 raw bits, in the same order as an integer, so 0.0f looks like
    // i32(0).
    Bits& f32(float value)
    {
        int32_t raw = 0;
        std::memcpy(&raw, &value, sizeof raw);
        return i32(raw);
    }
    // One byte of length, then the bytes, high bit first: "Ny" takes 8 + 16 = 24 bits. The length
    // counts bytes, not characters, and must stay below 256 to fit.
    Bits& text(const std::string& utf8)
    {
        for (int i = 7; i >= 0; --i)
            out.push_back(((utf8.size() >> i) & 1u) != 0);
        for (unsigned char c : utf8)
            for (int i = 7; i >= 0; --i)
                out.push_back(((c >> i) & 1u) != 0);
        return *this;
    }
    std::vector<bool> out;
};

// Reads the buffer directly and so leaves the stream's read offset alone. Bit 0 is the high bit of
// byte 0; bit 9 is found in byte 1 after a shift by 6.
std::vector<bool> bitsOf(const BitStream& stream)
{
    std::vector<bool> bits;
    for (size_t i = 0; i < stream.getNumberOfBitsUsed(); ++i)
        bits.push_back(((stream.getData()[i / 8] >> (7 - i % 8)) & 1u) != 0);
    return bits;
}

// A record with a value in every field that travels, each distinct.
LayoutStatistics filledRecord()
{
    // The name has three characters but five UTF-8 bytes, which a length counted in characters
    // would cut short.
    LayoutStatistics record(4, L"Ærø", 1);
    record.constructedPlanetComponents = {{0, 2}, {8, 1}};
    record.constructedShips = {{3, 5}};
    record.shipKills = {{2, 7}, {9, 1}};
    record.deepspaceLosses = {{40, 3}};
    record.weaponShots = {{1, 900}};
    record.wonBattles = 6;
    record.bestBattleStrength = 12.5f;
    record.lastBattleStrengthEnd = 3.25f;
    record.lastBattleStrengthStart = 4.5f;
    record.seizedPlanets = 11;
    record.lostPlanets = 12;
    record.repelledInvasions = 13;
    record.bestGalaxyDominationRatio = 0.75f;
    record.playedAsXor = 1;
    record.maxBuiltColoniesPerRound = 2;
    record.galaxySize = 40;
    record.farmedChoxid = 2000;
    record.maxOfficers = 17;
    record.xelshok_used_bonus = 3;
    record.timePlayed = 3725;
    // 70000 does not fit in 16 bits, so a narrower layout number would show up in a round trip.
    record.constructedLayouts = {5, 70000};
    return record;
}

// Compares records by what they send, so a field that does not travel, such as createdAncestry,
// cannot make them differ. The callers compare the layout sets as well.
void expectSameForm(const FactionStatistics& a, const FactionStatistics& b)
{
    BitStream left;
    BitStream right;
    a.writeStream(left);
    b.writeStream(right);
    EXPECT_EQ(bitsOf(left), bitsOf(right));
}

TiXmlElement written(LayoutStatistics& record)
{
    TiXmlElement element("statistics");
    record.exchange(&element, true);
    return element;
}

// The root is returned as a copy, because the document owns its nodes and ends with this function.
// The text must hold a root element, as the pointer is dereferenced.
TiXmlElement parsed(const std::string& xml)
{
    TiXmlDocument document;
    document.Parse(xml.c_str());
    EXPECT_FALSE(document.Error()) << xml;
    return *document.RootElement();
}

} // namespace

// Spells out the form of a record with nothing counted. A field added or left out changes the
// length, so the comparison fails even where the values are 0.
TEST(StatisticsStreamTest, AnEmptyRecordWritesItsSeventyThreeItemsWithTenSingleMapBits)
{
    LayoutStatistics record(3, L"Ny", 2);
    BitStream stream;
    record.writeStream(stream);

    Bits expected;
    // Id, race and name come first. An empty map is one clear bit, since a block has no count in
    // front and just ends.
    expected.i32(3).i32(2).text("Ny").bit(false).bit(false).bit(false);
    for (int i = 0; i < 4; ++i)
        expected.i32(0);
    for (int i = 0; i < 7; ++i)
        expected.bit(false);
    expected.f32(0).f32(0).f32(0).i32(0).i32(0).i32(0).i32(0).f32(0);
    // The eleventh value of this block is galaxySize, whose start value is -1 and not 0.
    for (int i = 0; i < 12; ++i)
        expected.i32(i == 10 ? -1 : 0);
    expected.bit(false).bit(false).bit(false).bit(false);
    for (int i = 0; i < 33; ++i)
        expected.i32(0);
    expected.bit(false);  // no layouts
    EXPECT_EQ(expected.out, bitsOf(stream));
}

TEST(StatisticsStreamTest, AFilledRecordWritesMapsAscendingAndThePlanetCountersSeizedLostRepelled)
{
    FactionStatistics record(1, L"A", 0);
    record.shipKills = {{9, 1}, {2, 7}};
    record.seizedPlanets = 11;
    record.lostPlanets = 12;
    record.repelledInvasions = 13;
    record.timePlayed = 99;
    BitStream stream;
    record.writeStream(stream);

    Bits expected;
    expected.i32(1).i32(0).text("A").bit(false).bit(false).bit(false);
    for (int i = 0; i < 4; ++i)
        expected.i32(0);
    // Each entry is a set bit, the key and the count, 65 bits together, and a clear bit ends the
    // map: two entries take 131 bits. Key 2 comes before 9 although it was listed second.
    expected.bit(true).i32(2).i32(7).bit(true).i32(9).i32(1).bit(false);
    for (int i = 0; i < 6; ++i)
        expected.bit(false);
    expected.f32(0).f32(0).f32(0).i32(11).i32(12).i32(13).i32(0).f32(0);
    for (int i = 0; i < 12; ++i)
        expected.i32(i == 10 ? -1 : 0);
    expected.bit(false).bit(false).bit(false).bit(false);
    for (int i = 0; i < 32; ++i)
        expected.i32(0);
    expected.i32(99);
    EXPECT_EQ(expected.out, bitsOf(stream));
}

TEST(StatisticsStreamTest, ARoundTripGivesTheSameFormAndTheCampaignFlagsStayAtHome)
{
    LayoutStatistics source = filledRecord();
    source.createdAncestry = true;
    source.completedXorCampaign = true;
    BitStream stream;
    source.writeStream(stream);

    LayoutStatistics read(-1, L"", 99);
    ASSERT_TRUE(read.readStream(stream));
    // Reading must consume the form to its last bit, or whatever follows in the same stream would
    // be read from the wrong place.
    EXPECT_EQ(0u, stream.getNumberOfUnreadBits());
    expectSameForm(source, read);
    EXPECT_EQ(L"Ærø", read.factionName);
    EXPECT_EQ(source.constructedLayouts, read.constructedLayouts);
    EXPECT_FALSE(read.createdAncestry);
    EXPECT_FALSE(read.completedXorCampaign);
}

TEST(StatisticsStreamTest, ReadingMergesByTheRules)
{
    // held prepares the record that reads, sent the one that is written, and holds judges the
    // reader afterwards. The lambdas capture nothing, which lets them convert to function
    // pointers.
    struct Case {
        const char* name;
        void (*held)(LayoutStatistics&);
        void (*sent)(LayoutStatistics&);
        bool (*holds)(const LayoutStatistics&);
    };
    // The best strength keeps the larger value, while counters and last strengths take the sent
    // one even if it is lower. Maps are merged key by key and layout sets are united.
    const Case cases[] = {
        {"a lower best strength keeps the held one", [](LayoutStatistics& r) { r.bestBattleStrength = 9.0f; },
         [](LayoutStatistics& r) { r.bestBattleStrength = 4.0f; },
         [](const LayoutStatistics& r) { return r.bestBattleStrength == 9.0f; }},
        {"a greater best strength replaces it", [](LayoutStatistics& r) { r.bestBattleStrength = 4.0f; },
         [](LayoutStatistics& r) { r.bestBattleStrength = 9.0f; },
         [](const LayoutStatistics& r) { return r.bestBattleStrength == 9.0f; }},
        {"a lower counter replaces the held one", [](LayoutStatistics& r) { r.wonBattles = 8; },
         [](LayoutStatistics& r) { r.wonBattles = 2; }, [](const LayoutStatistics& r) { return r.wonBattles == 2; }},
        {"a lower last strength replaces it too", [](LayoutStatistics& r) { r.lastBattleStrengthEnd = 8.0f; },
         [](LayoutStatistics& r) { r.lastBattleStrengthEnd = 1.0f; },
         [](const LayoutStatistics& r) { return r.lastBattleStrengthEnd == 1.0f; }},
        {"a named key takes the sent count", [](LayoutStatistics& r) { r.shipKills = {{2, 9}}; },
         [](LayoutStatistics& r) { r.shipKills = {{2, 1}}; },
         [](const LayoutStatistics& r) { return r.shipKills == FactionStatistics::CountMap{{2, 1}}; }},
        {"keys the block does not name keep their counts", [](LayoutStatistics& r) { r.shipKills = {{2, 9}}; },
         [](LayoutStatistics& r) { r.shipKills = {{5, 1}}; },
         [](const LayoutStatistics& r) { return r.shipKills == FactionStatistics::CountMap{{2, 9}, {5, 1}}; }},
        {"known layouts stay", [](LayoutStatistics& r) { r.constructedLayouts = {1}; },
         [](LayoutStatistics& r) { r.constructedLayouts = {2}; },
         [](const LayoutStatistics& r) { return r.constructedLayouts == std::set<int32_t>{1, 2}; }},
        {"the identity is replaced", [](LayoutStatistics& r) { r.factionName = L"Old"; },
         [](LayoutStatistics& r) {
             r.factionID = 7;
             r.racetype = 2;
             r.factionName = L"New";
         },
         [](const LayoutStatistics& r) { return r.factionID == 7 && r.racetype == 2 && r.factionName == L"New"; }},
    };
    for (const Case& c : cases) {
        LayoutStatistics held(1, L"A", 0);
        c.held(held);
        LayoutStatistics sent(1, L"A", 0);
        c.sent(sent);
        BitStream stream;
        sent.writeStream(stream);
        ASSERT_TRUE(held.readStream(stream)) << c.name;
        EXPECT_TRUE(c.holds(held)) << c.name;
    }
}

TEST(StatisticsStreamTest, EveryCutFormIsRefusedWithoutChangingTheRecordOrConsuming)
{
    BitStream whole;
    filledRecord().writeStream(whole);
    const size_t bits = whole.getNumberOfBitsUsed();
    for (size_t length = 0; length < bits; ++length) {
        BitStream cut;
        for (size_t i = 0; i < length; ++i)
            cut.writeBit(((whole.getData()[i / 8] >> (7 - i % 8)) & 1u) != 0);
        LayoutStatistics held(9, L"Held", 2);
        held.shipKills = {{2, 1}};
        const LayoutStatistics before = held;
        ASSERT_FALSE(held.readStream(cut)) << length;
        // A refusal is all or nothing: the read offset is at 0 again and the fields that stood
        // before the cut are not applied.
        EXPECT_EQ(0u, cut.getReadOffset()) << length;
        expectSameForm(before, held);
        EXPECT_EQ(before.constructedLayouts, held.constructedLayouts) << length;
    }
}

TEST(StatisticsStreamTest, ForgedMapAndLayoutCountsPastTheBoundsAreRefused)
{
    // 257 entries in the first map block; 256 are accepted.
    for (size_t entries : {256u, 257u}) {
        FactionStatistics big(1, L"", 0);
        for (size_t i = 0; i < entries; ++i)
            big.constructedPlanetComponents[static_cast<int32_t>(i)] = 1;
        BitStream stream;
        big.writeStream(stream);
        FactionStatistics read(1, L"", 0);
        EXPECT_EQ(entries <= FactionStatistics::MAX_STREAM_MAP_ENTRIES, read.readStream(stream)) << entries;
        // A refused form leaves the map empty; it does not keep the first 256 entries.
        EXPECT_EQ(entries <= 256 ? entries : 0u, read.constructedPlanetComponents.size());
    }
    for (size_t layouts : {65536u, 65537u}) {
        LayoutStatistics big(1, L"", 0);
        // Layout 0 has to be stored for this to work: were it dropped, 65537 calls would leave
        // 65536 layouts and the form would be accepted.
        for (size_t i = 0; i < layouts; ++i)
            big.addLayout(static_cast<int32_t>(i));
        BitStream stream;
        big.writeStream(stream);
        LayoutStatistics read(1, L"", 0);
        EXPECT_EQ(layouts <= LayoutStatistics::MAX_STREAM_LAYOUTS, read.readStream(stream)) << layouts;
    }
}

TEST(StatisticsXmlTest, ARoundTripKeepsEveryFieldWithAFileForm)
{
    LayoutStatistics source = filledRecord();
    TiXmlElement element = written(source);

    LayoutStatistics read(-1, L"", 99);
    read.exchange(&element, false);
    // Fields without a file form are not carried; the rest match the source.
    read.lastBattleStrengthEnd = source.lastBattleStrengthEnd;
    read.lastBattleStrengthStart = source.lastBattleStrengthStart;
    read.playedAsXor = source.playedAsXor;
    read.maxBuiltColoniesPerRound = source.maxBuiltColoniesPerRound;
    // Race and galaxy size do stand in the file, but reading skips them, so without these two
    // lines read would still hold 99 and -1.
    read.racetype = source.racetype;
    read.galaxySize = source.galaxySize;
    expectSameForm(source, read);
    EXPECT_EQ(source.constructedLayouts, read.constructedLayouts);
}

TEST(StatisticsXmlTest, TheFileOrderHasSeizedRepelledLostAndMapEntriesAscending)
{
    LayoutStatistics record(2, L"B", 1);
    record.shipKills = {{9, 1}, {2, 7}};
    record.constructedLayouts = {30, 4};
    TiXmlElement element = written(record);

    std::vector<std::string> names;
    for (TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement())
        names.push_back(child->ValueStr());
    // A record with little counted still writes 65 elements, as a zero value gets one too:
    // bestBattleStrength is there with 0.000000. Indices count from 0, so the layouts at 64 come
    // last.
    ASSERT_EQ(65u, names.size());
    EXPECT_EQ("factionID", names[0]);
    EXPECT_EQ("factionName", names[1]);
    EXPECT_EQ("racetype", names[2]);
    EXPECT_EQ("seizedPlanets", names[18]);
    EXPECT_EQ("repelledInvasions", names[19]);
    EXPECT_EQ("lostPlanets", names[20]);
    EXPECT_EQ("timePlayed", names[63]);
    EXPECT_EQ("constructedLayouts", names[64]);

    // Kills were listed 9 then 2 and layouts 30 then 4; the ordered containers put the smaller key
    // first in the file.
    TiXmlElement* kill = element.FirstChildElement("shipKills")->FirstChildElement("kill");
    ASSERT_NE(nullptr, kill);
    EXPECT_STREQ("2", kill->Attribute("type"));
    EXPECT_STREQ("7", kill->Attribute("count"));
    EXPECT_STREQ("9", kill->NextSiblingElement("kill")->Attribute("type"));
    EXPECT_STREQ("4", element.FirstChildElement("constructedLayouts")->FirstChildElement("layout")->GetText());
    EXPECT_STREQ("0.000000", element.FirstChildElement("bestBattleStrength")->GetText());
}

TEST(StatisticsXmlTest, IntegersReadAsPercentIReadsThem)
{
    struct Case {
        const char* text;
        int32_t value;
    };
    // A leading 0 means octal, so 010 is 8, and 0x means hexadecimal, so 1F is 16 + 15 = 31. Text
    // without a number gives 0.
    const Case cases[] = {{"010", 8}, {"0x1F", 31}, {"-12", -12}, {"42", 42}, {"abc", 0}, {"", 0}};
    for (const Case& c : cases) {
        LayoutStatistics read(1, L"", 0);
        // The 77 tells a field that was set to 0 from one that was left alone.
        read.wonBattles = 77;
        TiXmlElement element = parsed(std::string("<statistics><wonBattles>") + c.text + "</wonBattles></statistics>");
        read.exchange(&element, false);
        EXPECT_EQ(c.value, read.wonBattles) << c.text;
    }
}

// Apart from race and galaxy size, reading changes what the file names and leaves the rest: the
// ship losses, the name and the last strength have no element here and keep their values.
TEST(StatisticsXmlTest, RaceAndGalaxySizeAreWrittenButIgnoredAndMissingMapsStay)
{
    LayoutStatistics read(1, L"Kept", 2);
    read.galaxySize = 30;
    read.shipKills = {{2, 4}};
    read.shipLosses = {{3, 1}};
    read.lastBattleStrengthEnd = 5.0f;
    read.constructedLayouts = {9};
    TiXmlElement element = parsed(
        "<statistics><factionID>1</factionID><racetype>0</racetype><galaxySize>99</galaxySize>"
        "<shipKills><kill type=\"2\" count=\"6\"/><kill type=\"x\" count=\"3\"/></shipKills>"
        "<constructedLayouts><layout>-4</layout><layout>12</layout></constructedLayouts></statistics>");
    read.exchange(&element, false);
    EXPECT_EQ(2, read.racetype);
    EXPECT_EQ(30, read.galaxySize);
    EXPECT_EQ(L"Kept", read.factionName);
    // Kill type 2 takes the file's 6 in place of 4. The type "x" reads as 0, like other text
    // without a number, and its count of 3 is kept under key 0.
    EXPECT_EQ((FactionStatistics::CountMap{{0, 3}, {2, 6}}), read.shipKills);
    EXPECT_EQ((FactionStatistics::CountMap{{3, 1}}), read.shipLosses);
    EXPECT_EQ(5.0f, read.lastBattleStrengthEnd);
    EXPECT_EQ(0, read.wonBattles);
    // Layout -4 is dropped as negative, and 12 joins the 9 already known.
    EXPECT_EQ((std::set<int32_t>{9, 12}), read.constructedLayouts);
}

TEST(StatisticsXmlTest, AMapElementKeepsItsFirstThousandTwentyFourEntries)
{
    std::string xml = "<statistics><weaponShots>";
    for (int i = 0; i < 1100; ++i)
        xml += "<shot type=\"" + std::to_string(i) + "\" count=\"1\"/>";
    xml += "</weaponShots></statistics>";
    TiXmlElement element = parsed(xml);
    LayoutStatistics read(1, L"", 0);
    read.exchange(&element, false);
    EXPECT_EQ(FactionStatistics::MAX_XML_MAP_ENTRIES, read.weaponShots.size());
    // Keys 0 to 1023 remain, so the limit drops the entries that come last in the file, 1024 to
    // 1099, and still applies the others.
    EXPECT_EQ(1023, read.weaponShots.rbegin()->first);
}

// maxCommandPoints is read as a second name of maxOfficers; without that the count of such a file
// would stay at 0.
TEST(StatisticsXmlTest, AnEarlierSavegamesCommandPointsStillReadAsTheLargestOfficerCount)
{
    TiXmlElement element = parsed("<statistics><maxCommandPoints>40</maxCommandPoints></statistics>");
    LayoutStatistics read(1, L"", 0);
    read.exchange(&element, false);
    EXPECT_EQ(40, read.maxOfficers);
}
