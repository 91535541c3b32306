// Formation templates: reading and writing the XML form, ids of copies, the file loader with its
// replace-by-id rule, the limits on outside input, and the default copies fleets and groups get.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "core/Globals.h"
#include "core/ResourceMananger.h"
#include "core/xml/TempProfile.h"
#include "ships/FormationTemplate.h"
#include "ships/FormationTemplates.h"

namespace {
std::string fixture(const std::string& name)
{
    return std::string(VR_FIXTURES_DIR) + "/formations/" + name;
}

// The registry's key is the id as decimal text, so id 2 is found under "2". The result is the
// registered object itself, not a copy.
FormationTemplate* registered(int id)
{
    return ResourceMananger::getSingleton()->getResource<FormationTemplate>("FormationTemplates",
                                                                            std::to_string(id));
}

int countLinesWith(const std::vector<std::string>& lines, const std::string& part)
{
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}
} // namespace

// The resource manager and the globals outlive a test, so both are emptied afterwards; otherwise a
// template or default id loaded by one test would be found by the next. The profile is a member,
// so each test gets a new one.
class FormationTemplateTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        ResourceMananger::getSingleton()->releaseCategory("FormationTemplates", true);
        Globals::getSingleton()->clear();
    }
    TempProfile profile{true};
};

TEST_F(FormationTemplateTest, ReadFileKeepsTheLaterOfTwoIdsAndReadsMissingCoordinatesAsZero)
{
    FormationTemplates::Table table;
    // The table is keyed by id, so the repeated 2 leaves a single entry and the size of 2 stands
    // for the ids 2 and 3. The later entry wins as a whole: its name and its positions both come
    // from the second formation. The empty log shows that neither a repeated id nor a left-out
    // coordinate is reported.
    ASSERT_TRUE(FormationTemplates::readFile(fixture("TwoWithId2.xml"), table));
    ASSERT_EQ(2u, table.size());
    const FormationTemplate& two = *table.at(2);
    EXPECT_EQ(2, two.id);
    EXPECT_EQ(L"second", two.name);
    EXPECT_EQ((std::vector<Ogre::Vector3>{{0, 0, 7}, {0, 0, 8}}), two.positions);
    const FormationTemplate& three = *table.at(3);
    EXPECT_EQ((std::vector<Ogre::Vector3>{{5, 0, 0}, {-1, 2, 3}}), three.positions);
    EXPECT_TRUE(TempProfile::logLines("log.txt").empty());
}

TEST_F(FormationTemplateTest, ReadFileRefusesMissingFileAndFileWithoutFormations)
{
    // A file that is not there and one that lacks the formations element end alike: false, and
    // nothing put into the table.
    for (const std::string name : {"NoSuchFile.xml", "NoFormationsElement.xml"}) {
        FormationTemplates::Table table;
        EXPECT_FALSE(FormationTemplates::readFile(fixture(name), table)) << name;
        EXPECT_TRUE(table.empty()) << name;
    }
}

TEST_F(FormationTemplateTest, LoadRegistersUnderDecimalIdAndLaterLoadReplacesSameId)
{
    EXPECT_TRUE(FormationTemplates::load(fixture("TwoWithId2.xml")));
    ASSERT_NE(nullptr, registered(2));
    EXPECT_EQ(L"second", registered(2)->name);
    ASSERT_NE(nullptr, registered(3));

    // The second file holds only id 2. It replaces that one template and leaves id 3 in place,
    // which is why the category still has two entries and not one or three.
    const std::string other = profile.writeFile(
        "other.xml", "<formations><formation><id>2</id><name>third</name><positions><pos x=\"9\"/></positions>"
                     "</formation></formations>");
    EXPECT_TRUE(FormationTemplates::load(other));
    ASSERT_NE(nullptr, registered(2));
    EXPECT_EQ(L"third", registered(2)->name);
    EXPECT_EQ(2u, ResourceMananger::getSingleton()->getTable<FormationTemplate>("FormationTemplates")->size());
}

TEST_F(FormationTemplateTest, LoadOfMissingFileLeavesCategoryEmptyAndSilent)
{
    // Here a missing file counts as success, whereas readFile returns false for the same path. The
    // category is not even created, so the lookup gives null and not an empty table.
    EXPECT_TRUE(FormationTemplates::load(fixture("NoSuchFile.xml")));
    EXPECT_EQ(nullptr, ResourceMananger::getSingleton()->getTable<FormationTemplate>("FormationTemplates"));
    EXPECT_TRUE(TempProfile::logLines("log.txt").empty());
}

