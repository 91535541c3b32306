/*
 * Checks how space units are created from XML elements and how a table of them, keyed by id, is
 * written to and read from a parent element. unitElement builds the input, createSpaceUnitFromXml
 * turns one element into one unit, and exchangeSpaceUnitElement does the same for a whole table,
 * its last argument choosing writing or reading. Units made by either call belong to the test,
 * which has to delete them.
 */
#include <map>

#include <gtest/gtest.h>

#include "gamedata/SpaceUnitFactory.h"
#include "persistence/PersistenceWorld.h"

namespace {
// InsertEndChild stores a copy and returns a pointer to that copy, which is why the text is
// chained onto the call. A null type leaves out the unitType child, whereas "" still adds one with
// empty text.
TiXmlElement unitElement(const char* type, int id = 10001, const char* faction = nullptr)
{
    TiXmlElement element("spaceUnit");
    if (type)
        element.InsertEndChild(TiXmlElement("unitType"))->InsertEndChild(TiXmlText(type));
    element.InsertEndChild(TiXmlElement("id"))->InsertEndChild(TiXmlText(std::to_string(id)));
    if (faction)
        element.InsertEndChild(TiXmlElement("factionID"))->InsertEndChild(TiXmlText(faction));
    return element;
}

class SpaceUnitFactoryTest : public PersistenceTest {
protected:
    GameData data{"Server"};
};
} // namespace

TEST_F(SpaceUnitFactoryTest, MakesOnlyTheKindsOutsideTheGalaxy)
{
    const std::map<std::string, int> made = {{"spaceship", SPACEUNIT_SPACESHIP},
                                             {"structure", SPACEUNIT_STRUCTURE},
                                             {"shipwreck", SPACEUNIT_SHIPWRECK},
                                             {"deepspacestructure", SPACEUNIT_DEEPSPACESTRUCTURE},
                                             {"nebular", SPACEUNIT_NEBULAR}};
    for (const auto& entry : made) {
        SCOPED_TRACE(entry.first);
        TiXmlElement element = unitElement(entry.first.c_str());
        std::unique_ptr<SpaceUnit> unit(createSpaceUnitFromXml(&data, &element, -1));
        // The fatal assertion stops the test here, because the next lines dereference the unit.
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->unitType, entry.second);
        EXPECT_EQ(unit->id, 10001);
    }
    // The capitalised "Spaceship" shows that the type text is matched case-sensitively.
    for (const char* type : {"planet", "asteroid", "starsystem", "stargate", "rocket", "Spaceship", "", "unknown"}) {
        SCOPED_TRACE(type);
        TiXmlElement element = unitElement(type);
        EXPECT_EQ(createSpaceUnitFromXml(&data, &element, 3), nullptr);
    }
    TiXmlElement untyped = unitElement(nullptr);
    EXPECT_EQ(createSpaceUnitFromXml(&data, &untyped, 3), nullptr);
}

TEST_F(SpaceUnitFactoryTest, GivenFactionIsTheDefaultOwnerThatTheElementOverrides)
{
    struct Case {
        const char* inElement;
        int32_t given;
        int32_t expected;
    };
    // A given owner of -1 is passed on like any other value: it stays -1 without a factionID child
    // and gives way to "5" with one.
    for (const Case& c : {Case{nullptr, 3, 3}, Case{"5", 3, 5}, Case{nullptr, -1, -1}, Case{"5", -1, 5}}) {
        SCOPED_TRACE(std::to_string(c.given) + "/" + (c.inElement ? c.inElement : "none"));
        TiXmlElement element = unitElement("spaceship", 10001, c.inElement);
        std::unique_ptr<SpaceUnit> unit(createSpaceUnitFromXml(&data, &element, c.given));
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->factionID, c.expected);
    }
}

TEST_F(SpaceUnitFactoryTest, TableIsWrittenInAscendingIdAndReadWithoutEmptying)
{
    Spaceship later(SPACEUNIT_SPACESHIP);
    later.id = 10020;
    Spaceship earlier(SPACEUNIT_SPACESHIP);
    earlier.id = 10005;
    // The map sorts by key, so 10005 is written before 10020 although it is listed second.
    std::map<int32_t, SpaceUnit*> table{{10020, &later}, {10005, &earlier}};
    TiXmlElement parent("units");
    exchangeSpaceUnitElement(&data, &parent, table, true);
    const TiXmlElement* first = parent.FirstChildElement("spaceUnit");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(getXmlElementInt(first->FirstChildElement("id")), 10005);
    EXPECT_EQ(getXmlElementInt(first->NextSiblingElement("spaceUnit")->FirstChildElement("id")), 10020);

    Spaceship kept(SPACEUNIT_SPACESHIP);
    kept.id = 7;
    std::map<int32_t, SpaceUnit*> read{{7, &kept}};
    exchangeSpaceUnitElement(&data, &parent, read, false);
    // Three entries are the held unit 7 plus the two read ones, so reading adds to the table
    // without clearing it.
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[7], &kept);
    // Only the two units created by the read are on the heap; kept is a local object and must not
    // be deleted.
    delete read[10005];
    delete read[10020];
}

TEST_F(SpaceUnitFactoryTest, RepeatedIdKeepsTheLaterUnitOfTheReadAndNeverReplacesAHeldOne)
{
    TiXmlElement parent("units");
    // Document order decides the first clash: the shipwreck comes after the spaceship with the
    // same id 10001, so it is the one left in the table.
    parent.InsertEndChild(unitElement("spaceship", 10001, "1"));
    parent.InsertEndChild(unitElement("shipwreck", 10001));
    parent.InsertEndChild(unitElement("spaceship", 7));
    Spaceship held(SPACEUNIT_SPACESHIP);
    held.id = 7;
    std::map<int32_t, SpaceUnit*> table{{7, &held}};
    // The earlier unit of the read and the unit clashing with the held one are deleted (the sanitizer build
    // reports a leak otherwise).
    exchangeSpaceUnitElement(&data, &parent, table, false);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[7], &held);
    EXPECT_EQ(table[10001]->unitType, SPACEUNIT_SHIPWRECK);
    EXPECT_EQ(logCount("gamedata: !! Double ID ERROR for new unit 10001"), 1);
    EXPECT_EQ(logCount("gamedata: !! Double ID ERROR for new unit 7"), 1);
    delete table[10001];
}
