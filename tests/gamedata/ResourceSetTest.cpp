/*
 * Checks resource amounts keyed by type number, and the production costs built on them. Names,
 * icons and amount rules come first, followed by the XML, bit stream and binary forms of a set.
 * The forms differ in one important way: the bit stream read replaces the old content, while the
 * XML and binary reads merge into it. The last tests cover Producible, whose remaining production
 * points follow the cost of type 6 whenever a setter changes it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <tinyxml.h>

#include "core/xml/TempProfile.h"
#include "gamedata/Producible.h"
#include "gamedata/ResourceSet.h"
#include "transport/BitStream.h"

namespace {

ResourceSet makeSet(std::initializer_list<std::pair<const int, float>> entries)
{
    ResourceSet set;
    for (const auto& entry : entries)
        set.set(entry.first, entry.second);
    return set;
}

TiXmlElement parseElement(const std::string& text)
{
    TiXmlDocument document;
    document.Parse(text.c_str());
    // The document owns its nodes and dies on return, so the root is handed back as a copy. The
    // text must be well formed, because the root pointer is dereferenced unchecked.
    return *document.RootElement();
}

} // namespace

TEST(ResourceTypeNames, AcceptedSpellingsAndWrittenNames)
{
    // Many spellings share one type, and matching is case-sensitive: "ore" gives 0 but "Ore" gives
    // -1. No spelling leads to type 5.
    struct Case {
        const char* name;
        int type;
    } accepted[] = {
        {"ore", 0},        {"metal", 0},         {"common1", 0},      {"boronium", 1},     {"common2", 1},
        {"choxid", 2},     {"common3", 2},       {"race1", 3},        {"credits", 3},      {"human1", 3},
        {"humans1", 3},    {"clockrate", 3},     {"xor1", 3},         {"biomass", 3},      {"arthrox1", 3},
        {"race2", 4},      {"officers", 4},      {"human2", 4},       {"humans2", 4},      {"upload", 4},
        {"xor2", 4},       {"saror", 4},         {"arthrox2", 4},     {"productionpoints", 6},
        {"production", 6}, {"researchpoints", 7}, {"research", 7},    {"defensepoints", 8}, {"defense", 8},
        {"culturepoints", 9}, {"culture", 9},    {"culture_pp", 10},  {"population", 11},  {"Ore", -1},
        {"unknown", -1},   {"", -1},
    };
    for (const Case& c : accepted)
        EXPECT_EQ(c.type, resourceTypeFromString(c.name)) << c.name;
    // The array index is the type number. Type 5 has no name of its own and is written as
    // "unknown", just like numbers outside 0 to 11.
    const char* written[] = {"ore",     "boronium",      "choxid",  "race1",      "race2",     "unknown",
                             "productionpoints", "researchpoints", "defensepoints", "culture", "culture_pp",
                             "population"};
    for (int type = 0; type <= 11; ++type)
        EXPECT_EQ(written[type], resourceTypeToString(type));
    EXPECT_EQ("unknown", resourceTypeToString(-1));
    EXPECT_EQ("unknown", resourceTypeToString(12));
    // The order is part of the expectation: 9 comes before 8, and 5 is left out, which leaves
    // eleven types.
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 6, 7, 9, 8, 10, 11}), allResourceTypes());
}

TEST(ResourceTypeNames, Icons)
{
    // Types 0 and 2 have icons that do not depend on the race, even for race 5. Types 3 and 4
    // follow 4 + 2 * race + (type - 3) in these cases, so race 2 with type 4 gives Res9. Races -1
    // and 3 have no such icon and give an empty string.
    struct Case {
        int race;
        int type;
        const char* icon;
    } cases[] = {{5, 0, "Icon/Resources/Common1"}, {0, 2, "Icon/Resources/Common3"}, {0, 3, "Icon/Resources/Res4"},
                 {1, 3, "Icon/Resources/Res6"},    {2, 4, "Icon/Resources/Res9"},    {3, 4, ""},
                 {0, 6, ""},                       {-1, 3, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(c.icon, resourceTypeIcon(c.race, c.type)) << c.race << "/" << c.type;
}

TEST(ResourceSetRules, HasAmountAndCovers)
{
    const ResourceSet empty;
    const ResourceSet fiveOre = makeSet({{0, 5.0f}});
    // Types 7 and 5 pass for an empty set whatever amount is asked, whereas type 0 needs an actual
    // entry.
    EXPECT_TRUE(empty.hasAmount(7, 1e9f));
    EXPECT_TRUE(empty.hasAmount(5, 1.0f));
    EXPECT_FALSE(empty.hasAmount(0, 0.0f)) << "absent differs from 0";
    EXPECT_TRUE(fiveOre.hasAmount(0, 5.0f));
    EXPECT_FALSE(fiveOre.hasAmount(0, 5.5f));
    // A demand for type 6 does not count against the stock, so even an empty set covers 500 of it.
    EXPECT_TRUE(empty.covers(makeSet({{6, 500.0f}})));
    EXPECT_TRUE(empty.covers(ResourceSet()));
    // The ore would suffice, but one missing type is enough to fail the whole demand.
    EXPECT_FALSE(fiveOre.covers(makeSet({{0, 1.0f}, {1, 1.0f}})));

    ResourceSet stock;
    // Adding to an absent type starts from 0, and negative amounts subtract: 0 + 3 - 1 = 2.
    stock.add(2, 3.0f);
    stock.add(2, -1.0f);
    EXPECT_FLOAT_EQ(2.0f, stock.get(2));
    EXPECT_FLOAT_EQ(0.0f, stock.get(3));
    EXPECT_FALSE(stock.has(3)) << "get does not insert";
}

TEST(ResourceSetXml, WritesNamesAndReadsWithoutClearing)
{
    TiXmlElement written("buildCosts");
    // Type 5 is included because it has no readable name: it is written as "unknown" and therefore
    // lost when the element is read back.
    ResourceSet costs = makeSet({{0, 120.0f}, {5, 1.0f}, {6, 40.0f}});
    ResourceSet::exchange(&written, costs, true);
    TiXmlPrinter printer;
    // Stream printing drops indentation and line breaks, which lets the output be compared as one
    // string.
    printer.SetStreamPrinting();
    written.Accept(&printer);
    EXPECT_EQ("<buildCosts><ore>120.000000</ore><unknown>1.000000</unknown>"
              "<productionpoints>40.000000</productionpoints></buildCosts>",
              printer.Str());

    ResourceSet read = makeSet({{2, 9.0f}});
    ResourceSet::exchange(&written, read, false);
    EXPECT_EQ(makeSet({{0, 120.0f}, {2, 9.0f}, {6, 40.0f}}), read) << "unknown ignored, choxid kept";

    // Both metal and common1 mean type 0, so the later 4 replaces the 3. The text "abc" is not a
    // number, yet it still creates an entry for type 7 with the value 0.
    TiXmlElement spellings = parseElement("<c><metal>3</metal><common1>4</common1><other>1</other>"
                                          "<research>abc</research></c>");
    ResourceSet fromSpellings;
    ResourceSet::exchange(&spellings, fromSpellings, false);
    EXPECT_EQ(makeSet({{0, 4.0f}, {7, 0.0f}}), fromSpellings);
}

TEST(ResourceSetXml, AllTypesFormHoldsElevenTypes)
{
    TiXmlElement element = parseElement("<yield><choxid>2.5</choxid></yield>");
    ResourceSet set;
    ResourceSet::exchangeAllTypes(&element, set, false);
    // Only choxid is in the element, but the read creates an entry for each of the eleven listed
    // types; type 5 is not among them.
    ASSERT_EQ(11u, set.size());
    EXPECT_FALSE(set.has(5));
    EXPECT_FLOAT_EQ(2.5f, set.get(2));

    TiXmlElement written("yield");
    ResourceSet one = makeSet({{1, 1.0f}});
    ResourceSet::exchangeAllTypes(&written, one, true);
    // Writing fills the caller's set as well: it went in with one entry and comes out with eleven,
    // which is why it equals the set read back.
    EXPECT_EQ(11u, one.size());
    ResourceSet back;
    ResourceSet::exchangeAllTypes(&written, back, false);
    EXPECT_EQ(one, back);
}

TEST(ResourceSetStream, RoundTripClearsAndRefusesHostileCounts)
{
    BitStream emptyStream;
    ResourceSet().writeToBitStream(emptyStream);
    EXPECT_EQ(32u, emptyStream.getNumberOfBitsUsed()) << "an empty set is the single count 0";

    const ResourceSet sent = makeSet({{0, 1.5f}, {4, -2.0f}, {11, 300.0f}});
    BitStream stream;
    sent.writeToBitStream(stream);
    // The entry for type 7 is not in the stream, so equality below proves that the read cleared
    // it.
    ResourceSet read = makeSet({{7, 1.0f}});
    ASSERT_TRUE(read.readFromBitStream(stream));
    EXPECT_EQ(sent, read);

    // Each stream holds a count followed by a single entry. A count of 2 therefore runs out of
    // data, and the negative and very large counts must be refused too.
    for (int32_t count : {-1, 65, 1 << 30, 2}) {
        BitStream hostile;
        hostile.writeInt32(count);
        hostile.writeInt32(0);
        hostile.writeFloat(1.0f);
        ResourceSet target = sent;
        EXPECT_FALSE(target.readFromBitStream(hostile)) << count;
    }
}

TEST(ResourceSetBinary, RoundTripAssignsWithoutClearing)
{
    TempProfile profile(true);
    const std::string path = profile.path() + "/set.bin";
    const ResourceSet sent = makeSet({{0, 1.25f}, {6, 99.0f}});
    std::FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(sent.writeBinary(out));
    // Closing flushes the buffered bytes, so the file is complete before it is read back.
    std::fclose(out);
    // The explicit length 8 is needed because the literal contains zero bytes, at which a plain C
    // string would end.
    EXPECT_EQ(std::string("\x02\0\0\0\0\0\0\0", 8), TempProfile::readFile(path).substr(0, 8));

    // Type 3 is absent from the file and must survive, unlike in the bit stream read.
    ResourceSet read = makeSet({{3, 7.0f}});
    std::FILE* in = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(read.readBinary(in));
    std::fclose(in);
    EXPECT_EQ(makeSet({{0, 1.25f}, {3, 7.0f}, {6, 99.0f}}), read);

    const std::string hostile = profile.writeFile("hostile.bin", std::string("\xff\xff\xff\x7f", 4));
    std::FILE* bad = std::fopen(hostile.c_str(), "rb");
    EXPECT_FALSE(read.readBinary(bad));
    std::fclose(bad);
    // One line is expected for the whole test, so a refused read that logs leaves no room for
    // messages from the good write and read.
    EXPECT_EQ(1u, TempProfile::logLines("log.txt").size());
}

TEST(ProducibleCosts, ProgressTable)
{
    // Progress is 1 - remaining / cost of type 6, so 50 left of 200 gives 0.75. A missing or zero
    // cost counts as finished instead of dividing by zero, and -5 left of 100 is capped at 1
    // rather than giving 1.05.
    struct Case {
        ResourceSet costs;
        float remaining;
        float progress;
    } cases[] = {
        {makeSet({{6, 200.0f}}), 50.0f, 0.75f}, {makeSet({{6, 200.0f}}), 0.0f, 1.0f},
        {makeSet({{0, 30.0f}}), 30.0f, 1.0f},   {makeSet({{6, 0.0f}}), 10.0f, 1.0f},
        {makeSet({{6, 100.0f}}), -5.0f, 1.0f},
    };
    for (const Case& c : cases) {
        Producible item;
        // getCosts() hands out a modifiable reference, so this assignment bypasses the setters and
        // the remaining points are set separately.
        item.getCosts() = c.costs;
        item.setRemainingProductionPoints(c.remaining);
        EXPECT_FLOAT_EQ(c.progress, item.getProgress());
    }
}

TEST(ProducibleCosts, SettersKeepRemainingInStep)
{
    Producible accumulated;
    // setCost() adds to what is there: two calls with 100 give 200, and the remaining points grow
    // alongside.
    accumulated.setCost(6, 100.0f);
    accumulated.setCost(6, 100.0f);
    accumulated.setCost(0, 5.0f);
    EXPECT_FLOAT_EQ(200.0f, accumulated.getCost(6));
    EXPECT_FLOAT_EQ(200.0f, accumulated.getRemainingProductionPoints());

    // The argument is the item's own cost set, so addCosts() must cope with reading the set it is
    // changing. Every cost doubles exactly once.
    accumulated.addCosts(accumulated.getCosts());
    EXPECT_FLOAT_EQ(400.0f, accumulated.getCost(6));
    EXPECT_FLOAT_EQ(10.0f, accumulated.getCost(0));
    EXPECT_FLOAT_EQ(400.0f, accumulated.getRemainingProductionPoints());

    Producible replaced;
    replaced.setRemainingProductionPoints(70.0f);
    // The new costs lack type 6, so setCosts() inserts it with 0 and the old 70 remaining points
    // drop to 0 as well.
    replaced.setCosts(makeSet({{0, 10.0f}}));
    EXPECT_EQ(makeSet({{0, 10.0f}, {6, 0.0f}}), replaced.getCosts());
    EXPECT_FLOAT_EQ(0.0f, replaced.getRemainingProductionPoints());
    replaced.setCosts(makeSet({{6, 30.0f}}));
    EXPECT_FLOAT_EQ(30.0f, replaced.getRemainingProductionPoints());

    ResourceSet total = makeSet({{0, 1.0f}});
    replaced.addCostsTo(total);
    // Ore stays at 1 because the second setCosts() call discarded the earlier 10 ore.
    EXPECT_EQ(makeSet({{0, 1.0f}, {6, 30.0f}}), total);
}

TEST(ProducibleForms, XmlReadKeepsCostsAndStreamRoundTrips)
{
    Producible item;
    item.setCost(0, 10.0f);
    // The element holds no costs at all, so the read must change only the remaining points.
    TiXmlElement remainingOnly = parseElement("<o><remainingProductionPoints>12.5</remainingProductionPoints></o>");
    item.exchange(&remainingOnly, false);
    EXPECT_EQ(makeSet({{0, 10.0f}}), item.getCosts());
    EXPECT_FLOAT_EQ(12.5f, item.getRemainingProductionPoints());

    TiXmlElement written("o");
    item.exchange(&written, true);
    Producible fromXml;
    fromXml.exchange(&written, false);
    EXPECT_EQ(item.getCosts(), fromXml.getCosts());
    EXPECT_FLOAT_EQ(12.5f, fromXml.getRemainingProductionPoints());

    BitStream stream;
    item.writeToBitStream(stream);
    Producible fromStream;
    // This cost is not in the stream and has to vanish during the read.
    fromStream.setCost(3, 1.0f);
    ASSERT_TRUE(fromStream.readFromBitStream(stream));
    EXPECT_EQ(item.getCosts(), fromStream.getCosts()) << "the stream read clears the old costs";
    EXPECT_FLOAT_EQ(12.5f, fromStream.getRemainingProductionPoints());
}