TEST_F(FormationTemplateTest, CopyTakesFreshCounterIdAndKeepsNameAndPositions)
{
    FormationTemplates::Table table;
    ASSERT_TRUE(FormationTemplates::readFile(fixture("TwoWithId2.xml"), table));
    const FormationTemplate& three = *table.at(3);
    const FormationTemplate first(three);
    const FormationTemplate second(three);
    // Only the lower bound and the rise are checked, because the exact number depends on how many
    // copies were made earlier in the same process.
    EXPECT_GE(first.id, 100);
    EXPECT_GT(second.id, first.id) << "each copy draws its own id";
    EXPECT_EQ(3, three.id) << "copying leaves the source alone";
    EXPECT_EQ(three.name, first.name);
    EXPECT_EQ(three.positions, first.positions);
}

TEST_F(FormationTemplateTest, WrittenTemplateReadsBackEqual)
{
    FormationTemplate original;
    original.id = 17;
    original.name = L"Keil \u00e4\u4e2d";
    // Each of these numbers has an exact float value, so the positions can be compared for
    // equality after the trip through text. The all-zero position must survive as an entry of its
    // own, and the name carries letters outside ASCII.
    original.positions = {{1.5f, -2.25f, 0}, {0, 0, 0}, {-300.125f, 4, 1e6f}};
    TiXmlElement element("formation");
    original.exchange(&element, true);

    // Reading from XML keeps the stored id 17, unlike the copy constructor, which draws a new one.
    FormationTemplate copy(&element);
    EXPECT_EQ(17, copy.id);
    EXPECT_EQ(original.name, copy.name);
    EXPECT_EQ(original.positions, copy.positions);
}

TEST_F(FormationTemplateTest, ReadingReplacesPositionsAndIdDefaultsToZero)
{
    FormationTemplate formation;
    // The object starts with a position so that the test can tell replacing from appending: an
    // element without children must leave the list empty, not with the old point in it.
    formation.positions = {{1, 1, 1}};
    TiXmlElement empty("formation");
    formation.exchange(&empty, false);
    EXPECT_EQ(0, formation.id);
    EXPECT_TRUE(formation.positions.empty());
}

TEST_F(FormationTemplateTest, PositionsBeyondTheLimitAreDroppedWithOneLine)
{
    FormationTemplates::Table table;
    ASSERT_TRUE(FormationTemplates::readFile(fixture("TooManyPositions.xml"), table));
    const FormationTemplate& formation = *table.at(9);
    ASSERT_EQ(FormationTemplate::MAX_POSITIONS, formation.positions.size());
    // The kept positions have the indices 0 to 255, so the last one is at x = 255. The surplus is
    // reported once for the formation, not once for each dropped position.
    EXPECT_EQ(Ogre::Vector3(255, 0, 0), formation.positions.back()) << "the first positions are kept, in order";
    EXPECT_EQ(1, countLinesWith(TempProfile::logLines("log.txt"), "formation 9 has more than 256 positions"));
}

TEST_F(FormationTemplateTest, NonFiniteOrUnreadableCoordinatesReadAsZeroWithALineEach)
{
    FormationTemplates::Table table;
    ASSERT_TRUE(FormationTemplates::readFile(fixture("UnreadableCoordinates.xml"), table));
    // Each coordinate is judged alone, so the good 2, 3 and 1 survive beside bad neighbours. Six
    // zeros are expected but only five lines, so one of the zeros is no complaint. Positions in
    // the log count from 0: position 1 is the second one, {0, 0, 3}, whose y became 0; the first
    // has a good y of 2.
    EXPECT_EQ((std::vector<Ogre::Vector3>{{0, 2, 0}, {0, 0, 3}, {0, 0, 1}}), table.at(4)->positions);
    const std::vector<std::string> log = TempProfile::logLines("log.txt");
    EXPECT_EQ(5, countLinesWith(log, "FormationTemplate: formation 4 position"));
    EXPECT_EQ(1, countLinesWith(log, "position 1 has an unreadable y, using 0"));
}

TEST_F(FormationTemplateTest, DefaultFormationCopiesTheTemplateTheGlobalNames)
{
    // The globals supply the id and the registry the template, so both must be loaded before a
    // default is asked for.
    ASSERT_TRUE(Globals::getSingleton()->load(fixture("DefaultIds.xml")));
    FormationTemplates::load(fixture("TwoWithId2.xml"));

    const std::unique_ptr<FormationTemplate> fleet = FormationTemplates::createDefaultFormation("fleet");
    ASSERT_NE(nullptr, fleet);
    EXPECT_EQ(L"second", fleet->name) << "2.9 truncates to template 2";
    EXPECT_EQ(registered(2)->positions, fleet->positions);
    EXPECT_GE(fleet->id, 100) << "the caller owns a copy, not the registered template";
    EXPECT_NE(registered(2), fleet.get());
}

TEST_F(FormationTemplateTest, MissingDefaultGivesOnePositionAtOriginWithALine)
{
    ASSERT_TRUE(Globals::getSingleton()->load(fixture("DefaultIds.xml")));
    FormationTemplates::load(fixture("TwoWithId2.xml"));
    struct Case {
        const char* kind;
        const char* line;
    };
    // The fixture's globals name 77 for groups, an id that no loaded template has. The result is
    // still a usable formation with one position, so a caller need not handle null, and the log
    // line names the id that was looked for.
    const Case cases[] = {
        {"group", "FormationTemplates: default formation '77' not found"},
        {"wing", "FormationTemplates: default formation '0' not found"}, // another kind reads key "" as 0
    };
    for (const Case& c : cases) {
        // Cleared for each kind, so that the count below covers only the lines of this call.
        clearLogFiles();
        const std::unique_ptr<FormationTemplate> formation = FormationTemplates::createDefaultFormation(c.kind);
        ASSERT_NE(nullptr, formation) << c.kind;
        EXPECT_EQ((std::vector<Ogre::Vector3>{Ogre::Vector3::ZERO}), formation->positions) << c.kind;
        EXPECT_EQ(1, countLinesWith(TempProfile::logLines("log.txt"), c.line)) << c.kind;
    }
}

TEST_F(FormationTemplateTest, ShippedFormationsHoldThePositionsTheGlobalsAskFor)
{
    ASSERT_TRUE(Globals::getSingleton()->load(std::string(VR_CONTENT_DIR) + "/data/VardaneGlobals.xml"));
    const auto number = [](const char* key) { return getGameParameterFloat("basic", "fleetmanagement", key); };
    const int groupsInFleet = static_cast<int>(number("groupsInFleet"));
    const int shipsInGroup = static_cast<int>(number("shipsInGroup"));
    const float fleetFactor = number("fleetFormationDistanceFactor");
    const float groupFactor = number("groupFormationDistanceFactor");
    // These checks keep the later ones meaningful: a count of 0 would let a formation with a
    // single position pass, and a group factor of 0 would shrink the reach of a group to nothing.
    ASSERT_GT(groupsInFleet, 0);
    ASSERT_GT(shipsInGroup, 0);
    ASSERT_GT(fleetFactor, 0.0f);
    ASSERT_GT(groupFactor, 0.0f);

    FormationTemplates::load(std::string(VR_CONTENT_DIR) + "/data/formations.xml");
    const std::unique_ptr<FormationTemplate> fleet = FormationTemplates::createDefaultFormation("fleet");
    const std::unique_ptr<FormationTemplate> group = FormationTemplates::createDefaultFormation("group");
    EXPECT_TRUE(TempProfile::logLines("log.txt").empty()) << "both defaults are registered";
    // One position more than the count is needed: 4 groups ask for at least 5. Spare positions are
    // allowed.
    EXPECT_GE(fleet->positions.size(), static_cast<size_t>(1 + groupsInFleet));
    EXPECT_GE(group->positions.size(), static_cast<size_t>(1 + shipsInGroup));

    // Starting j after i looks at each pair once and never at a point and itself. The factor turns
    // template units into distances in space: points 2 apart at a factor of 60 are 120 apart. With
    // fewer than two points the result stays 1e30 and passes any minimum, so the size checks above
    // matter here too.
    const auto closestPair = [](const std::vector<Ogre::Vector3>& points, float factor) {
        float closest = 1e30f;
        for (size_t i = 0; i < points.size(); ++i)
            for (size_t j = i + 1; j < points.size(); ++j)
                closest = std::min(closest, points[i].distance(points[j]) * factor);
        return closest;
    };
    // The distance from the group's origin to its farthest ship, a radius that holds however the
    // group is turned.
    float groupReach = 0;
    for (const Ogre::Vector3& offset : group->positions)
        groupReach = std::max(groupReach, offset.length() * groupFactor);
    // Ships stand well apart, and two whole groups at neighbouring fleet positions do not reach into each other.
    EXPECT_GE(closestPair(group->positions, groupFactor), 50.0f);
    // Two neighbouring groups can each stretch one reach towards the other, so their centres need
    // twice the reach and a gap of 50 on top: a reach of 200 asks for more than 450.
    EXPECT_GT(closestPair(fleet->positions, fleetFactor), 2 * groupReach + 50.0f);
}
